// vesa2/vesa_status.cpp: what a VBE status word means, in French, and the test that
// turns a failed one into the VESA report.
#include "errors/hex.h"
#include "platform/interrupts.h"
#include "text/cp850.h"
#include "vesa2/vesa2.h"

// The BIOS puts 4Fh in AL whenever it knows the function; AH then carries the result,
// which we deliberately don't look at for success.
constexpr uint8_t VbeSupported = 0x4F;

bool VesaSucceeded()
{
    return Lo(VesaStatus) == VbeSupported;
}

CountedString VesaStatusText()
{
    if (VesaSucceeded()) return "Aucune erreur!"_cp;
    // 0 is what VesaStatus holds before any VBE call: reporting it means a caller
    // checked a status it never fetched.
    if (VesaStatus == 0) return "Erreur=0 ! Si vous lisez ce message, le programme est bogué"_cp;
    switch (Hi(VesaStatus)) {
    case 1: return "Appel de fonction échoué"_cp;
    case 2: return "Fonction non supporté par la carte vidéo ou l'écran"_cp;
    case 3: return "Fonction invalide dans ce mode vidéo"_cp;
    default: break;
    }
    // A plain VGA BIOS leaves AX at 4F00h: AL 00h is what we show then.
    return "Erreur VESA inconnue ("_cp + HexByte(Lo(VesaStatus)) + ")"_cp;
}

void CheckVesa(CountedString context)
{
    if (!VesaSucceeded()) FatalVesaError(context, VesaStatusText());
}
