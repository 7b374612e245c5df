// The balance check of presses and releases and the repair of hanging presses,
// run through the editor so that the stored error summary is checked as well.
#include <gtest/gtest.h>

#include <string>

#include "MacroNotation.h"
#include "macros/MacroCheck.h"
#include "macros/uiMacroClassUnit.h"

namespace qv {
namespace {

using test::Actions;
using test::MakeLibrary;
using test::MakeMacro;
using test::Notation;

// One row of the check table: the gtest case name, the actions in test notation, and the error
// count that the editor's CheckErrors and the free CountMacroErrors must both report.
struct CheckCase {
    const char* Title;
    std::string Actions;
    int Errors;
};

class CheckErrorsTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckErrorsTest, CountsUnbalancedActionsAndStoresTheSummary) {
    const CheckCase& c = GetParam();
    // "Other" sits at position 0 so that a summary written into the wrong record, or a check that
    // ran over every macro, shows in the expectation on record 0 further down.
    TuiMacroClass library(MakeLibrary({MakeMacro(u"Other"), MakeMacro(u"Checked", c.Actions)}));
    // Selecting position 1 sets up the editor for "Checked". The reference is taken only after
    // selecting, because selecting a macro rebuilds the editor.
    library.SetMacroListIndex(1);
    TuiActionsClass& editor = *library.CurrentMacroAction();

    EXPECT_EQ(editor.CheckErrors(), c.Errors);

    // HaveErrors is a 0/1 flag and not the count. For example, the case with 3 errors expects
    // HaveErrors 1 and ErrorCount 3.
    const int have = c.Errors > 0 ? 1 : 0;
    // A copy of the library's own record. The summary must reach the stored record as well as the
    // editor's copy, which is checked next.
    const TMACROKEYINFO stored = *library.GetMacroItem(1);
    EXPECT_EQ(stored.HaveErrors, have);
    EXPECT_EQ(stored.ErrorCount, c.Errors);
    EXPECT_EQ(editor.GetMacroKeyInfo().HaveErrors, have);
    EXPECT_EQ(editor.GetMacroKeyInfo().ErrorCount, c.Errors);
    EXPECT_EQ(library.GetMacroItem(0)->HaveErrors, 0) << "only the edited macro is checked";
    // The free function works on a plain action list. Agreeing with the editor shows the counting
    // rule does not depend on any editor state.
    EXPECT_EQ(CountMacroErrors(Actions(c.Actions)), c.Errors);
}

// A key press must be released, but button and media presses may stay pressed. A second press of a
// held value, a release of an unheld value, and a key still held at the end each count once.
// Presses and releases pair by their 16-bit value across kinds, so b257+ k257- balance. In k65+
// k321-, 321 is 65 plus 256, so the values differ and the result is 2: a lone release and a
// hanging press. In "A+ A+ B- C+ b1+ A-" the errors are the second A+, B- and the hanging C+,
// which makes 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckErrorsTest,
    ::testing::Values(CheckCase{"Empty", "", 0}, CheckCase{"Balanced", "A+ d10 A-", 0},
                      CheckCase{"PressedTwice", "A+ A+ A-", 1}, CheckCase{"ReleaseAlone", "A-", 1},
                      CheckCase{"KeyLeftPressed", "A+", 1},
                      CheckCase{"ButtonLeftPressedIsNoError", "b1+", 0},
                      CheckCase{"MediaLeftPressedIsNoError", "m233+", 0},
                      CheckCase{"ButtonReleaseAlone", "b1-", 1},
                      CheckCase{"ButtonPressPairsWithKeyRelease", "b257+ k257-", 0},
                      CheckCase{"KeyPressPairsWithButtonRelease", "A+ b65-", 0},
                      CheckCase{"ExtendedFlagMakesAnotherValue", "k65+ k321-", 2},
                      CheckCase{"OtherKindsAreIgnored", "x1 w1 d5 x1", 0},
                      CheckCase{"EveryKindOfErrorTogether", "A+ A+ B- C+ b1+ A-", 3},
                      CheckCase{"KeyReleasedBySharedButtonStillCountsAtEnd", "A+ b65- A+", 1},
                      CheckCase{"FactoryClicks", "b257+ d6 b257- d15 b257+ d6 b257-", 0}),
    [](const auto& info) { return std::string(info.param.Title); });

// One repair row: the actions before repair and the notation expected after RemoveErrors.
struct RepairCase {
    const char* Title;
    std::string Actions;
    std::string Repaired;
};

class RemoveErrorsTest : public ::testing::TestWithParam<RepairCase> {};

TEST_P(RemoveErrorsTest, DeletesTheLastPressOfHangingKeysAndClearsTheSummary) {
    const RepairCase& c = GetParam();
    TuiMacroClass library(MakeLibrary({MakeMacro(u"Repaired", c.Actions)}));
    TuiActionsClass& editor = *library.CurrentMacroAction();
    // Running the check first stores a nonzero summary for the broken cases, so the zero summary
    // expected below is RemoveErrors' own doing.
    editor.CheckErrors();

    editor.RemoveErrors();

    EXPECT_EQ(Notation(editor.Actions()), c.Repaired);
    const TMACROKEYINFO stored = *library.GetMacroItem(0);
    EXPECT_EQ(Notation(stored), c.Repaired);
    EXPECT_EQ(stored.HaveErrors, 0);
    EXPECT_EQ(stored.ErrorCount, 0);
    EXPECT_EQ(editor.GetMacroKeyInfo().HaveErrors, 0);
    EXPECT_EQ(editor.GetMacroKeyInfo().ErrorCount, 0);
    // After deletions the current action must still be valid: -1 only when the list is empty,
    // otherwise 0 to count - 1.
    EXPECT_GE(editor.ActionIndex(), editor.IsEmpty() ? -1 : 0);
    EXPECT_LT(editor.ActionIndex(), editor.MacroListCount());
}

// Only the last press of each key value still held at the end is deleted. "A+ B+ B- d10 A+" loses
// only the second A+, and the first A+ stays. Lone releases and hanging button presses are kept,
// but a button press carrying a held key's value (b65+ after A) goes too. In "A+ B+ d10 C+ C-"
// both A+ and B+ go, and every other kind of action keeps its order.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveErrorsTest,
    ::testing::Values(RepairCase{"OnlyTheLastPressGoes", "A+ B+ B- d10 A+", "A+ B+ B- d10"},
                      RepairCase{"BalancedStays", "A+ d10 A-", "A+ d10 A-"},
                      RepairCase{"ReleaseWithoutPressStays", "A- B+ B-", "A- B+ B-"},
                      RepairCase{"HangingButtonStays", "b1+ d10", "b1+ d10"},
                      RepairCase{"LoneKeyPressGoes", "A+", ""},
                      RepairCase{"SeveralKeysInOrderMet", "A+ B+ d10 C+ C-", "d10 C+ C-"},
                      RepairCase{"ButtonPressWithTheKeysValueGoesToo", "A+ A- A+ A- b65+",
                                 "A+ A- A+ A-"},
                      RepairCase{"OtherKindsCarried", "x258 A+ w3", "x258 w3"}),
    [](const auto& info) { return std::string(info.param.Title); });

// The table must cover the whole 16-bit range, including the ends 0 and 0xFFFF. Clearing 0x0101
// must leave 0xFFFF pressed, so the values are independent.
TEST(PressStateTableTest, CoversEverySixteenBitValue) {
    PressStateTable table;
    for (const std::uint16_t value :
         {std::uint16_t{0}, std::uint16_t{0x0101}, std::uint16_t{0xFFFF}}) {
        EXPECT_FALSE(table.IsPressed(value));
        table.SetPressed(value, true);
        EXPECT_TRUE(table.IsPressed(value));
    }
    table.SetPressed(0x0101, false);
    EXPECT_FALSE(table.IsPressed(0x0101));
    EXPECT_TRUE(table.IsPressed(0xFFFF));
}

// CheckAllErrors counts the macros that have errors (2), not the sum of their errors (4). "Bad"
// has a second press plus a hang, which is 2, and "Worse" has two lone releases, also 2.
TEST(CheckAllErrorsTest, ChecksEveryMacroAndTheEditorSeesTheResult) {
    TuiMacroClass library(MakeLibrary(
        {MakeMacro(u"Good", "A+ A-"), MakeMacro(u"Bad", "A+ A+"), MakeMacro(u"Worse", "A- B-")}));
    library.SetMacroListIndex(1);
    EXPECT_EQ(library.CheckAllErrors(), 2);
    const int expected[] = {0, 2, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(library.GetMacroItem(i)->ErrorCount, expected[i]) << i;
        EXPECT_EQ(library.GetMacroItem(i)->HaveErrors, expected[i] > 0 ? 1 : 0) << i;
    }
    // The current macro's editor must not write a stale summary back.
    library.CurrentMacroAction()->SetDelayValue(0, 65);
    // SetDelayValue(0, 65) writes A's own value back onto A+, so the actions do not change, but
    // the edit forces a write-back of record 1. A count still at 2 shows that the editor carries
    // the summary CheckAllErrors stored.
    EXPECT_EQ(library.GetMacroItem(1)->ErrorCount, 2);
}

} // namespace
} // namespace qv
