// A profile switch from the bus while one of the window's modal windows is
// open waits until it has closed, and its caller is answered once the switch
// has been stored and written to the mouse. Run under dbus-run-session.
#include "BusPeer.h"
#include "FakeHookFactory.h"
#include "SessionFixture.h"
#include "app/CompanionContract.h"
#include "emulator/VirtualMousePlatform.h"
#include "gui/menu/FunctionMenuView.h"
#include "platform/linux/DBusCompanionBus.h"

#include <QDialog>
#include <QTimer>

namespace qv::gui {
namespace {

using namespace std::chrono_literals;
using test::BusPeer;
using test::WaitUntil;

constexpr auto kWindow = TCompanionEndpoint::Configuration;
// Top-level menu positions of "Single Key" and "Combo Key", and "Macro",
// whose first entry is "Macro Manager".
constexpr int kSingleKeyPosition = 5;
constexpr int kComboKeyPosition = 6;
constexpr int kMacroPosition = 10;

class ModalHoldBusTest : public test::SessionFixture {
protected:
    void Arrange(WindowSessionOptions& AOptions) override {
        // A monitor runs, so the window starts none.
        ASSERT_TRUE(monitor.ServeMonitor());
        AOptions.Hooks = std::make_unique<test::FakeHookFactory>();
        AOptions.Bus = std::make_unique<DBusCompanionBus>(QDBusConnection::sessionBus());
    }
    VirtualMouse& Mouse() {
        return static_cast<VirtualMousePlatform&>(session_->Platform()).Mouse();
    }
    // Clicks menu entry APath of assignment button AButton.
    void ChooseFromMenu(const char* AButton, std::vector<int> APath) {
        Click(AButton);
        auto* menu = Window().findChild<FunctionMenuView*>("uiMenuEx1");
        QPoint at;
        for (std::size_t level = 0; level < APath.size(); ++level) {
            at = menu->ItemRect(static_cast<int>(level), APath[level]).center();
            QTest::mouseMove(menu, at);
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    }
    // AOpen opens a modal window; AInside runs in its event loop, then the
    // window is closed without OK, and without the question the macro
    // manager's Escape asks. False when no modal window opened.
    bool WhileModalOpen(const std::function<void()>& AOpen, const std::function<void()>& AInside) {
        bool opened = false;
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!window)
                return;
            poll.stop();
            opened = true;
            AInside();
            window->done(QDialog::Rejected);
        });
        poll.start();
        AOpen();
        return opened;
    }

    BusPeer monitor{"monitor"};
};

TEST_F(ModalHoldBusTest, ASwitchWaitsForEachModalWindowAndIsAnsweredOnceWritten) {
    const struct {
        const char* name;
        std::function<void()> open;
    } roads[] = {
        {"Restore", [this] { Click("BtnRestor"); }},
        {"LoadFile", [this] { Click("BtnLoad"); }},
        {"SaveAs", [this] { Click("BtnSave"); }},
        {"SingleKey", [this] { ChooseFromMenu("BtnSet4", {kSingleKeyPosition}); }},
        {"ComboKey", [this] { ChooseFromMenu("BtnSet4", {kComboKeyPosition}); }},
        {"MacroManager",
         [this] {
             ChooseFromMenu("BtnSet4", {kMacroPosition, 0});
         }},
        {"CustomColour",
         [this] {
             Click("BtnColor");
             Click("ComboColorSelect");
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        Rules().BtnProfileClick(0);
        Settle();
        ASSERT_EQ(Mouse().Memory()[64], 0);

        std::shared_future<TDelivery> answer;
        const auto answered = [&] { return answer.wait_for(0s) == std::future_status::ready; };
        EXPECT_TRUE(WhileModalOpen(road.open, [&] {
            answer = monitor.SendLater(kWindow, {kMsgSelectProfile, 1, 0}, 20s);
            EXPECT_TRUE(WaitUntil([&] { return Rules().ModalWindows().Held() == 1; }));
            EXPECT_EQ(session_->DM().ProfileGroupIndex(), 0);
            EXPECT_FALSE(answered());
        }));
        ASSERT_TRUE(answer.valid());
        ASSERT_TRUE(WaitUntil(answered));
        EXPECT_EQ(answer.get(), TDelivery::Delivered);
        // Answered only once stored and written.
        EXPECT_EQ(session_->DM().ProfileGroupIndex(), 1);
        EXPECT_EQ(Mouse().Memory()[64], 1);
        EXPECT_EQ(Rules().ModalWindows().Held(), 0u);
    }
}

} // namespace
} // namespace qv::gui
