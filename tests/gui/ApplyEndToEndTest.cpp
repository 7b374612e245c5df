// One Apply from the window, clicked on the offscreen platform, against a
// virtual mouse kept in a folder; then the same Apply from quorvanectl on a
// second virtual mouse. Both mice must have received the same transfers, but
// for the time stamp.
#include "OffscreenApplication.h"
#include "TempDir.h"
#include "emulator/VirtualMouse.h"
#include "gui/session/WindowSession.h"
#include "gui/skin/Skin.h"

#include <QApplication>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace qv::gui {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ApplyEndToEnd, TheWindowWritesWhatTheCommandLineWrites) {
    ApplySkin(test::OffscreenApplication());
    test::TempDir mice;
    const auto windowMouse = mice / "window";
    const auto lineMouse = mice / "line";
    {
        WindowSessionOptions options;
        options.Device = "emulator:" + windowMouse.string();
        options.Folders = qv::ProgramFoldersIn(QUORVANE_BIN_DIR);
        options.TouchDesktop = false;
        options.WatchDevices = false;
        std::string error;
        auto session = WindowSession::Create(std::move(options), error);
        ASSERT_TRUE(session) << error;
        MainWindow& window = session->Window();
        window.show();
        window.Rules().DeviceArrival();
        QTest::mouseClick(window.findChild<QPushButton*>("BtnApply"), Qt::LeftButton);
        auto* progress = window.findChild<QProgressBar*>("ProgressBarTime");
        QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!progress->isVisible(), 5000);
        session->Worker().Drain();
        QApplication::processEvents();
    }

    QProcess quorvanectl;
    quorvanectl.start(
        QStringLiteral(QUORVANE_BIN_DIR "/quorvanectl"),
        {"--device", QString::fromStdString("emulator:" + lineMouse.string()), "apply"});
    ASSERT_TRUE(quorvanectl.waitForFinished(30000));
    ASSERT_EQ(quorvanectl.exitCode(), 0) << quorvanectl.readAllStandardError().toStdString();

    const auto fromWindow = Lines(windowMouse / kTransferLogName);
    const auto fromLine = Lines(lineMouse / kTransferLogName);
    ASSERT_FALSE(fromWindow.empty());
    ASSERT_EQ(fromWindow.size(), fromLine.size());
    std::vector<std::size_t> differing;
    for (std::size_t i = 0; i < fromWindow.size(); ++i)
        if (fromWindow[i] != fromLine[i])
            differing.push_back(i);
    // Only the time stamp may differ: one memory write of the same length.
    ASSERT_LE(differing.size(), 1u);
    for (const std::size_t line : differing)
        EXPECT_EQ(fromWindow[line].size(), fromLine[line].size());
}

} // namespace
} // namespace qv::gui
