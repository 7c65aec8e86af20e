// tests/vesa2/vesa2_fixture.h: a fresh emulated PC per test with the rooms the VESA unit
// builds on started, and the readers its tests share: the text screen, the BIOS calls
// made, and a window function that records how it was called.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "errors/console.h"
#include "errors/fatal.h"
#include "platform/interrupts.h"
#include "pc/test_machine.h"
#include "tests/common/fresh_machine.h"
#include "tests/common/program_run.h"
#include "text/cp850.h"
#include "vesa2/row_writer.h"
#include "vesa2/vesa2.h"

inline std::string Bytes(const CountedString& s)
{
    return std::string(reinterpret_cast<const char*>(s.chars), s.length);
}

struct WindowCall {
    uint8_t bh, bl;
    uint16_t dx;
    friend bool operator==(const WindowCall&, const WindowCall&) = default;
};

inline void PrintTo(const WindowCall& c, std::ostream* os)
{
    *os << "{BH " << int(c.bh) << ", BL " << int(c.bl) << ", DX " << c.dx << "}";
}

class Vesa2Test : public testing::Test {
protected:
    // A machine with the given hardware, the program started and the start-up steps of
    // the rooms below the VESA unit run, as the program runs them.
    void Boot(MachineProfile profile = {})
    {
        BootMachine(
            machine_, std::move(profile),
            [] {
                ClearVesa2State();
                ClearErrorsState();
            },
            [] {
                InitConsole();
                InitFatalErrors();
            });
    }
    TestMachine& M() { return *machine_; }

    std::string ScreenRow(int row) const { return TextRow(*machine_, row); }
    uint8_t Attribute(int row, int column) const { return TextAttribute(*machine_, row, column); }
    uint8_t CursorColumn() const { return machine_->Peek(0x450); }
    uint8_t CursorRow() const { return machine_->Peek(0x451); }

    // AX of every INT 10h the program made since the log was enabled.
    std::vector<uint16_t> VideoCalls()
    {
        std::vector<uint16_t> ax;
        for (const CallRecord& r : machine_->CallLog())
            if (r.kind == CallKind::Int && r.port == 0x10) ax.push_back(r.value);
        return ax;
    }
    int FarCalls()
    {
        int n = 0;
        for (const CallRecord& r : machine_->CallLog()) n += r.kind == CallKind::FarCall;
        return n;
    }

    // Puts a window function of ours in the ModeInfoBlock that records each call and
    // hands it on to the BIOS's own.
    void SpyOnWindowFunction()
    {
        const FarPtr spy{0xC800, 0x0000};
        M().InstallFirmware(spy, [this](Regs& r) {
            windowCalls_.push_back({Hi(r.BX), Lo(r.BX), r.DX});
            M().Video().WindowFunction(r);
        });
        PokeW(ModeInfoBlock.Ptr() + 0x0C, spy.off);
        PokeW(ModeInfoBlock.Ptr() + 0x0E, spy.seg);
    }

    // Moves window (0 A, 1 B) through the BIOS, as another program could have left it.
    static void PlaceWindow(uint8_t window, uint16_t position)
    {
        Regs r;
        r.AX = 0x4F05;
        r.BX = window;
        r.DX = position;
        Intr(0x10, r);
    }

    std::optional<TestMachine> machine_;
    std::vector<WindowCall> windowCalls_;
};

// A profile that starts in mode with the window layout given.
inline MachineProfile StartIn(uint16_t mode)
{
    MachineProfile p;
    p.startMode = mode;
    return p;
}
