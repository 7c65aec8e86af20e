// host/key_log.cpp: the key log file.
#include "host/key_log.h"

#include <cerrno>
#include <cstring>

// Logs bytes as text, one line of hexadecimal pairs for each Write. Open empties an existing file,
// and when it fails file_ is null and Write does nothing.
KeyLog::~KeyLog()
{
    if (file_) std::fclose(file_);
}

Status KeyLog::Open(const std::string& path)
{
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return Fail(path + ": " + std::strerror(errno));
    return {};
}

void KeyLog::Write(const std::vector<uint8_t>& bytes)
{
    if (!file_ || bytes.empty()) return;
    const std::string line = HexLine(bytes) + "\n";
    std::fwrite(line.data(), 1, line.size(), file_);
    // Flushed at once, so the lines so far survive a crash of the process.
    std::fflush(file_);
}

std::string HexLine(const std::vector<uint8_t>& bytes)
{
    static const char Digits[] = "0123456789ABCDEF";
    std::string line;
    for (uint8_t b : bytes) {
        if (!line.empty()) line += ' ';
        // High half first: 0x4F gives '4', then 'F'.
        line += Digits[b >> 4];
        line += Digits[b & 0x0F];
    }
    return line;
}
