// A button assignment end to end on the offscreen platform: the button's
// menu, the combination typed into the capture window through the fake hook
// library, Apply, and what the virtual mouse then holds in its slot.
#include "FakeHookFactory.h"
#include "SessionFixture.h"
#include "device/KeyTables.h"
#include "device/SlotReader.h"
#include "device/VirtualKeys.h"
#include "gui/assign/AssignmentArea.h"
#include "profiles/FunctionTable.h"

#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace qv::gui {
namespace {

using test::kComboKeyPosition;
using test::kMacroPosition;
// The action kind the second test keeps when it collects key events from the decoded macro; each
// such action is compared as its State (1 for the press, 0 for the release) with its Value, the
// HID usage.
constexpr std::uint8_t kKeyboardAction = 4;

// Builds the usual session, but with the fake hook factory in place, so keys the test types with
// keys->Press and Release reach the capture windows.
class AssignEndToEnd : public test::SessionFixture {
protected:
    // The factory moves into the options, so keys points into its Library and stays valid only
    // while the session that owns the factory lives.
    void Arrange(WindowSessionOptions& AOptions) override {
        auto hooks = std::make_unique<test::FakeHookFactory>();
        keys = &hooks->Library;
        AOptions.Hooks = std::move(hooks);
    }
    // Reads the virtual mouse back through a fresh HID handle on the session's platform. A nonzero
    // result fails the test, but the bytes are still decoded.
    TDeviceState ReadMouse() {
        TuiHIDData hid(session_->Platform(), {});
        TDeviceBytes bytes;
        EXPECT_EQ(ReadDeviceBytes(hid, bytes), 0u);
        return DecodeDeviceBytes(bytes);
    }
    // Waits for the bar to show and then to hide, within 5 s each. Waiting only for it to be
    // hidden would pass at once, before the write had begun.
    void Apply() {
        Click("BtnApply");
        auto* progress = Find<QProgressBar>("ProgressBarTime");
        QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!progress->isVisible(), 5000);
        Settle();
    }

    test::FakeHookLibrary* keys = nullptr;
};

// Ctrl, Shift and S go down and come up in reverse order with rising time stamps. OK closes the
// capture window, and the assignment then lands on the fourth button.
TEST_F(AssignEndToEnd, ACombinationTypedIntoTheCaptureWindowReachesTheMouse) {
    const bool opened = WhileModalOpen(
        [this] { ChooseFromMenu("BtnSet4", {kComboKeyPosition}); },
        [this](QDialog& window) {
            EXPECT_EQ(window.objectName(), "TFrmCombo");
            keys->Press(kVirtualKeyLeftControl, false, 500);
            keys->Press(kVirtualKeyLeftShift, false, 510);
            keys->Press(kVirtualKeyS, false, 520);
            keys->Release(kVirtualKeyS, false, 530);
            keys->Release(kVirtualKeyLeftShift, false, 540);
            keys->Release(kVirtualKeyLeftControl, false, 550);
        },
        "BtnOK");
    ASSERT_TRUE(opened) << "no window opened";
    // A caption longer than 12 characters shows its first nine plus "...". With a one-letter key
    // description, "Ctrl+Shift+S" has exactly 12 and stays whole.
    const std::string text = "Ctrl+Shift+" + KeyDescriptionOf(kVirtualKeyS, 0);
    EXPECT_EQ(Find<QPushButton>("BtnSet4")->text().toStdString(),
              text.size() > 12 ? text.substr(0, 9) + "..." : text);
    // Index 3 here and Entries[3] below both belong to BtnSet4, the fourth button.
    EXPECT_EQ(Config().ButtonFuncInfo[3].FunctionIndex, kFunctionIndexComboKey);

    Apply();
    const TDeviceState mouse = ReadMouse();
    const TDecodedSlot& slot = mouse.Slots[0];
    ASSERT_GT(slot.Entries.size(), 3u);
    EXPECT_EQ(slot.Entries[3].FunctionCode, kFunctionCodeComboKey);
    // The combo entry carries the modifiers in HID form, then the key's usage, with the third
    // parameter left 0.
    EXPECT_EQ(slot.Entries[3].Params[0], ModifiersToHID(kModifierCtrl | kModifierShift));
    EXPECT_EQ(slot.Entries[3].Params[1], KeyToHIDCode(kVirtualKeyS, 0));
    EXPECT_EQ(slot.Entries[3].Params[2], 0);
    // The other buttons are as they were: the left click stays first.
    EXPECT_EQ(slot.Entries[0].FunctionCode, kFunctionCodeLeftClick);
}

TEST_F(AssignEndToEnd, AMacroRecordedInTheMacroManagerReachesTheMouse) {
    // The factory library's one macro is current; recording replaces its actions.
    const bool opened = WhileModalOpen(
        [this] { ChooseFromMenu("BtnSet3", {kMacroPosition, 0}); },
        [this](QDialog& window) {
            // Recording runs between the two clicks, so only the press and release of Q fall
            // inside it.
            QTest::mouseClick(window.findChild<QAbstractButton*>("BtnMacroStart"), Qt::LeftButton);
            keys->Press(kVirtualKeyQ, false, 1000);
            keys->Release(kVirtualKeyQ, false, 1100);
            QTest::mouseClick(window.findChild<QAbstractButton*>("BtnMacroStop"), Qt::LeftButton);
        },
        "BTNOK");
    ASSERT_TRUE(opened) << "no window opened";
    const TBUTTONFUNCINFO& entry = Config().ButtonFuncInfo[2];
    EXPECT_EQ(entry.FunctionIndex, kFunctionIndexMacro);
    EXPECT_EQ(entry.MenuID, kMenuIDFirstLibraryMacro);
    EXPECT_EQ(Find<QPushButton>("BtnSet3")->text(), "Macro #1");

    Apply();
    const TDeviceState mouse = ReadMouse();
    const TDecodedSlot& slot = mouse.Slots[0];
    ASSERT_GT(slot.Entries.size(), 2u);
    EXPECT_EQ(slot.Entries[2].FunctionCode, kFunctionCodeMacro);
    // A macro entry names its macro by block number, and the decoded macro with that Block is
    // looked up.
    const int block = slot.Entries[2].Params[0];
    const auto macro = std::find_if(slot.Macros.begin(), slot.Macros.end(),
                                    [block](const TDecodedMacro& m) { return m.Block == block; });
    ASSERT_NE(macro, slot.Macros.end());
    std::vector<std::pair<int, int>> keysSent; // (state, HID usage) of the keyboard actions
    for (const TDecodedAction& action : macro->Actions)
        if (action.Kind == kKeyboardAction)
            keysSent.emplace_back(action.State, action.Value);
    const int q = KeyToHIDCode(kVirtualKeyQ, 0);
    EXPECT_EQ(keysSent, (std::vector<std::pair<int, int>>{{1, q}, {0, q}}));
}

} // namespace
} // namespace qv::gui
