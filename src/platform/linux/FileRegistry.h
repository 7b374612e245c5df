// The registry kept in folders: each key is a folder, each value a file.
//
// HKEY_CURRENT_USER lives in a per-user folder (by default
// $XDG_CONFIG_HOME/quorvane/registry, $XDG_CONFIG_HOME defaulting to
// ~/.config), created on demand with mode 0700; value files are 0600.
// HKEY_LOCAL_MACHINE is read from a system folder (by default
// /etc/quorvane/registry) and never written: writes there, and opening a key
// that would have to be created, are AccessDenied. Other roots are refused.
//
// Names on disk. A key component is stored as the folder EncodeName(folded
// name); a value as the file "@" + EncodeName(folded value name). Because the
// names are folded first, look-ups ignore case. EncodeName keeps a-z, 0-9,
// '-', '_', ' ', '.' and every byte of a non-ASCII character, and writes any
// other byte, '%' itself and a leading '.' as '%' and two upper-case hex
// digits. So every name maps to exactly one file name, which never is empty,
// ".", "..", never holds '/' or NUL and never starts with '.' (the atomic
// writer's temporary files do). Value files start with '@', which encoded key
// names never do, so a key and a value of the same name do not meet. A key
// whose folder name would exceed 255 bytes, or a value whose file name would
// exceed 247 (leaving room for the atomic writer's temporary name), is
// InvalidArgument.
//
// Value file format (all little-endian):
//   offset 0  4 bytes  "QVRG"
//   offset 4  uint32   type code (3 REG_BINARY, 4 REG_DWORD)
//   offset 8  ...      the value's data (exactly 4 bytes for REG_DWORD)
// A file shorter than its header, with another tag, an unknown type, a
// REG_DWORD of another length, or more than kMaxRegistryValueSize bytes of
// data reads as InvalidData. Every value file is replaced atomically, so an
// interrupted write leaves the old value.
#pragma once

#include "platform/registry/Registry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr char kDefaultLocalMachineRegistryFolder[] = "/etc/quorvane/registry";

class FileRegistry final : public Registry {
public:
    FileRegistry(std::filesystem::path currentUserFolder, std::filesystem::path localMachineFolder);

    // $XDG_CONFIG_HOME/quorvane/registry, with the XDG default for an unset,
    // empty or relative $XDG_CONFIG_HOME.
    static std::filesystem::path DefaultCurrentUserFolder();

    // The file name of one folded name; nullopt when longer than 255 bytes.
    static std::optional<std::string> EncodeName(std::string_view folded);

private:
    class Key;

    RegistryOpenResult Open(RegistryRoot root, const std::vector<std::string>& components,
                            RegistryOpen mode) override;

    std::filesystem::path currentUserFolder_;
    std::filesystem::path localMachineFolder_;
};

} // namespace qv
