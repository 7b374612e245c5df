// The stream store against files, and image sizes on load from either store.
#include "profiles/uiProfile.h"

#include "profiles/NativePath.h"

#include "platform/registry/MemoryRegistry.h"
#include "profiles/pubunit_larkspur.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace qv {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr char kKey[] = "software\\Quorvanegmmouse";
constexpr char kName[] = "LK3Profile1.pfd";

// The fixture gives the component a key and a file name but no folder, so FilePath starts out
// empty.
class StreamStoreFile : public testing::Test {
protected:
    StreamStoreFile() {
        profile_.SetKeyPath(kKey);
        profile_.SetFileName(kName);
    }
    std::string Folder() const { return dir_.path().string(); }
    Bytes StreamBytes() const {
        const auto bytes = profile_.Stream().Bytes();
        return {bytes.begin(), bytes.end()};
    }

    test::TempDir dir_;
    MemoryRegistry registry_;
    TuiProfile profile_{registry_};
};

TEST_F(StreamStoreFile, FilePathTakesOnlyExistingFoldersAndEndsWithASeparator) {
    EXPECT_EQ(profile_.FilePath(), "");
    profile_.SetFilePath(Folder() + "/missing");
    // A missing folder is refused, so FilePath keeps its starting value.
    EXPECT_EQ(profile_.FilePath(), ""); // nothing to keep but the empty start

    profile_.SetFilePath(Folder());
    // An accepted folder gets the platform separator appended.
    EXPECT_EQ(profile_.FilePath(), Folder() + kNativePathSeparatorUtf8);

    fs::create_directory(dir_ / "other");
    test::WriteFileBytes(dir_ / "plain.pfd", {1});
    // Each refused input leaves the last accepted folder in place: a missing folder with or
    // without a trailing slash, a plain file, and the empty string, which therefore cannot clear
    // the path.
    for (const std::string& refused :
         {Folder() + "/missing", Folder() + "/missing/", Folder() + "/plain.pfd", std::string()}) {
        profile_.SetFilePath(refused);
        EXPECT_EQ(profile_.FilePath(), Folder() + kNativePathSeparatorUtf8) << refused;
    }

    // A folder given with a trailing slash already is kept as given, with no second separator.
    profile_.SetFilePath(Folder() + "/other/");
    EXPECT_EQ(profile_.FilePath(), Folder() + "/other/");
}

// A save replaces the file's bytes and nothing else: a new file is made as the
// umask says, a replaced one keeps its mode, and a link stays a link.
struct SavedModeCase {
    const char* description;
    // Set only around the save, so any file the save creates follows this mask.
    mode_t umask;
    // Empty when no file exists before the save.
    std::optional<fs::perms> existingMode;
    // When true, the saved name is a symlink to elsewhere.pfd, and that target must receive the
    // bytes.
    bool throughLink;
    fs::perms expectedMode;
};

constexpr auto kRw = fs::perms::owner_read | fs::perms::owner_write;
// New files follow the umask: 022 gives 0644, 077 gives 0600 and 002 gives 0664. A replaced file
// keeps its own mode whatever the umask, so 0640 survives 077.
const SavedModeCase kSavedModeCases[] = {
    {"NewFileUnderTheUsualUmask", 022, std::nullopt, false,
     kRw | fs::perms::group_read | fs::perms::others_read},
    {"NewFileUnderAPrivateUmask", 077, std::nullopt, false, kRw},
    {"NewFileUnderAGroupUmask", 002, std::nullopt, false,
     kRw | fs::perms::group_read | fs::perms::group_write | fs::perms::others_read},
    {"ReplacedPrivateFileStaysPrivate", 022, kRw, false, kRw},
    {"ReplacedFileKeepsAWiderMode", 077, kRw | fs::perms::group_read, false,
     kRw | fs::perms::group_read},
    {"LinkedFileIsWrittenThrough", 022, kRw, true, kRw},
};

class StreamStoreSavedMode : public testing::TestWithParam<SavedModeCase> {};

TEST_P(StreamStoreSavedMode, OnlyTheBytesChange) {
    const SavedModeCase& c = GetParam();
    test::TempDir dir;
    const fs::path file = dir / kName;
    // The file whose bytes and mode are checked: the link's target when saving through a link,
    // otherwise the name itself.
    const fs::path real = c.throughLink ? dir / "elsewhere.pfd" : file;
    if (c.existingMode) {
        test::WriteFileBytes(real, {1, 2, 3});
        fs::permissions(real, *c.existingMode);
    }
    if (c.throughLink)
        fs::create_symlink("elsewhere.pfd", file);

    MemoryRegistry registry;
    TuiProfile profile(registry);
    const Bytes image(kMouseProfileInfoSize, 0x5C);
    profile.Write(image);
    // The old umask is restored before the ASSERT, so a failed save cannot leave the process
    // running with this case's mask.
    const mode_t previous = ::umask(c.umask);
    const bool saved = profile.SaveStreamToFile(file.string());
    ::umask(previous);

    ASSERT_TRUE(saved);
    EXPECT_EQ(test::ReadFileBytes(real), image);
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::mask, c.expectedMode);
    // The name must still be a link afterwards, not replaced by a regular file.
    EXPECT_EQ(fs::is_symlink(fs::symlink_status(file)), c.throughLink);
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
              c.throughLink ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, StreamStoreSavedMode, testing::ValuesIn(kSavedModeCases),
                         [](const auto& info) { return std::string(info.param.description); });

// A second component sharing the registry, with its own name and folder set, must read back
// exactly what the first one saved.
TEST_F(StreamStoreFile, SavedFilesLoadIntoAFreshComponentUnchanged) {
    const Bytes image(kMouseProfileInfoSize, 0x5C);
    profile_.SetFilePath(Folder());
    profile_.Write(image);
    ASSERT_TRUE(profile_.SaveStreamToFile());
    EXPECT_EQ(test::ReadFileBytes(dir_ / kName), image);

    TuiProfile fresh(registry_);
    fresh.SetFileName(kName);
    fresh.SetFilePath(Folder());
    ASSERT_TRUE(fresh.LoadStreamFromFile());
    const auto bytes = fresh.Stream().Bytes();
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), image);
}

// With FilePath empty both calls fail, and nothing appears in the working directory, where a bare
// file name would resolve.
TEST_F(StreamStoreFile, WithoutAFolderNothingIsReadOrWritten) {
    profile_.Write(Bytes{1});
    EXPECT_FALSE(profile_.SaveStreamToFile());
    EXPECT_FALSE(profile_.LoadStreamFromFile());
    EXPECT_FALSE(fs::exists(fs::current_path() / kName));
}

TEST_F(StreamStoreFile, UnreadableFilesLeaveTheStreamAlone) {
    profile_.SetFilePath(Folder());
    profile_.Write(Bytes{1, 2, 3});
    fs::create_directory(dir_ / "folder.pfd");
    test::WriteFileBytes(dir_ / "huge.pfd", {});
    // resize_file makes the file one byte over kMaxProfileStreamSize without writing any data, so
    // the size limit is tested without filling a large file.
    fs::resize_file(dir_ / "huge.pfd", static_cast<std::uintmax_t>(kMaxProfileStreamSize) + 1);
    int after = 0;
    profile_.SetOnAfterLoadFromFile([&](TMemoryStream&) { ++after; });

    // A missing file, a folder named like a profile, and an oversized file each fail through both
    // overloads. The stream keeps {1, 2, 3}, and the after-load event never fires.
    for (const char* name : {"missing.pfd", "folder.pfd", "huge.pfd"}) {
        profile_.SetFileName(name);
        EXPECT_FALSE(profile_.LoadStreamFromFile()) << name;
        EXPECT_FALSE(profile_.LoadStreamFromFile((dir_ / name).string())) << name;
        EXPECT_EQ(StreamBytes(), (Bytes{1, 2, 3})) << name;
    }
    EXPECT_EQ(after, 0);
}

TEST_F(StreamStoreFile, AFailedWriteIsReportedAndKeepsTheOldContent) {
    profile_.SetFilePath(Folder());
    fs::create_directory(dir_ / kName); // a folder where the file should go
    int after = 0;
    profile_.SetOnAfterSaveToFile([&](TMemoryStream&) { ++after; });
    profile_.Write(Bytes{1});
    // Both overloads fail on the folder and leave it in place, and the after-save event fires for
    // neither.
    EXPECT_FALSE(profile_.SaveStreamToFile());
    EXPECT_FALSE(profile_.SaveStreamToFile((dir_ / kName).string()));
    EXPECT_TRUE(fs::is_directory(dir_ / kName));
    EXPECT_EQ(after, 0);
}

TEST_F(StreamStoreFile, SavingToAPathMakesOneMissingFolderLevel) {
    profile_.SetFilePath(Folder());
    profile_.Write(Bytes{7, 8});
    // One missing level ("new") is created; two missing levels ("two/levels") are refused, and no
    // part of that path is made.
    EXPECT_TRUE(profile_.SaveStreamToFile((dir_ / "new" / "a.pfd").string()));
    EXPECT_EQ(test::ReadFileBytes(dir_ / "new" / "a.pfd"), (Bytes{7, 8}));
    EXPECT_FALSE(profile_.SaveStreamToFile((dir_ / "two" / "levels" / "a.pfd").string()));
    EXPECT_FALSE(fs::exists(dir_ / "two"));

    // The component's own location is not changed by either path overload.
    EXPECT_TRUE(profile_.LoadStreamFromFile((dir_ / "new" / "a.pfd").string()));
    EXPECT_EQ(profile_.FilePath(), Folder() + kNativePathSeparatorUtf8);
    EXPECT_EQ(profile_.FileName(), kName);
}

// A stored image of another length than the record is taken at its own size;
// Read then hands out only what is there.
TEST_F(StreamStoreFile, LoadsKeepTheStoredImagesOwnSize) {
    // Each source stores an image and then loads it through the matching call.
    profile_.SetFilePath(Folder());
    struct Source {
        const char* what;
        std::function<bool(const Bytes&)> storeAndLoad;
    };
    const Source sources[] = {
        {"registry",
         [&](const Bytes& image) {
             registry_.WriteValue(RegistryRoot::CurrentUser, kKey, kName, RegistryValueType::Binary,
                                  image);
             return profile_.LoadStreamFromRegistry();
         }},
        {"own file",
         [&](const Bytes& image) {
             test::WriteFileBytes(dir_ / kName, image);
             return profile_.LoadStreamFromFile();
         }},
        {"named file",
         [&](const Bytes& image) {
             test::WriteFileBytes(dir_ / "given.pfd", image);
             return profile_.LoadStreamFromFile((dir_ / "given.pfd").string());
         }},
    };
    for (const Source& source : sources) {
        // Sizes 0, 40, 100 and 200 bracket the 100-byte stream written before each load, so the
        // stream must shrink, stay or grow to the stored length.
        for (std::size_t size :
             {std::size_t{0}, std::size_t{40}, std::size_t{100}, std::size_t{200}}) {
            profile_.Write(Bytes(100, 0xEE));
            const Bytes image(size, 0x42);
            // Even a zero-length image counts as a successful load.
            ASSERT_TRUE(source.storeAndLoad(image)) << source.what << " " << size;
            EXPECT_EQ(profile_.Size(), static_cast<std::int64_t>(size)) << source.what;
            EXPECT_EQ(StreamBytes(), image) << source.what << " " << size;

            // Read fills at most min(size, 100) bytes of the 100-byte record: for 40 it returns 40
            // and leaves bytes 40 to 99 at zero, and for 200 it returns 100.
            Bytes record(100, 0x00);
            EXPECT_EQ(profile_.Read(record),
                      static_cast<std::int64_t>(std::min<std::size_t>(size, 100)));
            Bytes expected(100, 0x00);
            std::fill_n(expected.begin(), std::min<std::size_t>(size, 100), 0x42);
            EXPECT_EQ(record, expected) << source.what << " " << size;
        }
    }
}

} // namespace
} // namespace qv
