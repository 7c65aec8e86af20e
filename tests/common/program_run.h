// Helpers for tests that run the program's code on a machine: how a run ended, and the
// text screen read back row by row.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "pc/test_machine.h"
#include "platform/program_end.h"

// Runs body; the end of the program, if it came, else nothing.
inline std::optional<ProgramEnd> EndOf(const std::function<void()>& body)
{
    try {
        body();
    } catch (const ProgramEnd& end) {
        return end;
    }
    return std::nullopt;
}

// Row of the text screen as code page 850 bytes, trailing blanks dropped.
inline std::string TextRow(const TestMachine& machine, int row)
{
    std::string s;
    for (int c = 0; c < 80; ++c) s += char(machine.TextMemory()[row * 160 + c * 2]);
    return s.erase(s.find_last_not_of(' ') + 1);
}

inline uint8_t TextAttribute(const TestMachine& machine, int row, int column)
{
    return machine.TextMemory()[row * 160 + column * 2 + 1];
}
