// host/common/line_file.cpp: line-at-a-time output files.
#include "host/common/line_file.h"

#include <cerrno>
#include <cstring>

#include "support/input_text.h"

// Sends lines to a file or to standard output and holds on to the first error. Open or
// OpenStandardOutput sets the stream, WriteLine records a failure without reporting it, and Close
// returns it. The destructor closes a file still open but drops its error, so a caller who wants
// the outcome must call Close.
LineFile::~LineFile()
{
    if (file_ && !standardOutput_) std::fclose(file_);
}

Status LineFile::Open(const std::string& path)
{
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return Fail(PrintablePath(path) + ": " + std::strerror(errno));
    path_ = path;
    return {};
}

void LineFile::OpenStandardOutput()
{
    file_ = stdout;
    standardOutput_ = true;
}

void LineFile::WriteLine(const std::string& text)
{
    if (!file_) return;
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fputc('\n', file_) != EOF &&
                         std::fflush(file_) == 0;
    // EIO stands in when the call failed without setting errno, since a failure_ of 0 would read
    // as success.
    if (!written && failure_ == 0) failure_ = errno ? errno : EIO;
}

Status LineFile::Close()
{
    if (!file_) return {};
    const bool closed = standardOutput_ ? std::fflush(file_) == 0 : std::fclose(file_) == 0;
    if (!closed && failure_ == 0) failure_ = errno ? errno : EIO;
    file_ = nullptr;
    if (failure_ && standardOutput_) return Fail(std::string("standard output: ") + std::strerror(failure_));
    if (failure_) return Fail(PrintablePath(path_) + ": cannot write the file (" + std::strerror(failure_) + ")");
    return {};
}
