/*
 * Tests command-line reading in two layers. ParseProgramArguments turns argv into an outcome, an
 * optional device name and the first unknown argument. AnswerArguments turns that result into text
 * on an output or error stream plus an exit status, or into no status when the program should run.
 * The parameterised suite puts each case's arguments after a fixed program name, and the table
 * test runs each outcome against string streams.
 */
#include "app/ProgramArguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace qv {
namespace {

// One row of the parameterised suite: Outcome, Device and Unknown are compared field by field with
// what ParseProgramArguments returns for Arguments.
struct ArgumentsCase {
    const char* Name;
    std::vector<const char*> Arguments; // after the program name
    TArgumentsOutcome Outcome;
    // std::nullopt means no --device was accepted, which is not the same as an empty name given as
    // --device= (see DeviceEmptyJoined).
    std::optional<std::string> Device;
    std::string Unknown;
};

class ProgramArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ProgramArgumentsTest, ReadsTheCommandLine) {
    const ArgumentsCase& c = GetParam();
    // argv[0] is a program name, so the parser sees arguments laid out as main would get them; the
    // cases list only what follows it.
    std::vector<const char*> argv{"quorvane"};
    argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
    // The size is narrowed to int to match argc, and argv.data() stays valid because argv is not
    // changed after the insert.
    const TProgramArguments parsed =
        ParseProgramArguments(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(parsed.Outcome, c.Outcome);
    EXPECT_EQ(parsed.Device, c.Device);
    EXPECT_EQ(parsed.Unknown, c.Unknown);
}

using O = TArgumentsOutcome;
// The cases fix the ordering rules: the last --device wins, and the first of --help or an unknown
// argument decides the outcome, e.g. --bogus --help ends Unknown with --bogus. A bare --device
// with no value after it is itself reported as unknown, while a device given before -h is still
// kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramArgumentsTest,
    ::testing::Values(
        ArgumentsCase{"None", {}, O::Run, std::nullopt, ""},
        ArgumentsCase{"Help", {"--help"}, O::ShowHelp, std::nullopt, ""},
        ArgumentsCase{"ShortHelp", {"-h"}, O::ShowHelp, std::nullopt, ""},
        ArgumentsCase{"DeviceSeparate", {"--device", "emulator"}, O::Run, "emulator", ""},
        ArgumentsCase{"DeviceJoined", {"--device=emulator:/tmp/m"}, O::Run, "emulator:/tmp/m", ""},
        ArgumentsCase{"DeviceEmptyJoined", {"--device="}, O::Run, "", ""},
        ArgumentsCase{
            "LastDeviceWins", {"--device=hidraw", "--device", "emulator"}, O::Run, "emulator", ""},
        ArgumentsCase{"DeviceWithoutName", {"--device"}, O::Unknown, std::nullopt, "--device"},
        ArgumentsCase{"UnknownArgument", {"--bogus"}, O::Unknown, std::nullopt, "--bogus"},
        ArgumentsCase{"HelpFirstWins", {"--help", "--bogus"}, O::ShowHelp, std::nullopt, ""},
        ArgumentsCase{
            "UnknownFirstWins", {"--bogus", "--help"}, O::Unknown, std::nullopt, "--bogus"},
        ArgumentsCase{"HelpAfterDevice", {"--device", "hidraw", "-h"}, O::ShowHelp, "hidraw", ""}),
    [](const ::testing::TestParamInfo<ArgumentsCase>& info) {
        // The Name field becomes the test's name suffix, so each must be unique and made only of
        // letters, digits or underscores.
        return std::string(info.param.Name);
    });

// Help goes to the output and ends well, an unknown argument to the error
// stream with the malformed-arguments status, and a run prints nothing.
TEST(ProgramArgumentsAnswer, HelpOrComplaintOrNothing) {
    // Each row pairs a parsed result with the status AnswerArguments should return (none for a
    // run) and the exact text each stream should then hold.
    struct Row {
        TProgramArguments Arguments;
        std::optional<int> Status;
        std::string Out, Err;
    };
    const Row rows[] = {
        {{O::Run, std::nullopt, ""}, std::nullopt, "", ""},
        {{O::ShowHelp, std::nullopt, ""},
         0,
         "Usage: quorvane-x [--device hidraw|emulator|emulator:DIR]\n"
         "A thing. Without --device the\n"
         "QUORVANE_DEVICE environment variable names the mouse, else the real one.\n",
         ""},
        {{O::Unknown, std::nullopt, "--bogus"},
         kExitBadArguments,
         "",
         "quorvane-x: unknown argument --bogus (see --help)\n"},
    };
    for (const Row& row : rows) {
        std::ostringstream out, err;
        // The program name and description are passed in and appear in the usage line and the
        // error prefix, which is why the expected strings use quorvane-x and A thing.
        EXPECT_EQ(AnswerArguments(row.Arguments, "quorvane-x", "A thing.", out, err), row.Status);
        EXPECT_EQ(out.str(), row.Out);
        EXPECT_EQ(err.str(), row.Err);
    }
}

} // namespace
} // namespace qv
