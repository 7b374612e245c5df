// The macro manager's macro list: opening, selecting, New with its limit and
// the same-name rule, Delete, and the ways of closing.
#include <gtest/gtest.h>

#include "MacroManagerTestKit.h"
#include "ui/MacroManagerTexts.h"

#include <filesystem>

namespace qv {
namespace {

using test::ManagerFixture;
using test::MakeMacro;
using test::Recorded;

// First is recorded with delays. Second is made without them, so its delays are hidden. Third is
// recorded with a trailing d40, and the 5 shows up as its loop value.
std::vector<TMACROKEYINFO> ThreeMacros() {
    return {Recorded(u"First", "A+ d20 A-"), MakeMacro(u"Second", "B+ B-"),
            Recorded(u"Third", "C+ d30 C- d40", 5)};
}

// Builds ACount macros named by letter, "Ma", "Mb" and so on. It is used at 20 and 21 for the
// limit tests.
std::vector<TMACROKEYINFO> Numbered(int ACount) {
    std::vector<TMACROKEYINFO> macros;
    for (int i = 0; i < ACount; ++i)
        macros.push_back(MakeMacro(u"M" + std::u16string(1, static_cast<char16_t>(u'a' + i))));
    return macros;
}

// The index passed at opening, and the row expected to be selected.
struct OpenCase {
    int Index;
    int Selected;
};

class OpenTest : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenTest, SelectsTheGivenMacroOrTheFirst) {
    ManagerFixture f(ThreeMacros(), GetParam().Index);
    EXPECT_EQ(f.C().MacroRow, GetParam().Selected);
    EXPECT_EQ(f.rules->Macros().MacroListIndex(), GetParam().Selected);
    EXPECT_EQ(f.C().MacroRows, (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_TRUE(f.C().MacroListEnabled);
    EXPECT_EQ(f.C().DeleteEnabled, GetParam().Selected > 0);
    // The window takes the focus at least once while opening.
    EXPECT_GE(f.host.Focused, 1);
}

// Indexes outside 0 to 2, including 3, -1 and 99, fall back to the first macro.
INSTANTIATE_TEST_SUITE_P(Indexes, OpenTest,
                         testing::Values(OpenCase{0, 0}, OpenCase{1, 1}, OpenCase{2, 2},
                                         OpenCase{3, 0}, OpenCase{-1, 0}, OpenCase{99, 0}));

// With an empty library the list is disabled and no row is selected. Start, RecordAfter and Delete
// do nothing: the recorder is not started and no dialog appears.
TEST(MacroListTest, AnEmptyLibraryLeavesOnlyNew) {
    ManagerFixture f({});
    EXPECT_FALSE(f.C().MacroListEnabled);
    EXPECT_EQ(f.C().MacroRow, -1);
    EXPECT_TRUE(f.C().ActionRows.empty());
    EXPECT_FALSE(f.C().DeleteEnabled);
    f.rules->BtnMacroStartClick();
    EXPECT_EQ(f.recorder.Starts, 0);
    EXPECT_FALSE(f.C().StartPressed);
    f.rules->ToolClick(TMacroTool::RecordAfter);
    f.rules->BtnDeleteMacroClick();
    EXPECT_EQ(f.recorder.Starts, 0);
    EXPECT_TRUE(f.host.Dialogs.empty());

    // The queued outcome answers the host's name dialog. In these tests, 1 with a name creates the
    // macro and 2 cancels.
    f.host.Created.push_back({1, "Fresh"});
    f.rules->BtnNewMacroClick();
    EXPECT_TRUE(f.C().MacroListEnabled);
    EXPECT_EQ(f.C().MacroRows, std::vector<std::string>{"Fresh"});
    EXPECT_EQ(f.C().MacroRow, 0);
}

TEST(MacroListTest, SelectingShowsTheMacroAndItsOptions) {
    ManagerFixture f(ThreeMacros());
    EXPECT_EQ(f.Rows(), "v A,d 20,^ A");
    EXPECT_TRUE(f.C().AutoDelay);
    EXPECT_FALSE(f.C().Loop);
    EXPECT_EQ(f.C().LoopValue, 0);

    f.rules->MacroRowSelected(2);
    EXPECT_EQ(f.Rows(), "v C,d 30,^ C,d 40");
    // Third's delays add up to 30 + 40 = 70. The trailing delay counts among its four actions.
    EXPECT_EQ(f.C().TotalDelay, 70);
    EXPECT_EQ(f.C().TotalActions, 4);
    EXPECT_TRUE(f.C().Loop);
    EXPECT_TRUE(f.C().LoopEnabled);
    EXPECT_EQ(f.C().LoopValue, 5);
    EXPECT_TRUE(f.C().DeleteEnabled);

    // Recorded without delays: the option follows and takes the fixed delay along.
    f.rules->CustomDelayToggled(true);
    f.rules->MacroRowSelected(1);
    EXPECT_EQ(f.Rows(), "v B,^ B");
    // Second has no delays, so auto delay goes off. That clears the custom delay turned on above
    // and disables the fixed box. With no loop, the loop box is disabled too.
    EXPECT_FALSE(f.C().AutoDelay);
    EXPECT_FALSE(f.C().CustomDelay);
    EXPECT_FALSE(f.C().FixedDelayEnabled);
    EXPECT_FALSE(f.C().LoopEnabled);

    f.rules->MacroRowSelected(0);
    EXPECT_FALSE(f.C().DeleteEnabled);
    // Selecting a row past the end keeps the selection on row 0.
    f.rules->MacroRowSelected(7);
    EXPECT_EQ(f.C().MacroRow, 0);
}

TEST(MacroListTest, RowsNameMouseButtonsAndHideDelaysOfMacrosWithout) {
    TMACROKEYINFO clicks = MakeMacro(u"Clicks", "b1+ d6 b1- x258 m233+ d15 A+ A-");
    // With the header set to no delays, d6 and d15 get no rows. x258 and m233+ get no row of their
    // own either, which leaves four rows.
    clicks.nAutoAddDelay = 0;
    ManagerFixture f({clicks});
    EXPECT_EQ(f.Rows(), "mv Mouse Left Click,m^ Mouse Left Click,v A,^ A");
    // The hidden delays still count toward the total: 6 + 15 = 21. The action total counts only
    // the shown rows.
    EXPECT_EQ(f.C().TotalDelay, 21);
    EXPECT_EQ(f.C().TotalActions, 4);
    // Each row stands for its own action.
    EXPECT_EQ(f.C().ActionRows[2].Action, 6);
}

TEST(MacroListTest, ErrorMarksFollowTheStoredCheck) {
    std::vector<TMACROKEYINFO> macros = ThreeMacros();
    macros[1].HaveErrors = 1;
    ManagerFixture f(macros);
    // The marks come from each macro's stored HaveErrors and are not checked again at opening.
    EXPECT_EQ(f.C().ErrorMarks, (std::vector<bool>{false, true, false}));
}

// With 20 macros, New shows the warning, asks for no name and creates no folder. The queued
// outcome goes unused.
TEST(NewMacroTest, TheTwentyFirstIsRefused) {
    ManagerFixture f(Numbered(20));
    f.host.Created.push_back({1, "One too many"});
    f.rules->BtnNewMacroClick();
    EXPECT_EQ(f.host.Dialogs,
              std::vector<std::string>{"Warning|You can create macros shall not exceed 20 ."});
    EXPECT_TRUE(f.host.CreateFolders.empty());
    EXPECT_EQ(f.rules->Macros().MacroListCount(), 20);
}

// A library of 21 is shown whole even though New refuses to go past 20, and New still warns.
TEST(NewMacroTest, AStoredLibraryOf21IsShownWhole) {
    ManagerFixture f(Numbered(21));
    EXPECT_EQ(f.C().MacroRows.size(), 21u);
    f.rules->BtnNewMacroClick();
    EXPECT_EQ(f.host.Dialogs.size(), 1u);
}

// The outcome queued for the name dialog, the expected list and the row expected to be selected.
struct NewCase {
    const char* Name;
    TCreateMacroOutcome Created;
    std::vector<std::string> Rows;
    int Selected;
};

class NewMacroNameTest : public testing::TestWithParam<NewCase> {};

TEST_P(NewMacroNameTest, CreatesOrSelects) {
    ManagerFixture f(ThreeMacros());
    f.host.Created.push_back(GetParam().Created);
    f.rules->BtnNewMacroClick();
    ASSERT_EQ(f.host.CreateFolders.size(), 1u);
    // Every New that reaches the name dialog creates the "Macros" folder, even when the dialog is
    // cancelled or the name already exists.
    EXPECT_EQ(f.host.CreateFolders[0], f.folder / "Macros");
    EXPECT_EQ(f.C().MacroRows, GetParam().Rows);
    EXPECT_EQ(f.C().MacroRow, GetParam().Selected);
    EXPECT_EQ(f.rules->Macros().MacroListIndex(), GetParam().Selected);
    EXPECT_TRUE(f.host.Dialogs.empty());
}

const std::vector<std::string> kThree{"First", "Second", "Third"};

INSTANTIATE_TEST_SUITE_P(
    Names, NewMacroNameTest,
    testing::Values(NewCase{"NewName", {1, "Fourth"}, {"First", "Second", "Third", "Fourth"}, 3},
                    NewCase{"ExistingNameSelectsIt", {1, "Second"}, kThree, 1},
                    NewCase{"OtherCaseIsAnotherName",
                            {1, "second"},
                            {"First", "Second", "Third", "second"},
                            3},
                    NewCase{"Cancelled", {2, ""}, kThree, 0},
                    NewCase{"EmptyName", {1, ""}, kThree, 0}),
    [](const testing::TestParamInfo<NewCase>& info) { return info.param.Name; });

TEST(NewMacroTest, ANewMacroIsEmptyAndNumbered) {
    ManagerFixture f(ThreeMacros());
    f.host.Created.push_back({1, "Fourth"});
    f.rules->BtnNewMacroClick();
    EXPECT_TRUE(f.C().ActionRows.empty());
    // A new macro is appended with nMacroIndex equal to its position, 3, and no actions. Delete is
    // enabled because it is not the first macro.
    EXPECT_EQ(f.Current().nMacroIndex, 3);
    EXPECT_EQ(f.Current().MacroListCount, 0);
    EXPECT_TRUE(f.C().DeleteEnabled);
}

// The selected row, the answer queued for the confirmation, the expected list and the row selected
// afterwards.
struct DeleteCase {
    int Selected;
    int Answer;
    std::vector<std::string> Rows;
    int NowSelected;
};

class DeleteMacroTest : public testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteMacroTest, AsksThenDeletesTheSelectedMacro) {
    ManagerFixture f(ThreeMacros(), GetParam().Selected);
    f.host.Answers.push_back(GetParam().Answer);
    f.rules->BtnDeleteMacroClick();
    EXPECT_EQ(f.host.Dialogs,
              std::vector<std::string>{"Delete|Are your sure you want to delete this macro?"});
    EXPECT_EQ(f.C().MacroRows, GetParam().Rows);
    EXPECT_EQ(f.C().MacroRow, GetParam().NowSelected);
    // After a deletion, the remaining macros are renumbered so each nMacroIndex equals its
    // position.
    for (int i = 0; i < f.rules->Macros().MacroListCount(); ++i)
        EXPECT_EQ(f.rules->Macros().GetMacroItem(i)->nMacroIndex, i);
}

INSTANTIATE_TEST_SUITE_P(Answers, DeleteMacroTest,
                         testing::Values(DeleteCase{1, 1, {"First", "Third"}, 1},
                                         DeleteCase{2, 1, {"First", "Second"}, 1},
                                         DeleteCase{1, 2, kThree, 1}));

TEST(DeleteMacroTest, OfTwoMacrosOfOneNameTheSelectedGoes) {
    // Deletion goes by position, not by name: of two macros named "Twin", the selected second one
    // goes.
    ManagerFixture f({MakeMacro(u"Twin", "A+ A-"), MakeMacro(u"Twin", "B+ B-")}, 1);
    f.host.Answers.push_back(1);
    f.rules->BtnDeleteMacroClick();
    ASSERT_EQ(f.rules->Macros().MacroListCount(), 1);
    EXPECT_EQ(f.CurrentActions(), "A+ A-");
}

TEST(DeleteMacroTest, DeletingTheLastMacroEmptiesTheWindow) {
    ManagerFixture f({MakeMacro(u"Only", "A+ A-")});
    f.host.Answers.push_back(1);
    f.rules->BtnDeleteMacroClick();
    EXPECT_FALSE(f.C().MacroListEnabled);
    EXPECT_TRUE(f.C().ActionRows.empty());
    EXPECT_FALSE(f.C().DeleteEnabled);
}

// Deleting removes the macro from the list but leaves its file on disk.
TEST(DeleteMacroTest, TheMacroFileStays) {
    ManagerFixture f(ThreeMacros(), 1);
    std::filesystem::create_directories(f.folder / "Macros");
    test::WriteFileBytes(f.folder / "Macros" / "Second.macro", {1, 2, 3});
    f.host.Answers.push_back(1);
    f.rules->BtnDeleteMacroClick();
    EXPECT_TRUE(std::filesystem::exists(f.folder / "Macros" / "Second.macro"));
}

// OK closes with code 1. Finish then copies the library and the selected index into the caller's
// list. It writes one file of sizeof(TMACROKEYINFO) bytes per macro into "Macros".
TEST(CloseTest, OKKeepsTheLibraryAndWritesEveryMacroFile) {
    ManagerFixture f(ThreeMacros());
    f.rules->MacroRowSelected(2);
    f.host.Created.push_back({1, "Fourth"});
    f.rules->BtnNewMacroClick();
    f.rules->MacroRowSelected(1);
    f.rules->BtnOKClick();
    EXPECT_EQ(f.host.Closed, std::vector<int>{1});

    TMACROKEYINFOLIST list = f.list;
    int index = -1;
    EXPECT_TRUE(f.rules->Finish(1, list, index).Ok());
    EXPECT_EQ(index, 1);
    EXPECT_EQ(list.nMacroInfoCount, 4);
    EXPECT_EQ(ReadText(list.MacroInfos[3].szMacroName), u"Fourth");
    for (const char* name : {"First", "Second", "Third", "Fourth"})
        EXPECT_EQ(std::filesystem::file_size(f.folder / "Macros" / (std::string(name) + ".macro")),
                  sizeof(TMACROKEYINFO));
}

TEST(CloseTest, CancelAsksAndKeepsTheCallersLibrary) {
    ManagerFixture f(ThreeMacros());
    f.rules->MacroRowSelected(2);
    // The first answer, 2, keeps the window open. The second, 1, closes it with code 2.
    f.host.Answers = {2, 1};
    f.rules->BtnCancelClick();
    EXPECT_TRUE(f.host.Closed.empty());
    f.rules->BtnCancelClick();
    EXPECT_EQ(f.host.Closed, std::vector<int>{2});
    EXPECT_EQ(f.host.Dialogs,
              std::vector<std::string>(
                  2, "Warning|Do you want to leave macro manager without saving?"));

    TMACROKEYINFOLIST list = f.list;
    const TMACROKEYINFOLIST before = list;
    int index = -1;
    // Finish with code 2 still reports the selected index. It leaves the caller's list byte for
    // byte as it was and creates no folder.
    EXPECT_TRUE(f.rules->Finish(2, list, index).Ok());
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(test::SameBytes(list, before));
    EXPECT_FALSE(std::filesystem::exists(f.folder / "Macros"));
}

TEST(CloseTest, CloseAndMinimiseAskNothing) {
    ManagerFixture f(ThreeMacros());
    // Minimise and the close button ask nothing. Close gives code 2, the same as a confirmed
    // Cancel.
    f.rules->BtnMinClick();
    EXPECT_EQ(f.host.Minimised, 1);
    f.rules->BtnCloseClick();
    EXPECT_EQ(f.host.Closed, std::vector<int>{2});
    EXPECT_TRUE(f.host.Dialogs.empty());
}

TEST(CloseTest, AFolderThatCannotBeMadeIsReported) {
    ManagerFixture f(ThreeMacros());
    // A plain file named "Macros" blocks the folder. Finish then reports failure and the list
    // keeps its three macros.
    test::WriteFileBytes(f.folder / "Macros", {0});
    TMACROKEYINFOLIST list = f.list;
    int index = -1;
    EXPECT_FALSE(f.rules->Finish(1, list, index).Ok());
    EXPECT_EQ(list.nMacroInfoCount, 3);
}

} // namespace
} // namespace qv
