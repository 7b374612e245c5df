// The one owner of a kernel object's HANDLE: closed when the owner goes,
// moved but never copied.
#pragma once

#include <windows.h>

#include <utility>

namespace qv::win {

class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) : handle_(handle) {}
    ~UniqueHandle() { Close(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            Close();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    // The system says "no handle" in two ways: CreateFileW with
    // INVALID_HANDLE_VALUE, the calls that make events and mutexes with null.
    bool Valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    void Close() {
        if (Valid())
            CloseHandle(handle_);
    }

    HANDLE handle_ = nullptr;
};

// An unnamed event that stays signalled until reset, as overlapped I/O and
// the waits on it want.
inline UniqueHandle NewManualResetEvent() {
    return UniqueHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
}

} // namespace qv::win
