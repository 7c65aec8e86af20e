// tests/errors/fatal_test.cpp: the report screens, whole (text, attributes, the empty row
// below, the cursor in BIOS bytes and hardware), their cuts and their exit codes.
#include "errors/fatal.h"
#include "platform/interrupts.h"
#include "platform/runtime.h"
#include "tests/errors/errors_fixture.h"

namespace {

// The report table drives each routine over a dirtied screen in graphics mode, then compares the
// end of the run, the video mode, the whole text screen and the cursor with what its case expects.
// The enum selects the call inside the run, because the routines take different arguments.
// VesaFrame ends the run through Halt itself, while the other two reports take their exit code
// from FatalExitCode. A separate test runs the clearing and start-up steps by hand to pin the
// values they leave.
enum class Report { Error, Detail, VesaFrame };

struct ReportCase {
    const char* name;
    Report routine;
    CountedString context, reason, detail;
    // Goes into FatalExitCode just before the report: 9 must come out as 9, but 0 must come out as
    // 1.
    uint8_t exitCodeBefore;
    // Lists just the written runs; every other cell must be a blank in attribute 7, so leftovers
    // of the old screen fail too.
    std::vector<Cells> screen;
    // One empty row stays below the report: text on rows 0 and 1 gives 3, and a detail on row 2
    // gives 4.
    uint8_t cursorRow;
    int exitCode;
};
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

// The VESA report lives in the VESA unit; its frame is built here from the same pieces.
[[noreturn]] void VesaFrame(CountedString context, CountedString reason)
{
    ConsoleTextMode();
    ConsoleColour = 12;
    ConsoleWrite("Erreur "_cp);
    ConsoleWriteColour("VESA"_cp, 14);
    ConsoleWrite(" lors de "_cp);
    // 7 + 4 + 9 characters stand before the context and 2 after it, so 57 brings the row to 79 of
    // its 80 columns.
    ConsoleWrite(Cut(context, 57));
    ConsoleWriteLn(" :"_cp);
    WriteReportReason(reason);
    Halt(1);
}

// Each text is longer than its cut and starts on another letter, so swapped texts show up. They
// stand above the table because it copies them while it is initialised, in order of definition.
const CountedString LongContext = Letters(80);
const CountedString LongReason = Letters(100, 'b');
const CountedString LongDetail = Letters(90, 'c');

// The full rows add up to 80: 15 + 63 + 2 for the context, 3 + 76 + 1 for the reason, 1 + 78 + 1
// for the detail. A filled row must not leave an extra empty one after it.
const ReportCase ReportCases[] = {
    {"VesaVersion", Report::VesaFrame, "l'initialisation de l'unité Vesa2"_cp,
     "Version du VESA 1.2 au minimum demandée"_cp, {}, 1,
     {{0, 0, "Erreur "_cp, 12}, {0, 7, "VESA"_cp, 14},
      {0, 11, " lors de l'initialisation de l'unité Vesa2 :"_cp, 12},
      {1, 0, "└> "_cp, 15}, {1, 3, "Version du VESA 1.2 au minimum demandée."_cp, 7}},
     3, 1},
    {"VesaContextCutTo57", Report::VesaFrame,
     "la lecture des information sur le VESA (Video Electronics Standarts Association)"_cp,
     "Raison"_cp, {}, 1,
     {{0, 0, "Erreur "_cp, 12}, {0, 7, "VESA"_cp, 14},
      {0, 11, " lors de la lecture des information sur le VESA (Video Electronics :"_cp, 12},
      {1, 0, "└> "_cp, 15}, {1, 3, "Raison."_cp, 7}},
     3, 1},
    {"ContextOf63FillsRow0AndRow1FollowsDirectly", Report::Error, Letters(63), "Raison"_cp, {}, 1,
     {{0, 0, "Erreur lors de "_cp, 12}, {0, 15, Letters(63), 12}, {0, 78, " :"_cp, 12},
      {1, 0, "└> "_cp, 15}, {1, 3, "Raison."_cp, 7}},
     3, 1},
    {"LongTextsAreCutToFullRows", Report::Detail, LongContext, LongReason, LongDetail, 1,
     {{0, 0, "Erreur lors de "_cp, 12}, {0, 15, Part(LongContext, 0, 63), 12}, {0, 78, " :"_cp, 12},
      {1, 0, "└> "_cp, 15}, {1, 3, Part(LongReason, 0, 76), 7}, {1, 79, "."_cp, 7},
      {2, 0, "("_cp, 13}, {2, 1, Part(LongDetail, 0, 78), 13}, {2, 79, ")"_cp, 13}},
     4, 1},
    {"EmptyTextsKeepTheFrame", Report::Error, {}, {}, {}, 1,
     {{0, 0, "Erreur lors de  :"_cp, 12}, {1, 0, "└> "_cp, 15}, {1, 3, "."_cp, 7}},
     3, 1},
    {"EmptyTextsKeepTheFrameWithDetail", Report::Detail, {}, {}, {}, 1,
     {{0, 0, "Erreur lors de  :"_cp, 12}, {1, 0, "└> "_cp, 15}, {1, 3, "."_cp, 7},
      {2, 0, "()"_cp, 13}},
     4, 1},
    {"DetailReport", Report::Detail, "l'allocation du tampon de lecture"_cp,
     "Mémoire insuffisante"_cp, "65528 octets demandés"_cp, 1,
     {{0, 0, "Erreur lors de l'allocation du tampon de lecture :"_cp, 12},
      {1, 0, "└> "_cp, 15}, {1, 3, "Mémoire insuffisante."_cp, 7},
      {2, 0, "(65528 octets demandés)"_cp, 13}},
     4, 1},
    {"ExitsWithFatalExitCode", Report::Error, "x"_cp, "y"_cp, {}, 9,
     {{0, 0, "Erreur lors de x :"_cp, 12}, {1, 0, "└> "_cp, 15}, {1, 3, "y."_cp, 7}},
     3, 9},
    // Without the start-up step the code would still be 0, which reads as success.
    {"FailsEvenBeforeStartUp", Report::Error, "x"_cp, "y"_cp, {}, 0,
     {{0, 0, "Erreur lors de x :"_cp, 12}, {1, 0, "└> "_cp, 15}, {1, 3, "y."_cp, 7}},
     3, 1},
};

class ReportTest : public ErrorsTest, public testing::WithParamInterface<ReportCase> {};

TEST_P(ReportTest, ShowsTheWholeScreenAndEndsTheProgram)
{
    const ReportCase& c = GetParam();
    // A report comes from the graphics mode, with anything on the text screen.
    LabelRows();
    PlaceCursor(40, 20);
    Regs r;
    r.AX = 0x0013;
    Intr(0x10, r);
    // A stale colour that no first row expects: the report has to choose its own.
    ConsoleColour = 13;
    FatalExitCode = c.exitCodeBefore;

    const auto end = EndOf([&] {
        if (c.routine == Report::Error) FatalError(c.context, c.reason);
        if (c.routine == Report::Detail) FatalErrorDetail(c.context, c.reason, c.detail);
        if (c.routine == Report::VesaFrame) VesaFrame(c.context, c.reason);
    });
    // EndOf gives nothing when the lambda returns, so this must stop the test before end is read.
    ASSERT_TRUE(end) << "the report returned";
    EXPECT_EQ(end->kind, EndKind::Exit);
    EXPECT_EQ(end->code, c.exitCode);
    EXPECT_EQ(M().VideoMode(), 3);
    ExpectScreen(c.screen);
    ExpectCursor(0, c.cursorRow);
}

INSTANTIATE_TEST_SUITE_P(Fatal, ReportTest, testing::ValuesIn(ReportCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorsStartUp, ProgramStartZeroesAndStartUpStepsSet)
{
    // A plain machine, not the fixture, whose SetUp would already have run both start-up steps.
    TestMachine machine;
    ConsoleColour = 12;
    FatalExitCode = 4;
    machine.StartProgram(ClearErrorsState);
    EXPECT_EQ(ConsoleColour, 0);
    EXPECT_EQ(FatalExitCode, 0);
    InitConsole();
    InitFatalErrors();
    EXPECT_EQ(ConsoleColour, 7);
    EXPECT_EQ(FatalExitCode, 1);
}

}  // namespace
