// The monitor's profile switch (7040) and recorded macro (7038) wait while a
// modal window is open, and run in order once the handler that opened the
// last one has returned; their callers are answered once the switch has been
// stored and sent to the mouse.
#include "ui/ModalHold.h"
#include "WindowTestKit.h"
#include "localisation/TextCodec.h"
#include "profiles/FunctionTable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qv {
namespace {

using namespace std::chrono_literals;
using test::WindowFixture;

TEST(ModalHold, WorkWaitsForTheLastModalWindowAndTheEventLoop) {
    test::ManualClock clock;
    TModalHold hold(clock.Make());
    std::vector<int> ran;

    hold.Run([&] { ran.push_back(1); }); // nothing open: at once
    EXPECT_EQ(ran, (std::vector<int>{1}));

    hold.Opened();
    hold.Opened(); // a dialog inside the macro manager
    hold.Run([&] { ran.push_back(2); });
    hold.Closed();
    clock.Advance(0ms);
    EXPECT_EQ(hold.Held(), 1u); // the manager is still open

    hold.Closed();
    EXPECT_EQ(hold.Held(), 1u);          // not inside the handler that opened it
    hold.Run([&] { ran.push_back(3); }); // behind what is held
    hold.Opened();                       // another window before the loop ran
    clock.Advance(0ms);
    EXPECT_EQ(ran, (std::vector<int>{1}));

    hold.Closed();
    clock.Advance(0ms);
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(hold.AnyOpen());
    EXPECT_EQ(hold.Held(), 0u);
}

// Held work that opens a modal window itself: what follows waits for it.
TEST(ModalHold, HeldWorkThatOpensAWindowHoldsTheRest) {
    test::ManualClock clock;
    TModalHold hold(clock.Make());
    std::vector<int> ran;
    hold.Opened();
    hold.Run([&] {
        ran.push_back(1);
        hold.Opened();
    });
    hold.Run([&] { ran.push_back(2); });
    hold.Closed();
    clock.Advance(0ms);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    hold.Closed();
    clock.Advance(0ms);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

class ModalHoldRulesTest : public ::testing::Test, protected WindowFixture {
protected:
    void SetUp() override {
        rules.InitialiseWindow();
        rules.DeviceArrival();
    }
    // The messages arrive, in this order, inside the next modal window.
    void ArrivesInsideTheNextModal(std::vector<TCompanionMessage> messages) {
        host.InsideNextModal = [this, messages] {
            for (const TCompanionMessage& message : messages)
                EXPECT_TRUE(rules.AcceptCompanionMessage(
                    message, [this, message] { answered.push_back(message); }));
            slotInside = dm->ProfileGroupIndex();
        };
    }
    void Choose(int tag, std::uint32_t id) {
        rules.Assignment().BtnSet1Click(tag);
        rules.Assignment().Menu().CloseMenu();
        rules.Assignment().uiMenuEx1ItemsClick(id);
    }

    std::vector<TCompanionMessage> answered;
    int slotInside = -1;
};

// Every road of the window that opens a modal window of its own.
TEST_F(ModalHoldRulesTest, ASwitchWaitsForEachModalWindow) {
    const struct {
        const char* name;
        std::function<void()> open;
    } roads[] = {
        {"Restore",
         [this] {
             host.Answers = {kDialogOK};
             rules.BtnRestorMouseUp();
         }},
        {"ResetAll",
         [this] {
             host.Answers = {kDialogOK};
             rules.BTNRESTOREALLClick();
         }},
        {"LoadFile", [this] { rules.BtnLoadMouseUp(); }},
        {"SaveAs", [this] { rules.BtnSaveMouseUp(); }},
        // The only "Click" button keeps it: the message dialog says so.
        {"MessageDialog", [this] { Choose(0, 2); }},
        {"SingleKey", [this] { Choose(3, 6); }},
        {"ComboKey", [this] { Choose(3, 7); }},
        {"MacroManager", [this] { Choose(3, kMenuIDMacroManager); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        rules.BtnProfileClick(0);
        queue.RunAll();
        answered.clear();
        host.ChosenFile.reset();

        ArrivesInsideTheNextModal({{kMsgSelectProfile, 1, 0}});
        road.open();
        ASSERT_FALSE(host.InsideNextModal) << "no modal window opened";
        EXPECT_EQ(slotInside, 0);
        queue.RunAll();
        EXPECT_EQ(dm->ProfileGroupIndex(), 0); // the handler has returned, the loop not yet run
        EXPECT_TRUE(answered.empty());

        clock.Advance(0ms);
        EXPECT_EQ(dm->ProfileGroupIndex(), 1);
        EXPECT_TRUE(answered.empty()); // stored, but not yet sent to the mouse
        queue.RunAll();
        EXPECT_EQ(answered.size(), 1u);
        EXPECT_EQ(Mouse().Memory()[64], 1);
        EXPECT_EQ(companion.Messages.back(), (TCompanionMessage{kMsgProfileActivated, 1, 1}));
    }
}

// The macro manager open on Profile 2 while the monitor switches to Profile
// 1: its OK still belongs to Profile 2.
TEST_F(ModalHoldRulesTest, TheMacroManagersOKGoesToTheProfileItWasOpenedOn) {
    rules.BtnProfileClick(1);
    queue.RunAll();
    const int profile2 = dm->ProfileIndex();
    const int profile1 = dm->StoredProfileOfSlot(0);
    ArrivesInsideTheNextModal({{kMsgSelectProfile, 0, 0}});
    host.MacroManager = [](TMACROKEYINFOLIST& list, int) {
        list = TMACROKEYINFOLIST{};
        WriteText(list.MacroInfos[0].szMacroName, u"Edited");
        list.MacroInfos[0].MacroListCount = 1;
        list.nMacroInfoCount = 1;
        return TMacroManagerOutcome{kDialogOK, 0, false};
    };
    Choose(3, kMenuIDMacroManager);
    clock.Advance(0ms);
    queue.RunAll();

    EXPECT_EQ(dm->ProfileGroupIndex(), 0);
    EXPECT_EQ(answered.size(), 1u);
    EXPECT_EQ(ReadText(Stored(profile2)->MacroKeyInfoList.MacroInfos[0].szMacroName), u"Edited");
    EXPECT_EQ(ReadText(Stored(profile2)->ConfigInfo.ButtonFuncInfo[3].MacroKeyInfo.szMacroName),
              u"Edited");
    EXPECT_NE(ReadText(Stored(profile1)->MacroKeyInfoList.MacroInfos[0].szMacroName), u"Edited");
    EXPECT_NE(Config().ButtonFuncInfo[3].FunctionIndex, kFunctionIndexMacro);
}

// Held messages run in the order they came: the recorded macro goes to the
// profile the first switch made current, not to the one the last made.
TEST_F(ModalHoldRulesTest, HeldMessagesRunInTheOrderTheyCame) {
    TMACROKEYINFO recorded{};
    WriteText(recorded.szMacroName, u"Recorded");
    ASSERT_EQ(registry.WriteValue(kDMRegistryRoot, kDMRegistryKeyPath, kRecordMacroValueName,
                                  RegistryValueType::Binary, ToImage(recorded)),
              RegistryStatus::Ok);
    const std::vector<TCompanionMessage> messages{
        {kMsgSelectProfile, 1, 0}, {kMsgRecordedMacroReady, 0, 0}, {kMsgSelectProfile, 0, 0}};
    ArrivesInsideTheNextModal(messages);
    host.Answers = {kDialogCancel};
    rules.BtnRestorMouseUp();
    EXPECT_TRUE(answered.empty());
    clock.Advance(0ms);
    queue.RunAll();

    EXPECT_EQ(answered.size(), messages.size()); // each once carried out
    EXPECT_EQ(dm->ProfileGroupIndex(), 0);
    EXPECT_EQ(
        ReadText(Stored(dm->StoredProfileOfSlot(1))->MacroKeyInfoList.MacroInfos[0].szMacroName),
        u"Recorded");
    EXPECT_NE(ReadText(dm->FCurrentProfileInfo.MacroKeyInfoList.MacroInfos[0].szMacroName),
              u"Recorded");
}

// Closing the window (7036) is not held, and every caller is answered, also
// for a message the window ignores.
TEST_F(ModalHoldRulesTest, CloseAndUnknownMessagesAreAnsweredAtOnce) {
    host.InsideNextModal = [&] {
        for (const TCompanionMessage message :
             {TCompanionMessage{7039, 0, 0}, TCompanionMessage{kMsgCloseConfiguration, 0, 0}})
            rules.AcceptCompanionMessage(message, [this, message] { answered.push_back(message); });
    };
    rules.BtnLoadMouseUp();
    EXPECT_EQ(answered.size(), 2u);
    EXPECT_EQ(host.Closed, 1);
}

} // namespace
} // namespace qv
