// The configuration window on a private session bus: what it tells a
// monitor, what it takes from one, and how it copes with a monitor that
// hangs or with no bus at all. Run under dbus-run-session (run-on-private-bus.sh).
#include "BusPeer.h"
#include "OffscreenApplication.h"
#include "app/CompanionContract.h"
#include "emulator/VirtualMousePlatform.h"
#include "gui/session/WindowSession.h"
#include "gui/skin/Skin.h"
#include "platform/registry/MemoryRegistry.h"
#include "profiles/DMUnit.h"
#include "profiles/FunctionTable.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace qv::gui {
namespace {

using namespace std::chrono_literals;
using test::BusPeer;
using test::WaitUntil;

constexpr auto kMonitor = TCompanionEndpoint::Monitor;
constexpr auto kWindow = TCompanionEndpoint::Configuration;

// The program's bus, except that a start of the monitor is only noted.
class NoStartBus final : public DBusCompanionBus {
public:
    // Only a reference to AStarted is kept, so the vector must outlive the bus; the fixture's
    // started_ is destroyed after session_.
    NoStartBus(QDBusConnection AConnection, std::vector<std::filesystem::path>& AStarted)
        : DBusCompanionBus(std::move(AConnection)), FStarted(AStarted) {}
    // Records the path instead of launching, so a test can see whether and what the window would
    // start.
    void StartProgram(const std::filesystem::path& AProgram) override {
        FStarted.push_back(AProgram);
    }

private:
    std::vector<std::filesystem::path>& FStarted;
};

class WindowBusTest : public ::testing::Test {
protected:
    // Every test needs the private bus, so a missing address stops the whole suite before any
    // window opens.
    static void SetUpTestSuite() {
        ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr)
            << "run under dbus-run-session (tests/bus/run-on-private-bus.sh)";
    }
    void SetUp() override { ApplySkin(test::OffscreenApplication()); }
    // Dropping the session here removes the window's endpoint from the bus before the next test
    // serves its own.
    void TearDown() override { session_.reset(); }

    // The window on AConnection (the session bus unless given), shown.
    void OpenWindow(std::optional<QDBusConnection> AConnection = std::nullopt) {
        WindowSessionOptions options;
        options.Device = "emulator";
        options.Folders = qv::ProgramFoldersIn(QUORVANE_BIN_DIR);
        auto registry = std::make_unique<MemoryRegistry>();
        // The raw pointer stays valid only while session_ owns the registry; the macro test writes
        // through it.
        registry_ = registry.get();
        options.RegistryStore = std::move(registry);
        options.TouchDesktop = false;
        options.WatchDevices = false;
        options.Bus = std::make_unique<NoStartBus>(
            AConnection.value_or(QDBusConnection::sessionBus()), started_);
        std::string error;
        session_ = WindowSession::Create(std::move(options), error);
        ASSERT_TRUE(session_) << error;
        Window().show();
        // The mouse is announced only after the window is shown, and with no monitor serving, this
        // leaves exactly one recorded start of the monitor.
        Rules().DeviceArrival();
    }
    MainWindow& Window() { return session_->Window(); }
    TMainWindowRules& Rules() { return Window().Rules(); }
    TMOUSECONFIGINFO& Config() { return session_->DM().FCurrentProfileInfo.ConfigInfo; }
    VirtualMouse& Mouse() {
        return static_cast<VirtualMousePlatform&>(session_->Platform()).Mouse();
    }
    void Settle() {
        session_->Worker().Drain();
        QApplication::processEvents();
    }
    // Waits for the peer to have received ACount messages.
    bool Received(BusPeer& APeer, std::size_t ACount) {
        // Settle runs inside the predicate so the worker and events keep moving while waiting;
        // ">=" lets the wait end early, and the exact list is compared later.
        return WaitUntil([&] {
            Settle();
            return APeer.Received().size() >= ACount;
        });
    }
    // The click only starts the Apply; the wait lasts until the rules report it finished.
    void Apply() {
        Rules().BtnApplyClick();
        ASSERT_TRUE(WaitUntil([&] {
            Settle();
            return !Rules().ApplyRunning();
        }));
    }
    void AnswerDialogWith(const char* button) {
        // Queued with a zero delay, the click runs inside the modal dialog's own event loop, so
        // this must be called before the call that opens the dialog.
        QTimer::singleShot(0, [button] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
        });
    }

    std::vector<std::filesystem::path> started_;
    MemoryRegistry* registry_ = nullptr;
    std::unique_ptr<WindowSession> session_;
};

TEST_F(WindowBusTest, TheMonitorHearsAppliesSwitchesResetAllAndTheLanguage) {
    BusPeer monitor("monitor");
    ASSERT_TRUE(monitor.ServeMonitor());
    OpenWindow();
    // The peer already serves the monitor endpoint, so showing the window starts nothing.
    EXPECT_TRUE(started_.empty()); // it runs: no second one

    Apply();
    ASSERT_TRUE(Received(monitor, 1));
    Rules().PageEvent([](TPerformancePage& page) { page.ReportRatePicked(3); });
    Apply();
    ASSERT_TRUE(Received(monitor, 2));
    Rules().BtnProfileClick(1);
    ASSERT_TRUE(Received(monitor, 3));
    Apply();
    ASSERT_TRUE(Received(monitor, 4));
    AnswerDialogWith("BTNOK");
    Rules().BTNRESTOREALLClick();
    ASSERT_TRUE(Received(monitor, 5));
    Rules().PopBoxLanguageChange(2);
    ASSERT_TRUE(Received(monitor, 6));

    // The third value tracks the current profile: 0 until BtnProfileClick(1), then 1 until Reset
    // All brings it back to 0.
    const std::vector<TCompanionMessage> expected{
        {kMsgProfileActivated, kReportRateUnchanged, 0}, // Apply
        {kMsgProfileActivated, kReportRateChanged, 0},   // Apply after a report rate
        {kMsgProfileActivated, 1, 1},                    // switch to profile 2
        {kMsgProfileActivated, kReportRateUnchanged, 1}, // Apply on profile 2
        {kMsgProfileActivated, 1, 0},                    // Reset All's switch
        {kMsgLanguageChanged, 2, 0},
    };
    EXPECT_EQ(monitor.Received(), expected);
}

TEST_F(WindowBusTest, ShowingTheWindowStartsTheMonitorWhenNoneRuns) {
    OpenWindow();
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0], std::filesystem::path(QUORVANE_BIN_DIR) / "quorvane-monitor");
}

TEST_F(WindowBusTest, SelectProfileSwitchesTheWindow) {
    OpenWindow();
    BusPeer monitor("monitor");
    const struct {
        std::uint64_t wparam;
        int profile;
    } cases[] = {{1, 1}, {0, 0}, {2, 1}, {0, 0}, {~0ull, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(monitor.Send(kWindow, {kMsgSelectProfile, c.wparam, 0}, kWindowAnswerTimeout),
                  TDelivery::Delivered);
        Settle();
        EXPECT_EQ(session_->DM().ProfileGroupIndex(), c.profile) << c.wparam;
        // The mouse's memory at offset 64 is expected to equal the profile index, showing that the
        // switch reached the device as well as the DM state.
        EXPECT_EQ(Mouse().Memory()[64], c.profile) << c.wparam;
    }
}

TEST_F(WindowBusTest, CloseEndsTheWindowWithoutTheSaveQuestion) {
    OpenWindow();
    Rules().PageEvent(
        [](TPerformancePage& page) { page.PointerTrackMoved(TPointerTrack::PointSpeed, 3); });
    // This precondition matters: without an unsaved change there would be no save question to
    // skip.
    ASSERT_TRUE(Rules().Shared().SettingsChanged);
    BusPeer monitor("monitor");
    // A save question would hold the answer back beyond the time-out.
    EXPECT_EQ(monitor.Send(kWindow, {kMsgCloseConfiguration, 0, 0}, kWindowAnswerTimeout),
              TDelivery::Delivered);
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(WindowBusTest, TheWindowTakesOverTheRecordedMacro) {
    OpenWindow();
    TMACROKEYINFO recorded{};
    recorded.szMacroName[0] = u'R';
    recorded.nMacroIndex = 7;
    // The recording lies in the registry before the message arrives, because the window reads it
    // from there.
    ASSERT_EQ(registry_->WriteValue(kDMRegistryRoot, kDMRegistryKeyPath, kRecordMacroValueName,
                                    RegistryValueType::Binary, ToImage(recorded)),
              RegistryStatus::Ok);
    // Only a button set to macro play can take the recording; button 3 is made one.
    Config().ButtonFuncInfo[3].FunctionIndex = kFunctionIndexMacroPlay;
    BusPeer monitor("monitor");
    EXPECT_EQ(monitor.Send(kWindow, {kMsgRecordedMacroReady, 0, 0}, kWindowAnswerTimeout),
              TDelivery::Delivered);
    EXPECT_EQ(Config().ButtonFuncInfo[3].MacroKeyInfo.szMacroName[0], u'R');
    // The stored index 7 is not kept: the macro goes into slot 0 of the profile's list and the
    // button refers to index 0.
    EXPECT_EQ(Config().ButtonFuncInfo[3].MacroKeyInfo.nMacroIndex, 0);
    EXPECT_EQ(Config().ButtonFuncInfo[3].FunctionType, kFunctionTypeMacro);
    EXPECT_EQ(session_->DM().FCurrentProfileInfo.MacroKeyInfoList.MacroInfos[0].szMacroName[0],
              u'R');
}

TEST_F(WindowBusTest, AHangingMonitorDelaysAnApplyNoLongerThanTheTimeout) {
    BusPeer monitor("monitor");
    ASSERT_TRUE(monitor.ServeMonitor(/*AHang=*/true));
    OpenWindow();
    // The link alone: it gives up after the time-out.
    NoStartBus bus(QDBusConnection::sessionBus(), started_);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(bus.Send(kMonitor, {kMsgProfileActivated, 1, 0}, kMonitorAnswerTimeout),
              TDelivery::NoAnswer);
    const auto waited = std::chrono::steady_clock::now() - before;
    EXPECT_GE(waited, kMonitorAnswerTimeout - 100ms); // the bus's timers may fire early
    EXPECT_LT(waited, kMonitorAnswerTimeout + 1s);    // far below the 20 s the monitor holds it

    // A whole Apply: the monitor holds its answer for 20 s, the window waits
    // for it no longer than the time-out.
    const auto start = std::chrono::steady_clock::now();
    Apply();
    // The bound leaves 3 s beyond the time-out for the Apply's own work.
    EXPECT_LT(std::chrono::steady_clock::now() - start, kMonitorAnswerTimeout + 3s);
    monitor.Release();
    // Two messages arrive once released: the one sent directly and the Apply's.
    EXPECT_TRUE(Received(monitor, 2));
}

TEST_F(WindowBusTest, OneServerPerEndpoint) {
    BusPeer first("first");
    BusPeer second("second");
    EXPECT_FALSE(second.Running(kMonitor));
    EXPECT_TRUE(first.ServeMonitor());
    EXPECT_TRUE(second.Running(kMonitor));
    // The endpoint's name is already owned by the first peer, so a second server is refused.
    EXPECT_FALSE(second.ServeMonitor());
    EXPECT_EQ(second.Send(kMonitor, {kMsgLanguageChanged, 1, 0}, kMonitorAnswerTimeout),
              TDelivery::Delivered);
    EXPECT_EQ(first.Received(), (std::vector<TCompanionMessage>{{kMsgLanguageChanged, 1, 0}}));
    // A message the endpoint does not take is refused, not delivered.
    EXPECT_EQ(second.Send(kMonitor, {kMsgSelectProfile, 1, 0}, kMonitorAnswerTimeout),
              TDelivery::NoAnswer);
}

TEST_F(WindowBusTest, TheWindowsEndpointGoesWithTheWindow) {
    BusPeer monitor("monitor");
    OpenWindow();
    EXPECT_TRUE(monitor.Running(kWindow));
    // Destroying the session releases the window's name on the bus at once, so the next Send finds
    // no receiver rather than timing out.
    session_.reset();
    EXPECT_FALSE(monitor.Running(kWindow));
    EXPECT_EQ(monitor.Send(kWindow, {kMsgSelectProfile, 1, 0}, kWindowAnswerTimeout),
              TDelivery::NoReceiver);
}

// Scripts reach the window with the desktop's own tools, through the
// introspection data the window serves.
TEST_F(WindowBusTest, ScriptsCallTheWindowWithGdbus) {
    OpenWindow();
    QProcess gdbus;
    // The argument "1" selects profile index 1, which the assertion below expects.
    gdbus.start(QStringLiteral("gdbus"),
                {"call", "--session", "--dest", "org.quorvane.Configuration", "--object-path",
                 "/org/quorvane/Configuration", "--method",
                 "org.quorvane.Configuration.SelectProfile", "1"});
    ASSERT_TRUE(WaitUntil([&] { return gdbus.state() == QProcess::NotRunning; }));
    EXPECT_EQ(gdbus.exitCode(), 0) << gdbus.readAllStandardError().toStdString();
    Settle();
    EXPECT_EQ(session_->DM().ProfileGroupIndex(), 1);
}

// Without a session bus the window works as with no monitor.
TEST_F(WindowBusTest, NoBusIsNoMonitor) {
    // The socket path does not exist, so the connection never joins a bus.
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/quorvane-bus"), QStringLiteral("none"));
    {
        DBusCompanionBus bus(none);
        EXPECT_FALSE(bus.Running(kMonitor));
        EXPECT_EQ(bus.Send(kMonitor, {kMsgLanguageChanged, 1, 0}, kMonitorAnswerTimeout),
                  TDelivery::NoReceiver);
        EXPECT_FALSE(bus.Post(kWindow, {kMsgSelectProfile, 1, 0}));
        EXPECT_FALSE(bus.Serve(kMonitor, [](const TCompanionMessage&, TCompanionAnswer) {}));
    }
    // The window runs on the dead connection; Apply and a profile switch still reach the mouse.
    OpenWindow(none);
    Apply();
    Rules().BtnProfileClick(1);
    Settle();
    EXPECT_EQ(Mouse().Memory()[64], 1);
    session_.reset();
    // The named connection is dropped only after the session that used it is gone.
    QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

} // namespace
} // namespace qv::gui
