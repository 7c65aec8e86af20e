// tests/fuzz/pcx_target.cpp: any file as Keyzone.pcx, through the emulated DOS file layer
// into ShowPcxImage on a fresh PC, and everything it leaves compared with what the file
// alone says it must: the picture's rows and palette, the French report, or the run-time
// error. The first four bytes choose the run; the rest is the file.
//   byte 0: bit 0 centre across, bit 1 centre down, bits 2-4 the video hardware
//   byte 1: 0 for the usual heap, n for (n - 1) * 40 bytes, so small heaps come often
//   bytes 2-3: 0 for a sound disk, n (big-endian) for a read fault after n - 1 bytes
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "pcx/pcx_reader.h"
#include "platform/runtime.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/pcx_oracle.h"
#include "tests/fuzz/picture_machine.h"
#include "vesa2/vesa2.h"

namespace {

constexpr std::size_t OptionBytes = 4;
constexpr int ReadFaultResult = 161;

const char* EndName(EndKind k)
{
    switch (k) {
    case EndKind::Exit: return "exit";
    case EndKind::RunTimeError: return "run-time error";
    case EndKind::Stopped: return "stopped";
    case EndKind::Fault: return "platform fault";
    }
    return "?";
}

void CheckEnd(const std::optional<ProgramEnd>& end, EndKind kind, int code)
{
    if (!end) FUZZ_FAIL("ShowPcxImage returned; expected %s %d", EndName(kind), code);
    if (end->kind != kind || end->code != code)
        FUZZ_FAIL("ended by %s %d (%s); expected %s %d", EndName(end->kind), end->code, end->message.c_str(),
                  EndName(kind), code);
}

void CheckVram(const ExpectedVram& expected, std::span<const uint8_t> actual)
{
    const std::vector<uint8_t>& written = expected.Written();
    const std::size_t n = written.size();
    if ((n == 0 || std::memcmp(written.data(), actual.data(), n) == 0) &&
        std::memcmp(expected.Before().data() + n, actual.data() + n, actual.size() - n) == 0)
        return;
    std::size_t first = 0;
    while ((first < n ? written[first] : expected.Before()[first]) == actual[first]) ++first;
    FUZZ_FAIL("video memory differs first at byte %zu: expected %d, got %d", first,
              first < n ? written[first] : expected.Before()[first], actual[first]);
}

// Video memory right after start-up is the same on every run with the same hardware.
const std::vector<uint8_t>& VramAfterBoot(int video, std::span<const uint8_t> now)
{
    static std::vector<uint8_t> boots[8];
    if (boots[video].empty()) boots[video].assign(now.begin(), now.end());
    return boots[video];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < OptionBytes) return 0;
    const bool centreX = data[0] & 1, centreY = data[0] & 2;
    const int videoIndex = (data[0] >> 2) & 7;
    const VideoChoice& video = VideoChoices[videoIndex];
    const uint32_t heap = data[1] == 0 ? DefaultHeapBytes : uint32_t(data[1] - 1) * 40;
    const unsigned faultAt = unsigned(data[2] << 8 | data[3]);
    const std::optional<uint32_t> readFault = faultAt == 0 ? std::nullopt : std::optional<uint32_t>(faultAt - 1);
    const std::vector<uint8_t> file(data + OptionBytes, data + size);
    WritePicture(file.data(), file.size());

    PictureMachine pc(PictureProfile(video, heap, readFault));
    if (const auto bootEnd = pc.Boot()) FUZZ_FAIL("start-up ended the program: %s", bootEnd->message.c_str());
    const std::vector<uint8_t> dacBefore = pc.Dac();
    ExpectedVram vram(VramAfterBoot(videoIndex, pc.M().Vram()));
    const ScreenGeometry screen{XResolution(), YResolution(), BitsPerPixel()};
    const PcxPrediction want = PredictPcx(file, screen, centreX, centreY, heap, vram);

    const auto end = pc.Show(centreX ? -1 : 0, centreY ? -1 : 0);

    if (readFault && want.bytesRead > *readFault) {
        CheckEnd(end, EndKind::RunTimeError, ReadFaultResult);
        return 0;
    }
    switch (want.end) {
    case PcxEnd::Shown:
        if (end) FUZZ_FAIL("ended by %s %d (%s); expected the picture", EndName(end->kind), end->code, end->message.c_str());
        if (MemAvail() != heap) FUZZ_FAIL("the read buffer was not given back: %u of %u bytes free", MemAvail(), heap);
        if (ReaderFile.open) FUZZ_FAIL("the picture file was left open");
        if (pc.M().VideoMode() != 0x13) FUZZ_FAIL("video mode %02Xh after the picture", pc.M().VideoMode());
        break;
    case PcxEnd::Report:
        CheckEnd(end, EndKind::Exit, want.code);
        if (pc.M().VideoMode() != 3) FUZZ_FAIL("the report left video mode %02Xh", pc.M().VideoMode());
        for (int row = 0; row < 3; ++row)
            if (pc.TextRow(row) != want.reportLines[row])
                FUZZ_FAIL("report row %d is '%s', expected '%s'", row, pc.TextRow(row).c_str(), want.reportLines[row].c_str());
        return 0;
    case PcxEnd::RunTimeError:
        CheckEnd(end, EndKind::RunTimeError, want.code);
        break;
    }
    if (want.vramKnown) CheckVram(vram, pc.M().Vram());
    if (pc.Dac() != want.dac.value_or(dacBefore)) FUZZ_FAIL("the palette is not the picture's");
    return 0;
}
