#include "CommandLine.h"

#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace qv::cli {
namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

Outcome RunInProcess(const std::vector<std::string>& arguments,
                     std::optional<std::filesystem::path> programFolder = std::nullopt) {
    std::ostringstream out;
    std::ostringstream err;
    CommandContext context{out, err, std::move(programFolder)};
    Outcome outcome;
    outcome.status = RunCommandLine(arguments, context);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

std::string ReadText(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = test::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The built executable, run as a user would, with its output captured.
Outcome RunProgram(const std::vector<std::string>& arguments) {
    test::TempDir capture;
    const std::string outPath = (capture / "out").string();
    const std::string errPath = (capture / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);

    std::vector<std::string> strings = {QUORVANECTL_PROGRAM};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    Outcome outcome;
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, QUORVANECTL_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return outcome;
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
        outcome.status = WEXITSTATUS(status);
    outcome.out = ReadText(outPath);
    outcome.err = ReadText(errPath);
    return outcome;
}

struct ArgumentCase {
    const char* description;
    std::vector<std::string> arguments;
    bool succeeds;
    const char* outContains; // nullptr: nothing is printed to standard output
};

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

TEST_P(ArgumentHandling, AsAProgram) {
    ExpectOutcome(GetParam(), RunProgram(GetParam().arguments));
}

INSTANTIATE_TEST_SUITE_P(Cases, ArgumentHandling, ::testing::ValuesIn(kArgumentCases),
                         [](const auto& info) { return std::string(info.param.description); });

TEST(StatusCommand, ReportsEveryLocationAndCreatesNothing) {
    test::TempDir program;
    test::TempDir home;
    test::WriteFileBytes(program / "config.ini", {'[', 'O', ']', '\n'});
    std::filesystem::create_directories(home / "cfg");
    const std::string userDirs = "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    test::WriteFileBytes(home / "cfg/user-dirs.dirs",
                         std::vector<std::uint8_t>(userDirs.begin(), userDirs.end()));
    test::ScopedEnvironment environment;
    environment.Set("HOME", home.path().string());
    environment.Set("XDG_CONFIG_HOME", (home / "cfg").string());

    const Outcome outcome = RunInProcess({"status"}, program.path());
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    const std::string h = home.path().string();
    EXPECT_EQ(outcome.out, "program_folder: " + program.path().string() + "\n" +
                               "config_ini: present\n"
                               "ui_local: missing\n"
                               "settings_store: " +
                               h + "/cfg/quorvane/registry\n" + "documents_folder: " + h +
                               "/Papers\n" + "profile_folder: " + h +
                               "/Papers/Gaming Mouse Quorvane\n");
    EXPECT_FALSE(std::filesystem::exists(home / "Papers"));
    EXPECT_FALSE(std::filesystem::exists(home / "cfg/quorvane"));
}

TEST(StatusCommand, NamesWhatCannotBeFoundUnknown) {
    test::ScopedEnvironment environment;
    environment.Set("HOME", std::nullopt);
    environment.Set("XDG_CONFIG_HOME", std::nullopt);
    const Outcome outcome = RunInProcess({"status"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "program_folder: unknown\n"
                           "config_ini: missing\n"
                           "ui_local: missing\n"
                           "settings_store: unknown\n"
                           "documents_folder: unknown\n"
                           "profile_folder: unknown\n");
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
    EXPECT_TRUE(std::filesystem::equivalent(first.substr(16), folder)) << first;
    EXPECT_EQ(second, "config_ini: present");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(config, nullptr);
    EXPECT_NE(outcome.out.find(std::string("settings_store: ") + config + "/quorvane/registry\n"),
              std::string::npos)
        << outcome.out;
}

} // namespace
} // namespace qv::cli
