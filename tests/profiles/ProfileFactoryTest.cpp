// The factory profile, checked byte for byte against an expectation written
// from the record layout's literal offsets, and the in-place restore of an
// edited profile.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ByteExpectation.h"
#include "localisation/Translate.h"
#include "profiles/ProfileFactory.h"
#include "profiles/pubunit_larkspur.h"

namespace qv {
namespace {

using test::ByteRun;
using test::Bytes;
using test::LE16;
using test::LE32;
using test::LE64;

// The same stamp goes into MakeFactoryProfile, ApplyFactoryProfile and the run at offset 64 of the
// expectation, so the record's stamp bytes compare equal.
constexpr double kStamp = 46368.25; // 2026-12-12 06:00
// This must equal the stored size of TMouseProfileInfo that RecordImageTest checks; the first test
// asserts the image has this length before comparing bytes.
constexpr std::size_t kProfileSize = 109816;
constexpr std::size_t kConfig = 872;
// One TBUTTONFUNCINFO is 3772 bytes when stored, so the expectation places ButtonFuncInfo[n] at
// Entry(n), with the button array starting at kConfig.
constexpr std::size_t kEntrySize = 3772;
// The macro library. Its stored size of 18736 is 21 macros of kMacroSize (892) plus a 4-byte tail.
// The run at kLibrary + 18732 writes into that tail the count that the restore test reads back as
// nMacroInfoCount 1.
constexpr std::size_t kLibrary = 86592;
constexpr std::size_t kMacroSize = 892;

// For example, Entry(2) = 872 + 3772 * 2 = 8416.
constexpr std::size_t Entry(int n) {
    return kConfig + kEntrySize * static_cast<std::size_t>(n);
}

// Writes the expectation for one factory macro of kMacroSize bytes starting at `at`: seven 6-byte
// actions, the header values after them, and the name at +780.
void AddMacroRuns(std::vector<ByteRun>& runs, std::size_t at, std::u16string_view name) {
    // The 6-byte action is two little-endian 16-bit fields and then two single bytes. The loop
    // packs these by hand into b, so each run holds exactly 6 bytes whatever padding the struct
    // has.
    struct Action {
        std::uint16_t type, state;
        std::uint8_t v1, v2;
    };
    const Action actions[] = {{1, 1, 1, 1}, {6, 0, 6, 0}, {1, 0, 1, 1}, {6, 0, 15, 0},
                              {1, 1, 1, 1}, {6, 0, 6, 0}, {1, 0, 1, 1}};
    // Action i starts at at + 6 * i, so the seven actions cover bytes 0 to 41 of the macro. The
    // count of 7 at +768 must agree with the length of this array.
    for (std::size_t i = 0; i < std::size(actions); ++i) {
        Bytes b = LE16(actions[i].type);
        const Bytes s = LE16(actions[i].state);
        b.insert(b.end(), s.begin(), s.end());
        b.push_back(actions[i].v1);
        b.push_back(actions[i].v2);
        runs.push_back({at + 6 * i, b});
    }
    runs.push_back({at + 768, LE32(7)}); // MacroListCount
    runs.push_back({at + 772, LE16(1)}); // nAutoAddDelay
    runs.push_back({at + 774, LE16(0)}); // nLoopCount
    runs.push_back({at + 776, LE16(0)}); // nMacroIndex
    // A name of 50 or more units is cut to 100 bytes, which is 50 units at 2 bytes each. The run
    // then ends at +880 and never covers the bytes behind the name field.
    Bytes text = test::Utf16Z(name);
    if (name.size() >= 50)
        text.resize(100); // a full name has no terminator
    runs.push_back({at + 780, text});
}

// Lists every value a factory profile sets, as runs at literal offsets. Any byte no run covers is
// expected to stay as the base image had it, which is zero in a fresh profile.
std::vector<ByteRun> FactoryRuns(double stamp, std::u16string_view name) {
    std::vector<ByteRun> runs = {
        {0, LE32(259)},
        {64, LE64(stamp)},
        {kConfig + 71672, LE16(3)},   // VWheelSpeed
        {kConfig + 71676, LE16(550)}, // DoubleClickSpeed
        {kConfig + 71678, LE16(10)},  // PointerSpeed
        {kConfig + 71680, LE16(0)},   // PointerAcceleration
        {kConfig + 71684, LE16(125)}, // ReportRate
        {kConfig + 71688, LE32(1)},   // CurrentCPIIndex
        {kConfig + 71790, LE16(4)},   // CPILevel
        {kConfig + 82054, {255, 0, 0, 2, 2}},
        {kConfig + 82064, LE32(7)}, // ButtonCount
        {kLibrary + 18732, LE16(1)},
    };
    // Level i gets a linked flag at kConfig + 71700 + 2i and a 6-byte record at kConfig + 71724 +
    // 6i holding X, Y and an enable word. Level 3, for example, lands at kConfig + 71742 with X =
    // Y = 8200.
    const std::uint16_t cpi[] = {1000, 2000, 4000, 8200};
    for (std::size_t i = 0; i < 4; ++i) {
        runs.push_back({kConfig + 71700 + 2 * i, LE16(1)}); // X and Y linked
        Bytes level = LE16(cpi[i]);
        const Bytes y = LE16(cpi[i]);
        const Bytes on = LE16(1);
        level.insert(level.end(), y.begin(), y.end());
        level.insert(level.end(), on.begin(), on.end());
        runs.push_back({kConfig + 71724 + 6 * i, level});
    }
    struct Button {
        int entry, functionIndex, type, code, menu;
    };
    // Each row fills the last 20 bytes of its entry (3752 to 3771): its own entry number, the
    // function index, a type byte, a code and a menu. Entries 3 to 5 share one row shape and
    // differ only in the key written at +2 below.
    const Button buttons[] = {{0, 0, 1, 1, 1},    {1, 1, 1, 2, 2},     {2, 2, 1, 3, 3},
                              {3, 5, 8, 16, 6},   {4, 5, 8, 16, 6},    {5, 5, 8, 16, 6},
                              {6, 31, 4, 17, 13}, {7, 32, 11, 19, 14}, {8, 30, 0, 8, 12}};
    for (const Button& b : buttons) {
        const std::size_t at = Entry(b.entry);
        // The row's entry number is written as the button index, so row {6, ...} puts 6 at
        // Entry(6) + 3752.
        runs.push_back({at + 3752, LE16(static_cast<std::uint16_t>(b.entry))});
        runs.push_back({at + 3754, LE16(static_cast<std::uint16_t>(b.functionIndex))});
        runs.push_back({at + 3756, {static_cast<std::uint8_t>(b.type)}});
        runs.push_back({at + 3760, LE32(b.code)});
        runs.push_back({at + 3764, LE32(b.menu)});
    }
    runs.push_back({Entry(3) + 2, {162, 0, 0, 0}}); // left Ctrl
    runs.push_back({Entry(4) + 2, {160, 0, 0, 0}}); // left Shift
    runs.push_back({Entry(5) + 2, {164, 0, 0, 0}}); // left Alt
    runs.push_back({Entry(7) + 3748, {0x80, 0x00, 0x00}});
    // The same macro is expected twice: inside button 6's entry at offset 24, and as the first
    // macro of the library. Both carry `name`.
    AddMacroRuns(runs, Entry(6) + 24, name);
    AddMacroRuns(runs, kLibrary, name);
    return runs;
}

// What a restore must leave: the cleared areas zero, the named values set,
// everything else as in `base`.
Bytes ExpectedAfterRestore(Bytes base, std::u16string_view name) {
    // Only the first 3752 bytes of entries 0 to 9 are cleared. Their last 20 bytes, and every
    // entry from 10 up, keep the base values unless a button row rewrites them. Rows exist only
    // for entries 0 to 8, so the restore test's edits to ButtonFuncInfo[9] and [12] survive.
    for (int n = 0; n < 10; ++n)
        test::Zero(base, Entry(n), 3752);
    // Only the first library macro is cleared, so MacroInfos[3] keeps the name the restore test
    // gave it.
    test::Zero(base, kLibrary, kMacroSize);
    // The 60 bytes are ten 6-byte level records, kConfig + 71724 up to kConfig + 71783.
    // CPIState[10] lies past them and keeps its edited value.
    test::Zero(base, kConfig + 71724, 60); // CPI levels 0..9
    // The runs are applied after the clearing so that factory values win wherever both touch, for
    // example the macro inside Entry(6).
    test::Apply(base, FactoryRuns(kStamp, name));
    return base;
}

// An all-zero base makes the expectation zero everywhere except the factory runs, with the
// untranslated macro name because no translation list is active.
TEST(FactoryProfile, IsZeroExceptTheFactoryValues) {
    const TMouseProfileInfo profile = MakeFactoryProfile(kStamp);
    const Bytes image = ToImage(profile);
    ASSERT_EQ(image.size(), kProfileSize);
    EXPECT_TRUE(
        test::SameImage(image, ExpectedAfterRestore(Bytes(kProfileSize), u"User Recorded")));
}

TEST(FactoryProfile, RestoreKeepsWhatItDoesNotName) {
    TMouseProfileInfo profile{};
    // A patterned base gives every byte the restore should keep a value distinct from zero and
    // from the factory values.
    FromImage(test::PatternImage(kProfileSize), profile);
    // These edits sit where the restore leaves bytes alone, except nMacroInfoCount, which the
    // restore sets back to 1.
    profile.ConfigInfo.Sensorlift.SensorLift = 5;
    profile.ConfigInfo.CPIState[10] = {1234, 2345, 1};
    profile.ConfigInfo.ButtonFuncInfo[12].FunctionIndex = 29;
    profile.ConfigInfo.ButtonFuncInfo[12].MenuID = 1104;
    profile.ConfigInfo.ButtonFuncInfo[9].ButtonIndex = 9;
    profile.ConfigInfo.ButtonFuncInfo[9].FunctionIndex = 33;
    profile.MacroKeyInfoList.nMacroInfoCount = 5;
    WriteText(profile.MacroKeyInfoList.MacroInfos[3].szMacroName, u"Mine");
    const Bytes before = ToImage(profile);

    ApplyFactoryProfile(profile, kStamp);

    // The `before` image was taken after the edits, so the expectation carries them along.
    EXPECT_TRUE(test::SameImage(ToImage(profile), ExpectedAfterRestore(before, u"User Recorded")));
    EXPECT_EQ(profile.ConfigInfo.Sensorlift.SensorLift, 5);
    EXPECT_EQ(profile.ConfigInfo.CPIState[10].CPIY, 2345);
    EXPECT_EQ(profile.ConfigInfo.ButtonFuncInfo[12].MenuID, 1104);
    EXPECT_EQ(profile.ConfigInfo.ButtonFuncInfo[9].FunctionIndex, 33);
    EXPECT_EQ(profile.MacroKeyInfoList.nMacroInfoCount, 1);
    EXPECT_EQ(ReadText(profile.MacroKeyInfoList.MacroInfos[3].szMacroName), u"Mine");
}

// The factory macro's name is the translation of "User Recorded".
struct NameCase {
    // UTF-8 text that the translation list gives for the English name.
    const char* translation;
    std::u16string stored; // what szMacroName reads back
};

class FactoryMacroName : public ::testing::TestWithParam<NameCase> {
protected:
    // Clears the active translation list after each case, so later tests get the untranslated name
    // again.
    void TearDown() override { SetActiveTranslationList(std::nullopt); }
};

TEST_P(FactoryMacroName, LandsInTheLibraryAndOnButtonSix) {
    // Maps the English macro name to this case's text before the profile is built, so the factory
    // profile picks up the translated name.
    SetActiveTranslationList(TranslationList{{"User Recorded", GetParam().translation}});
    const TMouseProfileInfo profile = MakeFactoryProfile(kStamp);
    const std::u16string& stored = GetParam().stored;
    EXPECT_EQ(ReadText(profile.MacroKeyInfoList.MacroInfos[0].szMacroName), stored);
    EXPECT_EQ(ReadText(profile.ConfigInfo.ButtonFuncInfo[6].MacroKeyInfo.szMacroName), stored);
    EXPECT_TRUE(
        test::SameImage(ToImage(profile), ExpectedAfterRestore(Bytes(kProfileSize), stored)));
}

// These cases show the limits of the 50-unit field. A long ASCII name keeps 50 units and no
// terminator. After 49 letters, a four-byte UTF-8 character needs two UTF-16 units, 51 in all, so
// it is dropped. After 48 letters it fits in exactly 50.
INSTANTIATE_TEST_SUITE_P(
    Translations, FactoryMacroName,
    ::testing::Values(NameCase{"Aufnahme", u"Aufnahme"}, NameCase{"用户录制", u"用户录制"},
                      NameCase{"", u"User Recorded"}, // an empty line gives no translation
                      NameCase{"bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
                               std::u16string(50, u'b')},
                      // A character outside the basic plane that would straddle the end of
                      // the field is left out whole.
                      NameCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\xF0\x9F\x98\x80",
                               std::u16string(49, u'a')},
                      NameCase{"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\xF0\x9F\x98\x80",
                               std::u16string(48, u'a') + u"\U0001F600"}));

} // namespace
} // namespace qv
