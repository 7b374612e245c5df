// quorvanectl's argument handling: the global options and the subcommands.
#pragma once

#include "CommandContext.h"

#include <span>
#include <string>

namespace qv::cli {

// Runs quorvanectl with `arguments` (without the program name) and returns
// the exit status: 0 on success, non-zero after an error on context.err.
// Without a subcommand it prints the help.
int RunCommandLine(std::span<const std::string> arguments, CommandContext& context);

} // namespace qv::cli
