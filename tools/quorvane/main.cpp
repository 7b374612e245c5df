// quorvane: the configuration window. One instance at a time; a second start
// ends at once, silently. Without a display it says so in one line.
#include "app/DeviceBackend.h"
#include "app/ProgramArguments.h"
#include "app/ProgramStart.h"
#include "gui/session/WindowSession.h"
#include "gui/skin/Skin.h"
#include "platform/linux/DBusCompanionBus.h"
#include "platform/shell/Folders.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

constexpr int kExitNoDisplay = 2;
constexpr int kExitBadArguments = 100;

void PrintHelp() {
    std::cout << "Usage: quorvane [--device hidraw|emulator|emulator:DIR]\n"
                 "The configuration window of the Quorvane mouse. Without --device the\n"
                 "QUORVANE_DEVICE environment variable names the mouse, else the real one.\n";
}

} // namespace

int main(int argc, char** argv) {
    const qv::TProgramArguments arguments = qv::ParseProgramArguments(argc, argv);
    if (arguments.Outcome == qv::TArgumentsOutcome::ShowHelp) {
        PrintHelp();
        return 0;
    }
    if (arguments.Outcome == qv::TArgumentsOutcome::Unknown) {
        std::cerr << "quorvane: unknown argument " << arguments.Unknown << " (see --help)\n";
        return kExitBadArguments;
    }

    const qv::TProgramStart start = qv::ClaimProgramInstance();
    if (start.Decision == qv::TStartDecision::AlreadyRunning)
        return 0;
    if (!qv::HasDisplay()) {
        std::cerr << "quorvane: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are "
                     "unset)\n";
        return kExitNoDisplay;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvane"));
    QApplication::setDesktopFileName(QStringLiteral("quorvane"));
    qv::gui::ApplySkin(application);

    qv::gui::WindowSessionOptions options;
    options.Device = qv::ChooseDeviceString(arguments.Device);
    // The monitor program the window starts talks to the same mouse.
    ::setenv(qv::kDeviceEnvironmentVariable, options.Device.c_str(), 1);
    options.ProgramFolder = qv::ExecutableFolder().value_or(std::filesystem::current_path());
    options.Bus = qv::CreateSessionCompanionBus();
    std::string error;
    auto session = qv::gui::WindowSession::Create(std::move(options), error);
    if (!session) {
        std::cerr << "quorvane: " << error << '\n';
        return 1;
    }
    session->Window().show();
    return application.exec();
}
