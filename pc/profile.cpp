// pc/profile.cpp: the default machine and the "key=value,..." text that frontends
// take to build another one. Numbers that name modes, bytes or flags are hexadecimal
// (with or without a leading 0x or a trailing h); sizes and I/O results are decimal.
#include "pc/profile.h"

#include <cstddef>

#include "pc/host_files.h"
#include "support/hex_text.h"
#include "support/input_text.h"

namespace {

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
    std::vector<uint16_t> modes;
    while (!v.empty()) {
        const std::size_t colon = v.find(':');
        const std::string_view item = v.substr(0, colon);
        const auto mode = ParseHex(item, 0xFFFF);
        // FFFFh would end the list in the ROM where it stands, hiding the modes behind it.
        if (!mode || *mode == ModeListEnd) return Bad("modes", item, "hexadecimal mode numbers below FFFFh, colon-separated");
        modes.push_back(uint16_t(*mode));
        if (modes.size() > MaxListedModes) return Bad("modes", "...", "at most 1024 modes");
        if (colon == std::string_view::npos) break;
        v.remove_prefix(colon + 1);
        if (v.empty()) return Bad("modes", "", "a mode number after the last colon");
    }
    p.modes = std::move(modes);
    return Status{};
}

Status ApplyEntry(MachineProfile& p, std::string_view key, std::string_view v)
{
    if (key == "vbe") return ApplyVbe(p, v);
    if (key == "modes") return ApplyModes(p, v);
    if (key == "start-mode") {
        const auto mode = ParseHex(v, 0xFFFF);
        if (!mode) return Bad(key, v, "a hexadecimal mode number");
        p.startMode = uint16_t(*mode);
        return Status{};
    }
    if (key == "heap") {
        const auto bytes = ParseDecimal(v, 0xFFFFFFFF);
        if (!bytes) return Bad(key, v, "free heap bytes in decimal");
        if (*bytes > MaxHeapBytes)
            return Fail("machine profile: heap=" + std::string(v) + " does not fit between 3000:0000 and A000:0000 (at most " +
                        std::to_string(MaxHeapBytes) + " bytes)");
        p.heapBytes = uint32_t(*bytes);
        return Status{};
    }
    if (key == "bios-flags") {
        const auto flags = ParseHex(v, 0xFF);
        if (!flags) return Bad(key, v, "a hexadecimal byte");
        p.biosFlags = uint8_t(*flags);
        return Status{};
    }
    if (key == "read-fault") {
        const auto bytes = ParseDecimal(v, 0xFFFFFFFF);
        if (!bytes) return Bad(key, v, "bytes readable before the fault, in decimal");
        p.readFault = uint32_t(*bytes);
        return Status{};
    }
    if (key == "open-error") {
        const auto result = ParseDecimal(v, 0xFF);
        if (!result || *result == 0) return Bad(key, v, "an I/O result from 1 to 255, in decimal");
        // The program would end with it as its exit code, where the frontends' own
        // statuses stand: a run could not be told from a bad option or a signal.
        constexpr uint64_t FrontendStatuses[] = {124, 125, 126, 127, 129, 130, 143};
        for (const uint64_t kept : FrontendStatuses)
            if (*result == kept)
                return Bad(key, v, "124 to 127, 129, 130 and 143 are the frontends' own exit statuses");
        p.openError = uint8_t(*result);
        return Status{};
    }
    if (key == "refuse") {
        const auto mode = ParseHex(v, 0xFFFF);
        if (!mode) return Bad(key, v, "a hexadecimal mode number");
        p.refusedMode = uint16_t(*mode);
        return Status{};
    }
    if (key == "granularity") {
        const auto kib = ParseDecimal(v, 0xFFFF);
        if (!kib) return Bad(key, v, "KiB from 0 to 65535, in decimal");
        p.granularityKiB = uint16_t(*kib);
        return Status{};
    }
    if (key == "window-a" || key == "window-b") {
        const auto attributes = ParseHex(v, 0xFF);
        if (!attributes) return Bad(key, v, "a hexadecimal attribute byte");
        (key == "window-a" ? p.windowA : p.windowB) = uint8_t(*attributes);
        return Status{};
    }
    if (key == "winfunc") {
        if (v != "0" && v != "1") return Bad(key, v, "0 or 1");
        p.windowFunction = v == "1";
        return Status{};
    }
    return Fail("machine profile: unknown key " + Quoted(key));
}

}  // namespace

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
        const std::size_t equals = entry.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return Fail("machine profile: " + Quoted(entry) + " is not key=value");
        Status applied = ApplyEntry(profile, entry.substr(0, equals), entry.substr(equals + 1));
        if (!applied) return applied;
        if (comma == std::string_view::npos) break;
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
    return std::move(file.path);
}

namespace {

std::string VersionText(uint16_t bcd)
{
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
    if (p.readFault) add("read-fault", std::to_string(*p.readFault));
    if (p.openError) add("open-error", std::to_string(*p.openError));
    if (p.refusedMode) add("refuse", HexText(*p.refusedMode, 3));
    return text;
}
