/*
 * Validates and normalises registry names and data before any store sees them. Roots are checked,
 * key paths are split on backslashes into folded components, value names are folded, and value
 * data is checked against its type and size. Stores implement only Open, Load and Store, and they
 * receive only folded names and checked data. The root-and-path helpers on Registry open a key for
 * a single call: reads never create keys, while writes create the whole path. DWords travel as
 * four little-endian bytes in both directions.
 */
#include "platform/registry/Registry.h"

#include "platform/text/CaseFold.h"

namespace qv {

namespace {

// Longer than any name Windows accepts (16383 UTF-16 code units).
constexpr std::size_t kMaxNameBytes = 4 * 16383;

RegistryStatus CheckValueData(RegistryValueType type, std::span<const std::uint8_t> data) {
    // The size cap applies to every type, before the type check.
    if (data.size() > kMaxRegistryValueSize)
        return RegistryStatus::InvalidArgument;
    switch (type) {
    case RegistryValueType::Binary:
        return RegistryStatus::Ok;
    case RegistryValueType::DWord:
        return data.size() == sizeof(std::uint32_t) ? RegistryStatus::Ok
                                                    : RegistryStatus::InvalidArgument;
    }
    // Reached only by a value outside the enum's cases, which is refused.
    return RegistryStatus::InvalidArgument;
}

} // namespace

bool IsRegistryRoot(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::ClassesRoot:
    case RegistryRoot::CurrentUser:
    case RegistryRoot::LocalMachine:
    case RegistryRoot::Users:
    case RegistryRoot::CurrentConfig:
        return true;
    }
    // Rejects values cast from integers that name no root, so Open never sees one.
    return false;
}

std::optional<std::string> FoldRegistryName(std::string_view name) {
    // The limit applies to the unfolded input, so an over-long name is refused before any folding.
    if (name.size() > kMaxNameBytes)
        return std::nullopt;
    return FoldUtf8(name);
}

std::optional<std::vector<std::string>> SplitRegistryKeyPath(std::string_view path) {
    std::vector<std::string> components;
    // An empty path means the root itself and gives no components.
    if (path.empty())
        return components;
    for (;;) {
        const std::size_t end = path.find('\\');
        const std::string_view part = path.substr(0, end);
        // A leading, doubled or trailing backslash yields an empty part and fails the whole path.
        // For example, a path that ends in a backslash leaves an empty last part.
        if (part.empty())
            return std::nullopt;
        std::optional<std::string> folded = FoldRegistryName(part);
        if (!folded)
            return std::nullopt;
        components.push_back(std::move(*folded));
        if (end == std::string_view::npos)
            return components;
        path.remove_prefix(end + 1);
    }
}

RegistryReadResult RegistryKey::ReadValue(std::string_view name) const {
    const std::optional<std::string> folded = FoldRegistryName(name);
    if (!folded)
        return {RegistryStatus::InvalidArgument, {}};
    return Load(*folded);
}

RegistryStatus RegistryKey::WriteValue(std::string_view name, RegistryValueType type,
                                       std::span<const std::uint8_t> data) {
    const std::optional<std::string> folded = FoldRegistryName(name);
    if (!folded)
        return RegistryStatus::InvalidArgument;
    if (const RegistryStatus check = CheckValueData(type, data); check != RegistryStatus::Ok)
        return check;
    return Store(*folded, type, data);
}

RegistryDWordResult RegistryKey::ReadDWord(std::string_view name) const {
    const RegistryReadResult read = ReadValue(name);
    if (read.status != RegistryStatus::Ok)
        return {read.status, 0};
    // A Binary value of four bytes is still WrongType, because the stored type itself must be
    // DWord.
    if (read.value.type != RegistryValueType::DWord ||
        read.value.data.size() != sizeof(std::uint32_t))
        return {RegistryStatus::WrongType, 0};
    const std::uint8_t* d = read.value.data.data();
    // Little-endian: the bytes 2C 01 00 00 read as 0x12C, which is 300.
    const std::uint32_t value =
        static_cast<std::uint32_t>(d[0]) | static_cast<std::uint32_t>(d[1]) << 8 |
        static_cast<std::uint32_t>(d[2]) << 16 | static_cast<std::uint32_t>(d[3]) << 24;
    return {RegistryStatus::Ok, value};
}

RegistryStatus RegistryKey::WriteDWord(std::string_view name, std::uint32_t value) {
    // The inverse of ReadDWord: 300 is stored as 2C 01 00 00.
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    return WriteValue(name, RegistryValueType::DWord, bytes);
}

RegistryOpenResult Registry::OpenKey(RegistryRoot root, std::string_view path, RegistryOpen mode) {
    // Validation comes before Open, so a bad root or path never reaches the store.
    if (!IsRegistryRoot(root))
        return {RegistryStatus::InvalidArgument, nullptr};
    const std::optional<std::vector<std::string>> components = SplitRegistryKeyPath(path);
    if (!components)
        return {RegistryStatus::InvalidArgument, nullptr};
    return Open(root, *components, mode);
}

RegistryReadResult Registry::ReadValue(RegistryRoot root, std::string_view path,
                                       std::string_view name) {
    // Opened as Existing so that a read never creates keys. A failed open reports the open's
    // status rather than a value status.
    const RegistryOpenResult opened = OpenKey(root, path, RegistryOpen::Existing);
    if (opened.status != RegistryStatus::Ok)
        return {opened.status, {}};
    return opened.key->ReadValue(name);
}

RegistryStatus Registry::WriteValue(RegistryRoot root, std::string_view path, std::string_view name,
                                    RegistryValueType type, std::span<const std::uint8_t> data) {
    // Creates every missing key on the path before writing. The opened key is released when the
    // call returns.
    const RegistryOpenResult opened = OpenKey(root, path, RegistryOpen::CreateMissing);
    if (opened.status != RegistryStatus::Ok)
        return opened.status;
    return opened.key->WriteValue(name, type, data);
}

RegistryDWordResult Registry::ReadDWord(RegistryRoot root, std::string_view path,
                                        std::string_view name) {
    const RegistryOpenResult opened = OpenKey(root, path, RegistryOpen::Existing);
    if (opened.status != RegistryStatus::Ok)
        return {opened.status, 0};
    return opened.key->ReadDWord(name);
}

RegistryStatus Registry::WriteDWord(RegistryRoot root, std::string_view path, std::string_view name,
                                    std::uint32_t value) {
    const RegistryOpenResult opened = OpenKey(root, path, RegistryOpen::CreateMissing);
    if (opened.status != RegistryStatus::Ok)
        return opened.status;
    return opened.key->WriteDWord(name, value);
}

} // namespace qv
