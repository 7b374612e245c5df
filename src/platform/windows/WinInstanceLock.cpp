// The guard is a named mutex of the session. The program that created it
// owns it; the system frees the name when the last handle closes, also when
// the holder crashes.
#include "platform/instance/InstanceLock.h"

#include "platform/windows/UniqueHandle.h"
#include "platform/windows/WideText.h"

#include <windows.h>

#include <utility>

namespace qv {

struct InstanceLock::Handle {
    win::UniqueHandle mutex;
    std::filesystem::path location;
    ~Handle() {
        if (mutex.Valid())
            ReleaseMutex(mutex.Get());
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

InstanceLockResult Unavailable(DWORD error) {
    InstanceLockResult result;
    result.claim = InstanceClaim::Unavailable;
    result.error = std::error_code(static_cast<int>(error), std::system_category());
    return result;
}

InstanceLockResult Held() {
    InstanceLockResult result;
    result.claim = InstanceClaim::HeldByAnother;
    return result;
}

// One name of the session's namespace: a backslash would name another
// ("Global\...").
bool IsPlainName(std::string_view name) {
    return !name.empty() &&
           name.find_first_of(std::string_view("\\/\0", 3)) == std::string_view::npos;
}

} // namespace

InstanceLockResult TryAcquireSingleInstance(std::string_view name) {
    if (!IsPlainName(name))
        return Unavailable(ERROR_INVALID_NAME);
    const std::wstring wide = win::Widen(name);
    // Created owned from the start, in one step: a mutex of that name that
    // exists already is another's, and this call then owns nothing.
    win::UniqueHandle mutex(CreateMutexW(nullptr, TRUE, wide.c_str()));
    if (!mutex.Valid()) {
        const DWORD error = GetLastError();
        // A name that exists but may not be opened is held by someone.
        return error == ERROR_ACCESS_DENIED ? Held() : Unavailable(error);
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS)
        return Held();
    auto handle = std::make_unique<InstanceLock::Handle>();
    handle->mutex = std::move(mutex);
    handle->location = std::filesystem::path(L"\\BaseNamedObjects") / wide;
    InstanceLockResult result;
    result.claim = InstanceClaim::Acquired;
    result.lock.emplace(std::move(handle));
    return result;
}

InstanceState ProbeSingleInstance(std::string_view name) {
    if (!IsPlainName(name))
        return InstanceState::Unknown;
    // Opening the mutex only looks: it neither creates nor owns it.
    if (win::UniqueHandle(OpenMutexW(SYNCHRONIZE, FALSE, win::Widen(name).c_str())).Valid())
        return InstanceState::Running;
    const DWORD error = GetLastError();
    // A name that exists but may not be opened is held by someone.
    if (error == ERROR_ACCESS_DENIED)
        return InstanceState::Running;
    return error == ERROR_FILE_NOT_FOUND ? InstanceState::NotRunning : InstanceState::Unknown;
}

} // namespace qv
