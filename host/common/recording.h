// host/common/recording.h: what a recording's header says the run was made with, and the
// checks keyzone-sim makes with it before a replay. The recording's lines are
// host/common/recorder.h's.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/common/key_script.h"
#include "pc/profile.h"

// What a recording says of a picture that was not read whole, because the run was asked to
// stop first: a picture of gigabytes takes seconds.
constexpr const char* UnknownPicture = "unknown";

// "crc32:XXXXXXXX" of the picture that DOS finds on the drive, or "none"; UnknownPicture
// when stop, asked between pieces, says to give up.
std::string PictureChecksum(const std::string& drive, const std::function<bool()>& stop = {});

// The comment lines that open a recording; stop as for the checksum.
std::vector<std::string> RecordingHeaderLines(const MachineProfile& profile, const std::string& drive,
                                              const std::function<bool()>& stop = {});

// What keyzone-sim says before replaying a recording made elsewhere: another version,
// another picture, a program that was busy across a frame start, lines after the end.
// Lines without the tool; the header's values quoted as any input is.
std::vector<std::string> ReplayWarnings(const RecordingHeader& recording, const std::string& drive);

// The drive of a replay that names none: the current folder, or, when the picture is not
// there, the installed one's folder if its checksum is the recording's, so that a recording
// made with an installed keyzone replays where it was made. The warning says so.
struct ReplayDrive {
    std::string drive;
    std::string warning;  // empty when the current folder is taken
};
ReplayDrive ReplayDriveFor(const RecordingHeader& recording, const std::string& current, const std::string& installed);
