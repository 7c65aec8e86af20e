// host/window/drive.h: where keyzone finds its drive C: when the command line does not say. A
// user starts it from a menu or a terminal anywhere, so the folder of an installation counts
// too; keyzone-sim never guesses, so that its runs do not depend on where it is installed.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// current when DOS finds picture there (in any case); otherwise the share/keyzone folder
// beside executable's own folder (<bin>/../share/keyzone) when it exists; otherwise current.
std::string DefaultDrive(const std::string& current, const std::filesystem::path& executable,
                         std::string_view picture);

// The running program's own file, links followed; empty when the system does not say.
std::filesystem::path RunningExecutable();
