// tests/firmware/runtime_test.cpp: the run-time library's file layer as the program uses
// it: bind, access mode, open and its I/O result, block reads, seek, size, position, close.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "case_name.h"
#include "pc/test_machine.h"
#include "platform/runtime.h"
#include "tests/common/host_dir.h"
#include "tests/common/program_run.h"
#include "text/cp850.h"

namespace {

// Linear 60000h lies inside the default heap, which runs from 30000h up to 94000h. These tests use
// it without GetMem, so a test that also allocates could be handed the same memory.
constexpr FarPtr Buffer{0x6000, 0x0000};

// Copies bytes as they are, without any code page conversion. That suits ASCII names; a name with
// accents has to come from a _cp literal instead.
CountedString Text(const std::string& s)
{
    CountedString out;
    for (char c : s) out.Append(uint8_t(c));
    return out;
}

class RuntimeFiles : public testing::Test {
protected:
    // The profile's directory is always replaced by the test's own. Tests may add files after this
    // call, since several do so and open them later.
    void Build(MachineProfile p = {})
    {
        dir.File("Keyzone.pcx", HostDir::Counting(1000));
        dir.Dir("Dossier");
        p.directory = dir.Root();
        machine = std::make_unique<TestMachine>(p);
        machine->StartProgram();
    }
    // Uses whatever FileMode holds at the time. The record size of 1 makes counts, positions and
    // sizes plain bytes, and fetching the result also clears it for the next call.
    uint8_t Open(const std::string& name)
    {
        Assign(file, Text(name));
        Reset(file, 1);
        return IOResult();
    }
    // Declared before the machine so that it is destroyed after it: the directory outlives the
    // machine that was pointed at it.
    HostDir dir;
    std::unique_ptr<TestMachine> machine;
    FileVar file;
};

TEST_F(RuntimeFiles, AccessModeStartsAtTwoAndStaysAsLastSet)
{
    Build();
    machine->EnableCallLog(true);
    EXPECT_EQ(FileMode, 2);
    EXPECT_EQ(Open("Keyzone.pcx"), 0);
    FileMode = 0;
    EXPECT_EQ(Open("Keyzone.pcx"), 0);
    EXPECT_EQ(Open("KEYZONE.PCX"), 0);
    EXPECT_EQ(FileMode, 0);
    std::vector<uint16_t> opens;
    // The log keeps the interrupt number in port and AX in value. DOS function 3Dh opens a file
    // with the access mode in AL, so FileMode 2 shows as 3D02h and FileMode 0 as 3D00h.
    for (const CallRecord& c : machine->CallLog())
        if (c.kind == CallKind::Int && c.port == 0x21 && (c.value >> 8) == 0x3D) opens.push_back(c.value);
    EXPECT_EQ(opens, (std::vector<uint16_t>{0x3D02, 0x3D00, 0x3D00}));
}

TEST_F(RuntimeFiles, AccessModeIsTwoAgainForTheNextProgram)
{
    Build();
    FileMode = 0;
    machine->StartProgram();
    EXPECT_EQ(FileMode, 2);
}

struct OpenResultCase {
    const char* name;
    std::string fileName;
    uint8_t result;
};
// 2, 3 and 5 are the DOS error numbers for file not found, path not found and access denied. The
// first case differs from the host file in letter case only and still has to open.
const OpenResultCase OpenResultCases[] = {
    {"Opens", "keyzone.PCX", 0},
    {"FileNotFound", "Absent.pcx", 2},
    {"PathNotFound", "nulle\\part.pcx", 3},
    {"AccessDeniedForADirectory", "Dossier", 5},
};
class OpenResultTest : public RuntimeFiles, public testing::WithParamInterface<OpenResultCase> {};

TEST_P(OpenResultTest, IsTheDosNumberAndReadingItClearsIt)
{
    const OpenResultCase& c = GetParam();
    Build();
    FileMode = 0;
    EXPECT_EQ(Open(c.fileName), c.result);
    EXPECT_EQ(file.open, c.result == 0);
    // Open has already fetched the result once, so a second fetch gives 0 even after a failed
    // open.
    EXPECT_EQ(IOResult(), 0);
}

INSTANTIATE_TEST_SUITE_P(Runtime, OpenResultTest, testing::ValuesIn(OpenResultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RuntimeFiles, OpenErrorProfileAnswersEveryOpen)
{
    MachineProfile p;
    p.openError = 161;
    Build(p);
    EXPECT_EQ(Open("Keyzone.pcx"), 161);
    EXPECT_FALSE(file.open);
    // The failed open left the file closed, so the read ends with 103, file not open, and not with
    // the profile's 161.
    EXPECT_EQ(RunTimeErrorOf([&] { BlockRead(file, Buffer, 1); }), 103);
}

TEST_F(RuntimeFiles, DosIsGivenTheFirst79Characters)
{
    // 75 letters and the 4 of the extension make 79. The second file, one character longer, is a
    // decoy: if 80 characters were passed on, its W would be read instead of L.
    const std::string name79 = std::string(75, 'a') + ".pcx";
    Build();
    dir.File(name79, {'L', 'O', 'N', 'G'});
    dir.File(name79 + "x", {'W', 'R', 'O', 'N', 'G'});
    EXPECT_EQ(Open(name79 + "xyz"), 0);
    BlockRead(file, Buffer, 4);
    EXPECT_EQ(PeekB(Buffer), 'L');
}

TEST_F(RuntimeFiles, EightyCharacterNameIsNotSought)
{
    const std::string name80 = std::string(76, 'b') + ".pcx";
    Build();
    dir.File(name80, {'X'});
    // Cut to 79 characters the name ends in .pc, and no such file exists, hence error 2.
    EXPECT_EQ(Open(name80), 2);
}

TEST_F(RuntimeFiles, CodePage850NameFindsItsHostFile)
{
    Build();
    dir.File("\xC3\xA9t\xC3\xA9.pcx", {'S'});  // "été.pcx"
    // The name is in capitals and in code page 850, while the host file is lower case and UTF-8.
    // Finding it takes both a conversion and a case match that covers accented letters.
    const CountedString name = "ÉTÉ.PCX"_cp;
    Assign(file, name);
    Reset(file, 1);
    EXPECT_EQ(IOResult(), 0);
}

TEST_F(RuntimeFiles, ReopeningAnOpenFileGivesItsHandleBack)
{
    Build();
    Assign(file, Text("Keyzone.pcx"));
    for (int i = 0; i < 20; ++i) {  // more than DOS has handles
        // There is no Close in the loop, so Reset itself has to release the earlier handle or the
        // handles would run out.
        Reset(file, 1);
        ASSERT_EQ(IOResult(), 0) << "open " << i;
    }
}

TEST_F(RuntimeFiles, BlockReadSeekSizeAndPosition)
{
    Build();
    ASSERT_EQ(Open("Keyzone.pcx"), 0);
    BlockRead(file, Buffer, 128);
    EXPECT_EQ(PeekB(Buffer + 127), 127);
    EXPECT_EQ(FilePos(file), 128);
    EXPECT_EQ(FileSize(file), 1000);
    EXPECT_EQ(FilePos(file), 128);  // the size query puts the position back
    Seek(file, 1000 - 768);
    EXPECT_EQ(FilePos(file), 232);
    BlockRead(file, Buffer, 768);
    EXPECT_EQ(PeekB(Buffer), 232);
    // The read starts at 232 and its last byte is number 232 + 767 = 999 of the file. The file's
    // bytes count up and wrap at 251, so it holds 246.
    EXPECT_EQ(PeekB(Buffer + 767), 999 % 251);
    Close(file);
    EXPECT_FALSE(file.open);
}

TEST_F(RuntimeFiles, BlockReadOfZeroRecordsReadsNothing)
{
    Build();
    ASSERT_EQ(Open("Keyzone.pcx"), 0);
    // Logging starts after the open, so the log holds just what the empty read causes. 3Fh is the
    // DOS read function.
    machine->EnableCallLog(true);
    BlockRead(file, Buffer, 0);
    for (const CallRecord& c : machine->CallLog())
        EXPECT_FALSE(c.kind == CallKind::Int && (c.value >> 8) == 0x3F) << "a DOS read";
    EXPECT_EQ(FilePos(file), 0);
}

struct FailCase {
    const char* name;
    void (*act)(FileVar& f);
    int error;
};
// The open file is 1000 bytes long, so 1001 is one too many. The seek to 200 - 768 goes to -568,
// as for a picture file too short to hold a palette, and has to end in the same error 100 as a
// short read.
const FailCase FailCases[] = {
    {"ShortBlockReadIsAReadPastTheEnd", [](FileVar& f) { BlockRead(f, Buffer, 1001); }, 100},
    {"ReadAtTheEndIsAReadPastTheEnd", [](FileVar& f) { Seek(f, 1000); BlockRead(f, Buffer, 1); }, 100},
    {"SeekBeforeTheStartLeavesNothingToRead", [](FileVar& f) { Seek(f, 200 - 768); BlockRead(f, Buffer, 768); }, 100},
    {"ReadAfterCloseIsNotOpen", [](FileVar& f) { Close(f); BlockRead(f, Buffer, 1); }, 103},
    {"SeekAfterCloseIsNotOpen", [](FileVar& f) { Close(f); Seek(f, 0); }, 103},
    {"SizeAfterCloseIsNotOpen", [](FileVar& f) { Close(f); FileSize(f); }, 103},
    {"PositionAfterCloseIsNotOpen", [](FileVar& f) { Close(f); FilePos(f); }, 103},
    {"CloseTwiceIsNotOpen", [](FileVar& f) { Close(f); Close(f); }, 103},
};
class RunTimeErrorTest : public RuntimeFiles, public testing::WithParamInterface<FailCase> {};

TEST_P(RunTimeErrorTest, EndsTheProgramAtOnce)
{
    Build();
    ASSERT_EQ(Open("Keyzone.pcx"), 0);
    EXPECT_EQ(RunTimeErrorOf([&] { GetParam().act(file); }), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Runtime, RunTimeErrorTest, testing::ValuesIn(FailCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RuntimeFiles, RunTimeErrorIsOneLineNamingItsNumber)
{
    Build();
    ASSERT_EQ(Open("Keyzone.pcx"), 0);
    Close(file);
    try {
        Close(file);
        FAIL() << "the program went on";
    } catch (const ProgramEnd& end) {
        // rfind with position 0 matches at the very start only, so this is a test for the prefix.
        EXPECT_EQ(end.message.rfind("Runtime error 103", 0), 0u) << end.message;
        EXPECT_EQ(end.message.find('\n'), std::string::npos);
    }
}

// Reads of the picture's header and then of its palette, on a disk that goes bad after
// readable bytes.
struct ReadFaultCase {
    const char* name;
    // Counts bytes delivered, not a file offset. The palette is read from 232 to 999, yet 128 +
    // 768 = 896 readable bytes are enough for both reads.
    uint32_t readable;
    int failsAtRead;  // 0 header, 1 palette, -1 neither
};
const ReadFaultCase ReadFaultCases[] = {
    {"NothingReadable", 0, 0},
    {"FaultInsideTheHeader", 100, 0},
    {"FaultJustAfterTheHeader", 128, 1},
    {"FaultOnTheLastPaletteByte", 128 + 767, 1},
    {"EverythingReadable", 128 + 768, -1},
};
class ReadFaultTest : public RuntimeFiles, public testing::WithParamInterface<ReadFaultCase> {};

TEST_P(ReadFaultTest, EndsWithTheReadFaultsIoResult)
{
    const ReadFaultCase& c = GetParam();
    MachineProfile p;
    p.readFault = c.readable;
    Build(p);
    ASSERT_EQ(Open("Keyzone.pcx"), 0);
    // Number of reads completed. It lives outside the try block so that it still tells, after the
    // exception, which read failed.
    int read = 0;
    try {
        BlockRead(file, Buffer, 128);
        read = 1;
        Seek(file, 232);
        BlockRead(file, Buffer, 768);
        read = 2;
    } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.kind, EndKind::RunTimeError);
        EXPECT_EQ(end.code, 161);  // 150 + critical error 11, read fault
    }
    EXPECT_EQ(read, c.failsAtRead < 0 ? 2 : c.failsAtRead);
}

INSTANTIATE_TEST_SUITE_P(Runtime, ReadFaultTest, testing::ValuesIn(ReadFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RuntimeHalt, EndsThroughDosWithTheExitCode)
{
    TestMachine machine;
    machine.EnableCallLog(true);
    // Run returns the ProgramEnd that Halt causes, so no try block is needed here.
    const ProgramEnd end = machine.Run([] { Halt(3); });
    EXPECT_EQ(end.kind, EndKind::Exit);
    EXPECT_EQ(end.code, 3);
    ASSERT_FALSE(machine.CallLog().empty());
    EXPECT_EQ(machine.CallLog().back().kind, CallKind::Int);
    EXPECT_EQ(machine.CallLog().back().port, 0x21);
    // DOS function 4Ch in AH ends the program, with the exit code 3 in AL. It has to be the last
    // call in the log.
    EXPECT_EQ(machine.CallLog().back().value, 0x4C03);
}

}  // namespace
