// tests/firmware/profile_test.cpp: the machine profile text that frontends hand on, and
// what each key does to a machine built with it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "case_name.h"
#include "pc/test_machine.h"
#include "platform/interrupts.h"
#include "platform/runtime.h"
#include "tests/common/host_dir.h"
#include "tests/common/result_check.h"

namespace {

// Feeds comma-separated key=value text to ApplyProfileText and checks either the MachineProfile it
// leaves or the one-line error it fails with. A key that the text does not name keeps its value,
// so the cases start from a default profile, whose values the first test pins down. Some tests
// then build a TestMachine from the profile and look for the setting in BIOS memory, the free heap
// or the font; the profile has to be filled in before the machine is constructed. ProfileText goes
// the other way, and its output is read into a second default profile to show that the settings
// survive.
TEST(ProfileDefaults, AreTheDocumentedMachine)
{
    const MachineProfile p;
    EXPECT_EQ(p.vbeVersion, 0x0200);
    std::vector<uint16_t> standard;
    // 100h to 11Bh are 28 modes, and 150h follows them. The vectors are compared element by
    // element, so the order counts too.
    for (uint16_t m = 0x100; m <= 0x11B; ++m) standard.push_back(m);
    standard.push_back(0x150);
    EXPECT_EQ(p.modes, standard);
    EXPECT_EQ(p.startMode, 3);
    EXPECT_EQ(p.heapBytes, 409600u);
    EXPECT_EQ(p.biosFlags, 0x20);
    // These three are optional values: the check is that they are absent, which is not the same as
    // zero.
    EXPECT_FALSE(p.readFault);
    EXPECT_FALSE(p.openError);
    EXPECT_FALSE(p.refusedMode);
    EXPECT_EQ(p.granularityKiB, 64);
    EXPECT_EQ(p.windowA, 0x07);
    EXPECT_EQ(p.windowB, 0x00);
    EXPECT_TRUE(p.windowFunction);
    EXPECT_FALSE(p.romFont);
}

struct TextCase {
    const char* name;
    const char* text;
    // Looks only at the fields its case is about.
    std::function<bool(const MachineProfile&)> holds;
};
// Mode numbers, BIOS flags and windows are read as hexadecimal, so "70" is 70h; heap, read-fault
// and open-error are decimal. A version packs its major number in the high byte: 1.2 is 0102h. The
// heap limit 458752 is 448 KiB. "read-fault=0" must leave a value present, as an empty optional
// does not compare equal to 0. Modes are separated by colons because a comma ends the value.
const TextCase TextCases[] = {
    {"Empty", "", [](const MachineProfile& p) { return p.vbeVersion == 0x0200 && p.heapBytes == 409600; }},
    {"NoVbe", "vbe=none", [](const MachineProfile& p) { return p.vbeVersion == 0; }},
    {"Vbe10", "vbe=1.0", [](const MachineProfile& p) { return p.vbeVersion == 0x0100; }},
    {"Vbe11", "vbe=1.1", [](const MachineProfile& p) { return p.vbeVersion == 0x0101; }},
    {"Vbe12", "vbe=1.2", [](const MachineProfile& p) { return p.vbeVersion == 0x0102; }},
    {"Vbe30", "vbe=3.0", [](const MachineProfile& p) { return p.vbeVersion == 0x0300; }},
    {"ModesInTheirOrder", "modes=150:101:11b",
     [](const MachineProfile& p) { return p.modes == std::vector<uint16_t>{0x150, 0x101, 0x11B}; }},
    {"ModesEmpty", "modes=", [](const MachineProfile& p) { return p.modes.empty(); }},
    {"HexWithTrailingH", "start-mode=101h", [](const MachineProfile& p) { return p.startMode == 0x101; }},
    {"HexWithLeading0x", "start-mode=0x101", [](const MachineProfile& p) { return p.startMode == 0x101; }},
    {"HexBare", "start-mode=8003", [](const MachineProfile& p) { return p.startMode == 0x8003; }},
    {"HeapDecimal", "heap=255", [](const MachineProfile& p) { return p.heapBytes == 255; }},
    {"HeapAtTheLimit", "heap=458752", [](const MachineProfile& p) { return p.heapBytes == 458752; }},
    {"BiosFlags", "bios-flags=70", [](const MachineProfile& p) { return p.biosFlags == 0x70; }},
    {"ReadFault", "read-fault=128", [](const MachineProfile& p) { return p.readFault == 128u; }},
    {"ReadFaultZero", "read-fault=0", [](const MachineProfile& p) { return p.readFault == 0u; }},
    {"OpenError", "open-error=161", [](const MachineProfile& p) { return p.openError == 161; }},
    {"Refuse", "refuse=150", [](const MachineProfile& p) { return p.refusedMode == 0x150; }},
    {"Granularity", "granularity=4", [](const MachineProfile& p) { return p.granularityKiB == 4; }},
    {"GranularityZero", "granularity=0", [](const MachineProfile& p) { return p.granularityKiB == 0; }},
    {"Windows", "window-a=03,window-b=05h",
     [](const MachineProfile& p) { return p.windowA == 0x03 && p.windowB == 0x05; }},
    {"NoWindowFunction", "winfunc=0", [](const MachineProfile& p) { return !p.windowFunction; }},
    {"SeveralKeys", "vbe=1.2,modes=101,heap=100",
     [](const MachineProfile& p) {
         return p.vbeVersion == 0x0102 && p.modes == std::vector<uint16_t>{0x101} && p.heapBytes == 100;
     }},
    {"LastKeyWins", "heap=1,heap=2", [](const MachineProfile& p) { return p.heapBytes == 2; }},
};
class ProfileTextTest : public testing::TestWithParam<TextCase> {};

// The profile is new for each case, so "Empty" finds the defaults and no case sees what another
// one set.
TEST_P(ProfileTextTest, SetsTheKey)
{
    MachineProfile p;
    EXPECT_TRUE(Succeeded(ApplyProfileText(p, GetParam().text)));
    EXPECT_TRUE(GetParam().holds(p));
}

INSTANTIATE_TEST_SUITE_P(Profile, ProfileTextTest, testing::ValuesIn(TextCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadTextCase {
    const char* name;
    const char* text;
    const char* named;  // what the error must mention
};
// Several cases sit just past a limit: heap 458753 is one byte over, and "10000" and
// "bios-flags=100" are hexadecimal, one more than 16 and 8 bits hold. 99999999999 does not fit 32
// bits and must be refused, not wrapped into range. FFFF is a valid 16-bit number, but it ends a
// VBE mode list and so cannot stand inside one.
const BadTextCase BadTextCases[] = {
    {"UnknownKey", "colour=3", "colour"},
    {"NoEquals", "vbe", "vbe"},
    {"UnknownVersion", "vbe=1.3", "1.3"},
    {"HeapTooLargeToFit", "heap=458753", "458753"},
    {"HeapNotANumber", "heap=lots", "lots"},
    {"HeapOverflowing", "heap=99999999999", "99999999999"},
    {"ModeNotHex", "modes=150:xyz", "xyz"},
    {"ModeListEndInTheList", "modes=150:FFFF:101", "FFFF"},
    {"EmptyModeBetweenColons", "modes=150::101", "modes"},
    {"TrailingColon", "modes=150:", "modes"},
    {"ModeTooLarge", "start-mode=10000", "10000"},
    {"BiosFlagsAboveAByte", "bios-flags=100", "100"},
    {"OpenErrorZeroIsNoError", "open-error=0", "open-error"},
    {"OpenErrorAboveAByte", "open-error=256", "256"},
    {"ReadFaultNegative", "read-fault=-1", "-1"},
    {"WinFuncNotAFlag", "winfunc=2", "winfunc"},
    {"RefuseEmpty", "refuse=", "refuse"},
    {"BadKeyAfterGoodOne", "vbe=2.0,speed=9", "speed"},
};
class BadProfileTextTest : public testing::TestWithParam<BadTextCase> {};

TEST_P(BadProfileTextTest, IsOneLineNamingIt)
{
    MachineProfile p;
    const std::string error = FailureOf(ApplyProfileText(p, GetParam().text));
    // Some cases expect the key in the message and others the offending value, so the test
    // searches for a fragment and does not compare the whole line.
    EXPECT_NE(error.find(GetParam().named), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Profile, BadProfileTextTest, testing::ValuesIn(BadTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileModes, MoreThanTheRomHoldsIsRefused)
{
    // One mode and 1024 more make 1025. The text is only 9 + 4 * 1024 = 4105 characters, far below
    // the length limit, so it is the number of modes that is refused.
    std::string text = "modes=100";
    for (int i = 0; i < 1024; ++i) text += ":101";
    MachineProfile p;
    EXPECT_FALSE(ApplyProfileText(p, text));
}

// The bound holds for any text, even one of entries each valid, and is said in one line.
TEST(ProfileText, LongerThan64KiBIsRefusedWhole)
{
    std::string text = "vbe=2.0";
    while (text.size() < MaxProfileText) text += ",vbe=2.0";
    // The loop overshoots, and the cut lands just after a comma: 7 + 8 * 8191 = 65535 characters
    // of whole entries, then the comma. Taking the text up to the last comma leaves only complete
    // entries, which must still be accepted.
    text.resize(MaxProfileText);
    MachineProfile p;
    EXPECT_TRUE(Succeeded(ApplyProfileText(p, text.substr(0, text.rfind(',')))));
    // Brings the text to 65537 characters, one over the limit.
    text += "0";
    // A mark that is no result of "vbe=2.0": had even the first entry been applied before the
    // refusal, the field would read 0200h.
    p.vbeVersion = 0;
    EXPECT_EQ(FailureOf(ApplyProfileText(p, text)), "machine profile: longer than 65536 characters");
    EXPECT_EQ(p.vbeVersion, 0) << "nothing applied";
}

// The byte at 417h (0040:0017) is the BIOS keyboard flag byte. The second machine, built without
// the text, shows that 70h came from the profile and not from the start-up itself.
TEST(ProfileBiosFlags, AreTheFlagByteAtPowerOn)
{
    MachineProfile p;
    ASSERT_TRUE(Succeeded(ApplyProfileText(p, "bios-flags=70")));
    TestMachine machine(p);
    EXPECT_EQ(machine.Peek(0x417), 0x70);
    TestMachine standard;
    EXPECT_EQ(standard.Peek(0x417), 0x20);
}

// 12345 is no multiple of 16, so a heap rounded to whole paragraphs would show up here.
TEST(ProfileHeap, IsTheFreeCountAtProgramStart)
{
    MachineProfile p;
    ASSERT_TRUE(Succeeded(ApplyProfileText(p, "heap=12345")));
    TestMachine machine(p);
    machine.StartProgram();
    EXPECT_EQ(MemAvail(), 12345u);
}

// rom-font: a font file read whole when the profile is applied, refused otherwise.
class ProfileRomFont : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir.Root() + "/" + name; }
    // Writes a file whose byte i is i % 251 and returns its full path, ready to be put after
    // "rom-font=".
    std::string Font(const std::string& name, std::size_t bytes) const
    {
        dir.File(name, HostDir::Counting(bytes));
        return Path(name);
    }
    HostDir dir;
};

TEST_F(ProfileRomFont, ReadsTheWholeFileAndKeepsItsPath)
{
    const std::string path = Font("font.bin", 2048);
    MachineProfile p;
    // The key stands between two others, so the test also shows that the path ends at the comma
    // and that the keys on both sides are still applied.
    ASSERT_TRUE(Succeeded(ApplyProfileText(p, "vbe=1.2,rom-font=" + path + ",heap=100")));
    // Has to stop the test on failure, because the lines below dereference the optional.
    ASSERT_TRUE(p.romFont);
    EXPECT_EQ(p.romFont->path, path);
    const std::vector<uint8_t> counting = HostDir::Counting(2048);
    EXPECT_TRUE(std::equal(counting.begin(), counting.end(), p.romFont->glyphs.begin()));
    EXPECT_EQ(p.vbeVersion, 0x0102);
    EXPECT_EQ(p.heapBytes, 100u);
}

// The text carries the path and not the glyphs, so the second ApplyProfileText reads the file
// again and the file must still be there. A profile without a font writes no rom-font key at all.
TEST_F(ProfileRomFont, ComesBackFromTheProfileText)
{
    MachineProfile p;
    ASSERT_TRUE(Succeeded(ApplyProfileText(p, "rom-font=" + Font("font.bin", 2048))));
    MachineProfile again;
    ASSERT_TRUE(Succeeded(ApplyProfileText(again, ProfileText(p))));
    ASSERT_TRUE(again.romFont);
    EXPECT_EQ(again.romFont->path, p.romFont->path);
    EXPECT_EQ(again.romFont->glyphs, p.romFont->glyphs);
    EXPECT_EQ(ProfileText(MachineProfile{}).find("rom-font"), std::string::npos);
}

struct BadFontCase {
    const char* name;
    const char* value;    // %s stands for the scratch folder
    const char* named;    // what the one line must say besides the key
};
// The size must be exactly 2048 bytes, 256 characters of 8 rows, so one byte fewer and one more
// are both tried. Opening a FIFO for reading normally blocks until a writer comes, so that case
// would hang if the file type were not settled without waiting.
const BadFontCase BadFontCases[] = {
    {"Missing", "%s/none.bin", "No such file"},
    {"OneByteShort", "%s/2047.bin", "2047 bytes"},
    {"OneByteOver", "%s/2049.bin", "2049 bytes"},
    {"EmptyFile", "%s/0.bin", "0 bytes"},
    {"AFolder", "%s/folder", "not a regular file"},
    {"AFifoIsNotWaitedOn", "%s/fifo", "not a regular file"},
    {"NoPath", "", "2048 bytes"},
    {"ControlByteInThePath", "%s/font\x1b.bin", "control"},
    // The comma ends the value, as it ends every value: the file tried is the path up to it.
    {"CommaInThePath", "%s/a,b.bin", "root/a: cannot open"},
};
class BadRomFontTest : public ProfileRomFont, public testing::WithParamInterface<BadFontCase> {};

// All the files are made for every case, since each test has a scratch folder of its own.
// "a,b.bin" is a font of the right size, so its case can fail only because of the comma.
TEST_P(BadRomFontTest, IsOneLineNamingIt)
{
    Font("2047.bin", 2047);
    Font("2049.bin", 2049);
    Font("0.bin", 0);
    Font("a,b.bin", 2048);
    dir.Dir("folder");
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0600), 0);
    std::string value = GetParam().value;
    // The case without a path has no %s, and its value stays empty.
    if (const std::size_t at = value.find("%s"); at != std::string::npos) value.replace(at, 2, dir.Root());
    MachineProfile p;
    const std::string error = FailureOf(ApplyProfileText(p, "rom-font=" + value));
    EXPECT_NE(error.find(GetParam().named), std::string::npos) << error;
    EXPECT_NE(error.find("machine profile"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // The rejected path holds an escape byte, which must not be copied raw into a message that may
    // end up on a terminal.
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Profile, BadRomFontTest, testing::ValuesIn(BadFontCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Function 1130h of interrupt 10h returns a font pointer in ES:BP: BH 3 asks for the 8 by 8 font
// and BH 4 for its upper 128 characters, which begin 128 * 8 = 1024 bytes into the file.
TEST_F(ProfileRomFont, IsWhatTheBiosHandsOut)
{
    MachineProfile p;
    ASSERT_TRUE(Succeeded(ApplyProfileText(p, "rom-font=" + Font("font.bin", 2048))));
    TestMachine machine(p);
    machine.StartProgram();
    const std::vector<uint8_t> counting = HostDir::Counting(2048);
    for (const uint8_t half : {0x03, 0x04}) {
        Regs r;
        r.AX = 0x1130;
        r.BX = uint16_t(half << 8);
        Intr(0x10, r);
        const FarPtr font{r.ES, r.BP};
        const std::size_t first = half == 0x03 ? 0 : 128 * 8;
        // For BH 3 the comparison runs over all 2048 bytes, past the lower half, so the upper half
        // must follow directly in memory; for BH 4 it covers the remaining 1024.
        for (std::size_t i = 0; first + i < 2048; ++i)
            ASSERT_EQ(PeekB(font + uint32_t(i)), counting[first + i]) << "BH=" << int(half) << " byte " << i;
    }
}

// A recording's header carries the machine as ProfileText writes it: read back, it is the
// same machine, every key of it, mode numbers of four digits included.
TEST(ProfileText, ReadsBackAsTheSameMachine)
{
    // Each key given here gets a value other than its default, so one that ProfileText left out or
    // wrote in the wrong base would show up as a difference below.
    MachineProfile p;
    ASSERT_TRUE(Succeeded(ApplyProfileText(p, "vbe=3.0,modes=101:4101:FFFE,start-mode=1234,refuse=4101,heap=1000,"
                                              "bios-flags=7,read-fault=5,open-error=2,granularity=4,window-a=3,"
                                              "window-b=5,winfunc=0")));
    MachineProfile back;
    ASSERT_TRUE(Succeeded(ApplyProfileText(back, ProfileText(p)))) << ProfileText(p);
    EXPECT_EQ(back.vbeVersion, 0x0300);
    EXPECT_EQ(back.modes, (std::vector<uint16_t>{0x101, 0x4101, 0xFFFE}));
    EXPECT_EQ(back.startMode, 0x1234);
    EXPECT_EQ(back.refusedMode, 0x4101);
    EXPECT_EQ(back.heapBytes, 1000u);
    EXPECT_EQ(back.biosFlags, 0x07);
    EXPECT_EQ(back.readFault, 5u);
    EXPECT_EQ(back.openError, 2);
    EXPECT_EQ(back.granularityKiB, 4);
    EXPECT_EQ(back.windowA, 0x03);
    EXPECT_EQ(back.windowB, 0x05);
    EXPECT_FALSE(back.windowFunction);
}

}  // namespace
