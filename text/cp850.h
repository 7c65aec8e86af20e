// text/cp850.h: code page 850 literals. The program's texts are written in UTF-8 in the
// source ("Arrêt défil"_cp) and turned into code page 850 bytes by the compiler; a
// character that code page 850 has no byte for stops the build.
#pragma once
#include <cstddef>
#include <cstdint>

#include "text/counted_string.h"
#include "text/cp850_table.h"
#include "text/utf8.h"

namespace cp850_detail {

// Not constexpr on purpose: reaching it during constant evaluation is the compile error.
inline void CharacterOutsideCodePage850() {}
inline void TextLongerThan255() {}
inline void BrokenUtf8() {}

consteval uint8_t Encode(char32_t cp)
{
    if (cp < 0x80) return static_cast<uint8_t>(cp);
    for (unsigned b = 0x80; b < 256; ++b)
        if (Cp850Glyphs[b] == cp) return static_cast<uint8_t>(b);
    CharacterOutsideCodePage850();
    return 0;
}

}  // namespace cp850_detail

consteval CountedString operator""_cp(const char* s, std::size_t n)
{
    CountedString out;
    for (std::size_t i = 0; i < n;) {
        const Utf8Char c = DecodeUtf8(s + i, n - i);
        if (c.length == 0) cp850_detail::BrokenUtf8();
        i += c.length;
        if (out.length == 255) cp850_detail::TextLongerThan255();
        out.Append(cp850_detail::Encode(c.code));
    }
    return out;
}
