// quorvane: the configuration window. One instance at a time; a second start
// ends at once, silently. Without a display it says so in one line.
#include "app/DeviceBackend.h"
#include "app/ProgramStart.h"
#include "gui/session/WindowSession.h"
#include "gui/skin/Skin.h"
#include "platform/linux/DBusCompanionBus.h"
#include "platform/shell/Folders.h"

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

namespace {

constexpr int kExitNoDisplay = 2;
constexpr int kExitBadArguments = 100;

void PrintHelp() {
    std::cout << "Usage: quorvane [--device hidraw|emulator|emulator:DIR]\n"
                 "The configuration window of the Quorvane mouse. Without --device the\n"
                 "QUORVANE_DEVICE environment variable names the mouse, else the real one.\n";
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<std::string> device;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            PrintHelp();
            return 0;
        }
        if (argument == "--device" && i + 1 < argc) {
            device = argv[++i];
        } else if (argument.rfind("--device=", 0) == 0) {
            device = argument.substr(std::strlen("--device="));
        } else {
            std::cerr << "quorvane: unknown argument " << argument << " (see --help)\n";
            return kExitBadArguments;
        }
    }

    const qv::TProgramStart start = qv::ClaimProgramInstance();
    if (start.Decision == qv::TStartDecision::AlreadyRunning)
        return 0;
    if (!HasDisplay()) {
        std::cerr << "quorvane: no display to show the window on (DISPLAY and WAYLAND_DISPLAY are "
                     "unset)\n";
        return kExitNoDisplay;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvane"));
    QApplication::setDesktopFileName(QStringLiteral("quorvane"));
    qv::gui::ApplySkin(application);

    qv::gui::WindowSessionOptions options;
    options.Device = qv::ChooseDeviceString(device);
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
