// host/common/output_files.h: the files a run names, checked before it starts and written whole
// or said to have failed, with the system's reason.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.h"

struct NamedFile {
    std::string option;  // "--trace", for the message
    std::string path;
};

// Two of files naming the same file, or one of them and standard output (by device and
// inode when it exists, else by its absolute path with the links on the way resolved, a
// link to a file not there yet included) would have one write over the other, or a run
// read the file it is writing. Character devices such as /dev/null may repeat.
Status CheckDistinctFiles(const std::vector<NamedFile>& files);

// Whether the output could be written, found out without creating or truncating anything:
// an existing file must be no folder and writable, a new one's folder must exist and take
// new files. A bad one fails with a line naming the option, the file and the reason.
Status CheckOutputFile(const NamedFile& file);
// Standard output as an output: open, and for writing.
Status CheckStandardOutput(std::string_view option);

// data written to path in one go, truncating what was there.
Status WriteWholeFile(const std::string& path, const void* data, std::size_t size);

// Each failure said on stderr in one line behind the tool's name; false when any.
bool SayFailures(const char* tool, const std::vector<Status>& outcomes);

// text on standard output, flushed; a failure says so.
Status WriteStandardOutput(const std::string& text);

// --help's or --version's text on standard output: the status to exit with, 0, or
// HostFailureStatus with the failure said.
int PrintInformation(const char* tool, const std::string& text);
