// tests/vesa2/fatal_vesa_error_test.cpp: every report InitVesa2 can end the program
// with, as the screen shows it, and the exit code.
#include "tests/vesa2/vesa2_fixture.h"

// Boots a test machine whose profile makes InitVesa2 fail, catches the end of the program and
// compares the text screen, colours, cursor and exit code with the expected report. The table
// pairs each profile with the context and reason it should produce; the fixed words around them
// are added in the test. Two further tests call FatalVesaError directly, for the exit code and for
// the cut of a long context. Boot has to come first each time, since the report is read back from
// that machine.
struct ReportCase {
    const char* name;
    MachineProfile profile;
    CountedString context;  // as shown, cut already
    CountedString reason;
};

static MachineProfile WithVbe(uint16_t version)
{
    MachineProfile p;
    p.vbeVersion = version;
    return p;
}
static MachineProfile WithModes(std::vector<uint16_t> modes, std::optional<uint16_t> refused = {})
{
    MachineProfile p;
    p.modes = std::move(modes);
    p.refusedMode = refused;
    return p;
}

// The NoVesa context stops in mid-phrase because it is already at the limit of 57 characters that
// the last test checks.
const ReportCase ReportCases[] = {
    {"NoVesa", WithVbe(0), "la lecture des information sur le VESA (Video Electronics"_cp,
     "Erreur VESA inconnue (0h)"_cp},
    {"Vbe11", WithVbe(0x0101), "l'initialisation de l'unité Vesa2"_cp,
     "Version du VESA 1.2 au minimum demandée"_cp},
    {"No320x200x8Mode", WithModes({0x100, 0x101, 0x10D}), "la recherche d'un mode vidéo"_cp,
     "Mode vidéo (320x200x8) introuvable"_cp},
    {"RefusedModeInformation", WithModes({0x101, 0x150}, 0x101),
     "la lecture des informations sur le mode vidéo 101h"_cp, "Appel de fonction échoué"_cp},
};
class VesaReportTest : public Vesa2Test, public testing::WithParamInterface<ReportCase> {};

TEST_P(VesaReportTest, ShowsTheVesaScreenAndExitsWith1)
{
    const ReportCase& c = GetParam();
    Boot(c.profile);
    const auto end = EndOf(InitVesa2);
    // EndOf holds a value only if the program ended, so this must pass before end is dereferenced.
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, EndKind::Exit);
    EXPECT_EQ(end->code, 1);
    EXPECT_EQ(M().VideoMode(), 3);

    const std::string heading = Bytes("Erreur VESA lors de "_cp + c.context + " :"_cp);
    const std::string reason = Bytes("└> "_cp + c.reason + "."_cp);
    EXPECT_EQ(ScreenRow(0), heading);
    EXPECT_EQ(ScreenRow(1), reason);
    EXPECT_EQ(ScreenRow(2), "");
    // Columns 7 to 10 are the word "VESA" in "Erreur VESA", the only part of the heading in colour
    // 14. In the row below, the three columns of "└> " have colour 15 and the rest 7.
    for (int col = 0; col < int(heading.size()); ++col)
        EXPECT_EQ(Attribute(0, col), col >= 7 && col < 11 ? 14 : 12) << "row 0, column " << col;
    for (int col = 0; col < int(reason.size()); ++col)
        EXPECT_EQ(Attribute(1, col), col < 3 ? 15 : 7) << "row 1, column " << col;
    EXPECT_EQ(CursorColumn(), 0);
    EXPECT_EQ(CursorRow(), 3);
}

INSTANTIATE_TEST_SUITE_P(Vesa2, VesaReportTest, testing::ValuesIn(ReportCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Vesa2Test, ReportExitsWith1WhateverFatalExitCodeHolds)
{
    Boot();
    FatalExitCode = 2;  // as a failed open would have left it
    const auto end = EndOf([] { FatalVesaError("x"_cp, "y"_cp); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->code, 1);
}

TEST_F(Vesa2Test, ReportCutsTheContextTo57Characters)
{
    Boot();
    // The fixed text takes 20 + 2 columns, so a context of 57 fills 79 of the 80 in a row, where
    // all 60 characters would need 82.
    const CountedString sixty = "123456789012345678901234567890123456789012345678901234567890"_cp;
    EndOf([&] { FatalVesaError(sixty, ""_cp); });
    EXPECT_EQ(ScreenRow(0), Bytes("Erreur VESA lors de "_cp + Cut(sixty, 57) + " :"_cp));
    // An empty reason still gets its arrow and full stop.
    EXPECT_EQ(ScreenRow(1), Bytes("└> ."_cp));
    EXPECT_EQ(CursorRow(), 3);
}
