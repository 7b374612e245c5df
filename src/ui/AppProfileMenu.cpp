/*
 * Builds the entries of the per-program profile menu from the desktop session, the program in
 * front and the state of the rules file, and turns rules errors into translated messages. Each
 * text is translated and then filled through FillPlaceholders, which puts arguments into %1 to %9.
 * SlotOfAction maps a chosen action back to its profile slot.
 */
#include "ui/AppProfileMenu.h"

#include "localisation/Translate.h"

namespace qv {

namespace {

// The action is None and every flag is false, so the entry only shows text and SlotOfAction yields
// no slot for it.
TAppProfileMenuEntry Notice(std::string AText) {
    return {TAppProfileMenuAction::None, std::move(AText), false, false, false};
}

TAppProfileMenuEntry UseSlotEntry(const TAppProfileMenuState& AState, int ASlot) {
    TAppProfileMenuEntry entry;
    entry.Action = ASlot == 0 ? TAppProfileMenuAction::UseSlot0 : TAppProfileMenuAction::UseSlot1;
    if (AState.ProgramInFront)
        entry.Text = FillPlaceholders(
            Translate(ASlot == 0 ? texts::kUseProfile1For : texts::kUseProfile2For),
            {*AState.ProgramInFront});
    else
        entry.Text =
            Translate(ASlot == 0 ? texts::kUseProfile1ForNone : texts::kUseProfile2ForNone);
    // A broken file is never written over, so no rule can be added to it.
    entry.Enabled = AState.ProgramInFront.has_value() && !AState.RulesFault;
    entry.Checkable = true;
    // With a program in front, no fault and RuleSlot 1, slot 1's entry is checked and slot 0's is
    // not. Any fault leaves both entries unchecked and disabled.
    entry.Checked = AState.ProgramInFront && !AState.RulesFault && AState.RuleSlot == ASlot;
    return entry;
}

} // namespace

std::string FillPlaceholders(std::string_view AText,
                             std::initializer_list<std::string_view> AArgs) {
    std::string text;
    text.reserve(AText.size());
    for (std::size_t i = 0; i < AText.size(); ++i) {
        // Only %1 to %9 are placeholders. %0, a trailing %, or a number past the arguments stays
        // literal, so "Use %1 for %3" with {"app"} gives "Use app for %3". Inserted text is not
        // scanned again.
        if (AText[i] == '%' && i + 1 < AText.size() && AText[i + 1] >= '1' && AText[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(AText[i + 1] - '1');
            if (index < AArgs.size()) {
                text += *(AArgs.begin() + index);
                ++i;
                continue;
            }
        }
        text += AText[i];
    }
    return text;
}

std::optional<int> SlotOfAction(TAppProfileMenuAction AAction) {
    switch (AAction) {
    case TAppProfileMenuAction::UseSlot0:
        return 0;
    case TAppProfileMenuAction::UseSlot1:
        return 1;
    case TAppProfileMenuAction::None:
        break;
    }
    // None, and any value outside the listed enumerators, gives no slot.
    return std::nullopt;
}

std::string RulesFaultText(const TRulesError& AError) {
    // Most faults show this decimal position. Unreadable, DuplicateKey and NotWritten show Detail
    // instead, and Layout and BadProgramName take no argument.
    const std::string where = std::to_string(AError.Where);
    switch (AError.Fault) {
    case TRulesFault::Unreadable:
        return FillPlaceholders(Translate(texts::kRulesUnreadable), {AError.Detail});
    case TRulesFault::TooLarge:
        return FillPlaceholders(Translate(texts::kRulesTooLarge), {where});
    case TRulesFault::TooDeep:
        return FillPlaceholders(Translate(texts::kRulesTooDeep), {where});
    case TRulesFault::NotJson:
        return FillPlaceholders(Translate(texts::kRulesNotJson), {where});
    case TRulesFault::DuplicateKey:
        return FillPlaceholders(Translate(texts::kRulesDuplicateKey), {AError.Detail});
    case TRulesFault::Layout:
        return Translate(texts::kRulesLayout);
    case TRulesFault::NewerVersion:
        return FillPlaceholders(Translate(texts::kRulesNewerVersion), {where});
    case TRulesFault::BadRule:
        return FillPlaceholders(Translate(texts::kRulesBadRule),
                                {where, std::to_string(kAppProfileProgramNameLimit)});
    case TRulesFault::DuplicateProgram:
        return FillPlaceholders(Translate(texts::kRulesDuplicateProgram), {where});
    case TRulesFault::TooManyRules:
        return FillPlaceholders(Translate(texts::kRulesTooMany), {where});
    case TRulesFault::BadProgramName:
        return Translate(texts::kRulesBadProgramName);
    case TRulesFault::NotWritten:
        return FillPlaceholders(Translate(texts::kRulesNotWritten), {AError.Detail});
    }
    return {};
}

std::string RuleNotSavedText(const TRulesError& AError) {
    return FillPlaceholders(Translate(texts::kRuleNotSaved), {RulesFaultText(AError)});
}

std::string RulesFileNotUsedText(std::string_view ARulesPath, const TRulesError& AError) {
    return FillPlaceholders(Translate(texts::kRulesFileNotUsed),
                            {ARulesPath, RulesFaultText(AError)});
}

std::vector<TAppProfileMenuEntry> AppProfileMenuEntries(const TAppProfileMenuState& AState) {
    // Wayland gets its own notice. Any other non-X11 session, or X11 with Following unset, gets
    // the no-X11 notice and no slot entries.
    if (AState.Session == TDesktopSession::Wayland)
        return {Notice(Translate(texts::kAppProfilesWayland))};
    if (AState.Session != TDesktopSession::X11 || !AState.Following)
        return {Notice(Translate(texts::kAppProfilesNoX11))};
    std::vector<TAppProfileMenuEntry> entries{UseSlotEntry(AState, 0), UseSlotEntry(AState, 1)};
    // Under a fault both slot entries stay listed, disabled by UseSlotEntry, and the fault's text
    // follows them.
    if (AState.RulesFault)
        entries.push_back(Notice(FillPlaceholders(Translate(texts::kRulesNotUsed),
                                                  {RulesFaultText(*AState.RulesFault)})));
    return entries;
}

} // namespace qv
