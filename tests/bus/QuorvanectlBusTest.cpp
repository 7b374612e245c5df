// `quorvanectl profile switch` beside a running configuration window: the
// window switches (7040), so that the two never overwrite each other's
// saves; without a window the command switches and tells the monitor.
#include "BusPeer.h"
#include "OffscreenApplication.h"
#include "app/CompanionContract.h"
#include "app/StoredProfiles.h"
#include "emulator/VirtualMousePlatform.h"
#include "gui/session/WindowSession.h"
#include "gui/skin/Skin.h"

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace qv::gui {
namespace {

using namespace std::chrono_literals;
using test::BusPeer;
using test::WaitUntil;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
    std::chrono::milliseconds took{};
};

// The built program, while this process's events (the window's) go on.
Outcome Quorvanectl(const QStringList& AArguments) {
    QProcess program;
    const auto start = std::chrono::steady_clock::now();
    program.start(QStringLiteral(QUORVANECTL_PROGRAM), AArguments);
    EXPECT_TRUE(WaitUntil([&] { return program.state() == QProcess::NotRunning; }, 30s));
    return {program.exitCode(), program.readAllStandardOutput().toStdString(),
            program.readAllStandardError().toStdString(),
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  start)};
}

class QuorvanectlBusTest : public ::testing::Test {
protected:
    void SetUp() override { ApplySkin(test::OffscreenApplication()); }

    // The window over the same stored state the program reads (the test's
    // own home folder), on the session bus.
    void OpenWindow() {
        WindowSessionOptions options;
        options.Device = "emulator";
        options.Folders = qv::ProgramFoldersIn(QUORVANE_BIN_DIR);
        options.TouchDesktop = false;
        options.WatchDevices = false;
        options.Bus = std::make_unique<DBusCompanionBus>(QDBusConnection::sessionBus());
        std::string error;
        session_ = WindowSession::Create(std::move(options), error);
        ASSERT_TRUE(session_) << error;
    }
    void Settle() {
        session_->Worker().Drain();
        QCoreApplication::processEvents();
    }
    VirtualMouse& Mouse() {
        return static_cast<VirtualMousePlatform&>(session_->Platform()).Mouse();
    }

    std::unique_ptr<WindowSession> session_;
};

TEST_F(QuorvanectlBusTest, TheRunningWindowSwitches) {
    OpenWindow();
    for (const auto& [slot, index] : {std::pair{"2", 1}, {"1", 0}}) {
        const Outcome outcome = Quorvanectl({"profile", "switch", slot});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_NE(outcome.out.find("switched by the configuration window"), std::string::npos)
            << outcome.out;
        Settle();
        EXPECT_EQ(session_->DM().ProfileGroupIndex(), index);
        EXPECT_EQ(Mouse().Memory()[64], index);
    }
}

TEST_F(QuorvanectlBusTest, AWindowThatDoesNotAnswerIsReported) {
    BusPeer window("hanging-window");
    ASSERT_TRUE(window.Serve(TCompanionEndpoint::Configuration, /*AHang=*/true));
    const Outcome outcome = Quorvanectl({"profile", "switch", "2"});
    window.Release();
    EXPECT_EQ(outcome.status, 6) << outcome.err;
    EXPECT_NE(outcome.err.find("did not answer"), std::string::npos) << outcome.err;
    // The bus's timers may fire a little early.
    EXPECT_GE(outcome.took, kWindowAnswerTimeout - 300ms);
    // Nothing was switched by the command.
    const std::unique_ptr<Registry> registry = CreateRegistry();
    EXPECT_EQ(TStoredProfiles(*registry, QUORVANE_BIN_DIR, "0409").Load()->ProfileGroupIndex(), 0);
}

// The window holds a switch while a dialog is open, which may take longer
// than the command waits: it says so, and the window switches afterwards.
TEST_F(QuorvanectlBusTest, ASwitchHeldByAnOpenDialogOutlastsTheWait) {
    OpenWindow();
    Outcome outcome;
    QTimer::singleShot(0, [&] {
        outcome = Quorvanectl({"profile", "switch", "2"});
        EXPECT_EQ(session_->DM().ProfileGroupIndex(), 0);
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    session_->Window().Rules().BtnRestorMouseUp();
    EXPECT_EQ(outcome.status, 6) << outcome.err;
    EXPECT_NE(outcome.err.find("did not answer"), std::string::npos) << outcome.err;
    EXPECT_TRUE(WaitUntil([&] {
        Settle();
        return Mouse().Memory()[64] == 1;
    }));
    EXPECT_EQ(session_->DM().ProfileGroupIndex(), 1);
}

TEST_F(QuorvanectlBusTest, WithoutTheWindowItSwitchesAndTellsTheMonitorAsApplyDoes) {
    BusPeer monitor("monitor");
    ASSERT_TRUE(monitor.ServeMonitor());
    const Outcome outcome = Quorvanectl({"profile", "switch", "2"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "Slot 2 is current: stored profile 2\n");
    ASSERT_TRUE(WaitUntil([&] { return !monitor.Received().empty(); }));
    EXPECT_EQ(monitor.Received(), (std::vector<TCompanionMessage>{{kMsgProfileActivated, 1, 1}}));

    // An Apply from the command line is heard as one from the window.
    const Outcome applied = Quorvanectl({"apply"});
    EXPECT_EQ(applied.status, 0) << applied.err;
    ASSERT_TRUE(WaitUntil([&] { return monitor.Received().size() == 2; }));
    EXPECT_EQ(monitor.Received().back(),
              (TCompanionMessage{kMsgProfileActivated, kReportRateUnchanged, 1}));
}

} // namespace
} // namespace qv::gui
