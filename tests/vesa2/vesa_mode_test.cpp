// tests/vesa2/vesa_mode_test.cpp: the walk of the mode list, the granularity shift,
// the choice of windows and the banks a mode starts with.
#include "tests/vesa2/vesa2_fixture.h"

namespace {

// Counts only entries whose AX is exactly 4F01h, one for each mode the search asked the BIOS
// about. The log must be enabled before the call under test, or the count stays at 0.
int ModeInfoCalls(const std::vector<uint16_t>& calls)
{
    return int(std::count(calls.begin(), calls.end(), 0x4F01));
}

}  // namespace

TEST_F(Vesa2Test, EmptyModeListIsNotFoundWithoutAskingAboutAnyMode)
{
    MachineProfile p;
    p.modes = {};
    Boot(p);
    M().EnableCallLog(true);
    const auto end = EndOf(InitVesa2);
    ASSERT_TRUE(end);
    EXPECT_EQ(ScreenRow(1), Bytes("└> Mode vidéo (320x200x8) introuvable."_cp));
    EXPECT_EQ(ModeInfoCalls(VideoCalls()), 0);
}

TEST_F(Vesa2Test, RefusedModeEndsTheSearchBeforeALaterMatch)
{
    // Mode 150h is the 320x200x8 mode the search wants, but 100h stands before it and is refused.
    // A search that skipped refused modes would go on to 150h and start normally, so the single
    // 4F01h call shows that it stopped at the first one.
    MachineProfile p;
    p.modes = {0x100, 0x150};
    p.refusedMode = 0x100;
    Boot(p);
    M().EnableCallLog(true);
    const auto end = EndOf(InitVesa2);
    ASSERT_TRUE(end);
    EXPECT_EQ(ScreenRow(0), Bytes("Erreur VESA lors de la lecture des informations sur le mode vidéo 100h :"_cp));
    EXPECT_EQ(ModeInfoCalls(VideoCalls()), 1);
}

TEST_F(Vesa2Test, SearchGivesTheNumbersOfTheAskedSizeInTheReason)
{
    Boot();
    // InitVesa2 isn't run here, so the info block holding the mode list pointer has to be filled
    // by hand before FindVesaMode walks the list.
    ReadVgaInfo();
    EndOf([] { FindVesaMode(1600, 1200, 32); });
    EXPECT_EQ(ScreenRow(0), Bytes("Erreur VESA lors de la recherche d'un mode vidéo :"_cp));
    EXPECT_EQ(ScreenRow(1), Bytes("└> Mode vidéo (1600x1200x32) introuvable."_cp));
}

TEST_F(Vesa2Test, SearchFindsAnyListedModeByItsSize)
{
    Boot();
    ReadVgaInfo();
    EXPECT_EQ(FindVesaMode(800, 600, 16), 0x114);
    EXPECT_EQ(XResolution(), 800) << "the block describes the mode found";
    EXPECT_EQ(FindVesaMode(640, 480, 8), 0x101);
}

// A BIOS that lists its 320x200x8 mode but says the hardware can't show it.
TEST_F(Vesa2Test, ModeWithoutSupportedBitNeverMatches)
{
    MachineProfile p;
    p.modes = {0x150};
    Boot(p);
    // Stands in front of the BIOS: each INT 10h is passed on, and after a 4F01h the lowest bit of
    // the block's first byte, the "supported" bit of the mode attributes, is cleared. AX is saved
    // first because the BIOS returns its status in that register.
    const FarPtr fake{0xC800, 0x0100};
    M().InstallFirmware(fake, [this](Regs& r) {
        const uint16_t ax = r.AX;
        M().Video().Int10(r);
        if (ax == 0x4F01) M().Poke(ModeInfoBlock.Ptr().Linear(), uint8_t(M().Peek(ModeInfoBlock.Ptr().Linear()) & 0xFE));
    });
    M().WriteVector(0x10, fake);
    const auto end = EndOf(InitVesa2);
    ASSERT_TRUE(end);
    EXPECT_EQ(ScreenRow(1), Bytes("└> Mode vidéo (320x200x8) introuvable."_cp));
}

// A list in RAM whose terminator stands at a chosen offset, or nowhere.
struct ListCase {
    const char* name;
    // Byte offset of the FFFFh word within the list's segment; without a value the whole segment
    // holds mode numbers.
    std::optional<uint16_t> terminatorAt;
    // Expected 4F01h calls. Entries are two bytes, so a terminator at 65520 has 65520 / 2 = 32760
    // modes before it.
    int modeCalls;
    CountedString reason;
};
// The limit falls between the last two rows: both ask about 32761 modes, the last at offset 65520.
// A terminator in the next word, at 65522, still makes the list a valid one without a match, while
// any other value there makes it an incorrect list.
const ListCase ListCases[] = {
    {"EndsAtLastOffsetRead", 65520, 32760, "Mode vidéo (320x200x8) introuvable"_cp},
    {"EndsJustPastIt", 65522, 32761, "Mode vidéo (320x200x8) introuvable"_cp},
    {"NeverEnds", std::nullopt, 32761, "La liste des modes est incorrecte"_cp},
};
class ModeListTest : public Vesa2Test, public testing::WithParamInterface<ListCase> {};

TEST_P(ModeListTest, StopsAfter32761Entries)
{
    Boot();
    ReadVgaInfo();
    // Linear 50000h is 5000:0000. The whole 64 KiB segment is filled, so no stray terminator can
    // end the walk early, and mode 101h is 640x480x8, which never matches the size searched for.
    constexpr uint32_t list = 0x50000;
    for (uint32_t off = 0; off < 0x10000; off += 2) {
        M().Poke(list + off, 0x01);  // mode 101h, all along
        M().Poke(list + off + 1, 0x01);
    }
    if (GetParam().terminatorAt) {
        M().Poke(list + *GetParam().terminatorAt, 0xFF);
        M().Poke(list + *GetParam().terminatorAt + 1, 0xFF);
    }
    // Points the list's far pointer, offset word first and then segment, at 5000:0000. This has to
    // follow ReadVgaInfo, which fills the same block, and it is why FindVesaMode is called
    // directly: InitVesa2 would ask for the block again.
    PokeW(VgaInfoBlock.Ptr() + 0x0E, 0x0000);
    PokeW(VgaInfoBlock.Ptr() + 0x10, 0x5000);
    M().EnableCallLog(true);
    const auto end = EndOf([] { FindVesaMode(320, 200, 8); });
    ASSERT_TRUE(end);
    EXPECT_EQ(ModeInfoCalls(VideoCalls()), GetParam().modeCalls);
    EXPECT_EQ(ScreenRow(1), Bytes("└> "_cp + GetParam().reason + "."_cp));
}

INSTANTIATE_TEST_SUITE_P(Vesa2, ModeListTest, testing::ValuesIn(ListCases),
    [](const auto& info) { return std::string(info.param.name); });

struct GranularityCase {
    const char* name;
    uint16_t kiB;
    uint8_t shift;
};
// The shift is the smallest that brings the granularity to at least 64 KiB: 16 << 2 = 64 gives 2.
// For 3 KiB, 3 << 4 = 48 falls short and 3 << 5 = 96 passes it, so the result is 5. 128 KiB is
// already above a bank and needs no shift.
const GranularityCase GranularityCases[] = {
    {"WholeBank", 64, 0}, {"Half", 32, 1}, {"Sixteen", 16, 2}, {"Four", 4, 4},
    {"ThreeRoundsUp", 3, 5}, {"One", 1, 6}, {"AboveABank", 128, 0},
};
class GranularityTest : public Vesa2Test, public testing::WithParamInterface<GranularityCase> {};

TEST_P(GranularityTest, GivesTheShiftFromKiBToBanks)
{
    MachineProfile p = StartIn(0x101);
    p.granularityKiB = GetParam().kiB;
    Boot(p);
    ASSERT_FALSE(EndOf(InitVesa2));
    EXPECT_EQ(GranularityShift, GetParam().shift);
}

INSTANTIATE_TEST_SUITE_P(Vesa2, GranularityTest, testing::ValuesIn(GranularityCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Vesa2Test, GranularityZeroIsAnIncorrectMode)
{
    MachineProfile p = StartIn(0x101);
    // Zero stays zero however far it is shifted, so no shift could bring it to a 64 KiB bank;
    // start-up must end with an error.
    p.granularityKiB = 0;
    Boot(p);
    const auto end = EndOf(InitVesa2);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->code, 1);
    EXPECT_EQ(ScreenRow(0), Bytes("Erreur VESA lors de l'initialisation du mode vidéo 101h :"_cp));
    EXPECT_EQ(ScreenRow(1), Bytes("└> Information sur le mode vidéo ou mode vidéo incorrect."_cp));
}

struct WindowCase {
    const char* name;
    // Window attribute bytes: bit 0 says the window is present, bit 1 readable, bit 2 writeable.
    uint8_t windowA, windowB;
    int readWindow, writeWindow;
    CountedString reason;  // empty when the mode is taken
};
// Window A is preferred for each use and B is taken only where A lacks the bit: 03h and 05h read
// through A and write through B. 06h has both use bits without the presence bit and is still
// accepted. The -1 entries are never compared, since the test returns once the error text is
// checked.
const WindowCase WindowCases[] = {
    {"OnlyA", 0x07, 0x00, 0, 0, ""_cp},
    {"BothDoBothGivesA", 0x07, 0x07, 0, 0, ""_cp},
    {"ReadAWriteB", 0x03, 0x05, 0, 1, ""_cp},
    {"OnlyBReadable", 0x05, 0x03, 1, 0, ""_cp},
    {"PresenceBitNotConsulted", 0x06, 0x00, 0, 0, ""_cp},
    {"NoneReadable", 0x05, 0x05, -1, -1, "Aucune fenêtre lisible"_cp},
    {"NoneWriteable", 0x03, 0x03, -1, -1, "Aucune fenêtre écrisible"_cp},
};
class WindowChoiceTest : public Vesa2Test, public testing::WithParamInterface<WindowCase> {};

TEST_P(WindowChoiceTest, PicksTheReadAndWriteWindows)
{
    const WindowCase& c = GetParam();
    MachineProfile p = StartIn(0x101);
    p.windowA = c.windowA;
    p.windowB = c.windowB;
    Boot(p);
    const auto end = EndOf(InitVesa2);
    if (!c.reason.Empty()) {
        ASSERT_TRUE(end);
        EXPECT_EQ(ScreenRow(0), Bytes("Erreur VESA lors de l'initialisation du mode vidéo 101h :"_cp));
        EXPECT_EQ(ScreenRow(1), Bytes("└> "_cp + c.reason + "."_cp));
        return;
    }
    ASSERT_FALSE(end);
    EXPECT_EQ(ReadWindow, c.readWindow);
    EXPECT_EQ(WriteWindow, c.writeWindow);
}

INSTANTIATE_TEST_SUITE_P(Vesa2, WindowChoiceTest, testing::ValuesIn(WindowCases),
    [](const auto& info) { return std::string(info.param.name); });

// Where the windows stood when the program started decides the banks recorded; a window
// standing where no bank number can name it is moved to the bank recorded.
struct StartBankCase {
    const char* name;
    uint16_t kiB;
    // Positions count in granularity units, while the banks below count in 64 KiB steps.
    uint16_t positionA, positionB;
    uint8_t readBank, writeBank;
    uint16_t positionAAfter, positionBAfter;
};
// At 16 KiB, position 9 is 144 KiB, inside bank 2, so the window is moved back to 2 << 2 = 8;
// position 23 is 368 KiB, inside bank 5, and goes to 20. Banks are kept in a byte: position 300 at
// 64 KiB becomes 300 - 256 = 44, and the window is moved there so that record and hardware agree.
const StartBankCase StartBankCases[] = {
    {"AtZero", 16, 0, 0, 0, 0, 0, 0},
    {"WholeBankAt64KiB", 64, 3, 5, 3, 5, 3, 5},
    {"WholeBankAt16KiB", 16, 8, 20, 2, 5, 8, 20},
    {"InsideABankRoundsDown", 16, 9, 23, 2, 5, 8, 20},
    {"InsideABankAt4KiB", 4, 15, 16, 0, 1, 0, 16},
    {"PastTheLastBank", 64, 300, 255, 44, 255, 44, 255},
};
class StartBankTest : public Vesa2Test, public testing::WithParamInterface<StartBankCase> {};

TEST_P(StartBankTest, RecordsTheBankEachWindowShows)
{
    const StartBankCase& c = GetParam();
    MachineProfile p = StartIn(0x101);
    p.granularityKiB = c.kiB;
    p.windowA = 0x03;  // read through A
    p.windowB = 0x05;  // write through B
    Boot(p);
    // The windows are placed after Boot, which makes the machine, and before InitVesa2, which
    // reads where they stand.
    PlaceWindow(0, c.positionA);
    PlaceWindow(1, c.positionB);
    ASSERT_FALSE(EndOf(InitVesa2));
    EXPECT_EQ(ReadBank, c.readBank);
    EXPECT_EQ(WriteBank, c.writeBank);
    EXPECT_EQ(GetWindowPosition(0), c.positionAAfter);
    EXPECT_EQ(GetWindowPosition(1), c.positionBAfter);
}

INSTANTIATE_TEST_SUITE_P(Vesa2, StartBankTest, testing::ValuesIn(StartBankCases),
    [](const auto& info) { return std::string(info.param.name); });

// The witness that matters: the recorded bank is the one the window really shows, so a
// row written there moves nothing and lands where its address says.
TEST_F(Vesa2Test, RowAfterAWindowLeftInsideABankLandsAtItsAddress)
{
    MachineProfile p = StartIn(0x101);
    p.granularityKiB = 16;
    Boot(p);
    PlaceWindow(0, 9);  // 144 KiB: inside bank 2
    ASSERT_FALSE(EndOf(InitVesa2));
    constexpr uint32_t src = 0x50000;
    for (uint32_t i = 0; i < 16; ++i) M().Poke(src + i, uint8_t(0xA0 + i));
    // Enabled only after start-up, so that a window move made by InitVesa2 isn't counted against
    // the row.
    M().EnableCallLog(true);
    EcritBlocVesa(512, 204, 16, FarPtr{0x5000, 0});  // 204 * 640 + 512 = 2 * 65536
    // No far call means the writer found bank 2 already recorded and left the window alone. Had
    // the window stayed at position 9, the bytes would have landed 16 KiB too far, at 147456
    // instead of 131072.
    EXPECT_EQ(FarCalls(), 0);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(M().Vram()[2 * 65536 + i], 0xA0 + i) << i;
}
