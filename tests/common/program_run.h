// Helpers for tests that run the program's code on a machine: how a run ended, and the
// text screen read back row by row.
#pragma once
#include <gtest/gtest.h>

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

// Runs body, which must end the program with a run-time error; gives its number. A body
// that returns is a test failure and gives 0.
template <typename Body>
int RunTimeErrorOf(Body body)
{
    try {
        body();
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.kind, EndKind::RunTimeError) << end.message;
        return end.code;
    }
    ADD_FAILURE() << "the program went on";
    return 0;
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
