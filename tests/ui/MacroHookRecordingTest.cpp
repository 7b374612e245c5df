// The macro manager recording through the keyboard recorder, over a fake hook
// library that the test types into with time stamps.
#include <gtest/gtest.h>

#include "FakeHookLibrary.h"
#include "MacroManagerTestKit.h"
#include "ui/MacroHookRecorder.h"

namespace qv {
namespace {

using test::MakeMacro;
using test::Notation;

// The hook is built over the fake library, the recorder over the hook, and the rules over the
// recorder. Each one holds the one before it, so they must be created in this order. They are
// destroyed in the reverse order of declaration, so the rules go first.
class HookRecordingTest : public testing::Test {
protected:
    // SetMissing must come before the hook is built, because the hook looks for the library when
    // it is constructed. The auto-delay option is switched on so that gaps between time stamps
    // become delay actions.
    void Open(bool AMissingLibrary = false) {
        library.SetMissing(AMissingLibrary);
        hook = std::make_unique<TuiHook>(library);
        recorder = std::make_unique<TMacroHookRecorder>(*hook);
        rules = std::make_unique<TMacroManagerRules>(
            host, *recorder, test::MakeLibrary({MakeMacro(u"Keys", "Z+ Z-")}), 0, folder.path());
        rules->AutoDelayToggled(true);
    }
    std::string Actions() const { return Notation(*rules->Macros().CurrentMacroKeyInfo()); }

    test::TempDir folder;
    test::FakeHookLibrary library;
    test::FakeMacroHost host;
    std::unique_ptr<TuiHook> hook;
    std::unique_ptr<TMacroHookRecorder> recorder;
    std::unique_ptr<TMacroManagerRules> rules;
};

TEST_F(HookRecordingTest, AHeldKeyBecomesOnePressADelayAndOneRelease) {
    Open();
    rules->BtnMacroStartClick();
    EXPECT_TRUE(library.HookEnabled());
    // The time stamps are in milliseconds. Delays are the differences between consecutive accepted
    // events.
    EXPECT_TRUE(library.Press('A', false, 1000));
    // Repeated presses of a key that is already down add no rows. The delay therefore runs from
    // the first press at 1000 to the release at 1600, giving 600.
    library.Press('A', false, 1500); // auto-repeats
    library.Press('A', false, 1533);
    library.Release('A', false, 1600);
    // The 3 ms gap after A's release is stored as 10, the lowest delay the manager keeps. The gap
    // before B's release is 1700 - 1603 = 97.
    library.Press('B', false, 1603);
    library.Release('B', false, 1700);
    // Seven live rows are visible before Stop: A+, 600, A-, 10, B+, 97, B-.
    ASSERT_EQ(rules->Controls().ActionRows.size(), 7u);
    EXPECT_EQ(rules->Controls().ActionRows[1].Text, "600");
    EXPECT_EQ(rules->Controls().ActionRows[3].Text, "10");
    rules->BtnMacroStopClick();
    EXPECT_FALSE(library.HookEnabled());
    EXPECT_EQ(Actions(), "A+ d600 A- d10 B+ d97 B-");
    EXPECT_EQ(rules->Controls().ErrorMarks, std::vector<bool>{false});
}

TEST_F(HookRecordingTest, AKeyHeldAtTheStartAndOneHeldAtStop) {
    Open();
    rules->BtnMacroStartClick();
    // B was already down when recording began. Its lone release is kept, and the gap from 50 to 90
    // becomes d40.
    library.Release('B', false, 50);
    library.Press('A', false, 90);
    library.Release('A', false, 200);
    // The gap from 200 to 70000 is 69800, which is capped at 65535. C is still held at Stop, so
    // its press is dropped, but the delay before it stays at the end.
    library.Press('C', false, 70000);
    rules->BtnMacroStopClick();
    EXPECT_EQ(Actions(), "B- d40 A+ d110 A- d65535");
    EXPECT_EQ(rules->Controls().ErrorMarks, std::vector<bool>{false});
}

// With no library the hook never loads, yet Start still enters recording mode. Typed keys reach
// nothing, so Stop replaces "Z+ Z-" with an empty macro.
TEST_F(HookRecordingTest, WithoutTheLibraryARecordingEmptiesTheMacro) {
    Open(true);
    EXPECT_FALSE(hook->DLLLoaded());
    rules->BtnMacroStartClick();
    EXPECT_TRUE(rules->Controls().Recording);
    library.Press('A', false, 10);
    rules->BtnMacroStopClick();
    EXPECT_FALSE(rules->Controls().Recording);
    EXPECT_EQ(Actions(), "");
}

} // namespace
} // namespace qv
