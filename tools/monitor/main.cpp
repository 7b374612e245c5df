// quorvane-monitor: the tray monitor beside the configuration window. It
// shows which on-board profile is active and whether the mouse is there,
// switches profiles from its menu, and serves the monitor's name on the
// session bus. One runs at a time; a second start ends at once.
#include "app/DesktopIds.h"
#include "app/DeviceBackend.h"
#include "app/ProgramArguments.h"
#include "app/ProgramPaths.h"
#include "gui/monitor/MonitorSession.h"
#include "gui/skin/Skin.h"
#include "platform/linux/DBusCompanionBus.h"

#include <QApplication>

#include <cstdio>
#include <optional>
#include <string>

namespace {

// Messages go through C's stdio: starting the standard streams would cost the
// idle monitor some 400 KiB of memory.
void Complain(const std::string& AText) {
    std::fprintf(stderr, "quorvane-monitor: %s\n", AText.c_str());
}

} // namespace

int main(int argc, char** argv) {
    const qv::TProgramArguments arguments = qv::ParseProgramArguments(argc, argv);
    if (const std::optional<qv::TArgumentsAnswer> answer = qv::ArgumentsAnswer(
            arguments, "quorvane-monitor", "The tray monitor of the Quorvane mouse.")) {
        std::fputs(answer->Text.c_str(), answer->ToError ? stderr : stdout);
        return answer->Status;
    }
    // Without a display there is no tray either; the monitor still serves
    // the bus.
    if (!qv::HasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvane-monitor"));
    QApplication::setDesktopFileName(QString::fromLatin1(qv::kMonitorDesktopId));
    QApplication::setQuitOnLastWindowClosed(false);
    qv::gui::ApplySkin(application);

    qv::gui::MonitorSessionOptions options;
    options.Device = qv::ChooseDeviceString(arguments.Device);
    const std::optional<qv::TProgramFolders> folders = qv::LocateProgramFolders();
    if (!folders) {
        Complain("cannot find the program's own folder (/proc/self/exe)");
        return 1;
    }
    options.Folders = *folders;
    options.Bus = qv::CreateSessionCompanionBus();
    qv::gui::MonitorStart start = qv::gui::MonitorStart::Failed;
    std::string error;
    auto session = qv::gui::MonitorSession::Create(std::move(options), start, error);
    if (start == qv::gui::MonitorStart::AnotherRuns)
        return 0;
    if (!session) {
        Complain(error);
        return 1;
    }
    if (!session->Serving())
        Complain("no session bus; the configuration window cannot reach this monitor");
    if (!qv::gui::MonitorTray::TrayAvailable())
        Complain("no system tray to show the icon in; the monitor keeps running and serving "
                 "the session bus");
    return application.exec();
}
