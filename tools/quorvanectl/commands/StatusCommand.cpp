#include "commands/StatusCommand.h"

#include "app/ProgramPaths.h"
#include "platform/shell/Folders.h"

#include <string>

namespace qv::cli {

namespace {

constexpr const char* kUnknown = "unknown";

std::string Describe(const std::optional<std::filesystem::path>& folder) {
    return folder ? folder->string() : kUnknown;
}

const char* Presence(const std::optional<std::filesystem::path>& file) {
    std::error_code error;
    return file && std::filesystem::is_regular_file(*file, error) ? "present" : "missing";
}

template <typename Function>
std::optional<std::filesystem::path> Below(const std::optional<std::filesystem::path>& folder,
                                           Function make) {
    return folder ? std::optional(make(*folder)) : std::nullopt;
}

} // namespace

CLI::App* StatusCommand::Register(CLI::App& parent) {
    return parent.add_subcommand("status", "Show where the program's files and folders are");
}

int StatusCommand::Run(CommandContext& context) {
    const auto& program = context.programFolder;
    const auto documents = DocumentsFolder();
    std::ostream& out = context.out;
    out << "program_folder: " << Describe(program) << '\n';
    out << "config_ini: " << Presence(Below(program, ConfigIniPath)) << '\n';
    out << "ui_local: " << Presence(Below(program, TranslationFilePath)) << '\n';
    out << "settings_store: " << Describe(Below(UserConfigFolder(), SettingsStoreFolderIn)) << '\n';
    out << "documents_folder: " << Describe(documents) << '\n';
    out << "profile_folder: " << Describe(Below(documents, ProfileFolderIn)) << '\n';
    return 0;
}

} // namespace qv::cli
