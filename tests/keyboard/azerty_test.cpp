// TranslateScan against the French layout typed out here by hand, in code page 850
// decimal: every key in every state, the dead-key compositions, and the keys that give 0.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "keyboard/azerty.h"
#include "keyboard/kbd_driver.h"

namespace {

// Letter keys and the others whose second character needs only Shift.
struct ShiftedRow { uint8_t scan, plain, upper; };
// Alt, Num Lock and Ctrl make no difference to these keys. Scan 16 gives 97 ('a') plain and 65
// ('A') with upper set; scan 43 gives 42 ('*') or 230, the micro sign in code page 850.
const ShiftedRow ShiftedRows[] = {
    {2, 38, 49},   {16, 97, 65},  {17, 122, 90}, {18, 101, 69}, {19, 114, 82},
    {20, 116, 84}, {21, 121, 89}, {22, 117, 85}, {23, 105, 73}, {24, 111, 79},
    {25, 112, 80}, {30, 113, 81}, {31, 115, 83}, {32, 100, 68}, {33, 102, 70},
    {34, 103, 71}, {35, 104, 72}, {36, 106, 74}, {37, 107, 75}, {38, 108, 76},
    {39, 109, 77}, {40, 151, 37}, {43, 42, 230}, {44, 119, 87}, {45, 120, 88},
    {46, 99, 67},  {47, 118, 86}, {48, 98, 66},  {49, 110, 78}, {50, 44, 63},
    {51, 59, 46},  {52, 58, 47},  {53, 33, 245}, {86, 60, 62},
};

// Top-row keys and $: AltGr before Shift.
struct AltGrRow { uint8_t scan, plain, upper, alt; };
// A 0 in alt means no character, not a fall back to the plain one: scan 3 gives 130 (é) plain and
// 50 ('2') with upper set, but 0 with Alt down, so a pending dead key stays.
const AltGrRow AltGrRows[] = {
    {3, 130, 50, 0},    {4, 34, 51, 35},   {5, 39, 52, 123},  {6, 40, 53, 91},
    {7, 45, 54, 124},   {8, 138, 55, 96},  {9, 95, 56, 92},   {10, 135, 57, 94},
    {11, 133, 48, 64},  {12, 41, 248, 93}, {13, 61, 43, 125}, {27, 36, 156, 207},
};

// Keypad digits by Num Lock.
struct KeypadRow { uint8_t scan, numLockOff, numLockOn; };
// With Num Lock off the code is the scan plus 128, as in 71 + 128 = 199, except for scan 76, the
// middle key, which gives nothing. With it on, 71 gives 55 ('7').
const KeypadRow KeypadRows[] = {
    {71, 199, 55}, {72, 200, 56}, {73, 201, 57}, {75, 203, 52}, {76, 0, 53}, {77, 205, 54},
    {79, 207, 49}, {80, 208, 50}, {81, 209, 51}, {82, 210, 48}, {83, 211, 46},
};

// One result whatever the state.
struct FixedRow { uint8_t scan, c; };
// Scans from 199 to 211 stand for themselves, the same codes the keypad gives with Num Lock off.
// F1 to F10 (59 to 68) give the scan plus 128, but 87 breaks that pattern with 133, the code scan
// 11 also gives.
const FixedRow FixedRows[] = {
    {1, 27},    {14, 8},    {15, 9},    {28, 13},   {41, 253},  {55, 42},   {57, 32},
    {59, 187},  {60, 188},  {61, 189},  {62, 190},  {63, 191},  {64, 192},  {65, 193},
    {66, 194},  {67, 195},  {68, 196},  {74, 45},   {78, 43},   {87, 133},  {88, 134},
    {156, 13},  {181, 47},  {199, 199}, {200, 200}, {201, 201}, {203, 203}, {205, 205},
    {207, 207}, {208, 208}, {209, 209}, {210, 210}, {211, 211}, {219, 182}, {220, 183},
    {221, 184},
};

struct ComposeRow { uint8_t deadKey, base, result; };
// 94 is the circumflex, 249 the diaeresis and 126 the tilde. The bases are lower-case letters, so
// 94 with 97 gives 131 (â), while 94 with 69 ('E') has no row and gives the bare accent.
const ComposeRow ComposeRows[] = {
    {94, 97, 131},  {94, 101, 136},  {94, 105, 140},  {94, 111, 147},  {94, 117, 150},
    {249, 97, 132}, {249, 101, 137}, {249, 105, 139}, {249, 111, 148}, {249, 117, 129},
    {249, 121, 152}, {126, 110, 164}, {126, 111, 228},
};

struct State { uint8_t upper, alt, numLock, ctrl; };

std::string Describe(uint8_t scan, const State& s, uint8_t deadKey)
{
    // to_string widens the uint8_t to int, so the values print as numbers and not as characters.
    return "scan " + std::to_string(scan) + " upper " + std::to_string(s.upper) + " alt " +
           std::to_string(s.alt) + " numLock " + std::to_string(s.numLock) + " ctrl " +
           std::to_string(s.ctrl) + " deadKey " + std::to_string(deadKey);
}

// The character the hand-typed layout gives before any dead key.
uint8_t ExpectedBase(uint8_t scan, const State& s)
{
    // No scan is in two tables, so the order of these searches does not change the answer.
    for (const auto& r : ShiftedRows)
        if (r.scan == scan) return s.upper ? r.upper : r.plain;
    for (const auto& r : AltGrRows)
        if (r.scan == scan) return s.alt ? r.alt : s.upper ? r.upper : r.plain;
    for (const auto& r : KeypadRows)
        if (r.scan == scan) return s.numLock ? r.numLockOn : r.numLockOff;
    for (const auto& r : FixedRows)
        if (r.scan == scan) return r.c;
    // Shift (42), the dead key itself (26) and Print Screen (183) end here.
    return 0;
}

uint8_t ExpectedComposition(uint8_t deadKey, uint8_t base)
{
    for (const auto& r : ComposeRows)
        if (r.deadKey == deadKey && r.base == base) return r.result;
    // No row for the pair: the accent comes out alone and the base character is lost.
    return deadKey;
}

class AzertyTest : public testing::Test {
protected:
    // The driver state is global, so it would otherwise carry over from one test to the next.
    void SetUp() override { ClearKbdDriverState(); }

    // Sets the five state variables on each call, because TranslateScan works on these globals and
    // may clear DeadKey; a value left by the previous call would spoil the next one.
    uint8_t Translate(uint8_t scan, const State& s, uint8_t deadKey)
    {
        UpperCase = s.upper;
        AltDown = s.alt;
        NumLockOn = s.numLock;
        CtrlDown = s.ctrl;
        DeadKey = deadKey;
        return TranslateScan(scan);
    }

    static std::vector<State> AllStates()
    {
        std::vector<State> states;
        // Bit 0 is upper, bit 1 alt, bit 2 numLock and bit 3 ctrl: bits = 5 gives upper 1, alt 0,
        // numLock 1, ctrl 0.
        for (uint8_t bits = 0; bits < 16; ++bits)
            states.push_back({uint8_t(bits & 1), uint8_t(bits >> 1 & 1), uint8_t(bits >> 2 & 1),
                              uint8_t(bits >> 3 & 1)});
        return states;
    }
};

TEST_F(AzertyTest, ShiftedKeysFollowUpperCaseOnly)
{
    for (const auto& r : ShiftedRows)
        for (const State& s : AllStates()) {
            SCOPED_TRACE(Describe(r.scan, s, 0));
            EXPECT_EQ(Translate(r.scan, s, 0), s.upper ? r.upper : r.plain);
        }
}

TEST_F(AzertyTest, AltGrBeatsUpperCaseOnTheTopRow)
{
    for (const auto& r : AltGrRows)
        for (const State& s : AllStates()) {
            SCOPED_TRACE(Describe(r.scan, s, 0));
            EXPECT_EQ(Translate(r.scan, s, 0), s.alt ? r.alt : s.upper ? r.upper : r.plain);
        }
}

TEST_F(AzertyTest, KeypadFollowsNumLockOnly)
{
    for (const auto& r : KeypadRows)
        for (const State& s : AllStates()) {
            SCOPED_TRACE(Describe(r.scan, s, 0));
            EXPECT_EQ(Translate(r.scan, s, 0), s.numLock ? r.numLockOn : r.numLockOff);
        }
}

TEST_F(AzertyTest, FixedKeysIgnoreEveryState)
{
    for (const auto& r : FixedRows)
        for (const State& s : AllStates()) {
            SCOPED_TRACE(Describe(r.scan, s, 0));
            EXPECT_EQ(Translate(r.scan, s, 0), r.c);
        }
}

TEST_F(AzertyTest, EveryOtherIndexGivesNothingAndKeepsTheDeadKey)
{
    std::set<uint8_t> keys;
    for (const auto& r : ShiftedRows) keys.insert(r.scan);
    for (const auto& r : AltGrRows) keys.insert(r.scan);
    for (const auto& r : KeypadRows) keys.insert(r.scan);
    for (const auto& r : FixedRows) keys.insert(r.scan);
    // An int counter, since a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int scan = 0; scan < 256; ++scan) {
        if (keys.count(uint8_t(scan))) continue;
        for (const State& s : AllStates()) {
            SCOPED_TRACE(Describe(uint8_t(scan), s, 94));
            // The pending 94 makes two mistakes visible: a key that gives the accent, and one that
            // quietly clears it.
            EXPECT_EQ(Translate(uint8_t(scan), s, 94), 0);
            EXPECT_EQ(DeadKey, 94);
        }
    }
}

// Every key in every state under each dead key: a character consumes the dead key, composed
// or replaced by the accent alone; a key with no character leaves it pending.
TEST_F(AzertyTest, DeadKeysComposeOrGiveTheAccentAlone)
{
    for (uint8_t deadKey : {94, 249, 126})
        for (int scan = 0; scan < 256; ++scan)
            for (const State& s : AllStates()) {
                SCOPED_TRACE(Describe(uint8_t(scan), s, deadKey));
                // ExpectedBase knows nothing of dead keys; a 0 from it means the accent must stay
                // pending. Scan 18 with upper 0 gives 101, which under 94 becomes 136.
                const uint8_t base = ExpectedBase(uint8_t(scan), s);
                EXPECT_EQ(Translate(uint8_t(scan), s, deadKey),
                          base == 0 ? 0 : ExpectedComposition(deadKey, base));
                EXPECT_EQ(DeadKey, base == 0 ? deadKey : 0);
            }
}

struct TranslateCase {
    const char* name;
    uint8_t scan, upper, alt, numLock, deadBefore, expected, deadAfter;
};
void PrintTo(const TranslateCase& c, std::ostream* os) { *os << c.name; }
// Codes such as F1's 187 count as characters too: CircumflexOnF1 finds no composition for it, so
// it gives 94 and uses the dead key up.
const TranslateCase TranslateCases[] = {
    {"ShiftedA",            16, 1, 0, 0,   0,  65,   0},
    {"AltGrLeavesA",        16, 0, 1, 0,   0,  97,   0},
    {"AGravePlain",         11, 0, 0, 0,   0, 133,   0},
    {"AltGrBeatsShift",     11, 1, 1, 0,   0,  64,   0},
    {"AltGrTwoKeepsDeadKey", 3, 0, 1, 0,  94,   0,  94},
    {"CircumflexOnE",       18, 0, 0, 0,  94, 136,   0},
    {"CircumflexDropsE",    18, 1, 0, 0,  94,  94,   0},
    {"CircumflexOnSpace",   57, 0, 0, 0,  94,  94,   0},
    {"DiaeresisOnY",        21, 0, 0, 0, 249, 152,   0},
    {"DiaeresisOnU",        22, 0, 0, 0, 249, 129,   0},
    {"TildeOnO",            24, 0, 0, 0, 126, 228,   0},
    {"TildeDropsA",         16, 0, 0, 0, 126, 126,   0},
    {"TildeDropsCapitalN",  49, 1, 0, 0, 126, 126,   0},
    {"ShiftKeepsDeadKey",   42, 0, 0, 0,  94,   0,  94},
    {"DeadKeyOnDeadKey",    26, 0, 0, 0, 249,   0, 249},
    {"Keypad9WithoutNum",   73, 0, 0, 0,   0, 201,   0},
    {"Keypad9WithNum",      73, 0, 0, 1,   0,  57,   0},
    {"Keypad5WithoutNum",   76, 0, 0, 0,  94,   0,  94},
    {"F11LikeAGrave",       87, 0, 0, 0,   0, 133,   0},
    {"CircumflexOnF1",      59, 0, 0, 0,  94,  94,   0},
    {"PrintScreenNothing", 183, 0, 0, 0,   0,   0,   0},
};
// AzertyTest is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class TranslateScanTest : public AzertyTest, public testing::WithParamInterface<TranslateCase> {};

TEST_P(TranslateScanTest, GivesCharacterAndSettlesDeadKey)
{
    const TranslateCase& c = GetParam();
    EXPECT_EQ(Translate(c.scan, {c.upper, c.alt, c.numLock, 0}, c.deadBefore), c.expected);
    EXPECT_EQ(DeadKey, c.deadAfter);
}

INSTANTIATE_TEST_SUITE_P(Azerty, TranslateScanTest, testing::ValuesIn(TranslateCases),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
