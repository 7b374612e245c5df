// The registry: a tree of keys below a few roots, each key holding named
// values. The program keeps its per-user record images here as binary values
// and the current profile slot as a 32-bit integer.
//
// Key paths separate their components with backslashes ("software\\Quorvanegmmouse").
// Key components and value names compare without regard to case, as on
// Windows: every implementation looks names up in their folded form
// (FoldRegistryName), so "SOFTWARE\\A" and "software\\a" are one key.
//
// Errors are results: every operation returns a RegistryStatus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Root keys, valued as the Windows predefined handles so that stored or
// configured root values keep their meaning on every platform. Any other
// value is not a root.
enum class RegistryRoot : std::uint32_t {
    ClassesRoot = 0x80000000,
    CurrentUser = 0x80000001,
    LocalMachine = 0x80000002,
    Users = 0x80000003,
    CurrentConfig = 0x80000005,
};

// Value types, valued as the Windows type codes.
enum class RegistryValueType : std::uint32_t {
    Binary = 3, // REG_BINARY: any bytes
    DWord = 4,  // REG_DWORD: exactly four bytes, little-endian
};

enum class RegistryStatus {
    Ok,
    NotFound,        // the key or value does not exist
    AccessDenied,    // the store refuses the key or the write (read-only root, no permission)
    InvalidArgument, // not a root, a malformed name or path, or data unfit for its type
    InvalidData,     // the stored value is damaged or of a type this program does not know
    WrongType,       // the value exists but is not of the type asked for
    Failed,          // the underlying storage reported an error
};

// The largest value data any implementation stores or reads back; nothing
// this program keeps comes near it, and stored data is never trusted to be
// small.
inline constexpr std::size_t kMaxRegistryValueSize = 16 * 1024 * 1024;

struct RegistryValue {
    RegistryValueType type = RegistryValueType::Binary;
    std::vector<std::uint8_t> data;
};

struct RegistryReadResult {
    RegistryStatus status = RegistryStatus::NotFound;
    RegistryValue value; // meaningful only when status is Ok
};

struct RegistryDWordResult {
    RegistryStatus status = RegistryStatus::NotFound;
    std::uint32_t value = 0; // meaningful only when status is Ok
};

// An open key. It must not outlive the registry that opened it.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;

    RegistryReadResult ReadValue(std::string_view name) const;
    // Creates or replaces the value. DWord data must be exactly four bytes.
    RegistryStatus WriteValue(std::string_view name, RegistryValueType type,
                              std::span<const std::uint8_t> data);

    // WrongType when the value is not a REG_DWORD.
    RegistryDWordResult ReadDWord(std::string_view name) const;
    RegistryStatus WriteDWord(std::string_view name, std::uint32_t value);

protected:
    RegistryKey() = default;

private:
    // `name` arrives folded and valid; `data` arrives checked against `type`.
    virtual RegistryReadResult Load(const std::string& name) const = 0;
    virtual RegistryStatus Store(const std::string& name, RegistryValueType type,
                                 std::span<const std::uint8_t> data) = 0;
};

enum class RegistryOpen {
    Existing,      // NotFound when the key is missing
    CreateMissing, // creates the key and every missing key above it
};

struct RegistryOpenResult {
    RegistryStatus status = RegistryStatus::NotFound;
    std::unique_ptr<RegistryKey> key; // set exactly when status is Ok
};

class Registry {
public:
    virtual ~Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // An empty path opens the root key itself, which always exists. A path
    // with an empty component ("a\\\\b", "\\a", "a\\") is InvalidArgument.
    RegistryOpenResult OpenKey(RegistryRoot root, std::string_view path, RegistryOpen mode);

    // One-shot forms: open the key, then read or write one value. Writes
    // create the key when it is missing.
    RegistryReadResult ReadValue(RegistryRoot root, std::string_view path, std::string_view name);
    RegistryStatus WriteValue(RegistryRoot root, std::string_view path, std::string_view name,
                              RegistryValueType type, std::span<const std::uint8_t> data);
    RegistryDWordResult ReadDWord(RegistryRoot root, std::string_view path, std::string_view name);
    RegistryStatus WriteDWord(RegistryRoot root, std::string_view path, std::string_view name,
                              std::uint32_t value);

protected:
    Registry() = default;

private:
    // `root` is one of the five roots; `components` are folded and non-empty.
    virtual RegistryOpenResult Open(RegistryRoot root, const std::vector<std::string>& components,
                                    RegistryOpen mode) = 0;
};

// The program's registry with its default storage for this platform.
std::unique_ptr<Registry> CreateRegistry();

// Where that registry keeps the current user's values, for telling the user.
std::filesystem::path UserRegistryLocation();

bool IsRegistryRoot(RegistryRoot root);

// The form in which a name is compared: each code point simply case-folded.
// nullopt when the name is not valid UTF-8 or far longer than any name
// Windows accepts.
std::optional<std::string> FoldRegistryName(std::string_view name);

// The folded components of a key path; nullopt when a component is empty or
// cannot be folded.
std::optional<std::vector<std::string>> SplitRegistryKeyPath(std::string_view path);

} // namespace qv
