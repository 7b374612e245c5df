/*
 * Tests the quorvanectl command line two ways: by calling it in-process, and by starting the built
 * program. Each run is checked for exit status, standard error and standard output. Every
 * ArgumentCase row runs through both runners and is judged by the same ExpectOutcome, so both
 * paths must agree on the result. The status tests set or unset HOME and XDG_CONFIG_HOME through a
 * ScopedEnvironment. They check each printed location line, and they check that reporting creates
 * no folder.
 */
#include "CliRunner.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace qv::cli {
namespace {

using test::Outcome;
using test::RunInProcess;
using test::RunProgram;

// One table row. description also becomes the gtest name through the generator at
// INSTANTIATE_TEST_SUITE_P, so it must be unique and use only letters and digits.
struct ArgumentCase {
    const char* description;
    std::vector<std::string> arguments;
    bool succeeds;
    const char* outContains; // nullptr: nothing is printed to standard output
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ArgumentCase& c, std::ostream* os) {
    *os << c.description;
}

// Help rows check a single substring, not the whole text. The Version row joins the
// QUORVANE_VERSION macro into the literal, so the expectation follows whatever version the build
// defines.
const ArgumentCase kArgumentCases[] = {
    {"NoSubcommandPrintsHelp", {}, true, "status"},
    {"Help", {"--help"}, true, "status"},
    {"ShortHelp", {"-h"}, true, "--version"},
    {"Version", {"--version"}, true, "quorvanectl " QUORVANE_VERSION},
    {"SubcommandHelp", {"status", "--help"}, true, "status"},
    {"UnknownSubcommand", {"frobnicate"}, false, nullptr},
    {"UnknownOption", {"--frobnicate"}, false, nullptr},
    {"StrayArgument", {"status", "extra"}, false, nullptr},
};

class ArgumentHandling : public ::testing::TestWithParam<ArgumentCase> {};

// Success means status 0 and an empty standard error. Failure means a positive status and some
// text on standard error. With outContains null, standard output must be exactly empty, so error
// cases may print nothing there.
void ExpectOutcome(const ArgumentCase& c, const Outcome& outcome) {
    if (c.succeeds) {
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.err, "");
    } else {
        EXPECT_GT(outcome.status, 0);
        EXPECT_NE(outcome.err, "");
    }
    if (c.outContains)
        EXPECT_NE(outcome.out.find(c.outContains), std::string::npos) << outcome.out;
    else
        EXPECT_EQ(outcome.out, "");
}

TEST_P(ArgumentHandling, InProcess) {
    ExpectOutcome(GetParam(), RunInProcess(GetParam().arguments));
}

// The same table through the built program, so exit-code and stream handling outside the
// in-process call are covered as well.
TEST_P(ArgumentHandling, AsAProgram) {
    ExpectOutcome(GetParam(), RunProgram(GetParam().arguments));
}

// Uses the row's description as the test's name instead of a numeric index.
INSTANTIATE_TEST_SUITE_P(Cases, ArgumentHandling, ::testing::ValuesIn(kArgumentCases),
                         [](const auto& info) { return std::string(info.param.description); });

// config.ini holds only a section header, which is enough for "present". user-dirs.dirs points the
// documents folder at $HOME/Papers, which resolves against the HOME set below.
TEST(StatusCommand, ReportsEveryLocationAndCreatesNothing) {
    qv::test::TempDir program;
    qv::test::TempDir home;
    qv::test::WriteFileBytes(program / "config.ini", {'[', 'O', ']', '\n'});
    std::filesystem::create_directories(home / "cfg");
    const std::string userDirs = "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    qv::test::WriteFileBytes(home / "cfg/user-dirs.dirs",
                             std::vector<std::uint8_t>(userDirs.begin(), userDirs.end()));
    qv::test::ScopedEnvironment environment;
    environment.Set("HOME", home.path().string());
    environment.Set("XDG_CONFIG_HOME", (home / "cfg").string());

    // The second argument is what status reports as program_folder. That folder holds the
    // config.ini written above, and nothing else the status looks for.
    const Outcome outcome = RunInProcess({"status"}, program.path());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    const std::string h = home.path().string();
    // The settings store sits at XDG_CONFIG_HOME/quorvane/registry. The profile folder is a fixed
    // subfolder of the resolved documents folder.
    EXPECT_TRUE(outcome.out.starts_with("program_folder: " + program.path().string() + "\n" +
                                        "config_ini: present\n"
                                        "ui_local: missing\n"
                                        "library_folder: unknown\n"
                                        "hook_library: missing\n"
                                        "settings_store: " +
                                        h + "/cfg/quorvane/registry\n" + "documents_folder: " + h +
                                        "/Papers\n" + "profile_folder: " + h +
                                        "/Papers/Gaming Mouse Quorvane\n"))
        << outcome.out;
    // status only reports paths: neither the documents folder nor the settings store folder may be
    // created by running it.
    EXPECT_FALSE(std::filesystem::exists(home / "Papers"));
    EXPECT_FALSE(std::filesystem::exists(home / "cfg/quorvane"));
}

TEST(StatusCommand, NamesWhatCannotBeFoundUnknown) {
    qv::test::ScopedEnvironment environment;
    // Unsetting both variables leaves status nothing to resolve the documents or profile folder
    // from.
    environment.Set("HOME", std::nullopt);
    environment.Set("XDG_CONFIG_HOME", std::nullopt);
    const Outcome outcome = RunInProcess({"status"});
    EXPECT_EQ(outcome.status, 0);
    // The settings store falls back to the account's home folder, so it is
    // always named.
    for (const char* line :
         {"program_folder: unknown\n", "config_ini: missing\n", "ui_local: missing\n",
          "documents_folder: unknown\n", "profile_folder: unknown\n"})
        EXPECT_NE(outcome.out.find(line), std::string::npos) << line << outcome.out;
}

TEST(StatusCommand, AsAProgramFindsTheConfigIniBesideItself) {
    const Outcome outcome = RunProgram({"status"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const std::filesystem::path folder = std::filesystem::path(QUORVANECTL_PROGRAM).parent_path();
    std::istringstream lines(outcome.out);
    std::string first;
    std::string second;
    std::getline(lines, first);
    std::getline(lines, second);
    ASSERT_TRUE(first.starts_with("program_folder: ")) << first;
    // substr(16) drops the 16 characters of "program_folder: ". equivalent compares the actual
    // files, so a differently spelled path to the same folder still passes.
    EXPECT_TRUE(std::filesystem::equivalent(first.substr(16), folder)) << first;
    EXPECT_EQ(second, "config_ini: present");
    // The build tree keeps the windows' hook library beside the programs.
    EXPECT_NE(outcome.out.find("library_folder: " + first.substr(16) + "\nhook_library: present\n"),
              std::string::npos)
        << outcome.out;
    // The expected settings store is built from this process's XDG_CONFIG_HOME. The test therefore
    // requires that variable to be set when it runs.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    EXPECT_NE(outcome.out.find(std::string("settings_store: ") + config + "/quorvane/registry\n"),
              std::string::npos)
        << outcome.out;
}

} // namespace
} // namespace qv::cli
