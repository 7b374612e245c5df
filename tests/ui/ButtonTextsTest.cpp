// The captions and hints of the assignment buttons, made from the stored
// button functions.
#include "ui/ButtonTexts.h"

#include "device/VirtualKeys.h"
#include "localisation/Translate.h"
#include "profiles/FunctionTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace qv {
namespace {

// An entry holding the function of `functionIndex` with the menu ID given.
TBUTTONFUNCINFO Entry(int functionIndex, int menuId, std::function<void(TBUTTONFUNCINFO&)> data) {
    // The record starts from ZeroRecord, so any field that neither the row lookup nor the callback
    // sets keeps the value ZeroRecord gives it.
    auto entry = ZeroRecord<TBUTTONFUNCINFO>();
    entry.FunctionIndex = static_cast<std::uint16_t>(functionIndex);
    // When FunctionKindRow finds no row for the index, code and type stay as ZeroRecord left them,
    // and MenuID alone picks the caption; index 99 is used that way in NoRowAndNoMenuID.
    if (const auto row = FunctionKindRow(functionIndex)) {
        entry.FunctionCode = row->FunctionCode;
        entry.FunctionType = row->FunctionType;
    }
    entry.MenuID = menuId;
    // The callback runs last, so a case can overwrite anything set above, including the row's code
    // and type.
    if (data)
        data(entry);
    return entry;
}

// The key slots are key1, 0, key2, 0, then modifiers. The cases show modifier 2 read as "Ctrl" and
// 2|4 read as "Ctrl+Shift".
void Combo(TBUTTONFUNCINFO& e, std::uint16_t modifiers, std::uint16_t key1, std::uint16_t key2) {
    e.ComboKey = {key1, 0, key2, 0, modifiers};
}

// The description becomes the generated test name, so each one must be unique and made only of
// letters, digits and underscores.
struct CaptionCase {
    const char* description;
    TBUTTONFUNCINFO entry;
    const char* caption;
    const char* hint;
};

// The caption is cut but the hint keeps the whole text. "Ctrl+Shift+A" is 12 characters and stays
// whole, while "Ctrl+Shift+F10" is 14 characters, so the caption keeps 9 of them plus "..." to
// reach 12. Entries with no key data show the menu caption and an empty hint.
const CaptionCase kCaptionCases[] = {
    {"Click", Entry(0, 1, nullptr), "Click", ""},
    {"MenuIDZeroUsesTheRow", Entry(31, 0, nullptr), "Macro Play", "Macro #1 < >"},
    {"SingleKeyShowsTheKey",
     Entry(5, 6,
           [](auto& e) {
               e.SingleKey = {kVirtualKeyLeftControl, 0};
           }),
     "L CTRL", "L CTRL"},
    // The key counts only when the entry's function row is the single key.
    {"SingleKeyMenuOverAnotherRow",
     Entry(0, 6,
           [](auto& e) {
               e.SingleKey = {kVirtualKeyA, 0};
           }),
     "Single Key", ""},
    {"SingleKeyWithoutAName",
     Entry(5, 6,
           [](auto& e) {
               // 999 is a key code with no name, so the caption falls back to the menu's "Single
               // Key" and the hint is empty.
               e.SingleKey = {999, 0};
           }),
     "Single Key", ""},
    {"ShortComboStaysWhole", Entry(6, 7, [](auto& e) { Combo(e, 2, kVirtualKeyA, 0); }), "Ctrl+A",
     "Ctrl+A"},
    {"TwelveCharactersStayWhole", Entry(6, 7, [](auto& e) { Combo(e, 2 | 4, kVirtualKeyA, 0); }),
     "Ctrl+Shift+A", "Ctrl+Shift+A"},
    {"LongComboIsCut", Entry(6, 7, [](auto& e) { Combo(e, 2 | 4, kVirtualKeyF10, 0); }),
     "Ctrl+Shif...", "Ctrl+Shift+F10"},
    {"ComboOfTwoKeys", Entry(6, 7, [](auto& e) { Combo(e, 0, kVirtualKeyA, kVirtualKeyX); }), "A+X",
     "A+X"},
    {"EmptyComboKeepsTheMenuCaption", Entry(6, 7, nullptr), "Combo Key", ""},
    {"BasicShortcut", Entry(7, 801, [](auto& e) { Combo(e, 2, kVirtualKeyX, 0); }), "Cut",
     "Ctrl+X"},
    {"MediaKey", Entry(27, 1007, nullptr), "Mute", ""},
    {"MuteMicrophone", Entry(28, 1008, nullptr), "Mute(Microphone)", ""},
    {"LibraryMacro",
     Entry(29, 1104,
           [](auto& e) {
               // The macro index counts from zero: index 2 is shown as "#3", and the zeroed
               // default is shown as "#1".
               e.MacroKeyInfo.nMacroIndex = 2;
               // Ten bytes are five UTF-16 units: "Dash" and its terminator. The hint puts the
               // name and a space inside angle brackets, so an empty name shows as "< >".
               std::memcpy(e.MacroKeyInfo.szMacroName, u"Dash", 10);
           }),
     "Macro #3", "Macro #3 <Dash >"},
    {"MacroManagerEntry", Entry(29, 1101, nullptr), "Macro #1", "Macro #1 < >"},
    {"MacroTopLevel", Entry(29, 11, nullptr), "Macro", "Macro #1 < >"},
    {"Disable", Entry(36, 18, nullptr), "Disable", ""},
    {"NoSuchSubEntry", Entry(14, 809, nullptr), "Default", ""},
    {"NoSuchTopLevelEntry", Entry(0, 19, nullptr), "Default", ""},
    {"NoRowAndNoMenuID", Entry(99, 0, nullptr), "Default", ""},
};

class ButtonCaptionCases : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(ButtonCaptionCases, CaptionAndHint) {
    const CaptionCase& c = GetParam();
    EXPECT_EQ(ButtonCaption(c.entry), c.caption);
    EXPECT_EQ(ButtonHint(c.entry), c.hint);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonCaptionCases, ::testing::ValuesIn(kCaptionCases),
                         [](const auto& info) { return std::string(info.param.description); });

TEST(ButtonCaption, CaptionsAreTranslated) {
    // Only whole captions are looked up. "Macro" is translated before " #1" is appended to it.
    SetActiveTranslationList(TranslationList{{"Right Click", "右键"}, {"Macro", "宏"}});
    EXPECT_EQ(ButtonCaption(Entry(1, 2, nullptr)), "右键");
    EXPECT_EQ(ButtonCaption(Entry(29, 1102, nullptr)), "宏 #1");
    // The list is cleared at the end because the translation is shared state. EXPECT_EQ does not
    // abort the test, so this reset still runs after a failed check and later tests see plain
    // English.
    SetActiveTranslationList(std::nullopt);
}

TEST(ButtonCaption, MenuIDFallsBackToTheFunctionRow) {
    // A MenuID of 0 takes the row's menu ID (function 31 gives 13). With no row the result is -1.
    // Any nonzero MenuID, such as 1105, is returned as it stands.
    EXPECT_EQ(ButtonMenuID(Entry(31, 0, nullptr)), 13);
    EXPECT_EQ(ButtonMenuID(Entry(99, 0, nullptr)), -1);
    EXPECT_EQ(ButtonMenuID(Entry(0, 1105, nullptr)), 1105);
}

} // namespace
} // namespace qv
