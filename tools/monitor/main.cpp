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

#include <iostream>
#include <optional>
#include <string>

int main(int argc, char** argv) {
    const qv::TProgramArguments arguments = qv::ParseProgramArguments(argc, argv);
    if (const std::optional<int> status =
            qv::AnswerArguments(arguments, "quorvane-monitor",
                                "The tray monitor of the Quorvane mouse.", std::cout, std::cerr))
        return *status;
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
        std::cerr << "quorvane-monitor: cannot find the program's own folder (/proc/self/exe)\n";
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
        std::cerr << "quorvane-monitor: " << error << '\n';
        return 1;
    }
    if (!session->Serving())
        std::cerr << "quorvane-monitor: no session bus; the configuration window cannot reach "
                     "this monitor\n";
    if (!qv::gui::MonitorTray::TrayAvailable())
        std::cerr << "quorvane-monitor: no system tray to show the icon in; the monitor keeps "
                     "running and serving the session bus\n";
    return application.exec();
}
