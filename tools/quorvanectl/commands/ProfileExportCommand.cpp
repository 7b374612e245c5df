/*
 * Writes the current stored profile to a named file. It drives the profile manager's export with a
 * file dialog that is answered by the command line's path, then turns the export's result into an
 * exit status.
 */
#include "commands/ProfileExportCommand.h"

#include "commands/ProfileSession.h"
#include "profiles/ProfileFolders.h"

#include <system_error>

namespace qv::cli {

CLI::App* ProfileExportCommand::Register(CLI::App& parent) {
    CLI::App* exporter =
        parent.add_subcommand("export", "Save the current stored profile to a .pfd file");
    exporter
        ->add_option("FILE", FFile,
                     "The file to write; \".pfd\" is added to a name without "
                     "an extension")
        ->required();
    return exporter;
}

int ProfileExportCommand::Run(CommandContext& context) {
    ProfileSession session(context);
    // The probe folder goes beside the file, so the file needs its folder.
    std::error_code error;
    // The path is made absolute before the export sees it, so a bare name such as "p.pfd" is taken
    // in the working folder.
    const std::string file = Utf8FromPath(std::filesystem::absolute(PathFromUtf8(FFile), error));
    bool told = false;
    const int result = session.DM().ExportProfileFile(
        Utf8FromPath(session.DM().GetProfileFolder()),
        [&file](const TFileDialogRequest&) { return std::optional<std::string>(file); },
        [&context, &told](const std::string& text) {
            context.err << "error: " << text << '\n';
            told = true;
        });
    if (result == kExportDone)
        return 0;
    // The general message is printed only when the export's own error callback said nothing, so
    // the user sees one error and not two.
    if (!told)
        context.err << "error: the profile could not be saved to " << FFile << '\n';
    return kExitFailure;
}

} // namespace qv::cli
