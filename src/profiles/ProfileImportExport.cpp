// Load File and Save As of the profile set manager.
#include "profiles/DMUnit.h"
#include "profiles/NativePath.h"

#include "localisation/Translate.h"
#include "profiles/ProfileFolders.h"

#include <cstring>
#include <system_error>

namespace qv {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kVersionIncorrectMessage = "Gaming Mouse Profile Version Incorrect!";
constexpr std::string_view kFileDamagedMessage = "Gaming Mouse Profile file is damaged!";
constexpr std::string_view kNoPermissionMessage =
    "No permission to save file!please change directory!";

TFileDialogRequest ProfileFileRequest(TFileDialogKind AKind, const std::string& AInitialFolder) {
    TFileDialogRequest request;
    request.Kind = AKind;
    request.Filter = std::string(kProfileFileFilter);
    request.InitialFolder = AInitialFolder;
    EnsureTrailingSeparator(request.InitialFolder);
    if (AKind == TFileDialogKind::Save)
        request.DefaultExtension = std::string(kProfileFileExtension);
    return request;
}

TImportResult Refused(std::string_view AMessage) {
    return {kImportRefused, Translate(AMessage), true};
}

// Whether the folder takes new entries: the probe folder is created and
// removed again. An existing probe folder counts as no permission.
enum class TProbeResult { Writable, NoPermission, ProbeStayed };

TProbeResult ProbeFolder(const fs::path& AFolder) {
    const fs::path probe = AFolder / PathFromUtf8(kWriteProbeFolderName);
    std::error_code error;
    if (!fs::create_directory(probe, error))
        return TProbeResult::NoPermission;
    fs::remove(probe, error);
    return error ? TProbeResult::ProbeStayed : TProbeResult::Writable;
}

} // namespace

TImportResult TDM::ImportProfileFile(const std::string& AInitialFolder,
                                     const TFileChooser& AChooser) {
    if (!AChooser)
        return {};
    const std::optional<std::string> file =
        AChooser(ProfileFileRequest(TFileDialogKind::Open, AInitialFolder));
    if (!file || file->empty())
        return {};

    TuiProfile loaded(FDependencies.registry);
    const bool read = loaded.LoadStreamFromFile(*file);
    const std::span<const std::uint8_t> image = loaded.Stream().Bytes();
    if (read && image.size() >= sizeof(std::int32_t)) {
        std::int32_t version = 0;
        std::memcpy(&version, image.data(), sizeof version);
        if (version != kProfileFileVersion)
            return Refused(kVersionIncorrectMessage);
    }
    // A short file would leave most of the old profile behind a new header.
    if (!read || !TakeProfileImage(image))
        return Refused(kFileDamagedMessage);

    RefreshWorkingCopy();
    TImportResult result{kImportDone, {}, true};
    result.Stored = SaveCurrentProfileInfoToRegistry();
    SaveBackToProfileGroupSettingInfo();
    result.Stored &= SaveProfileGroupSettingInfoToRegistry();
    return result;
}

int TDM::ExportProfileFile(const std::string& AInitialFolder, const TFileChooser& AChooser,
                           const TPlainMessageSink& AMessages) {
    if (!AChooser)
        return kExportNotSaved;
    const TFileDialogRequest request = ProfileFileRequest(TFileDialogKind::Save, AInitialFolder);
    const std::optional<std::string> chosen = AChooser(request);
    if (!chosen || chosen->empty())
        return kExportNotSaved;
    std::string file = *chosen;
    if (!PathFromUtf8(file).has_extension())
        file += request.DefaultExtension;

    switch (ProbeFolder(PathFromUtf8(file).parent_path())) {
    case TProbeResult::NoPermission:
        // The plain system message, shown as it stands in every language.
        if (AMessages)
            AMessages(std::string(kNoPermissionMessage));
        return kExportNotSaved;
    case TProbeResult::ProbeStayed:
        return kExportNotSaved;
    case TProbeResult::Writable:
        break;
    }
    // The probe can pass where the file itself cannot be written (a
    // read-only file of that name): that is no success either, but not a
    // matter of the folder's permission; the caller reports it.
    return SaveCurrentProfileInfoToFile(file) ? kExportDone : kExportNotSaved;
}

} // namespace qv
