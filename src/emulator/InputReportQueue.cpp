/*
 * Holds the input reports for one handle behind one mutex. Push appends and wakes waiters, Pop
 * blocks until there is a report or an end, and End records the first code and discards everything
 * queued. Once ended, every Pop returns that code with zero bytes.
 */
#include "emulator/InputReportQueue.h"

#include <algorithm>

namespace qv {

void InputReportQueue::Push(std::span<const std::uint8_t> report) {
    {
        std::lock_guard lock(mutex_);
        if (ended_) {
            return;
        }
        // At 32 reports the oldest is dropped, so the newest always gets in.
        if (reports_.size() == kCapacity) {
            reports_.pop_front();
        }
        reports_.emplace_back(report.begin(), report.end());
    }
    ready_.notify_all();
}

HidReadResult InputReportQueue::Pop(std::span<std::uint8_t> buffer) {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [this] { return ended_ || !reports_.empty(); });
    if (ended_) {
        return HidReadResult{*ended_, 0};
    }
    // The report is removed before the size check, so a buffer that is too small loses it.
    std::vector<std::uint8_t> report = std::move(reports_.front());
    reports_.pop_front();
    if (buffer.size() < report.size()) {
        return HidReadResult{hid_error::kInvalidParameter, 0};
    }
    std::copy(report.begin(), report.end(), buffer.begin());
    return HidReadResult{hid_error::kSuccess, report.size()};
}

void InputReportQueue::End(std::uint32_t code) {
    {
        std::lock_guard lock(mutex_);
        if (!ended_) {
            ended_ = code;
        }
        reports_.clear();
    }
    ready_.notify_all();
}

} // namespace qv
