#include "app/ProgramPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace qv {
namespace {

using std::filesystem::path;

const TInstallLayout kDebianLayout{"../share/quorvane", "../lib/x86_64-linux-gnu/quorvane"};

// Only the installed data folder under /usr exists in this file system.
bool OnlyUsrShare(const path& APath) {
    return APath == "/usr/share/quorvane";
}

TEST(ProgramFolders, InstalledOrBuildTreeByWhereTheDataFolderIs) {
    const struct {
        const char* Name;
        path Executable;
        TProgramFolders Expected;
    } cases[] = {
        {"installed under /usr",
         "/usr/bin",
         {"/usr/bin", "/usr/share/quorvane", "/usr/lib/x86_64-linux-gnu/quorvane"}},
        // No data folder relative to it: everything stays beside the program,
        // never in the working directory or a folder of PATH.
        {"build tree", "/home/u/quorvane/build/bin",
         ProgramFoldersIn("/home/u/quorvane/build/bin")},
        {"installed elsewhere, data missing", "/usr/local/bin", ProgramFoldersIn("/usr/local/bin")},
    };
    for (const auto& c : cases) {
        const TProgramFolders folders =
            ProgramFoldersFor(c.Executable, kDebianLayout, OnlyUsrShare);
        EXPECT_EQ(folders.Programs, c.Expected.Programs) << c.Name;
        EXPECT_EQ(folders.Data, c.Expected.Data) << c.Name;
        EXPECT_EQ(folders.Library, c.Expected.Library) << c.Name;
    }
}

TEST(ProgramFolders, TheRunningProgramIsInTheBuildTree) {
    const std::optional<TProgramFolders> folders = LocateProgramFolders();
    ASSERT_TRUE(folders);
    EXPECT_TRUE(folders->Programs.is_absolute());
    EXPECT_EQ(folders->Data, folders->Programs);
    EXPECT_EQ(folders->Library, folders->Programs);
}

} // namespace
} // namespace qv
