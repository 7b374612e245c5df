/*
 * Models a nested popup menu as a stack of popups, one per open level, each built from an item
 * collection. BuildPopup sizes a popup by the fixed style or the custom parameters, and
 * SetListIndex keeps its selection, its check marks and the collection's ItemIndex in step.
 * Hovering opens sub-menus, and releasing on the pressed row closes everything and runs a click
 * handler. Keys only move the selection.
 */
#include "ui/uiMenuEx.h"

#include "localisation/TextCodec.h"
#include "localisation/Translate.h"

#include "platform/text/CaseFold.h"

#include <algorithm>
#include <limits>

namespace qv {
namespace {

// Without custom parameters every item is this high.
constexpr double kStyleItemHeight = 40;
// The top level's own items are never lower than this.
constexpr double kMinimumRootItemHeight = 20;
// Room the popup keeps beside the widest caption.
constexpr double kCaptionRoom = 100;
// A collection with its own parameters grows by this much past its items.
constexpr double kOwnParamsExtraHeight = 5;

// The first character of a text, case-folded; 0 for an empty text.
char32_t FoldedFirst(const std::string& AText) {
    // Converting to UTF-16 lets a surrogate pair be joined back into one code point below.
    const std::u16string text = Utf8ToUtf16(AText);
    if (text.empty())
        return 0;
    char32_t c = text[0];
    // A high surrogate followed by a low one is joined: 0xD83D then 0xDE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600. A lone surrogate is folded as it stands.
    if (c >= 0xD800 && c <= 0xDBFF && text.size() > 1 && text[1] >= 0xDC00 && text[1] <= 0xDFFF)
        c = 0x10000 + ((c - 0xD800) << 10) + (text[1] - 0xDC00);
    return FoldCodePoint(c);
}

const TMenuParams& StyleParams() {
    // Without custom parameters the items take the collection's default
    // font: "Tahoma" 11 points in solid black.
    static const TMenuParams params = [] {
        TMenuParams p;
        p.ItemHeight = kStyleItemHeight;
        return p;
    }();
    return params;
}

} // namespace

// --- Items and collections ---

TuiMenuItemEx::TuiMenuItemEx(std::string AName, std::uint32_t AItemID)
    : FName(std::move(AName)), FItemID(AItemID),
      FSubItems(new TuiMenuItemsEx(this)) {}

bool TuiMenuItemsEx::NameUsed(const std::string& AName) const {
    return std::any_of(FItems.begin(), FItems.end(),
                       [&](const auto& item) { return item->Name() == AName; });
}

TuiMenuItemEx& TuiMenuItemsEx::Add(const std::string& ACaption) {
    std::uint32_t n = 1;
    // Names are the smallest free "Item n" and ignore the caption, so a collection holding Item1
    // and Item3 names the next item Item2.
    while (NameUsed("Item" + std::to_string(n)))
        ++n;
    // Under a parent the ID nests as 100 × parent ID + n, so n = 2 under item 3 gives 302. At the
    // top level the ID is n itself.
    const std::uint32_t id = FParent ? 100 * FParent->ItemID() + n : n;
    FItems.emplace_back(new TuiMenuItemEx("Item" + std::to_string(n), id));
    FItems.back()->Caption = ACaption;
    return *FItems.back();
}

void TuiMenuItemsEx::Clear() {
    FItems.clear();
    ItemIndex = -1;
}

void TuiMenuItemsEx::SetItemCheckedState(int AItemIndex, bool AState) {
    if (AItemIndex >= 0 && AItemIndex < Count())
        Item(AItemIndex).Checked = AState;
}

// --- The menu ---

TuiMenuEx::TuiMenuEx() = default;

const TMenuParams& TuiMenuEx::ParamsOf(const TuiMenuItemsEx& ACollection) const {
    // Callers compare the returned reference's address with Parameters to tell the menu's own
    // parameters from a collection's.
    if (!UseCustomMenuParams)
        return StyleParams();
    return ACollection.UseParentParameter ? Parameters : ACollection.Parameters;
}

double TuiMenuEx::PopupWidth(const TuiMenuItemsEx& ACollection, const TMenuParams& AParams) const {
    // The caption with the most characters, the first one on a tie.
    std::string longest;
    std::size_t most = 0;
    for (int i = 0; i < ACollection.Count(); ++i) {
        std::string text = Translate(ACollection.Item(i).Caption);
        const std::size_t length = Utf8ToUtf16(text).size();
        // Testing i == 0 takes the first caption even when every caption is empty. The strict >
        // keeps the first of equal lengths.
        if (i == 0 || length > most) {
            most = length;
            longest = std::move(text);
        }
    }
    const double measured = MeasureText ? MeasureText(longest, AParams)
                                        : 0.6 * AParams.ItemFontPoints * static_cast<double>(most);
    const double margins = AParams.BGMargins.Left + AParams.BGMargins.Right;
    double width = 0;
    if (!UseCustomMenuParams)
        width = measured + kCaptionRoom;
    else if (&AParams == &Parameters)
        width = measured + kCaptionRoom + margins;
    else
        width = (AParams.ItemAutoSize ? measured + kCaptionRoom : AParams.ItemWidth) + margins;
    // A custom width wins outright, even over the item-width floor below.
    if (UseCustomMenuParams && AParams.CustomWidth != 0)
        return AParams.CustomWidth;
    // Items are never narrower than the parameters' item width.
    return std::max(width, AParams.ItemWidth);
}

TMenuPopup TuiMenuEx::BuildPopup(TuiMenuItemsEx& ACollection, int AOpenedFrom) const {
    const TMenuParams& params = ParamsOf(ACollection);
    const bool rootParams = UseCustomMenuParams && &params == &Parameters;
    double height = kStyleItemHeight;
    if (UseCustomMenuParams)
        height = rootParams ? std::max(params.ItemHeight, kMinimumRootItemHeight) : params.ItemHeight;

    TMenuPopup popup;
    popup.Collection = &ACollection;
    popup.Params = &params;
    popup.OpenedFrom = AOpenedFrom;
    int remembered = -1;
    // FSelectedMenuID is signed. A negative value, or one beyond 32 bits, can equal no item's ID,
    // so no row is remembered then.
    const bool idCanMatch = FSelectedMenuID >= 0 &&
                            FSelectedMenuID <= std::numeric_limits<std::uint32_t>::max();
    double sum = 0;
    for (int i = 0; i < ACollection.Count(); ++i) {
        const TuiMenuItemEx& item = ACollection.Item(i);
        TMenuBoxItem box;
        box.Text = Translate(item.Caption);
        box.ItemID = item.ItemID();
        box.IsExtender = item.SubItems().Count() > 0;
        box.IsChecked = item.Checked;
        box.Height = item.ItemHeight != 0 ? item.ItemHeight : height;
        sum += box.Height;
        if (idCanMatch && box.ItemID == static_cast<std::uint32_t>(FSelectedMenuID))
            remembered = i; // the last match wins
        popup.Items.push_back(std::move(box));
    }
    // The row whose ID matches the selected menu ID wins over the row the collection kept from its
    // last showing.
    SetListIndex(popup, remembered >= 0 ? remembered : ACollection.ItemIndex);

    const TMenuMargins& m = params.BGMargins;
    // Three 40-high style items make a popup 120 high. Custom parameters add the margins, plus 5
    // more for a collection's own parameters, unless a custom height replaces the sum.
    if (!UseCustomMenuParams) {
        popup.Height = sum;
    } else if (rootParams) {
        popup.Height = params.CustomHeight != 0 ? params.CustomHeight : sum + m.Top + m.Bottom;
    } else {
        popup.Height = params.CustomHeight != 0 ? params.CustomHeight
                                                : sum + kOwnParamsExtraHeight + m.Top + m.Bottom;
    }
    if (ScreenHeight > 0)
        popup.Height = std::min(popup.Height, ScreenHeight);
    popup.Width = PopupWidth(ACollection, params);
    return popup;
}

void TuiMenuEx::SetListIndex(TMenuPopup& APopup, int AIndex) const {
    const int count = static_cast<int>(APopup.Items.size());
    // Any index outside the rows becomes -1, meaning nothing is selected.
    if (AIndex < 0 || AIndex >= count)
        AIndex = -1;
    if (APopup.ItemIndex >= 0 && APopup.ItemIndex < count)
        APopup.Items[static_cast<std::size_t>(APopup.ItemIndex)].IsSelected = false;
    APopup.ItemIndex = AIndex;
    for (TMenuBoxItem& box : APopup.Items)
        box.ShowsCheckMark = box.IsChecked;
    if (AIndex >= 0) {
        TMenuBoxItem& box = APopup.Items[static_cast<std::size_t>(AIndex)];
        // An item with sub-items is left unselected.
        box.IsSelected = !box.IsExtender;
        // The check mark shows the current assignment only: a position kept
        // from an earlier showing selects, but marks nothing.
        if (box.IsSelected && APopup.Params->MenuShowSelectedCheckMark &&
            static_cast<std::int64_t>(box.ItemID) == FSelectedMenuID)
            box.ShowsCheckMark = true;
    }
    // Writing the index back lets the next BuildPopup of this collection reopen at the same row.
    APopup.Collection->ItemIndex = AIndex;
}

void TuiMenuEx::ShowMainMenu(std::int64_t ASelectedMenuID) {
    FSelectedMenuID = ASelectedMenuID;
    ShowMainMenu();
}

void TuiMenuEx::ShowMainMenu() {
    // Any open levels close first, each reported through OnMenuClose, so the stack holds only the
    // new top level.
    CloseMenu();
    FPopups.push_back(BuildPopup(FItems, -1));
}

TMenuPopup* TuiMenuEx::PopupAt(int ALevel) {
    if (ALevel < 0 || static_cast<std::size_t>(ALevel) >= FPopups.size())
        return nullptr;
    return &FPopups[static_cast<std::size_t>(ALevel)];
}

void TuiMenuEx::ClosePopupsFrom(std::size_t ALevel) {
    // The deepest first, so each close is reported once its sub-menus are gone.
    while (FPopups.size() > ALevel) {
        TuiMenuItemsEx* collection = FPopups.back().Collection;
        FPopups.pop_back();
        if (OnMenuClose)
            OnMenuClose(*collection);
    }
}

void TuiMenuEx::CloseMenu() {
    ClosePopupsFrom(0);
}

void TuiMenuEx::ResetOtherItemIndexes(TuiMenuItemsEx& ACollection, const TuiMenuItemsEx* AKeep) {
    if (&ACollection != AKeep)
        ACollection.ItemIndex = -1;
    for (int i = 0; i < ACollection.Count(); ++i)
        ResetOtherItemIndexes(ACollection.Item(i).SubItems(), AKeep);
}

// --- The mouse ---

void TuiMenuEx::MouseMove(int ALevel, int AIndex) {
    TMenuPopup* popup = PopupAt(ALevel);
    if (!popup)
        return;
    // Leaving the rows clears the hover but keeps any open sub-menu.
    if (AIndex < 0 || AIndex >= static_cast<int>(popup->Items.size())) {
        popup->Hover = -1;
        return;
    }
    // Moving within the hovered row returns here, so its sub-menu is not closed and rebuilt on
    // every move.
    if (AIndex == popup->Hover)
        return;
    popup->Hover = AIndex;
    popup->KeySelected = -1;
    ClosePopupsFrom(static_cast<std::size_t>(ALevel) + 1);
    // ClosePopupsFrom never touches this level, so the pointer stays valid
    // until the push below.
    TuiMenuItemsEx& sub = popup->Collection->Item(AIndex).SubItems();
    if (sub.Count() > 0)
        FPopups.push_back(BuildPopup(sub, AIndex));
}

void TuiMenuEx::MouseDown(int ALevel, int AIndex) {
    TMenuPopup* popup = PopupAt(ALevel);
    if (!popup || AIndex < 0 || AIndex >= static_cast<int>(popup->Items.size()))
        return;
    popup->Pressed = AIndex;
    SetListIndex(*popup, AIndex);
}

void TuiMenuEx::MouseUp(int ALevel) {
    TMenuPopup* popup = PopupAt(ALevel);
    // A release over no row, or over a row with sub-items, leaves the menu open.
    if (!popup || popup->Hover < 0 || popup->Items[static_cast<std::size_t>(popup->Hover)].IsExtender)
        return;
    TuiMenuItemsEx& collection = *popup->Collection;
    const bool released = popup->Hover == popup->Pressed;
    // The selected row is read before CloseMenu pops this popup; after that, popup no longer
    // points to a live element.
    const int selected = popup->ItemIndex;
    popup->Pressed = -1;
    CloseMenu();
    // The clicked collection keeps its row for the next showing, and every other collection
    // forgets its own.
    ResetOtherItemIndexes(FItems, &collection);
    // Pressing one row and releasing on another closes the menu without running anything.
    if (!released || selected < 0 || selected >= collection.Count())
        return;
    TuiMenuItemEx& item = collection.Item(selected);
    // The item's own handler takes precedence; the menu-wide one runs only when the item has none.
    if (item.OnClick)
        item.OnClick(item);
    else if (OnItemsClick)
        OnItemsClick(item, item.Name(), item.ItemID());
}

// --- The keyboard: moves the selection; no key executes an item ---

void TuiMenuEx::KeyDown(int ALevel, TMenuKey AKey, char32_t AChar) {
    TMenuPopup* popup = PopupAt(ALevel);
    if (!popup || popup->Items.empty())
        return;
    const int last = static_cast<int>(popup->Items.size()) - 1;
    // current may be -1, and both Up and Down then land on row 0.
    const int current = popup->ItemIndex;
    int next = current;
    switch (AKey) {
    case TMenuKey::Character: {
        // A typed character selects the first row whose translated caption, case-folded, starts
        // with it. No match leaves the selection as it was.
        const char32_t wanted = FoldCodePoint(AChar);
        const auto match = std::find_if(popup->Items.begin(), popup->Items.end(),
                                        [&](const TMenuBoxItem& box) {
                                            return FoldedFirst(box.Text) == wanted;
                                        });
        if (match == popup->Items.end())
            return;
        next = static_cast<int>(match - popup->Items.begin());
        break;
    }
    case TMenuKey::Home:
        next = 0;
        break;
    case TMenuKey::End:
        next = last;
        break;
    case TMenuKey::Left:
    case TMenuKey::Up:
        next = std::max(current - 1, 0);
        break;
    case TMenuKey::Right:
    case TMenuKey::Down:
        next = std::min(current + 1, last);
        break;
    }
    SetListIndex(*popup, next);
    popup->KeySelected = popup->ItemIndex;
}

} // namespace qv
