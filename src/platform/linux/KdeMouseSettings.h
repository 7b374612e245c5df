// KDE Plasma keeps the wheel lines and the double-click time in the user's
// kdeglobals, group [KDE]. The file is edited in place: every other line,
// group, comment and key order stays as it was.
#pragma once

#include "platform/mouse/SystemMouseSettings.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

namespace qv {

// `text` with `key` set to `value` in group `group`: each existing entry of
// the key in that group is rewritten; otherwise the entry is added at the end
// of the group's first occurrence, or a new group is appended. Lines keep
// their endings; added lines follow the first line's ending.
std::string SetKConfigEntry(std::string_view text, std::string_view group, std::string_view key,
                            std::string_view value);

// A kdeglobals larger than this is not ours to rewrite.
inline constexpr std::uintmax_t kMaxKdeGlobalsSize = 4u << 20;

class KdeMouseSettings final : public SystemMouseSettings {
public:
    // `kdeglobals` is the file to edit, normally $XDG_CONFIG_HOME/kdeglobals.
    explicit KdeMouseSettings(std::filesystem::path kdeglobals);

    MouseSettingResult SetPointerSpeed(int) override { return MouseSettingResult::Unsupported; }
    MouseSettingResult SetAcceleration(int) override { return MouseSettingResult::Unsupported; }
    MouseSettingResult SetWheelScrollLines(int lines) override;
    MouseSettingResult SetDoubleClickTime(int milliseconds) override;

private:
    MouseSettingResult WriteEntry(std::string_view key, int value);

    const std::filesystem::path kdeglobals_;
    std::mutex lock_; // the worker and the window may write at the same time
};

} // namespace qv
