// host/common/screen_state.h: what the emulated display shows at one moment, copied out of the
// machine so that a frame or a snapshot can be drawn after the machine has moved on.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

class Machine;

constexpr uint8_t GraphicsMode13 = 0x13;
constexpr int TextColumns = 80, TextRows = 25;
constexpr int TextCellBytes = TextColumns * TextRows * 2;  // character then attribute
constexpr int Mode13Width = 320, Mode13Height = 200;
constexpr int Mode13Bytes = Mode13Width * Mode13Height;    // the rest of video memory is not shown

struct ScreenState {
    uint8_t mode = 3;            // the BIOS mode byte
    std::vector<uint8_t> shown;  // mode 13h: video memory 0..63999; otherwise the text cells
    std::array<uint8_t, 768> dac{};
    uint8_t pixelMask = 0xFF;

    // Every mode but 13h is drawn as the 80x25 text screen: the video BIOS sets no other.
    bool Graphics() const { return mode == GraphicsMode13; }
    friend bool operator==(const ScreenState&, const ScreenState&) = default;
};

// Only the memory of the mode being shown is copied, so that writes to the other one
// (text cells behind mode 13h) do not count as a change of the picture.
ScreenState CaptureScreen(const Machine& machine);
