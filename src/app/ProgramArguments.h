#pragma once
// The command line both windowed programs take: --help (-h) and
// --device NAME (or --device=NAME). Each program prints its own usage text
// and messages; this only reads the arguments.
#include <optional>
#include <string>

namespace qv {

enum class TArgumentsOutcome {
    Run,      // start the program
    ShowHelp, // print the usage text and end
    Unknown,  // an argument not understood: say so and end
};

struct TProgramArguments {
    TArgumentsOutcome Outcome = TArgumentsOutcome::Run;
    std::optional<std::string> Device; // from --device, if given
    std::string Unknown;               // the argument not understood
};

// Reads argv[1..argc); stops at the first --help or unknown argument, so
// what comes first decides. A trailing --device without a name is unknown.
TProgramArguments ParseProgramArguments(int argc, const char* const* argv);

// Whether a display (X11, Wayland or a named Qt platform) is there.
bool HasDisplay();

} // namespace qv
