// The tray menu's per-application entries, without Qt: "Use Profile N for
// <program>" for the last program in front other than our own windows, with
// a check on the profile its rule names, or one disabled line saying why
// there is nothing to offer (Wayland, no X11 display, a broken rules file).
// The monitor's menu shows them as they come and hands the chosen action back.
#pragma once

#include "app/AppProfileRules.h"
#include "platform/window/ActiveWindow.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class TAppProfileMenuAction : std::uint8_t { None, UseSlot0, UseSlot1 };

struct TAppProfileMenuEntry {
    TAppProfileMenuAction Action = TAppProfileMenuAction::None;
    std::string Text; // translated
    bool Enabled = false;
    bool Checkable = false;
    bool Checked = false;
    bool operator==(const TAppProfileMenuEntry&) const = default;
};

struct TAppProfileMenuState {
    TDesktopSession Session = TDesktopSession::None;
    bool Following = false; // the window in front is being followed
    std::optional<std::string> ProgramInFront;
    std::optional<int> RuleSlot; // the slot the rules give that program
    std::optional<TRulesError> RulesFault;
    std::string RulesPath;
};

std::vector<TAppProfileMenuEntry> AppProfileMenuEntries(const TAppProfileMenuState& AState);

// The slot an action asks for; nullopt for None.
std::optional<int> SlotOfAction(TAppProfileMenuAction AAction);

// Why the rules file is not used, or a rule not saved, in the active language.
std::string RulesFaultText(const TRulesError& AError);
std::string RuleNotSavedText(const TRulesError& AError);
std::string RulesFileNotUsedText(std::string_view ARulesPath, const TRulesError& AError);

// Puts the arguments in place of %1, %2, ... (at most nine) in a text.
std::string FillPlaceholders(std::string_view AText, std::initializer_list<std::string_view> AArgs);

namespace texts {
inline constexpr std::string_view kUseProfile1For = "Use Profile 1 for %1";
inline constexpr std::string_view kUseProfile2For = "Use Profile 2 for %1";
inline constexpr std::string_view kUseProfile1ForNone = "Use Profile 1 for the program in front";
inline constexpr std::string_view kUseProfile2ForNone = "Use Profile 2 for the program in front";
inline constexpr std::string_view kAppProfilesWayland =
    "Per-application profiles are not available on Wayland";
inline constexpr std::string_view kAppProfilesNoX11 =
    "Per-application profiles need an X11 session";
inline constexpr std::string_view kRulesFileNotUsed = "The rules file %1 is not used: %2";
// The menu's shorter line: the notice names the file.
inline constexpr std::string_view kRulesNotUsed = "The rules file is not used: %1";
inline constexpr std::string_view kRuleNotSaved = "The rule was not saved: %1";
inline constexpr std::string_view kRulesUnreadable = "The file cannot be read: %1";
inline constexpr std::string_view kRulesTooLarge = "The file is larger than %1 bytes.";
inline constexpr std::string_view kRulesTooDeep = "The file nests values more than %1 levels deep.";
inline constexpr std::string_view kRulesNotJson = "The file is not valid JSON (byte %1).";
inline constexpr std::string_view kRulesDuplicateKey = "The key %1 appears twice in one object.";
inline constexpr std::string_view kRulesLayout = "The file is not an object with a list of rules.";
inline constexpr std::string_view kRulesNewerVersion =
    "The file is of version %1, newer than this program reads.";
inline constexpr std::string_view kRulesBadRule =
    "Rule %1 needs a program of at most %2 bytes and a profile of 1 or 2.";
inline constexpr std::string_view kRulesDuplicateProgram =
    "Rule %1 names the same program as an earlier rule.";
inline constexpr std::string_view kRulesTooMany = "The file has more than %1 rules.";
inline constexpr std::string_view kRulesBadProgramName =
    "The program's name cannot be used in a rule.";
inline constexpr std::string_view kRulesNotWritten = "The file cannot be written: %1";
} // namespace texts

} // namespace qv
