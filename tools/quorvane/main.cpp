// quorvane: the configuration window. One instance at a time; a second start
// ends at once, silently. Without a display it says so in one line.
#include "app/DesktopIds.h"
#include "app/DeviceBackend.h"
#include "app/ProgramArguments.h"
#include "app/ProgramPaths.h"
#include "app/ProgramStart.h"
#include "gui/session/WindowSession.h"
#include "gui/skin/Skin.h"
#include "platform/linux/DBusCompanionBus.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

namespace {

// A status of its own for a missing display, apart from 1 for the other failures.
constexpr int kExitNoDisplay = 2;
} // namespace

int main(int argc, char** argv) {
    const qv::TProgramArguments arguments = qv::ParseProgramArguments(argc, argv);
    // When the arguments are answered here, the program ends with that status before it claims the
    // instance or needs a display.
    if (const std::optional<int> status =
            qv::AnswerArguments(arguments, "quorvane",
                                "The configuration window of the Quorvane mouse.", std::cout, std::cerr))
        return *status;

    // The instance is claimed before the display check, so a second start ends silently with 0
    // even where no display exists.
    const qv::TProgramStart start = qv::ClaimProgramInstance();
    if (start.Decision == qv::TStartDecision::AlreadyRunning)
        return 0;
    // Checked before any QApplication is built, so the missing display is reported in the
    // program's own line.
    if (!qv::HasDisplay()) {
        std::cerr << "quorvane: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are "
                     "unset)\n";
        return kExitNoDisplay;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvane"));
    QApplication::setDesktopFileName(QString::fromLatin1(qv::kWindowDesktopId));
    qv::gui::ApplySkin(application);

    qv::gui::WindowSessionOptions options;
    options.Device = qv::ChooseDeviceString(arguments.Device);
    // The monitor program the window starts talks to the same mouse.
    ::setenv(qv::kDeviceEnvironmentVariable, options.Device.c_str(), 1);
    const std::optional<qv::TProgramFolders> folders = qv::LocateProgramFolders();
    if (!folders) {
        std::cerr << "quorvane: cannot find the program's own folder (/proc/self/exe)\n";
        return 1;
    }
    options.Folders = *folders;
    // The session bus is how the window reaches the monitor and how quorvanectl reaches the
    // window.
    options.Bus = qv::CreateSessionCompanionBus();
    std::string error;
    // On failure Create returns null and fills error, which is printed with the program's prefix.
    auto session = qv::gui::WindowSession::Create(std::move(options), error);
    if (!session) {
        std::cerr << "quorvane: " << error << '\n';
        return 1;
    }
    session->Window().show();
    // The event loop runs until the application quits, and its result becomes the exit status.
    return application.exec();
}
