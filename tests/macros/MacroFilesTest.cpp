// Macro files: one 892-byte record image per macro, named after the macro, in
// the macro folder and nowhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "MacroNotation.h"
#include "TempDir.h"
#include "macros/MacroFiles.h"
#include "macros/uiMacroClassUnit.h"
#include "profiles/ProfileFolders.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::MakeLibrary;
using test::MakeMacro;
using test::ReadFileBytes;
using test::SameBytes;
using test::TempDir;
using test::WriteFileBytes;

// Collects the bare file names of the folder's direct entries, so the set shows exactly what lies
// in it. The throwing directory_iterator makes a missing folder fail the test.
std::set<std::string> EntriesOf(const fs::path& AFolder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(AFolder))
        names.insert(Utf8FromPath(entry.path().filename()));
    return names;
}

// Starts from a zeroed record. A failed load is reported through EXPECT and still returns that
// zeroed record.
TMACROKEYINFO FromFile(const fs::path& AFile) {
    auto record = ZeroRecord<TMACROKEYINFO>();
    EXPECT_TRUE(LoadMacroFromFile(AFile, record)) << AFile;
    return record;
}

// Runs once with and once without a trailing separator. A folder path ending in "/" must still put
// the files into the same folder.
TEST(MacroFilesTest, WritesOneRecordImagePerMacro) {
    for (const std::string separator : {"", "/"}) {
        TempDir temp;
        TMACROKEYINFO b = MakeMacro(u"B", "A+ d10 A-");
        b.nLoopCount = 4;
        b.nMacroIndex = 1;
        b.Version = 259;
        // Slot 100 lies past the count of 3, yet the file must hold it, since each file is
        // compared below with the record's full ToImage image.
        b.MacroList[100] = MakeDelayAction(1234); // behind the count, still written
        const TMACROKEYINFOLIST list = MakeLibrary({MakeMacro(u"A"), b, MakeMacro(u"C", "b1+")});

        fs::path macros = temp / "Macros";
        // path's += appends text without a separator, so the second round passes ".../Macros/".
        macros += separator;
        const MacroFileResult result = SaveMacroKeyInfoListToMacroFiles(list, macros);

        ASSERT_TRUE(result.Ok()) << result.Error.message();
        EXPECT_EQ(result.FilesWritten, 3);
        EXPECT_EQ(EntriesOf(temp / "Macros"),
                  (std::set<std::string>{"A.macro", "B.macro", "C.macro"}));
        for (int i = 0; i < 3; ++i) {
            const std::string name(1, static_cast<char>('A' + i));
            const auto bytes = ReadFileBytes(temp / "Macros" / (name + ".macro"));
            // Each file must equal its record's image byte for byte, version and header included.
            EXPECT_EQ(bytes, ToImage(list.MacroInfos[i])) << name;
        }
#ifndef _WIN32 // Windows has no file modes
        // The mode is masked with perms::all before comparing, so only the permission bits are
        // checked against kMacroFilePermissions.
        EXPECT_EQ(fs::status(temp / "Macros" / "B.macro").permissions() & fs::perms::all,
                  kMacroFilePermissions);
#endif
    }
}

// An empty library succeeds with zero files, and the folder is not even created.
TEST(MacroFilesTest, AnEmptyLibraryWritesNothingAndCreatesNoFolder) {
    TempDir temp;
    const MacroFileResult result =
        SaveMacroKeyInfoListToMacroFiles(MakeLibrary({}), temp / "Macros");
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.FilesWritten, 0);
    EXPECT_FALSE(fs::exists(temp / "Macros"));
}

// A stored count of 400 must not read past the record. Only kMacroLibraryCapacity records are
// written, and the distinct names "Ma", "Mb" and so on give one file each.
TEST(MacroFilesTest, ACountBeyondTheRecordWritesOnlyItsSlots) {
    TempDir temp;
    TMACROKEYINFOLIST list = MakeLibrary({});
    for (int i = 0; i < kMacroLibraryCapacity; ++i)
        WriteText(list.MacroInfos[i].szMacroName, u"M" + std::u16string(1, u'a' + i));
    list.nMacroInfoCount = 400;
    const MacroFileResult result = SaveMacroKeyInfoListToMacroFiles(list, temp.path());
    EXPECT_TRUE(result.Ok());
    EXPECT_EQ(result.FilesWritten, kMacroLibraryCapacity);
    EXPECT_EQ(EntriesOf(temp.path()).size(), static_cast<std::size_t>(kMacroLibraryCapacity));
}

// Two records with one name map to one file. The later record is written last, so the file holds
// B+.
TEST(MacroFilesTest, SameNameWritesOneFileTheLaterRecordWins) {
    TempDir temp;
    const TMACROKEYINFOLIST list =
        MakeLibrary({MakeMacro(u"Twin", "A+"), MakeMacro(u"Twin", "B+")});
    ASSERT_TRUE(SaveMacroKeyInfoListToMacroFiles(list, temp.path()).Ok());
    EXPECT_EQ(EntriesOf(temp.path()), std::set<std::string>{"Twin.macro"});
    EXPECT_EQ(test::Notation(FromFile(temp / "Twin.macro")), "B+");
}

TEST(MacroFilesTest, FailuresStopTheWritingAndNameWhatFailed) {
    TempDir temp;
    const TMACROKEYINFOLIST list = MakeLibrary({MakeMacro(u"A"), MakeMacro(u"B"), MakeMacro(u"C")});

    // The folder's parent is missing: only one level is created.
    const fs::path deep = temp / "missing" / "Macros";
    // Only the last level of the folder path is created. With "missing" absent the save fails on
    // the folder itself, writes nothing and leaves no "missing" behind.
    MacroFileResult result = SaveMacroKeyInfoListToMacroFiles(list, deep);
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.File, deep);
    EXPECT_EQ(result.FilesWritten, 0);
    EXPECT_FALSE(fs::exists(temp / "missing"));

    // A folder standing where B's file belongs: A stays written, C is not tried.
    fs::create_directory(temp / "B.macro");
    // Files are written in order and the first failure stops the run: A is written, B fails on the
    // folder in its way, and C is never tried. File names the path that failed.
    result = SaveMacroKeyInfoListToMacroFiles(list, temp.path());
    EXPECT_FALSE(result.Ok());
    EXPECT_EQ(result.File, temp / "B.macro");
    EXPECT_EQ(result.FilesWritten, 1);
    EXPECT_EQ(EntriesOf(temp.path()), (std::set<std::string>{"A.macro", "B.macro"}));

    // A file standing where the folder belongs.
    WriteFileBytes(temp / "plain", {1, 2, 3});
    // When a regular file stands in the folder's place, both the bulk save and WriteNewMacroFile
    // fail.
    EXPECT_FALSE(SaveMacroKeyInfoListToMacroFiles(list, temp / "plain").Ok());
    EXPECT_FALSE(WriteNewMacroFile(temp / "plain", u"New").Ok());
}

// An empty folder path is refused by both functions with invalid_argument.
TEST(MacroFilesTest, AnEmptyFolderIsRefusedRatherThanTheRoot) {
    const MacroFileResult result =
        SaveMacroKeyInfoListToMacroFiles(MakeLibrary({MakeMacro(u"A")}), {});
    EXPECT_EQ(result.Error, std::errc::invalid_argument);
    EXPECT_EQ(WriteNewMacroFile({}, u"A").Error, std::errc::invalid_argument);
}

// WriteNewMacroFile overwrites an existing file with a zeroed record that carries only the name.
TEST(NewMacroFileTest, ReplacesAnExistingFileByAnEmptyNamedRecord) {
    TempDir temp;
    ASSERT_TRUE(
        SaveMacroKeyInfoListToMacroFiles(MakeLibrary({MakeMacro(u"Taken", "A+ A-")}), temp.path())
            .Ok());

    const MacroFileResult result = WriteNewMacroFile(temp.path(), u"Taken");

    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.File, temp / "Taken.macro");
    auto expected = ZeroRecord<TMACROKEYINFO>();
    WriteText(expected.szMacroName, u"Taken");
    EXPECT_EQ(ReadFileBytes(temp / "Taken.macro"), ToImage(expected));
}

// The 60 units are cut to 50 in both the record and the file name. The name is all ASCII, so the
// UTF-8 file name is simply the first 50 letters.
TEST(NewMacroFileTest, ALongNameIsCutToFiftyUnitsInRecordAndFileName) {
    TempDir temp;
    std::u16string typed;
    for (int i = 0; i < 60; ++i)
        typed += static_cast<char16_t>(u'a' + i % 26);
    const MacroFileResult result = WriteNewMacroFile(temp / "New", typed);
    ASSERT_TRUE(result.Ok());

    const std::string expectedName(typed.begin(), typed.begin() + 50);
    EXPECT_EQ(EntriesOf(temp / "New"), std::set<std::string>{expectedName + ".macro"});
    EXPECT_EQ(ReadText(FromFile(temp / "New" / (expectedName + ".macro")).szMacroName),
              typed.substr(0, 50));
}

// One name row: the macro name as typed and the file name it must map to, in UTF-8.
struct HostileName {
    const char* Title;
    std::u16string Name;
    std::string FileName;
};

class HostileNameTest : public ::testing::TestWithParam<HostileName> {};

// The macro folder lies inside a parent that must stay untouched.
TEST_P(HostileNameTest, FilesStayDirectlyInTheMacroFolder) {
    const HostileName& c = GetParam();
    TempDir temp;
    const fs::path folder = temp / "Macros";

    // MacroFileName alone must produce the expected file name. The save and the new-file path are
    // then checked against the same name.
    EXPECT_EQ(MacroFileName(c.Name), PathFromUtf8(c.FileName));

    const MacroFileResult saved =
        SaveMacroKeyInfoListToMacroFiles(MakeLibrary({MakeMacro(c.Name, "A+ A-")}), folder);
    ASSERT_TRUE(saved.Ok()) << saved.Error.message();
    EXPECT_EQ(EntriesOf(folder), std::set<std::string>{c.FileName});
    const TMACROKEYINFO stored = FromFile(folder / PathFromUtf8(c.FileName));
    // Only the file name is made safe. The record's name stays as MakeMacro stored it.
    EXPECT_EQ(ReadText(stored.szMacroName), ReadText(MakeMacro(c.Name).szMacroName))
        << "the record keeps the name";

    // The saved file is removed first, so the single entry seen afterwards can only come from
    // WriteNewMacroFile.
    fs::remove(folder / PathFromUtf8(c.FileName));
    const MacroFileResult created = WriteNewMacroFile(folder, c.Name);
    ASSERT_TRUE(created.Ok()) << created.Error.message();
    EXPECT_EQ(created.File.parent_path(), folder);
    EXPECT_EQ(EntriesOf(folder), std::set<std::string>{c.FileName});

    // The parent holds nothing but the Macros folder, so no file landed beside or above it.
    EXPECT_EQ(EntriesOf(temp.path()), std::set<std::string>{"Macros"});
}

// "/" and "\" become "_", and so does each control character, 0x7F and 0x85 included:
// "a\nb\tc\x1f\x7f\x85" gives "a_b_c___". "." and ".." only gain ".macro", so they never name a
// folder. The name ends at its first NUL, so nothing after it reaches the path. The cut to 50
// units comes first, so 50 n's followed by "/x" keep only the n's. Other characters are written in
// UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileNameTest,
    ::testing::Values(
        HostileName{"Dot", u".", "..macro"}, HostileName{"DotDot", u"..", "...macro"},
        HostileName{"Empty", u"", ".macro"},
        HostileName{"ParentPath", u"../escaped", ".._escaped.macro"},
        HostileName{"AbsolutePath", u"/tmp/x", "_tmp_x.macro"},
        HostileName{"Backslash", u"..\\x", ".._x.macro"},
        HostileName{"NulEndsTheName", std::u16string(u"ok\0/../../x", 11), "ok.macro"},
        HostileName{"NulFirst", std::u16string(u"\0../x", 5), ".macro"},
        HostileName{"ControlCharacters", u"a\nb\tc\x1f\x7f\x85", "a_b_c___.macro"},
        HostileName{"SeparatorAfterFiftyUnits", std::u16string(50, u'n') + u"/x",
                    std::string(50, 'n') + ".macro"},
        HostileName{"NonAscii", u"Mak\u00e9ro \u5b8f", "Mak\xc3\xa9ro \xe5\xae\x8f.macro"}),
    [](const auto& info) { return std::string(info.param.Title); });

// The golden file lies under QUORVANE_TEST_DATA. Reading it must fill each field at its offset,
// and writing the record back must reproduce the file byte for byte.
TEST(LoadMacroFileTest, ReadsAGoldenFileWithTheFieldsAtTheirOffsets) {
    const fs::path golden = fs::path(QUORVANE_TEST_DATA) / "macros" / "golden.macro";
    auto record = ZeroRecord<TMACROKEYINFO>();
    ASSERT_TRUE(LoadMacroFromFile(golden, record));
    EXPECT_EQ(test::Notation(record), "A+ d10 A- b257+ b257-");
    EXPECT_EQ(record.nAutoAddDelay, 1);
    EXPECT_EQ(record.nLoopCount, 2);
    EXPECT_EQ(record.nMacroIndex, 4);
    EXPECT_EQ(record.MacroUse, 9);
    EXPECT_EQ(ReadText(record.szMacroName), u"Golden \u5b8f");
    // The golden record carries the one accepted version, 259.
    EXPECT_TRUE(IsValidMacroVersion(record));
    EXPECT_EQ(record.HaveErrors, 1);
    EXPECT_EQ(record.ErrorCount, 3);
    EXPECT_EQ(ToImage(record), ReadFileBytes(golden)) << "read and written byte for byte";
}

// The record is filled with 0xAB first, so bytes a load leaves alone are visible. A missing file
// or a folder gives false and leaves the record untouched. A 10-byte file gives true and replaces
// only the first 10 bytes. A longer file fills the whole record and the extra 500 bytes are
// ignored, and the static TuiMacroClass form behaves the same way.
TEST(LoadMacroFileTest, ShortLongAndMissingFiles) {
    TempDir temp;
    auto original = ZeroRecord<TMACROKEYINFO>();
    std::memset(&original, 0xAB, sizeof original);

    TMACROKEYINFO record = original;
    EXPECT_FALSE(LoadMacroFromFile(temp / "missing.macro", record));
    EXPECT_FALSE(LoadMacroFromFile(temp.path(), record)) << "a folder is no macro file";
    EXPECT_TRUE(SameBytes(record, original));

    WriteFileBytes(temp / "short.macro", std::vector<std::uint8_t>(10, 0x11));
    EXPECT_TRUE(LoadMacroFromFile(temp / "short.macro", record));
    const auto image = ToImage(record);
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.begin() + 10),
              std::vector<std::uint8_t>(10, 0x11));
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin() + 10, image.end()),
              std::vector<std::uint8_t>(kMacroKeyInfoSize - 10, 0xAB));

    std::vector<std::uint8_t> longer(kMacroKeyInfoSize + 500, 0x22);
    WriteFileBytes(temp / "long.macro", longer);
    EXPECT_TRUE(TuiMacroClass::LoadMacroFromFile(temp / "long.macro", record));
    EXPECT_EQ(ToImage(record), std::vector<std::uint8_t>(kMacroKeyInfoSize, 0x22));
}

// Only exactly 259 is valid. 0x01030000 carries 0x0103, which is 259, in its upper 16 bits and
// must still be refused, as must the neighbours 258 and 260.
TEST(LoadMacroFileTest, OnlyVersion259IsValid) {
    TMACROKEYINFO record = MakeMacro(u"Versioned");
    for (const std::uint32_t version : {0u, 258u, 260u, 0x01030000u, 259u}) {
        record.Version = version;
        EXPECT_EQ(TuiMacroClass::IsValidMacroVersion(record), version == 259) << version;
    }
}

} // namespace
} // namespace qv
