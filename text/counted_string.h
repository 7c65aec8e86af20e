// text/counted_string.h: the program's strings: a length byte and up to 255 code page 850
// bytes, passed by value. Copies into a shorter field and concatenations are cut, never
// refused, as the program's reports rely on.
#pragma once
#include <cstddef>
#include <cstdint>

struct CountedString {
    uint8_t length = 0;
    uint8_t chars[255] = {};

    constexpr CountedString() = default;

    // Character at position pos, counted from 1 as the program's text rules count.
    constexpr uint8_t At(unsigned pos) const { return chars[pos - 1]; }
    constexpr bool Empty() const { return length == 0; }

    constexpr void Append(uint8_t c)
    {
        if (length < 255) chars[length++] = c;
    }

    constexpr CountedString& operator+=(const CountedString& tail)
    {
        for (unsigned i = 0; i < tail.length; ++i) Append(tail.chars[i]);
        return *this;
    }

    friend constexpr CountedString operator+(CountedString head, const CountedString& tail)
    {
        head += tail;
        return head;
    }

    friend constexpr bool operator==(const CountedString& a, const CountedString& b)
    {
        if (a.length != b.length) return false;
        for (unsigned i = 0; i < a.length; ++i)
            if (a.chars[i] != b.chars[i]) return false;
        return true;
    }
};

// The first max characters of s (all of s when it is shorter).
constexpr CountedString Cut(CountedString s, uint8_t max)
{
    if (s.length > max) s.length = max;
    return s;
}

// s without its first count characters.
constexpr CountedString DropFront(const CountedString& s, uint8_t count)
{
    CountedString rest;
    for (unsigned i = count; i < s.length; ++i) rest.Append(s.chars[i]);
    return rest;
}

// The one-character text made of c.
constexpr CountedString CharText(uint8_t c)
{
    CountedString s;
    s.Append(c);
    return s;
}

// v in unsigned decimal, shortest form: no leading zeros or spaces.
constexpr CountedString DecimalText(uint32_t v)
{
    uint8_t digits[10] = {};
    unsigned n = 0;
    do {
        digits[n++] = static_cast<uint8_t>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    CountedString s;
    while (n > 0) s.Append(digits[--n]);
    return s;
}
