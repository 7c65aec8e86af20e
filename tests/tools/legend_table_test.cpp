// tests/tools/legend_table_test.cpp: what the picture's keycaps print against what the
// program gives. The picture tool keeps a legend table of its own, since it may not use the
// keyboard room; here every key of that table is pressed through the real interrupt path,
// alone, with Shift, with AltGr and with Num Lock, and what the viewer would get (the
// character, or the accent a dead key keeps for the next one) must be what the keycap shows.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "keyboard/azerty_tables.h"
#include "tests/keyboard/driver_fixture.h"
#include "text/cp850_table.h"
#include "tools/keyzone_picture/layout.h"

namespace {

constexpr uint8_t LeftShift = 0x2A, AltKey = 0x38, NumLockKey = 0x45, Extended = 0xE0, Break = 0x80;
constexpr uint8_t PauseIndex = 100;  // Pause sends E1h sequences and has no scan index of its own

std::vector<uint8_t> Make(uint8_t index)
{
    if (index >= 128) return {Extended, static_cast<uint8_t>(index - 128)};
    return {index};
}

std::vector<uint8_t> BreakOf(uint8_t index)
{
    std::vector<uint8_t> bytes = Make(index);
    bytes.back() |= Break;
    return bytes;
}

std::string Name(const KeyCap& key) { return "key " + std::to_string(key.index); }

// What a keycap shows, as text: the words without their line breaks, or the 8x8 glyphs.
std::u32string Shown(const Legend& legend)
{
    std::u32string text;
    if (legend.kind == LegendKind::Symbol)
        for (unsigned i = 0; i < legend.symbol.length; ++i) text += Cp850Glyphs[legend.symbol.chars[i]];
    for (const char32_t c : legend.words)
        if (c != U'\n') text += c;
    return text;
}

class LegendTableTest : public DriverTest {
protected:
    LegendTableTest() { Install(); }

    enum class With { Nothing, Shift, AltGr };

    // One press and release of the key, the modifier held around it. A character typed is
    // taken out of the buffer; a dead key leaves its accent in DeadKey, which the next
    // character would take.
    uint8_t Press(uint8_t index, With with)
    {
        DeadKey = 0;
        if (with == With::Shift) Feed({LeftShift});
        if (with == With::AltGr) Feed({Extended, AltKey});
        Feed(Make(index));
        Feed(BreakOf(index));
        if (with == With::Shift) Feed({LeftShift | Break});
        if (with == With::AltGr) Feed({Extended, AltKey | Break});
        EXPECT_EQ(Held(), std::vector<uint8_t>{}) << "key " << int(index) << " left something held";
        const uint8_t got = KeyAvailable() ? ReadKeyChar() : DeadKey;
        EXPECT_FALSE(KeyAvailable()) << "key " << int(index) << " gave two characters";
        return got;
    }

    void SetNumLock(bool on)
    {
        if ((NumLockOn != 0) != on) Feed({NumLockKey, NumLockKey | Break});
        ASSERT_EQ(NumLockOn != 0, on);
    }

    // The keys of the table by index, the piece with the legend for a key in pieces.
    std::map<uint8_t, const KeyCap*> Keys()
    {
        std::map<uint8_t, const KeyCap*> keys;
        for (const KeyCap& key : KeyzoneLayout())
            if (!keys.contains(key.index) || key.legend.kind != LegendKind::Blank) keys[key.index] = &key;
        return keys;
    }
};

TEST_F(LegendTableTest, CharacterKeysShowWhatTheyGive)
{
    SetNumLock(false);
    for (const auto& [index, key] : Keys()) {
        const Legend& legend = key->legend;
        if (legend.kind != LegendKind::Letter && legend.kind != LegendKind::Characters) continue;
        const uint8_t plain = Press(index, With::Nothing);
        const uint8_t shifted = Press(index, With::Shift);
        const uint8_t altGr = Press(index, With::AltGr);
        // A keycap prints a character once: where Shift or AltGr gives the plain one again,
        // its corner stays empty.
        EXPECT_EQ(legend.plain, plain) << Name(*key) << ", alone";
        EXPECT_EQ(legend.shifted, shifted != plain ? shifted : 0) << Name(*key) << ", with Shift";
        EXPECT_EQ(legend.altGr, altGr != plain ? altGr : 0) << Name(*key) << ", with AltGr";
        if (legend.kind == LegendKind::Letter) {
            EXPECT_NE(legend.shifted, legend.plain) << Name(*key) << ": a letter with no capital";
        }
    }
}

TEST_F(LegendTableTest, DeadKeysShowTheirAccents)
{
    // The dead keys give no character of their own: what the keycaps print for them is the
    // accent that the driver keeps for the next character, ^, ¨ and ~ as 94, 249 and 126,
    // which the picture draws as code page 850 shows them.
    const auto keys = Keys();
    ASSERT_TRUE(keys.contains(26) && keys.contains(3));
    const struct {
        uint8_t index;
        With with;
        uint8_t shown, deadKey;
        char32_t accent;
    } deadKeys[] = {
        {26, With::Nothing, keys.at(26)->legend.plain, 94, U'^'},
        {26, With::Shift, keys.at(26)->legend.shifted, 249, U'¨'},
        {3, With::AltGr, keys.at(3)->legend.altGr, 126, U'~'},
    };
    for (const auto& d : deadKeys) {
        EXPECT_EQ(Press(d.index, d.with), d.deadKey) << "key " << int(d.index);
        EXPECT_EQ(d.shown, d.deadKey) << "key " << int(d.index);
        EXPECT_EQ(Cp850Glyphs[d.shown], d.accent) << "key " << int(d.index);
    }
}

TEST_F(LegendTableTest, KeypadKeysShowTheirCharacterAndTheKeyTheyStandFor)
{
    const auto keys = Keys();
    for (const auto& [index, key] : keys) {
        const Legend& legend = key->legend;
        if (legend.kind != LegendKind::Keypad) continue;
        SetNumLock(true);
        EXPECT_EQ(legend.numLock, Press(index, With::Nothing)) << Name(*key) << " with Num Lock";
        SetNumLock(false);
        // Without Num Lock the key gives the code of an editing key, its own ScanIndex: the
        // keycap names that key as the editing key's own keycap does, or a cut of it.
        const uint8_t twin = Press(index, With::Nothing);
        if (twin == 0) {
            EXPECT_TRUE(legend.words.empty()) << Name(*key) << " stands for no key";
            continue;
        }
        ASSERT_TRUE(keys.contains(twin)) << Name(*key) << " gives " << int(twin) << ", which the picture lacks";
        const std::u32string own = Shown(legend), twins = Shown(keys.at(twin)->legend);
        EXPECT_FALSE(own.empty()) << Name(*key);
        EXPECT_EQ(twins.substr(0, own.size()), own) << Name(*key) << " and key " << int(twin);
    }
}

TEST_F(LegendTableTest, EveryKeyThatTypesHasItsCharactersOnIt)
{
    // The program's own table says which keys type characters: none may carry a word or a
    // symbol in their place.
    for (const auto& [index, key] : Keys()) {
        if (index == PauseIndex) continue;
        switch (AzertyLayout[index].kind) {
        case KeyKind::Shifted:
        case KeyKind::AltGr:
            EXPECT_TRUE(key->legend.kind == LegendKind::Letter || key->legend.kind == LegendKind::Characters)
                << Name(*key);
            break;
        case KeyKind::Keypad: EXPECT_EQ(key->legend.kind, LegendKind::Keypad) << Name(*key); break;
        default: break;
        }
    }
}

}  // namespace
