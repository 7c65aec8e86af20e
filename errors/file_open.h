// errors/file_open.h: opening an input file under a name that may lack its extension, and
// turning a failed open into a report that names the DOS error and the file.
#pragma once
#include <cstdint>

#include "platform/runtime.h"
#include "text/counted_string.h"

// Adds the default extension (cut to 4, with or without its dot), binds f to the completed
// name, which stays in name, sets FileMode := access (it stays so for later opens) and opens
// the existing file with records of one byte. Returns the I/O result; never ends the program.
uint8_t OpenWithDefaultExt(FileVar& f, uint8_t access, CountedString& name, CountedString ext);

// Appends ext (cut to 4; a "." put in front unless ext holds one) when the last component
// of name (what follows the last "\") holds no "."; the result is cut to 255.
void AddDefaultExt(CountedString& name, CountedString ext);

// Returns when result is 0. Otherwise FatalExitCode := result and the report of
// FatalErrorDetail with the text of the DOS error and "fichier:'name'" (name cut to 68).
void CheckFileResult(uint8_t result, CountedString context, CountedString name);
