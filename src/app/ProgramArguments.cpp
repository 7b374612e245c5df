/*
 * Turns argv into a TProgramArguments, and its outcome into text and an exit status.
 * ParseProgramArguments scans the arguments left to right and stops early on help or an unknown
 * argument. ArgumentsAnswer builds the usage text or the complaint from the outcome, and
 * AnswerArguments prints it on the stream it names. HasDisplay looks only at environment
 * variables.
 */
#include "app/ProgramArguments.h"

#include <cstdlib>
#include <ostream>

namespace qv {

TProgramArguments ParseProgramArguments(int argc, const char* const* argv) {
    constexpr std::string_view kDeviceEquals = "--device=";
    TProgramArguments result;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Returns at once, so later arguments are never looked at; "--device x --help" still shows
        // the help.
        if (argument == "--help" || argument == "-h") {
            result.Outcome = TArgumentsOutcome::ShowHelp;
            return result;
        }
        // A following argument is taken as the name even if it starts with "--". A later --device
        // replaces an earlier one, and a final "--device" with nothing after it falls to the
        // unknown branch.
        if (argument == "--device" && i + 1 < argc) {
            result.Device = argv[++i];
        } else if (argument.starts_with(kDeviceEquals)) {
            // "--device=" alone gives an empty Device, which ChooseDeviceString treats as not
            // given.
            result.Device = argument.substr(kDeviceEquals.size());
        } else {
            result.Outcome = TArgumentsOutcome::Unknown;
            result.Unknown = argument;
            return result;
        }
    }
    return result;
}

std::optional<TArgumentsAnswer> ArgumentsAnswer(const TProgramArguments& AArguments,
                                                std::string_view AProgram, std::string_view AWhat) {
    switch (AArguments.Outcome) {
    case TArgumentsOutcome::ShowHelp:
        // Help goes to standard output with status 0.
        return TArgumentsAnswer{0, false,
                                "Usage: " + std::string(AProgram) +
                                    " [--device hidraw|emulator|emulator:DIR]\n" + std::string(AWhat) +
                                    " Without --device the\n"
                                    "QUORVANE_DEVICE environment variable names the mouse, else "
                                    "the real one.\n"};
    case TArgumentsOutcome::Unknown:
        // The complaint goes to standard error with kExitBadArguments (100).
        return TArgumentsAnswer{kExitBadArguments, true,
                                std::string(AProgram) + ": unknown argument " + AArguments.Unknown +
                                    " (see --help)\n"};
    // Run gives no answer, so the caller goes on.
    case TArgumentsOutcome::Run:
        break;
    }
    return std::nullopt;
}

std::optional<int> AnswerArguments(const TProgramArguments& AArguments, std::string_view AProgram,
                                   std::string_view AWhat, std::ostream& AOut, std::ostream& AErr) {
    const std::optional<TArgumentsAnswer> answer = ArgumentsAnswer(AArguments, AProgram, AWhat);
    if (!answer)
        return std::nullopt;
    (answer->ToError ? AErr : AOut) << answer->Text;
    return answer->Status;
}

// A variable that is set but empty counts as absent.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

} // namespace qv
