// The folders the program finds through the desktop: its own, the user's
// documents and the user's configuration folder. A folder that cannot be
// named is an empty optional; nothing here creates a folder.
#pragma once

#include <filesystem>
#include <optional>

namespace qv {

// The folder of the running executable, from which the program's own files
// are found (app/ProgramPaths.h).
std::optional<std::filesystem::path> ExecutableFolder();

// The user's documents folder. On Linux: XDG_DOCUMENTS_DIR from
// user-dirs.dirs in the user's configuration folder when it names an absolute
// folder or one below $HOME, else $HOME/Documents.
std::optional<std::filesystem::path> DocumentsFolder();

// The user's configuration folder ($XDG_CONFIG_HOME when absolute, else
// $HOME/.config on Linux).
std::optional<std::filesystem::path> UserConfigFolder();

} // namespace qv
