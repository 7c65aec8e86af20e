// errors/file_open.cpp: opening an input file whose name may lack its extension, and the
// report of a failed open, which names the DOS error and the file and exits with the error.
#include "errors/file_open.h"

#include "errors/dos_error_text.h"
#include "errors/fatal.h"
#include "text/cp850.h"

namespace {

constexpr uint8_t ExtensionChars = 4;     // "." and three letters
constexpr uint8_t ContextChars = 63;
constexpr uint8_t ReportNameChars = 68;   // "fichier:'" + 68 + "'" fills the detail's 78
constexpr uint8_t PathSeparator = '\\';
constexpr uint8_t ExtensionDot = '.';

bool Holds(const CountedString& s, uint8_t c)
{
    for (unsigned i = 0; i < s.length; ++i)
        if (s.chars[i] == c) return true;
    return false;
}

// Only "\" separates components: in D:PHOTO the drive belongs to the first component,
// and a dot in a directory name (D:\IMAGES.V2\PHOTO) says nothing about the file.
CountedString LastComponent(const CountedString& name)
{
    unsigned start = 0;
    for (unsigned i = 0; i < name.length; ++i)
        if (name.chars[i] == PathSeparator) start = i + 1;
    return DropFront(name, static_cast<uint8_t>(start));
}

}  // namespace

void AddDefaultExt(CountedString& name, CountedString ext)
{
    ext = Cut(ext, ExtensionChars);
    if (Holds(LastComponent(name), ExtensionDot)) return;
    if (!Holds(ext, ExtensionDot)) name.Append(ExtensionDot);
    name += ext;  // cut at 255, as every counted string is
}

uint8_t OpenWithDefaultExt(FileVar& f, uint8_t access, CountedString& name, CountedString ext)
{
    AddDefaultExt(name, Cut(ext, ExtensionChars));
    Assign(f, name);
    // NOTE: FileMode is the run-time library's and stays as set here for every later open.
    FileMode = access;
    Reset(f, 1);
    return IOResult();
}

void CheckFileResult(uint8_t result, CountedString context, CountedString name)
{
    context = Cut(context, ContextChars);
    name = Cut(name, ReportNameChars);
    if (result == 0) return;
    FatalExitCode = result;
    FatalErrorDetail(context, DosErrorText(result), "fichier:'"_cp + name + "'"_cp);
}
