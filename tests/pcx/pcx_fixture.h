// tests/pcx/pcx_fixture.h: a fresh emulated PC per test with the rooms under the picture
// display started as the program starts them and a host folder of its own for the picture
// files, which the tests build with the common PCX builder.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "errors/console.h"
#include "errors/fatal.h"
#include "gfx13/font.h"
#include "gfx13/screen13.h"
#include "pcx/pcx_image.h"
#include "pcx/pcx_reader.h"
#include "pc/test_machine.h"
#include "tests/common/fresh_machine.h"
#include "tests/common/host_dir.h"
#include "tests/common/pcx_builder.h"
#include "tests/common/program_run.h"
#include "platform/runtime.h"
#include "text/cp850.h"
#include "vesa2/vesa2.h"

using Bytes = std::vector<uint8_t>;

inline std::string Text(const CountedString& s) { return std::string(reinterpret_cast<const char*>(s.chars), s.length); }

class PcxTest : public testing::Test {
protected:
    // The machine, the program started and the start-up steps run in the program's order.
    // With initVesa, the VESA unit starts too, reading the mode information the row writer
    // and the centring use.
    void Boot(MachineProfile profile = {}, bool initVesa = true)
    {
        profile.directory = dir_.Root();
        BootMachine(
            machine_, std::move(profile),
            [] {
                ClearPcxState();
                ClearVesa2State();
                ClearGfx13State();
                ClearErrorsState();
            },
            [initVesa] {
                InitFont8x8();
                InitScreen13();
                InitConsole();
                InitFatalErrors();
                if (initVesa) InitVesa2();
            });
    }
    // As the program does before its picture: into mode 13h.
    void BootMode13(MachineProfile profile = {})
    {
        Boot(std::move(profile));
        SetGraphicsMode();
    }
    TestMachine& M() { return *machine_; }

    void WriteFile(const std::string& name, const Bytes& bytes) const { dir_.File(name, bytes); }
    std::filesystem::path Dir() const { return dir_.Root(); }

    std::string ScreenRow(int row) const { return TextRow(*machine_, row); }
    uint8_t Attribute(int row, int column) const { return TextAttribute(*machine_, row, column); }

    std::span<const uint8_t> Vram() const { return machine_->Vram(); }
    Bytes DacBytes() const { return Bytes(machine_->VgaState().Dac(), machine_->VgaState().Dac() + 768); }

    // NOTE: the folder is declared first so that it outlives the machine whose DOS has it
    // as its current directory.
    HostDir dir_;
    std::optional<TestMachine> machine_;
};
