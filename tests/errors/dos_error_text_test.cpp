// tests/errors/dos_error_text_test.cpp: the French text of every I/O result the table
// knows, and the decimal fallback for the others.
#include <gtest/gtest.h>

#include "errors/dos_error_text.h"
#include "tests/errors/errors_fixture.h"

namespace {

struct DosTextCase {
    const char* name;
    uint8_t code;
    CountedString text;
};
void PrintTo(const DosTextCase& c, std::ostream* os) { *os << c.name; }
const DosTextCase DosTextCases[] = {
    {"NoError", 0, "Aucune erreur !"_cp},
    {"FileNotFound", 2, "Fichier introuvable"_cp},
    {"PathNotFound", 3, "Chemin ou partie du chemin introuvable"_cp},
    {"AccessDenied", 5, "Accès refusé (protection contre écriture, par exemple)"_cp},
    {"NotEnoughMemory", 8, "Mémoire insuffisante (pour charger le fichier en mémoire)"_cp},
    {"InvalidDrive", 15, "L'unité de disque indiquée est incorrecte"_cp},
    {"CurrentDirectory", 16, "Suppression du répertoire courant interdite"_cp},
    {"NoMoreFiles", 18, "Plus de fichier (Recherche terminée)"_cp},
    {"ReadPastEnd", 100, "Lecture dans un fichier hors de ses limites"_cp},
    {"CriticalZero", 150, "Fichier déjà ouvert (par une application Windows ?)"_cp},
    {"DriveNotReady", 152, "Unité de disque non prête ou occupée (aucun CD-Rom dans le lecteur?)"_cp},
    {"WriteFault", 160, "Erreur d'écriture (support physique endomagé)"_cp},
    {"ReadFault", 161, "Erreur de lecture (support physique endomagé)"_cp},
    {"GeneralFailure", 162, "Lecteur (de disquette) occupé ou inaccessible"_cp},
    {"UnknownOneDigit", 4, "Erreur inconnue (=4)"_cp},
    {"UnknownBetweenKnownOnes", 151, "Erreur inconnue (=151)"_cp},
    {"UnknownOne", 1, "Erreur inconnue (=1)"_cp},
    {"UnknownMax", 255, "Erreur inconnue (=255)"_cp},
};
class DosErrorTextTest : public testing::TestWithParam<DosTextCase> {};

TEST_P(DosErrorTextTest, GivesTheFrenchText)
{
    EXPECT_EQ(Bytes(DosErrorText(GetParam().code)), Bytes(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(DosErrors, DosErrorTextTest, testing::ValuesIn(DosTextCases),
    [](const auto& info) { return std::string(info.param.name); });

// Every text must fit the reason of a report, which takes 76 characters.
TEST(DosErrorText, EveryTextFitsAReason)
{
    for (int code = 0; code < 256; ++code) EXPECT_LE(DosErrorText(uint8_t(code)).length, 76) << code;
}

}  // namespace
