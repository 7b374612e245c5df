// quorvanectl.exe: the mouse's settings from the command line. The window
// and the monitor are reached by window messages.
#include "CommandLine.h"

#include "platform/shell/Folders.h"
#include "platform/windows/WindowMessageBus.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    qv::cli::CommandContext context{std::cout, std::cerr, qv::ExecutableFolder()};
    context.makeCompanionBus = [] { return qv::CreateWindowMessageCompanionBus(); };
    return qv::cli::RunCommandLine(arguments, context);
}
