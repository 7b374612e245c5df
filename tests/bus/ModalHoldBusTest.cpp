// A profile switch from the bus while one of the window's modal windows is
// open waits until it has closed, and its caller is answered once the switch
// has been stored and written to the mouse. Run under dbus-run-session.
#include "BusPeer.h"
#include "FakeHookFactory.h"
#include "SessionFixture.h"
#include "app/CompanionContract.h"
#include "emulator/VirtualMousePlatform.h"
#include "platform/linux/DBusCompanionBus.h"

#include <QDialog>

namespace qv::gui {
namespace {

using namespace std::chrono_literals;
using test::BusPeer;
using test::WaitUntil;

constexpr auto kWindow = TCompanionEndpoint::Configuration;
using test::kComboKeyPosition;
using test::kMacroPosition;
using test::kSingleKeyPosition;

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
        EXPECT_TRUE(WhileModalOpen(road.open, [&](QDialog&) {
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
