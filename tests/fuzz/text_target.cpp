// tests/fuzz/text_target.cpp: the two texts a user hands the frontends, the key script and
// the machine profile, through their parsers. Byte 0 chooses: bit 0 clear, the rest is a
// key script, read whole and again in pieces whose sizes bits 1 to 7 seed; bit 0 set, the
// rest is a profile. Whatever the text, a refusal is one printable line of bounded length,
// and a script taken in pieces is read exactly as the whole; what is accepted holds no
// lone CR and no overlong line, and reads back the same once written out again.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/key_script.h"
#include "pc/profile.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// A message quotes at most some 40 characters of a word, each as up to four bytes.
constexpr std::size_t LongestMessage = 400;

void CheckMessage(const std::string& message, const char* what)
{
    if (message.empty() || message.size() > LongestMessage)
        FUZZ_FAIL("%s: a message of %zu bytes", what, message.size());
    for (unsigned char c : message)
        if (c < 0x20 || c == 0x7F) FUZZ_FAIL("%s: control byte %02X in the message: %s", what, c, message.c_str());
}

bool HasLoneCarriageReturn(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return true;
    return false;
}

bool HasOverlongLine(std::string_view text)
{
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::size_t length = end - start;
        if (length > 0 && end < text.size() && text[end - 1] == '\r') --length;
        if (length > MaxKeyScriptLine) return true;
        start = end + 1;
    }
    return false;
}

std::string Written(const std::vector<KeyScriptLine>& lines)
{
    static const char Digits[] = "0123456789abcdef";
    std::string text;
    for (const KeyScriptLine& line : lines) {
        text += std::to_string(line.frame);
        if (line.wait > 0) text += " @" + std::to_string(line.wait);
        for (uint8_t b : line.bytes) text += {' ', Digits[b >> 4], Digits[b & 15]};
        text += '\n';
    }
    return text;
}

void ScriptText(std::string_view text, unsigned seed)
{
    const Result<std::vector<KeyScriptLine>> whole = ParseKeyScript(text);
    KeyScriptReader reader;
    Status fed;
    uint32_t lcg = seed * 2654435761u + 1;
    for (std::size_t at = 0; at < text.size() && fed;) {
        lcg = lcg * 1103515245u + 12345u;
        const std::size_t piece = std::min<std::size_t>(text.size() - at, 1 + (lcg >> 16) % 97);
        fed = reader.Feed(text.substr(at, piece));
        at += piece;
    }
    const Result<std::vector<KeyScriptLine>> pieces = fed ? reader.Finish() : Result<std::vector<KeyScriptLine>>(Fail(fed.error()));
    if (bool(whole) != bool(pieces)) FUZZ_FAIL("read whole and in pieces, the script is taken once and refused once");
    if (!whole) {
        CheckMessage(whole.error(), "key script");
        if (whole.error().rfind("line ", 0) != 0) FUZZ_FAIL("the refusal names no line: %s", whole.error().c_str());
        if (whole.error() != pieces.error())
            FUZZ_FAIL("read in pieces the refusal differs: %s / %s", whole.error().c_str(), pieces.error().c_str());
        return;
    }
    if (*whole != *pieces) FUZZ_FAIL("read in pieces the script gives other lines");
    if (HasLoneCarriageReturn(text)) FUZZ_FAIL("a script with a lone CR was taken");
    if (HasOverlongLine(text)) FUZZ_FAIL("a script with a line over %zu characters was taken", MaxKeyScriptLine);
    const KeyScriptLine* last = nullptr;
    for (const KeyScriptLine& line : *whole) {
        if (line.bytes.empty() || line.frame > MaxFrame || line.wait > MaxWait ||
            (last && (line.frame < last->frame || (line.frame == last->frame && line.wait < last->wait))))
            FUZZ_FAIL("a line taken breaks the rules");
        last = &line;
    }
    const Result<std::vector<KeyScriptLine>> again = ParseKeyScript(Written(*whole));
    if (!again || *again != *whole) FUZZ_FAIL("the script written out again reads otherwise");
}

bool SameProfile(const MachineProfile& a, const MachineProfile& b)
{
    return a.vbeVersion == b.vbeVersion && a.modes == b.modes && a.startMode == b.startMode &&
           a.heapBytes == b.heapBytes && a.biosFlags == b.biosFlags && a.readFault == b.readFault &&
           a.openError == b.openError && a.refusedMode == b.refusedMode && a.granularityKiB == b.granularityKiB &&
           a.windowA == b.windowA && a.windowB == b.windowB && a.windowFunction == b.windowFunction &&
           a.romFont.has_value() == b.romFont.has_value() &&
           (!a.romFont || (a.romFont->path == b.romFont->path && a.romFont->glyphs == b.romFont->glyphs));
}

void Profile(std::string_view text)
{
    MachineProfile once;
    const Status applied = ApplyProfileText(once, text);
    if (!applied) {
        CheckMessage(applied.error(), "machine profile");
        return;
    }
    if (once.heapBytes > MaxHeapBytes || once.modes.size() > MaxListedModes) FUZZ_FAIL("a profile out of range was taken");
    if (once.openError && (*once.openError == 0 || (*once.openError >= 124 && *once.openError <= 127) ||
                           *once.openError == 129 || *once.openError == 130 || *once.openError == 143))
        FUZZ_FAIL("open-error=%d was taken", *once.openError);
    // Keys keep their last value, so the same text applied twice gives the same machine.
    MachineProfile twice = once;
    if (!ApplyProfileText(twice, text) || !SameProfile(once, twice)) FUZZ_FAIL("the profile applied twice differs");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1)
        Profile(text);
    else
        ScriptText(text, data[0] >> 1);
    return 0;
}
