#include "platform/files/AtomicFile.h"

#include "platform/files/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

bool WriteAll(int fd, std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Creates a new temporary file beside `target` with `mode`, which the umask
// narrows as for any new file; `name` receives its path. The name is eight
// characters longer than the target's, as mkstemp's would be.
int CreateTemporaryFile(const std::filesystem::path& target, mode_t mode, std::string& name) {
    constexpr std::string_view kLetters = "0123456789abcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937 random{std::random_device{}()};
    // Built by appending: GCC 12 warns falsely (-Wrestrict) on "." + string.
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += '.';
    const std::string prefix = (target.parent_path() / hidden).string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix;
        for (int i = 0; i < 6; ++i)
            name += kLetters[random() % kLetters.size()];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// True when `target` holds exactly `data` already; those bytes are then
// flushed, as a write would have left them: another program may have left
// them in the page cache only, and for bytes already on the disk the flush
// costs next to nothing.
bool HoldsAlready(const std::filesystem::path& target, std::span<const std::uint8_t> data) {
    if (!RegularFileHolds(target, data))
        return false;
    const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fdatasync(fd) == 0;
    ::close(fd);
    return flushed;
}

} // namespace

std::error_code WriteFileAtomically(const std::filesystem::path& path,
                                    std::span<const std::uint8_t> data,
                                    std::filesystem::perms permissions) {
    // A rename would put a file in place of a link: replace what it points at.
    std::filesystem::path target = path;
    std::error_code linkError;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, linkError))) {
        target = std::filesystem::weakly_canonical(path, linkError);
        if (linkError)
            return linkError;
    }
    // The replaced file keeps its mode; a new one gets `permissions` less the
    // umask.
    struct stat existing {};
    const bool replacing = ::stat(target.c_str(), &existing) == 0;
    // A file that holds these bytes already is left as it is: the flush and
    // rename would change nothing that can be read. An Apply stores several
    // records twice over and mostly unchanged ones.
    if (replacing && HoldsAlready(target, data))
        return {};

    std::string temporary;
    const int fd = CreateTemporaryFile(target, static_cast<mode_t>(permissions), temporary);
    if (fd < 0)
        return LastError();
    std::error_code error;
    // The data reach the disk before the rename, so that a crash leaves the
    // old or the new file and never an empty or torn one. The folder is not
    // synced: that would only make the rename durable sooner, not atomic,
    // and it doubled the flushes of an Apply's many stores.
    if ((replacing && ::fchmod(fd, existing.st_mode & 07777) != 0) || !WriteAll(fd, data) ||
        ::fdatasync(fd) != 0)
        error = LastError();
    if (::close(fd) != 0 && !error)
        error = LastError();
    if (!error && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = LastError();
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    return {};
}

} // namespace qv
