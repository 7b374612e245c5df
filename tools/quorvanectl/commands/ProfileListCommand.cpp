/*
 * Prints the listing of slots and stored profiles for the current profile set. Opening the session
 * first writes any startup notices to the error stream.
 */
#include "commands/ProfileListCommand.h"

#include "commands/ProfileRendering.h"
#include "commands/ProfileSession.h"

namespace qv::cli {

CLI::App* ProfileListCommand::Register(CLI::App& parent) {
    return parent.add_subcommand("list", "List the two slots and the five stored profiles");
}

int ProfileListCommand::Run(CommandContext& context) {
    ProfileSession session(context);
    PrintProfileList(session.DM(), context.out);
    return 0;
}

} // namespace qv::cli
