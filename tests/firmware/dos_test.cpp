// tests/firmware/dos_test.cpp: DOS's file services over host files, its error numbers,
// set vector and the end of the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "case_name.h"
#include "pc/host_files.h"
#include "platform/interrupts.h"
#include "pc/test_machine.h"
#include "tests/common/host_dir.h"

namespace {

// Drives the emulated DOS as a program would: a test puts a name in guest memory, loads the
// registers, raises interrupt 21h and reads the answer from the returned registers and from
// memory. Carry set means that AX holds a DOS error number; carry clear leaves a result there,
// such as a handle or a byte count. The file tests fill a scratch host folder, build a TestMachine
// whose profile points at it, and call StartProgram before the first interrupt. Name matching and
// the errno mapping are also tested as plain functions, with no machine at all.
constexpr FarPtr NameAt{0x5000, 0x0000};
// In real-mode memory the two segments start at 50000h and 60000h, 64 KiB apart, so a name written
// at NameAt does not run into the bytes a read leaves here.
constexpr FarPtr BufferAt{0x6000, 0x0000};

// DOS takes a name as bytes ended by a zero, so the terminator is written after the text. The cast
// keeps a byte such as 90h intact where char is signed.
void PutName(const std::string& cp850)
{
    for (std::size_t i = 0; i < cp850.size(); ++i) PokeB(NameAt + uint32_t(i), uint8_t(cp850[i]));
    PokeB(NameAt + uint32_t(cp850.size()), 0);
}

// Only the segment of ds is used. The offset has to be passed as dx, which is why callers give
// both NameAt.off and NameAt. Intr answers in the same Regs, so the returned copy holds the
// results and the flags.
Regs Int21(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0, FarPtr ds = {})
{
    Regs r;
    r.AX = ax;
    r.BX = bx;
    r.CX = cx;
    r.DX = dx;
    r.DS = ds.seg;
    Intr(0x21, r);
    return r;
}

// The function number 3Dh goes in AH and the access code in AL: access 2 makes AX 3D02h. An 8-bit
// access cannot spill into the function number.
Regs Open(const std::string& cp850, uint8_t access = 0)
{
    PutName(cp850);
    return Int21(uint16_t(0x3D00 | access), 0, 0, NameAt.off, NameAt);
}

// Each call fills memory from BufferAt on, so a second read overwrites what the first one left
// there.
Regs Read(uint16_t handle, uint16_t count) { return Int21(0x3F00, handle, count, BufferAt.off, BufferAt); }

// To be asked before AX is interpreted: an AX of 5 is the first free handle when carry is clear,
// and "access denied" when it is set.
bool Carry(const Regs& r) { return r.flags & CarryFlag; }

class DosFiles : public testing::Test {
protected:
    DosFiles()
    {
        dir.File("Keyzone.pcx", {'K', 'Z'});
        dir.File("images/Photo.PCX", {'P', 'H'});
        // The literal is split because a hex escape takes every hex digit after it: joined, the c
        // of "clair" would become part of \xA9.
        dir.File("\xC3\xA9" "clair.txt", {'E', 'C'});  // "éclair.txt" in UTF-8
        dir.Dir("Dossier");
        // A file that does exist beyond the DOS root, so that a path climbing out with ".." would
        // find something to open.
        HostDir::Write(dir.Outside() / "outside.txt", {'O', 'U'});
    }
    MachineProfile Profile() const
    {
        MachineProfile p;
        p.directory = dir.Root();
        return p;
    }
    HostDir dir;
};

struct OpenCase {
    const char* name;
    std::string dosName;  // code page 850 bytes
    uint8_t access;
    uint16_t error;       // 0: opens, and the file's first byte is firstByte
    uint8_t firstByte;
};
// Error 2 is for a last component that is not found, error 3 for a directory before it or a wrong
// drive. ".." at the root stays at the root: "..\\..\\keyzone.pcx" still finds the file, while
// "..\\outside.txt" is looked up as outside.txt in the root and gives 2. In the access byte the
// low bits choose read, write or both, so 3 is invalid, while 40h only sets sharing bits.
const OpenCase OpenCases[] = {
    {"ExactName", "Keyzone.pcx", 0, 0, 'K'},
    {"UpperCase", "KEYZONE.PCX", 0, 0, 'K'},
    {"DirectoryAnyCase", "IMAGES\\photo.pcx", 0, 0, 'P'},
    {"DriveAndRoot", "c:\\Keyzone.pcx", 0, 0, 'K'},
    {"AccentInCodePage850UpperCase", "\x90" "CLAIR.TXT", 0, 0, 'E'},  // 90h is É
    {"DotDotStopsAtTheRoot", "..\\..\\keyzone.pcx", 0, 0, 'K'},
    {"ReadWriteAccess", "Keyzone.pcx", 2, 0, 'K'},
    {"SharingBitsAllowed", "Keyzone.pcx", 0x40, 0, 'K'},
    {"MissingFile", "absent.pcx", 0, 2, 0},
    {"NameEndsInBackslash", "images\\", 0, 2, 0},
    {"MissingDirectory", "nulle\\part.pcx", 0, 3, 0},
    {"FileUsedAsDirectory", "Keyzone.pcx\\x", 0, 3, 0},
    {"OtherDrive", "D:\\Keyzone.pcx", 0, 3, 0},
    {"NothingAboveTheRoot", "..\\outside.txt", 0, 2, 0},
    {"DirectoryIsNoFile", "DOSSIER", 0, 5, 0},
    {"InvalidAccessCode", "Keyzone.pcx", 3, 12, 0},
};
// DosFiles is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DosOpenTest : public DosFiles, public testing::WithParamInterface<OpenCase> {};

TEST_P(DosOpenTest, FindsTheHostFileOrGivesTheDosError)
{
    const OpenCase& c = GetParam();
    TestMachine machine(Profile());
    machine.StartProgram();
    const Regs r = Open(c.dosName, c.access);
    // The error cases end here, since AX then holds no handle to read from.
    if (c.error) {
        EXPECT_TRUE(Carry(r));
        EXPECT_EQ(r.AX, c.error);
        return;
    }
    ASSERT_FALSE(Carry(r)) << "DOS error " << r.AX;
    EXPECT_GE(r.AX, 5);  // 0 to 4 are the standard devices
    const Regs got = Read(r.AX, 1);
    EXPECT_EQ(got.AX, 1);
    EXPECT_EQ(PeekB(BufferAt), c.firstByte);
}

// The case name becomes part of the test's name, so it must be unique in its table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Dos, DosOpenTest, testing::ValuesIn(OpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Needs a host file system that tells case apart. The second open is the telling one: in byte
// order KEYZONE.PCX comes before Keyzone.pcx, so without the rule for exact spelling both opens
// would read 'U'.
TEST_F(DosFiles, ExactSpellingWinsOverAnotherCase)
{
    dir.File("KEYZONE.PCX", {'U', 'P'});
    TestMachine machine(Profile());
    machine.StartProgram();
    Regs r = Open("KEYZONE.PCX");
    ASSERT_FALSE(Carry(r));
    Read(r.AX, 1);
    EXPECT_EQ(PeekB(BufferAt), 'U');
    r = Open("Keyzone.pcx");
    ASSERT_FALSE(Carry(r));
    Read(r.AX, 1);
    EXPECT_EQ(PeekB(BufferAt), 'K');
}

// Of names equal but for case, none spelt as asked, DOS takes the first in byte order,
// whatever order the host lists them in: the upper case one here.
struct ListingCase {
    const char* name;
    std::vector<std::string> listing;
    std::string component;  // code page 850
    // The host's own UTF-8 spelling, as listed; nullopt where nothing matches.
    std::optional<std::string> entry;
};
// "ABCD" beats "AbCd" at the second byte, 42h against 62h. A match covers the whole name, so
// neither "abc" nor "abcd.txt" answers to "abcd". The overlong pair C1 81 would come out as 41h,
// 'A', if it were decoded loosely.
const ListingCase ListingCases[] = {
    {"FirstInByteOrderListedFirst", {"ABCD", "AbCd", "aBcD", "abcD"}, "abcd", "ABCD"},
    {"FirstInByteOrderListedLast", {"abcD", "aBcD", "AbCd", "ABCD"}, "abcd", "ABCD"},
    {"FirstInByteOrderListedBetween", {"aBcD", "ABCD", "abcD", "AbCd"}, "abcd", "ABCD"},
    {"ExactSpellingWherever", {"ABCD", "abcd", "AbCd"}, "abcd", "abcd"},
    {"OthersAreNoMatch", {"abce", "abcd.txt", "abc"}, "abcd", std::nullopt},
    // 90h is É in code page 850; É and é are the same letter in two cases.
    {"AccentsFoldToo", {"\xC3\xA9" "clair.txt", "\xC3\x89" "CLAIR.TXT"}, "\x90" "clair.txt", "\xC3\x89" "CLAIR.TXT"},
    // An overlong form is no UTF-8, and no spelling of a DOS name.
    {"NotUtf8IsNoMatch", {"\xC1\x81"}, "A", std::nullopt},
};
class ListingTest : public testing::TestWithParam<ListingCase> {};

// The listing is passed in by hand because a test cannot choose the order in which a real folder
// lists its files.
TEST_P(ListingTest, NamesTheEntryDosOpens)
{
    const ListingCase& c = GetParam();
    EXPECT_EQ(MatchEntry(c.listing, c.component), c.entry);
}

INSTANTIATE_TEST_SUITE_P(Dos, ListingTest, testing::ValuesIn(ListingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Through DOS itself, on the host's own listing.
TEST_F(DosFiles, OfNamesEqualButForCaseTheFirstInByteOrderOpens)
{
    // Each file holds the first two letters of its own name, so the bytes read tell which one
    // opened. Two are needed: "Abcd" and "ABCD" both start with 'A'.
    for (const char* name : {"abCD", "ABCD", "aBcD", "Abcd"}) dir.File(name, {uint8_t(name[0]), uint8_t(name[1])});
    TestMachine machine(Profile());
    machine.StartProgram();
    const Regs r = Open("abcd");
    ASSERT_FALSE(Carry(r)) << "DOS error " << r.AX;
    Read(r.AX, 2);
    EXPECT_EQ(PeekB(BufferAt), 'A');
    EXPECT_EQ(PeekB(BufferAt + 1), 'B');
}

// Handles 0 to 4 are taken from the start, so fifteen opens use 5 to 19 and fill the twenty
// entries of a DOS handle table. The next open gives error 4. Closing the last handle leaves its
// number as the only free one, so the open after that must return it.
TEST_F(DosFiles, FifteenFilesThenNoHandleLeft)
{
    TestMachine machine(Profile());
    machine.StartProgram();
    uint16_t last = 0;
    for (int i = 0; i < 15; ++i) {
        const Regs r = Open("Keyzone.pcx");
        ASSERT_FALSE(Carry(r)) << "open " << i;
        last = r.AX;
    }
    Regs r = Open("Keyzone.pcx");
    EXPECT_TRUE(Carry(r));
    EXPECT_EQ(r.AX, 4);
    EXPECT_FALSE(Carry(Int21(0x3E00, last)));
    r = Open("Keyzone.pcx");
    EXPECT_FALSE(Carry(r));
    EXPECT_EQ(r.AX, last);
}

TEST_F(DosFiles, ReadOnlyHostFileRefusesWriteAccess)
{
    // Permission bits do not hold root back, so the refusal could not be seen.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
    std::filesystem::permissions(std::filesystem::path(dir.Root()) / "Keyzone.pcx", std::filesystem::perms::owner_read);
    TestMachine machine(Profile());
    machine.StartProgram();
    const Regs r = Open("Keyzone.pcx", 2);
    EXPECT_TRUE(Carry(r));
    EXPECT_EQ(r.AX, 5);
    // The same file still opens for reading, so the refusal came from the access code and not from
    // the name.
    EXPECT_FALSE(Carry(Open("Keyzone.pcx", 0)));
}

// None of the 200 bytes is a zero. The answer is error 3, not the 2 that a well-formed but missing
// name gets.
TEST_F(DosFiles, NameWithoutTerminatorIsRefused)
{
    TestMachine machine(Profile());
    machine.StartProgram();
    for (uint32_t i = 0; i < 200; ++i) PokeB(NameAt + i, 'A');
    const Regs r = Int21(0x3D00, 0, 0, NameAt.off, NameAt);
    EXPECT_TRUE(Carry(r));
    EXPECT_EQ(r.AX, 3);
}

class DosReadTest : public testing::Test {
protected:
    // Called by each test and not by the constructor, so that a test can set up its profile first;
    // the directory is overwritten here. The file has to exist before it is opened, and the
    // program has to be started before the first DOS call. The handle goes into a member because
    // ASSERT_FALSE needs a function returning void.
    void Build(MachineProfile p = {})
    {
        // Byte i of the file is i % 251, so a byte read back shows which offset it came from.
        dir.File("data.bin", HostDir::Counting(1000));
        p.directory = dir.Root();
        machine = std::make_unique<TestMachine>(p);
        machine->StartProgram();
        const Regs r = Open("DATA.BIN");
        ASSERT_FALSE(Carry(r));
        handle = r.AX;
    }
    // The signed offset travels as two halves in CX:DX: -768 is FFFFFD00h, so CX is FFFFh and DX
    // is FD00h. The new position comes back in DX:AX; 70000 is 11170h, so DX is 1 and AX is 1170h.
    uint32_t Seek(uint8_t from, int32_t offset)
    {
        const Regs r = Int21(uint16_t(0x4200 | from), handle, uint16_t(uint32_t(offset) >> 16), uint16_t(offset));
        EXPECT_FALSE(Carry(r));
        return uint32_t(r.DX) << 16 | r.AX;
    }
    HostDir dir;
    // Declared after dir, so it is destroyed before it and the machine never outlives its folder.
    std::unique_ptr<TestMachine> machine;
    uint16_t handle = 0;
};

// A read that meets the end is short, not an error: of 1000 bytes the second call gets 1000 - 600
// = 400, and a read at the end gives 0 with carry clear.
TEST_F(DosReadTest, ReadsIntoMemoryAndStopsAtTheEnd)
{
    Build();
    Regs r = Read(handle, 600);
    EXPECT_FALSE(Carry(r));
    EXPECT_EQ(r.AX, 600);
    EXPECT_EQ(PeekB(BufferAt + 599), 599 % 251);
    r = Read(handle, 600);
    EXPECT_FALSE(Carry(r));
    EXPECT_EQ(r.AX, 400);
    EXPECT_EQ(PeekB(BufferAt), 600 % 251);
    EXPECT_EQ(PeekB(BufferAt + 399), 999 % 251);
    r = Read(handle, 10);
    EXPECT_FALSE(Carry(r));
    EXPECT_EQ(r.AX, 0);
}

TEST_F(DosReadTest, ReadIntoTheVideoWindowLandsInItsBank)
{
    Build();
    Regs w;
    // VBE function 4F05h moves the window to position 2. With the default 64 KiB granularity,
    // A000:0100 then maps to video memory offset 2 * 10000h + 100h, and bank 0 must stay
    // untouched.
    w.AX = 0x4F05;
    w.DX = 2;
    Intr(0x10, w);
    const Regs r = Int21(0x3F00, handle, 16, 0x0100, FarPtr{0xA000, 0});
    EXPECT_EQ(r.AX, 16);
    EXPECT_EQ(machine->Vram()[2 * 0x10000 + 0x100 + 15], 15);
    EXPECT_EQ(machine->Vram()[0x100 + 15], 0);
}

struct SeekCase {
    const char* name;
    uint8_t from;
    int32_t offset;
    uint32_t position;
};
// The test reads 100 bytes first, so "current" is 100: 20 on gives 120 and 30 back gives 70. From
// the end, 1000 - 768 = 232. Seeking past the end succeeds; only the read after it returns
// nothing.
const SeekCase SeekCases[] = {
    {"FromStart", 0, 300, 300},
    {"FromCurrent", 1, 20, 120},   // after reading 100
    {"BackFromCurrent", 1, -30, 70},
    {"FromEnd", 2, 0, 1000},
    {"BackFromEnd", 2, -768, 232},
    {"PastTheEnd", 0, 70000, 70000},
};
class DosSeekTest : public DosReadTest, public testing::WithParamInterface<SeekCase> {};

TEST_P(DosSeekTest, MovesTheFilePosition)
{
    const SeekCase& c = GetParam();
    Build();
    Read(handle, 100);
    EXPECT_EQ(Seek(c.from, c.offset), c.position);
    const Regs r = Read(handle, 1);
    if (c.position < 1000) {
        EXPECT_EQ(r.AX, 1);
        EXPECT_EQ(PeekB(BufferAt), c.position % 251);
    } else {
        EXPECT_EQ(r.AX, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Dos, DosSeekTest, testing::ValuesIn(SeekCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DosReadTest, ReadFaultAfterTheReadableBytes)
{
    MachineProfile p;
    p.readFault = 10;
    Build(p);
    // The fill marks bytes that no read has written. Of the ten readable bytes the first read
    // takes four; the second asks for ten, gets bytes 4 to 9 at BufferAt + 0 to + 5, and then
    // fails.
    for (uint32_t i = 0; i < 16; ++i) PokeB(BufferAt + i, 0xEE);
    Regs r = Read(handle, 4);
    EXPECT_FALSE(Carry(r));
    EXPECT_EQ(r.AX, 4);
    r = Read(handle, 10);
    EXPECT_TRUE(Carry(r));
    EXPECT_EQ(r.AX, 30);  // read fault: device error 19 + critical error 11
    EXPECT_EQ(PeekB(BufferAt + 5), 9);     // bytes 4 to 9 came through
    EXPECT_EQ(PeekB(BufferAt + 6), 0xEE);  // byte 10 never did
    r = Read(handle, 1);
    EXPECT_TRUE(Carry(r));
    EXPECT_EQ(r.AX, 30);
}

// The count runs over bytes read through all handles, not over a position in one file: after 100
// bytes from the first handle only 50 are left, so 100 from the second fail although its own
// position starts at 0.
TEST_F(DosReadTest, ReadFaultCountsOverEveryFile)
{
    MachineProfile p;
    p.readFault = 150;
    Build(p);
    EXPECT_EQ(Read(handle, 100).AX, 100);
    const Regs other = Open("data.bin");
    ASSERT_FALSE(Carry(other));
    const Regs r = Read(other.AX, 100);
    EXPECT_TRUE(Carry(r));
    EXPECT_EQ(r.AX, 30);
}

TEST_F(DosReadTest, ClosedHandleIsInvalid)
{
    Build();
    EXPECT_FALSE(Carry(Int21(0x3E00, handle)));
    for (uint16_t function : {0x3E00, 0x3F00, 0x4200}) {
        const Regs r = Int21(function, handle, 1, BufferAt.off, BufferAt);
        EXPECT_TRUE(Carry(r)) << std::hex << function;
        EXPECT_EQ(r.AX, 6);
    }
    // Handle 19 is within the table but was never opened; it gives the same error 6 as a closed
    // one.
    const Regs r = Int21(0x3F00, 19, 1, BufferAt.off, BufferAt);
    EXPECT_EQ(r.AX, 6);
}

// AL holds the vector number and DS:DX the handler. Entry 9 lies at 9 * 4 = 24h, offset first and
// low byte first, so 1000:0123 is stored as 23 01 00 10.
TEST(DosVectors, SetVectorWritesTheTable)
{
    TestMachine machine;
    machine.StartProgram();
    Int21(0x2509, 0, 0, 0x0123, FarPtr{0x1000, 0});
    EXPECT_EQ(machine.Vector(9), (FarPtr{0x1000, 0x0123}));
    EXPECT_EQ(machine.Peek(9 * 4), 0x23);
    EXPECT_EQ(machine.Peek(9 * 4 + 3), 0x10);
}

TEST(DosEnd, EndsTheProgramWithTheCodeInAl)
{
    TestMachine machine;
    const ProgramEnd end = machine.Run([] { Int21(0x4C07); });
    EXPECT_EQ(end.kind, EndKind::Exit);
    EXPECT_EQ(end.code, 7);
}

struct HostErrorCase {
    const char* name;
    int hostErrno;
    bool reading;
    uint16_t dosError;
};
// The reading flag is shown to matter for EIO: 30, a read fault, during a read and 31, a general
// failure, elsewhere.
const HostErrorCase HostErrorCases[] = {
    {"MissingFile", ENOENT, false, 2},
    {"MissingDirectory", ENOTDIR, false, 3},
    {"TooManyFilesInTheProcess", EMFILE, false, 4},
    {"TooManyFilesInTheSystem", ENFILE, false, 4},
    {"AccessRefused", EACCES, false, 5},
    {"ReadOnlyFileSystem", EROFS, false, 5},
    {"DirectoryOpenedAsFile", EISDIR, false, 5},
    {"DiskFaultWhileReading", EIO, true, 30},
    {"DiskFaultElsewhere", EIO, false, 31},
};
class HostErrorTest : public testing::TestWithParam<HostErrorCase> {};

TEST_P(HostErrorTest, BecomesTheDosErrorNumber)
{
    const HostErrorCase& c = GetParam();
    EXPECT_EQ(DosErrorFromHost(c.hostErrno, c.reading), c.dosError);
}

INSTANTIATE_TEST_SUITE_P(Dos, HostErrorTest, testing::ValuesIn(HostErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
