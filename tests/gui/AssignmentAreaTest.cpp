// The assignment buttons and the drawn function menu: captions and hints
// from the profile, a click opens the menu, hover opens sub-menus, a click on
// an entry assigns it, keys never do.
#include "SessionFixture.h"
#include "device/KeyTables.h"
#include "gui/assign/AssignmentArea.h"
#include "gui/menu/FunctionMenuView.h"
#include "profiles/FunctionTable.h"
#include "ui/FunctionMenu.h"

#include <QPushButton>
#include <QScreen>

namespace qv::gui {
namespace {

class AssignmentAreaTest : public test::SessionFixture {
protected:
    FunctionMenuView* Menu() { return Window().findChild<FunctionMenuView*>("uiMenuEx1"); }
    TuiMenuEx& Model() { return Rules().Assignment().Menu(); }
    void Hover(int level, int index) {
        QTest::mouseMove(Menu(), Menu()->ItemRect(level, index).center());
    }
    void ClickItem(int level, int index) {
        Hover(level, index);
        QTest::mouseClick(Menu(), Qt::LeftButton, {}, Menu()->ItemRect(level, index).center());
    }
};

TEST_F(AssignmentAreaTest, ButtonsShowTheProfile) {
    EXPECT_EQ(Find<QPushButton>("BtnSet2")->text(), "Right Click");
    auto* thumb = Find<QPushButton>("BtnSet4");
    EXPECT_EQ(thumb->text().toStdString(), KeyDescriptionOf(0xA2, 0));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(thumb, &enter);
    EXPECT_EQ(thumb->toolTip(), thumb->text());
    EXPECT_EQ(Find<QPushButton>("Btnset9")->text(), "DPI Switch");
}

TEST_F(AssignmentAreaTest, ChoosingAnEntryAssignsIt) {
    Click("BtnSet2");
    ASSERT_NE(Menu(), nullptr);
    ASSERT_TRUE(Menu()->isVisible());
    EXPECT_EQ(Rules().Assignment().PlaceButtonTag(), 1);
    EXPECT_TRUE(Model().Popups()[0].Items[1].ShowsCheckMark);
    EXPECT_EQ(Menu()->ItemRect(0, 0).height(), 25);

    Hover(0, 7); // "Basic"
    ASSERT_EQ(Model().Popups().size(), 2u);
    // Beside the top level: on its right, or on its left where the screen ends.
    const QRect top = Menu()->PopupRect(0), sub = Menu()->PopupRect(1);
    EXPECT_TRUE(sub.left() == top.right() + 1 || sub.right() + 1 == top.left());
    EXPECT_EQ(sub.top(), Menu()->ItemRect(0, 7).top());
    ClickItem(0, 7); // opens only its sub-menu
    EXPECT_TRUE(Menu()->isVisible());

    Rules().Shared().SettingsChanged = false;
    ClickItem(1, 0); // "Cut"
    EXPECT_FALSE(Menu()->isVisible());
    EXPECT_FALSE(Model().IsMenuOpen());
    EXPECT_EQ(Config().ButtonFuncInfo[1].FunctionIndex, 7);
    EXPECT_EQ(Find<QPushButton>("BtnSet2")->text(), "Cut");
    EXPECT_TRUE(Rules().Shared().SettingsChanged);
}

TEST_F(AssignmentAreaTest, KeysMoveButNeverAssign) {
    Click("BtnSet3");
    ASSERT_TRUE(Menu()->isVisible());
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Return, Qt::Key_End, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(Menu(), key);
    QTest::keyClick(Menu(), Qt::Key_D);
    EXPECT_EQ(Model().Popups()[0].ItemIndex, 11);
    EXPECT_TRUE(Menu()->isVisible());
    EXPECT_EQ(Config().ButtonFuncInfo[2].FunctionIndex, kFunctionIndexMiddleButton);
    QTest::keyClick(Menu(), Qt::Key_Escape);
    EXPECT_FALSE(Model().IsMenuOpen());
    EXPECT_FALSE(Menu()->isVisible());
}

TEST_F(AssignmentAreaTest, PressOnOneEntryAndReleaseOnAnotherAssignsNothing) {
    Click("BtnSet3");
    Hover(0, 1);
    QTest::mousePress(Menu(), Qt::LeftButton, {}, Menu()->ItemRect(0, 1).center());
    Hover(0, 4);
    QTest::mouseRelease(Menu(), Qt::LeftButton, {}, Menu()->ItemRect(0, 4).center());
    EXPECT_FALSE(Model().IsMenuOpen());
    EXPECT_EQ(Config().ButtonFuncInfo[2].FunctionIndex, kFunctionIndexMiddleButton);
}

// A sub-menu that has no room on the right of its parent and too little on
// the left stays on the screen: a macro with a 50-unit name still shows
// "Macro Manager" whole.
TEST_F(AssignmentAreaTest, SubMenusStayOnTheScreen) {
    TMACROKEYINFOLIST library{};
    library.nMacroInfoCount = 1;
    WriteText(library.MacroInfos[0].szMacroName, std::u16string(50, u'W'));
    BuildMacroSubmenu(Model(), library);
    Click("BtnSet3");
    ASSERT_TRUE(Menu()->isVisible());
    const QRect screen = Menu()->screen()->availableGeometry();
    Menu()->SetOpeningPoint(QPoint(screen.right() - 200, screen.top() + 20));
    Menu()->ShowState();
    Hover(0, kMacroMenuPosition);
    ASSERT_EQ(Model().Popups().size(), 2u);
    for (int level : {0, 1}) {
        const QRect popup = Menu()->PopupRect(level).translated(Menu()->geometry().topLeft());
        EXPECT_TRUE(screen.contains(popup)) << "level " << level << " at " << popup.left();
    }
    QTest::keyClick(Menu(), Qt::Key_Escape);
}

// The entry the keys select is drawn as the one under the pointer, and only
// one entry is: the pointer moved to another entry takes it back.
TEST_F(AssignmentAreaTest, TheKeysSelectionIsShown) {
    Click("BtnSet3");
    ASSERT_TRUE(Menu()->isVisible());
    const auto redAt = [this](int index) {
        const QRect item = Menu()->ItemRect(0, index);
        return qRed(Menu()->grab().toImage().pixel(item.left() + 3, item.center().y()));
    };
    const int next = Model().Popups()[0].ItemIndex + 1;
    EXPECT_LT(redAt(next), 80);
    QTest::keyClick(Menu(), Qt::Key_Down);
    EXPECT_GT(redAt(next), 120);
    QTest::keyClick(Menu(), Qt::Key_Home);
    EXPECT_LT(redAt(next), 80);
    EXPECT_GT(redAt(0), 120);
    Hover(0, 5);
    EXPECT_LT(redAt(0), 80);
    EXPECT_GT(redAt(5), 120);
    QTest::keyClick(Menu(), Qt::Key_Escape);
}

} // namespace
} // namespace qv::gui
