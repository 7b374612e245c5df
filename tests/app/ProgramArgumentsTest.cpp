#include "app/ProgramArguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qv {
namespace {

struct ArgumentsCase {
    const char* Name;
    std::vector<const char*> Arguments; // after the program name
    TArgumentsOutcome Outcome;
    std::optional<std::string> Device;
    std::string Unknown;
};

class ProgramArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ProgramArgumentsTest, ReadsTheCommandLine) {
    const ArgumentsCase& c = GetParam();
    std::vector<const char*> argv{"quorvane"};
    argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
    const TProgramArguments parsed =
        ParseProgramArguments(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(parsed.Outcome, c.Outcome);
    EXPECT_EQ(parsed.Device, c.Device);
    EXPECT_EQ(parsed.Unknown, c.Unknown);
}

using O = TArgumentsOutcome;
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
        return std::string(info.param.Name);
    });

} // namespace
} // namespace qv
