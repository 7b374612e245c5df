/*
 * Reads a whole regular file up to a size limit. The path is opened without following a final link
 * when links are refused, and without waiting on a FIFO. fstat then checks that it is a regular
 * file no larger than the limit, and ReadToLimit reads it through a callback that retries after
 * signals. Each refusal carries the errno that caused it, when there is one.
 */
#include "platform/files/RegularFile.h"

#include "platform/files/ReadToLimit.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// Closes its descriptor on destruction; copying is deleted so the descriptor is closed only once.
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

// An errno of 0 gives an empty error_code, for refusals that come from a check rather than a
// failed call.
FileReadResult Refused(FileReadStatus status, int error = 0) {
    return RefusedFileRead(status, error != 0 ? std::error_code(error, std::generic_category())
                                              : std::error_code());
}

} // namespace

FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t limit,
                               FileLinks links) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    // With O_NOFOLLOW a symbolic link as the last component fails with ELOOP, which is reported
    // below as NotRegular; links in earlier folders are still followed.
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
        // ENXIO: a socket, or a device node without its device.
        if (error == ENXIO)
            return Refused(FileReadStatus::NotRegular, error);
        return Refused(FileReadStatus::Failed, error);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return Refused(FileReadStatus::Failed, errno);
    // O_NONBLOCK has no effect on reads of a regular file, so it need not be cleared once this
    // check passes.
    if (!S_ISREG(info.st_mode))
        return Refused(FileReadStatus::NotRegular);
    // Compared with the size at open, so a file over the limit is refused before any byte is read.
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > limit)
        return Refused(FileReadStatus::TooLarge);

    return ReadToLimit(static_cast<std::size_t>(info.st_size), limit,
                       [&fd](char* into, std::size_t room, std::error_code& error) -> long long {
                           for (;;) {
                               const ssize_t n = ::read(fd.get(), into, room);
                               if (n >= 0 || errno != EINTR) {
                                   if (n < 0)
                                       error = {errno, std::generic_category()};
                                   return n;
                               }
                           }
                       });
}

} // namespace qv
