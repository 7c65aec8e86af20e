// pc/profile.cpp: the default machine and the "key=value,..." text that frontends
// take to build another one. Numbers that name modes, bytes or flags are hexadecimal
// (with or without a leading 0x or a trailing h); sizes and I/O results are decimal.
#include "pc/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "pc/host_files.h"
#include "support/exit_statuses.h"
#include "support/hex_text.h"
#include "support/input_text.h"

namespace {

// Turns profile text into changes to a MachineProfile, and a profile back into such text.
// ApplyProfileText cuts the text at commas, ApplyEntry looks each key up in Entries, and the
// function found there parses, checks and stores the value. The first failure comes back as a
// Status with its message and stops the reading; entries applied before it stay applied.
// ProfileText writes the same keys in the forms the parser reads. Two small functions at the side
// look a DOS name up through FindHostFile.
constexpr uint16_t FirstStandardMode = 0x100, LastStandardMode = 0x11B;
constexpr uint16_t OwnMode320x200x8 = 0x150;
constexpr uint16_t ModeListEnd = 0xFFFF;

Failure Bad(std::string_view key, std::string_view value, std::string_view expected)
{
    return Fail("machine profile: bad value " + Quoted(value) + " for " + std::string(key) + " (" +
                std::string(expected) + ")");
}

Status ApplyVbe(MachineProfile& p, std::string_view v)
{
    struct Version { std::string_view text; uint16_t bcd; };
    constexpr Version Versions[] = {
        {"none", 0}, {"1.0", 0x0100}, {"1.1", 0x0101}, {"1.2", 0x0102}, {"2.0", 0x0200}, {"3.0", 0x0300},
    };
    // The text must match exactly, so "2" or "1.3" is refused and not rounded to a known version.
    for (const Version& known : Versions) {
        if (known.text == v) {
            p.vbeVersion = known.bcd;
            return Status{};
        }
    }
    return Bad("vbe", v, "none, 1.0, 1.1, 1.2, 2.0 or 3.0");
}

Status ApplyModes(MachineProfile& p, std::string_view v)
{
    // Collected aside and moved into the profile only when every item has passed, so a refused
    // list leaves p.modes as it was. An empty value skips the loop and gives an empty list, which
    // ProfileText writes as "modes=".
    std::vector<uint16_t> modes;
    while (!v.empty()) {
        const std::size_t colon = v.find(':');
        // "101:103" gives 101 here and leaves 103 for the next round; with no colon left, npos
        // makes substr take the whole rest.
        const std::string_view item = v.substr(0, colon);
        const auto mode = ParseHex(item, 0xFFFF);
        // FFFFh would end the list in the ROM where it stands, hiding the modes behind it.
        if (!mode || *mode == ModeListEnd) return Bad("modes", item, "hexadecimal mode numbers below FFFFh, colon-separated");
        modes.push_back(uint16_t(*mode));
        // Tested after the push: 1024 numbers pass, and the 1025th stops the loop before the rest
        // of the text is parsed.
        if (modes.size() > MaxListedModes) return Bad("modes", "...", "at most 1024 modes");
        if (colon == std::string_view::npos) break;
        v.remove_prefix(colon + 1);
        // Without this test the loop would simply end, and "101:" would pass as a list of one
        // mode.
        if (v.empty()) return Bad("modes", "", "a mode number after the last colon");
    }
    p.modes = std::move(modes);
    return Status{};
}

// Closes the file on every way out of ApplyRomFont. A negative number is a failed open and is left
// alone. Do not copy one: both copies would close the same descriptor.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0) close(fd);
    }
};

// A comma ends every value, so a path holding one cannot be named (a link to the file
// can); a control byte would break the one line that a recording's header gives the
// profile. The path is the host's, relative to the frontend's current directory.
Status ApplyRomFont(MachineProfile& p, std::string_view v)
{
    if (v.empty()) return Bad("rom-font", v, "the path of a file of 2048 bytes");
    for (const char c : v)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return Bad("rom-font", v, "a path without control characters");
    // The view need not end in a zero byte, so the path is copied into a string before open takes
    // its c_str. The glyphs fill this local object, not the profile.
    RomFontFile font{std::string(v), {}};
    const std::string named = "machine profile: rom-font " + PrintablePath(font.path);
    // Not blocking: a FIFO named by mistake must not hang the frontend before it starts.
    const Descriptor file{open(font.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) return Fail(named + ": cannot open the file (" + std::strerror(errno) + ")");
    struct stat st {};
    // Asks about the open descriptor, not the path, so the file that is checked is the one that is
    // read even if the name changes hands in between.
    if (fstat(file.fd, &st) != 0) return Fail(named + ": cannot read the file (" + std::strerror(errno) + ")");
    if (!S_ISREG(st.st_mode)) return Fail(named + ": not a regular file");
    if (st.st_size != off_t(RomFontBytes))
        return Fail(named + ": " + std::to_string(st.st_size) + " bytes, not 2048 (256 glyphs of 8 rows)");
    std::size_t got = 0;
    // read may hand over less than was asked, so got counts what has arrived: after 1500 bytes the
    // next call asks for 548 and stores them behind the first.
    while (got < RomFontBytes) {
        const ssize_t n = read(file.fd, font.glyphs.data() + got, RomFontBytes - got);
        // A signal came before any byte was read; nothing is lost by asking again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(named + ": cannot read the file (" + std::strerror(errno) + ")");
        // The size was right at fstat, but the file has shrunk since. Without this return the loop
        // would go on forever, as got would no longer grow.
        if (n == 0) return Fail(named + ": shorter than 2048 bytes when read");
        got += std::size_t(n);
    }
    // Reached only with all 2048 bytes in hand, so a failure above keeps the font the profile had.
    p.romFont = std::move(font);
    return Status{};
}

// A number read for a field: stored there, or the value refused as not being what expected
// says.
template <typename Field>
Status Store(Field& field, std::optional<uint64_t> number, std::string_view key, std::string_view v,
             std::string_view expected)
{
    if (!number) return Bad(key, v, expected);
    // Each caller gives its parser the largest value of the field's type as the limit, 0xFF for a
    // byte and 0xFFFF for a word. A wider limit would let this cast cut off high bits silently.
    field = static_cast<Field>(*number);
    return Status{};
}
// The overload for fields that may be unset; being more specialised, it is chosen for them.
// Storing a number sets the field, and no value in the text unsets it again.
template <typename Field>
Status Store(std::optional<Field>& field, std::optional<uint64_t> number, std::string_view key, std::string_view v,
             std::string_view expected)
{
    if (!number) return Bad(key, v, expected);
    field = static_cast<Field>(*number);
    return Status{};
}

Status ApplyHeap(MachineProfile& p, std::string_view key, std::string_view v)
{
    // Two limits, two messages: a number beyond 32 bits gets the general one, a smaller one above
    // MaxHeapBytes is told the largest size that fits.
    const auto bytes = ParseDecimal(v, 0xFFFFFFFF);
    if (!bytes) return Bad(key, v, "free heap bytes in decimal");
    if (*bytes > MaxHeapBytes)
        return Fail("machine profile: heap=" + std::string(v) + " does not fit between 3000:0000 and A000:0000 (at most " +
                    std::to_string(MaxHeapBytes) + " bytes)");
    p.heapBytes = uint32_t(*bytes);
    return Status{};
}

Status ApplyOpenError(MachineProfile& p, std::string_view key, std::string_view v)
{
    const auto result = ParseDecimal(v, 0xFF);
    // Zero is refused; a profile without a failing open leaves the key out.
    if (!result || *result == 0) return Bad(key, v, "an I/O result from 1 to 255, in decimal");
    // The program would end with it as its exit code, where the frontends' own
    // statuses stand: a run could not be told from a bad option or a signal.
    if (FrontendStatus(int(*result)))
        return Bad(key, v, "124 to 127, 129, 130 and 143 are the frontends' own exit statuses");
    p.openError = uint8_t(*result);
    return Status{};
}

Status ApplyWindowFunction(MachineProfile& p, std::string_view key, std::string_view v)
{
    if (v != "0" && v != "1") return Bad(key, v, "0 or 1");
    p.windowFunction = v == "1";
    return Status{};
}

using Apply = Status (*)(MachineProfile& p, std::string_view key, std::string_view v);
// One key and the function that applies it. Functions that need no key are wrapped in lambdas,
// which convert to the Apply pointer only as long as they capture nothing.
struct Entry {
    std::string_view key;
    Apply apply;
};
// Every key a profile may set.
const Entry Entries[] = {
    {"vbe", [](MachineProfile& p, std::string_view, std::string_view v) { return ApplyVbe(p, v); }},
    {"modes", [](MachineProfile& p, std::string_view, std::string_view v) { return ApplyModes(p, v); }},
    {"start-mode", [](MachineProfile& p, std::string_view key, std::string_view v) {
         // The number is not compared with the modes list; the default, 3, is not in the default
         // list either.
         return Store(p.startMode, ParseHex(v, 0xFFFF), key, v, "a hexadecimal mode number");
     }},
    {"heap", ApplyHeap},
    {"bios-flags", [](MachineProfile& p, std::string_view key, std::string_view v) {
         return Store(p.biosFlags, ParseHex(v, 0xFF), key, v, "a hexadecimal byte");
     }},
    {"read-fault", [](MachineProfile& p, std::string_view key, std::string_view v) {
         return Store(p.readFault, ParseDecimal(v, 0xFFFFFFFF), key, v, "bytes readable before the fault, in decimal");
     }},
    {"open-error", ApplyOpenError},
    {"refuse", [](MachineProfile& p, std::string_view key, std::string_view v) {
         return Store(p.refusedMode, ParseHex(v, 0xFFFF), key, v, "a hexadecimal mode number");
     }},
    {"granularity", [](MachineProfile& p, std::string_view key, std::string_view v) {
         // Zero is accepted: ShowWindows then computes base 0 for every window position.
         return Store(p.granularityKiB, ParseDecimal(v, 0xFFFF), key, v, "KiB from 0 to 65535, in decimal");
     }},
    {"window-a", [](MachineProfile& p, std::string_view key, std::string_view v) {
         return Store(p.windowA, ParseHex(v, 0xFF), key, v, "a hexadecimal attribute byte");
     }},
    {"window-b", [](MachineProfile& p, std::string_view key, std::string_view v) {
         return Store(p.windowB, ParseHex(v, 0xFF), key, v, "a hexadecimal attribute byte");
     }},
    {"winfunc", ApplyWindowFunction},
    {"rom-font", [](MachineProfile& p, std::string_view, std::string_view v) { return ApplyRomFont(p, v); }},
};

Status ApplyEntry(MachineProfile& p, std::string_view key, std::string_view v)
{
    // Keys are compared exactly, so "Heap" is unknown.
    for (const Entry& entry : Entries)
        if (entry.key == key) return entry.apply(p, key, v);
    return Fail("machine profile: unknown key " + Quoted(key));
}

}  // namespace

// Gives 29 numbers: 28 from 100h to 11Bh, then 150h. FindVbeMode also knows 151h, which a profile
// must name under modes to have it listed.
std::vector<uint16_t> DefaultModeList()
{
    std::vector<uint16_t> modes;
    for (uint16_t m = FirstStandardMode; m <= LastStandardMode; ++m) modes.push_back(m);
    modes.push_back(OwnMode320x200x8);
    return modes;
}

Status ApplyProfileText(MachineProfile& profile, std::string_view text)
{
    if (text.size() > MaxProfileText)
        return Fail("machine profile: longer than " + std::to_string(MaxProfileText) + " characters");
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        // The first equals sign divides the entry; later ones belong to the value, so
        // "rom-font=a=b" names the path a=b. An empty value goes on to the key's own function, an
        // empty key does not.
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return Fail("machine profile: " + Quoted(entry) + " is not key=value");
        Status applied = ApplyEntry(profile, entry.substr(0, equals), entry.substr(equals + 1));
        if (!applied) return applied;
        if (comma == std::string_view::npos) break;
        // After a final comma the text is empty and the loop ends, so "heap=1000," is accepted,
        // while "heap=1000,,vbe=none" fails on the empty entry between the commas. When a key is
        // repeated, the later value replaces the earlier.
        text.remove_prefix(comma + 1);
    }
    return Status{};
}

bool DosFindsFile(const std::string& directory, std::string_view name)
{
    return FindHostFile(directory, name).error == 0;
}

std::optional<std::string> DosFilePath(const std::string& directory, std::string_view name)
{
    HostFile file = FindHostFile(directory, name);
    if (file.error) return std::nullopt;
    // A member of a local object is not moved by a plain return, so the move is written out to
    // spare a copy.
    return std::move(file.path);
}

namespace {

std::string VersionText(uint16_t bcd)
{
    // Zero would otherwise come out as "0.0", which ApplyVbe refuses. Other versions print each
    // byte in decimal: 0x0102 gives "1.2".
    if (bcd == 0) return "none";
    return std::to_string(bcd >> 8) + "." + std::to_string(bcd & 0xFF);
}

}  // namespace

std::string ProfileText(const MachineProfile& p)
{
    // Appended piece by piece: GCC 12 at -O3 takes "literal" + string for an overlapping copy.
    std::string text = "vbe=";
    text += VersionText(p.vbeVersion);
    text += ",modes=";
    for (std::size_t i = 0; i < p.modes.size(); ++i) {
        if (i > 0) text += ':';
        text += HexText(p.modes[i], 3);
    }
    const auto add = [&text](const char* key, const std::string& value) {
        text += ',';
        text += key;
        text += '=';
        text += value;
    };
    add("start-mode", HexText(p.startMode, 3));
    add("heap", std::to_string(p.heapBytes));
    add("bios-flags", HexText(p.biosFlags, 2));
    add("granularity", std::to_string(p.granularityKiB));
    add("window-a", HexText(p.windowA, 2));
    add("window-b", HexText(p.windowB, 2));
    add("winfunc", p.windowFunction ? "1" : "0");
    // The optional fields are written only when set, because the parser has no value that means
    // unset.
    if (p.readFault) add("read-fault", std::to_string(*p.readFault));
    if (p.openError) add("open-error", std::to_string(*p.openError));
    if (p.refusedMode) add("refuse", HexText(*p.refusedMode, 3));
    // Only the path is written, not the glyphs, so applying this text reads the file again and
    // takes what it holds then. The directory has no key and does not appear at all.
    if (p.romFont) add("rom-font", p.romFont->path);
    return text;
}
