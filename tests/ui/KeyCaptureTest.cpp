// The key capture windows' rules: the text shown at the start and what each
// recorded event makes of the shown and handed-back key.
#include "device/KeyTables.h"
#include "device/VirtualKeys.h"
#include "ui/KeyCapture.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(SingleKeyCapture, ShowsTheGivenKeyAndTakesTheLastEvent) {
    TSingleKeyCapture capture({kVirtualKeyF4, 0});
    EXPECT_EQ(capture.Text(), KeyDescriptionOf(kVirtualKeyF4, 0));
    capture.RecordedKey(kVirtualKeyA, 0, "A");
    EXPECT_EQ(capture.Key().nKeyValue1, kVirtualKeyA);
    EXPECT_EQ(capture.Key().nKey1Extended, 0);
    capture.RecordedKey(kVirtualKeyRightControl, 1, "R CTRL");
    EXPECT_EQ(capture.Text(), "R CTRL");
    EXPECT_EQ(capture.Key().nKeyValue1, kVirtualKeyRightControl);
    EXPECT_EQ(capture.Key().nKey1Extended, 1);
    // A zero key still goes through KeyDescriptionOf for its text rather than being shown blank.
    EXPECT_EQ(TSingleKeyCapture({0, 0}).Text(), KeyDescriptionOf(0, 0));
}

// One starting combination, paired with the text the combo window is expected to show before any
// event arrives.
struct ComboStartCase {
    TCOMBOKEYINFO combo;
    std::string text;
};

class ComboStart : public ::testing::TestWithParam<ComboStartCase> {};

TEST_P(ComboStart, ShowsTheGivenCombination) {
    EXPECT_EQ(TComboKeyCapture(GetParam().combo).Text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComboStart,
    ::testing::Values(
        ComboStartCase{{kVirtualKeyF4, 0, 0, 0, kModifierAlt}, "Alt+" + KeyDescriptionOf(kVirtualKeyF4, 0)},
        ComboStartCase{{0, 0, 0, 0, kModifierCtrl}, ""},
        ComboStartCase{{kVirtualKeyA, 0, kVirtualKeyB, 0, kModifierWin | kModifierShift},
                       "Shift+WIN+A+B"},
        // A second key alone is shown after the "+".
        ComboStartCase{{0, 0, kVirtualKeyB, 0, kModifierCtrl}, "+B"}));

// Each RecordedCombo call replaces the whole handed-back combination: both keys, their extended
// flags and the modifiers. The text passed with the event becomes the shown text.
TEST(ComboKeyCapture, TakesEachAcceptedCombination) {
    TComboKeyCapture capture({kVirtualKeyF4, 0, 0, 0, kModifierAlt});
    capture.RecordedCombo(kVirtualKeyS, 0, 0, 0, kModifierCtrl | kModifierShift, "Ctrl+Shift+S");
    EXPECT_EQ(capture.Text(), "Ctrl+Shift+S");
    EXPECT_EQ(capture.Combo().nKeyValue1, kVirtualKeyS);
    // A recorded combination with no second key resets the second key to zero instead of keeping
    // an earlier one.
    EXPECT_EQ(capture.Combo().nKeyValue2, 0);
    // The modifiers are compared as a raw number here, so a change to the values of the Ctrl or
    // Shift flags shows up in this check.
    EXPECT_EQ(capture.Combo().nModifier, 6);
    capture.RecordedCombo(kVirtualKeyA, 0, kVirtualKeyRightControl, 1, kModifierAlt, "Alt+A+R CTRL");
    // A right-side key keeps its extended flag in the second slot, just as in the single-key
    // window.
    EXPECT_EQ(capture.Combo().nKeyValue2, kVirtualKeyRightControl);
    EXPECT_EQ(capture.Combo().nKey2Extended, 1);
    EXPECT_EQ(capture.Combo().nModifier, kModifierAlt);
}

} // namespace
} // namespace qv
