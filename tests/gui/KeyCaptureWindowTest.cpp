// The key capture windows on the offscreen platform, typed through the fake
// hook library: what they show, what they hand back, when they record.
#include "FakeHookFactory.h"
#include "OffscreenApplication.h"
#include "device/KeyTables.h"
#include "device/VirtualKeys.h"
#include "gui/capture/KeyCaptureWindow.h"
#include "gui/skin/Skin.h"
#include "ui/MainWindowServices.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace qv::gui {
namespace {

// Fixture for the capture windows. Each test queues its actions with WhileOpen, then opens a
// window, whose call blocks until one of the queued clicks closes it. Afterwards the test checks
// the captured name, the shown text and the returned key.
class KeyCaptureWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ApplySkin(test::OffscreenApplication()); }
    // Runs AWhileOpen in the open window, then closes it with the named button.
    void WhileOpen(std::function<void(QDialog&)> AWhileOpen, const char* AButton) {
        // A zero-delay timer only fires once an event loop runs. Here that loop is the one inside
        // the blocking Show call, so WhileOpen must be called before the Show function, and the
        // lambda sees the window as the active modal widget.
        QTimer::singleShot(0, [this, AWhileOpen, AButton] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            // Kept so the test can check which window class was opened, by its object name.
            opened = window->objectName();
            AWhileOpen(*window);
            // The button names differ by window: "BTNOK" and "BTNCANCEL" in the single-key window,
            // "BtnOK" in the combination window.
            QTest::mouseClick(window->findChild<QPushButton*>(AButton), Qt::LeftButton);
        });
    }
    // Takes the first line edit in the window, which holds the description of the current key.
    QString Text(QDialog& window) { return window.findChild<QLineEdit*>()->text(); }

    test::FakeHookFactory hooks;
    // Refers into hooks, so it must stay declared after hooks to be initialised from it.
    test::FakeHookLibrary& keys = hooks.Library;
    QString opened;
    QString shown;
};

TEST_F(KeyCaptureWindowTest, SingleKeyTakesTheLastKeyAndLetsItThrough) {
    // The window starts from F4, not extended, so before any key is pressed it must show F4's
    // description.
    TSINGLEKEYINFO key{static_cast<std::uint16_t>(kVirtualKeyF4), 0};
    WhileOpen(
        [this](QDialog& window) {
            shown = Text(window);
            EXPECT_TRUE(keys.HookEnabled());
            // A false result from Press or Release means the key was not withheld; the single-key
            // window lets every key through.
            EXPECT_FALSE(keys.Press(kVirtualKeyA, false, 10));
            EXPECT_FALSE(keys.Release(kVirtualKeyA, false, 20));
            // Escape is a key like any other: the window stays open.
            QTest::keyClick(&window, Qt::Key_Escape);
            EXPECT_TRUE(window.isVisible());
            // The last key wins: A came first, then Right Control with the extended flag. The
            // result therefore holds Right Control with nKey1Extended set to 1.
            keys.Press(kVirtualKeyRightControl, true, 30);
            keys.Release(kVirtualKeyRightControl, true, 40);
        },
        "BTNOK");
    EXPECT_EQ(ShowSingleKeyWindow(key, hooks, nullptr), kDialogOK);
    EXPECT_EQ(opened, "TFrmSingleKey");
    EXPECT_EQ(shown.toStdString(), KeyDescriptionOf(kVirtualKeyF4, 0));
    EXPECT_EQ(key.nKeyValue1, kVirtualKeyRightControl);
    EXPECT_EQ(key.nKey1Extended, 1);
    // The hook is switched off once ShowSingleKeyWindow returns.
    EXPECT_FALSE(keys.HookEnabled()) << "recording stops with the window";
}

TEST_F(KeyCaptureWindowTest, CancelHandsTheKeyBackWithResultTwo) {
    TSINGLEKEYINFO key{};
    WhileOpen(
        [this](QDialog& window) {
            keys.Press(kVirtualKeyA, false, 10);
            shown = Text(window);
        },
        "BTNCANCEL");
    // Cancel still writes the pressed key back into key; only the result code tells the caller to
    // ignore it.
    EXPECT_EQ(ShowSingleKeyWindow(key, hooks, nullptr), kDialogCancel);
    EXPECT_EQ(key.nKeyValue1, kVirtualKeyA);
    EXPECT_EQ(shown.toStdString(), KeyDescriptionOf(kVirtualKeyA, 0));
}

TEST_F(KeyCaptureWindowTest, ComboTakesModifiersAndKeyAndBlocksThem) {
    // Starts as Alt with F4, so the window first shows "Alt+" and F4's description.
    TCOMBOKEYINFO combo{static_cast<std::uint16_t>(kVirtualKeyF4), 0, 0, 0, kModifierAlt};
    WhileOpen(
        [this](QDialog& window) {
            shown = Text(window);
            // Modifiers pass through (false), and only the main key S is withheld (true). The
            // presses are 10 ms apart, from 1000 to 1050, all within one combination.
            EXPECT_FALSE(keys.Press(kVirtualKeyLeftControl, false, 1000));
            EXPECT_FALSE(keys.Press(kVirtualKeyLeftShift, false, 1010));
            EXPECT_TRUE(keys.Press(kVirtualKeyS, false, 1020));
            keys.Release(kVirtualKeyS, false, 1030);
            keys.Release(kVirtualKeyLeftShift, false, 1040);
            keys.Release(kVirtualKeyLeftControl, false, 1050);
            // The text is rebuilt as the keys arrive, modifiers first in Ctrl, Shift order.
            EXPECT_EQ(Text(window).toStdString(), "Ctrl+Shift+" + KeyDescriptionOf(kVirtualKeyS, 0));
        },
        "BtnOK");
    EXPECT_EQ(ShowComboKeyWindow(combo, hooks, nullptr), kDialogOK);
    EXPECT_EQ(opened, "TFrmCombo");
    EXPECT_EQ(shown.toStdString(), "Alt+" + KeyDescriptionOf(kVirtualKeyF4, 0));
    EXPECT_EQ(combo.nKeyValue1, kVirtualKeyS);
    // Only one main key was pressed, so the second key slot stays 0 and the modifiers are Ctrl and
    // Shift together.
    EXPECT_EQ(combo.nKeyValue2, 0);
    EXPECT_EQ(combo.nModifier, kModifierCtrl | kModifierShift);
    EXPECT_FALSE(keys.HookEnabled());
}

TEST_F(KeyCaptureWindowTest, WithoutTheLibraryTheGivenKeyComesBack) {
    // The library is marked missing, so no key reaches the window. OK then returns the combination
    // exactly as given, Alt with F4.
    keys.SetMissing(true);
    TCOMBOKEYINFO combo{static_cast<std::uint16_t>(kVirtualKeyF4), 0, 0, 0, kModifierAlt};
    WhileOpen(
        [this](QDialog& window) {
            shown = Text(window);
            keys.Press(kVirtualKeyA, false, 10);
        },
        "BtnOK");
    EXPECT_EQ(ShowComboKeyWindow(combo, hooks, nullptr), kDialogOK);
    EXPECT_EQ(shown.toStdString(), "Alt+" + KeyDescriptionOf(kVirtualKeyF4, 0));
    EXPECT_EQ(combo.nKeyValue1, kVirtualKeyF4);
    EXPECT_EQ(combo.nModifier, kModifierAlt);
}

} // namespace
} // namespace qv::gui
