/*
 * Checks ReadOtherConfig, which keeps the NoLogo value and the non-empty help file entries of
 * config.ini, and the help lookup that turns an entry for a language into a file below the program
 * folder. The lookup falls back to the 0409 entry only when the language has none, and refuses any
 * entry that would leave the program folder or does not name a regular file.
 */
#include "app/OtherConfig.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace qv {
namespace {

const std::filesystem::path kData = std::filesystem::path(QUORVANE_TEST_DATA) / "app";

struct ReadCase {
    const char* file;
    std::int32_t nologo;
    THelpFileList helpFiles;
};

class ReadOtherConfigFiles : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadOtherConfigFiles, KeepsNoLogoAndNonEmptyHelpEntriesInFileOrder) {
    const ReadCase& c = GetParam();
    const TLiveOtherConfig config = ReadOtherConfig(kData / c.file);
    EXPECT_EQ(config.Nologo, c.nologo);
    EXPECT_EQ(config.HelpFile, c.helpFiles);
    // None of these files sets the lock state options, so they read 0.
    EXPECT_EQ(config.ShowNumLock, 0);
    EXPECT_EQ(config.ShowCapsLock, 0);
    EXPECT_EQ(config.ShowScrollLock, 0);
    EXPECT_EQ(config.ShowLockStatePop, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadOtherConfigFiles,
    ::testing::Values(
        // The empty 0419 entry is dropped; the repeated 0804 keeps its first value.
        ReadCase{"help.ini",
                 1,
                 {{"0804", "help\\cn.pdf"}, {"0409", "help\\en.pdf"}, {"0404", "help\\tw.pdf"}}},
        ReadCase{"no-helpfiles.ini", 0, {}},
        ReadCase{"utf16le.ini", 5, {{"0804", "help\\中文.pdf"}}},
        ReadCase{"does-not-exist.ini", 0, {}}),
    [](const auto& info) {
        std::string name = info.param.file;
        std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
        return name;
    });

// A program folder holding help/cn.pdf, help/en.pdf and a folder help/manual.
class HelpFileLookUp : public ::testing::Test {
protected:
    // Two PDF files and a subfolder under the program folder, and one PDF in a separate folder
    // outside it.
    void SetUp() override {
        std::filesystem::create_directories(program_ / "help/manual");
        test::WriteFileBytes(program_ / "help/cn.pdf", {'%', 'P', 'D', 'F'});
        test::WriteFileBytes(program_ / "help/en.pdf", {'%', 'P', 'D', 'F'});
        test::WriteFileBytes(outside_ / "secret.pdf", {'%', 'P', 'D', 'F'});
    }

    test::TempDir program_;
    test::TempDir outside_;
};

TEST_F(HelpFileLookUp, OffersTheLanguagesFileElseTheEnglishOneWhenItExists) {
    const THelpFileList standard = {{"0804", "help\\cn.pdf"}, {"0409", "help\\en.pdf"}};
    // A relative path that climbs out of the program folder into the other temp folder.
    const std::string escape = "..\\" + outside_.path().filename().string() + "\\secret.pdf";
    const struct {
        const char* description;
        THelpFileList entries;
        const char* language;
        std::optional<std::string> expected; // below the program folder
    } cases[] = {
        {"own language", standard, "0804", "help/cn.pdf"},
        {"falls back to 0409", standard, "0419", "help/en.pdf"},
        {"language id without regard to case", {{"0C0A", "help\\cn.pdf"}}, "0c0a", "help/cn.pdf"},
        {"no 0409 entry", {{"0804", "help\\cn.pdf"}}, "0419", std::nullopt},
        {"no entries", {}, "0409", std::nullopt},
        {"forward slashes", {{"0409", "help/en.pdf"}}, "0409", "help/en.pdf"},
        {"own entry names a missing file: no fallback",
         {{"0419", "help\\ru.pdf"}, {"0409", "help\\en.pdf"}},
         "0419",
         std::nullopt},
        {"a folder is not a file", {{"0409", "help\\manual"}}, "0409", std::nullopt},
        {"climbs out", {{"0409", escape}}, "0409", std::nullopt},
        {"climbs out and back", {{"0409", "help\\..\\help\\en.pdf"}}, "0409", std::nullopt},
        {"absolute", {{"0409", (outside_ / "secret.pdf").string()}}, "0409", std::nullopt},
        {"rooted with a backslash", {{"0409", "\\etc\\passwd"}}, "0409", std::nullopt},
    };
    // Backslashes become folder separators; an entry with ".." is refused even when it lands back
    // inside, and absolute or rooted paths are refused.
    for (const auto& c : cases) {
        TLiveOtherConfig config;
        config.HelpFile = c.entries;
        const std::optional<std::filesystem::path> expected =
            c.expected ? std::optional(program_ / *c.expected) : std::nullopt;
        EXPECT_EQ(FindHelpFile(config, c.language, program_.path()), expected) << c.description;
    }
}

TEST_F(HelpFileLookUp, HostileConfigIniOffersNothing) {
    const TLiveOtherConfig config = ReadOtherConfig(kData / "hostile-help.ini");
    // The file yields three entries, and none resolves for any of the four languages.
    ASSERT_EQ(config.HelpFile.size(), 3u);
    for (const char* language : {"0409", "0804", "0404", "0419"})
        EXPECT_EQ(FindHelpFile(config, language, program_.path()), std::nullopt) << language;
}

TEST_F(HelpFileLookUp, EmptyEntryFallsBackToEnglish) {
    const TLiveOtherConfig config = ReadOtherConfig(kData / "help.ini");
    // The empty 0419 entry was dropped on reading, so 0419 falls back to the English entry.
    EXPECT_EQ(HelpFileEntry(config, "0419"), "help\\en.pdf");
    EXPECT_EQ(FindHelpFile(config, "0419", program_.path()), program_ / "help/en.pdf");
    EXPECT_EQ(FindHelpFile(config, "0804", program_.path()), program_ / "help/cn.pdf");
}

} // namespace
} // namespace qv
