// The rows of the macro manager's action list: which actions of a macro get
// a row and what the row says. A row remembers the action it stands for, so
// that a macro holding actions without rows (delays of a macro recorded
// without delays, mouse moves, wheel turns, media keys) is still edited at
// the right action.
#pragma once

#include "profiles/pubunit_larkspur.h"

#include <string>
#include <vector>

namespace qv {

// The row templates: ListItemDelay, ListItemKeyDown/Up, ListItemMouseDown/Up.
enum class TMacroRowKind : std::uint8_t { Delay, KeyDown, KeyUp, MouseDown, MouseUp };

struct TMacroActionRow {
    TMacroRowKind Kind = TMacroRowKind::KeyDown;
    // A delay row: the milliseconds as a decimal number; a key or mouse row:
    // a space and the key's or button's name.
    std::string Text;
    // The action position in the macro; -1 for a row shown while recording.
    int Action = -1;

    bool operator==(const TMacroActionRow&) const = default;
};

// One row per delay (only when the macro was recorded with delays,
// nAutoAddDelay 1), keyboard key and mouse button action, in order.
std::vector<TMacroActionRow> MacroActionRows(const TMACROKEYINFO& AMacro);

// The texts of the rows.
std::string DelayRowText(int AMilliseconds);
std::string KeyRowText(int AVirtualKey, int AExtended);
// The button's name from the standard key table, translated.
std::string MouseRowText(int AMouseKeyValue);

// The row that stands for action AAction: that action's row, else the last
// row of an action before it, else the first row; -1 when there is no row.
int RowOfAction(const std::vector<TMacroActionRow>& ARows, int AAction);

} // namespace qv
