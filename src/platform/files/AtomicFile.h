// Writing files so that a crash never leaves a torn one: the bytes go to a
// temporary file beside the target, are flushed to disk, and the temporary
// file is renamed over the target.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

namespace qv {

// Replaces `path` with exactly `data`. A replaced file keeps its mode; a new
// one gets `permissions` (owner read/write by default) narrowed by the umask.
// A symbolic link stays a link: the file it points at is replaced. A regular
// file that holds exactly `data` already is only flushed, not replaced.
// Returns an empty error code on success; on failure the old file, if any, is
// untouched.
std::error_code
WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                    std::filesystem::perms permissions = std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_write);

} // namespace qv
