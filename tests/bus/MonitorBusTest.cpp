// The monitor program on a private session bus: in this process on a
// connection of its own (its tray on the offscreen platform), and as the
// built program.
#include "BusPeer.h"
#include "MonitorTestOptions.h"
#include "OffscreenApplication.h"
#include "app/CompanionContract.h"
#include "emulator/VirtualMousePlatform.h"
#include "gui/monitor/MonitorSession.h"
#include "gui/monitor/MonitorTray.h"
#include "gui/skin/Skin.h"
#include "localisation/Translate.h"
#include "platform/instance/InstanceLock.h"
#include "profiles/DMUnit.h"
#include "ui/AppProfileMenu.h"
#include "ui/MonitorTexts.h"

#include <QAction>
#include <QApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace qv::gui {
namespace {

using namespace std::chrono_literals;
using test::BusPeer;
using test::WaitUntil;

// kMonitor is the monitor's endpoint and kWindow the configuration window's.
constexpr auto kMonitor = TCompanionEndpoint::Monitor;
constexpr auto kWindow = TCompanionEndpoint::Configuration;
// The monitor's bus connection name, which is dropped in TearDown so the next test can connect
// under it again.
const QString kConnection = QStringLiteral("monitor-under-test");

class MonitorBusTest : public ::testing::Test {
protected:
    void SetUp() override { ApplySkin(test::OffscreenApplication()); }
    void TearDown() override {
        session_.reset();
        QDBusConnection::disconnectFromBus(kConnection);
    }

    MonitorStart Open() {
        MonitorStart start = MonitorStart::Failed;
        std::string error;
        session_ = MonitorSession::Create(test::MonitorTestOptions(kConnection), start, error);
        // Create should return a session exactly when start is Running; any other outcome leaves
        // session_ null, with the error text shown on failure.
        EXPECT_EQ(session_ != nullptr, start == MonitorStart::Running) << error;
        return start;
    }
    const TMonitorView& View() { return session_->Rules().View(); }
    VirtualMouse& Mouse() {
        return static_cast<VirtualMousePlatform&>(session_->Platform()).Mouse();
    }
    // Compares against the translated text, so lookups follow whichever language is current.
    QAction* MenuAction(std::string_view text) {
        for (QAction* action : session_->Tray().Menu().actions())
            if (action->text() == QString::fromStdString(Translate(text)))
                return action;
        return nullptr;
    }

    std::unique_ptr<MonitorSession> session_;
};

TEST_F(MonitorBusTest, FollowsTheWindowsMessagesOnTheBus) {
    ASSERT_EQ(Open(), MonitorStart::Running);
    ASSERT_TRUE(session_->Serving());
    BusPeer window("window");
    // Sent from the peer's own connection and thread while the main thread runs the monitor's
    // events; WParam 1 becomes ActiveSlot 1, which the menu shows as Profile 2.
    EXPECT_EQ(window.Send(kMonitor, {kMsgProfileActivated, 1, 1}, kMonitorAnswerTimeout),
              TDelivery::Delivered);
    EXPECT_EQ(View().ActiveSlot, 1);
    // The icon follows the switch (it is replaced only when it changes).
    const auto shown = [&] { return session_->Tray().Icon().icon().pixmap(64).toImage(); };
    // QIcon has no equality operator, so the icons are compared as 64-pixel images.
    EXPECT_EQ(shown(), MonitorIcon(1, View().MousePresent).pixmap(64).toImage());
    EXPECT_NE(shown(), MonitorIcon(0, View().MousePresent).pixmap(64).toImage());
    EXPECT_TRUE(MenuAction(texts::kMenuProfile2)->isChecked());
    EXPECT_FALSE(MenuAction(texts::kMenuProfile1)->isChecked());

    // WParam 3 selects a language, and the checks below find the menu and tooltip texts in that
    // language.
    EXPECT_EQ(window.Send(kMonitor, {kMsgLanguageChanged, 3, 0}, kMonitorAnswerTimeout),
              TDelivery::Delivered);
    EXPECT_NE(MenuAction("Выход"), nullptr);
    EXPECT_EQ(session_->Tray().Icon().toolTip().toStdString(),
              "Монитор Quorvane\nАктивен профиль 2\nМышь подключена");
}

// The per-application entries sit between the profiles and "Open
// configuration", and stay there when the monitor's own entries change.
TEST_F(MonitorBusTest, TheMenuCarriesThePerApplicationEntries) {
    ASSERT_EQ(Open(), MonitorStart::Running);
    ASSERT_NE(session_->AppProfiles(), nullptr);
    // Separators are listed as - so the menu's layout can be compared as a plain list.
    const auto texts = [&] {
        QStringList shown;
        for (QAction* action : session_->Tray().Menu().actions())
            shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return shown;
    };
    // Without an X11 session, the per-application part holds a single entry saying so.
    const QString noX11 = QString::fromStdString(Translate(texts::kAppProfilesNoX11));
    const QStringList expected{"Profile 1", "Profile 2",          "-", noX11,
                               "-",         "Open configuration", "-", "Quit"};
    EXPECT_EQ(texts(), expected);
    // A profile switch followed by a fresh aboutToShow rebuilds the monitor's entries; the
    // expected list shows the per-application entry staying in its place.
    session_->Rules().AcceptMessage({kMsgProfileActivated, 1, 1});
    emit session_->Tray().Menu().aboutToShow();
    EXPECT_EQ(texts(), expected);
}

// Another peer already serves the monitor endpoint, so Create reports AnotherRuns and does not
// serve a second time.
TEST_F(MonitorBusTest, OneMonitorAtATime) {
    BusPeer other("other-monitor");
    ASSERT_TRUE(other.ServeMonitor());
    EXPECT_EQ(Open(), MonitorStart::AnotherRuns);
}

TEST_F(MonitorBusTest, AProfileChosenWhileTheWindowRunsGoesToTheWindow) {
    BusPeer window("window");
    // The window is served before the monitor opens, so the monitor finds it running.
    ASSERT_TRUE(window.Serve(kWindow));
    ASSERT_EQ(Open(), MonitorStart::Running);
    MenuAction(texts::kMenuProfile2)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !window.Received().empty(); }));
    // Choosing Profile 2 in the menu becomes SelectProfile with WParam 1, the slot index.
    EXPECT_EQ(window.Received(), (std::vector<TCompanionMessage>{{kMsgSelectProfile, 1, 0}}));
    // The mouse's byte 64 stays 0: with the window on the bus, the monitor only passes the choice
    // on.
    EXPECT_EQ(Mouse().Memory()[64], 0); // the window's to write
}

// With no window serving, the monitor writes the mouse itself, and byte 64 follows the slot in
// both directions.
TEST_F(MonitorBusTest, WithoutTheWindowTheMonitorSwitchesTheMouse) {
    ASSERT_EQ(Open(), MonitorStart::Running);
    MenuAction(texts::kMenuProfile2)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return View().ActiveSlot == 1; }));
    EXPECT_EQ(Mouse().Memory()[64], 1);
    MenuAction(texts::kMenuProfile1)->trigger();
    ASSERT_TRUE(WaitUntil([&] { return View().ActiveSlot == 0; }));
    EXPECT_EQ(Mouse().Memory()[64], 0);
}

// The built program: with no tray (offscreen) it says so once and serves
// the bus; a second start ends at once.
TEST_F(MonitorBusTest, TheProgramServesTheBusWithoutATray) {
    // QUORVANE_BIN_DIR is a macro naming the folder of built programs, so the built monitor itself
    // is started.
    const QString program = QStringLiteral(QUORVANE_BIN_DIR "/quorvane-monitor");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform has no system tray, which the program must report and then carry on
    // without.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(program, {QStringLiteral("--device"), QStringLiteral("emulator")});
    BusPeer window("window");
    // The test waits on the bus, not on the process start, because the program is only usable once
    // it serves; if it never does, its error output is shown.
    ASSERT_TRUE(WaitUntil([&] { return window.Running(kMonitor); }, 20s))
        << first.readAllStandardError().toStdString();
    EXPECT_EQ(window.Send(kMonitor, {kMsgProfileActivated, 1, 1}, kMonitorAnswerTimeout),
              TDelivery::Delivered);

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program, {QStringLiteral("--device"), QStringLiteral("emulator")});
    // A second start must end by itself with exit code 0, while the first keeps serving.
    ASSERT_TRUE(WaitUntil([&] { return second.state() == QProcess::NotRunning; }, 20s));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(window.Running(kMonitor));

    first.terminate();
    ASSERT_TRUE(WaitUntil([&] { return first.state() == QProcess::NotRunning; }, 20s));
    const QString errors = QString::fromUtf8(first.readAllStandardError());
    // The no-tray notice appears exactly once in the first program's error output.
    EXPECT_EQ(errors.count(QStringLiteral("no system tray")), 1) << errors.toStdString();
    // The second start writes no error prefixed with the program's name.
    EXPECT_FALSE(second.readAllStandardError().contains("quorvane-monitor:"));
}

// Without a session bus the monitor's guard still keeps it to one: each
// start of the window would otherwise add a monitor, and each of them would
// switch the mouse by the per-application rules.
TEST_F(MonitorBusTest, WithoutABusTheGuardKeepsOneMonitor) {
    const QString program = QStringLiteral(QUORVANE_BIN_DIR "/quorvane-monitor");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The disabled: address leaves both programs without a session bus, so only the guard can keep
    // them to one.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    const QStringList arguments{QStringLiteral("--device"), QStringLiteral("emulator")};
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(program, arguments);
    // ProbeSingleInstance sees the first program's guard from this process, which shows that the
    // first program holds the monitor's claim.
    ASSERT_TRUE(WaitUntil(
        [] { return ProbeSingleInstance(kMonitorSingleInstanceName) == InstanceState::Running; },
        20s))
        << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(program, arguments);
    ASSERT_TRUE(WaitUntil([&] { return second.state() == QProcess::NotRunning; }, 20s));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_FALSE(second.readAllStandardError().contains("quorvane-monitor:"));

    first.terminate();
    ASSERT_TRUE(WaitUntil([&] { return first.state() == QProcess::NotRunning; }, 20s));
    // Terminating the first program releases its guard, so the probe then finds no monitor.
    EXPECT_EQ(ProbeSingleInstance(kMonitorSingleInstanceName), InstanceState::NotRunning);
}

} // namespace
} // namespace qv::gui
