/*
 * Reads a whole regular disk file into memory, up to a byte limit. The file is opened for reading
 * while others may still read, write or delete it. Pipes, consoles, devices and folders are
 * refused as NotRegular, and so are reparse points when links are refused. The size is checked
 * against the limit before any byte is read. The reading itself is handed to ReadToLimit as a
 * callback that reads chunks. Every system failure carries its error code in the system category.
 */
#include "platform/files/RegularFile.h"

#include "platform/files/ReadToLimit.h"
#include "platform/windows/UniqueHandle.h"

#include <windows.h>

#include <algorithm>

namespace qv {

namespace {

// An error of 0 stands for "no system error" and gives an empty error_code.
FileReadResult Refused(FileReadStatus status, DWORD error = 0) {
    return RefusedFileRead(status, error != 0
                                       ? std::error_code(static_cast<int>(error), std::system_category())
                                       : std::error_code());
}

} // namespace

FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t limit,
                               FileLinks links) {
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder open, so that it is refused as
    // not regular rather than as a failure; a reparse point is refused when
    // links are not followed.
    DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS;
    if (links == FileLinks::Refuse)
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    const win::UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                             nullptr, OPEN_EXISTING, flags, nullptr));
    if (!file.Valid()) {
        const DWORD error = GetLastError();
        // A bad name or a path through a non-folder is reported as NotFound, like a missing file.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
            error == ERROR_INVALID_NAME || error == ERROR_DIRECTORY)
            return Refused(FileReadStatus::NotFound, error);
        return Refused(FileReadStatus::Failed, error);
    }
    // Pipes, consoles and devices are not disk files.
    if (GetFileType(file.Get()) != FILE_TYPE_DISK)
        return Refused(FileReadStatus::NotRegular);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.Get(), &info))
        return Refused(FileReadStatus::Failed, GetLastError());
    // With FILE_FLAG_OPEN_REPARSE_POINT the handle is on the link itself, so its attributes show
    // the reparse point.
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        (links == FileLinks::Refuse && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0))
        return Refused(FileReadStatus::NotRegular);
    // The two halves form the 64-bit size: high 1 and low 0 give 4294967296 bytes.
    const std::uint64_t size =
        (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > limit)
        return Refused(FileReadStatus::TooLarge);

    return ReadToLimit(static_cast<std::size_t>(size), limit,
                       [&file](char* into, std::size_t room, std::error_code& error) -> long long {
                           // Each read asks for at most 1 << 30 bytes, so the count fits a DWORD.
                           // The callback returns -1 with error set on failure, or else the bytes
                           // read, with 0 at end of file.
                           const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30));
                           DWORD read = 0;
                           if (!ReadFile(file.Get(), into, chunk, &read, nullptr)) {
                               error = {static_cast<int>(GetLastError()), std::system_category()};
                               return -1;
                           }
                           return read;
                       });
}

} // namespace qv
