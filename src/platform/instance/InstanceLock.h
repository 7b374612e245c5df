// The single-instance guard: a named lock that one process at a time holds.
// The operating system frees it when the holder ends, however it ends.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>

namespace qv {

// Held for as long as the object lives; moving it keeps the lock.
class InstanceLock {
public:
    struct Handle;
    explicit InstanceLock(std::unique_ptr<Handle> handle);
    ~InstanceLock();
    InstanceLock(InstanceLock&&) noexcept;
    InstanceLock& operator=(InstanceLock&&) noexcept;

    // Where the lock lives (a lock file on Linux), for diagnostics.
    const std::filesystem::path& Location() const;

private:
    std::unique_ptr<Handle> handle_;
};

enum class InstanceClaim {
    Acquired,      // this process now holds the lock
    HeldByAnother, // another process holds it
    Unavailable,   // the lock could not be made at all; see `error`
};

struct InstanceLockResult {
    InstanceClaim claim = InstanceClaim::Unavailable;
    std::optional<InstanceLock> lock; // set exactly when claim is Acquired
    std::error_code error;            // set when claim is Unavailable
};

// Tries once, without waiting, to take the lock called `name` (a plain name
// such as "TQXCfgMain"; separators or an empty name make it Unavailable).
InstanceLockResult TryAcquireSingleInstance(std::string_view name);

enum class InstanceState {
    NotRunning, // nobody holds the lock
    Running,    // another process (or another claim of this one) holds it
    Unknown,    // the lock file is there but could not be looked at
};

// Whether the lock called `name` is held now, looked up where
// TryAcquireSingleInstance would take it. Takes nothing, so a program
// starting at the same moment is never turned away by the look.
InstanceState ProbeSingleInstance(std::string_view name);

} // namespace qv
