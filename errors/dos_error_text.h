// errors/dos_error_text.h: French texts of the DOS error numbers and of the run-time
// library's I/O results, without a final full stop (the report adds one).
#pragma once
#include <cstdint>

#include "text/counted_string.h"

// Unknown codes give "Erreur inconnue (=" + the code in decimal + ")".
CountedString DosErrorText(uint8_t code);
