// A device monitor fed by the test. Its descriptor is the read end of a pipe
// that holds a byte while changes are pending, so a poll() loop wakes up as
// it would for the real monitor.
#pragma once

#include "platform/devnotify/DeviceMonitor.h"

#include <unistd.h>

#include <mutex>
#include <utility>

namespace qv::test {

class FakeDeviceMonitor final : public DeviceMonitor {
public:
    FakeDeviceMonitor() {
        if (::pipe(pipe_) != 0)
            pipe_[0] = pipe_[1] = -1;
    }
    ~FakeDeviceMonitor() override {
        for (int fd : pipe_)
            if (fd >= 0)
                ::close(fd);
    }

    void Push(TDeviceChange change) {
        std::lock_guard guard(lock_);
        if (pending_.empty()) {
            const char byte = 1;
            [[maybe_unused]] const ssize_t ignored = ::write(pipe_[1], &byte, 1);
        }
        pending_.push_back(std::move(change));
    }

    int Fd() const override { return pipe_[0]; }
    std::vector<TDeviceChange> ReadPendingChanges() override {
        std::lock_guard guard(lock_);
        ++reads_;
        if (!pending_.empty()) {
            char byte;
            [[maybe_unused]] const ssize_t ignored = ::read(pipe_[0], &byte, 1);
        }
        return std::exchange(pending_, {});
    }
    int Reads() const {
        std::lock_guard guard(lock_);
        return reads_;
    }

private:
    int pipe_[2];
    mutable std::mutex lock_;
    std::vector<TDeviceChange> pending_;
    int reads_ = 0;
};

} // namespace qv::test
