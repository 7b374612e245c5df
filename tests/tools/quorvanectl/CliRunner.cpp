/*
 * Runs the command-line tool for tests and captures its exit status, standard output and standard
 * error in an Outcome. RunInProcess calls RunCommandLine over a CommandContext that writes to two
 * string streams, after an optional adjust callback has changed the context; FaultyMouse builds
 * such a callback. RunProgram spawns the built executable with its descriptors 1 and 2 opened on
 * files in a temporary folder, waits for it and reads the files back with ReadText. In RunProgram
 * the status stays -1 when the spawn fails or the child does not exit normally.
 */
#include "CliRunner.h"

#include "CommandLine.h"
#include "TempDir.h"
#include "emulator/VirtualMousePlatform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace qv::cli::test {

Outcome RunInProcess(const std::vector<std::string>& arguments,
                     std::optional<std::filesystem::path> programFolder,
                     const std::function<void(CommandContext&)>& adjust) {
    std::ostringstream out;
    std::ostringstream err;
    CommandContext context{out, err, std::move(programFolder)};
    // adjust runs before the command, so whatever it sets, such as makePlatform, holds for the
    // whole run.
    if (adjust)
        adjust(context);
    Outcome outcome;
    outcome.status = RunCommandLine(arguments, context);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

std::function<void(CommandContext&)> FaultyMouse(VirtualMouseFaults faults) {
    return [faults](CommandContext& context) {
        // Each platform the command asks for gets a new VirtualMouse with the same faults; the
        // device string and the string reference are ignored.
        context.makePlatform = [faults](std::string_view, std::string&) {
            auto mouse = std::make_shared<VirtualMouse>();
            mouse->SetFaults(faults);
            return std::make_unique<VirtualMousePlatform>(mouse);
        };
    };
}

std::string ReadText(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = qv::test::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

Outcome RunProgram(const std::vector<std::string>& arguments,
                   const std::optional<std::vector<std::string>>& environment) {
    qv::test::TempDir capture;
    const std::string outPath = (capture / "out").string();
    const std::string errPath = (capture / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);

    // argv points into strings, so strings must outlive the posix_spawn call.
    std::vector<std::string> strings = {QUORVANECTL_PROGRAM};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = environment.value_or(std::vector<std::string>{});
    std::vector<char*> envp;
    for (std::string& s : variables)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    Outcome outcome;
    pid_t child = 0;
    const int spawned = posix_spawn(&child, QUORVANECTL_PROGRAM, &actions, nullptr, argv.data(),
                                    environment ? envp.data() : environ);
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

} // namespace qv::cli::test
