// tests/errors/errors_fixture.h: a fresh emulated PC per test with the error room started
// as the program starts it, and the readers its tests share: rows of the text screen with
// their attributes and the cursor in the BIOS bytes and in the CRT controller. The end of
// a run that a report brings is read with EndOf from the common run helpers.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "errors/console.h"
#include "errors/fatal.h"
#include "pc/test_machine.h"
#include "tests/common/fresh_machine.h"
#include "tests/common/program_run.h"
#include "text/cp850.h"

inline std::string Bytes(const CountedString& s)
{
    return std::string(reinterpret_cast<const char*>(s.chars), s.length);
}

// count characters cycling through the lower-case letters from first on: a text whose
// every character tells where it came from.
inline CountedString Letters(unsigned count, char first = 'a')
{
    CountedString s;
    for (unsigned i = 0; i < count; ++i) s.Append(uint8_t('a' + (first - 'a' + i) % 26));
    return s;
}

// Characters from..from+count-1 of s.
inline CountedString Part(const CountedString& s, unsigned from, unsigned count)
{
    CountedString p;
    for (unsigned i = from; i < from + count && i < s.length; ++i) p.Append(s.chars[i]);
    return p;
}

// A run of text at a place on the screen in one attribute.
struct Cells {
    int row, column;
    CountedString text;
    uint8_t attribute;
};

inline std::string Hex2(uint8_t v)
{
    return {"0123456789ABCDEF"[v >> 4], "0123456789ABCDEF"[v & 15]};
}

class ErrorsTest : public testing::Test {
protected:
    void Boot(MachineProfile profile = {})
    {
        BootMachine(machine_, std::move(profile), ClearErrorsState, [] {
            InitConsole();
            InitFatalErrors();
        });
    }
    void SetUp() override { Boot(); }
    TestMachine& M() { return *machine_; }

    uint8_t Char(int row, int column) const { return machine_->TextMemory()[row * 160 + column * 2]; }
    uint8_t Attribute(int row, int column) const { return machine_->TextMemory()[row * 160 + column * 2 + 1]; }
    uint8_t CursorColumn() const { return machine_->Peek(0x450); }
    uint8_t CursorRow() const { return machine_->Peek(0x451); }
    uint16_t HardwareCursor() const { return machine_->VgaState().CursorIndex(); }

    // Puts the BIOS cursor bytes straight into memory, as the console finds them.
    void PlaceCursor(uint8_t column, uint8_t row)
    {
        machine_->Poke(0x450, column);
        machine_->Poke(0x451, row);
    }

    // Fills every cell of row r with the letter 'A' + r in attribute 1Eh, so that after a
    // scroll each row still says which row it was.
    void LabelRows()
    {
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c) {
                machine_->Poke(0xB8000 + uint32_t(r * 160 + c * 2), uint8_t('A' + r));
                machine_->Poke(0xB8000 + uint32_t(r * 160 + c * 2 + 1), 0x1E);
            }
    }

    // Compares the whole screen, row by row, with what it should hold: blank cells in
    // attribute 7 (or, when scrolled is given, the rows of LabelRows moved up that many
    // rows above blank ones), overlaid by cells.
    void ExpectScreen(const std::vector<Cells>& cells, std::optional<int> scrolled = std::nullopt)
    {
        std::vector<uint8_t> want(4000);
        for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c) {
                const bool kept = scrolled && r + *scrolled < 25;
                want[size_t(r * 160 + c * 2)] = kept ? uint8_t('A' + r + *scrolled) : ' ';
                want[size_t(r * 160 + c * 2 + 1)] = kept ? 0x1E : 0x07;
            }
        for (const Cells& run : cells)
            for (unsigned i = 0; i < run.text.length; ++i) {
                const size_t at = size_t(run.row * 160 + (run.column + int(i)) * 2);
                want[at] = run.text.chars[i];
                want[at + 1] = run.attribute;
            }
        const std::span<const uint8_t> got = machine_->TextMemory();
        for (int r = 0; r < 25; ++r) {
            std::string wantText, gotText, wantAttr, gotAttr;
            for (int c = 0; c < 80; ++c) {
                const size_t at = size_t(r * 160 + c * 2);
                wantText += char(want[at]);
                gotText += char(got[at]);
                wantAttr += Hex2(want[at + 1]);
                gotAttr += Hex2(got[at + 1]);
            }
            EXPECT_EQ(gotText, wantText) << "text of row " << r;
            EXPECT_EQ(gotAttr, wantAttr) << "attributes of row " << r;
        }
    }

    // The cursor in the BIOS bytes and in the CRT controller.
    void ExpectCursor(uint8_t column, uint8_t row)
    {
        EXPECT_EQ(CursorColumn(), column);
        EXPECT_EQ(CursorRow(), row);
        EXPECT_EQ(HardwareCursor(), row * 80 + column);
    }

    std::optional<TestMachine> machine_;
};
