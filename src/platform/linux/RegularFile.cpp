#include "platform/files/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

FileReadResult Refused(FileReadStatus status, int error = 0) {
    FileReadResult result;
    result.status = status;
    if (error != 0)
        result.error = {error, std::generic_category()};
    return result;
}

} // namespace

FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t limit,
                               FileLinks links) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    if (links == FileLinks::Refuse)
        flags |= O_NOFOLLOW;
    const FileDescriptor fd(::open(path.c_str(), flags));
    if (fd.get() < 0) {
        const int error = errno;
        // ENOTDIR: a file stands where a folder of the path should be.
        if (error == ENOENT || error == ENOTDIR)
            return Refused(FileReadStatus::NotFound, error);
        if (error == ELOOP && links == FileLinks::Refuse)
            return Refused(FileReadStatus::NotRegular, error);
        return Refused(FileReadStatus::Failed, error);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return Refused(FileReadStatus::Failed, errno);
    if (!S_ISREG(info.st_mode))
        return Refused(FileReadStatus::NotRegular);
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > limit)
        return Refused(FileReadStatus::TooLarge);

    // The size is only a hint (sysfs gives 4096 for short text): read to the
    // end, one byte past the limit at most, to notice a file that grows.
    FileReadResult result;
    result.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t total = 0;
    for (;;) {
        if (total == result.bytes.size()) {
            if (total > limit)
                return Refused(FileReadStatus::TooLarge);
            result.bytes.resize(std::min(limit + 1, total * 2 + 4096));
        }
        const ssize_t n = ::read(fd.get(), result.bytes.data() + total, result.bytes.size() - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return Refused(FileReadStatus::Failed, errno);
        }
        if (n == 0)
            break;
        total += static_cast<std::size_t>(n);
    }
    if (total > limit)
        return Refused(FileReadStatus::TooLarge);
    result.bytes.resize(total);
    result.status = FileReadStatus::Ok;
    return result;
}

} // namespace qv
