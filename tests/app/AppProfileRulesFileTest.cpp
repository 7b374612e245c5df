// The rules file on disk: read when it changes, written atomically, and a
// broken one reported and never written over.
#include "app/AppProfileRulesFile.h"

#include "Fifo.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace qv {
namespace {

namespace fs = std::filesystem;

const fs::path kRulesData = fs::path(QUORVANE_TEST_DATA) / "app" / "app-profiles";

std::string Read(const fs::path& APath) {
    const auto bytes = test::ReadFileBytes(APath);
    return {bytes.begin(), bytes.end()};
}

void Write(const fs::path& APath, const std::string& AText) {
    test::WriteFileBytes(APath, {AText.begin(), AText.end()});
}

class RulesFileTest : public ::testing::Test {
protected:
    test::TempDir config;
    fs::path path = AppProfileRulesPath(config.path());
};

TEST_F(RulesFileTest, LiesInTheProgramsFolderOfTheConfigurationFolder) {
    EXPECT_EQ(path, config.path() / "quorvane" / "app-profiles.json");
}

TEST_F(RulesFileTest, AMissingFileHoldsNoRulesAndTheFirstRuleMakesItAndItsFolder) {
    TAppProfileRulesFile file(path);
    EXPECT_FALSE(file.Current().Error);
    EXPECT_TRUE(file.Current().Rules.Rules().empty());

    ASSERT_FALSE(file.SetRule("firefox", 1));
    EXPECT_EQ(file.Current().Rules.Rules(), (std::vector<TAppProfileRule>{{"firefox", 1}}));
    const TRulesRead read = ReadAppProfileRules(path);
    ASSERT_FALSE(read.Error);
    EXPECT_EQ(read.Rules.Rules(), (std::vector<TAppProfileRule>{{"firefox", 1}}));
    // Private like the rest of the user's settings.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(RulesFileTest, ReplacesTheFileAtomicallyAndLeavesNoTemporaryFile) {
    fs::create_directories(path.parent_path());
    fs::copy_file(kRulesData / "valid.json", path);
    // A second name for the old file: an atomic write gives the name a new
    // file, so the old one is left whole under its second name.
    const fs::path before = config / "before.json";
    fs::create_hard_link(path, before);

    TAppProfileRulesFile file(path);
    ASSERT_FALSE(file.SetRule("gimp", 0));
    EXPECT_EQ(Read(before), Read(kRulesData / "valid.json"));
    struct stat oldFile {
    }, newFile{};
    ASSERT_EQ(::stat(before.c_str(), &oldFile), 0);
    ASSERT_EQ(::stat(path.c_str(), &newFile), 0);
    EXPECT_NE(oldFile.st_ino, newFile.st_ino);

    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"app-profiles.json"});
    EXPECT_EQ(ReadAppProfileRules(path).Rules.SlotForProgram("gimp"), 0);
}

TEST_F(RulesFileTest, BrokenFilesAreReportedAndNeverWrittenOver) {
    fs::create_directories(path.parent_path());
    std::size_t tried = 0;
    for (const auto& entry : fs::directory_iterator(kRulesData)) {
        if (!entry.path().filename().string().starts_with("broken-"))
            continue;
        ++tried;
        fs::copy_file(entry.path(), path, fs::copy_options::overwrite_existing);
        const std::string text = Read(path);
        TAppProfileRulesFile file(path);
        const auto fault = file.Current().Error;
        ASSERT_TRUE(fault) << entry.path();
        EXPECT_EQ(file.SetRule("firefox", 1), fault) << entry.path();
        EXPECT_EQ(Read(path), text) << entry.path();
        EXPECT_EQ(file.Current().Error, fault) << entry.path();
        EXPECT_TRUE(file.Current().Rules.Rules().empty()) << entry.path();
    }
    EXPECT_GE(tried, 10u);
}

TEST_F(RulesFileTest, AFileTooLargeIsRefusedUnread) {
    fs::create_directories(path.parent_path());
    Write(path, "{}" + std::string(kAppProfileRulesFileLimit, ' '));
    TAppProfileRulesFile file(path);
    EXPECT_EQ(file.Current().Error,
              (TRulesError{TRulesFault::TooLarge, kAppProfileRulesFileLimit}));
    EXPECT_EQ(file.SetRule("firefox", 0)->Fault, TRulesFault::TooLarge);
    EXPECT_EQ(fs::file_size(path), kAppProfileRulesFileLimit + 2);
}

// Whatever is written is read back: a rule that would take the file past
// the size cap is refused and changes neither the file nor the rules held.
TEST_F(RulesFileTest, ARuleThatWouldPassTheSizeCapIsRefused) {
    std::string text = R"({"rules": [{"program": "gimp", "profile": 1}], "other": ")";
    text += std::string(kAppProfileRulesFileLimit - text.size() - 2, 'x') + "\"}";
    ASSERT_EQ(text.size(), kAppProfileRulesFileLimit);
    fs::create_directories(path.parent_path());
    Write(path, text);
    TAppProfileRulesFile file(path);
    ASSERT_FALSE(file.SetRule("gimp", 1)); // compact, the file shrank
    const std::string written = Read(path);
    ASSERT_LT(written.size(), text.size());

    const std::string name(kAppProfileProgramNameLimit, 'p');
    EXPECT_EQ(file.SetRule(name, 0),
              (TRulesError{TRulesFault::TooLarge, kAppProfileRulesFileLimit}));
    EXPECT_EQ(Read(path), written);
    const TRulesRead& held = file.Current();
    EXPECT_FALSE(held.Error);
    EXPECT_EQ(held.Rules.Rules(), (std::vector<TAppProfileRule>{{"gimp", 1}}));
    EXPECT_EQ(held.Rules.Serialise(), written);
    EXPECT_FALSE(ReadAppProfileRules(path).Error);
}

// Neither is written over; a FIFO must not hold the monitor's thread until
// something writes to it.
TEST_F(RulesFileTest, AFolderOrAFifoInPlaceOfTheFileCannotBeRead) {
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        fs::remove_all(path);
        if (fifo)
            test::MakeFifo(path);
        else
            fs::create_directories(path);
        TAppProfileRulesFile file(path);
        std::optional<TRulesError> read, set;
        ASSERT_TRUE(test::ReturnsWithoutWaiting(path, [&] {
            read = file.Current().Error;
            set = file.SetRule("firefox", 0);
        }));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->Fault, TRulesFault::Unreadable);
        EXPECT_FALSE(read->Detail.empty());
        ASSERT_TRUE(set);
        EXPECT_EQ(set->Fault, TRulesFault::Unreadable);
        EXPECT_EQ(fs::status(path).type(), fifo ? fs::file_type::fifo : fs::file_type::directory);
    }
}

TEST_F(RulesFileTest, AFailedWriteIsReportedAndChangesNothing) {
    // A file where the folder should be: no write can succeed, even as root.
    Write(config / "quorvane", "not a folder");
    TAppProfileRulesFile file(path);
    const auto error = file.SetRule("firefox", 0);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Fault, TRulesFault::NotWritten);
    EXPECT_FALSE(error->Detail.empty());
    EXPECT_EQ(Read(config / "quorvane"), "not a folder");
}

TEST_F(RulesFileTest, EditsByHandAreSeenAndKeptWhenARuleIsAdded) {
    TAppProfileRulesFile file(path);
    ASSERT_FALSE(file.SetRule("firefox", 0));

    // The user edits the file while the monitor runs.
    Write(path,
          R"({"rules": [{"program": "firefox", "profile": 2}, {"program": "vlc", "profile": 1}]})");
    EXPECT_EQ(file.Current().Rules.Rules(),
              (std::vector<TAppProfileRule>{{"firefox", 1}, {"vlc", 0}}));

    Write(path,
          R"({"rules": [{"program": "firefox", "profile": 2}, {"program": "mpv", "profile": 1}]})");
    ASSERT_FALSE(file.SetRule("gimp", 1));
    EXPECT_EQ(ReadAppProfileRules(path).Rules.Rules(),
              (std::vector<TAppProfileRule>{{"firefox", 1}, {"mpv", 0}, {"gimp", 1}}));

    // Broken by hand: reported, and the rules it had are no longer used.
    Write(path, R"({"rules": [{"program": "firefox", "profile": 2},]})");
    ASSERT_TRUE(file.Current().Error);
    EXPECT_EQ(file.Current().Error->Fault, TRulesFault::NotJson);
    EXPECT_TRUE(file.Current().Rules.Rules().empty());

    // Removed: no rules, no fault.
    fs::remove(path);
    EXPECT_FALSE(file.Current().Error);
    EXPECT_TRUE(file.Current().Rules.Rules().empty());
}

} // namespace
} // namespace qv
