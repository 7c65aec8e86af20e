// text/cp850.h: code page 850 literals. The program's texts are written in UTF-8 in the
// source ("Arrêt défil"_cp) and turned into code page 850 bytes by the compiler; a
// character that code page 850 has no byte for stops the build.
#pragma once
#include <cstddef>
#include <cstdint>

#include "text/counted_string.h"
#include "text/cp850_table.h"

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
    std::size_t i = 0;
    while (i < n) {
        const auto lead = static_cast<unsigned char>(s[i]);
        char32_t cp = 0;
        std::size_t extra = 0;
        if (lead < 0x80) { cp = lead; }
        else if ((lead & 0xE0) == 0xC0) { cp = lead & 0x1F; extra = 1; }
        else if ((lead & 0xF0) == 0xE0) { cp = lead & 0x0F; extra = 2; }
        else if ((lead & 0xF8) == 0xF0) { cp = lead & 0x07; extra = 3; }
        else cp850_detail::BrokenUtf8();
        if (i + extra >= n && extra != 0) cp850_detail::BrokenUtf8();
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) cp850_detail::BrokenUtf8();
            cp = (cp << 6) | (next & 0x3F);
        }
        i += extra + 1;
        if (out.length == 255) cp850_detail::TextLongerThan255();
        out.Append(cp850_detail::Encode(cp));
    }
    return out;
}
