// host/window/drive.cpp: the folders keyzone looks in for its drive C:.
#include "host/window/drive.h"

#include <system_error>

#include "pc/profile.h"

namespace fs = std::filesystem;

std::string DefaultDrive(const std::string& current, const fs::path& executable, std::string_view picture)
{
    if (DosFindsFile(current, picture) || executable.empty()) return current;
    // The executable's own folder is never taken: in a build tree that is the build root,
    // whose picture a user's run must not depend on.
    const fs::path installed = (executable.parent_path() / ".." / "share" / "keyzone").lexically_normal();
    std::error_code ec;
    return fs::is_directory(installed, ec) ? installed.string() : current;
}

fs::path RunningExecutable()
{
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}
