// The new bytes go to a temporary file beside the target, written through to
// the disk, and then take the target's place in one step: ReplaceFileW for a
// file that exists (it keeps the old file's attributes and security),
// MoveFileExW for a new one. Either the old or the new file remains.
#include "platform/files/AtomicFile.h"

#include "platform/files/RegularFile.h"
#include "platform/windows/UniqueHandle.h"

#include <windows.h>

#include <atomic>
#include <string>

namespace qv {

namespace {

std::error_code LastError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    const std::wstring name = L"." + target.filename().wstring() + L"." +
                              std::to_wstring(GetCurrentProcessId()) + L"." +
                              std::to_wstring(counter++) + L".tmp";
    return target.parent_path() / name;
}

std::error_code WriteAndFlush(const std::filesystem::path& file, std::span<const std::uint8_t> data) {
    const win::UniqueHandle handle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid())
        return LastError();
    std::error_code error;
    std::size_t done = 0;
    while (!error && done < data.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle.Get(), data.data() + done, chunk, &written, nullptr))
            error = LastError();
        done += written;
    }
    if (!error && !FlushFileBuffers(handle.Get()))
        error = LastError();
    return error;
}

// True when `target` holds exactly `data` already; those bytes are then
// flushed, as a write would have left them.
bool HoldsAlready(const std::filesystem::path& target, std::span<const std::uint8_t> data) {
    if (!RegularFileHolds(target, data))
        return false;
    const win::UniqueHandle handle(CreateFileW(
        target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return handle.Valid() && FlushFileBuffers(handle.Get()) != 0;
}

} // namespace

std::error_code WriteFileAtomically(const std::filesystem::path& path,
                                    std::span<const std::uint8_t> data,
                                    std::filesystem::perms /*permissions: Windows uses ACLs*/) {
    std::filesystem::path target = path;
    std::error_code status;
    // A symbolic link stays a link: the file it points at is replaced.
    if (std::filesystem::is_symlink(path, status)) {
        target = std::filesystem::canonical(path, status);
        if (status)
            return status;
    }
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::make_error_code(std::errc::is_a_directory);
    // A file that holds these bytes already is left as it is: the swap would
    // change nothing that can be read.
    if (exists && HoldsAlready(target, data))
        return {};
    const std::filesystem::path temporary = TemporaryBeside(target);
    if (const std::error_code error = WriteAndFlush(temporary, data)) {
        DeleteFileW(temporary.c_str());
        return error;
    }
    BOOL moved = FALSE;
    if (exists)
        moved = ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
    if (!moved)
        moved = MoveFileExW(temporary.c_str(), target.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!moved) {
        const std::error_code error = LastError();
        DeleteFileW(temporary.c_str());
        return error;
    }
    return {};
}

} // namespace qv
