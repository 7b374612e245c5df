// The editor of one macro: inserting, deleting, moving, the clipboard and
// delays, each change written straight back into the library.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MacroNotation.h"
#include "macros/uiMacroClassUnit.h"

namespace qv {
namespace {

using test::Actions;
using test::MakeLibrary;
using test::MakeMacro;
using test::Notation;
using test::SameBytes;

// A library of three macros whose middle one is edited, so that a write-back
// into the wrong record shows.
class EditorFixture {
public:
    // The current action is set after selecting, because selecting rebuilds the editor with its
    // current action at 0. An invalid start index, such as -1 on an empty macro, is ignored by
    // SetActionIndex, which leaves the editor's own start value.
    explicit EditorFixture(const std::string& AActions, int ACurrentAction = 0)
        : FLibrary(MakeLibrary(
              {MakeMacro(u"Before", "Z+ Z-"), Edited(AActions), MakeMacro(u"After", "Y+")})) {
        FLibrary.SetMacroListIndex(1);
        Editor().SetActionIndex(ACurrentAction);
    }

    // Returns the editor the library holds for the current macro. Fetching it on every call keeps
    // the fixture on whatever editor the library holds at that moment, for example after
    // SetMacroKeyInfo.
    TuiActionsClass& Editor() { return *FLibrary.CurrentMacroAction(); }
    TuiMacroClass& Library() { return FLibrary; }
    // Notation of record 1 as stored in the library, to be compared with the editor's own list.
    std::string Stored() { return Notation(*FLibrary.GetMacroItem(1)); }

    // The edited record must equal the editor's copy byte for byte. Its name and loop count 3 must
    // survive the write-back, and the records on either side must keep their actions.
    void ExpectWrittenBack() {
        const TMACROKEYINFO stored = *FLibrary.GetMacroItem(1);
        EXPECT_TRUE(SameBytes(stored, Editor().GetMacroKeyInfo()));
        EXPECT_EQ(ReadText(stored.szMacroName), u"Edited");
        EXPECT_EQ(stored.nLoopCount, 3);
        EXPECT_EQ(Notation(*FLibrary.GetMacroItem(0)), "Z+ Z-");
        EXPECT_EQ(Notation(*FLibrary.GetMacroItem(2)), "Y+");
    }

private:
    // nMacroIndex 1 matches the record's position, and loop count 3 is a nonzero header value that
    // a write-back losing the header would reset.
    static TMACROKEYINFO Edited(const std::string& AActions) {
        TMACROKEYINFO macro = MakeMacro(u"Edited", AActions);
        macro.nLoopCount = 3;
        macro.nMacroIndex = 1;
        return macro;
    }

    TuiMacroClass FLibrary;
};

// Each token is followed by a space, so Repeated("d1", 3) is "d1 d1 d1 " with a trailing space.
// Notation prints none, which is why the expected 128 delays are written as Repeated("d1", 127) +
// "d1".
std::string Repeated(const std::string& AToken, int ACount) {
    std::string result;
    for (int i = 0; i < ACount; ++i)
        result += AToken + " ";
    return result;
}

// One edit row: the starting actions and current action, the edit to run, whether it reports a
// change, and the actions and current action expected afterwards.
struct EditCase {
    const char* Title;
    std::string Before;
    int Current;
    std::function<bool(TuiActionsClass&)> Edit;
    bool Changed;
    std::string After;
    int CurrentAfter;
};

class EditActionTest : public ::testing::TestWithParam<EditCase> {};

// Each case is checked four ways: the returned flag, the editor's list, the stored record and the
// current action. ExpectWrittenBack then shows that even a refused edit leaves editor and record
// byte-equal.
TEST_P(EditActionTest, EditsWriteBackAndMoveTheCurrentAction) {
    const EditCase& c = GetParam();
    EditorFixture fixture(c.Before, c.Current);

    // Cases returning false must also leave the list and current action as they were, which the
    // After and CurrentAfter columns repeat.
    EXPECT_EQ(c.Edit(fixture.Editor()), c.Changed);

    EXPECT_EQ(Notation(fixture.Editor().Actions()), c.After);
    EXPECT_EQ(fixture.Stored(), c.After);
    EXPECT_EQ(fixture.Editor().ActionIndex(), c.CurrentAfter);
    fixture.ExpectWrittenBack();
}

// A single X+ press shared by all insert cases, taken from the parsed notation.
const TMACROKEY kX = Actions("X+").front();

// InsertAction puts the action before an existing position, so an empty list or the count is
// refused. Inserting at or before the current action shifts it: current 1, insert at 1, current
// becomes 2. InsertActionAfter also accepts the count and an empty list, and both then append. It
// refuses a negative position or one past the count. Neither changes the current action when
// inserting after it, and both refuse a list already holding 128 actions. SetDelayValue clamps to
// 0..65535, and on a key it replaces the key value while keeping the press.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditActionTest,
    ::testing::Values(
        EditCase{"InsertBeforeTheCurrent", "A+ B+ C+", 1,
                 [](auto& e) { return e.InsertAction(kX, 1); }, true, "A+ X+ B+ C+", 2},
        EditCase{"InsertBeforeAnother", "A+ B+ C+", 0,
                 [](auto& e) { return e.InsertAction(kX, 2); }, true, "A+ B+ X+ C+", 0},
        EditCase{"InsertIntoEmptyDoesNothing", "", -1,
                 [](auto& e) { return e.InsertAction(kX, 0); }, false, "", -1},
        EditCase{"InsertAtTheCountDoesNothing", "A+ B+", 0,
                 [](auto& e) { return e.InsertAction(kX, 2); }, false, "A+ B+", 0},
        EditCase{"InsertIntoFullDoesNothing", Repeated("d1", 128), 0,
                 [](auto& e) { return e.InsertAction(kX, 0); }, false, Repeated("d1", 127) + "d1",
                 0},
        EditCase{"InsertAfter", "A+ B+ C+", 1,
                 [](auto& e) { return e.InsertActionAfter(kX, 0); }, true, "A+ X+ B+ C+", 1},
        EditCase{"InsertAfterTheLast", "A+ B+", 0,
                 [](auto& e) { return e.InsertActionAfter(kX, 1); }, true, "A+ B+ X+", 0},
        EditCase{"InsertAfterAtTheCountAppends", "A+ B+", 0,
                 [](auto& e) { return e.InsertActionAfter(kX, 2); }, true, "A+ B+ X+", 0},
        EditCase{"InsertAfterIntoEmptyAppends", "", -1,
                 [](auto& e) { return e.InsertActionAfter(kX, 0); }, true, "X+", -1},
        EditCase{"InsertAfterPastTheCount", "A+", 0,
                 [](auto& e) { return e.InsertActionAfter(kX, 2); }, false, "A+", 0},
        EditCase{"InsertAfterNegative", "A+", 0,
                 [](auto& e) { return e.InsertActionAfter(kX, -1); }, false, "A+", 0},
        EditCase{"InsertAfterIntoFull", Repeated("d1", 128), 0,
                 [](auto& e) { return e.InsertActionAfter(kX, 128); }, false,
                 Repeated("d1", 127) + "d1", 0},
        EditCase{"DeleteTheCurrentLast", "A+ B+ C+", 2,
                 [](auto& e) { return e.DeleteAction(2); }, true, "A+ B+", 1},
        EditCase{"DeleteTheOnly", "A+", 0, [](auto& e) { return e.DeleteAction(0); }, true, "",
                 -1},
        EditCase{"DeleteBeforeTheCurrent", "A+ B+ C+", 1,
                 [](auto& e) { return e.DeleteAction(0); }, true, "B+ C+", 1},
        EditCase{"DeleteInvalid", "A+ B+", 1, [](auto& e) { return e.DeleteAction(2); }, false,
                 "A+ B+", 1},
        EditCase{"MoveUpTheCurrent", "A+ B+ C+ D+ E+ F+ G+", 5,
                 [](auto& e) { return e.MoveUpAction(5); }, true, "A+ B+ C+ D+ F+ E+ G+", 4},
        EditCase{"MoveDownTheCurrent", "A+ B+ C+ D+ E+ F+ G+", 5,
                 [](auto& e) { return e.MoveDownAction(5); }, true, "A+ B+ C+ D+ E+ G+ F+", 6},
        EditCase{"MoveUpPastTheCurrent", "A+ B+ C+", 1,
                 [](auto& e) { return e.MoveUpAction(2); }, true, "A+ C+ B+", 2},
        EditCase{"MoveDownPastTheCurrent", "A+ B+ C+", 1,
                 [](auto& e) { return e.MoveDownAction(0); }, true, "B+ A+ C+", 0},
        EditCase{"MoveUpTheFirst", "A+ B+", 0, [](auto& e) { return e.MoveUpAction(0); }, false,
                 "A+ B+", 0},
        EditCase{"MoveDownTheLast", "A+ B+", 1, [](auto& e) { return e.MoveDownAction(1); },
                 false, "A+ B+", 1},
        EditCase{"SetDelay", "A+ d10 A-", 0, [](auto& e) { return e.SetDelayValue(1, 300); },
                 true, "A+ d300 A-", 0},
        EditCase{"SetDelayClampsHigh", "d10", 0,
                 [](auto& e) { return e.SetDelayValue(0, 70000); }, true, "d65535", 0},
        EditCase{"SetDelayClampsLow", "d10", 0, [](auto& e) { return e.SetDelayValue(0, -4); },
                 true, "d0", 0},
        EditCase{"SetDelayOnAKeyChangesItsValue", "A+", 0,
                 [](auto& e) { return e.SetDelayValue(0, 'B'); }, true, "B+", 0},
        EditCase{"SetDelayInvalid", "d10", 0, [](auto& e) { return e.SetDelayValue(1, 20); },
                 false, "d10", 0},
        EditCase{"ReplaceEverything", "A+ A-", 1,
                 [](auto& e) {
                     // The replacement keeps the fixture's name, loop count and index so that
                     // ExpectWrittenBack still holds. After replacing, the current action goes
                     // from 1 back to 0.
                     TMACROKEYINFO r = MakeMacro(u"Edited", "B+ d12 B- C+");
                     r.nLoopCount = 3;
                     r.nMacroIndex = 1;
                     e.SetMacroKeyInfo(r);
                     return true;
                 },
                 true, "B+ d12 B- C+", 0}),
    [](const auto& info) { return std::string(info.param.Title); });

// Cutting removes the action at once and writes back. A successful paste empties the clipboard and
// clears the cut flag, so a second paste has nothing to insert and fails.
TEST(ActionClipboardTest, CutThenPastePastesOnce) {
    EditorFixture fixture("A+ B+ C+ D+", 0);
    TuiActionsClass& editor = fixture.Editor();
    ASSERT_TRUE(editor.CutAction(0));
    EXPECT_TRUE(editor.CutOperationFlag());
    EXPECT_EQ(fixture.Stored(), "B+ C+ D+");

    // The paste goes before position 2 of "B+ C+ D+", giving "B+ C+ A+ D+".
    ASSERT_TRUE(editor.PasteAction(2));
    EXPECT_EQ(fixture.Stored(), "B+ C+ A+ D+");
    EXPECT_TRUE(editor.SavedActionsList().empty());
    EXPECT_FALSE(editor.CutOperationFlag());
    EXPECT_FALSE(editor.PasteAction(0));
    fixture.ExpectWrittenBack();
}

// A copy keeps its clipboard after pasting. Each paste at 1 inserts C+ before position 1: "A+ C+
// B+ C+" and then "A+ C+ C+ B+ C+".
TEST(ActionClipboardTest, CopyThenPasteTwiceInsertsTwoCopies) {
    EditorFixture fixture("A+ B+ C+", 0);
    TuiActionsClass& editor = fixture.Editor();
    ASSERT_TRUE(editor.CopyAction(2));
    EXPECT_FALSE(editor.CutOperationFlag());
    EXPECT_EQ(fixture.Stored(), "A+ B+ C+");
    EXPECT_TRUE(editor.PasteAction(1));
    EXPECT_TRUE(editor.PasteAction(1));
    EXPECT_EQ(fixture.Stored(), "A+ C+ C+ B+ C+");
    EXPECT_EQ(editor.SavedActionsList().size(), 1u);
    fixture.ExpectWrittenBack();
}

// Pasting at 5 into a list of one fails and keeps both the clipboard and the cut flag, so the cut
// action can still be pasted at 0.
TEST(ActionClipboardTest, AFailedPasteKeepsTheCutAction) {
    EditorFixture fixture("A+ B+", 0);
    TuiActionsClass& editor = fixture.Editor();
    editor.CutAction(1);
    EXPECT_FALSE(editor.PasteAction(5));
    EXPECT_TRUE(editor.CutOperationFlag());
    EXPECT_TRUE(editor.PasteAction(0));
    EXPECT_EQ(fixture.Stored(), "B+ A+");
}

// Out-of-range copy and cut leave the clipboard empty, and a paste from an empty clipboard fails
// without touching the record.
TEST(ActionClipboardTest, InvalidPositionsLeaveTheClipboard) {
    EditorFixture fixture("A+", 0);
    TuiActionsClass& editor = fixture.Editor();
    EXPECT_FALSE(editor.CopyAction(1));
    EXPECT_FALSE(editor.CutAction(-1));
    EXPECT_TRUE(editor.SavedActionsList().empty());
    EXPECT_FALSE(editor.PasteAction(0));
    EXPECT_EQ(fixture.Stored(), "A+");
}

// Only delays are summed: 6 + 15 + 6 = 27. The second macro totals 128 * 65535 = 8388480, so the
// total is not kept in 16 bits.
TEST(ActionDelayTest, TotalDelayAddsOnlyDelays) {
    EditorFixture fixture("b257+ d6 b257- d15 b257+ d6 b257-");
    EXPECT_EQ(fixture.Editor().TotalDelay(), 27);
    EditorFixture longest(Repeated("d65535", 128));
    EXPECT_EQ(longest.Editor().TotalDelay(), 128 * 65535);
}

// GetDelayValue returns the 16-bit value of any kind of action: 300, 321 and 258. Position 3, past
// the count, and -1 both give 0.
TEST(ActionDelayTest, DelayValueIsTheSixteenBitValueOfAnyAction) {
    EditorFixture fixture("d300 k321+ x258");
    const int expected[] = {300, 321, 258, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fixture.Editor().GetDelayValue(i), expected[i]) << i;
    EXPECT_EQ(fixture.Editor().GetDelayValue(-1), 0);
}

// An out-of-range index, below 0 or at the count, is ignored and the previous current action
// stays.
TEST(ActionEditorTest, SelectingAnActionNeedsAValidPosition) {
    EditorFixture fixture("A+ B+ C+", 0);
    TuiActionsClass& editor = fixture.Editor();
    editor.SetActionIndex(2);
    EXPECT_EQ(editor.ActionIndex(), 2);
    for (const int invalid : {-1, 3}) {
        editor.SetActionIndex(invalid);
        EXPECT_EQ(editor.ActionIndex(), 2);
    }
    EXPECT_FALSE(editor.IsEmpty());
    EXPECT_FALSE(editor.IsFull());
    EXPECT_EQ(editor.MacroListCount(), 3);
}

// The count says 1 while three slots are filled. Editing slot 0 writes back, and slots 1 and 2,
// past the count, must keep B+ and C+ unchanged.
TEST(ActionEditorTest, SlotsBehindTheCountKeepTheirBytes) {
    TMACROKEYINFO macro = MakeMacro(u"Edited", "A+ B+ C+");
    macro.MacroListCount = 1;
    macro.nLoopCount = 3;
    macro.nMacroIndex = 1;
    TuiMacroClass library(MakeLibrary({MakeMacro(u"Before"), macro}));
    library.SetMacroListIndex(1);
    // 'D' is 68, so A+ becomes D+. The press kind stays and only the value changes.
    library.CurrentMacroAction()->SetDelayValue(0, 'D');
    const TMACROKEYINFO stored = *library.GetMacroItem(1);
    EXPECT_EQ(Notation(stored), "D+");
    EXPECT_EQ(Notation(std::vector<TMACROKEY>(stored.MacroList + 1, stored.MacroList + 3)),
              "B+ C+");
}

} // namespace
} // namespace qv
