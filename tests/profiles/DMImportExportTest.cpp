// Load File and Save As: the dialog requests, the version and size checks of
// an imported file, and the write-permission probe of an export.
#include "DMFixture.h"

#include "localisation/Translate.h"
#include "profiles/NativePath.h"
#include "profiles/ProfileFolders.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// A chooser that answers with one prepared path and remembers what it was asked.
struct ScriptedChooser {
    // Returned unchanged for every request; nullopt plays the part of a cancelled dialog.
    std::optional<std::string> answer;
    // Every request is kept in call order, so tests can count the dialogs opened and check what
    // each asked for.
    std::vector<TFileDialogRequest> requests;

    // The closure captures this, so the chooser must outlive every call made through it; here both
    // chooser and manager are members of the same fixture.
    TFileChooser Get() {
        return [this](const TFileDialogRequest& request) {
            requests.push_back(request);
            return answer;
        };
    }
};

class DMImportExport : public DMFixture {
protected:
    void SetUp() override {
        // Both marked profiles are planted before Create, so the new manager finds them in the
        // shared in-memory registry; the tests below rely on group 1 making the value named
        // LK3Profile2.pfd the current store.
        Plant("LK3Profile1.pfd", Image(*MarkedProfile(1)));
        Plant("LK3Profile2.pfd", Image(*MarkedProfile(2)));
        dm = Create();
        // ASSERT inside SetUp stops the test before its body runs when the switch fails.
        ASSERT_TRUE(dm->SwitchToProfileGroup(1));
    }

    std::unique_ptr<TDM> dm;
    ScriptedChooser chooser;
    std::vector<std::string> messages;
    // Collects each plain message the export shows, in order, so a test can check there was
    // exactly one or none.
    TPlainMessageSink Messages() {
        return [this](const std::string& text) { messages.push_back(text); };
    }
};

// Builds a profile image of exactly `size` bytes: a larger size pads the record with 0xEE, a
// smaller one cuts it; for size 100 only the first 100 bytes of the record survive.
std::vector<std::uint8_t> ProfileBytes(std::uint8_t mark, std::size_t size,
                                       std::int32_t version = 259) {
    // Stamped with day 2.0 rather than kTestNow, so the bytes also differ from the fixture's
    // factory profiles where the date is carried.
    auto profile = std::make_unique<TMouseProfileInfo>(MakeFactoryProfile(2.0));
    profile->ConfigInfo.Sensorlift.SensorLift = mark;
    profile->ProfileHeader.FFileVersion = version;
    const std::vector<std::uint8_t> image = Image(*profile);
    std::vector<std::uint8_t> bytes(size, 0xEE);
    std::copy_n(image.begin(), std::min(size, image.size()), bytes.begin());
    return bytes;
}

// One import scenario: the file's bytes, the Result code expected and the warning text expected,
// which is empty on success.
struct ImportCase {
    const char* description;
    std::optional<std::vector<std::uint8_t>> file; // nullopt: the file does not exist
    // As the tests read it: 1 means the file was taken, 2 a cancelled or empty choice, 3 a refused
    // file.
    int result;
    const char* warning;
};

// Compared after translation; with no active translation list the text comes back unchanged.
const std::string kVersionWarning = "Gaming Mouse Profile Version Incorrect!";
const std::string kDamagedWarning = "Gaming Mouse Profile file is damaged!";

// A file of the record's size or longer is taken, and a longer one is cut to the record. A wrong
// version wins over a short size (100 bytes of another version still gets the version warning).
// Anything too short to be whole, even one too short to hold the version, and a missing file, gets
// the damaged warning.
const ImportCase kImportCases[] = {
    {"WholeProfile", ProfileBytes(9, kMouseProfileInfoSize), 1, ""},
    {"LongerProfileIsCutToTheRecord", ProfileBytes(9, kMouseProfileInfoSize + 4096), 1, ""},
    {"OtherVersion", ProfileBytes(9, kMouseProfileInfoSize, 258), 3, kVersionWarning.c_str()},
    {"OtherVersionAndShort", ProfileBytes(9, 100, 0x0104), 3, kVersionWarning.c_str()},
    {"VersionAlone", std::vector<std::uint8_t>{0x03, 0x01, 0x00, 0x00}, 3, kDamagedWarning.c_str()},
    {"OneByteShort", ProfileBytes(9, kMouseProfileInfoSize - 1), 3, kDamagedWarning.c_str()},
    {"ShorterThanTheVersion", std::vector<std::uint8_t>{0x03, 0x01}, 3, kDamagedWarning.c_str()},
    {"Empty", std::vector<std::uint8_t>{}, 3, kDamagedWarning.c_str()},
    {"Missing", std::nullopt, 3, kDamagedWarning.c_str()},
};

class DMImport : public DMImportExport, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(DMImport, TakesOnlyAWholeProfileOfTheRightVersion) {
    const ImportCase& c = GetParam();
    const fs::path file = documents / "chosen.pfd";
    // For the Missing case nothing is written, but the chooser still answers with the path.
    if (c.file)
        WriteFileBytes(file, *c.file);
    chooser.answer = Utf8FromPath(file);
    // This unsaved edit makes the working copy differ from the store, so a refusal can be shown to
    // leave the working copy as it was rather than reloading it.
    dm->FCurrentProfileInfo.ConfigInfo.PointerSpeed = 4; // an edit in the working copy
    const auto workingBefore = std::make_unique<TMouseProfileInfo>(dm->FCurrentProfileInfo);
    const auto groupBefore = Stored("LK3ProfileSettingGroup.pfd");

    const TImportResult result = dm->ImportProfileFile(Utf8FromPath(documents.path()), chooser.Get());

    EXPECT_EQ(result.Result, c.result);
    EXPECT_EQ(result.Warning, c.warning);
    if (c.result == 1) {
        // The accepted image is the file cut to the record; for the longer case the 4096 trailing
        // 0xEE bytes are dropped.
        std::vector<std::uint8_t> expected = *c.file;
        expected.resize(kMouseProfileInfoSize);
        EXPECT_TRUE(result.Stored);
        EXPECT_EQ(Image(dm->FCurrentProfileInfo), expected);
        EXPECT_EQ(Stored("LK3Profile2.pfd"), expected);
        // After a successful import the stored group record must equal the factory set with
        // current group 1.
        auto group = FactorySet();
        group->CurrentProfileGroup = 1;
        EXPECT_EQ(Stored("LK3ProfileSettingGroup.pfd"), Image(*group));
    } else {
        // SameBytes compares the whole object bytewise, padding included, not field by field.
        EXPECT_TRUE(SameBytes(dm->FCurrentProfileInfo, *workingBefore));
        EXPECT_EQ(Stored("LK3Profile2.pfd"), Image(*MarkedProfile(2)));
        EXPECT_EQ(Stored("LK3ProfileSettingGroup.pfd"), groupBefore);
        // Reading slot 1 back through the manager confirms the store still holds the second marked
        // profile.
        auto store = std::make_unique<TMouseProfileInfo>();
        ASSERT_TRUE(dm->ReadProfileInfo(*store, 1));
        EXPECT_TRUE(SameBytes(*store, *MarkedProfile(2)));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DMImport, ::testing::ValuesIn(kImportCases),
                         [](const auto& info) { return std::string(info.param.description); });

// A cancel gives 2 after a single Open request. An initial folder without a trailing separator
// gets the native one appended.
TEST_F(DMImportExport, ImportAsksForAProfileFileInTheInitialFolder) {
    const TImportResult cancelled = dm->ImportProfileFile("/somewhere/profiles", chooser.Get());
    EXPECT_EQ(cancelled.Result, 2);
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].Kind, TFileDialogKind::Open);
    EXPECT_EQ(chooser.requests[0].Filter, "pfd|*.pfd");
    EXPECT_EQ(chooser.requests[0].InitialFolder,
              std::string("/somewhere/profiles") + kNativePathSeparatorUtf8);

    // An empty answer counts as a cancel too, and a folder already ending in "/" is passed on as
    // it stands.
    chooser.answer = "";
    EXPECT_EQ(dm->ImportProfileFile("/somewhere/", chooser.Get()).Result, 2);
    EXPECT_EQ(chooser.requests[1].InitialFolder, "/somewhere/");
    // With a null chooser the import also reports a cancel.
    EXPECT_EQ(dm->ImportProfileFile("", nullptr).Result, 2);
    // None of the cancelled imports touched the store.
    EXPECT_EQ(Stored("LK3Profile2.pfd"), Image(*MarkedProfile(2)));
}

TEST_F(DMImportExport, RefusalIsTranslated) {
    const fs::path file = documents / "short.pfd";
    WriteFileBytes(file, {0x03, 0x01, 0x00, 0x00});
    chooser.answer = Utf8FromPath(file);
    SetActiveTranslationList(
        TranslationList{{"Gaming Mouse Profile file is damaged!", "Файл профиля повреждён!"}});
    const TImportResult result = dm->ImportProfileFile("", chooser.Get());
    // Reset before checking, so the list cannot leak into later tests.
    SetActiveTranslationList(std::nullopt);
    EXPECT_EQ(result.Warning, "Файл профиля повреждён!");
}

// With writes refused the file is still taken (Result 1), and only Stored reports that the
// registry kept nothing.
TEST_F(DMImportExport, ImportThatTheRegistryRefusesIsReported) {
    const fs::path file = documents / "good.pfd";
    WriteFileBytes(file, ProfileBytes(9, kMouseProfileInfoSize));
    chooser.answer = Utf8FromPath(file);
    registry.SetWritesRefused(true);
    const TImportResult result = dm->ImportProfileFile("", chooser.Get());
    EXPECT_EQ(result.Result, 1);
    EXPECT_FALSE(result.Stored);
}

// A failed load throws away the unsaved edit and takes the store again, while a successful load
// changes only memory, never the registry.
TEST_F(DMImportExport, LoadingAFileTakesOnlyAWholeProfile) {
    const fs::path file = documents / "part.pfd";
    WriteFileBytes(file, ProfileBytes(9, 4));
    dm->FCurrentProfileInfo.ConfigInfo.PointerSpeed = 4; // dropped: the store is taken again
    EXPECT_FALSE(dm->LoadCurrentProfileInfoFromFile(Utf8FromPath(file)));
    EXPECT_TRUE(SameBytes(dm->FCurrentProfileInfo, *MarkedProfile(2)));

    WriteFileBytes(file, ProfileBytes(9, kMouseProfileInfoSize));
    EXPECT_TRUE(dm->LoadCurrentProfileInfoFromFile(Utf8FromPath(file)));
    EXPECT_EQ(Image(dm->FCurrentProfileInfo), ProfileBytes(9, kMouseProfileInfoSize));
    EXPECT_EQ(Stored("LK3Profile2.pfd"), Image(*MarkedProfile(2))) << "memory only";
}

// Export writes the store, not the working copy; the unsaved edit must not show in the file.
TEST_F(DMImportExport, ExportWritesTheCurrentStore) {
    dm->FCurrentProfileInfo.ConfigInfo.PointerSpeed = 4; // not written back: not exported
    const fs::path folder = documents / "out";
    fs::create_directory(folder);
    chooser.answer = Utf8FromPath(folder / "mine.pfd");

    EXPECT_EQ(dm->ExportProfileFile(Utf8FromPath(folder), chooser.Get(), Messages()), 1);

    EXPECT_EQ(ReadFileBytes(folder / "mine.pfd"), Image(*MarkedProfile(2)));
    // tmp2323 is the folder the permission probe makes; a successful export leaves none behind.
    EXPECT_FALSE(fs::exists(folder / "tmp2323"));
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(chooser.requests.size(), 1u);
    EXPECT_EQ(chooser.requests[0].Kind, TFileDialogKind::Save);
    EXPECT_EQ(chooser.requests[0].Filter, "pfd|*.pfd");
    EXPECT_EQ(chooser.requests[0].DefaultExtension, ".pfd");
    EXPECT_EQ(chooser.requests[0].InitialFolder, Utf8FromPath(folder) + kNativePathSeparatorUtf8);
}

// Save As writes the store's image as it stands: a stored image longer than a
// profile keeps its extra bytes, behind the profile's edited bytes.
TEST_F(DMImportExport, ExportOfALongerStoredImageKeepsItsExtraBytes) {
    std::vector<std::uint8_t> stored = Image(*MarkedProfile(3));
    // 64 extra 0xCD bytes make the stored value longer than a profile.
    stored.resize(kMouseProfileInfoSize + 64, 0xCD);
    Plant("LK3Profile3.pfd", stored);
    // A fresh manager is needed so that the newly planted, longer value is the one it reads.
    dm = Create();
    ASSERT_TRUE(dm->SwitchToProfile(2));
    dm->FCurrentProfileInfo.ConfigInfo.PointerSpeed = 4;
    // Copies the edit into the store, so that, unlike the export above, this export does carry it.
    dm->SaveBackToCurrentProfileInfo();
    chooser.answer = Utf8FromPath(documents / "long.pfd");

    EXPECT_EQ(dm->ExportProfileFile(Utf8FromPath(documents.path()), chooser.Get(), Messages()), 1);

    std::vector<std::uint8_t> expected = Image(dm->FCurrentProfileInfo);
    // Expected file: the edited record followed by the stored value's extra tail.
    expected.insert(expected.end(), stored.begin() + kMouseProfileInfoSize, stored.end());
    EXPECT_EQ(ReadFileBytes(documents / "long.pfd"), expected);
    // It loads back as the profile it holds.
    ASSERT_TRUE(dm->SwitchToProfile(0));
    EXPECT_TRUE(dm->LoadCurrentProfileInfoFromFile(Utf8FromPath(documents / "long.pfd")));
    EXPECT_EQ(dm->FCurrentProfileInfo.ConfigInfo.PointerSpeed, 4);
}

// A name with no extension gets ".pfd"; a name with any extension, even another one, is kept.
TEST_F(DMImportExport, ExportAddsTheExtensionToANameWithoutOne) {
    const fs::path folder = documents.path();
    for (const char* name : {"plain", "with.dot.pfd", "other.bin"}) {
        chooser.answer = Utf8FromPath(folder / name);
        EXPECT_EQ(dm->ExportProfileFile("", chooser.Get(), Messages()), 1) << name;
    }
    EXPECT_TRUE(fs::exists(folder / "plain.pfd"));
    EXPECT_FALSE(fs::exists(folder / "plain"));
    EXPECT_TRUE(fs::exists(folder / "with.dot.pfd"));
    EXPECT_TRUE(fs::exists(folder / "other.bin"));
}

struct RefusedExportCase {
    const char* description;
    // Prepares the folder; returns the chooser's answer (nullopt: cancelled).
    std::optional<std::string> (*prepare)(const fs::path& documents);
    // True when the refusal must show the permission message.
    bool permissionMessage;
};

const RefusedExportCase kRefusedExportCases[] = {
    {"Cancelled", [](const fs::path&) -> std::optional<std::string> { return std::nullopt; },
     false},
    {"NoName", [](const fs::path&) -> std::optional<std::string> { return ""; }, false},
    {"ProbeFolderAlreadyThere",
     [](const fs::path& d) -> std::optional<std::string> {
         // A probe folder that already exists makes the probe fail, and it must still be there
         // afterwards.
         fs::create_directory(d / "tmp2323");
         return Utf8FromPath(d / "mine.pfd");
     },
     true},
    {"FolderMissing",
     [](const fs::path& d) -> std::optional<std::string> {
         // The "gone" folder is never created.
         return Utf8FromPath(d / "gone/mine.pfd");
     },
     true},
    {"FolderIsAFile",
     [](const fs::path& d) -> std::optional<std::string> {
         // A plain file stands where the folder should be.
         WriteFileBytes(d / "file", {1});
         return Utf8FromPath(d / "file/mine.pfd");
     },
     true},
    // The probe passes but the file cannot be written: no success, and no
    // permission message either, since the folder is writable.
    {"NameIsAFolder",
     [](const fs::path& d) -> std::optional<std::string> {
         // A folder takes the target file's name, so the probe passes but the write cannot.
         fs::create_directory(d / "taken.pfd");
         return Utf8FromPath(d / "taken.pfd");
     },
     false},
};

class DMRefusedExport : public DMImportExport,
                        public ::testing::WithParamInterface<RefusedExportCase> {};

TEST_P(DMRefusedExport, WritesNothing) {
    const RefusedExportCase& c = GetParam();
    // Prepare runs before the snapshot, so whatever it creates counts as already there.
    chooser.answer = c.prepare(documents.path());
    std::vector<fs::path> entriesBefore;
    for (const auto& entry : fs::recursive_directory_iterator(documents.path()))
        entriesBefore.push_back(entry.path());

    // The permission message is the plain system message: never translated.
    SetActiveTranslationList(TranslationList{
        {"No permission to save file!please change directory!", "Keine Schreibrechte!"}});
    // Every refused or cancelled export returns 0.
    EXPECT_EQ(dm->ExportProfileFile(Utf8FromPath(documents.path()), chooser.Get(), Messages()), 0);
    SetActiveTranslationList(std::nullopt);

    std::vector<fs::path> entriesAfter;
    for (const auto& entry : fs::recursive_directory_iterator(documents.path()))
        entriesAfter.push_back(entry.path());
    // Directory iteration order is unspecified, so both lists are sorted first; equal lists show
    // nothing was added or removed, though file contents are not compared.
    std::sort(entriesBefore.begin(), entriesBefore.end());
    std::sort(entriesAfter.begin(), entriesAfter.end());
    EXPECT_EQ(entriesAfter, entriesBefore);
    if (c.permissionMessage)
        EXPECT_EQ(messages,
                  std::vector<std::string>{"No permission to save file!please change directory!"});
    else
        EXPECT_TRUE(messages.empty());
}

// Each case is named after its description.
INSTANTIATE_TEST_SUITE_P(Cases, DMRefusedExport, ::testing::ValuesIn(kRefusedExportCases),
                         [](const auto& info) { return std::string(info.param.description); });

} // namespace
} // namespace qv::test
