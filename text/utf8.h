// text/utf8.h: UTF-8, the one encoder and decoder: for the program's literals at compile
// time, DOS's look-up of host file names and the messages that quote input.
#pragma once
#include <cstddef>

// The character at the front of some text and the bytes it took; length 0 where the bytes
// there are no UTF-8: a stray or missing continuation byte, an overlong form, a surrogate,
// a code point beyond U+10FFFF, or a sequence cut short.
struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 0;
};

constexpr Utf8Char DecodeUtf8(const char* text, std::size_t size)
{
    if (size == 0) return {};
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = static_cast<char32_t>(lead & 0x1Fu);
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = static_cast<char32_t>(lead & 0x0Fu);
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = static_cast<char32_t>(lead & 0x07u);
    else return {};
    if (length > size) return {};
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[k]);
        if ((next & 0xC0) != 0x80) return {};
        code = code << 6 | static_cast<char32_t>(next & 0x3Fu);
    }
    if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
        (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return {code, length};
}

// c's bytes at out, which has room for four; returns how many.
constexpr std::size_t EncodeUtf8(char32_t c, char* out)
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}
