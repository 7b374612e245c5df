// quorvanectl.exe: the mouse's settings from the command line. The window
// and the monitor are reached by window messages. The arguments come from
// the UTF-16 command line, so that names outside the ANSI code page survive.
#include "CommandLine.h"

#include "platform/shell/Folders.h"
#include "platform/windows/WinCommandLine.h"
#include "platform/windows/WindowMessageBus.h"

#include <iostream>
#include <string>
#include <vector>

int main() {
    const std::vector<std::string> arguments = qv::win::ProgramArguments();
    qv::cli::CommandContext context{std::cout, std::cerr, qv::ExecutableFolder()};
    context.makeCompanionClient = [] { return qv::CreateWindowMessageCompanionBus(); };
    return qv::cli::RunCommandLine(arguments, context);
}
