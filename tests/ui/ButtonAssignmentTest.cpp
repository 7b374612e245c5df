// The assignment buttons: what each menu entry writes into a button, the
// "Click" and five-macro rules, the capture windows and the macro manager,
// captions, hints and the macro sub-menu.
#include "WindowTestKit.h"
#include "device/KeyTables.h"
#include "device/ProfileEncoding.h"
#include "device/SlotReader.h"
#include "device/VirtualKeys.h"
#include "localisation/TextCodec.h"
#include "localisation/Translate.h"
#include "profiles/FunctionTable.h"
#include "ui/FunctionMenu.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qv {
namespace {

using test::WindowFixture;

// The expected dialog records, with the title and the message joined by '|'.
const std::string kClickDialog = "Warning|At least one \"Click\" function to be retained.";
const std::string kMacroDialog = "Warning!|You can assign macros to buttons shall not exceed 5 .";

// A library of macros "M1", "M2", ... at positions 0, 1, ...
TMACROKEYINFOLIST Library(const std::vector<std::u16string>& names) {
    TMACROKEYINFOLIST list{};
    for (std::size_t k = 0; k < names.size(); ++k) {
        WriteText(list.MacroInfos[k].szMacroName, names[k]);
        list.MacroInfos[k].nMacroIndex = static_cast<std::uint16_t>(k);
        list.MacroInfos[k].MacroListCount = static_cast<std::int32_t>(k + 1);
    }
    list.nMacroInfoCount = static_cast<std::uint16_t>(names.size());
    return list;
}

// Runs over the window test kit. SetUp initialises the window, so the assignment page, its
// captions and its menu exist before each test.
class AssignmentTest : public ::testing::Test, protected WindowFixture {
protected:
    void SetUp() override { rules.InitialiseWindow(); }
    TButtonAssignment& A() { return rules.Assignment(); }
    // Edits the live configuration entry for the button tag, not a copy.
    TBUTTONFUNCINFO& Button(int tag) { return Config().ButtonFuncInfo[tag]; }
    const std::string& Caption(int tag) { return A().Controls().Captions[static_cast<std::size_t>(tag)]; }
    // The user clicks button `tag` and chooses menu entry `id`.
    void Choose(int tag, std::uint32_t id) {
        // The click records the button the menu was opened for, and the item click is then applied
        // to that button. Closing the popup first lets the choice be delivered directly by its ID.
        A().BtnSet1Click(tag);
        A().Menu().CloseMenu();
        A().uiMenuEx1ItemsClick(id);
    }
    // Replaces the profile's library and rebuilds the macro sub-menu, so the IDs of the library
    // entries exist before they are chosen.
    void UseLibrary(const std::vector<std::u16string>& names) {
        dm->FCurrentProfileInfo.MacroKeyInfoList = Library(names);
        A().BuildMacroSubmenu();
    }
    std::u16string MacroName(int tag) { return ReadText(Button(tag).MacroKeyInfo.szMacroName); }
};

TEST_F(AssignmentTest, TheLastClickButtonKeepsItsFunction) {
    // Only entry 0 is "Click" in the factory profile: even "Click" itself is refused,
    // before any capture window opens.
    for (const std::uint32_t id : {1u, 2u, 6u, 18u}) {
        // Cleared before each choice, to show that even a refused choice sets the flag.
        rules.Shared().SettingsChanged = false;
        Choose(0, id);
        EXPECT_EQ(host.Dialogs.back(), kClickDialog) << id;
        EXPECT_EQ(Button(0).FunctionIndex, kFunctionIndexClick);
        EXPECT_TRUE(rules.Shared().SettingsChanged) << "every report of the menu sets it";
    }
    // The refusal for entry 6 comes before its key capture, so no capture window opens.
    EXPECT_EQ(host.CaptureWindows, 0);
    // Making button 1 a Click raises the count to two, which frees button 0 to take another
    // function.
    Choose(1, 1);
    EXPECT_EQ(Button(1).FunctionIndex, kFunctionIndexClick);
    EXPECT_EQ(A().CountClickButtons(), 2);
    Choose(0, 12);
    EXPECT_EQ(Button(0).FunctionIndex, kFunctionIndexDPISwitch);
    // The change reaches the stored profile for slot 0, not just the live configuration.
    EXPECT_EQ(Stored(0)->ConfigInfo.ButtonFuncInfo[0].FunctionIndex, kFunctionIndexDPISwitch);
    // Only the four refusals opened dialogs; the later choices succeeded silently.
    EXPECT_EQ(host.Dialogs.size(), 4u);
}

struct FixedEntryCase {
    std::uint32_t id;
    int functionIndex;
    int functionType;
    int functionCode;
    const char* caption;
    const char* hint;
};

// Each row gives a menu ID, the index, type and code it must write, its caption, and its hover
// hint. The hint is empty for entries without key text.
class FixedEntries : public AssignmentTest, public ::testing::WithParamInterface<FixedEntryCase> {};

TEST_P(FixedEntries, WriteTheirRow) {
    const FixedEntryCase& c = GetParam();
    const int tag = 2;
    // A key preset here shows that a fixed entry overwrites only its own fields.
    Button(tag).SingleKey = {kVirtualKeyA, 0};
    Choose(tag, c.id);
    const TBUTTONFUNCINFO& e = Button(tag);
    EXPECT_EQ(e.FunctionIndex, c.functionIndex);
    EXPECT_EQ(e.FunctionType, c.functionType);
    EXPECT_EQ(e.FunctionCode, c.functionCode);
    EXPECT_EQ(e.MenuID, static_cast<int>(c.id));
    EXPECT_EQ(Caption(tag), c.caption);
    // The hint is produced on hover, so the button must be entered before it is read.
    A().BtnSet1MouseEnter(tag);
    EXPECT_EQ(A().Controls().Hints[tag], c.hint);
    // The data of the previous function stays in the entry.
    EXPECT_EQ(e.SingleKey.nKeyValue1, kVirtualKeyA);
    // The choice also reaches the current profile's configuration.
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[tag].FunctionIndex, c.functionIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Menu, FixedEntries,
    ::testing::Values(FixedEntryCase{1, 0, 1, 1, "Click", ""},
                      FixedEntryCase{4, 3, 1, 5, "Forward", ""},
                      FixedEntryCase{5, 4, 1, 4, "Backward", ""},
                      FixedEntryCase{801, 7, 3, 15, "Cut", "Ctrl+X"},
                      FixedEntryCase{808, 14, 3, 15, "Save", "Ctrl+S"},
                      FixedEntryCase{901, 15, 3, 15, "Switch Window", "Alt+TAB"},
                      FixedEntryCase{906, 20, 3, 15, "Lock PC", "WIN+L"},
                      FixedEntryCase{1001, 21, 10, 14, "Play/Pause", ""},
                      FixedEntryCase{1007, 27, 10, 14, "Mute", ""},
                      FixedEntryCase{1008, 28, 11, 19, "Mute(Microphone)", ""},
                      FixedEntryCase{12, 30, 0, 8, "DPI Switch", ""},
                      FixedEntryCase{14, 32, 11, 19, "Macro Record", ""},
                      FixedEntryCase{15, 33, 0, 10, "DPI +", ""},
                      FixedEntryCase{16, 34, 0, 9, "DPI -", ""},
                      FixedEntryCase{17, 35, 1, 13, "Profile Switch", ""},
                      FixedEntryCase{18, 36, 10, 14, "Disable", ""}),
    [](const auto& info) { return "Id" + std::to_string(info.param.id); });

TEST_F(AssignmentTest, FixedEntriesCarryTheirData) {
    // Entry 1005 takes the media code at table position 4 and clears the modifier. Disable (18)
    // then zeroes both key values.
    Button(2).HidCode = {1, 2, 3};
    Choose(2, 1005);
    THID_CODE_INFO volumeUp{};
    ASSERT_TRUE(GetMediaHIDCode(4, volumeUp));
    EXPECT_EQ(Button(2).HidCode.nKeyValue1, volumeUp.nKeyValue1);
    EXPECT_EQ(Button(2).HidCode.nKeyValue2, volumeUp.nKeyValue2);
    EXPECT_EQ(Button(2).HidCode.nModifier, 0);
    Choose(2, 18);
    EXPECT_EQ(Button(2).HidCode.nKeyValue1, 0);
    EXPECT_EQ(Button(2).HidCode.nKeyValue2, 0);
    Choose(5, 1008);
    // Masks hold one bit per button tag, eight to a byte. Tag 5 sets bit 5 of byte 0, and tag 8
    // sets bit 0 of byte 1.
    EXPECT_EQ(Button(5).ButtonMask[0], 1 << 5);
    Choose(8, 14);
    EXPECT_EQ(Button(8).ButtonMask[1], 1);
    // Entries no menu entry chooses change nothing: the sub-menu parents among them.
    const TBUTTONFUNCINFO before = Button(2);
    // 0, the sub-menu parents, IDs just past each group and an ID with the top bit set must all
    // leave the entry byte for byte as it was.
    for (const std::uint32_t id : {0u, 8u, 11u, 19u, 809u, 1009u, 0x80000000u})
        Choose(2, id);
    EXPECT_EQ(std::memcmp(&before, &Button(2), sizeof before), 0);
}

TEST_F(AssignmentTest, SingleKeyTakesTheCapturedKeyOnlyWhenConfirmed) {
    host.CapturedKey = TSINGLEKEYINFO{kVirtualKeyRightControl, 1};
    // A cancelled capture keeps Right Click but still marks the settings as changed.
    host.CaptureResult = kDialogCancel;
    Choose(1, 6);
    EXPECT_EQ(Button(1).FunctionIndex, kFunctionIndexRightClick);
    EXPECT_TRUE(rules.Shared().SettingsChanged);

    // On OK, the captured key and its extended flag are stored. The caption is the key's
    // description, and the hint repeats it.
    host.CaptureResult = kDialogOK;
    Choose(1, 6);
    EXPECT_EQ(Button(1).FunctionIndex, kFunctionIndexSingleKey);
    EXPECT_EQ(Button(1).FunctionType, kFunctionTypeSingleKey);
    EXPECT_EQ(Button(1).FunctionCode, kFunctionCodeSingleKey);
    EXPECT_EQ(Button(1).SingleKey.nKeyValue1, kVirtualKeyRightControl);
    EXPECT_EQ(Button(1).SingleKey.nKey1Extended, 1);
    EXPECT_EQ(Caption(1), KeyDescriptionOf(kVirtualKeyRightControl, 1));
    A().BtnSet1MouseEnter(1);
    EXPECT_EQ(A().Controls().Hints[1], Caption(1));

    // Another function keeps the key's bytes.
    Choose(1, 12);
    EXPECT_EQ(Button(1).SingleKey.nKeyValue1, kVirtualKeyRightControl);
    EXPECT_EQ(host.CaptureWindows, 2);
}

TEST_F(AssignmentTest, ComboKeyCaptionIsCutPastTwelveCharacters) {
    // Ctrl plus Shift gives modifier 6. The caption keeps 9 characters and adds "...", so
    // "Ctrl+Shift+F10" (14 characters) becomes 12.
    host.CapturedCombo = TCOMBOKEYINFO{kVirtualKeyF10, 0, 0, 0, kModifierCtrl | kModifierShift};
    Choose(3, 7);
    EXPECT_EQ(Button(3).FunctionIndex, kFunctionIndexComboKey);
    EXPECT_EQ(Button(3).FunctionType, kFunctionTypeCombo);
    EXPECT_EQ(Button(3).ComboKey.nModifier, 6);
    EXPECT_EQ(Caption(3), "Ctrl+Shif...");
    A().BtnSet1MouseEnter(3);
    EXPECT_EQ(A().Controls().Hints[3], "Ctrl+Shift+F10");

    host.CapturedCombo = TCOMBOKEYINFO{kVirtualKeyA, 0, 0, 0, kModifierCtrl | kModifierShift};
    Choose(3, 7);
    // "Ctrl+Shift+A" is exactly 12 characters, so it is not cut.
    EXPECT_EQ(Caption(3), "Ctrl+Shift+A");

    // A cancelled combo capture keeps the key captured before it.
    host.CaptureResult = kDialogCancel;
    host.CapturedCombo = TCOMBOKEYINFO{kVirtualKeyF10, 0, 0, 0, 0};
    Choose(3, 7);
    EXPECT_EQ(Button(3).ComboKey.nKeyValue1, kVirtualKeyA);
}

TEST_F(AssignmentTest, AtMostFiveDifferentMacrosSitOnButtons) {
    UseLibrary({u"M1", u"M2", u"M3", u"M4", u"M5", u"M6"});
    // The factory "Macro Play" on entry 6 carries index 0, the same as M1.
    for (int p = 0; p < 5; ++p) {
        Choose(p + 1, static_cast<std::uint32_t>(kMenuIDFirstLibraryMacro + p));
        EXPECT_EQ(Button(p + 1).FunctionIndex, kFunctionIndexMacro);
        EXPECT_EQ(Button(p + 1).FunctionCode, kFunctionCodeMacro);
        EXPECT_EQ(Button(p + 1).MacroKeyInfo.nMacroIndex, p);
        EXPECT_EQ(Caption(p + 1), "Macro #" + std::to_string(p + 1));
    }
    EXPECT_TRUE(host.Dialogs.empty());
    EXPECT_EQ(A().CurrentMacro(), 4);
    const TBUTTONFUNCINFO before = Button(7);
    // A sixth distinct index is refused, and button 7 stays byte for byte as it was.
    Choose(7, kMenuIDFirstLibraryMacro + 5);
    EXPECT_EQ(host.Dialogs.back(), kMacroDialog);
    EXPECT_EQ(std::memcmp(&before, &Button(7), sizeof before), 0);
    // A macro already on a button does not count again.
    Choose(7, kMenuIDFirstLibraryMacro + 2);
    EXPECT_EQ(MacroName(7), u"M3");
    A().BtnSet1MouseEnter(7);
    EXPECT_EQ(A().Controls().Hints[7], "Macro #3 <M3 >");
    EXPECT_EQ(host.Dialogs.size(), 1u);
    // A position the library does not hold has no entry.
    Choose(8, kMenuIDFirstLibraryMacro + 6);
    EXPECT_EQ(Button(8).FunctionIndex, kFunctionIndexDPISwitch);
}

TEST_F(AssignmentTest, MacroPlayCountsAsIndexFourAndIsNeverRefused) {
    UseLibrary({u"M1", u"M2", u"M3", u"M4", u"M5", u"M6"});
    // Macro Play stores kMacroPlayIndex but names the library's first macro.
    Choose(1, 13);
    EXPECT_EQ(Button(1).FunctionIndex, kFunctionIndexMacroPlay);
    EXPECT_EQ(Button(1).MacroKeyInfo.nMacroIndex, kMacroPlayIndex);
    EXPECT_EQ(MacroName(1), u"M1");
    EXPECT_EQ(Caption(1), "Macro Play");
    for (int p = 0; p < 3; ++p)
        Choose(p + 2, static_cast<std::uint32_t>(kMenuIDFirstLibraryMacro + p + 1));
    // Indexes now 0 (entry 6), 4, 1, 2, 3: five; a sixth is refused, Macro Play is not.
    EXPECT_EQ(A().CountAssignedMacros(), 5);
    Choose(7, kMenuIDFirstLibraryMacro + 5);
    EXPECT_EQ(host.Dialogs.back(), kMacroDialog);
    host.Dialogs.clear();
    // At five, Macro Play is still accepted without a dialog.
    Choose(8, 13);
    EXPECT_TRUE(host.Dialogs.empty());
}

TEST_F(AssignmentTest, MacroSubmenuListsTheLibrary) {
    UseLibrary({u"Fire", u"Run", u"Jump"});
    // The reference is kept across the second UseLibrary, so the rebuild must refill this same
    // sub-menu.
    const TuiMenuItemsEx& macros = A().Menu().Items().Item(kMacroMenuPosition).SubItems();
    ASSERT_EQ(macros.Count(), 4);
    // The manager is always first, at 1101. The macros follow in library order from 1102, each
    // captioned with its 1-based position and its name.
    const std::vector<std::pair<std::uint32_t, std::string>> expected{
        {1101, "Macro Manager"}, {1102, "Macro #1 <Fire>"}, {1103, "Macro #2 <Run>"},
        {1104, "Macro #3 <Jump>"}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(macros.Item(i).ItemID(), expected[static_cast<std::size_t>(i)].first);
        EXPECT_EQ(macros.Item(i).Caption, expected[static_cast<std::size_t>(i)].second);
    }
    // An empty library leaves only the manager entry.
    UseLibrary({});
    ASSERT_EQ(macros.Count(), 1);
    EXPECT_EQ(macros.Item(0).ItemID(), 1101u);
}

// Whatever count a profile stores (7 at the factory, anything in a file),
// the refresh shows all nine buttons of the page.
TEST_F(AssignmentTest, CaptionRefreshCoversTheNineButtons) {
    // All nine tags have captions after initialisation, including those past the factory count.
    for (int tag = 0; tag < kAssignButtonCount; ++tag)
        EXPECT_FALSE(Caption(tag).empty());
    EXPECT_EQ(Caption(1), "Right Click");
    EXPECT_EQ(Caption(3), KeyDescriptionOf(0xA2, 0));
    EXPECT_EQ(Caption(6), "Macro Play");
    EXPECT_EQ(Caption(8), "DPI Switch");
    // A count below nine, one above and a negative one. Each must still refresh tags 1 and 8. The
    // menu IDs are restored afterwards, so each pass starts from the factory state.
    for (const int count : {7, 40, -3}) {
        rules.Assignment().ResetCaptions();
        Button(1).MenuID = 17;
        Button(8).MenuID = 17;
        Config().ButtonCount = count;
        A().RefreshButtonCaptions();
        EXPECT_EQ(Caption(1), "Profile Switch") << count;
        EXPECT_EQ(Caption(8), "Profile Switch") << count;
        Button(1).MenuID = 2;
        Button(8).MenuID = 12;
    }
}

TEST_F(AssignmentTest, TheMenuOpensOnTheButtonsEntryAndReportsTheChoice) {
    Button(1).MenuID = 2;
    A().BtnSet1Click(1);
    EXPECT_EQ(A().PlaceButtonTag(), 1);
    TuiMenuEx& menu = A().Menu();
    ASSERT_TRUE(menu.IsMenuOpen());
    // MenuID 2 shows its check mark on item 1 of the first popup.
    EXPECT_TRUE(menu.Popups()[0].Items[1].ShowsCheckMark);
    rules.Shared().SettingsChanged = false;
    // Item 11 of popup 0 is DPI Switch, so this move, press and release act as the user's pick.
    menu.MouseMove(0, 11); // "DPI Switch"
    menu.MouseDown(0, 11);
    menu.MouseUp(0);
    EXPECT_FALSE(menu.IsMenuOpen());
    EXPECT_EQ(Button(1).FunctionIndex, kFunctionIndexDPISwitch);
    EXPECT_TRUE(rules.Shared().SettingsChanged);
    // Tag 9 is past the nine buttons, so the recorded button stays 1.
    A().BtnSet1Click(9);
    EXPECT_EQ(A().PlaceButtonTag(), 1);
}

TEST_F(AssignmentTest, ALanguageChangeShowsTheButtonsAndMenuInIt) {
    UseLibrary({u"Fire"});
    // Steps through the language list until "0804" is active; the assertion below catches a list
    // without it.
    for (int item = 0; item < static_cast<int>(rules.Controls().LanguageItems.size()); ++item) {
        rules.PopBoxLanguageChange(item);
        if (language.Lang() == "0804")
            break;
    }
    ASSERT_EQ(language.Lang(), "0804");
    EXPECT_EQ(Caption(1), Translate("Right Click"));
    EXPECT_NE(Caption(1), "Right Click");
    const TuiMenuEx& menu = A().Menu();
    // Only the word "Macro" is translated. The number and the macro's name are placed around it
    // unchanged.
    EXPECT_EQ(menu.Items().Item(kMacroMenuPosition).SubItems().Item(1).Caption,
              Translate("Macro") + " #1 <Fire>");
    // The language change also switches the menu's font family.
    EXPECT_EQ(menu.Parameters.ItemFontFamily, "\u9ed1\u4f53");
}

// --- The macro manager ---

class MacroManagerTest : public AssignmentTest {
protected:
    // Besides the factory Macro Play on entry 6, button 1 carries M2 and button 2 carries M3.
    void SetUp() override {
        AssignmentTest::SetUp();
        UseLibrary({u"M1", u"M2", u"M3"});
        Choose(1, kMenuIDFirstLibraryMacro + 1); // M2
        Choose(2, kMenuIDFirstLibraryMacro + 2); // M3
    }
    // The manager replaces the library by `names` and closes on `index`.
    void ManagerGives(int result, std::vector<std::u16string> names, int index, bool refresh = false) {
        // The stub overwrites the list it is given with names and reports the result, the selected
        // index and the refresh flag. Capturing by value keeps names alive after ManagerGives
        // returns.
        host.MacroManager = [=](TMACROKEYINFOLIST& list, int) {
            list = Library(names);
            return TMacroManagerOutcome{result, index, refresh};
        };
    }
};

// The stub overwrote its list, yet the profile's library is byte for byte unchanged, so the
// manager is handed a copy. It is opened once, for tag 2, with the macro path.
TEST_F(MacroManagerTest, OpensOnTheButtonsMacroWithACopy) {
    ManagerGives(kDialogCancel, {}, 1);
    const auto before = dm->FCurrentProfileInfo.MacroKeyInfoList;
    Choose(2, kMenuIDMacroManager);
    ASSERT_EQ(host.MacroManagerOpened.size(), 1u);
    EXPECT_EQ(host.MacroManagerOpened[0].first, 2);
    EXPECT_EQ(host.MacroManagerOpened[0].second.string(), rules.MacroPath());
    EXPECT_EQ(std::memcmp(&before, &dm->FCurrentProfileInfo.MacroKeyInfoList, sizeof before), 0);
    EXPECT_EQ(MacroName(2), u"M3");
    EXPECT_EQ(A().CurrentMacro(), 1);
    EXPECT_TRUE(rules.Shared().SettingsChanged);
}

// Button 3 takes index 2, M4, at menu 1104. The other buttons are relinked by name: M2 moves to
// position 0 (1102, "Macro #1") and M3 to position 1 (1103). The sub-menu is rebuilt as the
// manager plus three macros.
TEST_F(MacroManagerTest, OKGivesTheButtonTheSelectedMacroAndRelinksTheOthers) {
    // M1 deleted: M2 and M3 move up, a new M4 is selected.
    ManagerGives(kDialogOK, {u"M2", u"M3", u"M4"}, 2);
    Choose(3, kMenuIDMacroManager);
    EXPECT_EQ(dm->FCurrentProfileInfo.MacroKeyInfoList.nMacroInfoCount, 3);
    EXPECT_EQ(MacroName(3), u"M4");
    EXPECT_EQ(Button(3).MenuID, 1104);
    EXPECT_EQ(MacroName(1), u"M2");
    EXPECT_EQ(Button(1).MenuID, 1102);
    EXPECT_EQ(Button(1).MacroKeyInfo.nMacroIndex, 0);
    EXPECT_EQ(Caption(1), "Macro #1");
    EXPECT_EQ(Button(2).MenuID, 1103);
    EXPECT_EQ(Caption(3), "Macro #3");
    // Macro Play on entry 6 plays the library's first macro.
    EXPECT_EQ(ReadText(Button(6).MacroKeyInfo.szMacroName), u"M2");
    EXPECT_EQ(Button(6).MacroKeyInfo.nMacroIndex, 0);
    EXPECT_EQ(A().Menu().Items().Item(kMacroMenuPosition).SubItems().Count(), 4);
}

// The ninth button lies past the factory ButtonCount of 7: it follows its
// macro too, and the mouse gets that macro in the block the entry names.
TEST_F(MacroManagerTest, TheNinthButtonFollowsItsMacroToTheMouse) {
    UseLibrary({u"M1", u"M2", u"M3", u"M4"});
    // Each macro one delay of its own length, so that a block shows whose it is.
    TMACROKEYINFOLIST& library = dm->FCurrentProfileInfo.MacroKeyInfoList;
    for (int k = 0; k < 4; ++k) {
        TMACROKEY& delay = library.MacroInfos[k].MacroList[0];
        delay.nKeyType = 6;
        delay.SetValue(static_cast<std::uint16_t>(100 * (k + 1)));
        library.MacroInfos[k].MacroListCount = 1;
    }
    Choose(8, kMenuIDFirstLibraryMacro + 3); // M4
    // M1 deleted in the manager: the others move up; the button chosen gets M2.
    host.MacroManager = [](TMACROKEYINFOLIST& list, int) {
        std::copy(list.MacroInfos + 1, list.MacroInfos + list.nMacroInfoCount, list.MacroInfos);
        --list.nMacroInfoCount;
        for (int k = 0; k < list.nMacroInfoCount; ++k)
            list.MacroInfos[k].nMacroIndex = static_cast<std::uint16_t>(k);
        return TMacroManagerOutcome{kDialogOK, 0, false};
    };
    Choose(3, kMenuIDMacroManager);
    EXPECT_EQ(MacroName(8), u"M4");
    // M4 is now at position 2, so its index, menu ID and caption all move to the third macro.
    EXPECT_EQ(Button(8).MacroKeyInfo.nMacroIndex, 2);
    EXPECT_EQ(Button(8).MenuID, kMenuIDFirstLibraryMacro + 2);
    EXPECT_EQ(Caption(8), "Macro #3");

    // Apply, then run the queued work. The device bytes must then read back without error before
    // they are decoded.
    rules.BtnApplyClick();
    queue.RunAll();
    TDeviceBytes bytes;
    ASSERT_EQ(ReadDeviceBytes(hid, bytes), 0u);
    const TDecodedSlot slot = DecodeDeviceBytes(bytes).Slots[0];
    // The button's device entry names its macro block in its first parameter. That block must hold
    // the single 400 ms delay, which only M4 has.
    const TDecodedEntry& entry = slot.Entries.at(static_cast<std::size_t>(DeviceEntryOfButton(8)));
    EXPECT_EQ(entry.FunctionCode, kFunctionCodeMacro);
    const auto block = std::find_if(slot.Macros.begin(), slot.Macros.end(),
                                    [&](const TDecodedMacro& m) { return m.Block == entry.Params[0]; });
    ASSERT_NE(block, slot.Macros.end());
    ASSERT_EQ(block->Actions.size(), 1u);
    EXPECT_EQ(block->Actions[0].Kind, 6);
    EXPECT_EQ(block->Actions[0].Value * kDeviceDelayUnitMs, 400);
}

TEST_F(MacroManagerTest, ButtonsOfDeletedOrRenamedMacrosBecomeDisable) {
    // M2 and M3 are gone from the new library, so the buttons that held them become Disable.
    // Button 4 takes the selected M1.
    ManagerGives(kDialogOK, {u"M1", u"Other"}, 0);
    Choose(4, kMenuIDMacroManager);
    EXPECT_EQ(MacroName(4), u"M1");
    for (const int tag : {1, 2}) {
        EXPECT_EQ(Button(tag).FunctionIndex, kFunctionIndexDisable) << tag;
        EXPECT_EQ(Button(tag).FunctionCode, kFunctionCodeConsumerKey);
        EXPECT_EQ(Button(tag).MenuID, 0);
        EXPECT_EQ(Caption(tag), "Disable");
    }
}

TEST_F(MacroManagerTest, AnEmptyLibraryLeavesTheButtonDisabled) {
    // Index -1 selects nothing, so the chosen button is disabled along with every macro button.
    ManagerGives(kDialogOK, {}, -1);
    Choose(3, kMenuIDMacroManager);
    EXPECT_EQ(Button(3).FunctionIndex, kFunctionIndexDisable);
    EXPECT_EQ(Button(3).MenuID, 0);
    EXPECT_EQ(Button(1).FunctionIndex, kFunctionIndexDisable);
    EXPECT_EQ(A().Menu().Items().Item(kMacroMenuPosition).SubItems().Count(), 1);
}

TEST_F(MacroManagerTest, RefreshWithoutOKKeepsTheLibraryButFollowsIt) {
    // Cancel with refresh set discards the stub's list but applies the selected index 0 to the
    // kept library, so button 3 gets M1.
    ManagerGives(kDialogCancel, {u"X"}, 0, true);
    Choose(3, kMenuIDMacroManager);
    EXPECT_EQ(dm->FCurrentProfileInfo.MacroKeyInfoList.nMacroInfoCount, 3);
    EXPECT_EQ(MacroName(3), u"M1");
}

TEST_F(MacroManagerTest, TheLimitStillHoldsAndTheNewLibraryStays) {
    UseLibrary({u"M1", u"M2", u"M3", u"M4", u"M5", u"M6", u"M7"});
    Choose(3, kMenuIDFirstLibraryMacro + 3);
    Choose(4, kMenuIDFirstLibraryMacro + 4);
    // On buttons: 0 (Macro Play), 1, 2, 3, 4. Choosing M6 in the manager is a sixth.
    ManagerGives(kDialogOK, {u"M1", u"M2", u"M3", u"M4", u"M5", u"M6", u"M7", u"M8"}, 5);
    const TBUTTONFUNCINFO before = Button(5);
    Choose(5, kMenuIDMacroManager);
    EXPECT_EQ(host.Dialogs.back(), kMacroDialog);
    EXPECT_EQ(std::memcmp(&before, &Button(5), sizeof before), 0);
    // The refused assignment does not undo the library the manager returned.
    EXPECT_EQ(dm->FCurrentProfileInfo.MacroKeyInfoList.nMacroInfoCount, 8);
}

} // namespace
} // namespace qv
