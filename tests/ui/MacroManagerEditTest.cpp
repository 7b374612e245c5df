// The macro manager's editing: recording in both modes with its live rows,
// the toolbar, delays edited in place, and the options with the loop box.
#include <gtest/gtest.h>

#include "MacroManagerTestKit.h"

namespace qv {
namespace {

using test::ManagerFixture;
using test::MakeMacro;
using test::Notation;
using test::Recorded;

// Most tests here select "Second", whose rows 0 to 5 are B+, d10, B-, C+, d10, C-. The row numbers
// used below refer to this list.
std::vector<TMACROKEYINFO> Library() {
    return {Recorded(u"First", "A+ d20 A-"), Recorded(u"Second", "B+ d10 B- C+ d10 C-")};
}

// --- Recording ---

TEST(RecordingTest, StartDisablesAllButStopAndStopEnablesThemAgain) {
    ManagerFixture f(Library());
    // Delete is disabled while the first macro is selected at opening.
    EXPECT_FALSE(f.C().DeleteEnabled); // the first macro
    f.rules->BtnMacroStartClick();
    EXPECT_EQ(f.recorder.Starts, 1);
    EXPECT_TRUE(f.C().Recording);
    EXPECT_TRUE(f.C().StartPressed);
    EXPECT_TRUE(f.C().StopPressed);
    EXPECT_TRUE(f.C().StopEnabled);
    EXPECT_FALSE(f.C().ControlsEnabled);
    // Starting clears the shown rows before anything is typed.
    EXPECT_TRUE(f.C().ActionRows.empty());

    // Nothing else acts while it runs.
    f.rules->MacroRowSelected(1);
    f.rules->ToolClick(TMacroTool::Delete);
    f.rules->BtnNewMacroClick();
    EXPECT_EQ(f.C().MacroRow, 0);
    EXPECT_TRUE(f.host.CreateFolders.empty());

    // In the fake recorder's notation "g3" is a 3 ms gap. It is shown live as a delay of 10, the
    // lowest value kept.
    f.recorder.Type("A+ g3 A-");
    EXPECT_EQ(f.Rows(), "v A,d 10,^ A");
    f.rules->BtnMacroStopClick();
    EXPECT_EQ(f.recorder.Stops, 1);
    EXPECT_FALSE(f.C().Recording);
    EXPECT_FALSE(f.C().StartPressed);
    EXPECT_FALSE(f.C().StopPressed);
    EXPECT_FALSE(f.C().StopEnabled);
    EXPECT_TRUE(f.C().ControlsEnabled);
    // After a recording, Delete becomes enabled even for the first macro, unlike at opening.
    EXPECT_TRUE(f.C().DeleteEnabled); // for the first macro too, after a recording
    EXPECT_EQ(f.CurrentActions(), "A+ d10 A-");
    EXPECT_EQ(f.Rows(), "v A,d 10,^ A");
}

// A case gives the option settings applied before recording, the typed strokes, the expected
// stored actions and the expected nAutoAddDelay header.
struct RecordCase {
    const char* Name;
    bool CustomDelay;
    int FixedDelay;
    bool AutoDelay;
    const char* Typed;
    const char* Actions;
    int AutoAddDelay;
};

class ReplaceRecordingTest : public testing::TestWithParam<RecordCase> {};

TEST_P(ReplaceRecordingTest, ReplacesTheMacrosActions) {
    const RecordCase& c = GetParam();
    // Macro 1 is selected, so the recording replaces "Second". The last check shows that macro 0
    // is untouched.
    ManagerFixture f(Library(), 1);
    // The order of the setters matters. Turning auto delay off also clears the custom delay, so
    // AutoDelayToggled comes last and decides the NoDelays case.
    f.rules->CustomDelayToggled(c.CustomDelay);
    f.rules->FixedDelayChanged(c.FixedDelay);
    f.rules->AutoDelayToggled(c.AutoDelay);
    f.Record(c.Typed);
    EXPECT_EQ(f.CurrentActions(), c.Actions);
    EXPECT_EQ(f.Current().nAutoAddDelay, c.AutoAddDelay);
    // A replacing recording leaves the macro without errors, and both error marks stay clear.
    EXPECT_EQ(f.Current().HaveErrors, 0);
    EXPECT_EQ(f.C().ErrorMarks, (std::vector<bool>{false, false}));
    EXPECT_EQ(Notation(*f.rules->Macros().GetMacroItem(0)), "A+ d20 A-");
}

INSTANTIATE_TEST_SUITE_P(
    Options, ReplaceRecordingTest,
    testing::Values(
        RecordCase{"Delays", false, 10, true, "A+ g3 A-", "A+ d10 A-", 1},
        RecordCase{"FixedDelay", true, 250, true, "A+ g3 A-", "A+ d250 A-", 1},
        RecordCase{"NoDelays", false, 10, false, "A+ g3 A- g50 B+ g9 B-", "A+ A- B+ B-", 0},
        RecordCase{"HeldTwoSeconds", false, 10, true, "A+ g2000 A-", "A+ d2000 A-", 1},
        // Started while B was held: the release stays, the mark is cleared.
        RecordCase{"ReleaseWithoutPress", false, 10, true, "B- g40 A+ g30 A-", "B- d40 A+ d30 A-",
                   1},
        // A was still held at Stop: its press goes.
        RecordCase{"StillHeldAtStop", false, 10, true, "B+ g40 B- g30 A+", "B+ d40 B- d30", 1},
        RecordCase{"NothingRecorded", false, 10, true, "", "", 1}),
    [](const testing::TestParamInfo<RecordCase>& info) { return info.param.Name; });

// With auto delay off, each stroke is one row. X- plus 100 press and release pairs would make 201
// actions, but rows stop at 127 and ReachedMax is shown. That is X- plus 63 pairs.
TEST(RecordingTest, ReachesMaxAt127Rows) {
    ManagerFixture f(Library());
    f.rules->AutoDelayToggled(false);
    f.rules->BtnMacroStartClick();
    // Started while X was held, so the 127th action is a release.
    std::string strokes = "X- ";
    // The letters cycle through twenty keys, A to T, so i % 20 makes keys repeat after twenty
    // pairs.
    for (int i = 0; i < 100; ++i)
        strokes += std::string(1, static_cast<char>('A' + i % 20)) + "+ " +
                   std::string(1, static_cast<char>('A' + i % 20)) + "- ";
    f.recorder.Type(strokes);
    EXPECT_EQ(f.C().ActionRows.size(), 127u);
    EXPECT_EQ(f.C().TotalActions, 127);
    EXPECT_TRUE(f.C().ReachedMax);
    f.rules->BtnMacroStopClick();
    EXPECT_EQ(f.Current().MacroListCount, 127);
    // The first fourteen characters confirm that the kept actions are the earliest ones, in typed
    // order.
    EXPECT_EQ(Notation(f.Current()).substr(0, 14), "X- A+ A- B+ B-");

    // The next recording starts with the indicator hidden.
    f.rules->BtnMacroStartClick();
    EXPECT_FALSE(f.C().ReachedMax);
    f.rules->BtnMacroStopClick();
}

// A replacing recording stores the loop count set in the options. After the loop is turned off,
// the next recording stores 0.
TEST(RecordingTest, LoopCountGoesWithAReplacingRecording) {
    ManagerFixture f(Library());
    f.rules->LoopToggled(true);
    f.rules->LoopValueChanged(7);
    f.Record("A+ g15 A-");
    EXPECT_EQ(f.Current().nLoopCount, 7);
    f.rules->LoopToggled(false);
    f.Record("A+ g15 A-");
    EXPECT_EQ(f.Current().nLoopCount, 0);
}

// A case gives the selected action row, the typed strokes, the expected stored actions and the
// expected rows. In the rows, "v" is a press, "^" a release and "d" a delay.
struct InsertCase {
    const char* Name;
    int SelectedRow;
    const char* Typed;
    const char* Actions;
    const char* Rows;
};

class RecordAfterTest : public testing::TestWithParam<InsertCase> {};

TEST_P(RecordAfterTest, InsertsAfterTheSelectedAction) {
    const InsertCase& c = GetParam();
    ManagerFixture f(Library(), 1);
    f.rules->LoopToggled(true); // the header stays as it is stored
    f.rules->LoopValueChanged(3);
    f.rules->ActionRowSelected(c.SelectedRow);
    // RecordAfter starts a recording that inserts the new actions after the selected one instead
    // of replacing the macro.
    f.rules->ToolClick(TMacroTool::RecordAfter);
    EXPECT_TRUE(f.C().Recording);
    EXPECT_TRUE(f.C().StartPressed);
    EXPECT_TRUE(f.C().StopEnabled);
    f.recorder.Type(c.Typed);
    EXPECT_EQ(f.Rows(), c.Rows);
    f.rules->BtnMacroStopClick();
    EXPECT_EQ(f.CurrentActions(), c.Actions);
    EXPECT_EQ(f.Current().nLoopCount, 3);
    EXPECT_EQ(f.Current().nAutoAddDelay, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, RecordAfterTest,
    testing::Values(InsertCase{"AfterFirst", 0, "X+ g20 X-", "B+ X+ d20 X- d10 B- C+ d10 C-",
                               "v B,v X,d 20,^ X,d 10,^ B,v C,d 10,^ C"},
                    InsertCase{"AfterLast", 5, "X+ g20 X-", "B+ d10 B- C+ d10 C- X+ d20 X-",
                               "v B,d 10,^ B,v C,d 10,^ C,v X,d 20,^ X"}),
    [](const testing::TestParamInfo<InsertCase>& info) { return info.param.Name; });

TEST(RecordAfterTest, IntoAnEmptyMacroAppends) {
    // MakeMacro builds a macro whose header says no delays. Its rows therefore hide delays, and
    // RecordAfter keeps that header.
    ManagerFixture f({MakeMacro(u"Empty")});
    f.rules->AutoDelayToggled(true);
    f.rules->ToolClick(TMacroTool::RecordAfter);
    f.recorder.Type("A+ g20 A-");
    f.rules->BtnMacroStopClick();
    EXPECT_EQ(f.CurrentActions(), "A+ d20 A-");
    // Recorded after, the macro keeps its header: no delays were recorded into it.
    EXPECT_EQ(f.Current().nAutoAddDelay, 0);
    // The recorded d20 is stored but not shown as a row, because the header still says the macro
    // has no delays.
    EXPECT_EQ(f.Rows(), "v A,^ A");
}

// OK during a recording first stops the recorder and stores what was typed, then closes with code
// 1. Cancel also stops the recorder and leaves recording mode.
TEST(RecordingTest, OKAndCancelStopARecordingFirst) {
    ManagerFixture f(Library());
    f.rules->BtnMacroStartClick();
    f.recorder.Type("A+ g20 A-");
    f.rules->BtnOKClick();
    EXPECT_FALSE(f.recorder.Running);
    EXPECT_EQ(f.CurrentActions(), "A+ d20 A-");
    EXPECT_EQ(f.host.Closed, std::vector<int>{1});

    ManagerFixture g(Library());
    g.rules->BtnMacroStartClick();
    g.rules->BtnCancelClick();
    EXPECT_FALSE(g.recorder.Running);
    EXPECT_FALSE(g.C().Recording);
}

// Keystrokes that reach a running recorder the rules did not start change neither the rows nor the
// stored actions, even after the recorder is stopped.
TEST(RecordingTest, KeysOutsideARecordingAreIgnored) {
    ManagerFixture f(Library());
    f.recorder.Running = true;
    f.recorder.Type("Q+ g50 Q-");
    EXPECT_EQ(f.Rows(), "v A,d 20,^ A");
    f.recorder.Stop();
    EXPECT_EQ(f.CurrentActions(), "A+ d20 A-");
}

// --- The toolbar ---

struct ToolCase {
    const char* Name;
    std::vector<TMacroTool> Tools;
    int Row;
    const char* Actions;
    bool ErrorMark;
};

class ToolbarTest : public testing::TestWithParam<ToolCase> {};

TEST_P(ToolbarTest, EditsAtTheSelectedActionAndChecks) {
    const ToolCase& c = GetParam();
    ManagerFixture f(Library(), 1);
    f.rules->ActionRowSelected(c.Row);
    for (TMacroTool tool : c.Tools)
        f.rules->ToolClick(tool);
    EXPECT_EQ(f.CurrentActions(), c.Actions);
    // Entry 1 is Second's mark, and the stored HaveErrors follows it.
    EXPECT_EQ(f.C().ErrorMarks[1], c.ErrorMark);
    EXPECT_EQ(f.Current().HaveErrors, c.ErrorMark ? 1 : 0);
    // Delays are shown for Second, so after every edit the total action count matches the row
    // count.
    EXPECT_EQ(f.C().TotalActions, static_cast<int>(f.C().ActionRows.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolbarTest,
    testing::Values(
        ToolCase{"DeletePress", {TMacroTool::Delete}, 0, "d10 B- C+ d10 C-", true},
        ToolCase{"DeleteDelay", {TMacroTool::Delete}, 1, "B+ B- C+ d10 C-", false},
        ToolCase{"MoveUp", {TMacroTool::MoveUp}, 3, "B+ d10 C+ B- d10 C-", false},
        ToolCase{"MoveDownTwice", {TMacroTool::MoveDown, TMacroTool::MoveDown}, 0,
                 "d10 B- B+ C+ d10 C-", true},
        ToolCase{"CopyPasteTwice", {TMacroTool::Copy, TMacroTool::Paste, TMacroTool::Paste}, 1,
                 "B+ d10 d10 d10 B- C+ d10 C-", false},
        ToolCase{"CutPaste", {TMacroTool::Cut, TMacroTool::MoveDown, TMacroTool::Paste}, 0,
                 "B- B+ d10 C+ d10 C-", true},
        ToolCase{"PasteEmptyClipboard", {TMacroTool::Paste}, 2, "B+ d10 B- C+ d10 C-", false}),
    [](const testing::TestParamInfo<ToolCase>& info) { return info.param.Name; });

// The selection moves with the action: from row 3 up to 2, then down twice to 4.
TEST(ToolbarTest, SelectionFollowsTheMovedAction) {
    ManagerFixture f(Library(), 1);
    f.rules->ActionRowSelected(3);
    f.rules->ToolClick(TMacroTool::MoveUp);
    EXPECT_EQ(f.C().ActionRow, 2);
    f.rules->ToolClick(TMacroTool::MoveDown);
    f.rules->ToolClick(TMacroTool::MoveDown);
    EXPECT_EQ(f.C().ActionRow, 4);
}

TEST(ToolbarTest, ActsOnTheRowsOwnActionWhenDelaysAreHidden) {
    // MakeMacro leaves delays hidden. Row 2, B's press, is stored action 4 once the two hidden
    // delays before it are counted.
    TMACROKEYINFO hidden = MakeMacro(u"Hidden", "A+ d10 A- d10 B+ d10 B-");
    ManagerFixture f({hidden});
    EXPECT_EQ(f.Rows(), "v A,^ A,v B,^ B");
    f.rules->ActionRowSelected(2); // B pressed: action 4
    // Delete removes only that stored action. The delays on either side stay, so two d10 end up
    // next to each other.
    f.rules->ToolClick(TMacroTool::Delete);
    EXPECT_EQ(f.CurrentActions(), "A+ d10 A- d10 d10 B-");
}

// --- Delays edited in place ---

struct DelayCase {
    // The typed value, and the value expected to be stored and shown.
    int Typed;
    int Stored;
};

class DelayEditTest : public testing::TestWithParam<DelayCase> {};

TEST_P(DelayEditTest, StoresTheValueWithinItsRange) {
    ManagerFixture f(Library(), 1);
    // Row 4 is Second's second delay. Double-clicking opens the box with its value of 10 and
    // selects the row.
    f.rules->ActionRowDoubleClicked(4);
    EXPECT_EQ(f.C().EditingRow, 4);
    EXPECT_EQ(f.C().EditingValue, 10);
    EXPECT_EQ(f.C().ActionRow, 4);
    f.rules->DelayEdited(GetParam().Typed);
    EXPECT_EQ(f.C().EditingRow, -1);
    EXPECT_EQ(f.C().ActionRows[4].Text, std::to_string(GetParam().Stored));
    EXPECT_EQ(f.CurrentActions(), "B+ d10 B- C+ d" + std::to_string(GetParam().Stored) + " C-");
    EXPECT_EQ(f.C().TotalDelay, 20); // until the actions are shown again
}

// Values below 10, such as 5 and -3, store 10. Values above 65535 store 65535. Both bounds
// themselves are kept.
INSTANTIATE_TEST_SUITE_P(Values, DelayEditTest,
                         testing::Values(DelayCase{5, 10}, DelayCase{70000, 65535},
                                         DelayCase{250, 250}, DelayCase{10, 10},
                                         DelayCase{65535, 65535}, DelayCase{-3, 10}));

TEST(DelayEditTest, EscapeStoresNothingAndKeyRowsHaveNoBox) {
    ManagerFixture f(Library(), 1);
    f.rules->ActionRowDoubleClicked(1);
    // Escape closes the box, so the DelayEdited that follows has no box to store into.
    f.rules->DelayEditCancelled();
    EXPECT_EQ(f.C().EditingRow, -1);
    f.rules->DelayEdited(300);
    EXPECT_EQ(f.CurrentActions(), "B+ d10 B- C+ d10 C-");
    // Row 0 is a key press and row 99 is outside the list, so neither opens a box.
    f.rules->ActionRowDoubleClicked(0);
    f.rules->ActionRowDoubleClicked(99);
    EXPECT_EQ(f.C().EditingRow, -1);
}

// Leaving the box keeps a value changed with its arrows; an unchanged one
// stays as it was, even outside the range.
TEST(DelayEditTest, LeavingTheBoxStoresAChangedValue) {
    ManagerFixture f(Library(), 1);
    f.rules->ActionRowDoubleClicked(4);
    // Leaving with 11 differs from the shown 10, so it is stored.
    f.rules->DelayEditLeft(11);
    EXPECT_EQ(f.C().EditingRow, -1);
    EXPECT_EQ(f.C().ActionRows[4].Text, "11");
    EXPECT_EQ(f.CurrentActions(), "B+ d10 B- C+ d11 C-");

    f.rules->ActionRowDoubleClicked(1);
    // Leaving with the value the row already shows stores nothing and just closes the box.
    f.rules->DelayEditLeft(10);
    EXPECT_EQ(f.C().EditingRow, -1);
    EXPECT_EQ(f.CurrentActions(), "B+ d10 B- C+ d11 C-");
    f.rules->DelayEditLeft(400);
    EXPECT_EQ(f.CurrentActions(), "B+ d10 B- C+ d11 C-") << "no box is open any more";
}

// --- Options ---

TEST(OptionsTest, TheDelayOptionsHangTogether) {
    // At opening, auto delay is on, the custom delay is off, and the fixed delay is 10 but
    // disabled.
    ManagerFixture f(Library());
    EXPECT_TRUE(f.C().AutoDelay);
    EXPECT_FALSE(f.C().CustomDelay);
    EXPECT_FALSE(f.C().FixedDelayEnabled);
    EXPECT_EQ(f.C().FixedDelay, 10);

    // Turning the custom delay on forces auto delay back on and enables the fixed box. Turning it
    // off leaves auto delay on. Turning auto delay off clears the custom delay and disables the
    // box.
    f.rules->AutoDelayToggled(false);
    f.rules->CustomDelayToggled(true);
    EXPECT_TRUE(f.C().AutoDelay);
    EXPECT_TRUE(f.C().FixedDelayEnabled);
    f.rules->CustomDelayToggled(false);
    EXPECT_FALSE(f.C().FixedDelayEnabled);
    EXPECT_TRUE(f.C().AutoDelay);
    f.rules->CustomDelayToggled(true);
    f.rules->AutoDelayToggled(false);
    EXPECT_FALSE(f.C().CustomDelay);
    EXPECT_FALSE(f.C().FixedDelayEnabled);

    // The fixed delay is clamped to 10 through 65535, the same range as a delay edited in place.
    for (auto [typed, kept] : {std::pair{5, 10}, {70000, 65535}, {400, 400}}) {
        f.rules->FixedDelayChanged(typed);
        EXPECT_EQ(f.C().FixedDelay, kept);
    }
}

TEST(OptionsTest, TheLoopBoxStoresTheCountAndKeepsTheSelection) {
    ManagerFixture f(Library(), 1);
    f.rules->ActionRowSelected(3);
    f.rules->ToolClick(TMacroTool::Copy);
    // Turning the loop on starts it at 1 and stores that into the macro at once.
    f.rules->LoopToggled(true);
    EXPECT_TRUE(f.C().LoopEnabled);
    EXPECT_EQ(f.C().LoopValue, 1);
    EXPECT_EQ(f.Current().nLoopCount, 1);
    f.rules->LoopValueChanged(255);
    EXPECT_EQ(f.Current().nLoopCount, 255);
    f.rules->LoopValueChanged(900);
    // Loop counts above 255 are clamped to 255.
    EXPECT_EQ(f.Current().nLoopCount, 255);
    // Storing rebuilt the editor: the clipboard is gone, the action stays selected.
    EXPECT_TRUE(f.rules->Macros().CurrentMacroAction()->SavedActionsList().empty());
    EXPECT_EQ(f.rules->Macros().CurrentMacroAction()->ActionIndex(), 3);
    // Turning the loop off sets both the box and the stored count to 0. The other macro is never
    // touched.
    f.rules->LoopToggled(false);
    EXPECT_FALSE(f.C().LoopEnabled);
    EXPECT_EQ(f.C().LoopValue, 0);
    EXPECT_EQ(f.Current().nLoopCount, 0);
    EXPECT_EQ(Notation(*f.rules->Macros().GetMacroItem(0)), "A+ d20 A-");
}

} // namespace
} // namespace qv
