// host/common/key_log.cpp: the key log file.
#include "host/common/key_log.h"

// Writes a list of key bytes as one line of hexadecimal, skipping an empty list so that no blank
// line results.
void KeyLog::Write(const std::vector<uint8_t>& bytes)
{
    if (!bytes.empty()) file_.WriteLine(HexLine(bytes));
}

// E0h and 1Dh become "E0 1D".
std::string HexLine(const std::vector<uint8_t>& bytes)
{
    static const char Digits[] = "0123456789ABCDEF";
    std::string line;
    for (uint8_t b : bytes) {
        if (!line.empty()) line += ' ';
        line += Digits[b >> 4];
        line += Digits[b & 0x0F];
    }
    return line;
}
