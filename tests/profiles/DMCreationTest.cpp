// Creation of the profile set manager: the first run, the second run, the
// storage kinds, and stored values that cannot be trusted.
#include "DMFixture.h"

#include "platform/linux/FileRegistry.h"
#include "profiles/ProfileFactory.h"

#include <gtest/gtest.h>

#include <climits>

namespace qv::test {
namespace {

namespace fs = std::filesystem;

using DMCreation = DMFixture;

// Checks everything a first run leaves behind: the folder tree under documents, the profile set
// and the state record in the registry, no profile values yet, working copies equal to the factory
// values, and no startup notices. Both the memory and the file registry tests use it.
void ExpectFirstRun(Registry& reg, const fs::path& documents, TDM& dm) {
    const fs::path folder = documents / "Gaming Mouse Quorvane";
    EXPECT_TRUE(fs::is_directory(folder));
    // There is one macro folder per profile, LK3Profile1_Macros to LK3Profile5_Macros.
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(fs::is_directory(folder / ("LK3Profile" + std::to_string(n) + "_Macros"))) << n;

    // The factory set is built from the folder path it is given, so the expectation uses the same
    // folder.
    const auto group = MakeFactoryProfileSet(folder.u16string());
    const auto read = [&reg](std::string_view name) {
        return reg.ReadValue(kDMRegistryRoot, kDMRegistryKeyPath, name);
    };
    EXPECT_EQ(read("LK3ProfileSettingGroup.pfd").value.data, Image(group));
    // The factory state record's image depends on the language code; this test expects 0409.
    EXPECT_EQ(read("LK3PROFILE.pfd").value.data, Image(MakeFactoryStateRecord("0409")));
    // The profiles reach the registry only with the window's first save.
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(read("LK3Profile" + std::to_string(n) + ".pfd").status, RegistryStatus::NotFound);

    EXPECT_EQ(dm.ProfileGroupIndex(), 0);
    EXPECT_EQ(dm.ProfileIndex(), 0);
    EXPECT_TRUE(SameBytes(dm.FProfileSettingGroup, group));
    const auto factory = std::make_unique<TMouseProfileInfo>(MakeFactoryProfile(kTestNow));
    EXPECT_TRUE(SameBytes(dm.FCurrentProfileInfo, *factory));
    for (int n = 0; n < 5; ++n) {
        auto stored = std::make_unique<TMouseProfileInfo>();
        // ReadProfileInfo answers for every index 0..4 even though no profile is in the registry
        // yet.
        ASSERT_TRUE(dm.ReadProfileInfo(*stored, n));
        EXPECT_TRUE(SameBytes(*stored, *factory)) << n;
    }
    EXPECT_TRUE(dm.StartupNotices().empty());
}

TEST_F(DMCreation, FirstRunOnAnEmptyMemoryRegistry) {
    // These values in otherConfig must reach the DM unchanged.
    otherConfig.Nologo = 7;
    otherConfig.HelpFile = {{"0409", "help/en.html"}};
    const auto dm = Create();
    ExpectFirstRun(registry, documents.path(), *dm);
    EXPECT_EQ(dm->FOtherConfig.Nologo, 7);
    EXPECT_EQ(dm->FOtherConfig.HelpFile, otherConfig.HelpFile);
}

TEST_F(DMCreation, FirstRunOnAnEmptyFileRegistry) {
    TempDir store;
    FileRegistry files(store / "hkcu", store / "hklm");
    const auto dm = std::make_unique<TDM>(Dependencies(files));
    ExpectFirstRun(files, documents.path(), *dm);
    // Written through to disk: a second start finds them.
    EXPECT_TRUE(fs::exists(store / "hkcu/software/quorvanegmmouse/@lk3profilesettinggroup.pfd"));
    // A second DM over the same FileRegistry reads the set back from disk.
    const auto again = std::make_unique<TDM>(Dependencies(files));
    EXPECT_TRUE(SameBytes(again->FProfileSettingGroup, dm->FProfileSettingGroup));
}

TEST_F(DMCreation, StateRecordStartsInTheSystemLanguage) {
    osLanguage = "0804";
    const auto dm = Create();
    // With system language 0804, CurrentLanguage comes out as 1.
    EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentLanguage, 1);
    EXPECT_EQ(Stored("LK3PROFILE.pfd"), Image(MakeFactoryStateRecord("0804")));
}

TEST_F(DMCreation, SecondRunLoadsWhatWasSaved) {
    {
        const auto dm = Create();
        // Slot 1 maps to profile 1 in the factory set, as the expectations below show; the three
        // saves must carry slot, profile and the edited value to the next run.
        ASSERT_TRUE(dm->SwitchToProfileGroup(1));
        dm->FCurrentProfileInfo.ConfigInfo.Sensorlift.SensorLift = 9;
        dm->SaveCurrentProfileInfoToRegistry();
        dm->SaveProfileGroupSettingInfoToRegistry();
        dm->SaveBackAllProfileSettingInfo();
    }
    const auto dm = Create();
    EXPECT_EQ(dm->ProfileGroupIndex(), 1);
    EXPECT_EQ(dm->ProfileIndex(), 1);
    EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentGame, 1);
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.Sensorlift.SensorLift, 9);
}

// StorageKind 1 marks a profile kept as a file in the profile folder.
TEST_F(DMCreation, ProfilesKeptInFilesAreLoadedOrMade) {
    auto group = FactorySet();
    for (auto& entry : group->ProfileSettingList)
        entry.StorageKind = 1;
    // With an unknown kind, profile 5 is left unloaded, reads as a zero record, and gets no file.
    group->ProfileSettingList[4].StorageKind = 7; // no storage this program knows
    // Profile 4 has an empty stored folder and still ends up with factory values.
    WriteText(group->ProfileSettingList[3].ProfileFolder, u"");
    // A directory stands where profile 3's file belongs, and profile 3 still ends up with factory
    // values.
    fs::create_directories(ProfileFolder() / "LK3Profile3.pfd"); // there, but no file
    const auto second = MarkedProfile(2);
    // Profile 2's file holds a marked image, which must load as stored.
    WriteFileBytes(ProfileFolder() / "LK3Profile2.pfd", Image(*second));
    Plant("LK3ProfileSettingGroup.pfd", Image(*group));

    const auto dm = Create();
    auto stored = std::make_unique<TMouseProfileInfo>();
    ASSERT_TRUE(dm->ReadProfileInfo(*stored, 1));
    EXPECT_TRUE(SameBytes(*stored, *second));
    // A missing file is made from the factory values at once.
    const auto factory = std::make_unique<TMouseProfileInfo>(MakeFactoryProfile(kTestNow));
    // Profile 1 had no file, so the load wrote one with the factory bytes.
    EXPECT_EQ(ReadFileBytes(ProfileFolder() / "LK3Profile1.pfd"), Image(*factory));
    for (const int n : {2, 3}) {
        ASSERT_TRUE(dm->ReadProfileInfo(*stored, n));
        EXPECT_TRUE(SameBytes(*stored, *factory)) << n;
    }
    ASSERT_TRUE(dm->ReadProfileInfo(*stored, 4));
    EXPECT_TRUE(SameBytes(*stored, ZeroRecord<TMouseProfileInfo>()));
    EXPECT_FALSE(fs::exists(ProfileFolder() / "LK3Profile5.pfd"));
}

// With no documents folder, nothing may be made relative to the current directory, so the current
// directory is switched to an empty temporary folder that catches any stray file.
TEST_F(DMCreation, UnknownDocumentsFolderStillStarts) {
    auto deps = Dependencies(registry);
    deps.documentsFolder = std::nullopt;
    const fs::path before = fs::current_path();
    TempDir cwd;
    fs::current_path(cwd.path());
    const auto dm = std::make_unique<TDM>(std::move(deps));
    // It is restored right after creation, before the checks and before cwd's folder is removed.
    fs::current_path(before);

    EXPECT_TRUE(fs::is_empty(cwd.path())) << "no folder may land where the program runs";
    for (const auto& entry : dm->FProfileSettingGroup.ProfileSettingList) {
        // Each entry's folders are empty text rather than a relative path.
        EXPECT_EQ(ReadText(entry.ProfileFolder), u"");
        EXPECT_EQ(ReadText(entry.MacroFolder), u"");
    }
    EXPECT_EQ(dm->GetProfileFolder(), fs::path());
    // Without a folder, a file save reports failure.
    EXPECT_FALSE(dm->SaveCurrentProfileInfoToFile());
}

TEST_F(DMCreation, ProfileFolderThatCannotBeMadeDoesNotStopTheStart) {
    // A plain file occupies the folder's path, so the folder cannot be made.
    WriteFileBytes(documents / "Gaming Mouse Quorvane", {1});
    const auto dm = Create();
    EXPECT_EQ(dm->ProfileIndex(), 0);
    EXPECT_TRUE(Stored("LK3ProfileSettingGroup.pfd").has_value());
    EXPECT_FALSE(dm->SaveBackAllProfileInfoToFile());
    // Registry saves still succeed when file saves cannot.
    EXPECT_TRUE(dm->SaveBackAllProfileInfoToRegistry());
}

// Stored values the program never writes: a broken one must not index past
// the five profiles or the two slots.
struct StoredSetCase {
    const char* description;
    std::int32_t currentSlot;
    std::int32_t slotMap0;
    std::int32_t slotMap1;
    std::uint16_t currentGame;
    int expectedSlot;
    int expectedProfile;
};

// Each row gives the slot, the two slot-map entries, CurrentGame, then the expected slot and
// profile. In HugeSlot, INT_MAX is no slot, so slot 0 is used and its entry 3 gives profile 3,
// although CurrentGame was 0. In SlotMappedPastTheProfiles, slot 1 maps to 5, outside 0..4, so
// profile 0 is used.
const StoredSetCase kStoredSetCases[] = {
    {"SlotTwo", 2, 0, 1, 0, 0, 0},
    {"NegativeSlot", -1, 0, 1, 0, 0, 0},
    {"HugeSlot", INT_MAX, 3, 1, 0, 0, 3},
    {"SlotMappedPastTheProfiles", 1, 0, 5, 1, 1, 0},
    {"SlotMappedBelowZero", 0, INT_MIN, 1, 0, 0, 0},
    {"CurrentGameOutOfRange", 0, 0, 1, 9, 0, 0},
    {"ValidLastProfile", 1, 0, 4, 4, 1, 4},
};

class DMStoredSet : public DMFixture, public ::testing::WithParamInterface<StoredSetCase> {};

TEST_P(DMStoredSet, FallsBackInsteadOfIndexingOutside) {
    const StoredSetCase& c = GetParam();
    auto group = FactorySet();
    group->CurrentProfileGroup = c.currentSlot;
    group->ProfileIndexOfProfileGroup[0] = c.slotMap0;
    group->ProfileIndexOfProfileGroup[1] = c.slotMap1;
    Plant("LK3ProfileSettingGroup.pfd", Image(*group));
    auto state = MakeFactoryStateRecord("0409");
    state.CurrentGame = c.currentGame;
    Plant("LK3PROFILE.pfd", Image(state));
    // Profile n is planted as the marked image n + 1, so SensorLift shows which profile was
    // loaded.
    for (int n = 0; n < 5; ++n)
        Plant("LK3Profile" + std::to_string(n + 1) + ".pfd",
              Image(*MarkedProfile(static_cast<std::uint8_t>(n + 1))));

    const auto dm = Create();
    EXPECT_EQ(dm->ProfileGroupIndex(), c.expectedSlot);
    EXPECT_EQ(dm->ProfileIndex(), c.expectedProfile);
    EXPECT_EQ(dm->FProfileSettingGroup.CurrentProfileGroup, c.expectedSlot);
    // CurrentGame is rewritten to the chosen profile.
    EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentGame, c.expectedProfile);
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.Sensorlift.SensorLift, c.expectedProfile + 1);
    // Both slots stay usable.
    for (int slot = 0; slot < 2; ++slot) {
        ASSERT_TRUE(dm->SwitchToProfileGroup(slot));
        EXPECT_GE(dm->ProfileIndex(), 0);
        EXPECT_LT(dm->ProfileIndex(), 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DMStoredSet, ::testing::ValuesIn(kStoredSetCases),
                         [](const auto& info) { return std::string(info.param.description); });

TEST(DMLanguageIndex, StoredLanguagePastTheListFallsBackToTheFirst) {
    const struct {
        std::uint8_t stored;
        int languageCount;
        int expected;
    } cases[] = {{0, 4, 0}, {3, 4, 3}, {4, 4, 0}, {255, 4, 0}, {0, 0, 0}, {2, 0, 0}};
    for (const auto& c : cases) {
        auto state = ZeroRecord<TALLGAMESINFO>();
        state.CurrentLanguage = c.stored;
        EXPECT_EQ(UsableLanguageIndex(state, c.languageCount), c.expected)
            << int(c.stored) << " of " << c.languageCount;
    }
}

TEST_F(DMCreation, StoredFileNameThatLeavesItsFolderIsNotUsed) {
    auto group = FactorySet();
    // These stored file names would leave the folder or name nothing: "../escape.pfd", "" and
    // "..".
    WriteText(group->ProfileSettingList[0].ProfileFileName, u"../escape.pfd");
    WriteText(group->ProfileSettingList[1].ProfileFileName, u"");
    WriteText(group->ProfileSettingList[2].ProfileFileName, u"..");
    Plant("LK3ProfileSettingGroup.pfd", Image(*group));
    fs::create_directories(ProfileFolder());
    const auto dm = Create();
    // Both saves succeed, with the factory names used in place of the refused ones.
    ASSERT_TRUE(dm->SaveBackAllProfileInfoToFile());
    ASSERT_TRUE(dm->SaveBackAllProfileInfo());
    EXPECT_FALSE(fs::exists(documents / "escape.pfd"));
    for (int n = 1; n <= 3; ++n) {
        const std::string name = "LK3Profile" + std::to_string(n) + ".pfd";
        EXPECT_TRUE(fs::exists(ProfileFolder() / name)) << name;
        // The registry values take the factory names too, since a file name is also a value name.
        EXPECT_TRUE(Stored(name).has_value()) << name;
    }
}

// Stored images of another size than their record.
struct ImageSizeCase {
    const char* description;
    const char* valueName;
    std::size_t recordSize;
    std::size_t storedSize;
};

// The stored sizes are shorter than, empty, and longer than the record; each must give exactly one
// notice naming the value with both sizes.
const ImageSizeCase kImageSizeCases[] = {
    {"ShortProfileSet", "LK3ProfileSettingGroup.pfd", kProfileSettingGroupSize, 12},
    {"ShortStateRecord", "LK3PROFILE.pfd", kAllGamesInfoSize, 30952},
    {"ShortProfile", "LK3Profile1.pfd", kMouseProfileInfoSize, 100},
    {"EmptyProfile", "LK3Profile1.pfd", kMouseProfileInfoSize, 0},
    {"LongProfile", "LK3Profile1.pfd", kMouseProfileInfoSize, kMouseProfileInfoSize + 8},
};

class DMStoredImageSize : public DMFixture, public ::testing::WithParamInterface<ImageSizeCase> {};

TEST_P(DMStoredImageSize, RecordTakesWhatIsStoredAndTheStartSaysSo) {
    const ImageSizeCase& c = GetParam();
    // The set and the state record are planted whole, so only the case's value has an odd size.
    Plant("LK3ProfileSettingGroup.pfd", Image(*FactorySet()));
    Plant("LK3PROFILE.pfd", Image(MakeFactoryStateRecord("0409")));
    // Profile 2 differs everywhere, so that its bytes would show if a short
    // profile 1 were completed from the previous working copy.
    std::vector<std::uint8_t> other(kMouseProfileInfoSize, 0xAB);
    Plant("LK3Profile2.pfd", other);
    std::vector<std::uint8_t> image;
    if (std::string_view(c.valueName) == "LK3Profile1.pfd")
        image = Image(*MarkedProfile(5));
    else if (std::string_view(c.valueName) == "LK3PROFILE.pfd")
        image = Image(MakeFactoryStateRecord("0404"));
    else
        image = Image(*FactorySet());
    // The image is cut, or padded with 0xCD, so any padding that survives is visible.
    image.resize(c.storedSize, 0xCD);
    Plant(c.valueName, image);

    const auto dm = Create();
    ASSERT_EQ(dm->StartupNotices().size(), 1u);
    EXPECT_EQ(dm->StartupNotices()[0].ValueName, c.valueName);
    EXPECT_EQ(dm->StartupNotices()[0].StoredSize, static_cast<std::int64_t>(c.storedSize));
    EXPECT_EQ(dm->StartupNotices()[0].RecordSize, static_cast<std::int64_t>(c.recordSize));

    // What the record holds: the stored bytes, then zeros.
    std::vector<std::uint8_t> expected = image;
    // A short image is completed with zeros, and a long one is cut to the record for the
    // comparison.
    expected.resize(c.recordSize, 0);
    if (std::string_view(c.valueName) == "LK3Profile1.pfd") {
        // Loading profile 2, with its 0xAB bytes, in between would show if profile 1 borrowed
        // bytes from the working copy.
        ASSERT_TRUE(dm->SwitchToProfile(1));
        ASSERT_TRUE(dm->SwitchToProfile(0));
        EXPECT_EQ(Image(dm->FCurrentProfileInfo), expected);
        ASSERT_TRUE(dm->SaveCurrentProfileInfoToRegistry());
        // A longer image keeps its extra bytes when saved back.
        EXPECT_EQ(Stored(c.valueName), c.storedSize > c.recordSize ? image : expected);
    } else if (std::string_view(c.valueName) == "LK3PROFILE.pfd") {
        // The language byte was cut off: it reads as zero, not as anything older.
        EXPECT_EQ(dm->FAllProfileSettingInfo.CurrentLanguage, 0);
        ASSERT_TRUE(dm->SaveBackAllProfileSettingInfo());
        // The state record is saved back at its own record size.
        EXPECT_EQ(Stored(c.valueName)->size(), c.recordSize);
    } else {
        EXPECT_EQ(Image(dm->FProfileSettingGroup), expected);
        // Twelve bytes leave every entry without a name: the factory names serve.
        ASSERT_TRUE(dm->SaveBackAllProfileInfo());
        EXPECT_TRUE(Stored("LK3Profile3.pfd").has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DMStoredImageSize, ::testing::ValuesIn(kImageSizeCases),
                         [](const auto& info) { return std::string(info.param.description); });

// Profile files that exist but cannot be read are left alone: no load, and no
// later save, puts factory values over them; a file longer than a profile
// (within the stream limit) is read at its own size.
struct StoredFileCase {
    const char* description;
    std::uintmax_t size;
    bool readable;
};

// One file is longer than a profile but loadable; the other is one byte past kMaxProfileStreamSize
// and must not be read.
const StoredFileCase kStoredFileCases[] = {
    {"LongerThanAProfile", kMouseProfileInfoSize + 100, true},
    {"LargerThanAnyStream", static_cast<std::uintmax_t>(kMaxProfileStreamSize) + 1, false},
};

class DMStoredFile : public DMFixture, public ::testing::WithParamInterface<StoredFileCase> {};

TEST_P(DMStoredFile, IsReadAtItsOwnSizeOrLeftAlone) {
    const StoredFileCase& c = GetParam();
    auto group = FactorySet();
    group->ProfileSettingList[0].StorageKind = 1;
    Plant("LK3ProfileSettingGroup.pfd", Image(*group));
    const fs::path file = ProfileFolder() / "LK3Profile1.pfd";
    fs::create_directories(ProfileFolder());
    std::vector<std::uint8_t> image = Image(*MarkedProfile(17));
    image.resize(kMouseProfileInfoSize + 100, 0xEE);
    WriteFileBytes(file, image);
    fs::resize_file(file, c.size); // sparse beyond what was written
    // The time is kept to prove that the load does not touch the file.
    const auto before = fs::last_write_time(file);

    const auto dm = Create();
    EXPECT_EQ(fs::file_size(file), c.size) << "a load never rewrites the file";
    EXPECT_EQ(fs::last_write_time(file), before);
    if (c.readable) {
        EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.Sensorlift.SensorLift, 17);
        EXPECT_TRUE(dm->SaveBackAllProfileInfoToFile());
        // The 100 extra 0xEE bytes come back unchanged after the save.
        EXPECT_EQ(ReadFileBytes(file), image) << "the extra bytes are carried along";
        return;
    }
    ASSERT_EQ(dm->StartupNotices().size(), 1u);
    EXPECT_EQ(dm->StartupNotices()[0].Kind, TDMNoticeKind::FileUnreadable);
    EXPECT_EQ(dm->StartupNotices()[0].Detail, file.string());
    // SensorLift 0 shows the file's marked bytes, 17, were not loaded.
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.Sensorlift.SensorLift, 0);

    // Saves leave it alone and say so, while the other profiles are saved.
    EXPECT_FALSE(dm->SaveBackAllProfileInfoToFile());
    EXPECT_FALSE(dm->SaveCurrentProfileInfoToFile());
    EXPECT_EQ(fs::file_size(file), c.size);
    // Profile 2 still got its file.
    EXPECT_TRUE(fs::exists(ProfileFolder() / "LK3Profile2.pfd"));
    // Restoring the profile is the user's choice to replace it.
    dm->RestoreCurrentProfileInfoToDefault();
    EXPECT_TRUE(dm->SaveCurrentProfileInfoToFile());
    // The file is now written at the record size, replacing the oversized one.
    EXPECT_EQ(fs::file_size(file), kMouseProfileInfoSize);
}

INSTANTIATE_TEST_SUITE_P(Cases, DMStoredFile, ::testing::ValuesIn(kStoredFileCases),
                         [](const auto& info) { return std::string(info.param.description); });

// A stored file name is also the name of a registry value: one that equals
// another stored value's name, or another profile's, would let a save
// overwrite that record.
struct FileNameCase {
    const char* description;
    std::u16string name;
};

// These names collide with other stored values: the state record, also in another case since names
// ignore case, the recorded macro, the ProfileID DWord, profile 1's factory name, and the name
// profile 5 uses.
const FileNameCase kFileNameCases[] = {
    {"StateRecord", u"LK3PROFILE.pfd"},
    {"StateRecordInOtherCase", u"lk3profile.PFD"},
    {"RecordedMacro", u"RecordRPROFILE.pfd"},
    {"CurrentSlot", u"ProfileID"},
    {"AnotherProfilesFactoryName", u"LK3Profile1.pfd"},
    {"AnotherProfilesOwnName", u"Mine.pfd"},
};

class DMStoredFileName : public DMFixture, public ::testing::WithParamInterface<FileNameCase> {};

TEST_P(DMStoredFileName, ThatNamesAnotherRecordIsRefused) {
    auto group = FactorySet();
    WriteText(group->ProfileSettingList[1].ProfileFileName, GetParam().name);
    WriteText(group->ProfileSettingList[4].ProfileFileName, u"Mine.pfd");
    for (auto& entry : group->ProfileSettingList)
        entry.StorageKind = 1;
    Plant("LK3ProfileSettingGroup.pfd", Image(*group));
    fs::create_directories(ProfileFolder());
    // ProfileID is set to 1 to show that no profile save overwrites it.
    ASSERT_EQ(registry.WriteDWord(kDMRegistryRoot, kDMRegistryKeyPath, "ProfileID", 1),
              RegistryStatus::Ok);
    // Takes snapshots of the other stored values to compare before and after the saves.
    const auto others = [this] {
        return std::vector{Stored("LK3PROFILE.pfd"), Stored("LK3ProfileSettingGroup.pfd"),
                           Stored("RecordRPROFILE.pfd")};
    };

    const auto dm = Create();
    const auto before = others();
    // Profile 2 (index 1) becomes current, is restored to factory values, and is saved through
    // both paths.
    ASSERT_TRUE(dm->SwitchToProfileGroup(1));
    dm->RestoreCurrentProfileInfoToDefault();
    ASSERT_TRUE(dm->SaveBackAllProfileInfoToRegistry());
    ASSERT_TRUE(dm->SaveBackAllProfileInfoToFile());

    EXPECT_EQ(others(), before);
    EXPECT_EQ(registry.ReadDWord(kDMRegistryRoot, kDMRegistryKeyPath, "ProfileID").value, 1u);
    ASSERT_TRUE(Stored("LK3Profile2.pfd").has_value());
    // Profile 2 was saved under its factory name at the full record size.
    EXPECT_EQ(Stored("LK3Profile2.pfd")->size(), kMouseProfileInfoSize);
    EXPECT_TRUE(fs::exists(ProfileFolder() / "LK3Profile2.pfd"));
    // Each of the five profiles has a value of its own.
    for (const char* name : {"LK3Profile1.pfd", "LK3Profile3.pfd", "LK3Profile4.pfd"})
        EXPECT_TRUE(Stored(name).has_value()) << name;
    // Two profiles of one name both give way.
    const bool nameShared = GetParam().name == u"Mine.pfd";
    // When the name is Mine.pfd, profiles 2 and 5 share it and both fall back to factory names;
    // otherwise profile 5 keeps Mine.pfd.
    EXPECT_TRUE(Stored(nameShared ? "LK3Profile5.pfd" : "Mine.pfd").has_value());
    ASSERT_FALSE(dm->StartupNotices().empty());
    EXPECT_EQ(dm->StartupNotices()[0].Kind, TDMNoticeKind::FileNameRefused);
    // The first notice names the refused profile by the value name it fell back to.
    EXPECT_EQ(dm->StartupNotices()[0].ValueName, "LK3Profile2.pfd");
}

INSTANTIATE_TEST_SUITE_P(Cases, DMStoredFileName, ::testing::ValuesIn(kFileNameCases),
                         [](const auto& info) { return std::string(info.param.description); });

// Profiles 1 and 2 have relative stored folders, which must be refused in favour of the profile
// folder.
TEST_F(DMCreation, RelativeStoredFolderGivesWayToTheProfileFolder) {
    auto group = FactorySet();
    WriteText(group->ProfileSettingList[0].ProfileFolder, u"relative/folder");
    group->ProfileSettingList[0].StorageKind = 1;
    WriteText(group->ProfileSettingList[1].ProfileFolder, u"elsewhere");
    Plant("LK3ProfileSettingGroup.pfd", Image(*group));
    const fs::path before = fs::current_path();
    TempDir cwd;
    fs::current_path(cwd.path());
    const auto dm = Create();
    const bool saved = dm->SaveBackAllProfileInfoToFile();
    fs::current_path(before);

    EXPECT_TRUE(saved);
    EXPECT_TRUE(fs::is_empty(cwd.path())) << "no file may land where the program runs";
    EXPECT_TRUE(fs::exists(ProfileFolder() / "LK3Profile1.pfd"));
    EXPECT_TRUE(fs::exists(ProfileFolder() / "LK3Profile2.pfd"));
    // There are two notices, and the first names profile 1's relative folder as refused.
    ASSERT_EQ(dm->StartupNotices().size(), 2u);
    EXPECT_EQ(dm->StartupNotices()[0].Kind, TDMNoticeKind::FolderRefused);
    EXPECT_EQ(dm->StartupNotices()[0].Detail, "relative/folder");
}

TEST_F(DMCreation, ProfileFolderThatWentAwayIsMadeAgainOnSave) {
    // The first run's DM is dropped at once; only what it stored matters.
    Create(); // the first run makes the folders
    fs::remove_all(ProfileFolder());
    const auto dm = Create();
    EXPECT_TRUE(dm->SaveCurrentProfileInfoToFile());
    EXPECT_TRUE(fs::exists(ProfileFolder() / "LK3Profile1.pfd"));
    fs::remove_all(ProfileFolder()); // and while the program runs
    // Saving all profiles makes the folder again as well.
    EXPECT_TRUE(dm->SaveBackAllProfileInfoToFile());
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(fs::exists(ProfileFolder() / ("LK3Profile" + std::to_string(n) + ".pfd")));
}

} // namespace
} // namespace qv::test
