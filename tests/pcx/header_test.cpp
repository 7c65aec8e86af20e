// tests/pcx/header_test.cpp: which headers are refused, with which text, in which order;
// the 4-bit pictures that pass and show nothing; the failures of the open and the reads.
#include "pcx_fixture.h"

namespace {

// A case prints as its name when a check fails.
template <class Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Two rows of four palette indices, then the palette: enough to show anything that runs.
PcxFile SmallPicture()
{
    PcxFile p;
    p.xmax = 3;
    p.ymax = 1;
    AppendLiterals(p.data, {11, 12, 13, 14, 21, 22, 23, 24});
    p.palette = DistinctPalette();
    return p;
}

bool FrameIsBlank(std::span<const uint8_t> vram)
{
    for (int i = 0; i < 64000; ++i)
        if (vram[i] != 0) return false;
    return true;
}

struct RefusedCase {
    const char* name;
    uint8_t manufacturer, version, encoding, bitsPerPixel, planes;
    CountedString reason;
};

constexpr CountedString NotPcx = "Cette image n'est pas au format Zsoft Paintbrush (.pcx)"_cp;
constexpr CountedString BadVersion = "Version de l'image non supportée (demandée : 3.0)"_cp;
constexpr CountedString BadEncoding = "Compression inconnu"_cp;
constexpr CountedString BadDepth = "Seules les images en 8 et 24 bits/pixel sont supportées"_cp;

const RefusedCase RefusedCases[] = {
    {"NotZsoft", 11, 5, 1, 8, 1, NotPcx},
    {"Version3", 10, 3, 1, 8, 1, BadVersion},
    {"Encoding0", 10, 5, 0, 8, 1, BadEncoding},
    {"OneBitOnePlane", 10, 5, 1, 1, 1, BadDepth},
    {"SixteenBits", 10, 5, 1, 16, 1, BadDepth},
    {"DepthWrapsTo0", 10, 5, 1, 128, 2, BadDepth},
    {"EverythingWrongNamesTheMaker", 0, 3, 0, 1, 1, NotPcx},
    {"VersionBeforeEncoding", 10, 3, 0, 1, 1, BadVersion},
    {"EncodingBeforeDepth", 10, 5, 0, 1, 1, BadEncoding},
};

class RefusedHeaderTest : public PcxTest, public testing::WithParamInterface<RefusedCase> {};

// The name is given without its extension: the report names the file as it was opened.
TEST_P(RefusedHeaderTest, ReportsTheFirstFailingTest)
{
    const RefusedCase& c = GetParam();
    BootMode13();
    PcxFile p = SmallPicture();
    p.manufacturer = c.manufacturer;
    p.version = c.version;
    p.encoding = c.encoding;
    p.bitsPerPixel = c.bitsPerPixel;
    p.planes = c.planes;
    WriteFile("KEYZONE.PCX", p.Build());

    const auto end = EndOf([] { ShowPcxImage(0, 0, "Keyzone"_cp); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, EndKind::Exit);
    EXPECT_EQ(end->code, 1);
    EXPECT_EQ(ScreenRow(0), Text("Erreur lors de l'affichage de l'image PCX 'Keyzone.pcx' :"_cp));
    EXPECT_EQ(Attribute(0, 0), 12);
    EXPECT_EQ(ScreenRow(1), Text("└> "_cp + c.reason + "."_cp));
    EXPECT_EQ(Attribute(1, 3), 7);
    EXPECT_EQ(ScreenRow(2), "");
}

INSTANTIATE_TEST_SUITE_P(Pcx, RefusedHeaderTest, testing::ValuesIn(RefusedCases),
    [](const auto& info) { return std::string(info.param.name); });

// Every way of making 4 bits passes the tests and is read no further: no report, nothing
// drawn, no palette, and the file and the buffer given back.
struct FourBitCase {
    const char* name;
    uint8_t bitsPerPixel, planes;
};
const FourBitCase FourBitCases[] = {
    {"FourBitsOnePlane", 4, 1},
    {"OneBitFourPlanes", 1, 4},
    {"TwoBitsTwoPlanes", 2, 2},
};

class FourBitTest : public PcxTest, public testing::WithParamInterface<FourBitCase> {};

TEST_P(FourBitTest, ReturnsWithoutDrawing)
{
    BootMode13();
    PcxFile p = SmallPicture();
    p.bitsPerPixel = GetParam().bitsPerPixel;
    p.planes = GetParam().planes;
    WriteFile("KEYZONE.PCX", p.Build());
    const Bytes dacBefore = DacBytes();
    const uint32_t heapBefore = MemAvail();

    const auto end = EndOf([] { ShowPcxImage(0, 0, "Keyzone.pcx"_cp); });
    ASSERT_FALSE(end) << end->message;
    EXPECT_TRUE(FrameIsBlank(Vram()));
    EXPECT_EQ(DacBytes(), dacBefore);
    EXPECT_EQ(M().VideoMode(), 0x13);
    EXPECT_FALSE(ReaderFile.open);
    EXPECT_EQ(MemAvail(), heapBefore);
}

INSTANTIATE_TEST_SUITE_P(Pcx, FourBitTest, testing::ValuesIn(FourBitCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PcxTest, MissingFileIsReportedWithTheNameAsOpened)
{
    BootMode13();
    const auto end = EndOf([] { ShowPcxImage(0, 0, "Keyzone"_cp); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, EndKind::Exit);
    EXPECT_EQ(end->code, 2);
    EXPECT_EQ(ScreenRow(0), Text("Erreur lors de l'affichage d'une image PCX :"_cp));
    EXPECT_EQ(ScreenRow(1), Text("└> Fichier introuvable."_cp));
    EXPECT_EQ(ScreenRow(2), "(fichier:'Keyzone.pcx')");
}

// A file that cannot give what is asked of it ends the program in the file layer: no
// report of ours, the screen left in graphics mode.
struct BrokenFileCase {
    const char* name;
    bool shortHeader;
    std::optional<uint32_t> readFault;
    bool rowsDrawn;  // the rows were already written when the run ended
};
const BrokenFileCase BrokenFileCases[] = {
    {"ShorterThanItsHeader", true, std::nullopt, false},
    {"HeaderReadFails", false, 100, false},
    {"PaletteReadFails", false, 128 + 8 + 1, true},  // the data and the 0Ch marker read fine
};

class BrokenFileTest : public PcxTest, public testing::WithParamInterface<BrokenFileCase> {};

TEST_P(BrokenFileTest, EndsWithARunTimeError)
{
    const BrokenFileCase& c = GetParam();
    MachineProfile profile;
    profile.readFault = c.readFault;
    BootMode13(profile);
    Bytes file = SmallPicture().Build();
    if (c.shortHeader) file.resize(100);
    WriteFile("KEYZONE.PCX", file);
    const Bytes dacBefore = DacBytes();

    const auto end = EndOf([] { ShowPcxImage(0, 0, "Keyzone.pcx"_cp); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, EndKind::RunTimeError);
    EXPECT_NE(end->code, 0);
    EXPECT_EQ(M().VideoMode(), 0x13);
    EXPECT_EQ(DacBytes(), dacBefore);
    EXPECT_EQ(Vram()[320 + 3] == 24, c.rowsDrawn);
}

INSTANTIATE_TEST_SUITE_P(Pcx, BrokenFileTest, testing::ValuesIn(BrokenFileCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
