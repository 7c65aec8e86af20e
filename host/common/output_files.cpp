// host/common/output_files.cpp: file identity and whole-file writes.
#include "host/common/output_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "host/common/run_end.h"
#include "support/input_text.h"

namespace {

struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;  // when it does not exist yet
    friend bool operator==(const Identity&, const Identity&) = default;
};

// Nothing when the file is a character device, which any number of outputs may share.
std::optional<Identity> IdentityOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISCHR(st.st_mode)) return std::nullopt;
        return Identity{true, st.st_dev, st.st_ino, {}};
    }
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    if (error) resolved = std::filesystem::absolute(path).lexically_normal();
    return Identity{false, 0, 0, resolved.string()};
}

}  // namespace

Status CheckDistinctFiles(const std::vector<NamedFile>& files)
{
    std::vector<std::optional<Identity>> identities;
    for (const NamedFile& f : files) identities.push_back(IdentityOf(f.path));
    for (std::size_t i = 0; i < files.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) {
            if (!identities[i] || !identities[j] || !(*identities[i] == *identities[j])) continue;
            return Fail(files[j].option + " " + PrintablePath(files[j].path) + " and " + files[i].option + " " +
                        PrintablePath(files[i].path) + " name the same file");
        }
    return {};
}

Status WriteWholeFile(const std::string& path, const void* data, std::size_t size)
{
    const auto cannot = [&](int error) {
        return Fail(PrintablePath(path) + ": cannot write the file (" + std::strerror(error) + ")");
    };
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return cannot(errno);
    const bool written = std::fwrite(data, 1, size, file) == size && std::fflush(file) == 0;
    const int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written) return cannot(error);
    if (!closed) return cannot(errno);
    return {};
}

Status WriteStandardOutput(const std::string& text)
{
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    const int error = errno;
    if (!written || std::fflush(stdout) != 0)
        return Fail(std::string("standard output: ") + std::strerror(written ? errno : error));
    return {};
}

bool SayFailures(const char* tool, const std::vector<Status>& outcomes)
{
    bool ok = true;
    for (const Status& outcome : outcomes) {
        if (outcome) continue;
        std::fprintf(stderr, "%s: %s\n", tool, outcome.error().c_str());
        ok = false;
    }
    return ok;
}

int PrintInformation(const char* tool, const std::string& text)
{
    return SayFailures(tool, {WriteStandardOutput(text)}) ? 0 : HostFailureStatus;
}
