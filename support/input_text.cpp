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
