// A device monitor fed by the test. Its descriptor is the read end of a pipe
// that holds a byte while changes are pending, so a poll() loop wakes up as
// it would for the real monitor. Windows has no pipe descriptors to poll:
// there it is the number of an event, signalled while changes are pending, as
// the system's monitor hands out.
#pragma once

#include "platform/devnotify/DeviceMonitor.h"

#ifdef _WIN32
#include "platform/windows/UniqueHandle.h"
#include "platform/windows/Waitables.h"
#else
#include <unistd.h>
#endif

#include <mutex>
#include <utility>

namespace qv::test {

class FakeDeviceMonitor final : public DeviceMonitor {
public:
#ifdef _WIN32
    FakeDeviceMonitor() : fd_(win::RegisterWaitable(event_.Get())) {}
    ~FakeDeviceMonitor() override { win::ForgetWaitable(fd_); }
#else
    FakeDeviceMonitor() {
        if (::pipe(pipe_) != 0)
            pipe_[0] = pipe_[1] = -1;
        fd_ = pipe_[0];
    }
    ~FakeDeviceMonitor() override {
        for (int fd : pipe_)
            if (fd >= 0)
                ::close(fd);
    }
#endif

    void Push(TDeviceChange change) {
        std::lock_guard guard(lock_);
        if (pending_.empty())
            Signal(true);
        pending_.push_back(std::move(change));
    }

    int Fd() const override { return fd_; }
    std::vector<TDeviceChange> ReadPendingChanges() override {
        std::lock_guard guard(lock_);
        ++reads_;
        if (!pending_.empty())
            Signal(false);
        return std::exchange(pending_, {});
    }
    int Reads() const {
        std::lock_guard guard(lock_);
        return reads_;
    }

private:
#ifdef _WIN32
    void Signal(bool pending) {
        if (pending)
            SetEvent(event_.Get());
        else
            ResetEvent(event_.Get());
    }
    win::UniqueHandle event_ = win::NewManualResetEvent();
#else
    void Signal(bool pending) {
        char byte = 1;
        [[maybe_unused]] const ssize_t ignored =
            pending ? ::write(pipe_[1], &byte, 1) : ::read(pipe_[0], &byte, 1);
    }
    int pipe_[2];
#endif
    int fd_ = -1;
    mutable std::mutex lock_;
    std::vector<TDeviceChange> pending_;
    int reads_ = 0;
};

} // namespace qv::test
