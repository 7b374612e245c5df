// The guard is an open-file-description lock (F_OFD_SETLK) on "<name>.lock".
// Such locks belong to an open file description, so a second open() in the
// same process is refused as well, and the kernel drops the lock when the
// last descriptor closes, also on a crash. Unlike flock(), F_OFD_GETLK tells
// whether the lock is held without taking it, so a look from another program
// never turns away a start made at the same moment.
#include "platform/instance/InstanceLock.h"
#include "platform/linux/Environment.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace qv {

struct InstanceLock::Handle {
    int fd = -1;
    std::filesystem::path location;

    ~Handle() {
        if (fd >= 0)
            ::close(fd);
    }
};

InstanceLock::InstanceLock(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
InstanceLock::~InstanceLock() = default;
InstanceLock::InstanceLock(InstanceLock&&) noexcept = default;
InstanceLock& InstanceLock::operator=(InstanceLock&&) noexcept = default;

const std::filesystem::path& InstanceLock::Location() const {
    return handle_->location;
}

namespace {

// Per-user folder for when the runtime folder is missing or refuses the file.
std::optional<std::filesystem::path> FallbackFolder() {
    std::optional<std::filesystem::path> cache = AbsoluteFromEnvironment("XDG_CACHE_HOME");
    if (!cache) {
        const std::optional<std::filesystem::path> home = AbsoluteFromEnvironment("HOME");
        if (!home)
            return std::nullopt;
        cache = *home / ".cache";
    }
    return *cache / "quorvane";
}

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::filesystem::path LockFile(const std::filesystem::path& folder, std::string_view name) {
    return folder / (std::string(name) + ".lock");
}

// The whole file, exclusively.
struct flock WholeFile() {
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0;
    range.l_pid = 0; // required by the OFD commands
    return range;
}

InstanceLockResult Unavailable(int error) {
    InstanceLockResult result;
    result.claim = InstanceClaim::Unavailable;
    result.error = std::error_code(error, std::generic_category());
    return result;
}

InstanceLockResult TryLockIn(const std::filesystem::path& folder, std::string_view name) {
    std::filesystem::path location = LockFile(folder, name);
    const int fd = ::open(location.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Unavailable(errno);
    struct flock range = WholeFile();
    int status;
    do {
        status = ::fcntl(fd, F_OFD_SETLK, &range);
    } while (status != 0 && errno == EINTR);
    if (status != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EAGAIN || error == EACCES) {
            InstanceLockResult result;
            result.claim = InstanceClaim::HeldByAnother;
            return result;
        }
        return Unavailable(error);
    }
    auto handle = std::make_unique<InstanceLock::Handle>();
    handle->fd = fd;
    handle->location = std::move(location);
    InstanceLockResult result;
    result.claim = InstanceClaim::Acquired;
    result.lock.emplace(std::move(handle));
    return result;
}

struct LockFolder {
    std::filesystem::path path;
    bool ours = false; // the fallback, which a claim makes when missing
};

// The folders a lock may be in, in the order a claim tries them.
std::vector<LockFolder> LockFolders() {
    std::vector<LockFolder> folders;
    if (const auto runtime = AbsoluteFromEnvironment("XDG_RUNTIME_DIR"))
        folders.push_back({*runtime, false});
    if (const auto fallback = FallbackFolder())
        folders.push_back({*fallback, true});
    return folders;
}

InstanceState ProbeIn(const std::filesystem::path& folder, std::string_view name) {
    const int fd = ::open(LockFile(folder, name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? InstanceState::NotRunning
                                                   : InstanceState::Unknown;
    struct flock range = WholeFile();
    const int status = ::fcntl(fd, F_OFD_GETLK, &range);
    ::close(fd);
    if (status != 0)
        return InstanceState::Unknown;
    return range.l_type == F_UNLCK ? InstanceState::NotRunning : InstanceState::Running;
}

} // namespace

InstanceLockResult TryAcquireSingleInstance(std::string_view name) {
    if (!IsPlainName(name))
        return Unavailable(EINVAL);
    InstanceLockResult result = Unavailable(ENOENT);
    for (const LockFolder& folder : LockFolders()) {
        if (folder.ours) {
            std::error_code ignored;
            std::filesystem::create_directories(folder.path, ignored);
        }
        result = TryLockIn(folder.path, name);
        if (result.claim != InstanceClaim::Unavailable)
            return result;
    }
    return result;
}

InstanceState ProbeSingleInstance(std::string_view name) {
    if (!IsPlainName(name))
        return InstanceState::Unknown;
    // Both folders: the holder may have fallen back where this process would not.
    InstanceState state = InstanceState::NotRunning;
    for (const LockFolder& folder : LockFolders()) {
        const InstanceState here = ProbeIn(folder.path, name);
        if (here == InstanceState::Running)
            return here;
        if (here == InstanceState::Unknown)
            state = here;
    }
    return state;
}

} // namespace qv
