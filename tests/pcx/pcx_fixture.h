// tests/pcx/pcx_fixture.h: a fresh emulated PC per test with the rooms under the picture
// display started as the program starts them, a host folder of its own for the picture
// files, and a builder for hand-made PCX files.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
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
#include "tests/common/program_run.h"
#include "platform/runtime.h"
#include "text/cp850.h"
#include "vesa2/vesa2.h"

using Bytes = std::vector<uint8_t>;

inline std::string Text(const CountedString& s) { return std::string(reinterpret_cast<const char*>(s.chars), s.length); }

// A PCX file put together field by field, so that a test says exactly what it feeds in.
struct PcxFile {
    uint8_t manufacturer = 10, version = 5, encoding = 1, bitsPerPixel = 8, planes = 1;
    uint16_t xmax = 0, ymax = 0;
    Bytes data;                    // the coded lines
    std::optional<Bytes> palette;  // 768 bytes behind a 0Ch marker, for 8-bit pictures

    Bytes Build() const
    {
        Bytes f(128, 0);
        f[0] = manufacturer;
        f[1] = version;
        f[2] = encoding;
        f[3] = bitsPerPixel;
        f[8] = uint8_t(xmax);
        f[9] = uint8_t(xmax >> 8);
        f[10] = uint8_t(ymax);
        f[11] = uint8_t(ymax >> 8);
        f[65] = planes;
        const uint16_t bytesPerLine = uint16_t(xmax + 2);  // not read: kept wrong on purpose
        f[66] = uint8_t(bytesPerLine);
        f[67] = uint8_t(bytesPerLine >> 8);
        f.insert(f.end(), data.begin(), data.end());
        if (palette) {
            f.push_back(0x0C);
            f.insert(f.end(), palette->begin(), palette->end());
        }
        return f;
    }
};

// Palette entry i as (i, 255 - i, 4 * i mod 256): every entry and every byte of it differs.
inline Bytes DistinctPalette()
{
    Bytes p(768);
    for (int i = 0; i < 256; ++i) {
        p[3 * i] = uint8_t(i);
        p[3 * i + 1] = uint8_t(255 - i);
        p[3 * i + 2] = uint8_t(4 * i);
    }
    return p;
}

// The coded bytes of one line given as plain values: a value of C0h or more goes as a run
// of one, as every encoder writes it.
inline void AppendLiterals(Bytes& out, const Bytes& values)
{
    for (uint8_t v : values) {
        if (v >= 0xC0) out.push_back(0xC1);
        out.push_back(v);
    }
}

class PcxTest : public testing::Test {
protected:
    PcxTest()
    {
        static std::atomic<int> serial{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("keyzone-pcx-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~PcxTest() override
    {
        machine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // The machine, the program started and the start-up steps run in the program's order.
    // With initVesa, the VESA unit starts too, reading the mode information the row writer
    // and the centring use.
    void Boot(MachineProfile profile = {}, bool initVesa = true)
    {
        profile.directory = dir_.string();
        machine_.emplace(std::move(profile));
        machine_->StartProgram([] {
            ClearPcxState();
            ClearVesa2State();
            ClearGfx13State();
            ClearErrorsState();
        });
        InitFont8x8();
        InitScreen13();
        InitConsole();
        InitFatalErrors();
        if (initVesa) InitVesa2();
    }
    // As the program does before its picture: into mode 13h.
    void BootMode13(MachineProfile profile = {})
    {
        Boot(std::move(profile));
        SetGraphicsMode();
    }
    TestMachine& M() { return *machine_; }

    void WriteFile(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream out(dir_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::filesystem::path Dir() const { return dir_; }

    static std::optional<ProgramEnd> EndOf(const std::function<void()>& body) { return ::EndOf(body); }

    std::string ScreenRow(int row) const { return TextRow(*machine_, row); }
    uint8_t Attribute(int row, int column) const { return TextAttribute(*machine_, row, column); }

    const std::vector<uint8_t>& Vram() const { return machine_->Vram(); }
    Bytes DacBytes() const { return Bytes(machine_->VgaState().Dac(), machine_->VgaState().Dac() + 768); }

    std::optional<TestMachine> machine_;
    std::filesystem::path dir_;
};
