// The function menu without its drawing: item names and IDs, the entries
// and look of the button menu, the marked entry, what the mouse and the
// keyboard do, and the popups' sizes.
#include "ui/FunctionMenu.h"
#include "ui/MenuPlacement.h"
#include "ui/uiMenuEx.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace qv {
namespace {

class MenuTest : public ::testing::Test {
protected:
    // Every test starts from the built function menu. Clicks are recorded as "name:id", and each
    // collection whose popup closes is recorded as a pointer.
    void SetUp() override {
        BuildFunctionMenu(menu);
        menu.OnItemsClick = [this](TuiMenuItemEx&, const std::string& name, std::uint32_t id) {
            clicks.push_back(name + ":" + std::to_string(id));
        };
        menu.OnMenuClose = [this](TuiMenuItemsEx& sender) { closed.push_back(&sender); };
    }
    // at() throws when no popup is open at that level, so a missing sub-menu fails the test
    // instead of reading past the end.
    const TMenuPopup& Popup(int level) { return menu.Popups().at(static_cast<std::size_t>(level)); }
    TuiMenuItemsEx& Top() { return menu.Items(); }
    // MouseUp takes only the level, so the release applies to the entry the pointer last moved to.
    // That is why the pointer is moved before pressing.
    void Click(int level, int index) {
        menu.MouseMove(level, index);
        menu.MouseDown(level, index);
        menu.MouseUp(level);
    }

    TuiMenuEx menu;
    std::vector<std::string> clicks;
    std::vector<TuiMenuItemsEx*> closed;
};

TEST_F(MenuTest, ItemsAreNamedAndNumberedByTheirCollection) {
    TuiMenuEx bare;
    TuiMenuItemsEx& top = bare.Items();
    for (int i = 0; i < 3; ++i)
        top.Add();
    // A top entry's ID is its position plus one. A sub-entry's ID is its parent's ID times 100
    // plus its own position plus one: entry 1 (ID 2) gives 202 and then 20201. Clear restarts that
    // count at 201.
    EXPECT_EQ(top.Item(2).Name(), "Item3");
    EXPECT_EQ(top.Item(2).ItemID(), 3u);
    TuiMenuItemsEx& sub = top.Item(1).SubItems();
    sub.Add();
    sub.Add();
    EXPECT_EQ(sub.Item(1).ItemID(), 202u);
    EXPECT_EQ(sub.Item(1).SubItems().Add().ItemID(), 20201u);
    sub.Clear();
    EXPECT_EQ(sub.Add().ItemID(), 201u) << "names are given afresh from Item1";
    top.SetItemCheckedState(0, true);
    // The top level has only three items, so position 7 is out of range. The test checks only that
    // position 0 is marked.
    top.SetItemCheckedState(7, true);
    EXPECT_TRUE(top.Item(0).Checked);
}

TEST_F(MenuTest, TheButtonMenuHasItsEntriesAndLook) {
    // The entry IDs follow the same rule as above. "Disable" at position 17 has ID 18, and the
    // first sub-entry of position 7 (ID 8) has ID 801.
    ASSERT_EQ(Top().Count(), kFunctionMenuEntryCount);
    EXPECT_EQ(Top().Item(0).Caption, "Click");
    EXPECT_EQ(Top().Item(17).Caption, "Disable");
    EXPECT_EQ(Top().Item(17).ItemID(), 18u);
    const std::vector<std::pair<int, int>> subCounts{{7, 8}, {8, 6}, {9, 8}, {10, 1}};
    for (const auto& [position, count] : subCounts)
        EXPECT_EQ(Top().Item(position).SubItems().Count(), count) << position;
    EXPECT_EQ(Top().Item(7).SubItems().Item(0).ItemID(), 801u);
    EXPECT_EQ(Top().Item(9).SubItems().Item(7).Caption, "Mute(Microphone)");
    EXPECT_EQ(Top().Item(9).SubItems().Item(7).ItemID(), 1008u);
    EXPECT_EQ(Top().Item(10).SubItems().Item(0).ItemID(), 1101u);

    // These are the fixed look values that BuildFunctionMenu sets. The popups use them only
    // because UseCustomMenuParams is on.
    EXPECT_TRUE(menu.UseCustomMenuParams);
    const TMenuParams& p = menu.Parameters;
    EXPECT_EQ(p.BGFill.Colour, 0xFA000000u);
    EXPECT_EQ(p.ItemNormalFill.Kind, TMenuBrushKind::None);
    ASSERT_EQ(p.ItemOverFill.Stops.size(), 4u);
    EXPECT_EQ(p.ItemOverFill.Stops[1].Colour, 0xFFAF0E00u);
    EXPECT_DOUBLE_EQ(p.ItemOverFill.Stops[2].Offset, 0.509);
    EXPECT_DOUBLE_EQ(p.ItemDownFill.StartX, 0.5);
    EXPECT_EQ(p.ItemDownFill.Stops[3].Colour, 0x46AA0000u);
    EXPECT_EQ(p.ItemCheckFill.Colour, 0xFF0093AAu);
    EXPECT_EQ(p.ItemFontFamily, "Verdana");
    EXPECT_EQ(p.ItemFontPoints, 13);
    EXPECT_EQ(p.ItemHeight, 25);
    EXPECT_EQ(p.ItemWidth, 150);
    EXPECT_FALSE(p.MenuShowSelectedState);
}

TEST_F(MenuTest, OnlyTheEntryWithTheGivenIDCarriesTheCheckMark) {
    struct Case {
        std::int64_t id;
        int marked; // position on the top level, -1 for none
    };
    // Only the top entry whose ID equals the given one is marked: 7 marks position 6 and 18 marks
    // position 17. The value 2^32 + 7 marks nothing, so the ID is not cut to 32 bits to match 7.
    for (const Case c : {Case{7, 6}, Case{18, 17}, Case{0, -1}, Case{99, -1}, Case{-1, -1},
                         Case{(std::int64_t{1} << 32) + 7, -1}}) {
        menu.ShowMainMenu(c.id);
        const TMenuPopup& top = Popup(0);
        for (int i = 0; i < static_cast<int>(top.Items.size()); ++i)
            EXPECT_EQ(top.Items[static_cast<std::size_t>(i)].ShowsCheckMark, i == c.marked)
                << c.id << " at " << i;
    }
    // A sub-entry is marked in its sub-menu, which keeps the ID of the last call.
    menu.ShowMainMenu(802);
    // Called without an argument, the menu keeps 802 from the call before. Hovering position 7 (ID
    // 8) opens its sub-menu with entry 1 (ID 802) marked and selected.
    menu.ShowMainMenu();
    menu.MouseMove(0, 7);
    ASSERT_EQ(menu.Popups().size(), 2u);
    EXPECT_TRUE(Popup(1).Items[1].ShowsCheckMark);
    EXPECT_EQ(Popup(1).ItemIndex, 1);
    EXPECT_EQ(Popup(1).OpenedFrom, 7);
}

// Hovering an entry with sub-entries opens them as popup 1. Moving to an entry without sub-entries
// closes that popup and reports its collection through OnMenuClose. Moving to -1 clears the hover.
TEST_F(MenuTest, HoverOpensAndClosesSubMenus) {
    menu.ShowMainMenu(1);
    menu.MouseMove(0, 8); // "Advanced"
    ASSERT_EQ(menu.Popups().size(), 2u);
    EXPECT_EQ(Popup(1).Collection, &Top().Item(8).SubItems());
    menu.MouseMove(1, 2);
    EXPECT_EQ(Popup(1).Hover, 2);
    menu.MouseMove(0, 3); // "Forward": no sub-menu
    EXPECT_EQ(menu.Popups().size(), 1u);
    EXPECT_EQ(closed, std::vector<TuiMenuItemsEx*>{&Top().Item(8).SubItems()});
    menu.MouseMove(0, -1);
    EXPECT_EQ(Popup(0).Hover, -1);
}

TEST_F(MenuTest, ClickingAnEntryWithSubEntriesDoesNothing) {
    menu.ShowMainMenu(1);
    // "Media" has sub-entries, so the click only leaves its sub-menu open. OnItemsClick does not
    // run.
    Click(0, 9); // "Media"
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(menu.IsMenuOpen());
    EXPECT_EQ(menu.Popups().size(), 2u);
}

TEST_F(MenuTest, ReleasingOnAnotherEntryClosesWithoutExecuting) {
    menu.ShowMainMenu(1);
    menu.MouseMove(0, 2);
    menu.MouseDown(0, 2);
    menu.MouseMove(0, 4);
    menu.MouseUp(0);
    EXPECT_FALSE(menu.IsMenuOpen());
    EXPECT_TRUE(clicks.empty());
}

// The third sub-entry of position 7 has the default name "Item3" and ID 803, which is 8*100+3.
// Both open popups are reported as closed.
TEST_F(MenuTest, AClickExecutesTheEntryAndClosesEveryPopup) {
    menu.ShowMainMenu(1);
    menu.MouseMove(0, 7);
    Click(1, 2); // "Paste"
    EXPECT_EQ(clicks, std::vector<std::string>{"Item3:803"});
    EXPECT_FALSE(menu.IsMenuOpen());
    EXPECT_EQ(closed.size(), 2u);
    // The clicked collection keeps its position, every other one is reset.
    EXPECT_EQ(Top().Item(7).SubItems().ItemIndex, 2);
    EXPECT_EQ(Top().ItemIndex, -1);
    // Shown again for another entry, the kept position selects without a mark.
    menu.ShowMainMenu(5);
    menu.MouseMove(0, 7);
    EXPECT_EQ(Popup(1).ItemIndex, 2);
    EXPECT_FALSE(Popup(1).Items[2].ShowsCheckMark);
    // An item's own handler runs instead of the menu's.
    int own = 0;
    // Once an item has its own OnClick, that handler runs and OnItemsClick is skipped, so clicks
    // stays at one entry.
    Top().Item(0).OnClick = [&](TuiMenuItemEx&) { ++own; };
    menu.ShowMainMenu(1);
    Click(0, 0);
    EXPECT_EQ(own, 1);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(MenuTest, KeysMoveTheSelectionAndNeverExecute) {
    menu.ShowMainMenu(2);
    struct Step {
        TMenuKey key;
        char32_t ch;
        int expected;
    };
    // Showing the menu for ID 2 selects position 1. Right moves down like Down does and Left stays
    // at 0. Neither Down nor End moves past 17, and the selection does not wrap. A letter that
    // matches no caption, such as 'z', leaves the selection where it was.
    const Step steps[] = {
        {TMenuKey::Down, 0, 2},       {TMenuKey::Right, 0, 3},     {TMenuKey::Up, 0, 2},
        {TMenuKey::Home, 0, 0},       {TMenuKey::Left, 0, 0},      {TMenuKey::End, 0, 17},
        {TMenuKey::Down, 0, 17},      {TMenuKey::Character, U'd', 11},
        {TMenuKey::Character, U'M', 2}, {TMenuKey::Character, U'z', 2},
    };
    for (const Step& s : steps) {
        menu.KeyDown(0, s.key, s.ch);
        EXPECT_EQ(Popup(0).ItemIndex, s.expected) << static_cast<int>(s.key);
    }
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(menu.IsMenuOpen());
}

// The keys' selection is what shows as pointed at, "Macro" included (it has
// sub-entries, so it is never selected), until the pointer moves elsewhere.
TEST_F(MenuTest, TheKeysSelectionIsHighlighted) {
    // No entry is highlighted until the pointer moves. After the pointer rests on 5, a key moves
    // the highlight from selection 1 to 2, and the loop's further steps reach kMacroMenuPosition.
    menu.ShowMainMenu(2);
    EXPECT_EQ(Popup(0).Highlighted(), -1);
    menu.MouseMove(0, 5);
    menu.KeyDown(0, TMenuKey::Down);
    EXPECT_EQ(Popup(0).Highlighted(), 2);
    for (int i = 0; i < kMacroMenuPosition - 2; ++i)
        menu.KeyDown(0, TMenuKey::Down);
    EXPECT_EQ(Popup(0).Highlighted(), kMacroMenuPosition);
    EXPECT_EQ(menu.Popups().size(), 1u) << "keys open no sub-menu";
    // Moving again over entry 5, where the pointer already is, keeps the key's highlight. Only a
    // move to another entry, 4, takes it back.
    menu.MouseMove(0, 5);
    EXPECT_EQ(Popup(0).Highlighted(), kMacroMenuPosition) << "the pointer did not move on";
    menu.MouseMove(0, 4);
    EXPECT_EQ(Popup(0).Highlighted(), 4);
}

// A letter matches a caption's first character in either case, Cyrillic included. "б" selects "Бв"
// (position 1) and not "аб", whose first letter differs. 'B' selects "b".
TEST_F(MenuTest, TypedLettersMatchWithoutRegardToCase) {
    TuiMenuEx menu2;
    for (const char* caption : {"\xd0\xb0\xd0\xb1", "\xd0\x91\xd0\xb2", "b"}) // "аб", "Бв", "b"
        menu2.Items().Add(caption);
    menu2.ShowMainMenu(0);
    menu2.KeyDown(0, TMenuKey::Character, U'\u0431'); // "б"
    EXPECT_EQ(menu2.Popups()[0].ItemIndex, 1);
    menu2.KeyDown(0, TMenuKey::Character, U'B');
    EXPECT_EQ(menu2.Popups()[0].ItemIndex, 2);
}

TEST_F(MenuTest, PopupsAreSizedAndCutToTheScreen) {
    // Text is measured at 8 units per byte, so widths can be worked out by hand.
    menu.MeasureText = [](const std::string& text, const TMenuParams&) {
        return 8.0 * static_cast<double>(text.size());
    };
    menu.ShowMainMenu(1);
    // Eighteen entries of 25 give a height of 450. The width is the longest caption plus 100: 14*8
    // + 100 = 212.
    EXPECT_EQ(Popup(0).Height, 18 * 25);
    EXPECT_EQ(Popup(0).Items[0].Height, 25);
    // "Profile Switch" is the longest caption: 14 characters.
    EXPECT_EQ(Popup(0).Width, 14 * 8 + 100);
    menu.ScreenHeight = 300;
    menu.ShowMainMenu(1);
    // With a screen height of 300, the 450-high popup is cut to 300.
    EXPECT_EQ(Popup(0).Height, 300);
    // A 10-unit caption gives 110, which is below ItemWidth, so the width is raised to 150.
    menu.MeasureText = [](const std::string&, const TMenuParams&) { return 10.0; };
    menu.ShowMainMenu(1);
    EXPECT_EQ(Popup(0).Width, 150) << "never narrower than an entry";
}

TEST_F(MenuTest, WithoutCustomParametersTheStyleSizesApply) {
    // Without custom parameters, each entry is 40 high unless it sets its own ItemHeight. Here 40
    // + 12 = 52, and the font is Tahoma.
    TuiMenuEx plain;
    plain.Items().Add("One");
    plain.Items().Add("Two").ItemHeight = 12;
    plain.ShowMainMenu(0);
    EXPECT_EQ(plain.Popups()[0].Items[0].Height, 40);
    EXPECT_EQ(plain.Popups()[0].Height, 52);
    EXPECT_EQ(plain.Popups()[0].Params->ItemFontFamily, "Tahoma");
}

// --- Placement on the screen ---

TMenuPopup Sized(double AWidth, double AHeight, int AOpenedFrom = -1) {
    // Each test popup has four entries of 25, so a sub-menu opened from entry 2 starts 50 below
    // its parent's top. OpenedFrom -1 marks the top level.
    TMenuPopup popup;
    popup.Width = AWidth;
    popup.Height = AHeight;
    popup.OpenedFrom = AOpenedFrom;
    for (int i = 0; i < 4; ++i)
        popup.Items.push_back({"", 0, false, false, false, false, 25});
    return popup;
}

struct PlacementCase {
    const char* Title;
    double OpeningX, OpeningY;
    std::vector<std::pair<double, double>> Sizes; // the sub-menu opens from entry 2
    std::vector<std::pair<double, double>> At;    // left, top of each popup
    std::vector<double> Widths;
};

class PlacementTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(PlacementTest, PopupsStayOnTheScreen) {
    const PlacementCase& c = GetParam();
    std::vector<TMenuPopup> popups;
    for (std::size_t i = 0; i < c.Sizes.size(); ++i)
        popups.push_back(Sized(c.Sizes[i].first, c.Sizes[i].second, i == 0 ? -1 : 2));
    // Every case uses an 800x600 screen, and each rect must also lie within it on the left, right
    // and bottom.
    const TMenuRect screen{0, 0, 800, 600};
    const std::vector<TMenuRect> rects = PlacePopups(popups, c.OpeningX, c.OpeningY, screen);
    ASSERT_EQ(rects.size(), c.At.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_EQ(rects[i].Left, c.At[i].first) << "popup " << i;
        EXPECT_EQ(rects[i].Top, c.At[i].second) << "popup " << i;
        EXPECT_EQ(rects[i].Width, c.Widths[i]) << "popup " << i;
        EXPECT_GE(rects[i].Left, screen.Left);
        EXPECT_LE(rects[i].Right(), screen.Right());
        EXPECT_LE(rects[i].Bottom(), screen.Bottom());
    }
}

// Traced on that screen: a sub-menu opens at its parent's right edge (100+150 = 250) and 50 lower.
// From x 500, 650+200 passes 800, so it opens to the left at 300. A 640-wide sub-menu has 50 units
// of room on the right and 600 on the left, so it goes left to -40 and is moved to 0. A top popup
// at 790,590 moves to 800-150 and 600-450. A 500-high sub-menu would end at 650, so it rises to
// 100. A 1000-wide popup is cut to 800.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlacementTest,
    testing::Values(
        PlacementCase{"SubMenuOnTheRight", 100, 100, {{150, 450}, {200, 100}},
                      {{100, 100}, {250, 150}}, {150, 200}},
        PlacementCase{"SubMenuOnTheLeftWhereTheScreenEnds", 500, 100, {{150, 450}, {200, 100}},
                      {{500, 100}, {300, 150}}, {150, 200}},
        // A 50-unit macro name: neither side has room; the side with more
        // room takes it, moved onto the screen over its parent.
        PlacementCase{"WideSubMenuOverItsParent", 600, 0, {{150, 450}, {640, 100}},
                      {{600, 0}, {0, 50}}, {150, 640}},
        PlacementCase{"WideSubMenuOnTheRightWhereThatHasMoreRoom", 10, 0,
                      {{150, 450}, {700, 100}}, {{10, 0}, {100, 50}}, {150, 700}},
        PlacementCase{"TopLevelMovedInFromTheCorner", 790, 590, {{150, 450}},
                      {{650, 150}}, {150}},
        PlacementCase{"SubMenuMovedUpFromTheBottom", 100, 100, {{150, 450}, {200, 500}},
                      {{100, 100}, {250, 100}}, {150, 200}},
        PlacementCase{"WiderThanTheScreenIsCut", 300, 0, {{1000, 100}}, {{0, 0}}, {800}}),
    [](const auto& info) { return std::string(info.param.Title); });

} // namespace
} // namespace qv
