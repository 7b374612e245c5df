// A stand-in for the desktop that records every setting it is given, for the
// tests of code that hands settings to the desktop. Calls may come from the
// worker thread; Calls() and WaitForCalls() may be used from any thread.
#pragma once

#include "platform/mouse/SystemMouseSettings.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace qv {

class RecordingMouseSettings final : public SystemMouseSettings {
public:
    enum class Setting { PointerSpeed, Acceleration, WheelScrollLines, DoubleClickTime };
    struct Call {
        Setting What;
        int Value;
        bool operator==(const Call&) const = default;
    };

    explicit RecordingMouseSettings(MouseSettingResult answer = MouseSettingResult::Applied)
        : answer_(answer) {}

    MouseSettingResult SetPointerSpeed(int speed) override {
        return Record(Setting::PointerSpeed, speed);
    }
    MouseSettingResult SetAcceleration(int preset) override {
        return Record(Setting::Acceleration, preset);
    }
    MouseSettingResult SetWheelScrollLines(int lines) override {
        return Record(Setting::WheelScrollLines, lines);
    }
    MouseSettingResult SetDoubleClickTime(int milliseconds) override {
        return Record(Setting::DoubleClickTime, milliseconds);
    }

    std::vector<Call> Calls() const {
        std::lock_guard lock(lock_);
        return calls_;
    }
    // True once at least `count` calls were recorded within `timeout`.
    bool WaitForCalls(std::size_t count, std::chrono::milliseconds timeout) const {
        std::unique_lock lock(lock_);
        return recorded_.wait_for(lock, timeout, [&] { return calls_.size() >= count; });
    }

private:
    MouseSettingResult Record(Setting what, int value) {
        {
            std::lock_guard lock(lock_);
            calls_.push_back({what, value});
        }
        recorded_.notify_all();
        return answer_;
    }

    const MouseSettingResult answer_;
    mutable std::mutex lock_;
    mutable std::condition_variable recorded_;
    std::vector<Call> calls_;
};

} // namespace qv
