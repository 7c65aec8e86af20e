// tests/vesa2/pixel_conversion_test.cpp: blue-green-red triples as 15-, 16-, 24- and
// 32-bit screen pixels, checked against the layouts written as words.
#include "tests/vesa2/vesa2_fixture.h"

namespace {

// The same place as SourcePtr, as a linear address: 0x5000 * 16 + 0. The two must change together,
// since the tests fill memory through one and pass the other to EcritBlocVesa.
constexpr uint32_t Source = 0x50000;
constexpr FarPtr SourcePtr{0x5000, 0};

}  // namespace

struct ConversionCase {
    const char* name;
    uint16_t mode;
    uint8_t b0, b1, b2;
    std::vector<uint8_t> screen;
};
// Screen bytes are listed low byte first. Mixed15 is 1 | 2 << 5 | 4 << 10 = 0x1041, hence 41 10.
// Mixed16 keeps six bits of the middle channel: 1 | 4 << 5 | 4 << 11 = 0x2081, hence 81 20.
const ConversionCase ConversionCases[] = {
    {"White15", 0x10D, 0xFF, 0xFF, 0xFF, {0xFF, 0x7F}},
    {"Green15", 0x10D, 0x00, 0xFF, 0x00, {0xE0, 0x03}},
    {"Mixed15", 0x10D, 0x08, 0x10, 0x20, {0x41, 0x10}},
    {"White16", 0x10E, 0xFF, 0xFF, 0xFF, {0xFF, 0xFF}},
    {"Green16", 0x10E, 0x00, 0xFF, 0x00, {0xE0, 0x07}},
    {"Mixed16", 0x10E, 0x08, 0x10, 0x20, {0x81, 0x20}},
    {"PassedOn24", 0x10F, 0x01, 0x02, 0x03, {0x01, 0x02, 0x03}},
    {"Expanded32", 0x151, 0x01, 0x02, 0x03, {0x01, 0x02, 0x03, 0x00}},
};
class ConversionTest : public Vesa2Test, public testing::WithParamInterface<ConversionCase> {};

TEST_P(ConversionTest, GivesTheScreenBytes)
{
    const ConversionCase& c = GetParam();
    Boot(StartIn(c.mode));
    // InitVesa2 has to return normally here; a value from EndOf would mean that it ended the
    // program.
    ASSERT_FALSE(EndOf(InitVesa2));
    // Two pixels at x 1: the second one shows the first one's bytes end where they should.
    for (uint32_t k = 0; k < 2; ++k) {
        M().Poke(Source + 3 * k, c.b0);
        M().Poke(Source + 3 * k + 1, c.b1);
        M().Poke(Source + 3 * k + 2, c.b2);
    }
    EcritBlocVesa(1, 0, 2, SourcePtr);
    const size_t b = c.screen.size();
    // Covers the untouched pixel at x 0, the two written ones and two bytes beyond. With 2 bytes a
    // pixel, bytes 2 to 5 hold the pixels, while 0, 1, 6 and 7 must stay 0.
    for (size_t i = 0; i < 3 * b + 2; ++i) {
        const uint8_t expected = i < b || i >= 3 * b ? 0 : c.screen[i % b];
        EXPECT_EQ(M().Vram()[i], expected) << "byte " << i;
    }
    EXPECT_EQ(M().Peek(Source), c.b0) << "the caller's pixels are never written";
}

INSTANTIATE_TEST_SUITE_P(Vesa2, ConversionTest, testing::ValuesIn(ConversionCases),
    [](const auto& info) { return std::string(info.param.name); });

// Every value of every channel, against the pixel written as one word.
struct LayoutCase {
    const char* name;
    uint16_t mode;
    // Gives the expected word by plain shifts, apart from the code under test. The lambdas in the
    // table capture nothing, so they convert to this pointer type.
    uint16_t (*word)(uint8_t b0, uint8_t b1, uint8_t b2);
};
const LayoutCase LayoutCases[] = {
    {"Bits15", 0x110, [](uint8_t b0, uint8_t b1, uint8_t b2) {
         return uint16_t((b0 >> 3) | (b1 >> 3) << 5 | (b2 >> 3) << 10);
     }},
    {"Bits16", 0x111, [](uint8_t b0, uint8_t b1, uint8_t b2) {
         // The middle channel keeps six bits here, which moves the third one up to bit 11: 0xFF in
         // the middle alone gives 63 << 5 = 0x07E0.
         return uint16_t((b0 >> 3) | (b1 >> 2) << 5 | (b2 >> 3) << 11);
     }},
};
class LayoutTest : public Vesa2Test, public testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, MatchesTheWordLayoutForEveryChannelValue)
{
    Boot(StartIn(GetParam().mode));
    ASSERT_FALSE(EndOf(InitVesa2));
    // Pixel k = (k, 255 - k, k * 5) over 256 pixels, then the channels rotated twice.
    auto channel = [](uint32_t k, int which) {
        // Each entry takes all 256 values as k runs over a block, the last one because 5 is odd.
        // The casts wrap, so each block of 256 repeats the same triples before the turn: pixel 256
        // starts from (0, 255, 0) and becomes (255, 0, 0).
        const uint8_t v[3] = {uint8_t(k), uint8_t(255 - k), uint8_t(k * 5)};
        const uint32_t turn = k / 256;
        return v[(which + turn) % 3];
    };
    constexpr uint32_t pixels = 768;
    for (uint32_t k = 0; k < pixels; ++k)
        for (int i = 0; i < 3; ++i) M().Poke(Source + 3 * k + uint32_t(i), channel(k, i));
    // The check below expects the 768 pixels as one unbroken stretch of 1536 bytes from the start
    // of video memory.
    EcritBlocVesa(0, 0, pixels, SourcePtr);
    for (uint32_t k = 0; k < pixels; ++k) {
        const uint16_t got = uint16_t(M().Vram()[2 * k] | M().Vram()[2 * k + 1] << 8);
        // ASSERT stops at the first wrong pixel, so one layout mistake does not print hundreds of
        // failures.
        ASSERT_EQ(got, GetParam().word(channel(k, 0), channel(k, 1), channel(k, 2))) << "pixel " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Vesa2, LayoutTest, testing::ValuesIn(LayoutCases),
    [](const auto& info) { return std::string(info.param.name); });
