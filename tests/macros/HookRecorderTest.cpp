// The three recorders over the fake library: single keys, combinations (held
// modifiers, the 100 ms rule) and macros (gaps, auto-repeat, the key state,
// the longest gap, the list limit), and the time-stamp arithmetic.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "FakeHookLibrary.h"
#include "device/KeyTables.h"
#include "macros/uiHook.h"

namespace qv {
namespace {

using test::FakeHookLibrary;

// One key event delivered by the fake library, and whether the recorder must
// withhold it.
struct KeyEvent {
    bool Release;
    std::uint32_t Vk;
    bool Extended;
    std::uint32_t Time;
    // The value Press or Release must return: true when the recorder withholds the key.
    bool Blocked;
};
// Blocked defaults to true, because the recorders withhold most keys they take.
KeyEvent Down(std::uint32_t vk, std::uint32_t time, bool blocked = true, bool ext = false) {
    return {false, vk, ext, time, blocked};
}
KeyEvent Up(std::uint32_t vk, std::uint32_t time, bool blocked = true, bool ext = false) {
    return {true, vk, ext, time, blocked};
}

// Uppercase hex without a prefix, to match the expected strings such as "D" for 0x0D.
std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

class RecorderFixture : public ::testing::Test {
protected:
    // Sends the events in order and checks each return against Blocked, naming the event's index
    // on failure.
    void Deliver(const std::vector<KeyEvent>& AEvents) {
        for (std::size_t i = 0; i < AEvents.size(); ++i) {
            const KeyEvent& e = AEvents[i];
            const bool blocked = e.Release ? Library.Release(e.Vk, e.Extended, e.Time)
                                           : Library.Press(e.Vk, e.Extended, e.Time);
            EXPECT_EQ(blocked, e.Blocked) << "event " << i;
        }
    }
    FakeHookLibrary Library;
    // Declared after Library, so the hook is built on a live library and destroyed before it.
    TuiHook Hook{Library};
};

// --- single key ---

struct SingleCase {
    const char* Title;
    std::vector<KeyEvent> Events;
    bool BlockInHandler;
    // Space-separated key in hex, state (1 down, 0 up), extended flag and key name.
    std::vector<std::string> Raised; // "Key State Extended Name"
};

class SingleKeyTest : public RecorderFixture, public ::testing::WithParamInterface<SingleCase> {};

TEST_P(SingleKeyTest, ReportsEveryKeyEventWithItsName) {
    const SingleCase& c = GetParam();
    std::vector<std::string> raised;
    Hook.OnRecordKeyboardSingleKey = [&](int AKey, std::uint32_t AScan, int AState, int AExt,
                                         const std::string& AName, bool& ABlocked) {
        // The block flag must arrive cleared; the handler alone decides whether the key is
        // withheld.
        EXPECT_FALSE(ABlocked) << "the flag is clear on entry";
        EXPECT_EQ(AScan, 0u);
        raised.push_back(Hex(AKey) + " " + std::to_string(AState) + " " + std::to_string(AExt) +
                         " " + AName);
        ABlocked = c.BlockInHandler;
    };
    Hook.RecordKeyboardSingleKey();
    Deliver(c.Events);
    EXPECT_EQ(raised, c.Raised);
}

// Press and release are both reported, modifiers included. Extended Delete (0x2E with the flag) is
// named DEL from the extended names.
INSTANTIATE_TEST_SUITE_P(
    Cases, SingleKeyTest,
    ::testing::Values(
        SingleCase{"EnterPressAndRelease",
                   {Down(0x0D, 10, false), Up(0x0D, 90, false)},
                   false,
                   {"D 1 0 ENTER", "D 0 0 ENTER"}},
        SingleCase{"HandlerBlocks",
                   {Down(0x41, 10, true), Up(0x41, 20, true)},
                   true,
                   {"41 1 0 A", "41 0 0 A"}},
        SingleCase{"ExtendedDeleteIsNamedFromTheExtendedTable",
                   {Down(0x2E, 10, false, true)},
                   false,
                   {"2E 1 1 DEL"}},
        SingleCase{"ModifiersAreReportedToo",
                   {Down(0xA0, 10, false), Up(0xA0, 20, false)},
                   false,
                   {"A0 1 0 L SHIFT", "A0 0 0 L SHIFT"}}),
    [](const auto& info) { return std::string(info.param.Title); });

TEST_F(RecorderFixture, SingleKeyPassesTheScanCodeAndIgnoresKeysOutsideTheTable) {
    std::vector<std::uint32_t> scans;
    Hook.OnRecordKeyboardSingleKey = [&](int, std::uint32_t AScan, int, int, const std::string&,
                                         bool& ABlocked) {
        scans.push_back(AScan);
        ABlocked = true;
    };
    Hook.RecordKeyboardSingleKey();
    // A scan code reaches the handler only as the library supplies it, 0x1E here; the default
    // press supplies 0.
    EXPECT_TRUE(Library.Press(0x41, false, 10, 0x1E));
    // A virtual key above 255 and virtual key 0 are not reported and not withheld.
    EXPECT_FALSE(Library.Press(0x100, false, 20)) << "no virtual key above 255";
    EXPECT_FALSE(Library.Press(0, false, 30)) << "0 is no key";
    EXPECT_EQ(scans, std::vector<std::uint32_t>{0x1E});
}

// --- combination ---

struct ComboCase {
    const char* Title;
    // These are set down through the library's key state before recording starts; they are not
    // delivered as events.
    std::vector<std::uint32_t> Held; // modifiers down before the first event
    std::vector<KeyEvent> Events;
    // First and second key in hex with extended flags, the modifier mask after "m", then the text.
    std::vector<std::string> Raised; // "Key1.Ext Key2.Ext mModifier Text"
};

class ComboKeyTest : public RecorderFixture, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboKeyTest, ReportsTheHeldModifiersAndUpToTwoKeys) {
    const ComboCase& c = GetParam();
    std::vector<std::string> raised;
    Hook.OnRecordKeyboardComboKey = [&](int AKey1, int AExt1, int AKey2, int AExt2, int AModifier,
                                        const std::string& AText) {
        raised.push_back(Hex(AKey1) + "." + std::to_string(AExt1) + " " + Hex(AKey2) + "." +
                         std::to_string(AExt2) + " m" + std::to_string(AModifier) + " " + AText);
    };
    // The recorder reads held modifiers from the key state rather than from earlier events.
    for (std::uint32_t vk : c.Held)
        Library.SetKeyDown(vk, true);
    Hook.RecordKeyboardComboKey();
    Deliver(c.Events);
    EXPECT_EQ(raised, c.Raised);
}

// A second key joins the first within 100 ms: 1000 to 1100 joins, while 1300 to 1401 is 101 ms and
// starts over. A third key always starts over. A repeated key stays one key but is still reported.
// Modifier presses and all releases raise nothing and pass on. Right-hand modifiers are named like
// left ones, in the order Ctrl, Alt, Win, Shift. Across the counter wrap, 0xFFFFFFF0 to 0x20 is
// 0x30, 48 ms. A backward stamp starts over.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComboKeyTest,
    ::testing::Values(
        ComboCase{"CtrlHeldThenA",
                  {},
                  {Down(0xA2, 1000, false), Down(0x41, 1300)},
                  {"41.0 0.0 m2 Ctrl+A"}},
        ComboCase{"ModifiersInTheirOrderLeftOrRight",
                  {0xA1, 0x5C, 0xA5, 0xA3},
                  {Down(0x41, 1000)},
                  {"41.0 0.0 m15 Ctrl+Alt+Win+Shift+A"}},
        ComboCase{"TwoKeysWithin100msThenAThirdStartsOver",
                  {},
                  {Down(0x41, 1000), Down(0x53, 1040), Down(0x44, 1070)},
                  {"41.0 0.0 m0 A", "41.0 53.0 m0 A+S", "44.0 0.0 m0 D"}},
        ComboCase{"TheSameKeyAgainStaysOneKey",
                  {},
                  {Down(0x41, 1000), Down(0x41, 1050)},
                  {"41.0 0.0 m0 A", "41.0 0.0 m0 A"}},
        ComboCase{"Exactly100msJoinsAnd101msStartsOver",
                  {},
                  {Down(0x41, 1000), Down(0x53, 1100), Down(0x44, 1300), Down(0x46, 1401)},
                  {"41.0 0.0 m0 A", "41.0 53.0 m0 A+S", "44.0 0.0 m0 D", "46.0 0.0 m0 F"}},
        ComboCase{"ModifiersAndReleasesAloneRaiseNothingAndPassOn",
                  {},
                  {Down(0xA0, 1000, false), Down(0x5B, 1010, false), Up(0xA0, 1020, false),
                   Up(0x5B, 1030, false)},
                  {}},
        ComboCase{"ReleasesBetweenKeysDoNotBreakTheCombination",
                  {},
                  {Down(0x41, 1000), Up(0x41, 1020, false), Down(0x53, 1050)},
                  {"41.0 0.0 m0 A", "41.0 53.0 m0 A+S"}},
        ComboCase{"TheFirstPressIsAlwaysAloneEvenAtAnEarlyTime",
                  {},
                  {Down(0x41, 30), Down(0x53, 60)},
                  {"41.0 0.0 m0 A", "41.0 53.0 m0 A+S"}},
        ComboCase{"ExtendedKeysKeepTheirFlagAndName",
                  {0xA2},
                  {Down(0x27, 1000, true, true), Down(0x2E, 1020, true, true)},
                  {"27.1 0.0 m2 Ctrl+RIGHT ARROW", "27.1 2E.1 m2 Ctrl+RIGHT ARROW+DEL"}},
        // The counter wraps between the two presses: still 48 ms apart.
        ComboCase{"CounterWrapJoins",
                  {},
                  {Down(0x41, 0xFFFFFFF0u), Down(0x53, 0x20)},
                  {"41.0 0.0 m0 A", "41.0 53.0 m0 A+S"}},
        // A stamp before the last one is no quick second key.
        ComboCase{"TimeRunningBackwardsStartsOver",
                  {},
                  {Down(0x41, 5000), Down(0x53, 4990)},
                  {"41.0 0.0 m0 A", "53.0 0.0 m0 S"}}),
    [](const auto& info) { return std::string(info.param.Title); });

// The string and info describe the last press, with held Shift read from the key state.
TEST_F(RecorderFixture, ComboStateAndTextFollowTheLastPress) {
    Library.SetKeyDown(0xA0, true);
    Hook.RecordKeyboardComboKey();
    Library.Press(0x41, false, 1000);
    EXPECT_EQ(Hook.ComboKeyString(), "Shift+A");
    EXPECT_EQ(Hook.ComboKeyInfo().nModifier, kModifierShift);
    // A restart of the recording forgets the last press's time.
    Hook.StopRecordKeyboardComboKey();
    Library.SetKeyDown(0xA0, false);
    // S comes 10 ms after A, yet stands alone: restarting forgot A's time, and Shift is no longer
    // down.
    Hook.RecordKeyboardComboKey();
    Library.Press(0x53, false, 1010);
    EXPECT_EQ(Hook.ComboKeyString(), "S");
    EXPECT_EQ(Hook.ComboKeyInfo().nKeyValue2, 0);
}

// --- macro ---

struct MacroCase {
    const char* Title;
    std::vector<KeyEvent> Events;
    // Entries joined by spaces: a key with its direction and hex value, "e" when extended, and "G"
    // with a gap length in ms.
    std::string List;                  // "K+41" key press, "K-41" release, "e" extended, "G600" gap
    std::vector<std::uint32_t> Totals; // TotalTime of each raised event
};

// A gap entry carries its length in nKeyValue, and the checks require its state and extended
// fields to be zero.
std::string Notation(const TMacroKeyList& AList) {
    std::string text;
    for (const TMACROKEYHOOK& e : AList) {
        if (!text.empty())
            text += " ";
        if (e.nKeyType == kMacroHookGap) {
            EXPECT_EQ(e.nKeyState, 0);
            EXPECT_EQ(e.nKeyValueExtended, 0);
            text += "G" + std::to_string(e.nKeyValue);
        } else {
            text += std::string("K") + (e.nKeyState ? "+" : "-") + Hex(e.nKeyValue) +
                    (e.nKeyValueExtended ? "e" : "");
        }
    }
    return text;
}

class MacroKeyTest : public RecorderFixture, public ::testing::WithParamInterface<MacroCase> {};

TEST_P(MacroKeyTest, RecordsKeysAndTheGapsBetweenThem) {
    const MacroCase& c = GetParam();
    std::vector<std::uint32_t> totals;
    std::string stopped = "not stopped";
    // Every recorded event raises the handler with type 1, the key's table name, "Down" or "Up", a
    // non-negative time, and the list ending in this event's entry. ATotal is the gap just before
    // the event, not a running sum.
    Hook.OnRecordKeyboardMacroKeyEx = [&](int AType, int AKey, int AState, int AExt, double ATime,
                                          std::uint32_t ATotal, const std::string& AName,
                                          const std::string& AStateText,
                                          const TMacroKeyList& AList) {
        EXPECT_EQ(AType, 1);
        EXPECT_EQ(AName, KeyDescriptionOf(AKey, AExt));
        EXPECT_EQ(AStateText, AState ? "Down" : "Up");
        EXPECT_GE(ATime, 0.0);
        ASSERT_FALSE(AList.empty());
        EXPECT_EQ(AList.back().nKeyValue, AKey) << "the event's entry is the last one";
        totals.push_back(ATotal);
    };
    Hook.OnStopRecordKeyboardMacroKey = [&](const TMacroKeyList& AList) {
        stopped = Notation(AList);
    };
    Hook.RecordKeyboardMacroKeyEx();
    Deliver(c.Events);
    EXPECT_EQ(Notation(Hook.MacroKeyList()), c.List);
    EXPECT_EQ(totals, c.Totals);
    // The stop handler gets the full list before the recorder empties it.
    Hook.StopRecordKeyboardMacroKeyEx();
    EXPECT_EQ(stopped, c.List);
    EXPECT_TRUE(Hook.MacroKeyList().empty()) << "emptied after the stop";
}

// A press of a key already down is not recorded; its time is kept as a gap. So A's repeats at 1500
// and 1533 fold into the 600 ms from 1000 to the release at 1600. The first event has no gap, so a
// release of a key held before the start comes first. 70000 ms is cut to 65535. Equal stamps give
// no gap. 0xFFFFFF00 to 0x10 is 0x110, 272 ms. A backward stamp gives no gap.
INSTANTIATE_TEST_SUITE_P(
    Cases, MacroKeyTest,
    ::testing::Values(
        MacroCase{"AutoRepeatBelongsToTheNextGap",
                  {Down(0x41, 1000), Down(0x41, 1500), Down(0x41, 1533), Up(0x41, 1600),
                   Down(0x42, 1700)},
                  "K+41 G600 K-41 G100 K+42",
                  {0, 600, 100}},
        MacroCase{"AKeyHeldBeforeTheStartIsReleasedWithoutAGap",
                  {Up(0x42, 500), Down(0x41, 520)},
                  "K-42 G20 K+41",
                  {0, 20}},
        MacroCase{"SeventySecondsAreTheLongestGap",
                  {Down(0x41, 1000), Up(0x41, 71000)},
                  "K+41 G65535 K-41",
                  {0, 65535}},
        MacroCase{"NoGapForEventsAtTheSameTime",
                  {Down(0xA2, 1000), Down(0x43, 1000), Up(0x43, 1000), Up(0xA2, 1000)},
                  "K+A2 K+43 K-43 K-A2",
                  {0, 0, 0, 0}},
        MacroCase{"ExtendedKeysKeepTheirFlag",
                  {Down(0xA3, 100, true, true), Up(0xA3, 150, true, true)},
                  "K+A3e G50 K-A3e",
                  {0, 50}},
        // A key pressed again while it is known to be down: the time is kept
        // as a gap, the press is not recorded twice.
        MacroCase{"APressOfAKeyAlreadyDownIsNotRecorded",
                  {Down(0x41, 1000), Down(0x42, 1100), Down(0x41, 1200), Up(0x41, 1300)},
                  "K+41 G100 K+42 G100 G100 K-41",
                  {0, 100, 100}},
        MacroCase{"CounterWrapGivesTheTrueGap",
                  {Down(0x41, 0xFFFFFF00u), Up(0x41, 0x10)},
                  "K+41 G272 K-41",
                  {0, 272}},
        // A stamp earlier than the last one counts as no time at all, never as
        // a gap of 49 days cut down to 65535 ms.
        MacroCase{"TimeRunningBackwardsGivesNoGap",
                  {Down(0x41, 1000), Up(0x41, 990), Down(0x42, 1010)},
                  "K+41 K-41 G20 K+42",
                  {0, 0, 20}}),
    [](const auto& info) { return std::string(info.param.Title); });

TEST_F(RecorderFixture, MacroWithoutAHandlerRecordsNothingAndPassesKeysOn) {
    Hook.RecordKeyboardMacroKeyEx();
    // With no handler set the macro recorder takes nothing, and the key passes on.
    EXPECT_FALSE(Library.Press(0x41, false, 10));
    EXPECT_TRUE(Hook.MacroKeyList().empty());
}

TEST_F(RecorderFixture, MacroTakesEventsWhileTheListHoldsAtMost500Entries) {
    std::size_t raised = 0;
    Hook.OnRecordKeyboardMacroKeyEx = [&](int, int, int, int, double, std::uint32_t,
                                          const std::string&, const std::string&,
                                          const TMacroKeyList&) { ++raised; };
    Hook.RecordKeyboardMacroKeyEx();
    std::uint32_t time = 1000;
    bool release = false;
    // Each event after the first adds a gap and a key.
    while (Hook.MacroKeyList().size() <= TuiHook::kMacroListLimit) {
        time += 10;
        const bool blocked =
            release ? Library.Release(0x41, false, time) : Library.Press(0x41, false, time);
        ASSERT_TRUE(blocked);
        release = !release;
    }
    const std::size_t full = Hook.MacroKeyList().size();
    EXPECT_EQ(full, 501u);
    EXPECT_EQ(raised, 251u);
    // Once past the limit a key is neither recorded, reported nor withheld.
    EXPECT_FALSE(Library.Press(0x42, false, time + 10)) << "beyond the limit keys pass on";
    EXPECT_EQ(Hook.MacroKeyList().size(), full);
    EXPECT_EQ(raised, 251u);
}

// A key the library knows no virtual key for comes as 0: a recording keeps it
// from the other programs like every key, without recording it, while the
// other recorders let it pass.
TEST_F(RecorderFixture, MacroWithholdsKeysWithoutAVirtualKeyAndRecordsNothingOfThem) {
    Hook.OnRecordKeyboardMacroKeyEx = [](int, int, int, int, double, std::uint32_t,
                                         const std::string&, const std::string&,
                                         const TMacroKeyList&) {};
    Hook.RecordKeyboardMacroKeyEx();
    // Key 0 is withheld but leaves no entry. Its time folds into the gap, so A's press at 1000 and
    // release at 1200 give G200.
    Deliver({Down(0x41, 1000), Down(0, 1100), Up(0, 1150), Up(0x41, 1200)});
    EXPECT_EQ(Notation(Hook.MacroKeyList()), "K+41 G200 K-41");
    Hook.StopRecordKeyboardMacroKeyEx();
    EXPECT_FALSE(Library.Press(0, false, 1300)) << "nothing is kept back after the stop";

    Hook.OnRecordKeyboardComboKey = [](int, int, int, int, int, const std::string&) {};
    Hook.RecordKeyboardComboKey();
    // The combination recorder lets key 0 pass, while the macro recorder withheld it.
    EXPECT_FALSE(Library.Press(0, false, 1400));
}

TEST_F(RecorderFixture, ANewMacroRecordingStartsFromNothing) {
    Hook.OnRecordKeyboardMacroKeyEx = [](int, int, int, int, double, std::uint32_t,
                                         const std::string&, const std::string&,
                                         const TMacroKeyList&) {};
    Hook.RecordKeyboardMacroKeyEx();
    Library.Press(0x41, false, 1000); // A stays down as far as the recorder knows
    // Starting again clears the list and the record of which keys are down, so the press at 5000
    // is a first entry with no gap, not a repeat of A.
    Hook.RecordKeyboardMacroKeyEx();
    Library.Press(0x41, false, 5000);
    EXPECT_EQ(Notation(Hook.MacroKeyList()), "K+41") << "no gap, and A is not taken as down";
}

// --- time stamps ---

TEST(HookTime, ElapsedCountsAcrossTheWrapAndNeverBackwards) {
    struct Case {
        // Elapsed is Later minus Earlier modulo 2^32, so 0xFFFFFFF0 to 0x10 gives 0x20. A
        // difference of 0x80000000 or more counts as running backwards and gives 0, while
        // 0x7FFFFFFF is still kept.
        std::uint32_t Earlier, Later, Elapsed;
    };
    const Case cases[] = {
        {1000, 1600, 600},       {0xFFFFFFF0u, 0x10, 0x20}, {1000, 1000, 0},
        {1000, 999, 0},          {0, 0x7FFFFFFFu, 0x7FFFFFFFu},
        {0, 0x80000000u, 0}, // half the range or more: taken as running backwards
    };
    for (const Case& c : cases)
        EXPECT_EQ(TuiHook::Elapsed(c.Earlier, c.Later), c.Elapsed)
            << c.Earlier << " -> " << c.Later;
}

} // namespace
} // namespace qv
