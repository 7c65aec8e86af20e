// tests/errors/file_open_test.cpp: the default extension, the open through the file layer
// with its access mode kept, and the report of a failed open.
#include <optional>
#include <string>
#include <vector>

#include "errors/file_open.h"
#include "platform/runtime.h"
#include "tests/common/host_dir.h"
#include "tests/errors/errors_fixture.h"

namespace {

// Default extensions are checked on strings alone, then opens run against a host folder on an
// emulated machine, and finally the I/O results are handed to CheckFileResult. The tests that need
// a file put it in the folder before BootIn starts the machine there. OpenWithDefaultExt completes
// the caller's name and returns the result without ending the program. CheckFileResult returns on
// zero and otherwise ends the run with a report, so those calls go through EndOf.
struct ExtCase {
    const char* name;
    CountedString before, ext, after;
};
void PrintTo(const ExtCase& c, std::ostream* os) { *os << c.name; }
// 253 letters leave room for the dot and one letter of the extension before the name reaches 255
// characters.
const CountedString LongName = Letters(253);
// A dot counts only after the last backslash. The extension is cut to four characters before a
// missing dot is added, so "abcdef" gives ".abcd", while ".abcde" spends one of the four on its
// dot and gives ".abc".
const ExtCase ExtCases[] = {
    {"NameWithExtensionUnchanged", "Keyzone.pcx"_cp, "pcx"_cp, "Keyzone.pcx"_cp},
    {"DotAdded", "PHOTO"_cp, "pcx"_cp, "PHOTO.pcx"_cp},
    {"DotOfTheExtensionUsed", "PHOTO"_cp, ".pcx"_cp, "PHOTO.pcx"_cp},
    {"DotInADirectoryDoesNotCount", "D:\\IMAGES.V2\\PHOTO"_cp, "pcx"_cp, "D:\\IMAGES.V2\\PHOTO.pcx"_cp},
    {"TrailingDotCounts", "PHOTO."_cp, "pcx"_cp, "PHOTO."_cp},
    {"ExtensionInAPathUnchanged", "D:\\IMAGES\\PHOTO.BMP"_cp, "pcx"_cp, "D:\\IMAGES\\PHOTO.BMP"_cp},
    {"DriveIsPartOfTheName", "D:PHOTO"_cp, "pcx"_cp, "D:PHOTO.pcx"_cp},
    {"SixLettersKeepFour", "PHOTO"_cp, "abcdef"_cp, "PHOTO.abcd"_cp},
    {"DotAndFiveLettersKeepThree", "PHOTO"_cp, ".abcde"_cp, "PHOTO.abc"_cp},
    {"CutTo255", LongName, "pcx"_cp, LongName + ".p"_cp},
};
class AddDefaultExtTest : public testing::TestWithParam<ExtCase> {};

TEST_P(AddDefaultExtTest, CompletesTheLastComponent)
{
    const ExtCase& c = GetParam();
    // AddDefaultExt changes its argument in place, so it works on a copy of the shared case.
    CountedString name = c.before;
    AddDefaultExt(name, c.ext);
    EXPECT_EQ(Bytes(name), Bytes(c.after));
}

INSTANTIATE_TEST_SUITE_P(FileOpen, AddDefaultExtTest, testing::ValuesIn(ExtCases),
    [](const auto& info) { return std::string(info.param.name); });

// A host directory of its own per test, holding the files the test puts there.
class FileOpenTest : public ErrorsTest {
protected:
    void SetUp() override {}  // no machine yet: each test boots in its folder with BootIn

    // With openError set, the machine answers opens with that DOS error even if the file exists;
    // without it, the folder decides.
    void BootIn(std::optional<uint8_t> openError = std::nullopt)
    {
        MachineProfile p;
        p.directory = dir_.Root();
        p.openError = openError;
        Boot(p);
    }
    void PutFile(const std::string& name, const std::string& bytes) const
    {
        dir_.File(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    // AX of every INT 21h open (3Dh) since the log was enabled.
    std::vector<uint16_t> Opens()
    {
        std::vector<uint16_t> ax;
        // Only the high byte is compared, so the low byte with the access mode stays in the
        // result: 3D40h is an open with mode 40h.
        for (const CallRecord& r : M().CallLog())
            if (r.kind == CallKind::Int && r.port == 0x21 && Hi(r.value) == 0x3D) ax.push_back(r.value);
        return ax;
    }

    HostDir dir_;
};

TEST_F(FileOpenTest, OpensUnderTheCompletedNameWithTheAccessModeKept)
{
    PutFile("PHOTO.PCX", "abc");
    BootIn();
    // Enabled after the boot, so that the log holds the opens of this test alone.
    M().EnableCallLog(true);
    FileVar f;
    CountedString name = "photo"_cp;
    EXPECT_EQ(OpenWithDefaultExt(f, 0, name, "pcx"_cp), 0);
    EXPECT_EQ(Bytes(name), "photo.pcx");
    EXPECT_EQ(Bytes(f.name), "photo.pcx");
    EXPECT_TRUE(f.open);
    // With records of one byte, FileSize counts bytes: 3 for "abc".
    EXPECT_EQ(f.recordSize, 1);
    EXPECT_EQ(FileSize(f), 3);
    // A later open by anyone uses the mode set here.
    FileVar g;
    Assign(g, "PHOTO.PCX"_cp);
    Reset(g, 1);
    EXPECT_EQ(IOResult(), 0);
    EXPECT_EQ(FileMode, 0);
    // The second open names no mode. Had the first one put the starting mode 2 back, this entry
    // would be 3D02h.
    EXPECT_EQ(Opens(), (std::vector<uint16_t>{0x3D00, 0x3D00}));
}

TEST_F(FileOpenTest, TheFileLayerStartsReadWrite)
{
    PutFile("A.DAT", "x");
    BootIn();
    M().EnableCallLog(true);
    FileVar f;
    Assign(f, "A.DAT"_cp);
    Reset(f, 1);
    EXPECT_EQ(IOResult(), 0);
    FileVar g;
    CountedString name = "A.DAT"_cp;
    // 40h sets sharing bits above a read-only access code, and the whole byte must reach DOS
    // unmasked. The name already has a dot, so "pcx" is not used.
    EXPECT_EQ(OpenWithDefaultExt(g, 0x40, name, "pcx"_cp), 0);
    EXPECT_EQ(Opens(), (std::vector<uint16_t>{0x3D02, 0x3D40}));
}

struct OpenFailCase {
    const char* name;
    std::optional<uint8_t> openError;
    uint8_t result;
};
void PrintTo(const OpenFailCase& c, std::ostream* os) { *os << c.name; }
// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// beside the fixture's.
class OpenFailTest : public FileOpenTest, public testing::WithParamInterface<OpenFailCase> {};

TEST_P(OpenFailTest, ComesBackAsTheIoResultWithoutEndingTheProgram)
{
    PutFile("Keyzone.pcx", "x");
    BootIn(GetParam().openError);
    FileVar f;
    // The forced errors use a file that exists, so the failure can come only from openError; the
    // other case asks for a name that is not in the folder.
    CountedString name = GetParam().openError ? "Keyzone"_cp : "Absent"_cp;
    // Empty until the open returns, so a call that never came back is not mistaken for result 0.
    std::optional<uint8_t> result;
    EXPECT_FALSE(EndOf([&] { result = OpenWithDefaultExt(f, 0, name, "pcx"_cp); }));
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(Bytes(name), GetParam().openError ? "Keyzone.pcx" : "Absent.pcx");
    EXPECT_EQ(IOResult(), 0) << "the result was read, so it is cleared";
}

const OpenFailCase OpenFailCases[] = {
    {"MissingFile", std::nullopt, 2},
    {"DriveNotReady", 152, 152},
    {"AccessDenied", 5, 5},
    // DOS answers device faults as 19 plus the critical error, which the library turns
    // into 150 plus it: no DOS answer can give the I/O results 19 to 31 themselves.
    {"DeviceFaultNumberComesBackAsItsCriticalError", 19, 150},
    {"LastIoResult", 255, 255},
};
INSTANTIATE_TEST_SUITE_P(FileOpen, OpenFailTest, testing::ValuesIn(OpenFailCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileOpenTest, MissingPictureGivesTheFileReportAndItsErrorAsExitCode)
{
    // The folder is left empty on purpose: the open then gives 2, which travels through
    // CheckFileResult into the text and the exit code.
    BootIn();
    FileVar f;
    CountedString name = "Keyzone.pcx"_cp;
    const uint8_t result = OpenWithDefaultExt(f, 0, name, "pcx"_cp);
    const auto end = EndOf([&] { CheckFileResult(result, "l'affichage d'une image PCX"_cp, name); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, EndKind::Exit);
    // The I/O result replaces the start-up exit code of 1.
    EXPECT_EQ(end->code, 2);
    ExpectScreen({{0, 0, "Erreur lors de l'affichage d'une image PCX :"_cp, 12},
                  {1, 0, "└> "_cp, 15}, {1, 3, "Fichier introuvable."_cp, 7},
                  {2, 0, "(fichier:'Keyzone.pcx')"_cp, 13}});
    ExpectCursor(0, 4);
}

TEST_F(ErrorsTest, CheckFileResultOfZeroReturnsAndTouchesNothing)
{
    // On labelled rows even a written blank would show, which it would not on a cleared screen.
    LabelRows();
    M().EnableCallLog(true);
    EXPECT_FALSE(EndOf([] { CheckFileResult(0, "l'affichage d'une image PCX"_cp, "Keyzone.pcx"_cp); }));
    EXPECT_EQ(FatalExitCode, 1);
    EXPECT_TRUE(M().CallLog().empty()) << "no mode set, no cursor write";
    // Scrolled by 0 means that every row must still hold its own letter in attribute 1Eh.
    ExpectScreen({}, 0);
    // A report that follows is none of CheckFileResult's, so it exits with 1.
    const auto end = EndOf([] { FatalError("l'affichage d'une image PCX"_cp, "Format inconnu"_cp); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->code, 1);
}

TEST_F(ErrorsTest, CheckFileResultOfAnUnknownErrorNamesItsNumber)
{
    const auto end = EndOf([] { CheckFileResult(4, "l'affichage d'une image PCX"_cp, "Keyzone.pcx"_cp); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->kind, EndKind::Exit);
    EXPECT_EQ(end->code, 4);
    // The code stays in the variable after the end, which shows that CheckFileResult sets it
    // rather than passing it straight to the exit.
    EXPECT_EQ(FatalExitCode, 4);
    ExpectScreen({{0, 0, "Erreur lors de l'affichage d'une image PCX :"_cp, 12},
                  {1, 0, "└> "_cp, 15}, {1, 3, "Erreur inconnue (=4)."_cp, 7},
                  {2, 0, "(fichier:'Keyzone.pcx')"_cp, 13}});
    ExpectCursor(0, 4);
}

// 68 characters of the name fill the detail row exactly; the rest is left out.
TEST_F(ErrorsTest, CheckFileResultShowsTheFirst68CharactersOfTheName)
{
    // The frame takes 10 characters before the name and 2 after it, so 68 fill the 80 columns. The
    // name is cut before it is framed: cutting the finished detail instead would lose the closing
    // quote.
    const CountedString name = Letters(70);
    const auto end = EndOf([&] { CheckFileResult(3, Letters(70, 'k'), name); });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->code, 3);
    ExpectScreen({{0, 0, "Erreur lors de "_cp, 12}, {0, 15, Letters(63, 'k'), 12}, {0, 78, " :"_cp, 12},
                  {1, 0, "└> "_cp, 15}, {1, 3, "Chemin ou partie du chemin introuvable."_cp, 7},
                  {2, 0, "(fichier:'"_cp, 13}, {2, 10, Part(name, 0, 68), 13}, {2, 78, "')"_cp, 13}});
    ExpectCursor(0, 4);
}

}  // namespace
