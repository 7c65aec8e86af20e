// support/input_text.cpp: strict number parsing, the bound checked digit by digit so that no
// length of input can overflow; and input made safe to show in a message.
#include "support/input_text.h"

#include "text/hex_digits.h"
#include "text/utf8.h"

std::optional<uint64_t> ParseDecimal(std::string_view text, uint64_t max)
{
    if (text.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = uint64_t(c - '0');
        if (v > (max - digit) / 10) return std::nullopt;
        v = v * 10 + digit;
    }
    return v;
}

std::optional<uint64_t> ParseHex(std::string_view text, uint64_t max)
{
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    } else if (!text.empty() && (text.back() == 'h' || text.back() == 'H')) {
        text.remove_suffix(1);
    }
    if (text.empty()) return std::nullopt;
    uint64_t v = 0;
    for (char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        if (v > (max - uint64_t(digit)) / 16) return std::nullopt;
        v = v * 16 + uint64_t(digit);
    }
    return v;
}

namespace {

// The characters that show nothing or reorder what follows them: Unicode's format
// characters (soft hyphen, zero widths, the bidirectional marks and overrides that can make
// a message read backwards, the byte order mark, tags) and the line and paragraph
// separators, which would break a message of one line.
struct CodeRange {
    char32_t first, last;
};
constexpr CodeRange Invisible[] = {
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x2028, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

bool IsInvisible(char32_t code)
{
    for (const CodeRange& r : Invisible)
        if (code >= r.first && code <= r.last) return true;
    return false;
}

// The length of the printable UTF-8 sequence that starts text at i, or 0 when it is not
// UTF-8 or is one of the C1 controls (U+0080 to U+009F), which are terminal commands to
// some terminals.
std::size_t Utf8Length(std::string_view text, std::size_t i)
{
    const Utf8Char c = DecodeUtf8(text.data() + i, text.size() - i);
    return c.code >= 0x80 && c.code < 0xA0 ? 0 : c.length;
}

void AppendEscaped(std::string& out, unsigned char b)
{
    out += "\\x";
    out += LowerHexDigit(b >> 4);
    out += LowerHexDigit(b);
}

// "\u{202e}": the character's number, as the message cannot show the character itself.
void AppendCodeEscaped(std::string& out, char32_t code)
{
    out += "\\u{";
    bool digits = false;
    for (int shift = 20; shift >= 0; shift -= 4) {
        const auto digit = unsigned((code >> shift) & 0xF);
        if (digit == 0 && !digits && shift > 0) continue;
        digits = true;
        out += LowerHexDigit(digit);
    }
    out += '}';
}

}  // namespace

std::string Printable(std::string_view text, std::size_t maxChars)
{
    std::string out;
    std::size_t chars = 0, i = 0;
    for (; i < text.size() && chars < maxChars; ++chars) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = Utf8Length(text, i);
        if (b == '\\') {
            out += "\\\\";
        } else if (n == 0 || b < 0x20 || b == 0x7F) {
            AppendEscaped(out, b);
            i += 1;
            continue;
        } else if (const char32_t code = DecodeUtf8(text.data() + i, text.size() - i).code; n > 1 && IsInvisible(code)) {
            AppendCodeEscaped(out, code);
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
    if (i < text.size()) out += "...";
    return out;
}

// Built front to back: for "'" + s, GCC 12 at -O3 inlines an insert at the front of s and
// takes it for an overlapping copy (-Wrestrict), which it is not.
std::string Quoted(std::string_view text)
{
    std::string out = "'";
    out += Printable(text, QuotedChars);
    out += '\'';
    return out;
}

std::string PrintablePath(std::string_view path) { return Printable(path, 1024); }
