/*
 * Checks a macro by replaying its actions through a press-state table. ReplayPresses walks the
 * checked actions once, counting double presses and releases without a press, and records keyboard
 * values in first-seen order. CountMacroErrors adds the keyboard keys still pressed at the end,
 * while RemoveHangingPresses deletes the last press of each such key instead.
 */
#include "macros/MacroCheck.h"

#include <algorithm>

#include "macros/MacroRecord.h"

namespace qv {

namespace {

struct PressReplay {
    PressStateTable Table;
    std::vector<std::uint16_t> KeyboardValues; // in the order first met
    int Errors = 0;
};

// A faulty action leaves the table unchanged. Example: down, down, up on one value gives one error
// and ends released.
PressReplay ReplayPresses(std::span<const TMACROKEY> AActions) {
    PressReplay replay;
    for (const TMACROKEY& action : AActions) {
        if (!TakesPartInCheck(action))
            continue;
        const std::uint16_t value = action.Value();
        const bool pressed = replay.Table.IsPressed(value);
        if (action.nKeyState == kMacroKeyDown) {
            if (pressed)
                ++replay.Errors; // pressed twice
            else
                replay.Table.SetPressed(value, true);
        } else {
            if (!pressed)
                ++replay.Errors; // released without a press
            else
                replay.Table.SetPressed(value, false);
        }
        // Only keyboard values are remembered here, so buttons and media keys left pressed are
        // neither counted nor removed.
        if (KindOf(action) == MacroActionKind::KeyboardKey &&
            std::find(replay.KeyboardValues.begin(), replay.KeyboardValues.end(), value) ==
                replay.KeyboardValues.end())
            replay.KeyboardValues.push_back(value);
    }
    return replay;
}

} // namespace

// The 65536 entries cover every 16-bit value, so IsPressed and SetPressed index without a bounds
// check.
PressStateTable::PressStateTable() : FStates(65536, 0) {}

bool TakesPartInCheck(const TMACROKEY& AAction) {
    const MacroActionKind kind = KindOf(AAction);
    return kind == MacroActionKind::MouseButton || kind == MacroActionKind::KeyboardKey ||
           kind == MacroActionKind::MediaKey;
}

int CountMacroErrors(std::span<const TMACROKEY> AActions) {
    const PressReplay replay = ReplayPresses(AActions);
    int errors = replay.Errors;
    for (const std::uint16_t value : replay.KeyboardValues)
        if (replay.Table.IsPressed(value))
            ++errors; // left pressed
    return errors;
}

int RemoveHangingPresses(std::vector<TMACROKEY>& AActions) {
    PressReplay replay = ReplayPresses(AActions);
    int removed = 0;
    for (const std::uint16_t value : replay.KeyboardValues) {
        if (!replay.Table.IsPressed(value))
            continue;
        // Searching from the end finds the latest press of the value. std::next(last).base() turns
        // the reverse iterator into a forward one at that same element for erase.
        const auto last = std::find_if(AActions.rbegin(), AActions.rend(), [&](const TMACROKEY& a) {
            return TakesPartInCheck(a) && a.Value() == value && a.nKeyState == kMacroKeyDown;
        });
        if (last != AActions.rend()) {
            AActions.erase(std::next(last).base());
            ++removed;
        }
        replay.Table.SetPressed(value, false);
    }
    return removed;
}

} // namespace qv
