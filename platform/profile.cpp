// platform/profile.cpp: the default machine and the "key=value,..." text that frontends
// take to build another one. Numbers that name modes, bytes or flags are hexadecimal
// (with or without a leading 0x or a trailing h); sizes and I/O results are decimal.
#include "platform/profile.h"

#include <cstddef>

namespace {

// Builds the default mode list and changes a MachineProfile from text. ApplyProfileSpec cuts the
// text at commas and each entry at its first equals sign, and ApplyEntry picks the parser and the
// field by key. Errors travel back as message strings, with an empty string for success. A value
// is checked before it is stored, so a refused entry leaves its own field as it was.
constexpr uint16_t FirstStandardMode = 0x100, LastStandardMode = 0x11B;
constexpr uint16_t OwnMode320x200x8 = 0x150;
constexpr uint16_t ModeListEnd = 0xFFFF;

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The caller must have checked c with IsHexDigit, since anything outside the first two ranges is
// taken for a capital letter.
unsigned HexValue(char c)
{
    if (c >= '0' && c <= '9') return unsigned(c - '0');
    if (c >= 'a' && c <= 'f') return unsigned(c - 'a' + 10);
    return unsigned(c - 'A' + 10);
}

std::optional<uint32_t> ParseHex(std::string_view text, uint32_t max)
{
    // Only one of the two marks is removed: 0x118 and 118h both give 118h, while 0x118h fails at
    // its last letter.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    } else if (!text.empty() && (text.back() == 'h' || text.back() == 'H')) {
        text.remove_suffix(1);
    }
    // Catches an empty value as well as a bare 0x or h.
    if (text.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        if (!IsHexDigit(c)) return std::nullopt;
        v = v * 16 + HexValue(c);
        // Checking after each digit keeps v at or below max, a 32-bit number, so the next
        // multiplication cannot overflow 64 bits however long the text is.
        if (v > max) return std::nullopt;
    }
    return uint32_t(v);
}

std::optional<uint32_t> ParseDecimal(std::string_view text, uint32_t max)
{
    if (text.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        // Signs, spaces and points are refused too, so a negative size cannot get through.
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + unsigned(c - '0');
        if (v > max) return std::nullopt;
    }
    return uint32_t(v);
}

std::string Bad(std::string_view key, std::string_view value, std::string_view expected)
{
    return "machine profile: bad value '" + std::string(value) + "' for " + std::string(key) + " (" +
           std::string(expected) + ")";
}

std::string ApplyVbe(MachineProfile& p, std::string_view v)
{
    // The major version is in the high byte and the minor in the low one, so 1.2 is stored as
    // 0102h. The text must match exactly; 1.20 is refused.
    struct Version { std::string_view text; uint16_t bcd; };
    constexpr Version Versions[] = {
        {"none", 0}, {"1.0", 0x0100}, {"1.1", 0x0101}, {"1.2", 0x0102}, {"2.0", 0x0200}, {"3.0", 0x0300},
    };
    for (const Version& known : Versions) {
        if (known.text == v) {
            p.vbeVersion = known.bcd;
            return {};
        }
    }
    return Bad("vbe", v, "none, 1.0, 1.1, 1.2, 2.0 or 3.0");
}

std::string ApplyModes(MachineProfile& p, std::string_view v)
{
    // The list is gathered here and moved into the profile only when all of it is good. An empty
    // value skips the loop and gives an empty list.
    std::vector<uint16_t> modes;
    while (!v.empty()) {
        const std::size_t colon = v.find(':');
        // Without a colon the count is npos, which takes the whole rest as the last item. Two
        // colons in a row give an empty item, which ParseHex refuses.
        const std::string_view item = v.substr(0, colon);
        const auto mode = ParseHex(item, 0xFFFF);
        // FFFFh would end the list in the ROM where it stands, hiding the modes behind it.
        if (!mode || *mode == ModeListEnd) return Bad("modes", item, "hexadecimal mode numbers below FFFFh, colon-separated");
        modes.push_back(uint16_t(*mode));
        if (modes.size() > MaxListedModes) return Bad("modes", "...", "at most 1024 modes");
        if (colon == std::string_view::npos) break;
        v.remove_prefix(colon + 1);
        // Without this check the loop would end here and a list with a trailing colon would pass.
        if (v.empty()) return Bad("modes", "", "a mode number after the last colon");
    }
    p.modes = std::move(modes);
    return {};
}

std::string ApplyEntry(MachineProfile& p, std::string_view key, std::string_view v)
{
    if (key == "vbe") return ApplyVbe(p, v);
    if (key == "modes") return ApplyModes(p, v);
    if (key == "start-mode") {
        const auto mode = ParseHex(v, 0xFFFF);
        if (!mode) return Bad(key, v, "a hexadecimal mode number");
        p.startMode = uint16_t(*mode);
        return {};
    }
    if (key == "heap") {
        // The full 32-bit range is parsed so that a number that is merely too large gets the
        // message with the limit. That limit is A0000h - 30000h = 70000h, or 458752 bytes.
        const auto bytes = ParseDecimal(v, 0xFFFFFFFF);
        if (!bytes) return Bad(key, v, "free heap bytes in decimal");
        if (*bytes > MaxHeapBytes)
            return "machine profile: heap=" + std::string(v) + " does not fit between 3000:0000 and A000:0000 (at most " +
                   std::to_string(MaxHeapBytes) + " bytes)";
        p.heapBytes = *bytes;
        return {};
    }
    if (key == "bios-flags") {
        const auto flags = ParseHex(v, 0xFF);
        if (!flags) return Bad(key, v, "a hexadecimal byte");
        p.biosFlags = uint8_t(*flags);
        return {};
    }
    if (key == "read-fault") {
        const auto bytes = ParseDecimal(v, 0xFFFFFFFF);
        if (!bytes) return Bad(key, v, "bytes readable before the fault, in decimal");
        p.readFault = *bytes;
        return {};
    }
    if (key == "open-error") {
        const auto result = ParseDecimal(v, 0xFF);
        // 0 is the I/O result of success, so it cannot stand for an error.
        if (!result || *result == 0) return Bad(key, v, "an I/O result from 1 to 255, in decimal");
        p.openError = uint8_t(*result);
        return {};
    }
    if (key == "refuse") {
        const auto mode = ParseHex(v, 0xFFFF);
        if (!mode) return Bad(key, v, "a hexadecimal mode number");
        p.refusedMode = uint16_t(*mode);
        return {};
    }
    if (key == "granularity") {
        const auto kib = ParseDecimal(v, 0xFFFF);
        if (!kib) return Bad(key, v, "KiB from 0 to 65535, in decimal");
        p.granularityKiB = uint16_t(*kib);
        return {};
    }
    if (key == "window-a" || key == "window-b") {
        const auto attributes = ParseHex(v, 0xFF);
        if (!attributes) return Bad(key, v, "a hexadecimal attribute byte");
        (key == "window-a" ? p.windowA : p.windowB) = uint8_t(*attributes);
        return {};
    }
    if (key == "winfunc") {
        if (v != "0" && v != "1") return Bad(key, v, "0 or 1");
        p.windowFunction = v == "1";
        return {};
    }
    return "machine profile: unknown key '" + std::string(key) + "'";
}

}  // namespace

std::vector<uint16_t> DefaultModeList()
{
    std::vector<uint16_t> modes;
    // Modes 100h to 11Bh make 28 entries, and 150h behind them is the 29th.
    for (uint16_t m = FirstStandardMode; m <= LastStandardMode; ++m) modes.push_back(m);
    modes.push_back(OwnMode320x200x8);
    return modes;
}

// Entries take effect from left to right, so a repeated key keeps its last value. On an error the
// entries before it stay applied; a caller that wants all or nothing should work on a copy. Empty
// text changes nothing and succeeds.
std::string ApplyProfileSpec(MachineProfile& profile, std::string_view text)
{
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view entry = text.substr(0, comma);
        const std::size_t equals = entry.find('=');
        // An empty entry, as between two commas in a row, ends up here because it has no equals
        // sign. One trailing comma is accepted, since nothing is left for the loop.
        if (equals == std::string_view::npos || equals == 0)
            return "machine profile: '" + std::string(entry) + "' is not key=value";
        const std::string error = ApplyEntry(profile, entry.substr(0, equals), entry.substr(equals + 1));
        if (!error.empty()) return error;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return {};
}
