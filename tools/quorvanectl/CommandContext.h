// What every subcommand of quorvanectl works with: where to print, and where
// the program's own files are. Tests give their own streams and folder.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

namespace qv::cli {

struct CommandContext {
    std::ostream& out;
    std::ostream& err;
    // The folder with config.ini and ui.local: the executable's in a real run.
    std::optional<std::filesystem::path> programFolder;
};

} // namespace qv::cli
