/*
 * Turns a macro's stored actions into action list rows and maps an action position back to a row.
 * MacroActionRows walks the stored actions in order and gives rows only to delays, keyboard keys
 * and mouse buttons, recording each row's action position. RowOfAction relies on those positions
 * rising from row to row.
 */
#include "ui/MacroActionRows.h"

#include "device/KeyTables.h"
#include "localisation/Translate.h"
#include "macros/MacroRecord.h"

namespace qv {

std::string DelayRowText(int AMilliseconds) {
    // Only the bare number is shown, with no unit.
    return std::to_string(AMilliseconds);
}

std::string KeyRowText(int AVirtualKey, int AExtended) {
    // Key names are shown as the table gives them; only mouse button names go through Translate.
    return " " + KeyDescriptionOf(AVirtualKey, AExtended);
}

std::string MouseRowText(int AMouseKeyValue) {
    return " " + Translate(KeyDescriptionOf(AMouseKeyValue, 0));
}

std::vector<TMacroActionRow> MacroActionRows(const TMACROKEYINFO& AMacro) {
    std::vector<TMacroActionRow> rows;
    const int count = StoredActionCount(AMacro);
    for (int i = 0; i < count; ++i) {
        const TMACROKEY& action = AMacro.MacroList[i];
        // Any state other than kMacroKeyDown counts as a release and gives an "up" row.
        const bool down = action.nKeyState == kMacroKeyDown;
        switch (KindOf(action)) {
        case MacroActionKind::Delay:
            // A delay in a macro recorded without delays gets no row, but its position still
            // counts, so the later rows keep their true action positions.
            if (AMacro.nAutoAddDelay == 1)
                rows.push_back({TMacroRowKind::Delay, DelayRowText(action.Value()), i});
            break;
        case MacroActionKind::KeyboardKey:
            rows.push_back({down ? TMacroRowKind::KeyDown : TMacroRowKind::KeyUp,
                            KeyRowText(action.VALUE1, action.VALUE2), i});
            break;
        case MacroActionKind::MouseButton:
            rows.push_back({down ? TMacroRowKind::MouseDown : TMacroRowKind::MouseUp,
                            MouseRowText(action.VALUE1), i});
            break;
        default:
            break; // carried unchanged, never shown
        }
    }
    return rows;
}

// The scan keeps the last row whose action is at or before AAction. With rows for actions 0, 2 and
// 5, action 3 maps to row 1 and action -1 maps to row 0.
int RowOfAction(const std::vector<TMacroActionRow>& ARows, int AAction) {
    if (ARows.empty())
        return -1;
    int row = 0;
    for (int i = 0; i < static_cast<int>(ARows.size()); ++i)
        if (ARows[static_cast<std::size_t>(i)].Action <= AAction)
            row = i;
    return row;
}

} // namespace qv
