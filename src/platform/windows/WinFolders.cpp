// The program's folder and the user's known folders, as the shell names them.
#include "platform/shell/Folders.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

namespace qv {

namespace {

std::optional<std::filesystem::path> KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path);
    std::optional<std::filesystem::path> folder;
    if (SUCCEEDED(result) && path != nullptr && *path != L'\0')
        folder = std::filesystem::path(path);
    CoTaskMemFree(path);
    return folder;
}

} // namespace

std::optional<std::filesystem::path> ExecutableFolder() {
    // Long paths exceed MAX_PATH; grow until the whole name fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return std::nullopt;
        if (length < buffer.size())
            return std::filesystem::path(std::wstring(buffer.data(), length)).parent_path();
        if (buffer.size() >= 32768)
            return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
}

std::optional<std::filesystem::path> DocumentsFolder() {
    return KnownFolder(FOLDERID_Documents);
}

std::optional<std::filesystem::path> UserConfigFolder() {
    return KnownFolder(FOLDERID_RoamingAppData);
}

} // namespace qv
