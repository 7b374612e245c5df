// The guard is an flock() on "<name>.lock". flock locks belong to an open file
// description, so a second open() in the same process is refused as well, and
// the kernel drops the lock when the last descriptor closes, also on a crash.
#include "platform/instance/InstanceLock.h"
#include "platform/linux/Environment.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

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
    std::filesystem::path folder = *cache / "quorvane";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

bool IsPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

InstanceLockResult Unavailable(int error) {
    InstanceLockResult result;
    result.claim = InstanceClaim::Unavailable;
    result.error = std::error_code(error, std::generic_category());
    return result;
}

InstanceLockResult TryLockIn(const std::filesystem::path& folder, std::string_view name) {
    std::filesystem::path location = folder / (std::string(name) + ".lock");
    const int fd = ::open(location.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Unavailable(errno);
    int status;
    do {
        status = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (status != 0 && errno == EINTR);
    if (status != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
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

} // namespace

InstanceLockResult TryAcquireSingleInstance(std::string_view name) {
    if (!IsPlainName(name))
        return Unavailable(EINVAL);
    InstanceLockResult result = Unavailable(ENOENT);
    if (const auto runtime = AbsoluteFromEnvironment("XDG_RUNTIME_DIR")) {
        result = TryLockIn(*runtime, name);
        if (result.claim != InstanceClaim::Unavailable)
            return result;
    }
    if (const auto fallback = FallbackFolder())
        result = TryLockIn(*fallback, name);
    return result;
}

} // namespace qv
