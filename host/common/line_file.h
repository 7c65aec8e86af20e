// host/common/line_file.h: an output file written a line at a time, each line flushed at
// once so that a run cut short leaves every line up to its last. A write that fails is
// kept, not lost: the first failure is what Outcome reports, with the system's reason.
#pragma once
#include <cstdio>
#include <string>

#include "support/result.h"

class LineFile {
public:
    LineFile() = default;
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // Creates or truncates path; fails with why it cannot be written.
    Status Open(const std::string& path);
    // Standard output instead of a file: its lines are flushed alike, and it stays open.
    void OpenStandardOutput();
    bool IsOpen() const { return file_ != nullptr; }
    // text and a line end; nothing when not open.
    void WriteLine(const std::string& text);
    // Closes the file; fails with the first write that failed, or the close itself.
    Status Close();

private:
    std::FILE* file_ = nullptr;
    std::string path_;
    bool standardOutput_ = false;
    int failure_ = 0;  // errno of the first failed write
};
