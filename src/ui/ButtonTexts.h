// How the window names a button's function: the caption of its assignment
// button and the hint shown when the pointer rests on it. The window and
// quorvanectl's profile listing use the same rules.
#pragma once

#include "profiles/pubunit_larkspur.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// A combination text longer than this is cut on the button, to its first
// nine characters and "...".
inline constexpr std::size_t kComboCaptionLimit = 12;
inline constexpr std::size_t kComboCaptionKept = 9;

// The menu entry a button shows: its MenuID, or when that is 0 the MenuID of
// its function kind row; -1 when neither names one.
int ButtonMenuID(const TBUTTONFUNCINFO& AEntry);

// The English caption of the function menu's entry with that ID, for the
// fixed entries and "Macro Manager"; nothing for any other ID.
std::optional<std::string_view> MenuCaption(int AMenuID);

// "Ctrl+Shift+F10": the modifiers and the one or two keys of a combination;
// empty when the first key has no name.
std::string ComboKeyText(const TCOMBOKEYINFO& ACombo);

// The key name of a single-key entry and the combination text of a
// key-combination entry; empty unless the entry's function row uses that data.
std::string SingleKeyText(const TBUTTONFUNCINFO& AEntry);
std::string EntryComboText(const TBUTTONFUNCINFO& AEntry);

// A combination text as a button shows it: past 12 characters (UTF-16 code
// units, as the window counts) its first nine and "...".
std::string ShortComboCaption(const std::string& AText);

// The caption of the assignment button showing menu entry AMenuID for
// AEntry: the translated menu caption, the key name for "Single Key", the
// (cut) combination for "Combo Key", "Macro #n" for an entry of the macro
// sub-menu. Nothing when the ID names no entry: the button keeps its text.
std::optional<std::string> AssignmentCaption(const TBUTTONFUNCINFO& AEntry, int AMenuID);

// The caption for the entry's own menu ID, or the button's initial caption,
// "Default", when that names no menu entry.
std::string ButtonCaption(const TBUTTONFUNCINFO& AEntry);

// The hint, by the entry's function code: the key name of a single key, the
// combination of a key combination, "Macro #n <name >" of a macro; empty for
// anything else.
std::string ButtonHint(const TBUTTONFUNCINFO& AEntry);

} // namespace qv
