// tests/fuzz/pcx_oracle.h: what showing a picture file must leave behind, worked out from
// the file's bytes alone with plain vectors: how the run ends (the picture, a report, a
// run-time error), the report's lines, the video memory and the palette.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ScreenGeometry {
    uint16_t xResolution, yResolution;
    uint8_t bitsPerPixel;
};

enum class PcxEnd { Shown, Report, RunTimeError };

struct PcxPrediction {
    PcxEnd end = PcxEnd::Shown;
    int code = 0;                  // exit code of a report, number of a run-time error
    std::string reportLines[3];    // code page 850 bytes, trailing blanks dropped
    bool vramKnown = false;        // the rows' bytes are predicted for this depth
    std::optional<std::vector<uint8_t>> dac;  // the DAC afterwards; nothing: left as it was
    uint64_t bytesRead = 0;        // what the run reads from the file when the disk is sound
};

// Video memory as the rows must leave it, kept only as far as the rows reach: beyond its
// end, video memory must be as it was before.
class ExpectedVram {
public:
    explicit ExpectedVram(const std::vector<uint8_t>& before) : before_(before) {}
    void Write(uint64_t address, const uint8_t* bytes, std::size_t count);
    const std::vector<uint8_t>& Before() const { return before_; }
    const std::vector<uint8_t>& Written() const { return prefix_; }

private:
    const std::vector<uint8_t>& before_;
    std::vector<uint8_t> prefix_;
};

// vram receives the rows when vramKnown (8 and 24 bits per pixel), also those written
// before a run-time error.
PcxPrediction PredictPcx(const std::vector<uint8_t>& file, ScreenGeometry screen, bool centreX, bool centreY,
                         uint32_t heapBytes, ExpectedVram& vram);
