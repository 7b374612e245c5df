/*
 * Keeps registry keys as folders and values as files under two roots: the user's, which is
 * written, and the machine's, which is only read. EncodeName escapes key and value names into file
 * names. A value file is an eight-byte header, a four-byte tag and a little-endian type code,
 * followed by the data. Open builds a key's folder from its components, creating it when asked.
 * The Key it returns reads values through ReadValueFile and replaces them whole through
 * WriteFileAtomically.
 */
#include "platform/linux/FileRegistry.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/RegularFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace fs = std::filesystem;

namespace {

// A value file name may use 247 of these bytes, so that the writer's temporary name, eight bytes
// longer, still fits.
constexpr std::size_t kMaxFileNameBytes = 255;
// The atomic writer first writes "." + name + ".XXXXXX" beside the value file.
constexpr std::size_t kMaxValueFileNameBytes = kMaxFileNameBytes - 8;
// The tag starts the header; the 32-bit type code follows, and the data begin at byte 8.
constexpr char kValueTag[4] = {'Q', 'V', 'R', 'G'};
constexpr std::size_t kHeaderSize = 8;

// Only lowercase letters, digits, '-', '_', space, '.' and bytes from 0x80 up stand for
// themselves. Anything else, uppercase, '/', '%' and '@' included, becomes %XX, so "Ab/c" is
// stored as "%41b%2Fc".
bool KeepsItself(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ' ' ||
           c == '.' || c >= 0x80;
}

RegistryStatus StatusOfErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return RegistryStatus::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return RegistryStatus::AccessDenied;
    default:
        return RegistryStatus::Failed;
    }
}

// The '@' prefix never begins an encoded name, since EncodeName escapes '@', so a value file
// cannot clash with a subkey folder. An encoded name of 246 bytes passes; 247 fails.
std::optional<std::string> ValueFileName(const std::string& folded) {
    std::optional<std::string> encoded = FileRegistry::EncodeName(folded);
    if (!encoded || encoded->size() + 1 > kMaxValueFileNameBytes)
        return std::nullopt;
    return "@" + *encoded;
}

// Creates the folder and any missing folder above it, each readable by the
// user only.
RegistryStatus MakeFolders(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error))
        return RegistryStatus::Ok;
    const fs::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder) {
        if (const RegistryStatus status = MakeFolders(parent); status != RegistryStatus::Ok)
            return status;
    }
    // A folder another process made between the check and mkdir counts as made.
    if (::mkdir(folder.c_str(), 0700) != 0) {
        const int failure = errno;
        return failure == EEXIST && fs::is_directory(folder, error) ? RegistryStatus::Ok
                                                                    : StatusOfErrno(failure);
    }
    // mkdir's mode is narrowed by the umask; the store wants exactly 0700.
    return ::chmod(folder.c_str(), 0700) == 0 ? RegistryStatus::Ok : StatusOfErrno(errno);
}

RegistryReadResult ReadValueFile(const fs::path& file) {
    // No symbolic links out of the store, and no waiting on a FIFO.
    const FileReadResult read =
        ReadRegularFile(file, kHeaderSize + kMaxRegistryValueSize, FileLinks::Refuse);
    switch (read.status) {
    case FileReadStatus::Ok:
        break;
    case FileReadStatus::NotRegular:
    case FileReadStatus::TooLarge:
        return {RegistryStatus::InvalidData, {}};
    case FileReadStatus::NotFound:
    case FileReadStatus::Failed:
        return {StatusOfErrno(read.error.value()), {}};
    }
    const std::span<const std::uint8_t> bytes = read.Bytes();
    const std::size_t total = bytes.size();
    // A file shorter than the header, or with another tag, is not taken as a value.
    if (total < kHeaderSize || std::memcmp(bytes.data(), kValueTag, sizeof kValueTag) != 0)
        return {RegistryStatus::InvalidData, {}};

    const std::uint32_t code =
        static_cast<std::uint32_t>(bytes[4]) | static_cast<std::uint32_t>(bytes[5]) << 8 |
        static_cast<std::uint32_t>(bytes[6]) << 16 | static_cast<std::uint32_t>(bytes[7]) << 24;
    const std::size_t dataSize = total - kHeaderSize;
    RegistryValue value;
    // A Binary value may have any size, zero included; a DWord needs exactly four data bytes, so
    // an 11-byte DWord file is InvalidData. Any other type code is refused.
    if (code == static_cast<std::uint32_t>(RegistryValueType::Binary))
        value.type = RegistryValueType::Binary;
    else if (code == static_cast<std::uint32_t>(RegistryValueType::DWord) &&
             dataSize == sizeof(std::uint32_t))
        value.type = RegistryValueType::DWord;
    else
        return {RegistryStatus::InvalidData, {}};
    value.data.assign(bytes.begin() + kHeaderSize, bytes.end());
    return {RegistryStatus::Ok, std::move(value)};
}

fs::path HomeFolder() {
    // HOME wins when set and not empty; otherwise the password entry of the user is asked, and
    // with neither the path is empty.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    struct passwd entry {};
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr)
        return found->pw_dir;
    return {};
}

} // namespace

class FileRegistry::Key final : public RegistryKey {
public:
    Key(fs::path folder, bool writable) : folder_(std::move(folder)), writable_(writable) {}

private:
    RegistryReadResult Load(const std::string& name) const override {
        const std::optional<std::string> file = ValueFileName(name);
        if (!file)
            return {RegistryStatus::InvalidArgument, {}};
        return ReadValueFile(folder_ / *file);
    }

    RegistryStatus Store(const std::string& name, RegistryValueType type,
                         std::span<const std::uint8_t> data) override {
        // Keys under the machine root are opened read-only, so every store there is AccessDenied.
        if (!writable_)
            return RegistryStatus::AccessDenied;
        const std::optional<std::string> file = ValueFileName(name);
        if (!file)
            return RegistryStatus::InvalidArgument;
        const auto code = static_cast<std::uint32_t>(type);
        // Tag, then type code in little-endian order, then data: the layout ReadValueFile checks.
        std::vector<std::uint8_t> bytes(std::begin(kValueTag), std::end(kValueTag));
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(code >> shift));
        bytes.insert(bytes.end(), data.begin(), data.end());
        const std::error_code error = WriteFileAtomically(folder_ / *file, bytes);
        return error ? StatusOfErrno(error.value()) : RegistryStatus::Ok;
    }

    fs::path folder_;
    bool writable_;
};

FileRegistry::FileRegistry(fs::path currentUserFolder, fs::path localMachineFolder)
    : currentUserFolder_(std::move(currentUserFolder)),
      localMachineFolder_(std::move(localMachineFolder)) {}

// XDG_CONFIG_HOME counts only when it starts with '/'; otherwise .config in the home folder is
// used.
fs::path FileRegistry::DefaultCurrentUserFolder() {
    fs::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/')
        config = xdg;
    else
        config = HomeFolder() / ".config";
    return config / "quorvane" / "registry";
}

std::optional<std::string> FileRegistry::EncodeName(std::string_view folded) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    // The length is checked after each byte, so a name is refused as soon as its encoding passes
    // 255 bytes; an escaped byte costs three.
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const auto c = static_cast<unsigned char>(folded[i]);
        // A leading '.' is escaped, so ".." becomes "%2E." and no name is hidden or means a folder
        // itself; later dots stay.
        if (KeepsItself(c) && !(i == 0 && c == '.')) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 0x0F];
        }
        if (encoded.size() > kMaxFileNameBytes)
            return std::nullopt;
    }
    return encoded;
}

RegistryOpenResult FileRegistry::Open(RegistryRoot root, const std::vector<std::string>& components,
                                      RegistryOpen mode) {
    // Only these two roots exist; any other root is AccessDenied.
    bool writable;
    if (root == RegistryRoot::CurrentUser)
        writable = true;
    else if (root == RegistryRoot::LocalMachine)
        writable = false;
    else
        return {RegistryStatus::AccessDenied, nullptr};

    fs::path folder = writable ? currentUserFolder_ : localMachineFolder_;
    for (const std::string& component : components) {
        const std::optional<std::string> name = EncodeName(component);
        if (!name)
            return {RegistryStatus::InvalidArgument, nullptr};
        folder /= *name;
    }

    // Only user keys are ever created; any other open must find its folder already there.
    if (writable && mode == RegistryOpen::CreateMissing) {
        if (const RegistryStatus status = MakeFolders(folder); status != RegistryStatus::Ok)
            return {status, nullptr};
    } else if (std::error_code error; !components.empty() && !fs::is_directory(folder, error)) {
        // (The root key always exists, even before its folder does.)
        if (error && error != std::errc::no_such_file_or_directory &&
            error != std::errc::not_a_directory)
            return {StatusOfErrno(error.value()), nullptr};
        // Keys below the machine root are never created.
        return {mode == RegistryOpen::CreateMissing ? RegistryStatus::AccessDenied
                                                    : RegistryStatus::NotFound,
                nullptr};
    }
    return {RegistryStatus::Ok, std::make_unique<Key>(std::move(folder), writable)};
}

// The user root comes from DefaultCurrentUserFolder, the machine root from
// kDefaultLocalMachineRegistryFolder.
std::unique_ptr<Registry> CreateRegistry() {
    return std::make_unique<FileRegistry>(FileRegistry::DefaultCurrentUserFolder(),
                                          kDefaultLocalMachineRegistryFolder);
}

std::filesystem::path UserRegistryLocation() { return FileRegistry::DefaultCurrentUserFolder(); }

} // namespace qv
