/*
 * Loads a profile file into the current stored profile. It first checks that the path exists, then
 * opens a profile session and lets the manager's import take the absolute path in place of a
 * dialog. The refused, failed and stored outcomes each map to their own exit status.
 */
#include "commands/ProfileImportCommand.h"

#include "commands/ProfileSession.h"
#include "profiles/ProfileFolders.h"

#include <system_error>

namespace qv::cli {

CLI::App* ProfileImportCommand::Register(CLI::App& parent) {
    CLI::App* importer =
        parent.add_subcommand("import", "Load a .pfd file into the current stored profile");
    importer->add_option("FILE", FFile, "The profile file to load")->required();
    return importer;
}

int ProfileImportCommand::Run(CommandContext& context) {
    std::error_code error;
    // The import's own message for a file it cannot read says "damaged",
    // which would send the user looking for a fault that is not there.
    if (std::filesystem::symlink_status(PathFromUtf8(FFile), error).type() ==
        std::filesystem::file_type::not_found) {
        context.err << "error: " << FFile << " does not exist\n";
        return kExitFailure;
    }
    ProfileSession session(context);
    const std::string file = Utf8FromPath(std::filesystem::absolute(PathFromUtf8(FFile), error));
    const TImportResult result = session.DM().ImportProfileFile(
        Utf8FromPath(session.DM().GetProfileFolder()),
        [&file](const TFileDialogRequest&) { return std::optional<std::string>(file); });
    // A refused file reports the import's own warning and gets kExitRefused, which is kept apart
    // from a general failure.
    if (result.Result == kImportRefused) {
        context.err << "error: " << result.Warning << '\n';
        return kExitRefused;
    }
    // An import that reports done but did not store the profile still fails, so a file never
    // counts as loaded unless it was kept.
    if (result.Result != kImportDone || !result.Stored) {
        context.err << "error: the profile from " << FFile << " could not be stored\n";
        return kExitFailure;
    }
    return 0;
}

} // namespace qv::cli
