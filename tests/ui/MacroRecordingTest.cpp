// A recording turned into macro actions, and the delay rows shown while it
// runs.
#include <gtest/gtest.h>

#include "MacroManagerTestKit.h"
#include "ui/MacroRecording.h"

namespace qv {
namespace {

using test::Notation;
using test::Recording;

// Each case gives its test name, a recording in the kit's notation, the options to convert with,
// and the actions expected back in the same notation; a name must be a unique identifier, since it
// names the instance.
struct ConversionCase {
    const char* Name;
    const char* Recorded;
    TRecordOptions Options;
    const char* Expected;
};

// Read positionally as add delays, use a fixed delay, and a value in ms; the cases show the value
// as the smallest delay kept when not fixed (g3 becomes d10) and as the delay put in every gap
// when fixed.
constexpr TRecordOptions kDelays{true, false, 10};
constexpr TRecordOptions kNoDelays{false, false, 10};
constexpr TRecordOptions kFixed250{true, true, 250};

class ConversionTest : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTest, GivesTheActions) {
    const ConversionCase& c = GetParam();
    // The notation goes through Recording into hook entries, ConvertRecording turns those into
    // actions, and Notation writes the actions back as text for the comparison.
    EXPECT_EQ(Notation(ConvertRecording(Recording(c.Recorded), c.Options)), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, ConversionTest,
    testing::Values(
        ConversionCase{"ShortGapBecomesTheMinimum", "A+ g3 A-", kDelays, "A+ d10 A-"},
        ConversionCase{"GapKept", "A+ g120 A- g45 B+ g30 B-", kDelays, "A+ d120 A- d45 B+ d30 B-"},
        ConversionCase{"FixedDelayReplacesEveryGap", "A+ g3 A- g4000 B+", kFixed250,
                       "A+ d250 A- d250 B+"},
        ConversionCase{"WithoutDelaysNoGapsRemain", "A+ g3 A- g900 B+ g5 B-", kNoDelays,
                       "A+ A- B+ B-"},
        ConversionCase{"HeldKeyIsOnePressAndOneRelease", "A+ g2000 A-", kDelays, "A+ d2000 A-"},
        // A repeated event of the same key and state is dropped; the gaps stay.
        ConversionCase{"RepeatedPressSkipped", "A+ g500 A+ g100 A-", kDelays, "A+ d500 d100 A-"},
        ConversionCase{"LongestGap", "A+ g65535 A-", kDelays, "A+ d65535 A-"},
        ConversionCase{"ReleaseFirstKept", "B- g20 A+ g30 A-", kDelays, "B- d20 A+ d30 A-"},
        // Enter pressed, then the keypad's Enter (extended) released: two keys.
        ConversionCase{"ExtendedTwinIsAnotherKey", "k13+ g40 k269-", kDelays, "k13+ d40 k269-"},
        ConversionCase{"Empty", "", kDelays, ""}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.Name; });

// Letters alternate press and release (A+, B-, C+, …) with a 15 ms gap after each, so no stroke
// repeats the one before and nothing is dropped; that gives up to 400 actions, and only the first
// 127 are kept.
TEST(ConversionLimitTest, KeepsTheFirst127Actions) {
    std::string strokes;
    for (int i = 0; i < 200; ++i)
        strokes += std::string(1, static_cast<char>('A' + i % 26)) + (i % 2 ? "-" : "+") + " g15 ";
    const std::vector<TMACROKEY> actions = ConvertRecording(Recording(strokes), kDelays);
    ASSERT_EQ(actions.size(), 127u);
    EXPECT_EQ(Notation(std::vector<TMACROKEY>(actions.begin(), actions.begin() + 4)),
              "A+ d15 B- d15");
}

// A delay action has type 6 and state 0, with its value split into a low byte and a high byte: 700
// gives 188 and 2; a key action has type 4, the key's code in VALUE1 and 0 in VALUE2 when it is
// not extended.
TEST(ConversionLimitTest, DelaysCarryStateZeroAndTheirValue) {
    const std::vector<TMACROKEY> actions = ConvertRecording(Recording("A+ g700 A-"), kDelays);
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[1].nKeyType, 6);
    EXPECT_EQ(actions[1].nKeyState, 0);
    EXPECT_EQ(actions[1].VALUE1, 700 & 0xFF);
    EXPECT_EQ(actions[1].VALUE2, 700 >> 8);
    EXPECT_EQ(actions[2].nKeyType, 4);
    EXPECT_EQ(actions[2].VALUE1, 'A');
    EXPECT_EQ(actions[2].VALUE2, 0);
}

// The options, whether the macro has no actions yet, the time since the last event, and the delay
// row expected, or none.
struct LiveRowCase {
    TRecordOptions Options;
    bool ListEmpty;
    std::uint32_t TotalTime;
    std::optional<int> Expected;
};

class LiveDelayRowTest : public testing::TestWithParam<LiveRowCase> {};

TEST_P(LiveDelayRowTest, ShowsTheDelayTheMacroGets) {
    const LiveRowCase& c = GetParam();
    EXPECT_EQ(LiveDelayRow(c.Options, c.ListEmpty, c.TotalTime), c.Expected);
}

// With delays on, the time is shown as is (120, 9999), raised to the minimum (3 gives 10), or not
// shown at 0, at 10000 or above, or before the first action; without delays there is no row; a
// fixed delay shows 250 for 0 or 40 ms, but none at 12000.
INSTANTIATE_TEST_SUITE_P(
    Rows, LiveDelayRowTest,
    testing::Values(LiveRowCase{kDelays, false, 120, 120}, LiveRowCase{kDelays, false, 3, 10},
                    LiveRowCase{kDelays, false, 0, std::nullopt},
                    LiveRowCase{kDelays, true, 120, std::nullopt},
                    LiveRowCase{kDelays, false, 9999, 9999},
                    LiveRowCase{kDelays, false, 10000, std::nullopt},
                    LiveRowCase{kNoDelays, false, 120, std::nullopt},
                    LiveRowCase{kFixed250, false, 0, 250}, LiveRowCase{kFixed250, false, 40, 250},
                    LiveRowCase{kFixed250, false, 12000, std::nullopt}));

} // namespace
} // namespace qv
