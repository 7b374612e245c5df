// `quorvanectl profile ...`, run in-process over a temporary home folder, and
// once as the built program.
#include "CliRunner.h"
#include "app/CompanionContract.h"
#include "localisation/Translate.h"
#include "platform/instance/InstanceLock.h"
#include "platform/linux/FileRegistry.h"
#include "profiles/DMUnit.h"
#include "profiles/ProfileFactory.h"

#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace qv::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using test::Outcome;

// The folder of the built program, with its config.ini and ui.local.
fs::path ProgramFolder() {
    // QUORVANECTL_PROGRAM is the executable's path, so its parent is the folder beside it.
    return fs::path(QUORVANECTL_PROGRAM).parent_path();
}

// Bytes taken one for one as characters, with no decoding.
std::string TextOf(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A factory profile with the given version, lift-off and report rate, serialised, then cut or
// zero-padded to size bytes: 1000 keeps only the first 1000 bytes, kMouseProfileInfoSize + 10 adds
// ten zeros.
std::vector<std::uint8_t> ProfileFileBytes(std::int32_t version, std::size_t size,
                                           std::uint8_t liftOff, std::uint16_t reportRate) {
    auto profile = std::make_unique<TMouseProfileInfo>(MakeFactoryProfile(3.0));
    profile->ProfileHeader.FFileVersion = version;
    profile->ConfigInfo.Sensorlift.SensorLift = liftOff;
    profile->ConfigInfo.ReportRate = reportRate;
    const std::vector<std::uint8_t> image = ToImage(*profile);
    std::vector<std::uint8_t> bytes(size, 0);
    // min keeps the copy inside both buffers, whichever is shorter.
    std::copy_n(image.begin(), std::min(size, image.size()), bytes.begin());
    return bytes;
}

// Each test has its own home: documents, configuration and registry.
class ProfileCommands : public ::testing::Test {
protected:
    // home is declared before settings, so it exists when this initializer reads it. The registry
    // sits under home/cfg, the XDG_CONFIG_HOME set below, and the tests read the command's stored
    // values through it.
    ProfileCommands() : settings(home / "cfg/quorvane/registry", home / "no-such-folder") {
        environment.Set("HOME", home.path().string());
        environment.Set("XDG_CONFIG_HOME", (home / "cfg").string());
    }

    // Every in-process run gets the program folder, so it reads the same files as the built
    // program.
    Outcome Run(const std::vector<std::string>& arguments) {
        return test::RunInProcess(arguments, ProgramFolder());
    }

    // The ASSERTs end only this helper on failure; a caller that must stop has to check
    // HasFatalFailure.
    void RunOk(const std::vector<std::string>& arguments) {
        const Outcome outcome = Run(arguments);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        ASSERT_EQ(outcome.err, "");
    }

    // The status is only expected, so a failing show still reaches the parse.
    json ShowJson() {
        const Outcome outcome = Run({"profile", "show", "--json"});
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        return json::parse(outcome.out);
    }

    // Any status but Ok gives nullopt, so a missing value and a failed read look the same.
    std::optional<std::vector<std::uint8_t>> Stored(std::string_view name) {
        RegistryReadResult read = settings.ReadValue(kDMRegistryRoot, kDMRegistryKeyPath, name);
        if (read.status != RegistryStatus::Ok)
            return std::nullopt;
        return read.value.data;
    }

    // The slot the switch stored under ProfileID, counted from 0; nullopt when none was ever
    // stored.
    std::optional<std::uint32_t> StoredSlot() {
        const RegistryDWordResult read =
            settings.ReadDWord(kDMRegistryRoot, kDMRegistryKeyPath, "ProfileID");
        return read.status == RegistryStatus::Ok ? std::optional(read.value) : std::nullopt;
    }

    // Where the commands keep profile files and macro folders under the home.
    fs::path ProfileFolder() const { return home / "Documents/Gaming Mouse Quorvane"; }

    qv::test::TempDir home;
    qv::test::ScopedEnvironment environment;
    FileRegistry settings;
};

TEST_F(ProfileCommands, FirstRunCreatesTheFoldersAndTheStoredValues) {
    // A fresh home: slot 1 and stored profile 1 are marked current with *, and every stored
    // profile comes from the registry.
    const Outcome outcome = Run({"profile", "list"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out, "Slots:\n"
                           "* 1 (Profile1): stored profile 1\n"
                           "  2 (Profile2): stored profile 2\n"
                           "Stored profiles:\n"
                           "* 1: LK3Profile1.pfd (registry)\n"
                           "  2: LK3Profile2.pfd (registry)\n"
                           "  3: LK3Profile3.pfd (registry)\n"
                           "  4: LK3Profile4.pfd (registry)\n"
                           "  5: LK3Profile5.pfd (registry)\n");
    // One macro folder per stored profile, numbered 1 to 5.
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(
            fs::is_directory(ProfileFolder() / ("LK3Profile" + std::to_string(n) + "_Macros")));
    // The two shared records are written with factory content, but no per-profile value exists
    // until something saves one.
    EXPECT_EQ(Stored("LK3ProfileSettingGroup.pfd"),
              ToImage(MakeFactoryProfileSet(ProfileFolder().u16string())));
    EXPECT_EQ(Stored("LK3PROFILE.pfd"), ToImage(MakeFactoryStateRecord("0409")));
    EXPECT_FALSE(Stored("LK3Profile1.pfd").has_value());
}

TEST_F(ProfileCommands, ShowPrintsTheCurrentProfile) {
    const Outcome outcome = Run({"profile", "show"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // The text form is compared whole against a file in the test data.
    EXPECT_EQ(outcome.out, TextOf(qv::test::ReadFileBytes(QUORVANE_TEST_DATA
                                                          "/profiles/factory-profile-show.txt")));
}

TEST_F(ProfileCommands, ShowAsJsonGivesTheSameForScripts) {
    // Arrays are indexed from 0, while level and slot numbers in the JSON count from 1.
    const json profile = ShowJson();
    EXPECT_EQ(profile["slot"], 1);
    EXPECT_EQ(profile["stored_profile"], 1);
    ASSERT_EQ(profile["buttons"].size(), 9u);
    EXPECT_EQ(profile["buttons"][3]["caption"], "L CTRL");
    EXPECT_EQ(profile["buttons"][3]["single_key"]["virtual_key"], 162);
    EXPECT_EQ(profile["buttons"][6]["caption"], "Macro Play");
    EXPECT_EQ(profile["buttons"][6]["macro"]["name"], "User Recorded");
    EXPECT_EQ(profile["buttons"][7]["button_mask"], "0x000080");
    EXPECT_EQ(profile["buttons"][8]["function"]["code"], 8);
    ASSERT_EQ(profile["cpi_levels"].size(), 4u);
    // The fourth CPI level, index 3, reports 8200 for both axes.
    EXPECT_EQ(profile["cpi_levels"][3],
              json({{"level", 4}, {"x", 8200}, {"y", 8200}, {"linked", true}, {"enabled", true}}));
    EXPECT_EQ(profile["current_cpi_level"], 2);
    EXPECT_EQ(profile["report_rate_hz"], 125);
    EXPECT_EQ(profile["pointer_speed"], 10);
    EXPECT_EQ(profile["wheel_lines"], 3);
    EXPECT_EQ(profile["double_click_ms"], 550);
    EXPECT_EQ(profile["light"]["red"], 255);
    EXPECT_EQ(profile["lift_off"], 0);
    ASSERT_EQ(profile["macros"].size(), 1u);
    EXPECT_EQ(profile["macros"][0]["actions"], 7);
}

struct SwitchCase {
    const char* description;
    std::vector<std::string> arguments;
    bool succeeds;
    int slot; // the current slot afterwards, counted from 0
};

// Every failing case leaves slot 0, and no ProfileID is stored for it.
const SwitchCase kSwitchCases[] = {
    {"ToSlotTwo", {"profile", "switch", "2"}, true, 1},
    {"ToSlotOne", {"profile", "switch", "1"}, true, 0},
    {"SlotThree", {"profile", "switch", "3"}, false, 0},
    {"SlotZero", {"profile", "switch", "0"}, false, 0},
    {"NotANumber", {"profile", "switch", "two"}, false, 0},
    {"NoSlot", {"profile", "switch"}, false, 0},
    {"NoProfileSubcommand", {"profile"}, false, 0},
};

class ProfileSwitch : public ProfileCommands, public ::testing::WithParamInterface<SwitchCase> {};

// A successful switch must agree in three places: ProfileID, the group record's
// CurrentProfileGroup and the state record's CurrentGame; show then reports the slot counted from
// 1.
TEST_P(ProfileSwitch, StoresTheSlotAsTheProfileButtonsDo) {
    const SwitchCase& c = GetParam();
    const Outcome outcome = Run(c.arguments);
    if (!c.succeeds) {
        EXPECT_NE(outcome.status, 0);
        EXPECT_NE(outcome.err, "");
        EXPECT_FALSE(StoredSlot().has_value());
        return;
    }
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // c.slot is counted from 0, as ProfileID stores it.
    EXPECT_EQ(StoredSlot(), static_cast<std::uint32_t>(c.slot));
    // The record starts zeroed before the stored image is read into it.
    TProfileSettingGroup group = ZeroRecord<TProfileSettingGroup>();
    FromImage(*Stored("LK3ProfileSettingGroup.pfd"), group);
    EXPECT_EQ(group.CurrentProfileGroup, c.slot);
    TALLGAMESINFO state = ZeroRecord<TALLGAMESINFO>();
    FromImage(*Stored("LK3PROFILE.pfd"), state);
    EXPECT_EQ(state.CurrentGame, c.slot);
    EXPECT_EQ(ShowJson()["slot"], c.slot + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileSwitch, ::testing::ValuesIn(kSwitchCases),
                         [](const auto& info) { return std::string(info.param.description); });

// A window that runs (it holds its single-instance guard) but that no bus
// reaches: switching here would be undone by its next Apply.
TEST_F(ProfileCommands, ARunningWindowThatCannotBeReachedSwitchesNothing) {
    // Holding the single-instance guard here makes the command see a running window; no bus
    // reaches it in this test.
    InstanceLockResult window = TryAcquireSingleInstance(kSingleInstanceName);
    ASSERT_EQ(window.claim, InstanceClaim::Acquired);
    const Outcome outcome = Run({"profile", "switch", "2"});
    // Exit status 6 marks this refusal, and the slot must stay unstored.
    EXPECT_EQ(outcome.status, 6);
    EXPECT_NE(outcome.err.find("the configuration window runs but cannot be reached"),
              std::string::npos)
        << outcome.err;
    EXPECT_FALSE(StoredSlot().has_value());

    // Releasing the guard lets the same switch go through.
    window.lock.reset(); // the window ended
    RunOk({"profile", "switch", "2"});
    EXPECT_EQ(StoredSlot(), 1u);
}

TEST_F(ProfileCommands, ExportedProfileImportsIntoAnotherSlot) {
    RunOk({"profile", "switch", "2"});
    const fs::path file = home / "slot2.pfd";
    // The path has no extension; the test expects the file at slot2.pfd.
    RunOk({"profile", "export", (home / "slot2").string()}); // the extension is added
    ASSERT_TRUE(fs::exists(file));
    RunOk({"profile", "switch", "1"});
    RunOk({"profile", "import", file.string()});
    // Imported into slot 1, the stored profile equals the exported file byte for byte.
    EXPECT_EQ(Stored("LK3Profile1.pfd"), qv::test::ReadFileBytes(file));
    // Import goes to the current slot's profile, here stored profile 1.
    EXPECT_EQ(ShowJson()["stored_profile"], 1);
}

TEST_F(ProfileCommands, ExportIsRefusedWhereTheProbeFolderCannotBeMade) {
    // This folder in home is what keeps the probe folder from being made, so export must refuse
    // with status 1 and write no file.
    fs::create_directory(home / "tmp2323");
    const Outcome outcome = Run({"profile", "export", (home / "mine.pfd").string()});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "error: No permission to save file!please change directory!\n");
    EXPECT_FALSE(fs::exists(home / "mine.pfd"));
}

struct ImportCase {
    const char* description;
    std::optional<std::vector<std::uint8_t>> file;
    int status;
    const char* err; // FILE stands for the file's path
};

// Version 259 is taken, 258 is refused with status 3, a too-short file also with 3, and a missing
// file with 1.
const ImportCase kImportCases[] = {
    {"WholeProfile", ProfileFileBytes(259, kMouseProfileInfoSize, 5, 1000), 0, ""},
    {"LongerProfile", ProfileFileBytes(259, kMouseProfileInfoSize + 10, 5, 1000), 0, ""},
    {"OtherVersion", ProfileFileBytes(258, kMouseProfileInfoSize, 5, 1000), 3,
     "error: Gaming Mouse Profile Version Incorrect!\n"},
    {"VersionAlone", std::vector<std::uint8_t>{0x03, 0x01, 0x00, 0x00}, 3,
     "error: Gaming Mouse Profile file is damaged!\n"},
    {"Missing", std::nullopt, 1, "error: FILE does not exist\n"},
};

class ProfileImport : public ProfileCommands, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(ProfileImport, TakesOnlyAWholeProfileOfTheRightVersion) {
    const ImportCase& c = GetParam();
    const fs::path file = home / "in.pfd";
    if (c.file)
        qv::test::WriteFileBytes(file, *c.file);
    const Outcome outcome = Run({"profile", "import", file.string()});
    EXPECT_EQ(outcome.status, c.status);
    std::string err = c.err;
    // The first FILE in the expected text becomes the real path, as the message names the file.
    if (const auto at = err.find("FILE"); at != std::string::npos)
        err.replace(at, 4, file.string());
    EXPECT_EQ(outcome.err, err);
    const json profile = ShowJson();
    // A taken import is stored cut or padded to kMouseProfileInfoSize, so LongerProfile's ten
    // extra bytes are dropped and the report rate becomes 1000; a refused one leaves no stored
    // profile and the factory 125.
    if (c.status == 0) {
        std::vector<std::uint8_t> expected = *c.file;
        expected.resize(kMouseProfileInfoSize);
        EXPECT_EQ(Stored("LK3Profile1.pfd"), expected);
        EXPECT_EQ(profile["report_rate_hz"], 1000);
    } else {
        EXPECT_FALSE(Stored("LK3Profile1.pfd").has_value());
        EXPECT_EQ(profile["report_rate_hz"], 125);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileImport, ::testing::ValuesIn(kImportCases),
                         [](const auto& info) { return std::string(info.param.description); });

TEST_F(ProfileCommands, ResetRestoresTheFactoryValuesAndKeepsTheLiftOff) {
    qv::test::WriteFileBytes(home / "in.pfd",
                             ProfileFileBytes(259, kMouseProfileInfoSize, 5, 1000));
    RunOk({"profile", "import", (home / "in.pfd").string()});
    // Reset brings back the factory report rate of 125 but keeps the imported lift-off of 5, and
    // saves the same bytes to the registry and the profile file.
    RunOk({"profile", "reset"});
    const json profile = ShowJson();
    EXPECT_EQ(profile["report_rate_hz"], 125);
    EXPECT_EQ(profile["lift_off"], 5);
    // Saved as Apply saves: the registry and the profile file.
    EXPECT_EQ(Stored("LK3Profile1.pfd"),
              qv::test::ReadFileBytes(ProfileFolder() / "LK3Profile1.pfd"));
}

TEST_F(ProfileCommands, ResetAllRestoresEveryProfileAndSwitchesToSlotOne) {
    // Slot 2 is current when importing, so the import lands in stored profile 2; after reset --all
    // only profile 2 keeps lift-off 5.
    RunOk({"profile", "switch", "2"});
    qv::test::WriteFileBytes(home / "in.pfd",
                             ProfileFileBytes(259, kMouseProfileInfoSize, 5, 1000));
    RunOk({"profile", "import", (home / "in.pfd").string()});
    RunOk({"profile", "reset", "--all"});
    // reset --all also stores slot 0, and show reports slot 1.
    EXPECT_EQ(StoredSlot(), 0u);
    EXPECT_EQ(ShowJson()["slot"], 1);
    for (int n = 1; n <= 5; ++n) {
        const auto stored = Stored("LK3Profile" + std::to_string(n) + ".pfd");
        ASSERT_TRUE(stored.has_value()) << n;
        // The profile record is heap-allocated and zeroed before each stored image is read into
        // it.
        auto profile = std::make_unique<TMouseProfileInfo>(ZeroRecord<TMouseProfileInfo>());
        FromImage(*stored, *profile);
        EXPECT_EQ(profile->ConfigInfo.ReportRate, 125) << n;
        EXPECT_EQ(profile->ConfigInfo.Sensorlift.SensorLift, n == 2 ? 5 : 0) << n;
    }
}

TEST_F(ProfileCommands, ResetAllWithAnUnknownDeviceChangesNothing) {
    RunOk({"profile", "switch", "2"});
    qv::test::WriteFileBytes(home / "in.pfd",
                             ProfileFileBytes(259, kMouseProfileInfoSize, 5, 1000));
    RunOk({"profile", "import", (home / "in.pfd").string()});
    const auto before = Stored("LK3Profile2.pfd");

    // The unknown device is refused before anything is reset: profile 2 and the stored slot stay
    // as they were.
    const Outcome outcome = Run({"--device", "floppy", "profile", "reset", "--all"});
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.err.find("unknown device"), std::string::npos) << outcome.err;
    EXPECT_EQ(Stored("LK3Profile2.pfd"), before);
    // Slot 1 counted from 0, left by the earlier switch to slot 2.
    EXPECT_EQ(StoredSlot(), 1u);
}

struct LanguageCase {
    const char* description;
    std::uint8_t storedLanguage;
    const char* clickCaption;
    const char* slotCaption;
};

// Language 200 is past the list and falls back to the English captions.
const LanguageCase kLanguageCases[] = {
    {"English", 0, "Click", "Profile1"},
    {"SimplifiedChinese", 1, "左键", "配置1"},
    {"Russian", 3, "Левый щелчок", "Профиль 1"},
    {"PastTheLanguageList", 200, "Click", "Profile1"},
};

class ProfileLanguage : public ProfileCommands,
                        public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(ProfileLanguage, CaptionsComeInTheStoredLanguage) {
    const LanguageCase& c = GetParam();
    // The first run creates the stored values; the state record is then rewritten with only its
    // language changed.
    RunOk({"profile", "list"});
    auto state = MakeFactoryStateRecord("0409");
    state.CurrentLanguage = c.storedLanguage;
    // Writes straight to the registry the command reads, without going through the command.
    ASSERT_EQ(settings.WriteValue(kDMRegistryRoot, kDMRegistryKeyPath, "LK3PROFILE.pfd",
                                  RegistryValueType::Binary, ToImage(state)),
              RegistryStatus::Ok);
    const json profile = ShowJson();
    EXPECT_EQ(profile["buttons"][0]["caption"], c.clickCaption);
    EXPECT_EQ(profile["slot_caption"], c.slotCaption);
    // The language of one run does not stay behind in the process.
    EXPECT_EQ(Translate("Click"), "Click");
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileLanguage, ::testing::ValuesIn(kLanguageCases),
                         [](const auto& info) { return std::string(info.param.description); });

TEST_F(ProfileCommands, ShortStoredProfileIsReported) {
    RunOk({"profile", "list"});
    // A 1000-byte image stands where the record needs 109816, so show warns and reads the rest as
    // zero, giving a report rate of 0.
    std::vector<std::uint8_t> image = ProfileFileBytes(259, 1000, 0, 125);
    ASSERT_EQ(settings.WriteValue(kDMRegistryRoot, kDMRegistryKeyPath, "LK3Profile1.pfd",
                                  RegistryValueType::Binary, image),
              RegistryStatus::Ok);
    const Outcome outcome = Run({"profile", "show", "--json"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "warning: the stored value \"LK3Profile1.pfd\" holds 1000 bytes where "
                           "its record has 109816; the missing bytes read as zero\n");
    // Everything past the stored bytes is zero, not another profile's.
    EXPECT_EQ(json::parse(outcome.out)["report_rate_hz"], 0);
}

// The built program, run as a user would, in an environment of its own
// without a session bus.
Outcome RunProgram(const std::vector<std::string>& arguments, const fs::path& home) {
    // The child gets only these variables: every XDG folder under home, a session bus address that
    // reaches nothing, the emulator as device and a UTF-8 C locale.
    return test::RunProgram(arguments, std::vector<std::string>{
                                           "HOME=" + home.string(),
                                           "XDG_CONFIG_HOME=" + (home / "cfg").string(),
                                           "XDG_DATA_HOME=" + (home / "data").string(),
                                           "XDG_CACHE_HOME=" + (home / "cache").string(),
                                           "XDG_STATE_HOME=" + (home / "state").string(),
                                           "XDG_RUNTIME_DIR=" + (home / "run").string(),
                                           "DBUS_SESSION_BUS_ADDRESS=disabled:",
                                           "QUORVANE_DEVICE=emulator",
                                           "LANG=C.UTF-8",
                                       });
}

TEST(ProfileCommandsAsAProgram, SwitchesAndShowsInAFreshHome) {
    qv::test::TempDir home;
    // The four runs share one home, so each sees what the earlier ones stored.
    const Outcome list = RunProgram({"profile", "list"}, home.path());
    ASSERT_EQ(list.status, 0) << list.err;
    EXPECT_TRUE(fs::is_directory(home / "Documents/Gaming Mouse Quorvane/LK3Profile5_Macros"));

    const Outcome switched = RunProgram({"profile", "switch", "2"}, home.path());
    ASSERT_EQ(switched.status, 0) << switched.err;
    EXPECT_EQ(switched.out, "Slot 2 is current: stored profile 2\n");

    const Outcome shown = RunProgram({"profile", "show", "--json"}, home.path());
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_EQ(json::parse(shown.out)["slot"], 2);

    // Four bytes are far short of a profile, so import refuses them with status 3.
    qv::test::WriteFileBytes(home / "short.pfd", {0x03, 0x01, 0x00, 0x00});
    const Outcome refused =
        RunProgram({"profile", "import", (home / "short.pfd").string()}, home.path());
    EXPECT_EQ(refused.status, 3);
    EXPECT_EQ(refused.err, "error: Gaming Mouse Profile file is damaged!\n");
}

// No session bus: the window's guard still tells that it runs.
TEST(ProfileCommandsAsAProgram, WithoutABusARunningWindowIsToldByItsGuard) {
    qv::test::TempDir home;
    fs::create_directories(home / "run");
    // The ScopedEnvironment ends with the inner block; the lock lives on in window.
    std::optional<InstanceLock> window;
    {
        qv::test::ScopedEnvironment environment;
        // The guard is taken under the same run folder the child gets as XDG_RUNTIME_DIR, so the
        // child finds it.
        environment.Set("XDG_RUNTIME_DIR", (home / "run").string());
        window = std::move(TryAcquireSingleInstance(kSingleInstanceName).lock);
    }
    ASSERT_TRUE(window.has_value());
    const Outcome refused = RunProgram({"profile", "switch", "2"}, home.path());
    // The built program refuses like the in-process run, with status 6.
    EXPECT_EQ(refused.status, 6) << refused.err;
    EXPECT_NE(refused.err.find("cannot be reached"), std::string::npos) << refused.err;

    // Releasing the guard lets the next switch succeed in the same home.
    window.reset();
    const Outcome switched = RunProgram({"profile", "switch", "2"}, home.path());
    EXPECT_EQ(switched.status, 0) << switched.err;
    EXPECT_EQ(switched.out, "Slot 2 is current: stored profile 2\n");
}

} // namespace
} // namespace qv::cli
