/*
 * Tests the KDE backend, which edits a kdeglobals text file. SetKConfigEntry rewrites one key
 * inside the [KDE] group of a file's text and keeps every other byte. KdeMouseSettings writes
 * clamped wheel lines and double-click times into such a file. The parameterized cases pin down
 * where a key is replaced, inserted or appended. The fixture checks the file's contents,
 * permissions, link target and failure cases under XDG_CONFIG_HOME. CreateDesktopMouseSettings is
 * checked to reach kdeglobals only when the current desktop is KDE.
 */
#include "platform/linux/KdeMouseSettings.h"

#include "../ScopedEnvironment.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace qv {
namespace {

namespace fs = std::filesystem;
using Result = MouseSettingResult;

// One edit case: Name becomes the test's suffix, Before is the text given to SetKConfigEntry, and
// After is the exact text expected back.
struct EditCase {
    const char* Name;
    const char* Before;
    const char* After;
};

class SetKConfigEntryTest : public ::testing::TestWithParam<EditCase> {};

// Every case sets WheelScrollLines=5 in group KDE, so only where the key lands differs between
// cases.
TEST_P(SetKConfigEntryTest, SetsTheKeyAndKeepsEverythingElse) {
    EXPECT_EQ(SetKConfigEntry(GetParam().Before, "KDE", "WheelScrollLines", "5"), GetParam().After);
}

// The cases pin down these rules. A key with spaces around it is rewritten without them. A new key
// goes after the group's last entry but before any blank separating line. A missing group is
// appended after a blank line. \r\n endings are copied from the file. A missing final newline
// stays missing on replacement, but an appended group ends with one. "[KDE][Sub]" is a different
// group, and comments and lookalike keys do not match. Every repeated [KDE] group is updated,
// while a missing key goes only into the first.
INSTANTIATE_TEST_SUITE_P(
    Edits, SetKConfigEntryTest,
    ::testing::Values(
        EditCase{"EmptyFile", "", "[KDE]\nWheelScrollLines=5\n"},
        EditCase{"ReplacesInPlace",
                 "[General]\nfont=Noto\n\n[KDE]\nSingleClick=false\nWheelScrollLines=3\n"
                 "widgetStyle=Breeze\n\n[Icons]\nTheme=breeze\n",
                 "[General]\nfont=Noto\n\n[KDE]\nSingleClick=false\nWheelScrollLines=5\n"
                 "widgetStyle=Breeze\n\n[Icons]\nTheme=breeze\n"},
        EditCase{"SpacesAroundKey", "[KDE]\n  WheelScrollLines = 9\nx=1\n",
                 "[KDE]\nWheelScrollLines=5\nx=1\n"},
        EditCase{"AddsAtTheEndOfTheGroupBeforeItsBlankLine",
                 "[KDE]\nSingleClick=false\n\n[Icons]\nTheme=breeze\n",
                 "[KDE]\nSingleClick=false\nWheelScrollLines=5\n\n[Icons]\nTheme=breeze\n"},
        EditCase{"AddsRightAfterAnEmptyGroupHeader", "[KDE]\n[Icons]\nTheme=breeze\n",
                 "[KDE]\nWheelScrollLines=5\n[Icons]\nTheme=breeze\n"},
        EditCase{"AppendsAMissingGroup", "[General]\nfont=Noto\n",
                 "[General]\nfont=Noto\n\n[KDE]\nWheelScrollLines=5\n"},
        EditCase{"AppendsToAFileWithoutFinalNewline", "[General]\nfont=Noto",
                 "[General]\nfont=Noto\n\n[KDE]\nWheelScrollLines=5\n"},
        EditCase{"KeepsAMissingFinalNewlineMissing", "[KDE]\nWheelScrollLines=1",
                 "[KDE]\nWheelScrollLines=5"},
        EditCase{"SameKeyInOtherGroupsIsLeftAlone",
                 "[KDE][Sub]\nWheelScrollLines=1\n[Mouse]\nWheelScrollLines=2\n",
                 "[KDE][Sub]\nWheelScrollLines=1\n[Mouse]\nWheelScrollLines=2\n\n[KDE]\n"
                 "WheelScrollLines=5\n"},
        EditCase{"CommentsAndLookalikeKeysStay",
                 "[KDE]\n# WheelScrollLines=1\nWheelScrollLinesX=2\nWheelScrollLines[$i]=3\n",
                 "[KDE]\n# WheelScrollLines=1\nWheelScrollLinesX=2\nWheelScrollLines[$i]=3\n"
                 "WheelScrollLines=5\n"},
        EditCase{"EveryOccurrenceInRepeatedGroups",
                 "[KDE]\nWheelScrollLines=1\n[A]\nk=v\n[KDE]\nWheelScrollLines=2\n",
                 "[KDE]\nWheelScrollLines=5\n[A]\nk=v\n[KDE]\nWheelScrollLines=5\n"},
        EditCase{"AddsToTheFirstOfRepeatedGroups", "[KDE]\na=1\n[A]\nk=v\n[KDE]\nb=2\n",
                 "[KDE]\na=1\nWheelScrollLines=5\n[A]\nk=v\n[KDE]\nb=2\n"},
        EditCase{"WindowsLineEndingsStay", "[KDE]\r\na=1\r\n\r\n[B]\r\nc=2\r\n",
                 "[KDE]\r\na=1\r\nWheelScrollLines=5\r\n\r\n[B]\r\nc=2\r\n"},
        EditCase{"WindowsLineEndingsForANewGroup", "[B]\r\nc=2\r\n",
                 "[B]\r\nc=2\r\n\r\n[KDE]\r\nWheelScrollLines=5\r\n"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Binary mode returns \r\n and a missing final newline byte for byte.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file lies in the sandboxed configuration folder, never the user's.
struct KdeGlobalsFixture : ::testing::Test {
    // Members are built in declaration order, so File is derived from Folder before Kde receives
    // it. XDG_CONFIG_HOME must be set, since the path is built from its value.
    fs::path Folder = fs::path(std::getenv("XDG_CONFIG_HOME")) / "kde-test";
    fs::path File = Folder / "kdeglobals";
    KdeMouseSettings Kde{File};
    // Removing the folder both before and after keeps each test from seeing another's file.
    void SetUp() override { fs::remove_all(Folder); }
    void TearDown() override { fs::remove_all(Folder); }
};

TEST_F(KdeGlobalsFixture, CreatesTheFileAndClampsValues) {
    // Guards against writing into a real configuration folder when XDG_CONFIG_HOME is not inside
    // the sandbox home.
    ASSERT_TRUE(fs::path(std::getenv("XDG_CONFIG_HOME"))
                    .string()
                    .starts_with(test::SandboxHome().string()));
    struct Case {
        int Lines, DoubleClick;
        const char* Expected;
    };
    // All rows write the same file, so later rows replace the lines in place, and the key order
    // comes from the first row. Clamping turns 0 lines into 1 and 100 ms into 200, and 65535 hits
    // the upper limits of 10 and 900.
    const Case cases[] = {
        {4, 550, "[KDE]\nWheelScrollLines=4\nDoubleClickInterval=550\n"},
        {0, 100, "[KDE]\nWheelScrollLines=1\nDoubleClickInterval=200\n"},
        {65535, 65535, "[KDE]\nWheelScrollLines=10\nDoubleClickInterval=900\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Kde.SetWheelScrollLines(c.Lines), Result::Applied);
        EXPECT_EQ(Kde.SetDoubleClickTime(c.DoubleClick), Result::Applied);
        EXPECT_EQ(ReadText(File), c.Expected);
    }
    // A file the backend creates is readable and writable by its owner alone.
    EXPECT_EQ(fs::status(File).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(KdeGlobalsFixture, KeepsOtherGroupsKeysAndPermissions) {
    fs::create_directories(Folder);
    test::WriteFileText(File, "[General]\nColorScheme=BreezeDark\n\n[KDE]\nDoubleClickInterval=400\n"
                    "LookAndFeelPackage=org.kde.breezedark.desktop\n");
    fs::permissions(File, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The existing DoubleClickInterval is replaced where it stands. The missing WheelScrollLines
    // goes after the group's last entry. The group-read bit set beforehand survives the rewrite.
    EXPECT_EQ(Kde.SetDoubleClickTime(300), Result::Applied);
    EXPECT_EQ(Kde.SetWheelScrollLines(7), Result::Applied);
    EXPECT_EQ(ReadText(File),
              "[General]\nColorScheme=BreezeDark\n\n[KDE]\nDoubleClickInterval=300\n"
              "LookAndFeelPackage=org.kde.breezedark.desktop\n"
              "WheelScrollLines=7\n");
    EXPECT_EQ(fs::status(File).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(KdeGlobalsFixture, EditsTheFileALinkPointsAt) {
    fs::create_directories(Folder / "dotfiles");
    test::WriteFileText(Folder / "dotfiles" / "kdeglobals", "[KDE]\nx=1\n");
    // The relative link resolves from the folder holding it; the edit must land in the target
    // while the link itself remains.
    fs::create_symlink("dotfiles/kdeglobals", File);
    EXPECT_EQ(Kde.SetWheelScrollLines(2), Result::Applied);
    EXPECT_TRUE(fs::is_symlink(File));
    EXPECT_EQ(ReadText(Folder / "dotfiles" / "kdeglobals"), "[KDE]\nx=1\nWheelScrollLines=2\n");
}

TEST_F(KdeGlobalsFixture, UnusableFilesFailAndStayUntouched) {
    fs::create_directories(Folder);
    // One byte over kMaxKdeGlobalsSize makes the backend refuse the file, and the unchanged size
    // shows it was not rewritten.
    const std::string huge(kMaxKdeGlobalsSize + 1, 'a');
    test::WriteFileText(File, huge);
    EXPECT_EQ(Kde.SetWheelScrollLines(3), Result::Failed);
    EXPECT_EQ(fs::file_size(File), huge.size());

    fs::remove(File);
    // A folder standing where the file should be also fails and is left in place.
    fs::create_directory(File);
    EXPECT_EQ(Kde.SetDoubleClickTime(500), Result::Failed);
    EXPECT_TRUE(fs::is_directory(File));
}

TEST_F(KdeGlobalsFixture, PointerSettingsAreNotKdeGlobals) {
    EXPECT_EQ(Kde.SetPointerSpeed(10), Result::Unsupported);
    EXPECT_EQ(Kde.SetAcceleration(1), Result::Unsupported);
    // Pointer settings have no kdeglobals key, so neither call may create the file.
    EXPECT_FALSE(fs::exists(File));
}

TEST(CreateDesktopMouseSettings, TheRunningDesktopDecidesWhereValuesGo) {
    // The file CreateDesktopMouseSettings edits sits directly under XDG_CONFIG_HOME, not in the
    // fixture's subfolder.
    const fs::path file = fs::path(std::getenv("XDG_CONFIG_HOME")) / "kdeglobals";
    struct Case {
        const char* Desktop;
        Result WheelLines;
        bool KdeGlobalsWritten;
    };
    const Case cases[] = {
        {"KDE", Result::Applied, true},
        {"XFCE", Result::Unsupported, false},
        {"", Result::Unsupported, false},
    };
    for (const Case& c : cases) {
        test::ScopedEnvironment environment;
        environment.Set("XDG_CURRENT_DESKTOP", c.Desktop);
        // DISPLAY is unset so no X11 backend is chosen, which is why acceleration is Unsupported
        // in every case.
        environment.Set("DISPLAY", std::nullopt);
        // Removing the file first lets the existence check tell whether this case wrote it.
        fs::remove(file);
        const auto desktop = CreateDesktopMouseSettings();
        EXPECT_EQ(desktop->SetWheelScrollLines(6), c.WheelLines) << c.Desktop;
        EXPECT_EQ(desktop->SetAcceleration(1), Result::Unsupported) << "no display: no X11";
        EXPECT_EQ(fs::exists(file), c.KdeGlobalsWritten) << c.Desktop;
    }
    fs::remove(file);
}

} // namespace
} // namespace qv
