#include "app/ProgramPaths.h"

#include "platform/shell/Folders.h"

#include <system_error>

namespace qv {

namespace {

bool IsFolder(const std::filesystem::path& APath) {
    std::error_code error;
    return std::filesystem::is_directory(APath, error);
}

// Set by the build from its install directories (relative paths only, so
// nothing of the build machine ends up in the program).
const TInstallLayout kInstallLayout{QUORVANE_DATA_FROM_PROGRAMS, QUORVANE_LIBRARY_FROM_PROGRAMS};

} // namespace

TProgramFolders ProgramFoldersFor(const std::filesystem::path& AExecutableFolder,
                                  const TInstallLayout& ALayout,
                                  bool (*AIsFolder)(const std::filesystem::path&)) {
    const std::filesystem::path data =
        (AExecutableFolder / ALayout.DataFromPrograms).lexically_normal();
    if (!AIsFolder(data))
        return ProgramFoldersIn(AExecutableFolder);
    return {AExecutableFolder, data,
            (AExecutableFolder / ALayout.LibraryFromPrograms).lexically_normal()};
}

std::optional<TProgramFolders> LocateProgramFolders() {
    const std::optional<std::filesystem::path> folder = ExecutableFolder();
    if (!folder)
        return std::nullopt;
    return ProgramFoldersFor(*folder, kInstallLayout, IsFolder);
}

} // namespace qv
