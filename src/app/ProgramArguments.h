#pragma once
// The command line both windowed programs take: --help (-h) and
// --device NAME (or --device=NAME). Each program prints its own usage text
// and messages; this only reads the arguments.
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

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

inline constexpr int kExitBadArguments = 100;

struct TArgumentsAnswer {
    int Status = 0;       // the exit status to end with
    bool ToError = false; // the text goes to standard error, else to standard output
    std::string Text;
};

// The usage text (AProgram's name and one line saying what it is) or the
// complaint about an unknown argument; nothing when the program goes on.
std::optional<TArgumentsAnswer> ArgumentsAnswer(const TProgramArguments& AArguments,
                                                std::string_view AProgram, std::string_view AWhat);

// Prints the ArgumentsAnswer on AOut or AErr, and gives the exit status to
// end with; nothing when the program goes on.
std::optional<int> AnswerArguments(const TProgramArguments& AArguments, std::string_view AProgram,
                                   std::string_view AWhat, std::ostream& AOut, std::ostream& AErr);

// Whether a display (X11, Wayland or a named Qt platform) is there.
bool HasDisplay();

} // namespace qv
