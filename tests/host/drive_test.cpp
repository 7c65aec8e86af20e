// Where keyzone finds drive C: by itself: the current folder when DOS finds the picture
// there, else the picture of an installation beside the executable, never the
// executable's own folder (a build tree's root).
#include <gtest/gtest.h>

#include "host/common/drive.h"
#include "tests/common/host_dir.h"

namespace {

namespace fs = std::filesystem;

enum class Chosen { Current, Installed };

struct DriveCase {
    const char* name;
    const char* inCurrent;     // a file put in the current folder, or null
    bool currentEntryIsDir;    // that name as a folder instead
    bool installed;            // <prefix>/share/keyzone exists
    bool pictureBesideExe;     // <prefix>/bin/Keyzone.pcx, as in a build root
    bool executableKnown;
    Chosen expected;
};
const DriveCase DriveCases[] = {
    {"PictureHere", "Keyzone.pcx", false, true, false, true, Chosen::Current},
    {"PictureHereInAnyCase", "KEYZONE.PCX", false, true, false, true, Chosen::Current},
    {"NoPictureHereTakesTheInstalledOne", nullptr, false, true, false, true, Chosen::Installed},
    {"OtherFilesHereDoNotCount", "Keyzone.bmp", false, true, false, true, Chosen::Installed},
    {"AFolderNamedLikeThePictureIsNoPicture", "Keyzone.pcx", true, true, false, true, Chosen::Installed},
    {"NothingInstalledStaysHere", nullptr, false, false, false, true, Chosen::Current},
    {"TheExecutablesOwnFolderIsNeverTaken", nullptr, false, false, true, true, Chosen::Current},
    {"UnknownExecutableStaysHere", nullptr, false, true, false, false, Chosen::Current},
};
class DefaultDriveTest : public testing::TestWithParam<DriveCase> {};

TEST_P(DefaultDriveTest, ChoosesTheFolderThatHoldsThePicture)
{
    const DriveCase& c = GetParam();
    const HostDir current;
    const HostDir prefix;
    if (c.inCurrent && c.currentEntryIsDir) current.Dir(c.inCurrent);
    else if (c.inCurrent) current.File(c.inCurrent, {10, 5, 1, 8});
    if (c.installed) prefix.Dir("share/keyzone");
    if (c.pictureBesideExe) prefix.File("bin/Keyzone.pcx", {10, 5, 1, 8});
    const fs::path executable = c.executableKnown ? fs::path(prefix.Root()) / "bin" / "keyzone" : fs::path();

    const std::string drive = DefaultDrive(current.Root(), executable, "Keyzone.pcx");
    if (c.expected == Chosen::Current) {
        EXPECT_EQ(drive, current.Root());
    } else {
        // Spelt without the "..", so that messages and the drive read plainly.
        EXPECT_EQ(drive, (fs::path(prefix.Root()) / "share" / "keyzone").string());
        EXPECT_TRUE(fs::is_directory(drive));
    }
}

INSTANTIATE_TEST_SUITE_P(Drive, DefaultDriveTest, testing::ValuesIn(DriveCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunningExecutable, IsThisTestProgram)
{
    EXPECT_EQ(RunningExecutable().filename(), "host_tests");
    EXPECT_TRUE(RunningExecutable().is_absolute());
}

}  // namespace
