/*
 * Checks how the shell folder lookups build paths from the environment: the running program's
 * folder, the documents folder and the per-user config folder. Each parameterised suite sets
 * XDG_CONFIG_HOME and HOME through a ScopedEnvironment, often pointing them into a temporary
 * sandbox, and compares the lookup's optional path with the case's expectation, where nullopt
 * means no folder can be named. The documents cases pin the user-dirs.dirs rules: a value is taken
 * only when it is double-quoted and either absolute or starting with $HOME/. The last such line
 * wins, a trailing slash is dropped, and anything else falls back to Documents under HOME.
 */
#include "platform/shell/Folders.h"

#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {
namespace {

// Compares with filesystem::equivalent rather than ==, so a differently spelled or linked path to
// the same program folder still passes.
TEST(ExecutableFolder, IsTheFolderOfTheRunningProgram) {
    const std::optional<std::filesystem::path> folder = ExecutableFolder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(std::filesystem::equivalent(*folder, QUORVANE_TEST_PROGRAM_DIR));
}

// How a case sets HOME: to the sandbox's home folder, removed from the environment, or to a path
// that is not absolute.
enum class Home { Sandbox, Unset, Relative };

struct DocumentsCase {
    const char* description;
    std::optional<std::string> userDirs; // content of user-dirs.dirs; nullopt: no file
    Home home;
    // "~" stands for the test's HOME; nullopt: no folder can be named.
    std::optional<std::string> expected;
};

class DocumentsFolderRules : public ::testing::TestWithParam<DocumentsCase> {};

// The documents folder is looked up against a fresh sandbox for every case, so no case sees the
// real user's files or another case's file.
TEST_P(DocumentsFolderRules, FollowsUserDirsThenHome) {
    const DocumentsCase& c = GetParam();
    test::TempDir sandbox;
    // The home folder is only named, never created; the final check depends on it still not
    // existing after the lookup.
    const std::filesystem::path home = sandbox / "home";
    const std::filesystem::path config = sandbox / "config";
    std::filesystem::create_directories(config);
    // Written as raw bytes so that a case's embedded NUL or carriage returns reach the file
    // unchanged.
    if (c.userDirs)
        test::WriteFileBytes(config / "user-dirs.dirs",
                             std::vector<std::uint8_t>(c.userDirs->begin(), c.userDirs->end()));

    test::ScopedEnvironment environment;
    // Points the lookup at the sandbox's config folder, so the user-dirs.dirs read is the one
    // written above, or none at all.
    environment.Set("XDG_CONFIG_HOME", config.string());
    switch (c.home) {
    case Home::Sandbox:
        environment.Set("HOME", home.string());
        break;
    case Home::Unset:
        // The Unset case passes nullopt, so no HOME is present when the lookup runs.
        environment.Set("HOME", std::nullopt);
        break;
    case Home::Relative:
        environment.Set("HOME", "relative/home");
        break;
    }

    std::optional<std::filesystem::path> expected;
    if (c.expected) {
        std::string text = *c.expected;
        // Only a leading ~ is replaced; for example "~/Docs" becomes the sandbox home followed by
        // /Docs, while "/srv/papers" is kept as written.
        if (text.starts_with("~"))
            text.replace(0, 1, home.string());
        expected = text;
    }
    // An expected nullopt requires the lookup to name no folder at all, not an empty path.
    EXPECT_EQ(DocumentsFolder(), expected);
    EXPECT_FALSE(std::filesystem::exists(home)) << "looking the folder up creates nothing";
}

// Invalid values such as Unquoted, UnterminatedQuote, SimilarHomeName and NulInValue fall back to
// HOME/Documents. An absolute value needs no HOME, but $HOME values need an absolute HOME.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentsFolderRules,
    ::testing::Values(
        DocumentsCase{"NoUserDirsFile", std::nullopt, Home::Sandbox, "~/Documents"},
        DocumentsCase{"HomeRelative", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", Home::Sandbox,
                      "~/Docs"},
        DocumentsCase{"AbsolutePath", "XDG_DOCUMENTS_DIR=\"/srv/papers\"\n", Home::Sandbox,
                      "/srv/papers"},
        DocumentsCase{"RelativeGarbage", "XDG_DOCUMENTS_DIR=\"Docs\"\n", Home::Sandbox,
                      "~/Documents"},
        DocumentsCase{"OtherVariableOnly", "XDG_DOWNLOAD_DIR=\"$HOME/Down\"\n", Home::Sandbox,
                      "~/Documents"},
        DocumentsCase{"SimilarHomeName", "XDG_DOCUMENTS_DIR=\"$HOMEDIR/Docs\"\n", Home::Sandbox,
                      "~/Documents"},
        DocumentsCase{"Unquoted", "XDG_DOCUMENTS_DIR=$HOME/Docs\n", Home::Sandbox, "~/Documents"},
        DocumentsCase{"UnterminatedQuote", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\n", Home::Sandbox,
                      "~/Documents"},
        DocumentsCase{"CommentedOut", "# XDG_DOCUMENTS_DIR=\"/srv/papers\"\n", Home::Sandbox,
                      "~/Documents"},
        DocumentsCase{"HomeItself", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", Home::Sandbox, "~"},
        DocumentsCase{"TrailingSlashDropped", "XDG_DOCUMENTS_DIR=\"$HOME/Docs//\"\n", Home::Sandbox,
                      "~/Docs"},
        DocumentsCase{"EscapedCharacters", "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\" \\$x\"\n",
                      Home::Sandbox, "~/My \"Docs\" $x"},
        DocumentsCase{"UnicodeAndSpaces", "XDG_DOCUMENTS_DIR=\"$HOME/Мои документы\"\n",
                      Home::Sandbox, "~/Мои документы"},
        DocumentsCase{"LaterLineWins",
                      "# written by xdg-user-dirs-update\n"
                      "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                      "XDG_DOCUMENTS_DIR=\"$HOME/First\"\n"
                      "  XDG_DOCUMENTS_DIR = \"$HOME/Second\"   # moved\n"
                      "XDG_DOCUMENTS_DIR=\"nonsense\"\n",
                      Home::Sandbox, "~/Second"},
        DocumentsCase{"CarriageReturnsAndNoFinalNewline",
                      "XDG_MUSIC_DIR=\"$HOME/Music\"\r\nXDG_DOCUMENTS_DIR=\"/srv/papers\"",
                      Home::Sandbox, "/srv/papers"},
        DocumentsCase{"NulInValue", std::string("XDG_DOCUMENTS_DIR=\"/srv/a\0b\"\n", 29),
                      Home::Sandbox, "~/Documents"},
        DocumentsCase{"MissingHomeNoFile", std::nullopt, Home::Unset, std::nullopt},
        DocumentsCase{"MissingHomeHomeRelative", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", Home::Unset,
                      std::nullopt},
        DocumentsCase{"MissingHomeAbsolute", "XDG_DOCUMENTS_DIR=\"/srv/papers\"\n", Home::Unset,
                      "/srv/papers"},
        DocumentsCase{"RelativeHome", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", Home::Relative,
                      std::nullopt}),
    [](const auto& info) { return std::string(info.param.description); });

// Without XDG_CONFIG_HOME, the file is looked for in .config under HOME, and $HOME in its value
// expands to that same folder, giving home/Papers.
TEST(DocumentsFolder, ReadsUserDirsFromHomeConfigWhenXdgConfigHomeIsUnset) {
    test::TempDir home;
    std::filesystem::create_directories(home / ".config");
    const std::string line = "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    test::WriteFileBytes(home / ".config/user-dirs.dirs",
                         std::vector<std::uint8_t>(line.begin(), line.end()));
    test::ScopedEnvironment environment;
    environment.Set("HOME", home.path().string());
    environment.Set("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(DocumentsFolder(), home / "Papers");
}

struct ConfigFolderCase {
    const char* description;
    std::optional<std::string> xdgConfigHome;
    std::optional<std::string> home;
    std::optional<std::string> expected;
};

class UserConfigFolderRules : public ::testing::TestWithParam<ConfigFolderCase> {};

// Per the cases below: an absolute XDG_CONFIG_HOME is used as given. A relative, empty or unset
// one falls back to .config under HOME, and a missing or relative HOME yields nullopt.
TEST_P(UserConfigFolderRules, PrefersAnAbsoluteXdgConfigHome) {
    const ConfigFolderCase& c = GetParam();
    test::ScopedEnvironment environment;
    environment.Set("XDG_CONFIG_HOME", c.xdgConfigHome);
    environment.Set("HOME", c.home);
    // The expectation is turned into an optional path so that nullopt compares directly with the
    // lookup's result.
    const std::optional<std::filesystem::path> expected =
        c.expected ? std::optional<std::filesystem::path>(*c.expected) : std::nullopt;
    EXPECT_EQ(UserConfigFolder(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserConfigFolderRules,
    ::testing::Values(ConfigFolderCase{"Absolute", "/cfg", "/home/u", "/cfg"},
                      ConfigFolderCase{"Relative", "cfg", "/home/u", "/home/u/.config"},
                      ConfigFolderCase{"Empty", "", "/home/u", "/home/u/.config"},
                      ConfigFolderCase{"Unset", std::nullopt, "/home/u", "/home/u/.config"},
                      ConfigFolderCase{"Nothing", std::nullopt, std::nullopt, std::nullopt},
                      ConfigFolderCase{"RelativeHome", std::nullopt, "home", std::nullopt}),
    [](const auto& info) { return std::string(info.param.description); });

} // namespace
} // namespace qv
