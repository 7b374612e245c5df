// The program's recorders on a real X server (Xvfb, started by
// x11-hook-test.sh), with Qt on xcb: the system factory loads libuiHook.so
// from the program's folder, keys typed by xdotool reach the macro recorder
// on the GUI thread through the event loop, and a missing library is
// reported by its name and leaves a recorder that records nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/bridge/KeyboardHook.h"

namespace qv {
namespace {

void Type(const QStringList& AArguments) {
    QProcess xdotool;
    xdotool.start("xdotool", AArguments);
    ASSERT_TRUE(xdotool.waitForStarted(5000));
    // The hook's events are dispatched by the event loop while xdotool types.
    for (int i = 0; i < 500 && xdotool.state() != QProcess::NotRunning; ++i)
        QTest::qWait(20);
    EXPECT_EQ(xdotool.exitCode(), 0);
    QTest::qWait(400);
}

TEST(X11HookBridge, KeysReachTheMacroRecorderOnTheGuiThread) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    QWidget window;
    window.show();
    auto factory = gui::MakeSystemHookFactory(QUORVANE_BIN_DIR);
    auto hook = factory->Make(window);
    ASSERT_TRUE(hook->DLLLoaded());
    bool onGuiThread = true;
    TMacroKeyList recorded;
    hook->OnRecordKeyboardMacroKeyEx = [&](int, int, int, int, double, std::uint32_t,
                                           const std::string&, const std::string&,
                                           const TMacroKeyList&) {
        onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
    };
    hook->OnStopRecordKeyboardMacroKey = [&](const TMacroKeyList& AList) { recorded = AList; };
    hook->RecordKeyboardMacroKeyEx();
    Type({"key", "--delay", "120", "a", "b"});
    hook->StopRecordKeyboardMacroKeyEx();
    std::vector<std::string> keys;
    for (const TMACROKEYHOOK& e : recorded)
        if (e.nKeyType == kMacroHookKey)
            keys.push_back((e.nKeyState ? "+" : "-") + std::to_string(e.nKeyValue));
    EXPECT_EQ(keys, (std::vector<std::string>{"+65", "-65", "+66", "-66"}));
    EXPECT_TRUE(onGuiThread);

    // A second recording on the same factory after the first recorder is gone.
    hook.reset();
    hook = factory->Make(window);
    int singles = 0;
    hook->OnRecordKeyboardSingleKey = [&](int, std::uint32_t, int, int, const std::string&,
                                          bool&) { ++singles; };
    hook->RecordKeyboardSingleKey();
    Type({"key", "c"});
    EXPECT_EQ(singles, 2);
}

TEST(X11HookBridge, AMissingLibraryIsReportedAndNothingIsRecorded) {
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / ("uihook-missing-" + std::to_string(getpid()));
    std::filesystem::create_directories(empty);
    QString text;
    QString title;
    QTimer::singleShot(100, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        box->accept();
    });
    QWidget window;
    auto factory = gui::MakeSystemHookFactory(empty);
    auto hook = factory->Make(window);
    std::filesystem::remove_all(empty);
    EXPECT_FALSE(hook->DLLLoaded());
    EXPECT_EQ(text, "libuiHook.so can not be found!");
    EXPECT_EQ(title, "Error");
    int stops = 0;
    hook->OnStopRecordKeyboardMacroKey = [&](const TMacroKeyList& AList) {
        ++stops;
        EXPECT_TRUE(AList.empty());
    };
    hook->RecordKeyboardMacroKeyEx();
    hook->StopRecordKeyboardMacroKeyEx();
    EXPECT_EQ(stops, 1);
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    // The desktop's own platform: this test is about X11.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
