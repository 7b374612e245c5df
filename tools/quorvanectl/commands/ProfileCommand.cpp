/*
 * Groups the six profile subcommands under "profile". The constructor owns one object of each,
 * Register adds each to the parser and records which parser app belongs to which object, and Run
 * hands the context to the one the parser matched. Register must run before Run, because
 * FRegistered stays empty until then.
 */
#include "commands/ProfileCommand.h"

#include "commands/ProfileExportCommand.h"
#include "commands/ProfileImportCommand.h"
#include "commands/ProfileListCommand.h"
#include "commands/ProfileResetCommand.h"
#include "commands/ProfileShowCommand.h"
#include "commands/ProfileSwitchCommand.h"

namespace qv::cli {

ProfileCommand::ProfileCommand() {
    FSubcommands.push_back(std::make_unique<ProfileShowCommand>());
    FSubcommands.push_back(std::make_unique<ProfileListCommand>());
    FSubcommands.push_back(std::make_unique<ProfileSwitchCommand>());
    FSubcommands.push_back(std::make_unique<ProfileExportCommand>());
    FSubcommands.push_back(std::make_unique<ProfileImportCommand>());
    FSubcommands.push_back(std::make_unique<ProfileResetCommand>());
}

CLI::App* ProfileCommand::Register(CLI::App& parent) {
    CLI::App* profile = parent.add_subcommand("profile", "Show, switch, save and load profiles");
    profile->require_subcommand(1);
    // Cleared so that a second Register call does not leave pairs that point at the apps of an
    // earlier parser.
    FRegistered.clear();
    for (const auto& subcommand : FSubcommands)
        FRegistered.emplace_back(subcommand->Register(*profile), subcommand.get());
    return profile;
}

int ProfileCommand::Run(CommandContext& context) {
    // Pairs are tried in the constructor's order, and the first parsed one handles the command.
    for (const auto& [app, subcommand] : FRegistered)
        if (app->parsed())
            return subcommand->Run(context);
    return 1; // not reached: the parser requires one subcommand
}

} // namespace qv::cli
