// The cascading function menu, without its drawing: items with names and
// numeric IDs, the popups that are open with what each shows, and what the
// mouse and the keyboard do in them. The drawn popups (src/gui/menu) show
// Popups() and forward the user's events here.
//
// Item IDs: an item added with an empty name is called "Item" followed by
// the smallest n >= 1 that its collection does not use yet; its ID is n on
// the top level and 100 x the parent's ID + n below it. IDs are given only
// when an item is added, so clearing a collection and filling it again
// numbers it from 1 again.
#pragma once

#include "ui/MenuParams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qv {

class TuiMenuEx;
class TuiMenuItemEx;

class TuiMenuItemsEx {
public:
    TuiMenuItemsEx(const TuiMenuItemsEx&) = delete;
    TuiMenuItemsEx& operator=(const TuiMenuItemsEx&) = delete;

    TuiMenuItemEx& Add(const std::string& ACaption = {});
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    TuiMenuItemEx& Item(int AIndex) { return *FItems.at(static_cast<std::size_t>(AIndex)); }
    const TuiMenuItemEx& Item(int AIndex) const {
        return *FItems.at(static_cast<std::size_t>(AIndex));
    }
    // Sets Checked of item AItemIndex when it exists.
    void SetItemCheckedState(int AItemIndex, bool AState);
    // The item that holds this collection; null for the top level.
    TuiMenuItemEx* ParentItem() const { return FParent; }

    // The selected position, kept between showings; -1 for none.
    int ItemIndex = -1;
    TMenuParams Parameters;
    bool UseParentParameter = true;

private:
    friend class TuiMenuEx;
    friend class TuiMenuItemEx;
    explicit TuiMenuItemsEx(TuiMenuItemEx* AParent) : FParent(AParent) {}
    bool NameUsed(const std::string& AName) const;

    TuiMenuItemEx* FParent;
    std::vector<std::unique_ptr<TuiMenuItemEx>> FItems;
};

class TuiMenuItemEx {
public:
    TuiMenuItemEx(const TuiMenuItemEx&) = delete;
    TuiMenuItemEx& operator=(const TuiMenuItemEx&) = delete;

    std::uint32_t ItemID() const { return FItemID; }
    const std::string& Name() const { return FName; }
    TuiMenuItemsEx& SubItems() { return *FSubItems; }
    const TuiMenuItemsEx& SubItems() const { return *FSubItems; }

    std::string Caption; // English; translated when shown
    bool Checked = false;
    double ItemHeight = 0; // 0: the parameters' height
    // When set, runs instead of the menu's OnItemsClick.
    std::function<void(TuiMenuItemEx& ASender)> OnClick;

private:
    friend class TuiMenuItemsEx;
    TuiMenuItemEx(std::string AName, std::uint32_t AItemID);

    std::string FName;
    std::uint32_t FItemID;
    std::unique_ptr<TuiMenuItemsEx> FSubItems;
};

// One entry of an open popup, as it is drawn.
struct TMenuBoxItem {
    std::string Text; // the caption, translated
    std::uint32_t ItemID = 0;
    bool IsExtender = false; // has sub-items
    bool IsChecked = false;
    bool IsSelected = false;
    bool ShowsCheckMark = false;
    double Height = 0;
};

// An open popup: the collection it shows, its entries, the selected entry,
// the entry under the mouse and the one the mouse went down on.
struct TMenuPopup {
    TuiMenuItemsEx* Collection = nullptr;
    const TMenuParams* Params = nullptr;
    std::vector<TMenuBoxItem> Items;
    int ItemIndex = -1;
    int Hover = -1;
    int Pressed = -1;
    // The entry the keys moved the selection to, until the pointer moves to
    // another entry; -1 for none.
    int KeySelected = -1;
    // The entry of the popup before this one that opened it; -1 for the top.
    int OpenedFrom = -1;
    double Width = 0;
    double Height = 0;

    // The entry drawn as the one being pointed at: the keys' selection while
    // there is one (entries with sub-entries included, which are never
    // selected), else the entry under the pointer.
    int Highlighted() const { return KeySelected >= 0 ? KeySelected : Hover; }
};

enum class TMenuKey : std::uint8_t { Character, Home, End, Left, Up, Right, Down };

class TuiMenuEx {
public:
    TuiMenuEx();
    TuiMenuEx(const TuiMenuEx&) = delete;
    TuiMenuEx& operator=(const TuiMenuEx&) = delete;

    TuiMenuItemsEx& Items() { return FItems; }
    const TuiMenuItemsEx& Items() const { return FItems; }

    TMenuParams Parameters;
    bool UseCustomMenuParams = false;
    // An item without an OnClick of its own was clicked.
    std::function<void(TuiMenuItemEx& ASender, const std::string& AMenuItemName,
                       std::uint32_t AMenuItemID)>
        OnItemsClick;
    // A popup closed; the sender is the collection it showed.
    std::function<void(TuiMenuItemsEx& ASender)> OnMenuClose;
    // The width of a text in the parameters' item font; the drawn menu sets
    // it. Until then a text counts 0.6 of the font size per character.
    std::function<double(const std::string& AText, const TMenuParams& AParams)> MeasureText;
    // Popups are cut to this height; 0 for no limit.
    double ScreenHeight = 0;

    // Opens the top level marking the item with that ID (only 0 to 2^32-1
    // can match); the form without an ID keeps the previous one.
    void ShowMainMenu(std::int64_t ASelectedMenuID);
    void ShowMainMenu();
    bool IsMenuOpen() const { return !FPopups.empty(); }
    std::int64_t SelectedMenuID() const { return FSelectedMenuID; }
    // Top level first.
    const std::vector<TMenuPopup>& Popups() const { return FPopups; }
    // The parameters a collection is drawn with.
    const TMenuParams& ParamsOf(const TuiMenuItemsEx& ACollection) const;

    // Events in popup ALevel (0 = top). AIndex -1: the mouse left the list.
    void MouseMove(int ALevel, int AIndex);
    void MouseDown(int ALevel, int AIndex);
    void MouseUp(int ALevel);
    // AChar is the typed character for TMenuKey::Character.
    void KeyDown(int ALevel, TMenuKey AKey, char32_t AChar = 0);
    // Closes every popup, from the top level down.
    void CloseMenu();

private:
    TMenuPopup BuildPopup(TuiMenuItemsEx& ACollection, int AOpenedFrom) const;
    void SetListIndex(TMenuPopup& APopup, int AIndex) const;
    void ClosePopupsFrom(std::size_t ALevel);
    void ResetOtherItemIndexes(TuiMenuItemsEx& ACollection, const TuiMenuItemsEx* AKeep);
    double PopupWidth(const TuiMenuItemsEx& ACollection, const TMenuParams& AParams) const;
    TMenuPopup* PopupAt(int ALevel);

    TuiMenuItemsEx FItems{nullptr};
    std::int64_t FSelectedMenuID = -1;
    std::vector<TMenuPopup> FPopups;
};

} // namespace qv
