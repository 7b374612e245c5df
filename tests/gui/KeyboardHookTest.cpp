// The Qt side of the recorders on the offscreen platform: without X11 a
// recorder captures the keys of its own window (and only those), through the
// same key table; the missing-library message names our file in the user's
// language; the fake factory hands out recorders over the fake library.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "FakeHookFactory.h"
#include "OffscreenApplication.h"
#include "TempDir.h"
#include "gui/bridge/KeyboardHook.h"
#include "gui/bridge/X11HookLibrary.h"
#include "localisation/Translate.h"

namespace qv {
namespace {

// X key codes (evdev + 8) as Qt gives them in nativeScanCode.
constexpr quint32 kXKeyA = 38;
// A is X code 38 and B is 56; the recorder reports them as scan codes 30 and 48, the X code minus
// 8.
constexpr quint32 kXKeyB = 56;
constexpr quint32 kXLeftCtrl = 37;

// As the platform hands a key to a window: to its platform window, which
// passes it on to the focused control.
void SendKey(QWidget& AWidget, QEvent::Type AType, int AQtKey, quint32 AScan,
             const QString& AText = {}, bool AAutoRepeat = false, ulong ATime = 0) {
    // The event carries only the X code as native scan code, with no native virtual key or
    // modifiers, so the recorder must map it through its own key table.
    QKeyEvent ev(AType, AQtKey, Qt::NoModifier, AScan, 0, 0, AText, AAutoRepeat);
    // The timestamp lets tests place keys in time, which the combination recorder uses to join
    // keys.
    ev.setTimestamp(ATime);
    // The event goes to the QWindow rather than the widget, so it travels the full route to the
    // focused line edit and passes anything watching the window on the way.
    QApplication::sendEvent(AWidget.window()->windowHandle(), &ev);
}

// Fixture with one window holding one focused line edit. A system recorder is made for that window
// after it is active.
class WindowCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::OffscreenApplication();
        auto* layout = new QVBoxLayout(&Window);
        Edit = new QLineEdit;
        layout->addWidget(Edit);
        Window.show();
        Window.activateWindow();
        Edit->setFocus();
        // If the window never becomes active, the test stops here before any recorder is made.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
        // Built over an empty folder; the recorder for Window is made by the factory, not
        // directly.
        Factory = gui::MakeSystemHookFactory(Folder.path());
        Hook = Factory->Make(Window);
    }

    // Members are destroyed in reverse order, so Hook and Factory go before the Window they watch.
    test::TempDir Folder; // holds no library: the offscreen platform needs none
    QWidget Window;
    QLineEdit* Edit = nullptr;
    std::unique_ptr<gui::HookFactory> Factory;
    std::unique_ptr<TuiHook> Hook;
};

TEST_F(WindowCaptureTest, CapturesTheWindowsKeysAndWithholdsTheBlockedOnes) {
    // The hook reports its library as loaded even though the folder holds no library file.
    ASSERT_TRUE(Hook->DLLLoaded());
    std::vector<std::string> seen;
    Hook->OnRecordKeyboardSingleKey = [&](int AKey, std::uint32_t AScan, int AState, int,
                                          const std::string& AName, bool& ABlocked) {
        seen.push_back(std::to_string(AKey) + " " + std::to_string(AScan) + " " +
                       std::to_string(AState) + " " + AName);
        // Only A (0x41) is withheld, on both press and release, so it never reaches the edit while
        // B does.
        ABlocked = AKey == 0x41;
    };
    Hook->RecordKeyboardSingleKey();
    SendKey(*Edit, QEvent::KeyPress, Qt::Key_A, kXKeyA, "a");
    SendKey(*Edit, QEvent::KeyRelease, Qt::Key_A, kXKeyA, "a");
    SendKey(*Edit, QEvent::KeyPress, Qt::Key_B, kXKeyB, "b");
    SendKey(*Edit, QEvent::KeyRelease, Qt::Key_B, kXKeyB, "b");
    // Each report reads key, scan, state and name; state 1 is a press and 0 a release. Example:
    // "65 30 1 A" is A's press with scan 38 − 8 = 30.
    EXPECT_EQ(seen, (std::vector<std::string>{"65 30 1 A", "65 30 0 A", "66 48 1 B",
                                              "66 48 0 B"}));
    EXPECT_EQ(Edit->text(), "b") << "A was withheld, B went on";

    // Keys of another window are not the recorder's.
    QLineEdit other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    SendKey(other, QEvent::KeyPress, Qt::Key_A, kXKeyA, "a");
    // The second window's key produced no report, yet its text still got the "a".
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(other.text(), "a");

    Hook->StopRecordKeyboardSingleKey();
    SendKey(*Edit, QEvent::KeyPress, Qt::Key_A, kXKeyA, "a");
    EXPECT_EQ(seen.size(), 4u) << "nothing after the stop";
    // After the stop, A reaches the edit again, after the earlier "b".
    EXPECT_EQ(Edit->text(), "ba");
}

TEST_F(WindowCaptureTest, CombinationsSeeTheModifiersHeldInTheWindow) {
    std::vector<std::string> combos;
    Hook->OnRecordKeyboardComboKey = [&](int, int, int, int, int AModifier,
                                         const std::string& AText) {
        // Each finished combination is reported with its modifier value and its text.
        combos.push_back(std::to_string(AModifier) + " " + AText);
    };
    Hook->RecordKeyboardComboKey();
    SendKey(*Edit, QEvent::KeyPress, Qt::Key_Control, kXLeftCtrl, {}, false, 1000);
    SendKey(*Edit, QEvent::KeyPress, Qt::Key_A, kXKeyA, "a", false, 1100);
    SendKey(*Edit, QEvent::KeyRelease, Qt::Key_A, kXKeyA, "a", false, 1120);
    SendKey(*Edit, QEvent::KeyRelease, Qt::Key_Control, kXLeftCtrl, {}, false, 1130);
    // B comes 50 ms after A, by the events' own time stamps: the two join.
    SendKey(*Edit, QEvent::KeyPress, Qt::Key_B, kXKeyB, "b", false, 1150);
    // Ctrl held while A is pressed gives modifier 2 and "Ctrl+A". B, pressed at 1150 after A at
    // 1100, joins A into "A+B" with no modifier.
    EXPECT_EQ(combos, (std::vector<std::string>{"2 Ctrl+A", "0 A+B"}));
    // Every key in combination recording is withheld, so the edit stays empty.
    EXPECT_TRUE(Edit->text().isEmpty());
}

TEST_F(WindowCaptureTest, AutoRepeatIsARunOfPressesAndUnknownKeysPassOn) {
    std::vector<int> states;
    Hook->OnRecordKeyboardSingleKey = [&](int, std::uint32_t, int AState, int,
                                          const std::string&, bool&) { states.push_back(AState); };
    Hook->RecordKeyboardSingleKey();
    SendKey(*Edit, QEvent::KeyPress, Qt::Key_A, kXKeyA, "a");
    // An auto-repeat release is not reported, while the auto-repeat press is. The states read 1,
    // 1, 0: press, repeated press, final release.
    SendKey(*Edit, QEvent::KeyRelease, Qt::Key_A, kXKeyA, "a", true);
    SendKey(*Edit, QEvent::KeyPress, Qt::Key_A, kXKeyA, "a", true);
    SendKey(*Edit, QEvent::KeyRelease, Qt::Key_A, kXKeyA, "a");
    // With a scan code of 0 the recorder does not report the key, and it is passed on to the edit.
    SendKey(*Edit, QEvent::KeyPress, Qt::Key_X, 0, "x"); // no native code: not ours
    EXPECT_EQ(states, (std::vector<int>{1, 1, 0}));
    // Nothing was blocked here, so both a presses and the x reached the edit.
    EXPECT_EQ(Edit->text(), "aax");
}

TEST(HookMessages, TheMissingLibraryIsNamedInTheUsersLanguage) {
    test::OffscreenApplication();
    // The translated message keeps the file name literally. The test expects it replaced by the
    // name passed to LibraryMissing, giving the translated sentence with "libuiHook.so".
    SetActiveTranslationList(TranslationList{
        {"uiHook.dll can not be found!", "Не удалось найти uiHook.dll!"}, {"Error", "Ошибка"}});
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // LibraryMissing blocks on a modal box, so its fields are read and the box accepted from a
    // timer queued before the call.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        box->accept();
    });
    gui::MessageBoxHookMessages().LibraryMissing("libuiHook.so");
    // The translations are cleared before the checks, so later tests see the untranslated text.
    SetActiveTranslationList(std::nullopt);
    EXPECT_EQ(text, QString::fromUtf8("Не удалось найти libuiHook.so!"));
    EXPECT_EQ(title, QString::fromUtf8("Ошибка"));
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST(FakeHookFactory, HandsOutRecordersOverTheFakeLibrary) {
    test::OffscreenApplication();
    test::FakeHookFactory factory;
    QWidget window;
    auto hook = factory.Make(window);
    // LastWindow records the window given to Make.
    EXPECT_EQ(factory.LastWindow, &window);
    int pressed = 0;
    hook->OnRecordKeyboardSingleKey = [&](int AKey, std::uint32_t, int, int, const std::string&,
                                          bool&) { pressed = AKey; };
    hook->RecordKeyboardSingleKey();
    // A press on the fake library (0x0D at time 10) reaches the recorder's callback directly.
    factory.Library.Press(0x0D, false, 10);
    EXPECT_EQ(pressed, 0x0D);
}

} // namespace
} // namespace qv
