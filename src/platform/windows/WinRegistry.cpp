// The registry of Windows itself. Names arrive folded (lower case); the
// system compares them without regard to case, so they find the keys and
// values however these were spelt when created.
#include "platform/registry/Registry.h"

#include "platform/windows/WideText.h"

#include <windows.h>

namespace qv {

namespace {

// The API takes NUL-terminated names: one with a NUL inside would name
// another value.
bool HasNul(const std::string& name) {
    return name.find('\0') != std::string::npos;
}

// Maps registry error codes to statuses. Both not-found codes become NotFound, and any code not
// listed, for example ERROR_MORE_DATA, becomes Failed.
RegistryStatus StatusOf(LSTATUS code) {
    switch (code) {
    case ERROR_SUCCESS:
        return RegistryStatus::Ok;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return RegistryStatus::NotFound;
    case ERROR_ACCESS_DENIED:
        return RegistryStatus::AccessDenied;
    case ERROR_INVALID_PARAMETER:
    case ERROR_BAD_PATHNAME:
        return RegistryStatus::InvalidArgument;
    default:
        return RegistryStatus::Failed;
    }
}

HKEY RootHandle(RegistryRoot root) {
    switch (root) {
    case RegistryRoot::ClassesRoot:
        return HKEY_CLASSES_ROOT;
    case RegistryRoot::CurrentUser:
        return HKEY_CURRENT_USER;
    case RegistryRoot::LocalMachine:
        return HKEY_LOCAL_MACHINE;
    case RegistryRoot::Users:
        return HKEY_USERS;
    case RegistryRoot::CurrentConfig:
        return HKEY_CURRENT_CONFIG;
    }
    // Reached only for a value outside the listed roots.
    return nullptr;
}

// Wraps one key handle. A root handed out by Open without components is not owned, so it is never
// closed here. Keys opened by Open are owned and closed exactly once; copying is deleted so two
// objects never close the same handle.
class WinKey final : public RegistryKey {
public:
    WinKey(HKEY key, bool owned) : key_(key), owned_(owned) {}
    ~WinKey() override {
        if (owned_)
            RegCloseKey(key_);
    }
    WinKey(const WinKey&) = delete;
    WinKey& operator=(const WinKey&) = delete;

private:
    // Reads in two calls: first the type and size with no buffer, then the data. A string value,
    // for example, is refused as InvalidData before any bytes are read, as is anything larger than
    // kMaxRegistryValueSize.
    RegistryReadResult Load(const std::string& name) const override {
        if (HasNul(name))
            return {RegistryStatus::InvalidArgument, {}};
        const std::wstring wide = win::Widen(name);
        DWORD type = 0;
        DWORD size = 0;
        LSTATUS code = RegQueryValueExW(key_, wide.c_str(), nullptr, &type, nullptr, &size);
        if (code != ERROR_SUCCESS)
            return {StatusOf(code), {}};
        if ((type != REG_BINARY && type != REG_DWORD) || size > kMaxRegistryValueSize)
            return {RegistryStatus::InvalidData, {}};
        RegistryReadResult result{RegistryStatus::Ok, {}};
        result.value.type = type == REG_DWORD ? RegistryValueType::DWord : RegistryValueType::Binary;
        result.value.data.resize(size);
        // The value may change between the two calls; the second one says so.
        code = RegQueryValueExW(key_, wide.c_str(), nullptr, &type, result.value.data.data(), &size);
        // The value grew between the two calls and no longer fits the buffer.
        if (code == ERROR_MORE_DATA)
            return {RegistryStatus::Failed, {}};
        if (code != ERROR_SUCCESS)
            return {StatusOf(code), {}};
        // If the value shrank between the calls, the buffer is cut to the size the second call
        // reports.
        result.value.data.resize(size);
        // A DWORD value must be exactly four bytes, or it is treated as bad data.
        if (type == REG_DWORD && size != sizeof(std::uint32_t))
            return {RegistryStatus::InvalidData, {}};
        return result;
    }

    // Writes the bytes as REG_DWORD or REG_BINARY; the byte count is not checked against the DWORD
    // type here.
    RegistryStatus Store(const std::string& name, RegistryValueType type,
                         std::span<const std::uint8_t> data) override {
        if (HasNul(name))
            return RegistryStatus::InvalidArgument;
        const std::wstring wide = win::Widen(name);
        const DWORD kind = type == RegistryValueType::DWord ? REG_DWORD : REG_BINARY;
        return StatusOf(RegSetValueExW(key_, wide.c_str(), 0, kind, data.data(),
                                       static_cast<DWORD>(data.size())));
    }

    HKEY key_;
    bool owned_;
};

class WinRegistry final : public Registry {
    RegistryOpenResult Open(RegistryRoot root, const std::vector<std::string>& components,
                            RegistryOpen mode) override {
        const HKEY base = RootHandle(root);
        // With no components the root itself is returned, unowned and reported as Ok.
        if (components.empty())
            return {RegistryStatus::Ok, std::make_unique<WinKey>(base, false)};
        std::string path;
        for (const std::string& component : components) {
            if (HasNul(component))
                return {RegistryStatus::InvalidArgument, nullptr};
            // Components are joined with backslashes: {"software", "qv"} becomes "software\qv". A
            // NUL anywhere refuses the whole path.
            path += (path.empty() ? "" : "\\") + component;
        }
        const std::wstring wide = win::Widen(path);
        HKEY key = nullptr;
        LSTATUS code;
        if (mode == RegistryOpen::CreateMissing)
            code = RegCreateKeyExW(base, wide.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
        else {
            // Without CreateMissing, a missing key is reported as NotFound rather than created.
            code = RegOpenKeyExW(base, wide.c_str(), 0, KEY_READ | KEY_WRITE, &key);
            if (code == ERROR_ACCESS_DENIED) // a key we may only read is still read
                code = RegOpenKeyExW(base, wide.c_str(), 0, KEY_READ, &key);
        }
        if (code != ERROR_SUCCESS)
            return {StatusOf(code), nullptr};
        return {RegistryStatus::Ok, std::make_unique<WinKey>(key, true)};
    }
};

} // namespace

std::unique_ptr<Registry> CreateRegistry() {
    return std::make_unique<WinRegistry>();
}

// Names the current user's registry root as the place where user settings live.
std::filesystem::path UserRegistryLocation() {
    return "HKEY_CURRENT_USER";
}

} // namespace qv
