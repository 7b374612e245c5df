// A button assignment end to end on the offscreen platform: the button's
// menu, the combination typed into the capture window through the fake hook
// library, Apply, and what the virtual mouse then holds in its slot.
#include "FakeHookFactory.h"
#include "SessionFixture.h"
#include "device/KeyTables.h"
#include "device/SlotReader.h"
#include "gui/assign/AssignmentArea.h"
#include "gui/menu/FunctionMenuView.h"
#include "profiles/FunctionTable.h"

#include <QDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace qv::gui {
namespace {

constexpr std::uint32_t kVirtualKeyS = 0x53;
constexpr std::uint32_t kVirtualKeyLeftShift = 0xA0;
constexpr std::uint32_t kVirtualKeyLeftControl = 0xA2;
constexpr int kComboKeyPosition = 6; // "Combo Key" on the menu's top level

class AssignEndToEnd : public test::SessionFixture {
protected:
    void Arrange(WindowSessionOptions& AOptions) override {
        auto hooks = std::make_unique<test::FakeHookFactory>();
        keys = &hooks->Library;
        AOptions.Hooks = std::move(hooks);
    }
    FunctionMenuView* Menu() { return Window().findChild<FunctionMenuView*>("uiMenuEx1"); }
    // Opens the button's menu and chooses the entry at APosition of ALevel;
    // AWhileOpen then runs in the window the entry opens, which is closed
    // with its button AClose.
    void Choose(const char* AButton, int ALevel, int APosition,
                std::function<void(QDialog&)> AWhileOpen, const char* AClose) {
        Click(AButton);
        const QPoint at = Menu()->ItemRect(ALevel, APosition).center();
        QTest::mouseMove(Menu(), at);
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
    Choose("BtnSet4", 0, kComboKeyPosition,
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

} // namespace
} // namespace qv::gui
