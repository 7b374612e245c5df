// The function menu of the assignment buttons: its eighteen top-level
// entries with the "Basic", "Advanced" and "Media" sub-entries, its look,
// and the "Macro" sub-entries built from a macro library.
#pragma once

#include "profiles/pubunit_larkspur.h"
#include "ui/uiMenuEx.h"

namespace qv {

inline constexpr int kFunctionMenuEntryCount = 18;
// The top-level entry whose sub-entries are the macro library.
inline constexpr int kMacroMenuPosition = 10;

// The look: dark background, red gradients under the pointer and the pressed
// entry, 25 x 150 entries in "Verdana" 13 points.
TMenuParams FunctionMenuParams();

// Fills an empty menu with the fixed entries and its look; the "Macro"
// entry holds only "Macro Manager" until BuildMacroSubmenu runs.
void BuildFunctionMenu(TuiMenuEx& AMenu);

// Rebuilds the "Macro" sub-entries: "Macro Manager" (1101), then
// "Macro #n <name>" for each macro of the library (1102 + its position).
void BuildMacroSubmenu(TuiMenuEx& AMenu, const TMACROKEYINFOLIST& ALibrary);

} // namespace qv
