// Turns the changes of the window in front into profile switch requests:
// when another program comes to the front and a rule names a slot for it,
// that slot is asked for, once. Windows of the same program, our own windows
// (the monitor's menu, the configuration window) and moments with no window
// in front ask for nothing, so going from a game to the tray and back does
// not switch twice.
#pragma once

#include "platform/window/ActiveWindow.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// What counts as our own: windows of this process, and of the programs
// named (compared with WM_CLASS, ignoring ASCII case).
struct TOwnPrograms {
    std::int64_t ProcessId = 0;
    std::vector<std::string> Names;
};

bool IsOwnWindow(const TActiveWindow& AWindow, const TOwnPrograms& AOwn);

// The program names of our own windows: the configuration window and the monitor.
TOwnPrograms OurOwnPrograms(std::int64_t AProcessId);

class TAppProfileFollower {
public:
    // The slot a rule names for a window's program, if any.
    using TSlotLookup = std::function<std::optional<int>(const TActiveWindow&)>;
    // Asks for a switch to on-board slot 0 or 1.
    using TSwitchRequest = std::function<void(int ASlot)>;

    TAppProfileFollower(TSlotLookup ALookup, TSwitchRequest ASwitch, TOwnPrograms AOwn);

    // A new window in front (or none: Window 0).
    void WindowInFront(const TActiveWindow& AWindow);

    // The mouse's active slot as last heard (a switch from the tray or the
    // configuration window); a rule's slot that is already active is not
    // asked for again.
    void ProfileIs(int ASlot);

    // The rules changed: the program in front gets its rule's slot now.
    void RulesChanged();

    // The last program in front other than our own windows; its window is
    // the last one of it seen in front.
    const std::optional<TActiveWindow>& ProgramInFront() const { return FProgram; }

private:
    void AskFor(const TActiveWindow& AWindow);

    TSlotLookup FLookup;
    TSwitchRequest FSwitch;
    TOwnPrograms FOwn;
    std::optional<TActiveWindow> FProgram;
    std::optional<int> FActiveSlot;
};

} // namespace qv
