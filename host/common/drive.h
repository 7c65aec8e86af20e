// host/common/drive.h: where the frontends find drive C: when the command line does not say.
// A user starts keyzone from a menu or a terminal anywhere, so the folder of an installation
// counts too. keyzone-sim never guesses for a run of its own, so that its runs do not depend
// on where it is installed; only a recording, which names its picture by checksum, may be
// replayed on the installed picture when that is the one it names.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// The share/keyzone folder beside executable's own folder (<bin>/../share/keyzone), where an
// installation keeps the picture; empty when it does not exist or executable is unknown.
std::string InstalledDrive(const std::filesystem::path& executable);

// keyzone's: current when DOS finds picture there (in any case); otherwise InstalledDrive
// when there is one; otherwise current.
std::string DefaultDrive(const std::string& current, const std::filesystem::path& executable,
                         std::string_view picture);

// The running program's own file, links followed; empty when the system does not say.
std::filesystem::path RunningExecutable();
