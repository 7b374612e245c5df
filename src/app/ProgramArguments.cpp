#include "app/ProgramArguments.h"

#include <cstdlib>
#include <ostream>

namespace qv {

TProgramArguments ParseProgramArguments(int argc, const char* const* argv) {
    constexpr std::string_view kDeviceEquals = "--device=";
    TProgramArguments result;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            result.Outcome = TArgumentsOutcome::ShowHelp;
            return result;
        }
        if (argument == "--device" && i + 1 < argc) {
            result.Device = argv[++i];
        } else if (argument.starts_with(kDeviceEquals)) {
            result.Device = argument.substr(kDeviceEquals.size());
        } else {
            result.Outcome = TArgumentsOutcome::Unknown;
            result.Unknown = argument;
            return result;
        }
    }
    return result;
}

std::optional<int> AnswerArguments(const TProgramArguments& AArguments, std::string_view AProgram,
                                   std::string_view AWhat, std::ostream& AOut, std::ostream& AErr) {
    switch (AArguments.Outcome) {
    case TArgumentsOutcome::ShowHelp:
        AOut << "Usage: " << AProgram << " [--device hidraw|emulator|emulator:DIR]\n"
             << AWhat << " Without --device the\n"
                        "QUORVANE_DEVICE environment variable names the mouse, else the real one.\n";
        return 0;
    case TArgumentsOutcome::Unknown:
        AErr << AProgram << ": unknown argument " << AArguments.Unknown << " (see --help)\n";
        return kExitBadArguments;
    case TArgumentsOutcome::Run:
        break;
    }
    return std::nullopt;
}

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

} // namespace qv
