// errors/dos_error_text.cpp: the French texts of the I/O results a failed open can give:
// DOS error numbers, 100 for a read past the end, and 150 plus a critical-error number.
#include "errors/dos_error_text.h"

#include "text/cp850.h"

namespace {

struct ErrorText {
    uint8_t code;
    CountedString text;
};

// The texts stand as users have always seen them, spelling included.
constexpr ErrorText DosErrorTexts[] = {
    {0, "Aucune erreur !"_cp},
    {2, "Fichier introuvable"_cp},
    {3, "Chemin ou partie du chemin introuvable"_cp},
    {5, "Accès refusé (protection contre écriture, par exemple)"_cp},
    {8, "Mémoire insuffisante (pour charger le fichier en mémoire)"_cp},
    {15, "L'unité de disque indiquée est incorrecte"_cp},
    {16, "Suppression du répertoire courant interdite"_cp},
    {18, "Plus de fichier (Recherche terminée)"_cp},
    {100, "Lecture dans un fichier hors de ses limites"_cp},
    {150, "Fichier déjà ouvert (par une application Windows ?)"_cp},
    {152, "Unité de disque non prête ou occupée (aucun CD-Rom dans le lecteur?)"_cp},
    {160, "Erreur d'écriture (support physique endomagé)"_cp},
    {161, "Erreur de lecture (support physique endomagé)"_cp},
    {162, "Lecteur (de disquette) occupé ou inaccessible"_cp},
};

}  // namespace

CountedString DosErrorText(uint8_t code)
{
    for (const ErrorText& e : DosErrorTexts)
        if (e.code == code) return e.text;
    return "Erreur inconnue (="_cp + DecimalText(code) + ")"_cp;
}
