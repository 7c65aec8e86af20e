// tests/fuzz/pcx_oracle.cpp: the prediction. Rows are decoded from the file's bytes as the
// format defines them; a row is written at its linear place in video memory, and what
// falls beyond video memory is lost, as the window drops it.
#include "tests/fuzz/pcx_oracle.h"

#include <algorithm>

#include "text/cp850.h"

namespace {

constexpr std::size_t LineBufferBytes = 29184;
constexpr std::size_t PaletteBytes = 768;
constexpr int ReadPastEnd = 100;

std::string Bytes(const CountedString& s) { return std::string(reinterpret_cast<const char*>(s.chars), s.length); }

uint16_t Word(const std::vector<uint8_t>& f, std::size_t at) { return uint16_t(f[at] | f[at + 1] << 8); }

// The data bytes of the picture as the display takes them: 0 once they run out.
class DataStream {
public:
    DataStream(const std::vector<uint8_t>& file, int64_t limit) : file_(file), limit_(limit) {}
    uint8_t Next()
    {
        if (at_ >= limit_) return 0;
        ++taken_;
        return file_[std::size_t(at_++)];
    }
    bool Exhausted() const { return at_ >= limit_; }
    int64_t Taken() const { return taken_; }

private:
    const std::vector<uint8_t>& file_;
    int64_t limit_;
    int64_t at_ = 128;
    int64_t taken_ = 0;
};

// Value j of the plane goes to byte first + step * j; runs go on past the width.
void DecodePlane(DataStream& data, std::vector<uint8_t>& line, uint32_t first, uint32_t step, uint32_t width)
{
    uint32_t count = 0;
    while (count < width) {
        const uint8_t b = data.Next();
        uint32_t n = 1;
        uint8_t v = b;
        if (b >= 0xC0) {
            n = b & 0x3F;
            v = data.Next();
        }
        for (uint32_t k = 0; k < n; ++k) {
            const uint64_t at = first + uint64_t(step) * (count + k);
            if (at < line.size()) line[std::size_t(at)] = v;
        }
        count += n;
    }
}


PcxPrediction Report(const CountedString& context, const CountedString& reason, const CountedString* detail)
{
    PcxPrediction p;
    p.end = PcxEnd::Report;
    p.code = 1;
    p.reportLines[0] = Bytes("Erreur lors de "_cp + Cut(context, 63) + " :"_cp);
    p.reportLines[1] = Bytes("└> "_cp + reason + "."_cp);
    if (detail) p.reportLines[2] = Bytes("("_cp + *detail + ")"_cp);
    return p;
}

}  // namespace

void ExpectedVram::Write(uint64_t address, const uint8_t* bytes, std::size_t count)
{
    if (address >= before_.size()) return;
    const std::size_t end = std::size_t(std::min<uint64_t>(before_.size(), address + count));
    if (end > prefix_.size()) prefix_.insert(prefix_.end(), before_.begin() + std::ptrdiff_t(prefix_.size()), before_.begin() + std::ptrdiff_t(end));
    std::copy(bytes, bytes + (end - std::size_t(address)), prefix_.begin() + std::ptrdiff_t(address));
}

PcxPrediction PredictPcx(const std::vector<uint8_t>& file, ScreenGeometry screen, bool centreX, bool centreY,
                         uint32_t heapBytes, ExpectedVram& vram)
{
    const int64_t size = int64_t(file.size());
    if (size < 128) {
        PcxPrediction p;
        p.end = PcxEnd::RunTimeError;
        p.code = ReadPastEnd;
        p.bytesRead = uint64_t(size);
        return p;
    }
    const uint8_t depth = uint8_t(file[3] * file[65]);
    const CountedString context = "l'affichage de l'image PCX 'Keyzone.pcx'"_cp;
    const CountedString* reason = nullptr;
    static const CountedString NotPcx = "Cette image n'est pas au format Zsoft Paintbrush (.pcx)"_cp;
    static const CountedString BadVersion = "Version de l'image non supportée (demandée : 3.0)"_cp;
    static const CountedString BadEncoding = "Compression inconnu"_cp;
    static const CountedString BadDepth = "Seules les images en 8 et 24 bits/pixel sont supportées"_cp;
    if (file[0] != 10) reason = &NotPcx;
    else if (file[1] != 5) reason = &BadVersion;
    else if (file[2] != 1) reason = &BadEncoding;
    else if (depth != 4 && depth != 8 && depth != 24) reason = &BadDepth;
    if (reason) {
        PcxPrediction p = Report(context, *reason, nullptr);
        p.bytesRead = 128;
        return p;
    }
    if (heapBytes < 256) {
        const CountedString detail = "manque:"_cp + DecimalText(256 - heapBytes) + " octets"_cp;
        PcxPrediction p = Report("l'allouage du tampon de lecture dans le fichier"_cp, "Mémoire libre insuffisante"_cp, &detail);
        p.bytesRead = 128;
        return p;
    }

    PcxPrediction p;
    const uint32_t bytesPerPixel = screen.bitsPerPixel == 8 ? 1 : screen.bitsPerPixel == 24 ? 3 : 0;
    p.vramKnown = bytesPerPixel != 0;

    const uint16_t xmax = Word(file, 8), ymax = Word(file, 10);
    const uint32_t width = uint16_t((xmax & 1) ? xmax + 1 : xmax + 2);
    const uint16_t left = centreX ? uint16_t(uint16_t(screen.xResolution - width) / 2) : 0;
    const uint16_t top = centreY ? uint16_t(uint16_t(screen.yResolution - ymax) / 2) : 0;
    const int64_t limit = depth == 8 && size - int64_t(PaletteBytes) >= 0 ? size - int64_t(PaletteBytes) : size;

    // The reader's buffer: as much of the heap as the file needs, at most 65535 bytes. It
    // reads a bufferful whenever the last one is used up, so it may read ahead of the decoder.
    const int64_t buffer = std::min<int64_t>({int64_t(heapBytes), size, 65535});
    DataStream data(file, limit);

    const uint16_t last = uint16_t(top + ymax);
    if (top <= last && depth != 4) {
        std::vector<uint8_t> line(LineBufferBytes, 0);
        // The decoder fills at most the buffer, and the writer takes a row's pixels at the
        // screen's own size: no row is taken from beyond what the buffer holds.
        const std::size_t decodedBytes = std::min<std::size_t>(LineBufferBytes, depth == 8 ? width : 3 * std::size_t(width));
        const std::size_t pixelsHeld = depth == 8 ? LineBufferBytes : LineBufferBytes / 3;
        const std::size_t shownPixels = std::min<std::size_t>({width, pixelsHeld, LineBufferBytes / std::max<uint32_t>(bytesPerPixel, 1)});
        for (uint32_t row = top; row <= last && row < screen.yResolution; ++row) {
            const uint64_t address = (uint64_t(row) * screen.xResolution + left) * bytesPerPixel;
            if (data.Exhausted()) {
                // Every value from here on is 0; a row that starts beyond video memory, and
                // every row after it, changes nothing.
                if (!p.vramKnown || address >= vram.Before().size()) break;
                std::fill(line.begin(), line.begin() + std::ptrdiff_t(decodedBytes), 0);
            } else if (depth == 8) {
                DecodePlane(data, line, 0, 1, width);
            } else {
                for (uint32_t plane = 0; plane < 3; ++plane) DecodePlane(data, line, 2 - plane, 3, width);
            }
            if (p.vramKnown) vram.Write(address, line.data(), shownPixels * bytesPerPixel);
        }
    }

    const int64_t available = std::max<int64_t>(0, limit - 128);
    const int64_t fetched = std::min<int64_t>(available, buffer * (data.Taken() / buffer + 1));
    p.bytesRead = uint64_t(128 + fetched);
    if (depth == 8) {
        if (size < int64_t(PaletteBytes)) {
            p.end = PcxEnd::RunTimeError;
            p.code = ReadPastEnd;
            return p;
        }
        std::vector<uint8_t> dac(file.end() - PaletteBytes, file.end());
        for (uint8_t& v : dac) v = uint8_t(v >> 2);
        p.dac = dac;
        p.bytesRead += PaletteBytes;
    }
    return p;
}
