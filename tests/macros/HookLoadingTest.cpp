// Loading the hook library once for the process, what a missing library or a
// missing entry point does, and which hook each record and stop operation
// leaves installed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeHookLibrary.h"
#include "macros/uiHook.h"

namespace qv {
namespace {

using test::FakeHookLibrary;

// One scenario per row: whether the file is missing, which entry point is removed, whether loading
// succeeds, and how many missing-file messages are expected.
struct LoadCase {
    const char* Title;
    bool Missing;
    const char* RemovedEntryPoint; // null: none
    bool Loaded;
    int Messages;
};

class HookLoadTest : public ::testing::TestWithParam<LoadCase> {};

// The library object outlives the hook's scope, so the closing checks see the state after the hook
// is destroyed.
TEST_P(HookLoadTest, LoadsWhenTheLibraryAndItsFourEntryPointsAreThere) {
    const LoadCase& c = GetParam();
    FakeHookLibrary library;
    library.SetMissing(c.Missing);
    if (c.RemovedEntryPoint)
        library.RemoveEntryPoint(c.RemovedEntryPoint);
    {
        TuiHook hook(library);
        EXPECT_EQ(hook.DLLLoaded(), c.Loaded);
        EXPECT_EQ(library.Loaded(), c.Loaded);
        EXPECT_EQ(library.MissingMessages(), c.Messages);
        if (c.Messages > 0) {
            // The message names the library file, kHookLibraryFileName.
            EXPECT_EQ(library.MissingFileName(), kHookLibraryFileName);
        }
    }
    // Whatever was opened is closed again, by the failed load or by the end.
    EXPECT_EQ(library.Opens(), library.Closes());
    EXPECT_FALSE(library.Loaded());
}

// Only a missing file produces a message; a missing required entry point fails silently. A missing
// key state still loads.
INSTANTIATE_TEST_SUITE_P(
    Cases, HookLoadTest,
    ::testing::Values(LoadCase{"Present", false, nullptr, true, 0},
                      LoadCase{"Missing", true, nullptr, false, 1},
                      LoadCase{"NoEnableKeyboard", false, kEnableKeyboardHookName, false, 0},
                      LoadCase{"NoDisableKeyboard", false, kDisableKeyboardHookName, false, 0},
                      LoadCase{"NoEnableMouse", false, kEnableMouseHookName, false, 0},
                      LoadCase{"NoDisableMouse", false, kDisableMouseHookName, false, 0},
                      // The key state is an extra of ours; without it no
                      // modifier is ever seen held, and that is all.
                      LoadCase{"NoKeyState", false, kKeyStateName, true, 0}),
    [](const auto& info) { return std::string(info.param.Title); });

// Two recorders share one load: the library is opened once and closed only when the last recorder
// is destroyed.
TEST(HookLoad, IsLoadedOnceAndReleasedWhenTheLastRecorderGoes) {
    FakeHookLibrary library;
    auto first = std::make_unique<TuiHook>(library);
    auto second = std::make_unique<TuiHook>(library);
    EXPECT_EQ(library.Opens(), 1);
    first.reset();
    EXPECT_TRUE(library.Loaded()) << "the second recorder still uses it";
    second.reset();
    EXPECT_EQ(library.Closes(), 1);
    EXPECT_FALSE(library.Loaded());
}

// Each creation retries while the file is missing and reports each time. Once the file is present
// it loads with no further message.
TEST(HookLoad, AMissingLibraryIsReportedAtEachCreationWhileItStaysMissing) {
    FakeHookLibrary library;
    library.SetMissing(true);
    { TuiHook hook(library); }
    { TuiHook hook(library); }
    EXPECT_EQ(library.MissingMessages(), 2);
    library.SetMissing(false);
    TuiHook hook(library);
    EXPECT_TRUE(hook.DLLLoaded());
    EXPECT_EQ(library.MissingMessages(), 2);
}

// Without the library nothing is recorded, and stopping a macro recording
// still hands over an (empty) list.
TEST(HookWithoutLibrary, RecordsNothingAndStillReportsTheStop) {
    FakeHookLibrary library;
    // Removing one required entry point is enough to stop loading.
    library.RemoveEntryPoint(kDisableMouseHookName);
    TuiHook hook(library);
    ASSERT_FALSE(hook.DLLLoaded());
    int raised = 0;
    int stops = 0;
    // Starts at 99 so the check below proves the stop handler set it to the empty list's size.
    std::size_t stoppedWith = 99;
    bool unusedBlocked = false;
    hook.OnRecordKeyboardSingleKey = [&](int, std::uint32_t, int, int, const std::string&,
                                         bool&) { ++raised; };
    hook.OnRecordKeyboardComboKey = [&](int, int, int, int, int, const std::string&) { ++raised; };
    hook.OnRecordKeyboardMacroKeyEx = [&](int, int, int, int, double, std::uint32_t,
                                          const std::string&, const std::string&,
                                          const TMacroKeyList&) { ++raised; };
    hook.OnStopRecordKeyboardMacroKey = [&](const TMacroKeyList& AList) {
        ++stops;
        stoppedWith = AList.size();
    };
    hook.RecordKeyboardSingleKey();
    hook.RecordKeyboardComboKey();
    hook.RecordKeyboardMacroKeyEx();
    // Press returns whether the recorder withheld the key; false means it passed on.
    unusedBlocked = library.Press(0x41, false, 1000);
    hook.StopRecordKeyboardMacroKeyEx();
    EXPECT_FALSE(unusedBlocked);
    EXPECT_FALSE(library.HookEnabled());
    // Without the library not a single call reaches it, yet the stop handler still runs once.
    EXPECT_TRUE(library.Calls().empty());
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(stoppedWith, 0u);
}

// Each step compares only the calls that step added, counted from the offset in seen. Every record
// disables before enabling, even at step 0 when nothing is on. Every stop disables, whichever
// recorder was running, as step 6 stops single-key after a combination record.
TEST(HookModes, EachRecordRemovesThePreviousHookFirstAndEachStopRemovesIt) {
    using Op = void (TuiHook::*)();
    struct Step {
        Op Operation;
        std::vector<std::string> Calls;
        bool Enabled;
    };
    const std::vector<Step> steps = {
        {&TuiHook::RecordKeyboardSingleKey, {"Disable", "Enable"}, true},
        {&TuiHook::RecordKeyboardComboKey, {"Disable", "Enable"}, true},
        {&TuiHook::StopRecordKeyboardComboKey, {"Disable"}, false},
        {&TuiHook::RecordKeyboardMacroKeyEx, {"Disable", "Enable"}, true},
        {&TuiHook::StopRecordKeyboardMacroKeyEx, {"Disable"}, false},
        {&TuiHook::RecordKeyboardComboKey, {"Disable", "Enable"}, true},
        {&TuiHook::StopRecordKeyboardSingleKey, {"Disable"}, false},
    };
    FakeHookLibrary library;
    TuiHook hook(library);
    std::size_t seen = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        (hook.*steps[i].Operation)();
        const std::vector<std::string> calls(library.Calls().begin() + seen, library.Calls().end());
        seen = library.Calls().size();
        EXPECT_EQ(calls, steps[i].Calls) << "step " << i;
        EXPECT_EQ(library.HookEnabled(), steps[i].Enabled) << "step " << i;
    }
    // No operation here ever touches the mouse hook.
    EXPECT_FALSE(library.MouseHookEnabled());
}

TEST(HookModes, DestroyingARecordingRecorderRemovesItsHook) {
    FakeHookLibrary library;
    {
        TuiHook hook(library);
        hook.RecordKeyboardMacroKeyEx();
        ASSERT_TRUE(library.HookEnabled());
    }
    // Destruction disables the hook, so a later press is no longer withheld.
    EXPECT_FALSE(library.HookEnabled());
    EXPECT_FALSE(library.Press(0x41, false, 10));
}

} // namespace
} // namespace qv
