// quorvanectl: the mouse's settings from the command line.
#include "CommandLine.h"

#include "platform/shell/Folders.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    qv::cli::CommandContext context{std::cout, std::cerr, qv::ExecutableFolder()};
    return qv::cli::RunCommandLine(arguments, context);
}
