/*
 * Prints the current stored profile either as JSON indented by two spaces or as the text form
 * built from that same JSON.
 */
#include "commands/ProfileShowCommand.h"

#include "commands/ProfileRendering.h"
#include "commands/ProfileSession.h"

namespace qv::cli {

CLI::App* ProfileShowCommand::Register(CLI::App& parent) {
    CLI::App* show = parent.add_subcommand("show", "Show the current stored profile");
    show->add_flag("--json", FJson, "Print one JSON object");
    return show;
}

int ProfileShowCommand::Run(CommandContext& context) {
    ProfileSession session(context);
    if (FJson)
        context.out << ProfileJson(session.DM()).dump(2) << '\n';
    else
        PrintProfile(session.DM(), context.out);
    return 0;
}

} // namespace qv::cli
