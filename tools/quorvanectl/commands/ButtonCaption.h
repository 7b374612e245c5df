// How the window names a button's function: the caption of its assignment
// button and the hint shown when the pointer rests on it.
#pragma once

#include "profiles/pubunit_larkspur.h"

#include <string>

namespace qv::cli {

// The menu entry a button shows: its MenuID, or when that is 0 the MenuID of
// its function kind row; -1 when neither names one.
int ButtonMenuID(const TBUTTONFUNCINFO& AEntry);

// The caption of the assignment button: the translated menu caption of the
// entry's menu ID, the key name for "Single Key", the key combination (cut to
// nine characters and "..." past twelve) for "Combo Key", and "Macro #n" for
// a macro of the library. An ID that names no menu entry leaves the button's
// initial caption, "Default".
std::string ButtonCaption(const TBUTTONFUNCINFO& AEntry);

// The hint: the key name of a single key, the combination of a key
// combination, "Macro #n <name >" of a macro; empty for anything else.
std::string ButtonHint(const TBUTTONFUNCINFO& AEntry);

// "Ctrl+Shift+F10": the modifiers and the one or two keys of a combination.
std::string ComboKeyText(const TCOMBOKEYINFO& ACombo);

} // namespace qv::cli
