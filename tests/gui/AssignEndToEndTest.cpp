// A button assignment end to end on the offscreen platform: the button's
// menu, the combination typed into the capture window through the fake hook
// library, Apply, and what the virtual mouse then holds in its slot.
#include "FakeHookFactory.h"
#include "SessionFixture.h"
#include "device/KeyTables.h"
#include "device/SlotReader.h"
#include "device/VirtualKeys.h"
#include "gui/assign/AssignmentArea.h"
#include "gui/menu/FunctionMenuView.h"
#include "profiles/FunctionTable.h"

#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace qv::gui {
namespace {

constexpr int kComboKeyPosition = 6; // "Combo Key" on the menu's top level
constexpr int kMacroPosition = 10;   // "Macro", whose first entry is "Macro Manager"
constexpr std::uint8_t kKeyboardAction = 4;

class AssignEndToEnd : public test::SessionFixture {
protected:
    void Arrange(WindowSessionOptions& AOptions) override {
        auto hooks = std::make_unique<test::FakeHookFactory>();
        keys = &hooks->Library;
        AOptions.Hooks = std::move(hooks);
    }
    FunctionMenuView* Menu() { return Window().findChild<FunctionMenuView*>("uiMenuEx1"); }
    // Opens the button's menu, moves over the entries of APath (one position
    // per level) and clicks the last; AWhileOpen then runs in the window the
    // entry opens, which is closed with its button AClose.
    void Choose(const char* AButton, std::vector<int> APath,
                std::function<void(QDialog&)> AWhileOpen, const char* AClose) {
        Click(AButton);
        QPoint at;
        for (std::size_t level = 0; level < APath.size(); ++level) {
            at = Menu()->ItemRect(static_cast<int>(level), APath[level]).center();
            QTest::mouseMove(Menu(), at);
        }
        // Waits for the window, so that a missing one fails instead of hanging.
        auto* poll = new QTimer(Menu());
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [poll, AWhileOpen, AClose] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!window)
                return;
            poll->stop();
            AWhileOpen(*window);
            QTest::mouseClick(window->findChild<QPushButton*>(AClose), Qt::LeftButton);
        });
        poll->start();
        QTest::mouseClick(Menu(), Qt::LeftButton, {}, at);
        EXPECT_FALSE(poll->isActive()) << "no window opened";
        delete poll;
    }
    TDeviceState ReadMouse() {
        TuiHIDData hid(session_->Platform(), {});
        TDeviceBytes bytes;
        EXPECT_EQ(ReadDeviceBytes(hid, bytes), 0u);
        return DecodeDeviceBytes(bytes);
    }
    void Apply() {
        Click("BtnApply");
        auto* progress = Find<QProgressBar>("ProgressBarTime");
        QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!progress->isVisible(), 5000);
        Settle();
    }

    test::FakeHookLibrary* keys = nullptr;
};

TEST_F(AssignEndToEnd, ACombinationTypedIntoTheCaptureWindowReachesTheMouse) {
    Choose("BtnSet4", {kComboKeyPosition},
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
    const std::string text = "Ctrl+Shift+" + KeyDescriptionOf(kVirtualKeyS, 0);
    EXPECT_EQ(Find<QPushButton>("BtnSet4")->text().toStdString(),
              text.size() > 12 ? text.substr(0, 9) + "..." : text);
    EXPECT_EQ(Config().ButtonFuncInfo[3].FunctionIndex, kFunctionIndexComboKey);

    Apply();
    const TDeviceState mouse = ReadMouse();
    const TDecodedSlot& slot = mouse.Slots[0];
    ASSERT_GT(slot.Entries.size(), 3u);
    EXPECT_EQ(slot.Entries[3].FunctionCode, kFunctionCodeComboKey);
    EXPECT_EQ(slot.Entries[3].Params[0], ModifiersToHID(kModifierCtrl | kModifierShift));
    EXPECT_EQ(slot.Entries[3].Params[1], KeyToHIDCode(kVirtualKeyS, 0));
    EXPECT_EQ(slot.Entries[3].Params[2], 0);
    // The other buttons are as they were: the left click stays first.
    EXPECT_EQ(slot.Entries[0].FunctionCode, kFunctionCodeLeftClick);
}

TEST_F(AssignEndToEnd, AMacroRecordedInTheMacroManagerReachesTheMouse) {
    // The factory library's one macro is current; recording replaces its actions.
    Choose("BtnSet3", {kMacroPosition, 0},
           [this](QDialog& window) {
               QTest::mouseClick(window.findChild<QAbstractButton*>("BtnMacroStart"), Qt::LeftButton);
               keys->Press(kVirtualKeyQ, false, 1000);
               keys->Release(kVirtualKeyQ, false, 1100);
               QTest::mouseClick(window.findChild<QAbstractButton*>("BtnMacroStop"), Qt::LeftButton);
           },
           "BTNOK");
    const TBUTTONFUNCINFO& entry = Config().ButtonFuncInfo[2];
    EXPECT_EQ(entry.FunctionIndex, kFunctionIndexMacro);
    EXPECT_EQ(entry.MenuID, kMenuIDFirstLibraryMacro);
    EXPECT_EQ(Find<QPushButton>("BtnSet3")->text(), "Macro #1");

    Apply();
    const TDeviceState mouse = ReadMouse();
    const TDecodedSlot& slot = mouse.Slots[0];
    ASSERT_GT(slot.Entries.size(), 2u);
    EXPECT_EQ(slot.Entries[2].FunctionCode, kFunctionCodeMacro);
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
