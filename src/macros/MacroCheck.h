// The consistency check of a macro's presses and releases, and the repair that
// removes keyboard presses left hanging at its end.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "profiles/pubunit_larkspur.h"

namespace qv {

// One state per 16-bit action value (second byte * 256 + first byte). Mouse
// buttons, keyboard keys and media keys share it, so a button press and a key
// release with the same two value bytes pair with each other.
class PressStateTable {
public:
    PressStateTable();

    bool IsPressed(std::uint16_t AValue) const { return FStates[AValue] != 0; }
    void SetPressed(std::uint16_t AValue, bool APressed) { FStates[AValue] = APressed ? 1 : 0; }

private:
    std::vector<std::uint8_t> FStates; // 0 released, 1 pressed
};

// Mouse buttons, keyboard keys and media keys have presses and releases; every
// other kind is left out of the check.
bool TakesPartInCheck(const TMACROKEY& AAction);

// Counts presses of a value already pressed, releases of a value not pressed,
// and keyboard keys still pressed at the end. Buttons and media keys left
// pressed are not counted.
int CountMacroErrors(std::span<const TMACROKEY> AActions);

// For every keyboard key still pressed at the end, in the order the keys first
// appear, deletes the last press of its value. Releases without a press and
// double presses stay. Returns the number of actions deleted.
int RemoveHangingPresses(std::vector<TMACROKEY>& AActions);

} // namespace qv
