// The factory profile set and state record, byte for byte, and the language a
// new state record starts with.
#include <gtest/gtest.h>

#include <string>

#include "ByteExpectation.h"
#include "profiles/NativePath.h"
#include "profiles/ProfileFactory.h"
#include "profiles/pubunit_larkspur.h"

namespace qv {
namespace {

using test::ByteRun;
using test::Bytes;
using test::LE16;
using test::LE32;
using test::Utf16Z;

// The group record is a 12-byte head, five 6190-byte entries ending at byte 30962, and two unnamed
// bytes; the state record is the five entries, a 16-bit value at 30950, the language byte at 30952
// and one unnamed byte.
constexpr std::size_t kGroupSize = 30964;
constexpr std::size_t kStateSize = 30954;
constexpr std::size_t kEntrySize = 6190;

// Only single digits work here; the tests pass 1 to 5.
std::u16string Number(int n) {
    return std::u16string(1, static_cast<char16_t>(u'0' + n));
}

// The set's named values for a folder whose texts fit their fields.
std::vector<ByteRun> ProfileSetRuns(std::u16string_view folder) {
    // The head holds three 32-bit values: 0, 0 and 1.
    std::vector<ByteRun> runs = {{0, LE32(0)}, {4, LE32(0)}, {8, LE32(1)}};
    for (int n = 0; n < 5; ++n) {
        // Entry n begins at 12 + 6190n; entry 2, for example, begins at 12392.
        const std::size_t at = 12 + kEntrySize * static_cast<std::size_t>(n);
        const std::u16string macroFolder = std::u16string(folder) + kNativePathSeparator +
                                           u"LK3Profile" + Number(n + 1) + u"_Macros";
        runs.push_back({at, LE16(0)});
        // Each folder text and the registry path get 2048 bytes, 1024 UTF-16 units: profile folder
        // at +2, registry path at +2050, file name at +4098, macro folder at +4140 until +6188,
        // where one zero byte ends the named part.
        runs.push_back({at + 2, Utf16Z(folder)});
        runs.push_back({at + 2050, Utf16Z(u"software\\Quorvanegmmouse")});
        runs.push_back({at + 4098, Utf16Z(u"LK3Profile" + Number(n + 1) + u".pfd")});
        runs.push_back({at + 4140, Utf16Z(macroFolder)});
        runs.push_back({at + 6188, {0}});
    }
    return runs;
}

// Spaces and a non-ASCII letter check that the folder is stored as UTF-16 text unchanged.
const std::u16string kFolder = u"/home/anna/Dokumente/Gaming Mouse Quorvane é";

TEST(FactoryProfileSet, IsZeroExceptTheFactoryValues) {
    const Bytes image = ToImage(MakeFactoryProfileSet(kFolder));
    Bytes expected(kGroupSize);
    test::Apply(expected, ProfileSetRuns(kFolder));
    // Every byte not named by the runs must be zero.
    EXPECT_TRUE(test::SameImage(image, expected));
}

TEST(FactoryProfileSet, RestoreKeepsWhatItDoesNotName) {
    TProfileSettingGroup group{};
    // Starting from a patterned image instead of zeros shows that every byte outside the runs
    // survives the restore.
    const Bytes before = test::PatternImage(kGroupSize, 3);
    FromImage(before, group);
    // True means every folder text fit its field.
    EXPECT_TRUE(ApplyFactoryProfileSet(group, kFolder));
    Bytes expected = before;
    test::Apply(expected, ProfileSetRuns(kFolder));
    EXPECT_TRUE(test::SameImage(ToImage(group), expected));
}

// Folder texts must fit their 1024-unit fields whole; a cut path would name a
// different folder, so a text that does not fit is stored empty.
struct FolderCase {
    std::size_t folderLength;
    bool fits;
    bool profileFolderStored;
    bool macroFolderStored;
};

class FactoryProfileSetFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FactoryProfileSetFolder, StoresOnlyWholeFolders) {
    const FolderCase& c = GetParam();
    const std::u16string folder(c.folderLength, u'd');
    const std::u16string macroFolder = JoinNativePath(folder, u"LK3Profile3_Macros");
    auto group = ZeroRecord<TProfileSettingGroup>();
    // Old text is planted first, so a folder that does not fit must clear the field, not leave it.
    WriteText(group.ProfileSettingList[2].ProfileFolder, u"old");
    WriteText(group.ProfileSettingList[2].MacroFolder, u"old");

    // The profile folder fits up to 1023 units and the macro folder, 19 units longer, up to 1004;
    // so 1005 stores only the profile folder and 1024 stores neither, and any text that does not
    // fit makes the call return false.
    EXPECT_EQ(ApplyFactoryProfileSet(group, folder), c.fits);

    const TPROFILESETTINGINFO& entry = group.ProfileSettingList[2];
    EXPECT_EQ(ReadText(entry.ProfileFolder), c.profileFolderStored ? folder : u"");
    EXPECT_EQ(ReadText(entry.MacroFolder), c.macroFolderStored ? macroFolder : u"");
    // The file name is short and is written whatever the folder length.
    EXPECT_EQ(ReadText(entry.ProfileFileName), u"LK3Profile3.pfd");
}

// "LK3Profile3_Macros" and its separator take 19 units; every text keeps one
// unit for its terminator.
INSTANTIATE_TEST_SUITE_P(Lengths, FactoryProfileSetFolder,
                         ::testing::Values(FolderCase{1004, true, true, true},
                                           FolderCase{1005, false, true, false},
                                           FolderCase{1023, false, true, false},
                                           FolderCase{1024, false, false, false},
                                           FolderCase{1025, false, false, false}));

TEST(FactoryProfileSet, EmptyFolderGivesBareMacroFolderNames) {
    // With an empty folder the macro folder is the bare name, with no leading separator.
    const TProfileSettingGroup group = MakeFactoryProfileSet(u"");
    EXPECT_EQ(ReadText(group.ProfileSettingList[0].ProfileFolder), u"");
    EXPECT_EQ(ReadText(group.ProfileSettingList[0].MacroFolder), u"LK3Profile1_Macros");
}

struct JoinCase {
    std::u16string folder;
    std::u16string joined;
};

class NativePathJoin : public ::testing::TestWithParam<JoinCase> {};

TEST_P(NativePathJoin, AddsOneSeparatorWhereNeeded) {
    // A separator is added only when the folder is not empty and does not already end with one.
    EXPECT_EQ(JoinNativePath(GetParam().folder, u"x"), GetParam().joined);
}

const std::u16string kSep(1, kNativePathSeparator);

INSTANTIATE_TEST_SUITE_P(Folders, NativePathJoin,
                         ::testing::Values(JoinCase{u"a", u"a" + kSep + u"x"},
                                           JoinCase{u"a" + kSep, u"a" + kSep + u"x"},
                                           JoinCase{kSep, kSep + u"x"}, JoinCase{u"", u"x"}));

std::vector<ByteRun> StateRuns(std::uint8_t language) {
    // The 16-bit value at 30950 is 0 and the byte at 30952 is the language index.
    std::vector<ByteRun> runs = {{30950, LE16(0)}, {30952, {language}}};
    for (int n = 0; n < 5; ++n) {
        const std::size_t at = kEntrySize * static_cast<std::size_t>(n);
        // Entry n starts at 6190n; only the first entry's leading value is 1, and every folder
        // text starts empty.
        runs.push_back({at, LE16(n == 0 ? 1 : 0)});
        runs.push_back({at + 2, Utf16Z(u"")});
        runs.push_back({at + 6188, {0}});
    }
    return runs;
}

TEST(FactoryStateRecord, IsZeroExceptTheFactoryValues) {
    Bytes expected(kStateSize);
    test::Apply(expected, StateRuns(3));
    // Short id "0419" gives language 3.
    EXPECT_TRUE(test::SameImage(ToImage(MakeFactoryStateRecord("0419")), expected));
}

TEST(FactoryStateRecord, RestoreKeepsWhatItDoesNotName) {
    TALLGAMESINFO state{};
    const Bytes before = test::PatternImage(kStateSize, 5);
    FromImage(before, state);
    // "0804" gives language 1, and the bytes outside the runs keep their pattern.
    ApplyFactoryStateRecord(state, "0804");
    Bytes expected = before;
    test::Apply(expected, StateRuns(1));
    EXPECT_TRUE(test::SameImage(ToImage(state), expected));
}

struct LanguageCase {
    const char* shortId;
    int index;
};

class FactoryLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(FactoryLanguage, FollowsTheSystemLanguage) {
    // Only an exact four-character match counts: "804", "08040", a trailing space or an empty id
    // all give the default index 0, the same as "0409".
    EXPECT_EQ(FactoryLanguageIndex(GetParam().shortId), GetParam().index);
    EXPECT_EQ(MakeFactoryStateRecord(GetParam().shortId).CurrentLanguage, GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(ShortIds, FactoryLanguage,
                         ::testing::Values(LanguageCase{"0804", 1}, LanguageCase{"0404", 2},
                                           LanguageCase{"0419", 3}, LanguageCase{"0409", 0},
                                           LanguageCase{"", 0}, LanguageCase{"804", 0},
                                           LanguageCase{"08040", 0}, LanguageCase{"0804 ", 0}));

} // namespace
} // namespace qv
