// pc/machine.h: the emulated PC as a frontend meets it: start a program on it, hand the
// keyboard its bytes, be told what the program took, read the screen and the state the
// run left, and stop it. The devices and the firmware stay behind this class; the
// program's rooms never include it.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "pc/host.h"
#include "pc/profile.h"
#include "platform/far_ptr.h"
#include "platform/program.h"
#include "platform/program_end.h"

class Pc;

struct BiosCursor {
    uint8_t column, row;  // 0040:0050 and 0040:0051; the row may be 25
};

// What was written on the screen's side since the last look: writes, not changes, so
// that a frontend need compare only what these name.
struct ScreenWrites {
    // The 4 KiB pages of video memory that mode 13h shows (its 64000 bytes).
    static constexpr uint32_t ShownPages = 16;
    static constexpr uint32_t PageBytes = 4096;
    uint32_t vramPages = 0;  // bit k: page k
    bool text = false;       // the text screen's memory
    bool dac = false;        // a DAC register or the pixel mask
    bool Any() const { return vramPages != 0 || text || dac; }
};

class Machine {
public:
    // With no host the machine keeps a virtual clock of its own.
    explicit Machine(MachineProfile profile = {});
    Machine(MachineProfile profile, Host& host);
    virtual ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Starts program the way DOS loads one (data segment zeroed, the program's clearing
    // step, then its body) and says how it ended.
    ProgramEnd Run(const Program& program);

    // The keyboard: a byte at once (into the keyboard's own 16-byte buffer, where a full
    // buffer turns the last byte into FFh), or paced: each byte once the program has read
    // the one before from port 60h and acknowledged its interrupt, so that they never
    // overflow the buffer. Paced bytes go behind the keyboard's buffer.
    void SendKeyByte(uint8_t b);
    void PaceKeyBytes(std::span<const uint8_t> bytes);
    // Obeyed inside the next sleep of the program (or at once if it is sleeping).
    void RequestStop();

    // The screen.
    uint8_t VideoMode() const;                          // the BIOS mode byte at 0040:0049
    std::span<const uint8_t> Vram() const;              // all of video memory
    std::span<const uint8_t> TextMemory() const;        // B800:0000, 32 KiB
    std::span<const uint8_t, 768> Dac() const;          // 256 triples of 6-bit values
    uint8_t PixelMask() const;
    BiosCursor Cursor() const;
    uint16_t HardwareCursor() const;                    // CRT controller registers 0Eh/0Fh
    // Since the last call; the first call names everything. The mode is read as it is.
    ScreenWrites TakeScreenWrites();

    // What the run left for a final state.
    FarPtr Vector9() const;
    bool Vector9IsBios() const;                         // the power-on BIOS's own routine
    uint8_t BiosKeyboardFlags() const;                  // 0040:0017

    uint64_t NowNs() const;
    uint64_t Frame() const;                             // the frame NowNs lies in

protected:
    Pc& Internals() { return *pc_; }
    const Pc& Internals() const { return *pc_; }

private:
    std::unique_ptr<VirtualHost> ownClock_;
    std::unique_ptr<Pc> pc_;
};
