// host/common/output_files.cpp: file identity and whole-file writes.
#include "host/common/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "host/common/run_end.h"
#include "support/input_text.h"

namespace {

namespace fs = std::filesystem;

// Far more links than a sane path holds, as the kernel's own bound.
constexpr int MaxLinks = 40;

struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;  // when it does not exist yet
    friend bool operator==(const Identity&, const Identity&) = default;
};

// Where a write to path would land: a link to a file not there yet is followed to the name
// the file would be created under, which stat() alone cannot say.
fs::path WhereWritten(const std::string& path)
{
    fs::path p = path;
    for (int i = 0; i < MaxLinks; ++i) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(p, error)) || error) break;
        const fs::path target = fs::read_symlink(p, error);
        if (error) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return p;
}

// Nothing when the file is a character device, which any number of outputs may share.
std::optional<Identity> IdentityOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISCHR(st.st_mode)) return std::nullopt;
        return Identity{true, st.st_dev, st.st_ino, {}};
    }
    const fs::path where = WhereWritten(path);
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(where, error), error);
    if (error) resolved = fs::absolute(where).lexically_normal();
    return Identity{false, 0, 0, resolved.string()};
}

// Standard output when it is a file that an output could also name: not a terminal, a
// pipe or a device, nor closed.
std::optional<Identity> StandardOutputIdentity()
{
    struct stat st {};
    if (::fstat(STDOUT_FILENO, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return Identity{true, st.st_dev, st.st_ino, {}};
}

std::string Named(const NamedFile& f) { return f.option + " " + PrintablePath(f.path); }

Failure CannotWrite(const NamedFile& f, int error)
{
    return Fail(Named(f) + ": cannot write the file (" + std::strerror(error) + ")");
}

// The folder a new file would be made in takes one: there, a folder, writable and searchable.
Status CheckNewFileFolder(const NamedFile& f)
{
    fs::path folder = WhereWritten(f.path).parent_path();
    if (folder.empty()) folder = ".";
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return CannotWrite(f, errno);
    if (!S_ISDIR(st.st_mode)) return CannotWrite(f, ENOTDIR);
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return CannotWrite(f, errno);
    return {};
}

}  // namespace

Status CheckDistinctFiles(const std::vector<NamedFile>& files)
{
    std::vector<std::optional<Identity>> identities;
    for (const NamedFile& f : files) identities.push_back(IdentityOf(f.path));
    const std::optional<Identity> out = StandardOutputIdentity();
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (out && identities[i] && *identities[i] == *out)
            return Fail(Named(files[i]) + " and standard output name the same file");
        for (std::size_t j = 0; j < i; ++j) {
            if (!identities[i] || !identities[j] || !(*identities[i] == *identities[j])) continue;
            return Fail(Named(files[j]) + " and " + Named(files[i]) + " name the same file");
        }
    }
    return {};
}

Status CheckOutputFile(const NamedFile& file)
{
    struct stat st {};
    if (::stat(file.path.c_str(), &st) != 0) {
        if (errno != ENOENT) return CannotWrite(file, errno);
        return CheckNewFileFolder(file);
    }
    if (S_ISDIR(st.st_mode)) return CannotWrite(file, EISDIR);
    if (::faccessat(AT_FDCWD, file.path.c_str(), W_OK, AT_EACCESS) != 0) return CannotWrite(file, errno);
    return {};
}

Status CheckStandardOutput(std::string_view option)
{
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    const std::string named = std::string(option) + " -: standard output ";
    if (flags < 0) return Fail(named + "cannot be written (" + std::strerror(errno) + ")");
    if ((flags & O_ACCMODE) == O_RDONLY) return Fail(named + "is not open for writing");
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
