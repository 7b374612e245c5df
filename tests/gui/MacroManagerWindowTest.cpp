// The macro manager's and the "Create macro" window's wiring: clicks and keys
// reach the rules, and the rules' state reaches the widgets. Keys are typed
// through the fake hook library of the recorders the window makes.
#include "FakeHookFactory.h"
#include "MacroNotation.h"
#include "OffscreenApplication.h"
#include "SessionFixture.h"
#include "TempDir.h"
#include "gui/macros/CreateMacroWindow.h"
#include "gui/macros/MacroManagerWindow.h"
#include "gui/skin/Skin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace qv::gui {
namespace {

using test::MakeLibrary;
using test::MakeMacro;
using test::Notation;

// Same macro as MakeMacro builds, but with automatic delays turned on.
TMACROKEYINFO WithDelays(std::u16string_view AName, const std::string& AActions) {
    TMACROKEYINFO macro = MakeMacro(AName, AActions);
    macro.nAutoAddDelay = 1;
    return macro;
}

// Three macros; the middle one, "Broken", is flagged as having errors, and its actions end with a
// delay.
TMACROKEYINFOLIST Library() {
    TMACROKEYINFO broken = WithDelays(u"Broken", "A- d20");
    broken.HaveErrors = 1;
    return MakeLibrary({WithDelays(u"First", "A+ d20 A-"), broken,
                        WithDelays(u"Third", "B+ d10 B- C+ d10 C-")});
}

// Answers the next modal window with AAnswer once it is up.
void Answer(std::function<void(QWidget*)> AAnswer) {
    // If no modal window is up when the timer fires, AAnswer is never called and the test goes on
    // unanswered.
    QTimer::singleShot(0, [answer = std::move(AAnswer)] {
        if (QWidget* modal = QApplication::activeModalWidget())
            answer(modal);
    });
}

// If the button is missing, the assertion ends this function only, and the name is printed with
// the failure.
void ClickChild(QWidget* AWindow, const char* AName) {
    auto* button = AWindow->findChild<QAbstractButton*>(AName);
    ASSERT_NE(button, nullptr) << AName;
    QTest::mouseClick(button, Qt::LeftButton);
}

class MacroManagerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ApplySkin(test::OffscreenApplication());
        // Index 2 selects "Third" on opening. The check on LastWindow shows the window made its
        // recorder from hooks_ while being constructed.
        window_ = std::make_unique<MacroManagerWindow>(hooks_, Library(), 2, Folder(), nullptr);
        window_->show();
        EXPECT_EQ(hooks_.LastWindow, window_.get());
    }

    std::filesystem::path Folder() const { return dir_.path() / "Macros"; }
    // Reports a missing name as a failure and still returns the null pointer to the caller.
    template <typename W> W* Find(const char* name) {
        W* widget = window_->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void Click(const char* name) { ClickChild(window_.get(), name); }
    QTreeWidget* Actions() { return Find<QTreeWidget>("ListBoxMacroKey"); }
    QTreeWidget* Macros() { return Find<QTreeWidget>("ListBoxMacroList"); }
    // The action list as "kind text" rows, as the rules make them.
    QStringList Rows() {
        QStringList rows;
        for (int i = 0; i < Actions()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = Actions()->topLevelItem(i);
            // The trimmed column 1 text joined to column 2 gives one string per row. Key rows
            // yield the key name and delay rows the milliseconds, e.g. "B" and "10".
            rows << item->text(1).trimmed() + item->text(2);
        }
        return rows;
    }
    void DoubleClickRow(int ARow) {
        // The single click first selects the row at its centre; the double click then opens the
        // delay editor on it.
        const QPoint at = Actions()->visualItemRect(Actions()->topLevelItem(ARow)).center();
        QTest::mouseClick(Actions()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(Actions()->viewport(), Qt::LeftButton, {}, at);
    }
    std::string Current() {
        // Reads the macro the rules hold as current, not what the widgets show.
        return Notation(*window_->Rules().Macros().CurrentMacroKeyInfo());
    }

    test::TempDir dir_;
    test::FakeHookFactory hooks_;
    // Bound to hooks_.Library, so it stays declared after hooks_.
    test::FakeHookLibrary& library_ = hooks_.Library;
    // Declared last so it is destroyed first, before the hook factory and the folder it uses.
    std::unique_ptr<MacroManagerWindow> window_;
};

TEST_F(MacroManagerWindowTest, ShowsTheLibraryWithErrorMarks) {
    ASSERT_EQ(Macros()->topLevelItemCount(), 3);
    EXPECT_EQ(Macros()->topLevelItem(0)->text(0), "First");
    EXPECT_EQ(Macros()->currentItem(), Macros()->topLevelItem(2));
    // The error flag sits in column 1 under Qt::UserRole: set for "Broken", clear for "First".
    EXPECT_TRUE(Macros()->topLevelItem(1)->data(1, Qt::UserRole).toBool());
    EXPECT_FALSE(Macros()->topLevelItem(0)->data(1, Qt::UserRole).toBool());
    // "Third" is B+ d10 B- C+ d10 C-, six actions, so six rows.
    EXPECT_EQ(Rows(), (QStringList{"B", "10", "B", "C", "10", "C"}));
    EXPECT_TRUE(Find<QPushButton>("BSBTNDELETEMACRO")->isEnabled());

    Macros()->setCurrentItem(Macros()->topLevelItem(0));
    EXPECT_EQ(Rows(), (QStringList{"A", "20", "A"}));
    EXPECT_FALSE(Find<QPushButton>("BSBTNDELETEMACRO")->isEnabled());
    // The labels count "First": one 20 ms delay in total, three actions.
    EXPECT_EQ(Find<QLabel>("LabelAllDelayTime")->text(), "20");
    EXPECT_EQ(Find<QLabel>("lableTotalActions")->text(), "3");
}

TEST_F(MacroManagerWindowTest, RecordsTypedKeysWithLiveRows) {
    Click("BtnMacroStart");
    EXPECT_TRUE(library_.HookEnabled());
    EXPECT_TRUE(Find<QPushButton>("BtnMacroStop")->isEnabled());
    // While recording, every button that could change or leave the macro is disabled, as is the
    // macro list.
    for (const char* name : {"BtnMacroStart", "BTNOK", "BTNCANCEL", "BTNCLOSE", "BTNMIN",
                             "BSBTNNEWMACRO", "bsbtnDeleteAction", "BtnAutoDelay"})
        EXPECT_FALSE(Find<QAbstractButton>(name)->isEnabled()) << name;
    EXPECT_FALSE(Macros()->isEnabled());

    // Keys are withheld while recording. The 3 ms gap between press and release is recorded as a
    // 10 ms delay, because automatic delays are on.
    EXPECT_TRUE(library_.Press('Q', false, 1000));
    library_.Release('Q', false, 1003);
    EXPECT_EQ(Rows(), (QStringList{"Q", "10", "Q"}));
    EXPECT_FALSE(Find<QWidget>("LayoutActionsFull")->isVisible());

    Click("BtnMacroStop");
    EXPECT_FALSE(library_.HookEnabled());
    EXPECT_EQ(Current(), "Q+ d10 Q-");
    EXPECT_TRUE(Find<QPushButton>("BTNOK")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("BtnMacroStop")->isEnabled());
    // Start is a checkable button and is unchecked again by Stop.
    EXPECT_FALSE(Find<QPushButton>("BtnMacroStart")->isChecked());
}

TEST_F(MacroManagerWindowTest, AWindowGoneWhileRecordingLeavesNoHook) {
    Click("BtnMacroStart");
    library_.Press('Q', false, 1000);
    // Destroying the window in mid-recording must switch the hook off.
    window_.reset();
    EXPECT_FALSE(library_.HookEnabled());
}

TEST_F(MacroManagerWindowTest, ReachedMaxShowsAt127Rows) {
    // Automatic delays off. 70 key presses and releases already make 140 key actions, more than
    // the 127-row limit the list stops at.
    Find<QCheckBox>("BtnAutoDelay")->setChecked(false);
    Click("BtnMacroStart");
    for (std::uint32_t i = 0; i < 70; ++i) {
        library_.Press('A' + i % 20, false, 100 * i);
        library_.Release('A' + i % 20, false, 100 * i + 50);
    }
    EXPECT_EQ(Actions()->topLevelItemCount(), 127);
    EXPECT_TRUE(Find<QWidget>("LayoutActionsFull")->isVisible());
    // It stays up after Stop, to say that the macro was cut, until the next recording.
    Click("BtnMacroStop");
    EXPECT_TRUE(Find<QWidget>("LayoutActionsFull")->isVisible());
    Click("BtnMacroStart");
    EXPECT_FALSE(Find<QWidget>("LayoutActionsFull")->isVisible());
    // The final Stop leaves no recording running when the fixture tears down.
    Click("BtnMacroStop");
}

TEST_F(MacroManagerWindowTest, DelaysAreEditedInPlace) {
    // Row 1 is the delay between B's press and release, 10 ms.
    DoubleClickRow(1);
    auto* box = Actions()->findChild<QSpinBox*>("DELAYEDIT");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->value(), 10);
    EXPECT_EQ(window_->focusWidget(), box);
    box->selectAll();
    QTest::keyClicks(box, "70000");
    QTest::keyClick(box, Qt::Key_Return);
    // 70000 is above the box's range and is stored as 65535, both in the macro and in the row.
    EXPECT_EQ(Current(), "B+ d65535 B- C+ d10 C-");
    EXPECT_EQ(Actions()->topLevelItem(1)->text(2), "65535");
    // The editor is removed by deferred deletion, so posted deletions must be delivered before
    // checking it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Actions()->findChild<QSpinBox*>("DELAYEDIT"), nullptr);

    // Leaving the box keeps the value.
    DoubleClickRow(4);
    box = Actions()->findChild<QSpinBox*>("DELAYEDIT");
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, "5");
    QTest::keyClick(box, Qt::Key_Escape);
    // The digit typed into row 4's box is dropped by Escape, so C's delay stays 10. The box
    // consumes Escape, so the window does not ask to leave.
    EXPECT_EQ(Current(), "B+ d65535 B- C+ d10 C-");
    EXPECT_TRUE(window_->isVisible());
}

// A delay turned with the arrows is kept when the box loses the focus.
TEST_F(MacroManagerWindowTest, LeavingADelayBoxKeepsItsValue) {
    // The window must be active so that moving the focus sends the box a real focus-out.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    DoubleClickRow(4);
    auto* box = Actions()->findChild<QSpinBox*>("DELAYEDIT");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Up);
    Macros()->setFocus(Qt::MouseFocusReason);
    // Two Up steps take row 4 from 10 to 12. Moving the focus to the macro list commits that
    // value.
    EXPECT_EQ(Current(), "B+ d10 B- C+ d12 C-");
    EXPECT_EQ(Actions()->topLevelItem(4)->text(2), "12");
}

// Escape asks as Cancel does; answered with Cancel the window stays.
TEST_F(MacroManagerWindowTest, EscapeAsksBeforeLeaving) {
    Actions()->setCurrentItem(Actions()->topLevelItem(0));
    // Deleting an action first leaves unsaved changes, which is what makes Escape ask.
    Click("bsbtnDeleteAction");
    QString asked;
    Answer([&asked](QWidget* dialog) {
        // Gathers every label's text, separated by "|", so the question can be searched for.
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            asked += label->text() + "|";
        ClickChild(dialog, "BTNCANCEL");
    });
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_TRUE(asked.contains("Do you want to leave macro manager without saving?")) << asked.toStdString();
    EXPECT_TRUE(window_->isVisible());

    Answer([](QWidget* dialog) { ClickChild(dialog, "BTNOK"); });
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_FALSE(window_->isVisible());
    // Even when the prompt is answered with OK, the manager closes with result 2: it was left
    // without saving.
    EXPECT_EQ(window_->result(), 2);
}

TEST_F(MacroManagerWindowTest, TheToolbarEditsAndMarksErrors) {
    Actions()->setCurrentItem(Actions()->topLevelItem(0));
    Click("bsbtnDeleteAction");
    // Removing B+ from "Third" leaves it starting with B-, and the list marks it as having errors.
    EXPECT_EQ(Current(), "d10 B- C+ d10 C-");
    EXPECT_TRUE(Macros()->topLevelItem(2)->data(1, Qt::UserRole).toBool());
    Click("bsbtnMoveDownAction");
    EXPECT_EQ(Current(), "B- d10 C+ d10 C-");
    // The first row (d10) moves down one place, and the selection follows it to row 1.
    EXPECT_EQ(Actions()->currentItem(), Actions()->topLevelItem(1));
}

TEST_F(MacroManagerWindowTest, OptionsFollowTheirRules) {
    auto* custom = Find<QCheckBox>("BtnCustomDelay");
    auto* automatic = Find<QCheckBox>("BtnAutoDelay");
    automatic->setChecked(false);
    custom->setChecked(true);
    // Turning custom delay on forces automatic delay back on and enables the delay box.
    EXPECT_TRUE(automatic->isChecked());
    EXPECT_TRUE(Find<QSpinBox>("NumBoxDelay")->isEnabled());
    automatic->setChecked(false);
    // Turning automatic delay off forces custom delay off and disables the delay box.
    EXPECT_FALSE(custom->isChecked());
    EXPECT_FALSE(Find<QSpinBox>("NumBoxDelay")->isEnabled());

    Find<QCheckBox>("BtnMacroLoop")->setChecked(true);
    auto* loops = Find<QSpinBox>("BoxMacroLoop");
    EXPECT_TRUE(loops->isEnabled());
    EXPECT_EQ(loops->value(), 1);
    loops->setValue(12);
    // The loop box starts at 1 and writes its value straight into nLoopCount.
    EXPECT_EQ(window_->Rules().Macros().CurrentMacroKeyInfo()->nLoopCount, 12);
}

TEST_F(MacroManagerWindowTest, NewOpensCreateMacroFocusedOnItsName) {
    bool focused = false;
    Answer([&focused](QWidget* create) {
        auto* name = create->findChild<QLineEdit*>("TextboxMacroName");
        focused = create->focusWidget() == name;
        // Return in the name field accepts the Create Macro window with "Combo".
        QTest::keyClicks(name, "Combo");
        QTest::keyClick(name, Qt::Key_Return);
    });
    Click("BSBTNNEWMACRO");
    EXPECT_TRUE(focused);
    ASSERT_EQ(Macros()->topLevelItemCount(), 4);
    EXPECT_EQ(Macros()->topLevelItem(3)->text(0), "Combo");
    EXPECT_EQ(Macros()->currentItem(), Macros()->topLevelItem(3));
    // The new macro is appended as row 4, selected, and written to the folder as one raw
    // TMACROKEYINFO.
    EXPECT_EQ(std::filesystem::file_size(Folder() / "Combo.macro"), sizeof(TMACROKEYINFO));
}

TEST_F(MacroManagerWindowTest, DeleteAsksFirst) {
    Answer([](QWidget* dialog) { ClickChild(dialog, "BTNOK"); });
    Click("BSBTNDELETEMACRO");
    // The prompt is answered with OK, so the selected "Third" is deleted, leaving two macros.
    EXPECT_EQ(Macros()->topLevelItemCount(), 2);
}

TEST_F(MacroManagerWindowTest, CancelAsksAndCloseDoesNot) {
    Answer([](QWidget* dialog) { ClickChild(dialog, "BTNCANCEL"); });
    // Cancel asks first; answered with Cancel, the manager stays open. Close then shuts it without
    // asking, with result 2.
    Click("BTNCANCEL");
    EXPECT_TRUE(window_->isVisible());
    Click("BTNCLOSE");
    EXPECT_FALSE(window_->isVisible());
    EXPECT_EQ(window_->result(), 2);
}

class ShowMacroManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ApplySkin(test::OffscreenApplication()); }
    test::TempDir dir_;
    test::FakeHookFactory hooks_;
};

TEST_F(ShowMacroManagerTest, OKHandsTheLibraryBackAndWritesTheFiles) {
    TMACROKEYINFOLIST list = Library();
    // Selecting "Broken" and then starting and stopping with no keys replaces it with an empty
    // recording before OK.
    Answer([](QWidget* manager) {
        auto* macros = manager->findChild<QTreeWidget*>("ListBoxMacroList");
        macros->setCurrentItem(macros->topLevelItem(1));
        ClickChild(manager, "BtnMacroStart");
        ClickChild(manager, "BtnMacroStop");
        ClickChild(manager, "BTNOK");
    });
    const MacroManagerOutcome outcome = ShowMacroManager(nullptr, hooks_, list, 0, dir_.path());
    // OK gives result 1 and reports the selected row as the index. All three macros are written as
    // files.
    EXPECT_EQ(outcome.ModalResult, 1);
    EXPECT_EQ(outcome.Index, 1);
    EXPECT_FALSE(outcome.Refresh);
    EXPECT_EQ(Notation(list.MacroInfos[1]), ""); // an empty recording replaced it
    for (const char* name : {"First", "Broken", "Third"})
        EXPECT_TRUE(std::filesystem::exists(dir_.path() / (std::string(name) + ".macro")));
}

TEST_F(ShowMacroManagerTest, CancelLeavesTheLibraryAlone) {
    TMACROKEYINFOLIST list = Library();
    const TMACROKEYINFOLIST before = list;
    Answer([](QWidget* manager) {
        auto* macros = manager->findChild<QTreeWidget*>("ListBoxMacroList");
        macros->setCurrentItem(macros->topLevelItem(2));
        ClickChild(manager, "bsbtnDeleteAction");
        ClickChild(manager, "BTNCLOSE");
    });
    // Index 9 is passed in, but the outcome reports row 2, the row selected before closing.
    const MacroManagerOutcome outcome = ShowMacroManager(nullptr, hooks_, list, 9, dir_.path());
    EXPECT_EQ(outcome.ModalResult, 2);
    EXPECT_EQ(outcome.Index, 2);
    // After Close the list is byte for byte unchanged, and no macro file is written.
    EXPECT_TRUE(test::SameBytes(list, before));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "First.macro"));
}

// The main window opens the manager over itself with the system's recorders
// (on the offscreen platform they capture the manager's own keys).
class MainWindowMacroManagerTest : public test::SessionFixture {};

TEST_F(MainWindowMacroManagerTest, OpensTheManagerOverItself) {
    test::TempDir dir;
    TMACROKEYINFOLIST list = Library();
    QWidget* owner = nullptr;
    int rows = 0;
    Answer([&](QWidget* manager) {
        owner = manager->parentWidget();
        rows = manager->findChild<QTreeWidget*>("ListBoxMacroList")->topLevelItemCount();
        ClickChild(manager, "BTNOK");
    });
    // The main window opens the manager with itself as parent. It starts at index 1, and OK writes
    // the files into dir.
    const TMacroManagerOutcome outcome = Window().ShowMacroManager(list, 1, dir.path());
    EXPECT_EQ(owner, &Window());
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(outcome.ModalResult, 1);
    EXPECT_EQ(outcome.Index, 1);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Broken.macro"));
}

TEST(CreateMacroWindowTest, CancelAndEscapeHandBackNothing) {
    ApplySkin(test::OffscreenApplication());
    test::TempDir dir;
    // Two ways out: the Cancel button, or typing a name and pressing Escape. Both must give result
    // 2, an empty name, and no file.
    for (auto answer : {std::function<void(QWidget*)>(
                            [](QWidget* create) { ClickChild(create, "BTNCANCEL"); }),
                        std::function<void(QWidget*)>([](QWidget* create) {
                            QTest::keyClicks(create->findChild<QLineEdit*>("TextboxMacroName"),
                                             "Gone");
                            QTest::keyClick(create, Qt::Key_Escape);
                        })}) {
        Answer(answer);
        const TCreateMacroOutcome outcome = ShowCreateMacro(nullptr, dir.path());
        EXPECT_EQ(outcome.ModalResult, 2);
        EXPECT_EQ(outcome.Name, "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Gone.macro"));
}

} // namespace
} // namespace qv::gui
