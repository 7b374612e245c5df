/*
 * Derives the text of a button entry from its stored fields. ButtonMenuID picks the menu entry to
 * show, AssignmentCaption turns it into a caption, and ButtonHint chooses by the function code.
 * Key and combination texts appear only when the entry's function kind row carries that code.
 */
#include "ui/ButtonTexts.h"

#include "device/KeyTables.h"
#include "localisation/TextCodec.h"
#include "localisation/Translate.h"
#include "profiles/FunctionTable.h"

namespace qv {
namespace {

constexpr int kMenuIDSingleKey = 6;
constexpr int kMenuIDComboKey = 7;

// Key texts count only where the entry's function row uses that data.
bool RowHasCode(const TBUTTONFUNCINFO& AEntry, std::int32_t ACode) {
    // An index with no function kind row never counts.
    const auto row = FunctionKindRow(AEntry.FunctionIndex);
    return row && row->FunctionCode == ACode;
}

std::string MacroNumber(const TBUTTONFUNCINFO& AEntry) {
    // Position 0 shows as "Macro #1"; only the word "Macro" is translated.
    return Translate("Macro") + " #" + std::to_string(AEntry.MacroKeyInfo.nMacroIndex + 1);
}

} // namespace

std::optional<std::string_view> MenuCaption(int AMenuID) {
    // The entries that only open a sub-menu, and the first entry of the macro
    // sub-menu, have no function kind row.
    switch (AMenuID) {
    case 8:
        return "Basic";
    case 9:
        return "Advanced";
    case 10:
        return "Media";
    case kMenuIDMacroManager:
        return "Macro Manager";
    default:
        break;
    }
    // The first row carrying that MenuID gives the caption.
    for (const TFunctionKindRow& row : FunctionKindTable())
        if (row.MenuID == AMenuID)
            return row.Caption;
    return std::nullopt;
}

int ButtonMenuID(const TBUTTONFUNCINFO& AEntry) {
    // A stored nonzero MenuID wins over the row's.
    if (AEntry.MenuID != 0)
        return AEntry.MenuID;
    return MenuIDOfFunctionIndex(AEntry.FunctionIndex).value_or(-1);
}

std::string ComboKeyText(const TCOMBOKEYINFO& ACombo) {
    const std::string first = KeyDescriptionOf(ACombo.nKeyValue1, ACombo.nKey1Extended);
    const std::string second = KeyDescriptionOf(ACombo.nKeyValue2, ACombo.nKey2Extended);
    std::string text;
    // The modifier prefix goes only before the first key; the second key is joined with "+".
    if (!first.empty())
        text = ModifierPrefix(ACombo.nModifier) + first;
    if (!second.empty())
        text += "+" + second;
    return text;
}

std::string SingleKeyText(const TBUTTONFUNCINFO& AEntry) {
    if (!RowHasCode(AEntry, kFunctionCodeSingleKey))
        return {};
    return KeyDescriptionOf(AEntry.SingleKey.nKeyValue1, AEntry.SingleKey.nKey1Extended);
}

std::string EntryComboText(const TBUTTONFUNCINFO& AEntry) {
    return RowHasCode(AEntry, kFunctionCodeComboKey) ? ComboKeyText(AEntry.ComboKey)
                                                     : std::string();
}

std::string ShortComboCaption(const std::string& AText) {
    std::u16string text = Utf8ToUtf16(AText);
    // Counted in UTF-16 code units: 12 are kept whole, while 15 are cut to 9 plus "...", giving
    // 12.
    if (text.size() <= kComboCaptionLimit)
        return AText;
    text.resize(kComboCaptionKept);
    return Utf16ToUtf8(text) + "...";
}

std::optional<std::string> AssignmentCaption(const TBUTTONFUNCINFO& AEntry, int AMenuID) {
    // Every ID in the hundreds block of kMenuIDMacro shows the entry's own macro position, not a
    // number taken from the ID.
    if (AMenuID / 100 == kMenuIDMacro)
        return MacroNumber(AEntry);
    if (AMenuID == kMenuIDSingleKey) {
        // An empty key name falls through to the menu's own caption.
        if (std::string key = SingleKeyText(AEntry); !key.empty())
            return key;
    }
    if (AMenuID == kMenuIDComboKey) {
        if (const std::string combo = EntryComboText(AEntry); !combo.empty())
            return ShortComboCaption(combo);
    }
    // IDs of 0 and below, which include ButtonMenuID's -1, are never looked up.
    const auto caption = AMenuID > 0 ? MenuCaption(AMenuID) : std::nullopt;
    if (!caption)
        return std::nullopt;
    return Translate(*caption);
}

std::string ButtonCaption(const TBUTTONFUNCINFO& AEntry) {
    return AssignmentCaption(AEntry, ButtonMenuID(AEntry)).value_or(Translate("Default"));
}

std::string ButtonHint(const TBUTTONFUNCINFO& AEntry) {
    // Chosen by the stored function code, not by the menu ID the caption uses.
    switch (AEntry.FunctionCode) {
    case kFunctionCodeSingleKey:
        return SingleKeyText(AEntry);
    case kFunctionCodeComboKey:
        return EntryComboText(AEntry);
    case kFunctionCodeMacro:
        return MacroNumber(AEntry) + " <" + Utf16ToUtf8(ReadText(AEntry.MacroKeyInfo.szMacroName)) +
               " >";
    default:
        return {};
    }
}

} // namespace qv
