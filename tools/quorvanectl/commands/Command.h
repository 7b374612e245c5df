// One subcommand of quorvanectl. A new subcommand is a class deriving from
// Command, listed once in CommandLine.cpp.
#pragma once

#include "CommandContext.h"

#include <CLI/CLI.hpp>

#include <string>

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

// The subcommand group `name` of `parent` ("device", "light", "profile"),
// made on first use, so that several commands can hang below one word.
inline CLI::App& SubcommandGroup(CLI::App& parent, const std::string& name,
                                 const std::string& description) {
    const auto existing =
        parent.get_subcommands([&name](CLI::App* app) { return app->get_name() == name; });
    if (!existing.empty())
        return *existing.front();
    CLI::App* group = parent.add_subcommand(name, description);
    group->require_subcommand(1);
    return *group;
}

} // namespace qv::cli
