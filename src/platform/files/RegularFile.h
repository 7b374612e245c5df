// Reading a whole file that comes from outside the program. Only a regular
// file is read, and only up to a size the caller names: a FIFO, a device or
// a folder in its place is refused at once, never waited on, and a huge file
// never fills the memory.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>

namespace qv {

enum class FileReadStatus : std::uint8_t {
    Ok,
    NotFound,   // nothing of that name, or a file where a folder of the path should be
    NotRegular, // a FIFO, device, socket or folder
    TooLarge,   // over the limit, or grown past it while being read
    Failed,     // the system's reason in `error`
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Failed;
    std::string bytes; // the whole file when `status` is Ok
    std::error_code error;
    bool Ok() const { return status == FileReadStatus::Ok; }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
    }
};

enum class FileLinks : std::uint8_t { Follow, Refuse };

// The whole of `path` when it is a regular file of at most `limit` bytes.
// With FileLinks::Refuse a symbolic link as the last part of `path` is
// refused (NotRegular) instead of followed.
FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t limit,
                               FileLinks links = FileLinks::Follow);

// Whether `path` is a regular file holding exactly `data`.
inline bool RegularFileHolds(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
    const FileReadResult read = ReadRegularFile(path, data.size());
    return read.Ok() && std::ranges::equal(read.Bytes(), data);
}

} // namespace qv
