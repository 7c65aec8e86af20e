// host/window/key_log.h: keyzone's --key-log: every byte handed to the emulated keyboard,
// one line of upper-case hexadecimal bytes per key event, written at once so that the log
// stays complete when the run is cut short.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/common/line_file.h"
#include "support/result.h"

class KeyLog {
public:
    // Fails with why the file cannot be written.
    Status Open(const std::string& path) { return file_.Open(path); }
    void Write(const std::vector<uint8_t>& bytes);
    // Fails with the first line that could not be written.
    Status Close() { return file_.Close(); }

private:
    LineFile file_;
};
