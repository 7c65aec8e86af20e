// support/input_text.cpp: strict number parsing, the bound checked digit by digit so that no
// length of input can overflow; and input made safe to show in a message.
#include "support/input_text.h"

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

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
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        if (v > (max - uint64_t(digit)) / 16) return std::nullopt;
        v = v * 16 + uint64_t(digit);
    }
    return v;
}

namespace {

// The length of the UTF-8 sequence that starts text at i, or 0 when it is not one (an
// overlong form, a surrogate, beyond U+10FFFF, or cut short).
std::size_t Utf8Length(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b = byte(i);
    std::size_t n = 0;
    char32_t c = 0;
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) n = 2, c = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF) n = 3, c = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4) n = 4, c = b & 0x07;
    else return 0;
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        c = c << 6 | (byte(i + k) & 0x3F);
    }
    if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    // C1 controls (U+0080 to U+009F) are terminal commands to some terminals.
    if (n == 2 && c < 0xA0) return 0;
    return n;
}

void AppendEscaped(std::string& out, unsigned char b)
{
    static const char Digits[] = "0123456789abcdef";
    out += "\\x";
    out += Digits[b >> 4];
    out += Digits[b & 0x0F];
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
