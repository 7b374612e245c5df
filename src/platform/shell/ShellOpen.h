// Opening a file with the desktop's default program (the shell's "open").
#pragma once

#include <filesystem>

namespace qv {

// Starts the desktop's opener for `file` and returns at once without waiting
// for it. True when the opener was started; what it then does is not known.
bool OpenWithDefaultProgram(const std::filesystem::path& file);

} // namespace qv
