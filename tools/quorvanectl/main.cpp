// quorvanectl: the mouse's settings from the command line.
#include "CommandLine.h"

#include "app/ProgramPaths.h"
#include "platform/linux/GDBusCompanionClient.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::optional<qv::TProgramFolders> folders = qv::LocateProgramFolders();
    qv::cli::CommandContext context{std::cout, std::cerr,
                                    folders ? std::optional(folders->Data) : std::nullopt};
    if (folders)
        context.libraryFolder = folders->Library;
    // Only the commands that talk to the window or the monitor connect.
    context.makeCompanionClient = qv::CreateSessionCompanionClient;
    return qv::cli::RunCommandLine(arguments, context);
}
