// The library model: loading and handing back a library, creating, deleting,
// finding, renaming and moving macros, and keeping the editor on the current
// macro.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "MacroNotation.h"
#include "macros/uiMacroClassUnit.h"

namespace qv {
namespace {

using test::MakeLibrary;
using test::MakeMacro;
using test::Notation;
using test::SameBytes;

// GetMacroItem is dereferenced without a check, so AIndex must be a valid position.
std::u16string NameAt(const TuiMacroClass& ALibrary, int AIndex) {
    return ReadText(ALibrary.GetMacroItem(AIndex)->szMacroName);
}

// Joins the names with commas, for example "A,B,C". An empty library gives an empty string.
std::u16string Names(const TuiMacroClass& ALibrary) {
    std::u16string names;
    for (int i = 0; i < ALibrary.MacroListCount(); ++i)
        names += (i ? u"," : u"") + NameAt(ALibrary, i);
    return names;
}

// Creates one single-letter macro per character. Each new macro becomes the current one, so the
// last letter ends up current. The library is returned so SetMacroListIndex can follow directly.
TuiMacroClass& WithMacros(TuiMacroClass& ALibrary, const std::u16string& ANames) {
    for (const char16_t name : ANames)
        ALibrary.CreateNewMacro(std::u16string(1, name));
    return ALibrary;
}

// Every macro's nMacroIndex equals its position, and the editor edits the
// current macro and holds exactly its stored state.
void ExpectConsistent(const TuiMacroClass& ALibrary) {
    for (int i = 0; i < ALibrary.MacroListCount(); ++i)
        EXPECT_EQ(ALibrary.GetMacroItem(i)->nMacroIndex, i);
    // An empty library must report index -1 and no editor. Otherwise the editor's record must
    // equal the stored one byte for byte, so no edit is left unwritten.
    const TuiActionsClass* editor = ALibrary.CurrentMacroAction();
    if (ALibrary.IsEmpty()) {
        EXPECT_EQ(ALibrary.MacroListIndex(), -1);
        EXPECT_EQ(editor, nullptr);
        return;
    }
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->MacroIndex(), ALibrary.MacroListIndex());
    EXPECT_TRUE(SameBytes(editor->GetMacroKeyInfo(), *ALibrary.CurrentMacroKeyInfo()));
}

// A record whose every byte says where it came from, slots behind the count
// included, so that a lost or moved byte shows.
TMACROKEYINFO PatternedMacro(int ASeed) {
    // Byte i of the record is seed * 31 + i * 7 modulo 256, so records differ from each other and
    // a shifted byte shows. The count is then set to seed % 5, which stays within the action
    // slots, and the name is made readable.
    auto macro = ZeroRecord<TMACROKEYINFO>();
    auto* bytes = reinterpret_cast<std::uint8_t*>(&macro);
    for (std::size_t i = 0; i < sizeof macro; ++i)
        bytes[i] = static_cast<std::uint8_t>(ASeed * 31 + i * 7);
    macro.MacroListCount = ASeed % 5;
    WriteText(macro.szMacroName, u"Stored " + std::u16string(1, u'a' + ASeed));
    return macro;
}

// An empty library gives a null pointer both for the current record and for position 0.
TEST(MacroLibraryTest, StartsEmptyWithoutEditor) {
    TuiMacroClass library;
    EXPECT_TRUE(library.IsEmpty());
    EXPECT_FALSE(library.IsFull());
    EXPECT_EQ(library.MacroListCount(), 0);
    EXPECT_FALSE(library.CurrentMacroKeyInfo());
    EXPECT_FALSE(library.GetMacroItem(0));
    ExpectConsistent(library);
}

// IsFull already reports true at 20 macros, yet CreateNewMacro still accepts a 21st. The 22nd is
// refused, leaving the count at 21 and the 21st macro current at 20.
TEST(MacroLibraryTest, IsFullAtTwentyYetStillTakesTheRecordsTwentyFirst) {
    TuiMacroClass library;
    for (int i = 0; i < 19; ++i)
        library.CreateNewMacro(u"M" + std::u16string(1, u'a' + i));
    EXPECT_FALSE(library.IsFull());
    library.CreateNewMacro(u"Twentieth");
    EXPECT_TRUE(library.IsFull());
    EXPECT_TRUE(library.CreateNewMacro(u"Twenty-first"));
    EXPECT_EQ(library.MacroListCount(), 21);
    // A 22nd could never be stored in the library record.
    EXPECT_FALSE(library.CreateNewMacro(u"Twenty-second"));
    EXPECT_EQ(library.MacroListCount(), 21);
    EXPECT_EQ(library.MacroListIndex(), 20);
    ExpectConsistent(library);
}

// All kMacroLibraryCapacity (21) patterned records, bytes past each count included, must come back
// byte for byte through GetMacroKeyInfoList. Loading leaves the first macro current.
TEST(MacroLibraryTest, StoredLibraryOfTwentyOneComesBackWhole) {
    std::vector<TMACROKEYINFO> macros;
    for (int i = 0; i < kMacroLibraryCapacity; ++i)
        macros.push_back(PatternedMacro(i));
    const TMACROKEYINFOLIST stored = MakeLibrary(macros);

    TuiMacroClass library(stored);
    EXPECT_EQ(library.MacroListCount(), 21);
    EXPECT_EQ(library.MacroListIndex(), 0);
    auto written = ZeroRecord<TMACROKEYINFOLIST>();
    library.GetMacroKeyInfoList(written);
    EXPECT_TRUE(SameBytes(written, stored));
}

// Stored counts of 22, 500 and 65535 are all clamped to the 21 slots, both when loading and when
// handing the list back.
TEST(MacroLibraryTest, StoredCountBeyondTheRecordIsClampedToItsSlots) {
    for (const std::uint16_t count :
         {std::uint16_t{22}, std::uint16_t{500}, std::uint16_t{65535}}) {
        TMACROKEYINFOLIST stored = MakeLibrary({MakeMacro(u"First")});
        stored.nMacroInfoCount = count;
        TuiMacroClass library(stored);
        EXPECT_EQ(library.MacroListCount(), kMacroLibraryCapacity) << count;
        auto written = ZeroRecord<TMACROKEYINFOLIST>();
        library.GetMacroKeyInfoList(written);
        EXPECT_EQ(written.nMacroInfoCount, kMacroLibraryCapacity);
    }
}

// Handing back three macros into a list that held five writes count 3 and the first three records.
// Slots 3 and 4 keep their earlier bytes.
TEST(MacroLibraryTest, HandingBackLeavesTheSlotsBehindTheCount) {
    const TMACROKEYINFOLIST five =
        MakeLibrary({PatternedMacro(0), PatternedMacro(1), PatternedMacro(2), PatternedMacro(3),
                     PatternedMacro(4)});
    TuiMacroClass library;
    WithMacros(library, u"XYZ");
    TMACROKEYINFOLIST list = five;
    library.GetMacroKeyInfoList(list);
    EXPECT_EQ(list.nMacroInfoCount, 3);
    EXPECT_EQ(ReadText(list.MacroInfos[2].szMacroName), u"Z");
    EXPECT_TRUE(SameBytes(list.MacroInfos[3], five.MacroInfos[3]));
    EXPECT_TRUE(SameBytes(list.MacroInfos[4], five.MacroInfos[4]));
}

// A new macro is an all-zero record except for its name and nMacroIndex, which equals its position
// (2). It also becomes current.
TEST(MacroLibraryTest, NewMacroIsZeroedNamedNumberedAndCurrent) {
    TuiMacroClass library;
    WithMacros(library, u"AB");
    ASSERT_TRUE(library.CreateNewMacro(u"Third"));
    auto expected = ZeroRecord<TMACROKEYINFO>();
    WriteText(expected.szMacroName, u"Third");
    expected.nMacroIndex = 2;
    EXPECT_TRUE(SameBytes(*library.GetMacroItem(2), expected));
    EXPECT_EQ(library.MacroListIndex(), 2);
    ExpectConsistent(library);
}

// One delete row: the macro names, the current position, the position deleted, and the names and
// current position expected after.
struct DeleteCase {
    const char* Title;
    std::u16string Names;
    int Current;
    int Deleted;
    std::u16string NamesAfter;
    int CurrentAfter;
};

class DeleteMacroTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteMacroTest, RenumbersAndKeepsAValidCurrentMacro) {
    const DeleteCase& c = GetParam();
    TuiMacroClass library;
    WithMacros(library, c.Names).SetMacroListIndex(c.Current);
    // The editor pointer is kept so that a refused delete can be shown to keep the very same
    // editor object.
    const TuiActionsClass* before = library.CurrentMacroAction();
    const std::u16string namesBefore = Names(library);

    // DeleteMacro returns true exactly when a macro was removed, so invalid positions must return
    // false.
    EXPECT_EQ(library.DeleteMacro(c.Deleted), c.NamesAfter != namesBefore);

    EXPECT_EQ(Names(library), c.NamesAfter);
    EXPECT_EQ(library.MacroListIndex(), c.CurrentAfter);
    if (c.NamesAfter == namesBefore) {
        EXPECT_EQ(library.CurrentMacroAction(), before) << "nothing happened, no rebuild";
    }
    ExpectConsistent(library);
}

// The current position stays where it was unless it now lies past the end, in which case it drops
// to the last macro. Deleting the first of ABC with current 2 leaves two macros, so current
// becomes 1. With ABCD, position 2 still exists and is kept, and deleting the only macro gives -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteMacroTest,
    ::testing::Values(DeleteCase{"CurrentLastOfThree", u"ABC", 2, 2, u"A,B", 1},
                      DeleteCase{"OnlyMacro", u"A", 0, 0, u"", -1},
                      DeleteCase{"CurrentInTheMiddle", u"ABC", 1, 1, u"A,C", 1},
                      DeleteCase{"FirstWhileLastIsCurrent", u"ABC", 2, 0, u"B,C", 1},
                      DeleteCase{"BeforeTheCurrentKeepsThePosition", u"ABCD", 2, 0, u"B,C,D", 2},
                      DeleteCase{"NegativePosition", u"ABC", 1, -1, u"A,B,C", 1},
                      DeleteCase{"PastTheEnd", u"ABC", 1, 3, u"A,B,C", 1}),
    [](const auto& info) { return std::string(info.param.Title); });

// Look-ups compare exactly, with case and spaces counting and no prefix matches, on at most the
// first 50 units of both the stored name and the query. A query with an embedded NUL ends at it,
// an empty query finds nothing, and a duplicate name finds the first.
TEST(MacroLibraryTest, NamesAreFoundExactlyOnTheirFirstFiftyUnits) {
    const std::u16string fifty(50, u'x');
    TuiMacroClass library;
    library.CreateNewMacro(u"Macro");
    // Only the 50 x's are stored, and the "ignored" tail is dropped, as the check after the loop
    // shows.
    library.CreateNewMacro(fifty + u"ignored");
    library.CreateNewMacro(u"Macro"); // a duplicate: look-ups find the first

    struct {
        std::u16string Name;
        int Index;
    } const cases[] = {
        {u"Macro", 0},
        {u"macro", -1},
        {u"MACRO", -1},
        {u"Macr", -1},
        {u"Macro ", -1},
        {fifty, 1},
        {fifty + u"tail", 1},
        {fifty.substr(1), -1},
        {std::u16string(u"Macro\0junk", 10), 0},
        {u"", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(library.IndexOfMacroName(c.Name), c.Index) << c.Name.size();
        EXPECT_EQ(library.MacroExists(c.Name), c.Index >= 0) << c.Name.size();
    }
    EXPECT_EQ(NameAt(library, 1), fifty);
}

TEST(MacroLibraryTest, NamesAreNeverCutInsideASurrogatePair) {
    // U+1F600 takes units 50 and 51: the cut comes before it.
    const std::u16string fortyNine(49, u'x');
    const std::u16string name = fortyNine + u"\U0001F600";
    TuiMacroClass library;
    library.CreateNewMacro(name);
    // Cutting at 49 leaves unit 49 as NUL, and the look-up still finds the full name because the
    // query is cut the same way.
    EXPECT_EQ(NameAt(library, 0), fortyNine);
    EXPECT_EQ(library.GetMacroItem(0)->szMacroName[49], u'\0');
    EXPECT_EQ(library.IndexOfMacroName(name), 0);
    // "y" plus 49 x's fills exactly 50 units, so the cut falls between characters and the pair is
    // dropped whole.
    library.ReNameMacro(u"y" + name, 0);
    EXPECT_EQ(NameAt(library, 0), u"y" + fortyNine) << "a cut between characters stays at 50";
    // 48 units plus the two-unit pair make exactly 50, so the whole character is kept.
    library.ReNameMacro(std::u16string(48, u'z') + u"\U0001F600", 0);
    EXPECT_EQ(NameAt(library, 0), std::u16string(48, u'z') + u"\U0001F600")
        << "a pair that fits whole stays";
}

// Deleting by name is case-sensitive, so "a" finds nothing. "A" removes the first A only and
// leaves the later one third.
TEST(MacroLibraryTest, DeletingByNameTakesTheFirstOfThatName) {
    TuiMacroClass library;
    WithMacros(library, u"ABAC");
    EXPECT_FALSE(library.DeleteMacro(u"a"));
    EXPECT_TRUE(library.DeleteMacro(u"A"));
    EXPECT_EQ(Names(library), u"B,A,C");
    ExpectConsistent(library);
}

// Selecting another macro gives an editor on that macro's actions with current action 0 and an
// empty clipboard. Positions -1 and 2, outside the two macros, are ignored.
TEST(MacroLibraryTest, SelectingAMacroRebuildsTheEditorAndEmptiesTheClipboard) {
    TuiMacroClass library(
        MakeLibrary({MakeMacro(u"One", "A+ A-"), MakeMacro(u"Two", "B+ d10 B-")}));
    ASSERT_EQ(library.MacroListIndex(), 0);
    library.CurrentMacroAction()->CopyAction(0);

    library.SetMacroListIndex(1);
    ExpectConsistent(library);
    EXPECT_EQ(Notation(library.CurrentMacroAction()->Actions()), "B+ d10 B-");
    EXPECT_EQ(library.CurrentMacroAction()->ActionIndex(), 0);
    EXPECT_TRUE(library.CurrentMacroAction()->SavedActionsList().empty());

    for (const int invalid : {-1, 2}) {
        library.SetMacroListIndex(invalid);
        EXPECT_EQ(library.MacroListIndex(), 1);
    }
}

// Setting the loop empties the clipboard. The editor's later write-back after DeleteAction must
// keep loop 5, so the editor learned the new value. 70000 is clamped to 65535, and position 1 does
// not exist.
TEST(MacroLibraryTest, LoopValueSurvivesTheNextWriteBack) {
    TuiMacroClass library(MakeLibrary({MakeMacro(u"Looped", "A+ A-")}));
    library.CurrentMacroAction()->CopyAction(0);
    ASSERT_TRUE(library.SetMacroLoopValue(0, 5));
    EXPECT_TRUE(library.CurrentMacroAction()->SavedActionsList().empty());

    library.CurrentMacroAction()->DeleteAction(1);
    EXPECT_EQ(library.GetMacroItem(0)->nLoopCount, 5);
    EXPECT_EQ(Notation(*library.GetMacroItem(0)), "A+");

    library.SetMacroLoopValue(0, 70000);
    EXPECT_EQ(library.GetMacroItem(0)->nLoopCount, 65535);
    EXPECT_FALSE(library.SetMacroLoopValue(1, 3));
    ExpectConsistent(library);
}

// With no macro there is nothing to save back into. The replacement carries nMacroIndex 1 so that
// the index rule in ExpectConsistent holds after it replaces record 1.
TEST(MacroLibraryTest, SavingBackTheCurrentRecordRebuildsTheEditor) {
    TuiMacroClass library;
    EXPECT_FALSE(library.SaveBackCurrentMacroKeyInfo(MakeMacro(u"Nowhere")));
    WithMacros(library, u"AB");
    TMACROKEYINFO replacement = MakeMacro(u"Recorded", "C+ d20 C-");
    replacement.nAutoAddDelay = 1;
    replacement.nMacroIndex = 1;
    ASSERT_TRUE(library.SaveBackCurrentMacroKeyInfo(replacement));
    EXPECT_TRUE(SameBytes(*library.GetMacroItem(1), replacement));
    ExpectConsistent(library);
}

// One block row: which insert to use, the existing action count, the position, the block size, and
// how many block actions fit.
struct BlockCase {
    const char* Title;
    bool After; // InsertMacroAfter, else InsertMacro
    int Existing;
    int Index;
    int BlockSize;
    int Inserted; // how many block actions arrive, in order, at Index (+1 when After)
};

class InsertBlockTest : public ::testing::TestWithParam<BlockCase> {};

// Existing actions are delays 1..n, block actions delays 1001..; the result
// shows where the block went and what was dropped.
TEST_P(InsertBlockTest, InsertsWhatFitsUnderTheActionLimit) {
    const BlockCase& c = GetParam();
    // The loop count 7 and auto-delay 1 give the target a header of its own, which must survive
    // the block's header.
    TMACROKEYINFO current = MakeMacro(u"Current");
    for (int i = 0; i < c.Existing; ++i)
        current.MacroList[i] = MakeDelayAction(static_cast<std::uint16_t>(1 + i));
    current.MacroListCount = c.Existing;
    current.nLoopCount = 7;
    current.nAutoAddDelay = 1;
    TMACROKEYINFO block = MakeMacro(u"Block");
    for (int i = 0; i < c.BlockSize; ++i)
        block.MacroList[i] = MakeDelayAction(static_cast<std::uint16_t>(1001 + i));
    block.MacroListCount = c.BlockSize;

    TuiMacroClass library(MakeLibrary({current}));
    // The clipboard is filled so that the test can show a block insert empties it.
    library.CurrentMacroAction()->CopyAction(0);
    ASSERT_TRUE(c.After ? library.InsertMacroAfter(block, c.Index)
                        : library.InsertMacro(block, c.Index));

    std::vector<std::uint16_t> expected;
    for (int i = 0; i < c.Existing; ++i)
        expected.push_back(static_cast<std::uint16_t>(1 + i));
    // An insert after a position lands one further on, except at the count, where it appends at
    // Index. The comparison also keeps INT_MAX from being incremented.
    const int at = c.Index + (c.After && c.Index < c.Existing ? 1 : 0);
    for (int i = 0; i < c.Inserted; ++i)
        expected.insert(expected.begin() + at + i, static_cast<std::uint16_t>(1001 + i));

    const TMACROKEYINFO stored = *library.GetMacroItem(0);
    // Rows with nothing inserted must leave the count unchanged, even though the call still
    // returned true.
    ASSERT_EQ(stored.MacroListCount, static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(stored.MacroList[i].Value(), expected[i]) << i;
    EXPECT_EQ(ReadText(stored.szMacroName), u"Current") << "the header stays";
    EXPECT_EQ(stored.nLoopCount, 7);
    EXPECT_EQ(stored.nAutoAddDelay, 1);
    EXPECT_TRUE(library.CurrentMacroAction()->SavedActionsList().empty());
    ExpectConsistent(library);
}

// Each block is cut to what fits under 128 actions: 120 + 8 and 126 + 2. The rest is dropped from
// the end of the block. A full target, an invalid or negative position, and InsertMacro into an
// empty macro insert nothing, yet all still return true.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertBlockTest,
    ::testing::Values(BlockCase{"AfterIntoEmptyAppends", true, 0, 0, 5, 5},
                      BlockCase{"AfterTheFirst", true, 4, 0, 3, 3},
                      BlockCase{"AfterTheLast", true, 4, 3, 3, 3},
                      BlockCase{"AfterAtTheCountAppends", true, 4, 4, 3, 3},
                      BlockCase{"AfterDropsWhatDoesNotFit", true, 120, 10, 20, 8},
                      BlockCase{"AfterIntoAFullMacro", true, 128, 0, 4, 0},
                      BlockCase{"AfterAnInvalidPosition", true, 4, 6, 3, 0},
                      BlockCase{"AfterANegativePosition", true, 4, -1, 3, 0},
                      BlockCase{"AfterTheLastPossiblePosition", true, 4, INT_MAX, 3, 0},
                      BlockCase{"BeforeTheFirst", false, 4, 0, 3, 3},
                      BlockCase{"BeforeTheSecond", false, 4, 1, 3, 3},
                      BlockCase{"BeforeDropsWhatDoesNotFit", false, 126, 3, 5, 2},
                      BlockCase{"BeforeNeverIntoAnEmptyMacro", false, 0, 0, 3, 0},
                      BlockCase{"BeforeANegativePosition", false, 4, -2, 3, 0}),
    [](const auto& info) { return std::string(info.param.Title); });

// Without a current macro, both block inserts are refused.
TEST(MacroLibraryTest, BlockInsertNeedsACurrentMacro) {
    TuiMacroClass library;
    EXPECT_FALSE(library.InsertMacroAfter(MakeMacro(u"Block", "A+ A-"), 0));
    EXPECT_FALSE(library.InsertMacro(MakeMacro(u"Block", "A+ A-"), 0));
}

TEST(MacroLibraryTest, ActionCountsBeyondTheRecordAreClamped) {
    TMACROKEYINFO tooMany = MakeMacro(u"Too many", "A+ A-");
    tooMany.MacroListCount = 1000;
    TMACROKEYINFO negative = MakeMacro(u"Negative", "A+ A-");
    negative.MacroListCount = -3;
    // The last record of the list, so that a read past its slots would leave it.
    TuiMacroClass library(MakeLibrary({negative, tooMany}));

    // A count of -3 is clamped to 0 when the editor is built.
    EXPECT_EQ(library.CurrentMacroAction()->MacroListCount(), 0);
    library.SetMacroListIndex(1);
    EXPECT_EQ(library.CurrentMacroAction()->MacroListCount(), kMacroActionCapacity);
    EXPECT_EQ(library.CheckAllErrors(), 0); // A+ A- and all-zero slots are balanced
    // SaveBack writes the clamped count of 128, not the stored 1000.
    library.CurrentMacroAction()->SaveBack();
    EXPECT_EQ(library.GetMacroItem(1)->MacroListCount, kMacroActionCapacity);

    TuiMacroClass block(MakeLibrary({MakeMacro(u"Target")}));
    // A block whose count is 1000 contributes at most 128 actions, so the empty target ends at
    // exactly 128.
    block.InsertMacroAfter(tooMany, 0);
    EXPECT_EQ(block.GetMacroItem(0)->MacroListCount, kMacroActionCapacity);
}

// Renaming the current macro must survive the editor's next write-back. Every unit from 5 on must
// be zero, so no 'L' of the 40-unit name is left behind. Position 1 does not exist.
TEST(MacroLibraryTest, RenamingTheCurrentMacroSurvivesTheNextWriteBack) {
    TuiMacroClass library(MakeLibrary({MakeMacro(std::u16string(40, u'L'), "A+ A-")}));
    EXPECT_TRUE(library.ReNameMacro(u"Short", 0));
    library.CurrentMacroAction()->DeleteAction(0);
    EXPECT_EQ(NameAt(library, 0), u"Short");
    const TMACROKEYINFO stored = *library.GetMacroItem(0);
    for (int i = 5; i < kMacroNameCapacity; ++i)
        EXPECT_EQ(stored.szMacroName[i], u'\0') << "no trace of the old name at " << i;
    EXPECT_FALSE(library.ReNameMacro(u"Nowhere", 1));
    ExpectConsistent(library);
}

// One move row: the direction, the position moved, the current position before, and the names and
// current position after.
struct MoveCase {
    const char* Title;
    bool Up;
    int Index;
    int Current;
    std::u16string NamesAfter;
    int CurrentAfter;
};

class MoveMacroTest : public ::testing::TestWithParam<MoveCase> {};

// A move reports true exactly when the order of the four macros changes.
TEST_P(MoveMacroTest, CurrentPositionFollowsTheCurrentMacro) {
    const MoveCase& c = GetParam();
    TuiMacroClass library;
    WithMacros(library, u"ABCD").SetMacroListIndex(c.Current);
    EXPECT_EQ(c.Up ? library.MoveUpMacro(c.Index) : library.MoveDownMacro(c.Index),
              c.NamesAfter != u"A,B,C,D");
    EXPECT_EQ(Names(library), c.NamesAfter);
    EXPECT_EQ(library.MacroListIndex(), c.CurrentAfter);
    ExpectConsistent(library);
}

// The current position follows the current macro. Moving it up takes it from 2 to 1. Moving its
// lower neighbour up pushes it from 1 to 2, and moves elsewhere keep it. Moving the first macro
// up, the last one down, or a negative position changes nothing.
INSTANTIATE_TEST_SUITE_P(Cases, MoveMacroTest,
                         ::testing::Values(MoveCase{"UpTheCurrent", true, 2, 2, u"A,C,B,D", 1},
                                           MoveCase{"UpPastTheCurrent", true, 2, 1, u"A,C,B,D", 2},
                                           MoveCase{"UpElsewhere", true, 3, 0, u"A,B,D,C", 0},
                                           MoveCase{"UpTheFirst", true, 0, 0, u"A,B,C,D", 0},
                                           MoveCase{"DownTheCurrent", false, 1, 1, u"A,C,B,D", 2},
                                           MoveCase{"DownPastTheCurrent", false, 1, 2, u"A,C,B,D",
                                                    1},
                                           MoveCase{"DownTheLast", false, 3, 3, u"A,B,C,D", 3},
                                           MoveCase{"DownInvalid", false, -1, 3, u"A,B,C,D", 3}),
                         [](const auto& info) { return std::string(info.param.Title); });

} // namespace
} // namespace qv
