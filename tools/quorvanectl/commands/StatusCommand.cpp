/*
 * Prints the program's file locations and whether the mouse is present, as "key: value" lines,
 * then lets ReportMouse finish the output and set the exit status. Unknown folders and missing
 * files are printed as "unknown" or "missing" and do not fail the command.
 */
#include "commands/StatusCommand.h"

#include "DeviceSession.h"
#include "ExitCodes.h"
#include "app/DeviceBackend.h"
#include "app/ProgramPaths.h"
#include "platform/hook/HookLibrary.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Folders.h"

#include <string>

namespace qv::cli {

namespace {

// Printed in place of a folder whose location is not known.
constexpr const char* kUnknown = "unknown";

std::filesystem::path HookLibraryPath(const std::filesystem::path& folder) {
    return folder / kHookLibraryFileName;
}

std::string Describe(const std::optional<std::filesystem::path>& folder) {
    return folder ? folder->string() : kUnknown;
}

// The error-code form of is_regular_file returns false instead of throwing, so a path that cannot
// be inspected also reads as "missing".
const char* Presence(const std::optional<std::filesystem::path>& file) {
    std::error_code error;
    return file && std::filesystem::is_regular_file(*file, error) ? "present" : "missing";
}

// Calls make only when the folder is known, so an unknown folder stays unknown in the lines that
// follow instead of becoming a path under an empty folder.
template <typename Function>
std::optional<std::filesystem::path> Below(const std::optional<std::filesystem::path>& folder,
                                           Function make) {
    return folder ? std::optional(make(*folder)) : std::nullopt;
}

// Where the mouse is, or why it cannot be used; an absent mouse is a normal
// answer here, not an error.
int ReportMouse(CommandContext& context) {
    const auto session = DeviceSession::Open(context);
    // If the device cannot be opened, the command ends with kExitFailure after the file lines have
    // already been printed.
    if (!session)
        return kExitFailure;
    std::ostream& out = context.out;
    out << "device: " << ChooseDeviceString(context.deviceOption) << '\n';
    const std::vector<HidInterfaceInfo> found = session->MouseInterfaces();
    // With no interfaces found, one mouse_problem line gives the reason. Otherwise each interface
    // prints its path, then its hardware IDs on one line separated by spaces.
    out << "mouse: " << (found.empty() ? "absent" : "present") << '\n';
    if (found.empty())
        out << "mouse_problem: " << session->AbsenceReason() << '\n';
    for (const HidInterfaceInfo& info : found) {
        out << "mouse_path: " << info.Path << '\n';
        out << "mouse_hardware_ids:";
        for (const std::string& id : info.HardwareIds)
            out << ' ' << id;
        out << '\n';
    }
    return kExitSuccess;
}

} // namespace

CLI::App* StatusCommand::Register(CLI::App& parent) {
    return parent.add_subcommand(
        "status", "Show whether the mouse is there and where the program's files are");
}

int StatusCommand::Run(CommandContext& context) {
    const auto& program = context.programFolder;
    const auto documents = DocumentsFolder();
    std::ostream& out = context.out;
    out << "program_folder: " << Describe(program) << '\n';
    out << "config_ini: " << Presence(Below(program, ConfigIniPath)) << '\n';
    out << "ui_local: " << Presence(Below(program, TranslationFilePath)) << '\n';
    out << "library_folder: " << Describe(context.libraryFolder) << '\n';
    out << "hook_library: " << Presence(Below(context.libraryFolder, HookLibraryPath)) << '\n';
    out << "settings_store: " << UserRegistryLocation().string() << '\n';
    out << "documents_folder: " << Describe(documents) << '\n';
    out << "profile_folder: " << Describe(Below(documents, ProfileFolderIn)) << '\n';
    return ReportMouse(context);
}

} // namespace qv::cli
