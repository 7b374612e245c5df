// One subcommand of quorvanectl. A new subcommand is a class deriving from
// Command, listed once in CommandLine.cpp.
#pragma once

#include "CommandContext.h"

#include <CLI/CLI.hpp>

namespace qv::cli {

class Command {
public:
    virtual ~Command() = default;

    // Adds the subcommand and its options to `parent` and returns it.
    virtual CLI::App* Register(CLI::App& parent) = 0;

    // Runs after a successful parse; the exit status (0 on success). Errors go
    // to context.err.
    virtual int Run(CommandContext& context) = 0;
};

} // namespace qv::cli
