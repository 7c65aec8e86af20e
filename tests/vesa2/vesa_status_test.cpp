// tests/vesa2/vesa_status_test.cpp: the French texts of VBE status words and the
// success rule they share with CheckVesa.
#include "tests/vesa2/vesa2_fixture.h"

struct StatusCase {
    const char* name;
    uint16_t status;
    CountedString text;
};
// Success depends on the low byte alone, so 014Fh counts as success despite its high byte. The
// unknown text shows only the low byte in hex, without padding, and puts a 0 before a leading
// letter: 05A0h gives 0A0h, 4F00h gives 0h.
const StatusCase StatusCases[] = {
    {"Success", 0x004F, "Aucune erreur!"_cp},
    {"HighByteIgnoredOnSuccess", 0x014F, "Aucune erreur!"_cp},
    {"NeverCalled", 0x0000, "Erreur=0 ! Si vous lisez ce message, le programme est bogué"_cp},
    {"CallFailed", 0x0100, "Appel de fonction échoué"_cp},
    {"NotSupported", 0x0200, "Fonction non supporté par la carte vidéo ou l'écran"_cp},
    {"InvalidInMode", 0x0300, "Fonction invalide dans ce mode vidéo"_cp},
    {"UnknownShowsLowByte", 0x0012, "Erreur VESA inconnue (12h)"_cp},
    {"PlainVgaLeavesAx", 0x4F00, "Erreur VESA inconnue (0h)"_cp},
    {"UnknownHighByteLetterLowByte", 0x05A0, "Erreur VESA inconnue (0A0h)"_cp},
};
class VesaStatusTextTest : public Vesa2Test, public testing::WithParamInterface<StatusCase> {};

TEST_P(VesaStatusTextTest, GivesTheFrenchText)
{
    Boot();
    // Set by hand after Boot, whose reset clears the unit's state; no BIOS call is needed, as the
    // text is made from this word.
    VesaStatus = GetParam().status;
    EXPECT_EQ(Bytes(VesaStatusText()), Bytes(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Vesa2, VesaStatusTextTest, testing::ValuesIn(StatusCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Vesa2Test, CheckVesaReturnsOnAnyStatusEndingIn4F)
{
    Boot();
    // EndOf gives nothing when the call returns normally, so each pass shows that CheckVesa let
    // the status through whatever its high byte.
    for (const uint16_t status : {0x004F, 0x014F, 0xFF4F}) {
        VesaStatus = status;
        EXPECT_FALSE(EndOf([] { CheckVesa("test"_cp); })) << status;
    }
}

TEST_F(Vesa2Test, CheckVesaReportsAFailedStatusWithItsText)
{
    Boot();
    VesaStatus = 0x0300;
    // The argument completes the sentence on the first row; the second row is the text for the
    // status, with a full stop added.
    const auto end = EndOf([] { CheckVesa("la lecture du mode vidéo actuel"_cp); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, EndKind::Exit);
    EXPECT_EQ(end->code, 1);
    EXPECT_EQ(ScreenRow(0), Bytes("Erreur VESA lors de la lecture du mode vidéo actuel :"_cp));
    EXPECT_EQ(ScreenRow(1), Bytes("└> Fonction invalide dans ce mode vidéo."_cp));
}
