/*
 * Builds the assignment buttons' function menu. FunctionMenuParams supplies the look.
 * BuildFunctionMenu adds the top-level entries from caption IDs 1 to 18 and fills entries 8, 9 and
 * 10 from IDs 100 × parent + n. It ends by calling BuildMacroSubmenu with an empty library.
 * BuildMacroSubmenu can then run again at any time to replace the entries under position
 * kMacroMenuPosition, so BuildFunctionMenu must run first.
 */
#include "ui/FunctionMenu.h"

#include "localisation/TextCodec.h"
#include "localisation/Translate.h"
#include "profiles/FunctionTable.h"
#include "ui/ButtonTexts.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace qv {
namespace {

// The sub-entries of "Basic" (8), "Advanced" (9) and "Media" (10) are the
// function kind rows with IDs 801.., 901.. and 1001..
constexpr std::array<int, 3> kFixedSubmenus{8, 9, 10};

} // namespace

TMenuParams FunctionMenuParams() {
    TMenuParams p;
    p.BGFill = TMenuBrush::Solid(0xFA000000);
    p.ItemNormalFill = TMenuBrush::None();
    // The points 0,0 to 0,1 make this gradient run from top to bottom, like the pressed fill
    // below. The two equal stops just either side of 0.5 give a solid band across the middle.
    p.ItemOverFill = TMenuBrush::Gradient(
        {{0, 0x1ED70404}, {0.487, 0xFFAF0E00}, {0.509, 0xFFAF0E00}, {1, 0x1EAF0000}}, 0, 0, 0, 1);
    // From the top centre to the bottom centre.
    p.ItemDownFill = TMenuBrush::Gradient(
        {{0, 0x31AA0000}, {0.498, 0xFFF71703}, {0.505, 0xFFF71703}, {1, 0x46AA0000}}, 0.5, 0, 0.5,
        1);
    p.ItemCheckFill = TMenuBrush::Solid(0xFF0093AA);
    p.ItemExtenderFill = TMenuBrush::Solid(0xFFFFFFFF);
    p.ItemFontFill = TMenuBrush::Solid(0xFFFFFFFF);
    p.ItemFontFamily = "Verdana";
    p.ItemFontPoints = 13;
    p.ItemHeight = 25;
    p.ItemWidth = 150;
    p.ItemShowCheck = false;
    // Without auto sizing, every entry keeps the fixed 25 × 150 size set above.
    p.ItemAutoSize = false;
    p.MenuShowSelectedState = false;
    p.MenuShowSelectedCheckMark = true;
    p.MenuTextPadding = {10, 1, 3, 1};
    p.CustomWidth = 0;
    p.CustomHeight = 0;
    return p;
}

// Add appends, so the menu must start empty. Otherwise entry ID n would no longer sit at position
// n - 1, which the lookups below rely on.
void BuildFunctionMenu(TuiMenuEx& AMenu) {
    AMenu.Parameters = FunctionMenuParams();
    AMenu.UseCustomMenuParams = true;
    TuiMenuItemsEx& top = AMenu.Items();
    for (int id = 1; id <= kFunctionMenuEntryCount; ++id)
        top.Add(std::string(MenuCaption(id).value_or("")));
    for (const int parent : kFixedSubmenus) {
        // Entry IDs count from 1 and positions from 0. For example, "Advanced" (9) is at position
        // 8.
        TuiMenuItemsEx& sub = top.Item(parent - 1).SubItems();
        // The next ID comes from the entries already added. For parent 9 that is 901, then 902,
        // and so on; the loop stops at the first ID with no caption.
        while (const auto caption = MenuCaption(100 * parent + sub.Count() + 1))
            sub.Add(std::string(*caption));
    }
    // With an empty library the "Macro" entry holds only "Macro Manager".
    TMACROKEYINFOLIST empty{};
    BuildMacroSubmenu(AMenu, empty);
}

void BuildMacroSubmenu(TuiMenuEx& AMenu, const TMACROKEYINFOLIST& ALibrary) {
    TuiMenuItemsEx& macros = AMenu.Items().Item(kMacroMenuPosition).SubItems();
    // Clearing first lets the method run again without piling up entries.
    macros.Clear();
    macros.Add(std::string(*MenuCaption(kMenuIDMacroManager)));
    // A stored count past the record's slots reads no further than them.
    const int count = std::min<int>(ALibrary.nMacroInfoCount, kMacroLibraryCapacity);
    for (int k = 0; k < count; ++k) {
        const TMACROKEYINFO& macro = ALibrary.MacroInfos[k];
        // The number shown is the macro's stored nMacroIndex + 1, not its position k. A macro with
        // index 0 shows as "Macro #1 <name>", with the name converted from the record's UTF-16
        // field.
        macros.Add(Translate("Macro") + " #" + std::to_string(macro.nMacroIndex + 1) + " <" +
                   Utf16ToUtf8(ReadText(macro.szMacroName)) + ">");
    }
}

} // namespace qv
