// The final state's JSON: how each end is told, text that stays valid JSON whatever the
// screen holds, and the fields read from the machine.
#include <gtest/gtest.h>

#include "host/common/final_state_json.h"
#include "pc/test_machine.h"

namespace {

// Builds the JSON from an emulated machine and a ProgramEnd, then searches the text for fragments.
// These carry quotes, commas and some line breaks, so a changed layout fails here as well as a
// wrong value. The ways a run can end come from a table of cases, while screen, cursor and flags
// are poked straight into memory with no program running. The address below starts text memory,
// where a character byte is followed by its attribute byte.
constexpr uint32_t Text = 0xB8000;

bool Has(const std::string& json, const std::string& part) { return json.find(part) != std::string::npos; }

TEST(JsonString, EscapesQuotesBackslashesAndControlBytes)
{
    EXPECT_EQ(JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
    // Line feed gets no short form: 0Ah becomes a backslash, u and 000A, with uppercase hex digits
    // like the other control byte.
    EXPECT_EQ(JsonString(std::string("\x01\n", 2)), "\"\\u0001\\u000A\"");
    EXPECT_EQ(JsonString("é☺"), "\"é☺\"");
}

struct EndCase {
    const char* name;
    ProgramEnd end;
    const char* endField;
    const char* codeField;
    const char* messageField;
};
// Code and message are not plain copies of the ProgramEnd. Stopped holds 0 and a text yet gives
// null for both, and Fault's -1 also becomes null while its message is kept.
const EndCase EndCases[] = {
    {"Exit", {EndKind::Exit, 0, {}}, "\"end\": \"exit\"", "\"exit_code\": 0,", "\"message\": null"},
    {"RunTimeError", {EndKind::RunTimeError, 103, "Runtime error 103: file not open"}, "\"end\": \"run-time-error\"",
     "\"exit_code\": 103,", "\"message\": \"Runtime error 103: file not open\""},
    {"Stopped", {EndKind::Stopped, 0, "stopped"}, "\"end\": \"stopped\"", "\"exit_code\": null,", "\"message\": null"},
    {"Fault", {EndKind::Fault, -1, "platform fault: hlt"}, "\"end\": \"fault\"", "\"exit_code\": null,",
     "\"message\": \"platform fault: hlt\""},
};
class EndTest : public testing::TestWithParam<EndCase> {};

TEST_P(EndTest, TellsHowTheRunEnded)
{
    TestMachine machine;
    const std::string json = FinalStateJson(machine, GetParam().end);
    EXPECT_TRUE(Has(json, GetParam().endField)) << json;
    EXPECT_TRUE(Has(json, GetParam().codeField)) << json;
    EXPECT_TRUE(Has(json, GetParam().messageField)) << json;
}

INSTANTIATE_TEST_SUITE_P(FinalState, EndTest, testing::ValuesIn(EndCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FinalState, ReadsScreenCursorVectorAndFlags)
{
    TestMachine machine;
    machine.Poke(Text, '"');
    machine.Poke(Text + 1, 0xAB);
    machine.Poke(Text + 2, '\\');
    machine.Poke(Text + 4, 0x00);
    machine.Poke(Text + 6, 0x01);
    // The last cell of the 80 x 25 screen: row 24 x 160 bytes + column 79 x 2 = 3998.
    machine.Poke(Text + 24 * 160 + 158, 0xC9);
    machine.Poke(0x450, 79);
    // Row 25 is one past the last row; the cursor is reported as stored, not clamped.
    machine.Poke(0x451, 25);
    machine.Poke(0x417, 0x70);
    machine.WriteVector(9, {0x1234, 0xABCD});
    const std::string json = FinalStateJson(machine, {EndKind::Exit, 0, {}});

    // The 00h cell reads as a space, so four poked cells and 76 blanks make 80.
    EXPECT_TRUE(Has(json, "\"text\": [\n    \"\\\"\\\\ ☺" + std::string(76, ' ') + "\",")) << json;
    EXPECT_TRUE(Has(json, "    \"" + std::string(79, ' ') + "╔\"\n  ],"));
    EXPECT_TRUE(Has(json, "\"attributes\": [\n    \"AB07"));
    EXPECT_TRUE(Has(json, "\"cursor\": [79, 25],"));
    EXPECT_TRUE(Has(json, "\"mode\": 3,"));
    EXPECT_TRUE(Has(json, "\"bios_flags\": 112,"));
    EXPECT_TRUE(Has(json, "\"vector9\": \"1234:ABCD\","));
    EXPECT_TRUE(Has(json, "\"vector9_bios\": false,"));
    EXPECT_TRUE(Has(json, "\"frame\": 0,"));
}

TEST(FinalState, PowerOnVectorIsTheBiosRoutineAndTheDacHas256Triples)
{
    TestMachine machine;
    const std::string json = FinalStateJson(machine, {EndKind::Exit, 0, {}});
    EXPECT_TRUE(Has(json, "\"vector9_bios\": true,"));
    // Text mode's default palette: register 1 is blue 42, register 255 black.
    EXPECT_TRUE(Has(json, "\"dac\": [\n    [0, 0, 0], [0, 0, 42],"));
    EXPECT_TRUE(Has(json, " [0, 0, 0]\n  ]\n}\n"));
    std::size_t triples = 0;
    // Starts just inside the outer bracket, 8 characters on, so only the inner ones count; dac
    // must stay the last field for this.
    for (std::size_t at = json.find("\"dac\": [") + 8; (at = json.find('[', at + 1)) != std::string::npos;) ++triples;
    EXPECT_EQ(triples, 256u);
}

}  // namespace
