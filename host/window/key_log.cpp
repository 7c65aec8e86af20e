// host/window/key_log.cpp: the key log file.
#include "host/window/key_log.h"

#include "support/hex_text.h"

void KeyLog::Write(const std::vector<uint8_t>& bytes)
{
    if (!bytes.empty()) file_.WriteLine(HexLine(bytes));
}
