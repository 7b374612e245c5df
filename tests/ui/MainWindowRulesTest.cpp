// The main window's frame: start-up, Apply and its progress display, OK,
// Cancel, profiles, Restore, Reset All, Load File, languages and the
// companion's messages.
#include "WindowTestKit.h"
#include "device/SlotReader.h"
#include "localisation/Translate.h"
#include "profiles/FunctionTable.h"
#include "ui/LightSwatches.h"
#include "ui/MainWindowTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace qv {
namespace {

using namespace std::chrono_literals;
using test::WindowFixture;

// The host keeps each dialog as "title|text", so these strings must match the shown text exactly,
// spelling included.
const std::string kAbsentDialog =
    "Warning|Please connect your mouse device before apply new settings!";
const std::string kSaveDialog =
    "Warning|The settings was changed, save the current setting anyway?";
const std::string kNotSavedDialog = "Warning|" + std::string(texts::kNotSaved);

// R, G, B, brightness and breathing speed of a light.
std::array<int, 5> LightOf(const TLEDCONFIG& light) {
    // The light's sixth field, which the blue profile below also sets, is left out, so comparisons
    // ignore it.
    return {light.R, light.G, light.B, light.BRIGHT_LEVEL, light.BREATH_SPEED};
}

// Writes the profile's raw bytes as the whole file, so the file is exactly sizeof profile long;
// Load File reads these files back below.
void WriteProfileFile(const std::filesystem::path& file, const TMouseProfileInfo& profile) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(&profile), sizeof profile);
}

class MainWindowRulesTest : public ::testing::Test, protected WindowFixture {
protected:
    // Every test starts with the window initialised and then the mouse arrived, in that order.
    void SetUp() override {
        rules.InitialiseWindow();
        rules.DeviceArrival();
    }
    const TMainWindowControls& Controls() { return rules.Controls(); }
    // Progress values after each tick until the bar hides, with the time of each.
    std::vector<std::pair<int, std::chrono::milliseconds>> ProgressTrace() {
        std::vector<std::pair<int, std::chrono::milliseconds>> trace;
        const auto start = clock.Now();
        // The bound of 20 entries ends the loop even if the bar never hides.
        while (Controls().ProgressVisible && trace.size() < 20) {
            const int before = Controls().ProgressValue;
            // The clock moves in 10 ms steps until the value changes or the bar hides; a hidden
            // bar is entered as -1, with the time from the start.
            while (Controls().ProgressValue == before && Controls().ProgressVisible)
                clock.Advance(10ms);
            trace.emplace_back(Controls().ProgressVisible ? Controls().ProgressValue : -1,
                               clock.Now() - start);
        }
        return trace;
    }
};

TEST_F(MainWindowRulesTest, StartsOnTheMainPageWithNothingChanged) {
    EXPECT_EQ(Controls().Page, 0);
    EXPECT_FALSE(rules.Shared().SettingsChanged);
    // Four languages are offered, the Russian one last, and the first is selected.
    EXPECT_EQ(Controls().LanguageItems.size(), 4u);
    EXPECT_EQ(Controls().LanguageItems[3], std::string(kRussianBoxName));
    EXPECT_EQ(Controls().LanguageItem, 0);
    EXPECT_EQ(Controls().ButtonFontSize, 11);
    EXPECT_FALSE(rules.ProfilePath().empty());
    EXPECT_FALSE(rules.MacroPath().empty());
    EXPECT_EQ(rules.NoLogoOption(), 0);
}

// With no edits Cancel closes without asking; once the edits are applied it still does not ask;
// after a new edit it asks whether to save, and OK there stores pointer speed 16 in profile 0
// before the third close.
TEST_F(MainWindowRulesTest, CancelAsksOnlyAfterUnappliedEdits) {
    rules.BtnCancelClick();
    EXPECT_TRUE(host.Dialogs.empty());
    EXPECT_EQ(host.Closed, 1);

    rules.Performance().PointerTrackMoved(TPointerTrack::PointSpeed, 15);
    rules.BtnApplyClick();
    queue.RunAll();
    EXPECT_FALSE(rules.Shared().SettingsChanged);
    rules.BtnCancelClick();
    EXPECT_TRUE(host.Dialogs.empty());

    rules.Performance().PointerTrackMoved(TPointerTrack::PointSpeed, 16);
    host.Answers = {kDialogOK};
    rules.BtnCancelClick();
    EXPECT_EQ(host.Dialogs, (std::vector<std::string>{kSaveDialog}));
    EXPECT_EQ(host.Closed, 3);
    EXPECT_EQ(Stored(0)->ConfigInfo.PointerSpeed, 16);
}

TEST_F(MainWindowRulesTest, ApplyWritesTheMouseAndTellsTheCompanion) {
    rules.BtnApplyClick();
    EXPECT_FALSE(Controls().ApplyEnabled); // only the button that started it
    EXPECT_TRUE(Controls().OKEnabled);
    // One piece of work is handed over, and it runs only when the queue runs; Apply is enabled
    // again after that.
    EXPECT_EQ(handed.size(), 1u);
    queue.RunAll();
    EXPECT_TRUE(Controls().ApplyEnabled);
    EXPECT_EQ(Mouse().ApplyState(), 1);
    ASSERT_EQ(companion.Messages.size(), 1u);
    EXPECT_EQ(companion.Messages[0].Message, kMsgProfileActivated);
    EXPECT_EQ(companion.Messages[0].WParam, 1u);
    EXPECT_TRUE(host.Dialogs.empty());
}

// With the mouse absent, OK still saves the pointer speed to profile 0, shows one warning, clears
// the changed flag and hides the progress bar.
TEST_F(MainWindowRulesTest, ApplyWithoutTheMouseSavesAndWarns) {
    VirtualMouseFaults absent;
    absent.Absent = true;
    Mouse().SetFaults(absent);
    rules.Performance().PointerTrackMoved(TPointerTrack::PointSpeed, 4);
    rules.BtnOKClick();
    queue.RunAll();
    EXPECT_EQ(host.Dialogs, (std::vector<std::string>{kAbsentDialog}));
    EXPECT_EQ(Stored(0)->ConfigInfo.PointerSpeed, 4);
    EXPECT_EQ(handed.size(), 1u);
    EXPECT_FALSE(rules.Shared().SettingsChanged);
    EXPECT_FALSE(Controls().ProgressVisible);
    clock.Advance(5s); // OK after a failed Apply leaves the window open
    EXPECT_EQ(host.Closed, 0);
    EXPECT_TRUE(companion.Messages.empty());
}

// The first Apply starts at 50 and climbs 10 every 100 ms to 90, then 91 at 500 ms, and the bar
// hides a second later.
TEST_F(MainWindowRulesTest, ProgressRunsFromFiftyFirstAndFromZeroAfterwards) {
    using Trace = std::vector<std::pair<int, std::chrono::milliseconds>>;
    rules.BtnApplyClick();
    queue.RunAll();
    EXPECT_EQ(
        ProgressTrace(),
        (Trace{{60, 100ms}, {70, 200ms}, {80, 300ms}, {90, 400ms}, {91, 500ms}, {-1, 1500ms}}));
    EXPECT_EQ(Controls().ProgressValue, 0);

    // After a report-rate pick the climb starts from 0 at 10 every 200 ms: nine steps up to 90 at
    // 1800 ms, 91 at 2000 ms, hidden at 3000 ms, eleven entries in all.
    rules.Performance().ReportRatePicked(3);
    rules.BtnApplyClick();
    queue.RunAll();
    const Trace slow = ProgressTrace();
    ASSERT_EQ(slow.size(), 11u);
    EXPECT_EQ(slow.front(), std::make_pair(10, 200ms));
    EXPECT_EQ(slow[8], std::make_pair(90, 1800ms));
    EXPECT_EQ(slow[9], std::make_pair(91, 2000ms));
    EXPECT_EQ(slow[10], std::make_pair(-1, 3000ms));
    // After a report-rate change the companion is told with flag 0.
    EXPECT_EQ(companion.Messages.back().WParam, 0u);
    // Apply clears the report-rate flag, so the next Apply reports with flag 1 again.
    EXPECT_FALSE(rules.Shared().Apply.ReportRateChanged);
}

// The first Apply's bar hides at 1500 ms, so the window is still open at 1000 ms and closed by
// 2000 ms.
TEST_F(MainWindowRulesTest, OKClosesOnceTheProgressHasFinished) {
    rules.BtnOKClick();
    queue.RunAll();
    clock.Advance(1000ms);
    EXPECT_EQ(host.Closed, 0);
    clock.Advance(1000ms);
    EXPECT_EQ(host.Closed, 1);
}

// The edits did not reach the disk: OK says so and stays, so that nothing is
// lost; once the saves succeed, OK leaves.
TEST_F(MainWindowRulesTest, OKAfterFailedSavesKeepsTheWindowOpen) {
    rules.Performance().PointerTrackMoved(TPointerTrack::PointSpeed, 5);
    // With the registry refusing writes the save fails: OK shows the not-saved dialog, stays
    // enabled and keeps the changed flag.
    registry.SetWritesRefused(true);
    rules.BtnOKClick();
    queue.RunAll();
    EXPECT_EQ(host.Dialogs, (std::vector<std::string>{kNotSavedDialog}));
    clock.Advance(5s);
    EXPECT_EQ(host.Closed, 0);
    EXPECT_TRUE(Controls().OKEnabled);
    EXPECT_TRUE(rules.Shared().SettingsChanged);

    registry.SetWritesRefused(false);
    // Once writes succeed OK closes, and no second dialog appears.
    rules.BtnOKClick();
    queue.RunAll();
    clock.Advance(5s);
    EXPECT_EQ(host.Closed, 1);
    EXPECT_EQ(host.Dialogs.size(), 1u);
}

// OK during a running Apply is not queued yet: only the running Apply and the profile switch's
// writes are pending, and OK's Apply starts once the first one has run.
TEST_F(MainWindowRulesTest, AnApplyNeverStartsHalfwayThroughAnother) {
    rules.BtnApplyClick();
    rules.BtnOKClick(); // follows the running one
    rules.BtnProfileClick(1);
    EXPECT_EQ(queue.Pending(), 2u); // the Apply and the switch's writes; OK waits
    queue.RunOne();
    EXPECT_TRUE(rules.ApplyRunning()); // OK's Apply has started behind it
    queue.RunAll();
    EXPECT_FALSE(rules.ApplyRunning());
    // Byte 64 of the mouse memory holds the selected profile, as the profile messages below also
    // show; three messages reach the companion.
    EXPECT_EQ(Mouse().Memory()[64], 1); // the switch, then OK's Apply, both in order
    EXPECT_EQ(companion.Messages.size(), 3u);
}

TEST_F(MainWindowRulesTest, SelectProfileMessage) {
    const struct {
        std::uint64_t wparam;
        int profile;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {0, 0}};
    for (const auto& c : cases) {
        rules.SelectProfile(c.wparam);
        queue.RunAll();
        // The device manager, the profile buttons, the mouse and the companion's last message must
        // all agree on the profile.
        EXPECT_EQ(dm->ProfileGroupIndex(), c.profile) << c.wparam;
        EXPECT_EQ(Controls().ProfileButton, c.profile);
        EXPECT_EQ(Mouse().Memory()[64], c.profile);
        EXPECT_EQ(companion.Messages.back().LParam, c.profile);
    }
}

TEST_F(MainWindowRulesTest, CloseMessageEndsWithoutTheQuestion) {
    // The close message ends the window even with an unapplied edit, and asks nothing.
    rules.Performance().PointerTrackMoved(TPointerTrack::PointSpeed, 3);
    rules.CloseConfiguration();
    EXPECT_TRUE(host.Dialogs.empty());
    EXPECT_EQ(host.Closed, 1);
}

TEST_F(MainWindowRulesTest, ShowingTheWindowAsksForTheMonitorFromTheProgramFolder) {
    EXPECT_TRUE(companion.Shown.empty());
    // The monitor is asked for only when the window shows, once, with the fixture's documents
    // folder as its path.
    rules.FormShow();
    ASSERT_EQ(companion.Shown.size(), 1u);
    EXPECT_EQ(companion.Shown[0], documents.path());
}

// Restoring the window after minimising it shows it again: that neither
// restarts a monitor the user quit nor forgets a report-rate pick.
TEST_F(MainWindowRulesTest, TheShownStepRunsOnlyWhenTheWindowFirstShows) {
    // The second show neither asks again nor clears the report-rate pick, so the following Apply
    // still ends with the report rate's notice (flag 0, profile 0).
    rules.FormShow();
    rules.Performance().ReportRatePicked(3);
    rules.FormShow();
    EXPECT_EQ(companion.Shown.size(), 1u);
    EXPECT_TRUE(rules.Shared().Apply.ReportRateChanged);
    rules.BtnApplyClick();
    queue.RunAll();
    ASSERT_FALSE(companion.Messages.empty());
    EXPECT_EQ(companion.Messages.back().WParam, 0u); // the report rate's notice
    EXPECT_EQ(companion.Messages.back().LParam, 0);
}

// The companion's messages by number: the three the window accepts act,
// every other one is ignored.
TEST_F(MainWindowRulesTest, CompanionMessagesByNumber) {
    const struct {
        TCompanionMessage message;
        bool accepted;
        int closed;
        int profile;
        bool macroTaken;
    } cases[] = {
        {{kMsgSelectProfile, 5, 0}, true, 0, 1, false},
        {{kMsgProfileActivated, 1, 0}, false, 0, 1, false},
        {{kMsgLanguageChanged, 2, 0}, false, 0, 1, false},
        {{kMsgSelectProfile, 0, 0}, true, 0, 0, false},
        {{7039, 0, 0}, false, 0, 0, false},
        {{kMsgRecordedMacroReady, 0, 0}, true, 0, 0, true},
        {{kMsgCloseConfiguration, 0, 0}, true, 1, 0, true},
    };
    for (const auto& c : cases) {
        // Button 2 becomes Macro Play just before the recorded macro arrives, so that message has
        // a button to fill.
        if (c.message.Message == kMsgRecordedMacroReady)
            Config().ButtonFuncInfo[2].FunctionIndex = kFunctionIndexMacroPlay;
        // The profile-activated and language messages are ones the window sends, and it does not
        // accept them, nor the unknown 7039.
        EXPECT_EQ(rules.AcceptCompanionMessage(c.message), c.accepted) << c.message.Message;
        queue.RunAll();
        EXPECT_EQ(host.Closed, c.closed) << c.message.Message;
        EXPECT_EQ(dm->ProfileGroupIndex(), c.profile) << c.message.Message;
        EXPECT_EQ(Config().ButtonFuncInfo[2].FunctionType == kFunctionTypeMacro, c.macroTaken)
            << c.message.Message;
    }
    EXPECT_TRUE(host.Dialogs.empty());
}

// Picking the selected language again counts as a change: it marks the settings changed and tells
// the companion, with flag 0.
TEST_F(MainWindowRulesTest, ChoosingTheSameLanguageAgainIsAWholeChange) {
    rules.PopBoxLanguageChange(0);
    EXPECT_TRUE(rules.Shared().SettingsChanged);
    ASSERT_EQ(companion.Messages.size(), 1u);
    EXPECT_EQ(companion.Messages[0].Message, kMsgLanguageChanged);
    EXPECT_EQ(companion.Messages[0].WParam, 0u);
    EXPECT_EQ(Controls().MenuFontFamily, "Verdana");

    // The fourth language sets the language code, the stored language index, smaller fonts (9 and
    // 10) and a translated title; the last pick sets the first language again.
    rules.PopBoxLanguageChange(3);
    EXPECT_EQ(language.Lang(), "0419");
    EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentLanguage, 3);
    EXPECT_EQ(Controls().ButtonFontSize, 9);
    EXPECT_EQ(Controls().AssignmentFontSize, 10);
    EXPECT_NE(Controls().Title, "Mouse Config");
    rules.PopBoxLanguageChange(0);
}

TEST_F(MainWindowRulesTest, RestoreAndResetAllAnsweredCancelChangeNothing) {
    // No answer is scripted for the two questions, and neither changes the pointer speed or queues
    // any work.
    rules.Performance().PointerTrackMoved(TPointerTrack::PointSpeed, 2);
    rules.BtnRestorMouseUp();
    rules.BTNRESTOREALLClick();
    EXPECT_EQ(host.Dialogs.size(), 2u);
    EXPECT_EQ(host.Dialogs[0], "Warning|Are you sure you want to reset this profile ?");
    EXPECT_EQ(Config().PointerSpeed, 2);
    EXPECT_EQ(queue.Pending(), 0u);

    // Answered OK, Restore sets the pointer speed back to 10 and counts as a change.
    host.Answers = {kDialogOK};
    rules.BtnRestorMouseUp();
    EXPECT_EQ(Config().PointerSpeed, 10);
    EXPECT_TRUE(rules.Shared().SettingsChanged);
}

TEST_F(MainWindowRulesTest, ResetAllSwitchesToProfileOne) {
    // From the second profile, Reset All goes back to the first and writes 0 to the mouse's
    // profile byte.
    rules.BtnProfileClick(1);
    queue.RunAll();
    host.Answers = {kDialogOK};
    rules.BTNRESTOREALLClick();
    queue.RunAll();
    EXPECT_EQ(dm->ProfileGroupIndex(), 0);
    EXPECT_TRUE(rules.Shared().SettingsChanged);
    EXPECT_EQ(Mouse().Memory()[64], 0);
}

TEST_F(MainWindowRulesTest, LoadFileOfAnotherVersionLeavesTheControls) {
    auto other = Stored(0);
    // A file whose version field is 258 is rejected with the version warning; the pointer speed of
    // 19 in it is not loaded.
    other->ProfileHeader.FFileVersion = 258;
    other->ConfigInfo.PointerSpeed = 19;
    const auto file = documents / "other.pfd";
    WriteProfileFile(file, *other);
    host.ChosenFile = file.string();
    rules.BtnLoadMouseUp();
    ASSERT_EQ(host.Dialogs.size(), 1u);
    EXPECT_EQ(host.Dialogs[0], "Warning|Gaming Mouse Profile Version Incorrect!");
    EXPECT_EQ(rules.Performance().Controls().PointSpeed.Position(), 10);
    EXPECT_FALSE(rules.Shared().SettingsChanged);
}

// The light page edits a copy of the light; after Restore, Reset All and Load
// File the copy must be the profile's, or the next brightness or breathing
// radio that the reflection selects writes the old colour back.
TEST_F(MainWindowRulesTest, TheLightFollowsRestoreResetAllAndLoadFile) {
    const auto swatches = LightSwatches();
    const auto green = std::find_if(swatches.begin(), swatches.end(), [](const TLightSwatch& s) {
        // The top byte of the swatch colour is masked off, so only its red, green and blue must
        // match.
        return (s.Colour & 0xFFFFFF) == 0x00FF01;
    });
    ASSERT_NE(green, swatches.end());
    auto blue = Stored(0);
    blue->ConfigInfo.LEDConfig = {0, 0, 255, 1, 3, 0};
    const auto file = documents / "blue.pfd";
    WriteProfileFile(file, *blue);

    // The factory light, as Restore and Reset All give it: red 255, brightness 2, breathing 2.
    const std::array<int, 5> factory{255, 0, 0, 2, 2};
    const struct {
        const char* name;
        std::function<void()> act;
        std::array<int, 5> light;
    } cases[] = {
        {"Restore",
         [&] {
             host.Answers = {kDialogOK};
             rules.BtnRestorMouseUp();
         },
         factory},
        {"Reset All",
         [&] {
             host.Answers = {kDialogOK};
             rules.BTNRESTOREALLClick();
         },
         factory},
        {"Load File",
         [&] {
             host.ChosenFile = file.string();
             rules.BtnLoadMouseUp();
         },
         {0, 0, 255, 1, 3}},
    };
    for (const auto& c : cases) {
        rules.ShowPage(2);
        // Each case first edits the light copy (the green swatch, brightness 3, breathing 0), so a
        // stale copy would show up after the action.
        rules.Performance().SwatchClicked(static_cast<int>(green - swatches.begin()));
        rules.Performance().BrightnessPicked(3);
        rules.Performance().BreathingPicked(0);
        c.act();
        queue.RunAll();
        // The preview is compared as R<<16 | G<<8 | B: the factory red gives 0xFF0000, the loaded
        // blue 0x0000FF.
        const std::uint32_t rgb = static_cast<std::uint32_t>(c.light[0] << 16 | c.light[1] << 8 |
                                                             c.light[2]);
        EXPECT_EQ(rules.Performance().Controls().PreviewColour, rgb) << c.name;
        EXPECT_EQ(rules.Performance().Controls().BrightnessRadio, c.light[3]) << c.name;
        EXPECT_EQ(LightOf(Config().LEDConfig), c.light) << c.name;
        EXPECT_EQ(LightOf(rules.Shared().LightSettingsCopy), c.light) << c.name;

        // The light must also survive an Apply, both in the stored profile and in the bytes read
        // back from the mouse's first slot.
        rules.BtnApplyClick();
        queue.RunAll();
        EXPECT_EQ(LightOf(Stored(0)->ConfigInfo.LEDConfig), c.light) << c.name;
        TDeviceBytes bytes;
        ASSERT_EQ(ReadDeviceBytes(hid, bytes), 0u);
        EXPECT_EQ(LightOf(DecodeDeviceBytes(bytes).Slots[0].Light), c.light) << c.name;
    }
}

// Save As says when nothing was saved; a cancelled dialog is no failure, and
// the folder's refusal has its own message.
TEST_F(MainWindowRulesTest, SaveAsSaysWhenNothingWasSaved) {
    namespace fs = std::filesystem;
    // A folder named for the write probe already exists inside "taken"; saving there gives no
    // dialog, one plain message, and no file.
    fs::create_directories(documents / "taken" / std::string(kWriteProbeFolderName));
    // A folder with the .pfd name cannot be written as a file, so saving there shows the
    // translated failure.
    fs::create_directories(documents / "folder.pfd");
    const std::string failed = "Warning|" + Translate(texts::kSaveAsFailed);
    const struct {
        std::optional<fs::path> chosen;
        std::vector<std::string> dialogs;
        std::size_t plainMessages;
        bool written;
    } cases[] = {
        {std::nullopt, {}, 0, false},
        {documents / "taken" / "p.pfd", {}, 1, false},
        {documents / "folder.pfd", {failed}, 0, false},
        {documents / "saved.pfd", {}, 0, true},
    };
    for (const auto& c : cases) {
        const std::string name = c.chosen ? c.chosen->filename().string() : "cancelled";
        host.Dialogs.clear();
        host.PlainMessages.clear();
        host.ChosenFile = c.chosen ? std::optional(c.chosen->string()) : std::nullopt;
        rules.BtnSaveMouseUp();
        EXPECT_EQ(host.Dialogs, c.dialogs) << name;
        EXPECT_EQ(host.PlainMessages.size(), c.plainMessages) << name;
        // A saved file counts only if it is a regular file exactly one profile long.
        if (c.chosen)
            EXPECT_EQ(fs::is_regular_file(*c.chosen) && fs::file_size(*c.chosen) ==
                                                            sizeof(TMouseProfileInfo),
                      c.written)
                << name;
    }
}

// The recorded macro, with index 9, is stored in the registry before the window takes it.
TEST_F(MainWindowRulesTest, RecordedMacroReplacesMacroPlayAndTheFirstMacro) {
    TMACROKEYINFO recorded{};
    recorded.nMacroIndex = 9;
    recorded.szMacroName[0] = u'R';
    ASSERT_EQ(registry.WriteValue(kDMRegistryRoot, kDMRegistryKeyPath, kRecordMacroValueName,
                                  RegistryValueType::Binary, ToImage(recorded)),
              RegistryStatus::Ok);
    // Button 4 is Macro Play and button 5 plays macro 2, so only button 4 should get the recorded
    // macro.
    Config().ButtonFuncInfo[4].FunctionIndex = kFunctionIndexMacroPlay;
    Config().ButtonFuncInfo[5].FunctionIndex = kFunctionIndexMacro;
    Config().ButtonFuncInfo[5].MacroKeyInfo.nMacroIndex = 2;
    rules.TakeRecordedMacro();
    EXPECT_EQ(Config().ButtonFuncInfo[4].MacroKeyInfo.szMacroName[0], u'R');
    // The taken macro gets index 0, takes the profile's first macro place, and leaves the changed
    // flag clear.
    EXPECT_EQ(Config().ButtonFuncInfo[4].MacroKeyInfo.nMacroIndex, 0);
    EXPECT_EQ(Config().ButtonFuncInfo[4].FunctionType, kFunctionTypeMacro);
    EXPECT_EQ(Config().ButtonFuncInfo[5].MacroKeyInfo.nMacroIndex, 2); // another macro: kept
    EXPECT_EQ(dm->FCurrentProfileInfo.MacroKeyInfoList.MacroInfos[0].szMacroName[0], u'R');
    EXPECT_FALSE(rules.Shared().SettingsChanged);
}

TEST_F(MainWindowRulesTest, WebLinkGetsItsSchemeAndHelpNeedsAFile) {
    rules.Label17Click();
    rules.BtnHelpClick(); // no help files configured: nothing
    EXPECT_EQ(host.Opened, (std::vector<std::string>{"http://" + std::string(kWebsiteText)}));
}

} // namespace
} // namespace qv
