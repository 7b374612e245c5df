/*
 * Builds quorvanectl's CLI11 parser from the global options and one subcommand per Command, parses
 * the arguments, and runs the subcommand that was given. Each Command registers itself on the
 * parser and is kept paired with the CLI::App it returned, so that after parsing the parsed one
 * can be found and handed the shared CommandContext. Parse errors, --help and --version end in
 * CLI11's own output and status on the context's streams. A non-empty --device is stored in the
 * context before the command runs.
 */
#include "CommandLine.h"

#include "commands/ApplyCommand.h"
#include "commands/DeviceReadCommand.h"
#include "commands/DeviceShowCommand.h"
#include "commands/DeviceWatchCommand.h"
#include "commands/EncodeCommand.h"
#include "commands/ImmediateCommands.h"
#include "commands/ProfileCommand.h"
#include "commands/StatusCommand.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <vector>

namespace qv::cli {

namespace {

// One instance of each subcommand, built for this run and destroyed when RunCommandLine returns.
std::vector<std::unique_ptr<Command>> AllCommands() {
    std::vector<std::unique_ptr<Command>> commands;
    commands.push_back(std::make_unique<StatusCommand>());
    commands.push_back(std::make_unique<DeviceReadCommand>());
    commands.push_back(std::make_unique<LightPreviewCommand>());
    commands.push_back(std::make_unique<LiftCommand>());
    commands.push_back(std::make_unique<ProfileCommand>());
    commands.push_back(std::make_unique<DeviceShowCommand>());
    commands.push_back(std::make_unique<DeviceWatchCommand>());
    commands.push_back(std::make_unique<EncodeCommand>());
    commands.push_back(std::make_unique<ApplyCommand>());
    return commands;
}

} // namespace

int RunCommandLine(std::span<const std::string> arguments, CommandContext& context) {
    CLI::App app("Configure the Quorvane gaming mouse.", "quorvanectl");
    app.set_version_flag("--version", "quorvanectl " QUORVANE_VERSION);
    // Zero or one subcommand, so at most one of the registered commands is parsed and run.
    app.require_subcommand(0, 1);
    std::string device;
    app.add_option("--device", device,
                   "hidraw (the default), emulator, or emulator:DIR for the virtual mouse; "
                   "QUORVANE_DEVICE gives it too");

    const std::vector<std::unique_ptr<Command>> commands = AllCommands();
    // Each pair ties a CLI::App to the Command that made it, to find the one to run after parsing.
    std::vector<std::pair<CLI::App*, Command*>> registered;
    for (const auto& command : commands)
        registered.emplace_back(command->Register(app), command.get());

    // CLI11 takes the arguments last first.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports --help, --version and malformed arguments as ParseError; exit prints the
        // text on the context's streams and returns the matching status.
        return app.exit(error, context.out, context.err);
    }

    // An empty value counts as no option, so the environment variable or hidraw is still chosen
    // when the device string is picked.
    if (!device.empty())
        context.deviceOption = device;
    for (const auto& [subcommand, command] : registered)
        if (subcommand->parsed())
            return command->Run(context);
    // Reached only without a subcommand.
    context.out << app.help();
    return 0;
}

} // namespace qv::cli
