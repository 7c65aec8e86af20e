// host/common/drive.cpp: the folders the frontends look in for drive C:.
#include "host/common/drive.h"

#include <system_error>

#include "pc/profile.h"

namespace fs = std::filesystem;

std::string InstalledDrive(const fs::path& executable)
{
    if (executable.empty()) return {};
    // The executable's own folder is never taken: in a build tree that is the build root,
    // whose picture a user's run must not depend on.
    const fs::path installed = (executable.parent_path() / ".." / "share" / "keyzone").lexically_normal();
    std::error_code ec;
    return fs::is_directory(installed, ec) ? installed.string() : std::string();
}

std::string DefaultDrive(const std::string& current, const fs::path& executable, std::string_view picture)
{
    if (DosFindsFile(current, picture)) return current;
    const std::string installed = InstalledDrive(executable);
    return installed.empty() ? current : installed;
}

fs::path RunningExecutable()
{
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}
