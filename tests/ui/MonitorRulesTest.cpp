// The tray monitor's rules: what the window's messages and the devices
// change, what the menu offers and what a choice does.
#include "ui/MonitorRules.h"
#include "FakeCompanionBus.h"
#include "WindowTestKit.h"
#include "app/CompanionContract.h"
#include "app/ProgramStart.h"
#include "localisation/Translate.h"
#include "ui/MonitorTexts.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using test::FakeCompanionBus;

// Records what the rules ask of the tray host: each Refresh and Quit is counted and each notice is
// kept in order, so a test can check both how many were shown and their text.
class FakeMonitorHost final : public TMonitorHost {
public:
    void Refresh() override { ++Refreshes; }
    void Notify(const TMonitorNotice& notice) override { Notices.push_back(notice); }
    void Quit() override { ++Quits; }
    int Refreshes = 0;
    int Quits = 0;
    std::vector<TMonitorNotice> Notices;
};

// A menu section that offers whatever the test puts in Shown and keeps each id chosen from it. The
// ids it receives are its own, without the thousands the rules add to place it in the menu.
class FakeSection final : public TMonitorMenuSection {
public:
    std::vector<TMonitorMenuEntry> Entries() override { return Shown; }
    void Choose(int id) override { Chosen.push_back(id); }
    std::vector<TMonitorMenuEntry> Shown;
    std::vector<int> Chosen;
};

class MonitorRulesTest : public ::testing::Test {
protected:
    // The dependencies read stored, switchResult and mouse, and write switches and told, only when
    // the rules call them, so a test may set these members after construction and before Start.
    // rules is declared last, so the bus, language, host and those members already exist when it
    // takes references to them.
    MonitorRulesTest()
        : language(test::TestLocale(), QUORVANE_UI_LOCAL),
          rules(host, TMonitorDependencies{
                          bus, language, "/opt/quorvane", [this] { return stored; },
                          [this](int slot) {
                              // Each local switch records the slot asked for and answers with
                              // whatever switchResult holds at that moment.
                              switches.push_back(slot);
                              return switchResult;
                          },
                          [this] { return mouse; }, [this](int slot) { told.push_back(slot); }}) {}
    // Clears the active translation list, so a language picked in one test is not in force in the
    // next.
    void TearDown() override { SetActiveTranslationList(std::nullopt); }

    // Finds a menu entry by id, skipping separators. When none matches it returns a static entry
    // with id -1, so a failing check reads a harmless value and not a dangling reference.
    const TMonitorMenuEntry& MenuEntry(int id) {
        for (const TMonitorMenuEntry& entry : rules.View().Menu)
            if (!entry.Separator && entry.Id == id)
                return entry;
        static const TMonitorMenuEntry none{-1, "(none)"};
        return none;
    }
    // Lists the menu's ids in order with each separator as 0. For example, {1, 2, 0, 3, 0, 4} is
    // the two profile entries, a separator, entry 3, a separator and entry 4.
    std::vector<int> MenuIds() {
        std::vector<int> ids;
        for (const TMonitorMenuEntry& entry : rules.View().Menu)
            ids.push_back(entry.Separator ? 0 : entry.Id);
        return ids;
    }
    // Builds the notice a test expects for a given text. Title and text both pass through
    // Translate, so the comparison holds in whichever language is active.
    TMonitorNotice Notice(std::string_view text) {
        return {Translate(texts::kMonitorTitle), Translate(text)};
    }

    FakeCompanionBus bus;
    TuiLanguage language;
    FakeMonitorHost host;
    TMonitorStoredState stored;
    bool mouse = true;
    TSwitchResult switchResult{true, true, true, true};
    std::vector<int> switches;
    std::vector<int> told; // ActiveSlotChanged
    TMonitorRules rules;
};

// The stored pair {1, 3} makes slot 1 active, so the second profile entry is the checked one. It
// also picks language "0419", which is why entry text and tooltip are compared in that language;
// starting raises no notice.
TEST_F(MonitorRulesTest, StartsWithTheStoredProfileAndLanguageAndTheMouse) {
    stored = {1, 3};
    mouse = false;
    rules.Start();
    EXPECT_EQ(rules.View().ActiveSlot, 1);
    EXPECT_FALSE(rules.View().MousePresent);
    EXPECT_EQ(language.Lang(), "0419");
    EXPECT_FALSE(MenuEntry(kMonitorMenuProfile1).Checked);
    EXPECT_TRUE(MenuEntry(kMonitorMenuProfile2).Checked);
    EXPECT_EQ(MenuEntry(kMonitorMenuProfile1).Text, "Профиль 1");
    EXPECT_EQ(rules.View().ToolTip, "Монитор Quorvane\nАктивен профиль 2\nМышь не подключена");
    EXPECT_EQ(MenuIds(), (std::vector<int>{1, 2, 0, 3, 0, 4}));
    EXPECT_TRUE(host.Notices.empty());
}

TEST_F(MonitorRulesTest, FollowsTheWindowsMessages) {
    rules.Start();
    // The cases run in order against one rules object, so each starts from the slot and language
    // the one before left. After the first language case sets "0804", the rest keep it; the
    // out-of-range slot 3 leaves ActiveSlot at -1; and the select-profile and close messages are
    // refused and change nothing.
    const struct {
        TCompanionMessage message;
        bool accepted;
        int slot;
        std::string language;
        std::optional<std::string_view> notice;
    } cases[] = {
        {{kMsgProfileActivated, kReportRateUnchanged, 1}, true, 1, "0409", texts::kProfile2Active},
        {{kMsgProfileActivated, kReportRateChanged, 0}, true, 0, "0409", texts::kProfile1Active},
        {{kMsgLanguageChanged, 1, 0}, true, 0, "0804", std::nullopt},
        {{kMsgLanguageChanged, 9, 0}, true, 0, "0804", std::nullopt},   // no such language
        {{kMsgProfileActivated, 1, 3}, true, -1, "0804", std::nullopt}, // not a slot
        {{kMsgSelectProfile, 1, 0}, false, -1, "0804", std::nullopt},
        {{kMsgCloseConfiguration, 0, 0}, false, -1, "0804", std::nullopt},
        {{kMsgProfileActivated, 1, 1}, true, 1, "0804", texts::kProfile2Active},
    };
    for (const auto& c : cases) {
        host.Notices.clear();
        EXPECT_EQ(rules.AcceptMessage(c.message), c.accepted) << c.message.Message;
        EXPECT_EQ(rules.View().ActiveSlot, c.slot) << c.message.Message;
        EXPECT_EQ(language.Lang(), c.language) << c.message.Message;
        if (c.notice)
            EXPECT_EQ(host.Notices, std::vector<TMonitorNotice>{Notice(*c.notice)});
        else
            EXPECT_TRUE(host.Notices.empty()) << c.message.Message;
    }
    // After the language change the Quit entry is built in the new language. The next check makes
    // sure that translation differs from "Quit", so this comparison cannot pass with the text left
    // untranslated.
    EXPECT_EQ(MenuEntry(kMonitorMenuQuit).Text, Translate("Quit"));
    EXPECT_NE(Translate("Quit"), "Quit");
}

TEST_F(MonitorRulesTest, AProfileChosenWhileTheWindowRunsIsTheWindowsToSwitch) {
    // With a configuration endpoint on the bus, each choice becomes a select-profile message to
    // it, carrying the slot as its first value and no delay. The monitor neither switches itself
    // nor moves its check mark.
    bus.Others.insert(TCompanionEndpoint::Configuration);
    rules.Start();
    rules.Choose(kMonitorMenuProfile2);
    rules.Choose(kMonitorMenuProfile1);
    const std::vector<FakeCompanionBus::Sent> expected{
        {TCompanionEndpoint::Configuration,
         {kMsgSelectProfile, 1, 0},
         std::chrono::milliseconds(0)},
        {TCompanionEndpoint::Configuration,
         {kMsgSelectProfile, 0, 0},
         std::chrono::milliseconds(0)},
    };
    EXPECT_EQ(bus.Messages, expected);
    EXPECT_TRUE(switches.empty());
    EXPECT_EQ(rules.View().ActiveSlot, 0); // until the window says otherwise (7035)
}

TEST_F(MonitorRulesTest, WithoutTheWindowTheMonitorSwitchesItself) {
    rules.Start();
    const std::string waits = "\n" + Translate(texts::kSwitchWaitsForMouse);
    const struct {
        TSwitchResult result;
        int slot;
        std::string notice;
    } cases[] = {
        {{true, true, true, true}, 1, Translate(texts::kProfile2Active)},
        {{true, true, true, false}, 0, Translate(texts::kProfile1Active) + waits},
        {{true, false, true, true}, 0, Translate(texts::kSwitchNotSaved)},
    };
    // The slot asked for alternates 1, 0, 1 through 1 - slot, starting from the default slot 0.
    // The first case chooses slot 1 with full success, and slot 1 becomes active. The second
    // chooses slot 0 with the fourth flag false: it switches but adds the waits-for-mouse line.
    // The third chooses slot 1 with the second flag false: slot 0 stays active and the not-saved
    // text is the whole notice.
    int slot = 1;
    for (const auto& c : cases) {
        host.Notices.clear();
        switchResult = c.result;
        rules.Choose(slot == 1 ? kMonitorMenuProfile2 : kMonitorMenuProfile1);
        EXPECT_EQ(switches.back(), slot);
        EXPECT_EQ(rules.View().ActiveSlot, c.slot);
        // The checked entry is found by offset from the first profile id, because the profile ids
        // run in slot order.
        EXPECT_EQ(MenuEntry(kMonitorMenuProfile1 + c.slot).Checked, true);
        ASSERT_EQ(host.Notices.size(), 1u);
        EXPECT_EQ(host.Notices[0].Text, c.notice);
        slot = 1 - slot;
    }
    EXPECT_TRUE(bus.Messages.empty());
}

// A window that runs without a bus to reach it (its guard is held) would
// undo a switch made here with its next Apply: the monitor says so instead.
TEST_F(MonitorRulesTest, AWindowTheBusDoesNotReachIsNotSwitchedUnder) {
    rules.Start();
    // Claims the program instance in this process as a running window would, holding its guard
    // while no endpoint is on the bus.
    const TProgramStart window = ClaimProgramInstance();
    ASSERT_EQ(window.Decision, TStartDecision::Run);
    rules.MenuAboutToShow();
    EXPECT_FALSE(MenuEntry(kMonitorMenuOpenConfiguration).Enabled);
    rules.Choose(kMonitorMenuProfile2);
    rules.SelectSlot(1); // a per-application rule
    EXPECT_TRUE(switches.empty());
    EXPECT_TRUE(bus.Messages.empty());
    // The menu choice and the per-application request each give a notice, and neither switches nor
    // sends; only the first notice's text is checked.
    ASSERT_EQ(host.Notices.size(), 2u);
    EXPECT_EQ(host.Notices[0].Text, Translate(texts::kWindowUnreachable));
    EXPECT_EQ(rules.View().ActiveSlot, 0);
}

// The per-application profiles ask for slots by the menu's road, and hear
// of every slot the monitor learns.
TEST_F(MonitorRulesTest, SlotsAskedForAndTold) {
    stored = {1, 0};
    rules.Start();
    rules.SelectSlot(0);
    rules.SelectSlot(2); // no such slot: nothing
    rules.AcceptMessage({kMsgProfileActivated, 1, 1});
    rules.AcceptMessage({kMsgProfileActivated, 1, 4});
    bus.Others.insert(TCompanionEndpoint::Configuration);
    rules.SelectSlot(0); // the window's to switch
    EXPECT_EQ(switches, std::vector<int>{0});
    // Start reports the stored slot 1, and SelectSlot(0) switches locally and reports 0. Slot 2 is
    // refused. The window's message for slot 1 reports 1, while the one for slot 4 is outside the
    // slots and reports nothing. The last SelectSlot goes to the window as the single bus message
    // and reports nothing yet.
    EXPECT_EQ(told, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(bus.Messages.size(), 1u);
}

TEST_F(MonitorRulesTest, TheMouseFollowsDeviceArrivalAndRemoval) {
    rules.Start();
    const std::string connected = Translate(texts::kMouseConnected);
    EXPECT_TRUE(rules.View().ToolTip.ends_with(connected));
    // The repeated false checks that a second removal leaves the state unchanged, and the final
    // true checks that arrival brings the connected line back.
    for (bool present : {false, false, true}) {
        mouse = present;
        rules.DevicesChanged();
        EXPECT_EQ(rules.View().MousePresent, present);
        EXPECT_EQ(rules.View().ToolTip.ends_with(connected), present);
    }
}

TEST_F(MonitorRulesTest, OpenConfigurationAndQuit) {
    rules.Start();
    EXPECT_TRUE(MenuEntry(kMonitorMenuOpenConfiguration).Enabled);
    rules.Choose(kMonitorMenuOpenConfiguration);
    // The program started is the folder given at construction with the program's name appended.
    EXPECT_EQ(bus.Started, std::vector<std::filesystem::path>{"/opt/quorvane/quorvane"});

    // A second window would end at once: while one runs the entry is off.
    bus.Others.insert(TCompanionEndpoint::Configuration);
    rules.MenuAboutToShow();
    EXPECT_FALSE(MenuEntry(kMonitorMenuOpenConfiguration).Enabled);

    rules.Choose(kMonitorMenuQuit);
    EXPECT_EQ(host.Quits, 1);
}

TEST_F(MonitorRulesTest, SectionsShowBetweenTheProfilesAndTheProgramsEntries) {
    FakeSection first;
    FakeSection second;
    first.Shown = {{0, "Use Profile 1 for editor", true, true},
                   {7, "Use Profile 2 for editor", true}};
    second.Shown = {{999, "last"}, {1000, "out of range"}};
    rules.AddSection(first);
    rules.AddSection(second);
    rules.Start();
    // Each section's entry ids get 1000 times its 1-based position added. The first section's 0
    // and 7 become 1000 and 1007, and the second's 999 becomes 2999. That section's 1000 would
    // reach the next thousand and is dropped. A separator closes each section before the program's
    // entries.
    EXPECT_EQ(MenuIds(), (std::vector<int>{1, 2, 0, 1000, 1007, 0, 2999, 0, 3, 0, 4}));
    EXPECT_EQ(MenuEntry(1000).Text, "Use Profile 1 for editor");
    EXPECT_TRUE(MenuEntry(1000).Checked);

    rules.Choose(1007);
    rules.Choose(2999);
    // 3999 falls in the thousand of a third section that was never added, so no section hears of
    // it.
    rules.Choose(3999); // no third section
    EXPECT_EQ(first.Chosen, std::vector<int>{7});
    EXPECT_EQ(second.Chosen, std::vector<int>{999});

    // The entries are asked again whenever the menu is built.
    first.Shown.clear();
    rules.MenuAboutToShow();
    // With the first section empty, both its entries and its separator are gone from the rebuilt
    // menu.
    EXPECT_EQ(MenuIds(), (std::vector<int>{1, 2, 0, 2999, 0, 3, 0, 4}));
}

} // namespace
} // namespace qv
