// pc/host_files.cpp: DOS looks names up without regard to case, in code page 850;
// the host keeps UTF-8 names whose case matters. Each component is matched against the
// host directory's own entries, so no DOS name can reach outside the root.
#include "pc/host_files.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

#include "text/cp850_table.h"
#include "text/utf8.h"

namespace fs = std::filesystem;

namespace {

// DOS's upper-case table for code page 850: ASCII and the accented Latin-1 letters.
char32_t Fold(char32_t c)
{
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    return c;
}

std::u32string FoldedCp850(std::string_view bytes)
{
    std::u32string out;
    for (char b : bytes) out.push_back(Fold(Cp850Glyphs[static_cast<unsigned char>(b)]));
    return out;
}

// Nothing for a name that is not UTF-8: no DOS name is spelt so.
std::optional<std::u32string> FoldedUtf8(std::string_view s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const Utf8Char c = DecodeUtf8(s.data() + i, s.size() - i);
        if (c.length == 0) return std::nullopt;
        out.push_back(Fold(c.code));
        i += c.length;
    }
    return out;
}

std::string Utf8OfCp850(std::string_view bytes)
{
    std::string out;
    for (char b : bytes) {
        char utf8[4];
        out.append(utf8, EncodeUtf8(Cp850Glyphs[static_cast<unsigned char>(b)], utf8));
    }
    return out;
}

// The entry of dir that component names, as MatchEntry chooses it.
struct Match {
    std::optional<std::string> entry;
    bool unreadable = false;
};

Match FindEntry(const fs::path& dir, std::string_view component)
{
    Match match;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        match.unreadable = ec == std::errc::permission_denied;
        return match;
    }
    std::vector<std::string> listing;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        listing.push_back(it->path().filename().string());
    }
    match.entry = MatchEntry(listing, component);
    return match;
}

std::vector<std::string_view> Components(std::string_view name)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t slash = name.find('\\');
        parts.push_back(name.substr(0, slash));
        if (slash == std::string_view::npos) return parts;
        name.remove_prefix(slash + 1);
    }
}

}  // namespace

std::optional<std::string> MatchEntry(const std::vector<std::string>& listing, std::string_view component)
{
    const std::string exact = Utf8OfCp850(component);
    const std::u32string wanted = FoldedCp850(component);
    std::optional<std::string> match;
    for (const std::string& name : listing) {
        if (name == exact) return name;
        const auto folded = FoldedUtf8(name);
        if (folded && *folded == wanted && (!match || name < *match)) match = name;
    }
    return match;
}

HostFile FindHostFile(const std::string& root, std::string_view name)
{
    if (name.size() >= 2 && name[1] == ':') {
        if (name[0] != 'C' && name[0] != 'c') return {{}, DosPathNotFound};
        name.remove_prefix(2);
    }
    const std::vector<std::string_view> parts = Components(name);
    std::vector<std::string> below;  // host names from root down
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        const bool last = i + 1 == parts.size();
        if (part.empty()) {
            if (last) return {{}, DosFileNotFound};   // no file name after the last "\"
            if (i == 0) continue;                      // a leading "\": the root
            return {{}, DosPathNotFound};              // "\\" inside a name
        }
        if (part == "." || part == "..") {
            if (last) return {{}, DosAccessDenied};    // a directory is not a file
            if (part == ".." && !below.empty()) below.pop_back();
            continue;
        }
        fs::path dir(root);
        for (const std::string& b : below) dir /= b;
        const Match match = FindEntry(dir, part);
        if (match.unreadable) return {{}, DosAccessDenied};
        if (!match.entry) return {{}, last ? DosFileNotFound : DosPathNotFound};
        const fs::path found = dir / *match.entry;
        std::error_code ec;
        const fs::file_status status = fs::status(found, ec);
        if (!last) {
            if (!fs::is_directory(status)) return {{}, DosPathNotFound};
            below.push_back(*match.entry);
            continue;
        }
        // Directories, pipes and devices are no files to DOS; opening a pipe could hang.
        if (ec || !fs::is_regular_file(status)) return {{}, ec ? DosFileNotFound : DosAccessDenied};
        return {found.string(), 0};
    }
    return {{}, DosFileNotFound};
}

uint16_t DosErrorFromHost(int hostErrno, bool reading)
{
    switch (hostErrno) {
    case ENOENT: return DosFileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return DosPathNotFound;
    case EMFILE: case ENFILE: return DosNoHandle;
    case EACCES: case EPERM: case EROFS: case EISDIR: case ETXTBSY: return DosAccessDenied;
    default: return reading ? DosReadFault : DosGeneralFailure;  // the device failed
    }
}
