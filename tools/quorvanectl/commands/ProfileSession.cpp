/*
 * Builds what each profile subcommand works on, in the order the later pieces depend on. First
 * comes the registry, then the language manager loaded from the program folder's translation file,
 * then the profile manager over both; the manager's startup notices are written to the error
 * stream. The session also wraps the apply service for a slot switch and the saves of Apply. The
 * destructor clears the process-wide active translations.
 */
#include "commands/ProfileSession.h"

#include "DeviceSession.h"
#include "app/ApplyService.h"
#include "app/OtherConfig.h"
#include "app/ProgramPaths.h"
#include "platform/shell/Folders.h"
#include "profiles/DayCount.h"

#include <chrono>

namespace qv::cli {

namespace {

// When the program folder is not known, this returns an empty path rather than one built under
// some other folder.
std::filesystem::path ProgramFile(const CommandContext& AContext,
                                  std::filesystem::path (*APath)(const std::filesystem::path&)) {
    return AContext.programFolder ? APath(*AContext.programFolder) : std::filesystem::path();
}

void ReportNotice(const TDMStoreNotice& notice, std::ostream& AErr) {
    AErr << "warning: ";
    switch (notice.Kind) {
    case TDMNoticeKind::SizeDiffers:
        AErr << "the stored value \"" << notice.ValueName << "\" holds " << notice.StoredSize
             << " bytes where its record has " << notice.RecordSize
             << (notice.StoredSize < notice.RecordSize
                     ? "; the missing bytes read as zero\n"
                     : "; the bytes beyond it are kept but not used\n");
        return;
    case TDMNoticeKind::FileUnreadable:
        AErr << "the profile file " << notice.Detail
             << " cannot be read; it is left as it is and not saved over, and the profile "
                "shows factory settings until the file can be read, or the profile is reset "
                "or imported\n";
        return;
    case TDMNoticeKind::FileNameRefused:
        AErr << "the stored file name \"" << notice.Detail
             << "\" would overwrite another stored value; \"" << notice.ValueName
             << "\" is used instead\n";
        return;
    case TDMNoticeKind::FolderRefused:
        AErr << "the stored folder \"" << notice.Detail << "\" of \"" << notice.ValueName
             << "\" is not an absolute path; the profile folder is used instead\n";
        return;
    }
}

// Each notice the manager gathered at startup becomes one warning line.
void ReportNotices(const TDM& ADM, std::ostream& AErr) {
    for (const TDMStoreNotice& notice : ADM.StartupNotices())
        ReportNotice(notice, AErr);
}

} // namespace

// FRegistry and FLanguage are set up in the initialiser list before the body builds FDM, which is
// given the registry and the language manager's OS default language.
ProfileSession::ProfileSession(CommandContext& AContext)
    : FContext(AContext), FRegistry(CreateRegistry()),
      FLanguage(std::make_unique<TuiLanguage>(CreateSystemLocale(),
                                              ProgramFile(AContext, TranslationFilePath))) {
    const std::filesystem::path configIni = ProgramFile(AContext, ConfigIniPath);
    // configIni is captured by value, so the config reader does not depend on this local variable
    // after the constructor returns.
    FDM = std::make_unique<TDM>(
        TDMDependencies{*FRegistry, DocumentsFolder(), FLanguage->GetOSDefaultLang(),
                        [] { return LocalDayCount(std::chrono::system_clock::now()); },
                        [configIni] { return ReadOtherConfig(configIni); }});
    ReportNotices(*FDM, AContext.err);

    // The stored interface language is checked together with the number of languages the
    // translation file offers. An empty short ID leaves the language manager as it was.
    const int language = UsableLanguageIndex(FDM->FAllProfileSettingInfo,
                                             static_cast<int>(FLanguage->Languages().size()));
    if (const std::string id = FLanguage->GetLanguageShortIDByIndex(language); !id.empty())
        FLanguage->SetLang(id);
}

ProfileSession::~ProfileSession() {
    SetActiveTranslationList(std::nullopt);
}

std::optional<TSwitchResult> ProfileSession::SwitchSlot(int AProfileGroupIndex,
                                                        TCompanionLink* AMonitor) {
    // Opening the device comes first, so a failure returns nullopt before the profile set changes.
    const auto mouse = DeviceSession::Open(FContext);
    if (!mouse)
        return std::nullopt;
    TApplyWindowState state;
    // With no AMonitor, the service is given a link object that tells nobody.
    TNoCompanionLink nobody;
    TApplyService service(*FDM, mouse->Hid(), *FRegistry, AMonitor ? *AMonitor : nobody, state);
    const TSwitchResult result = service.SwitchProfile(AProfileGroupIndex);
    // A switch that was stored but not taken by the mouse is not a failure here. The note only
    // explains that the mouse catches up at the next apply, and the caller chooses the exit
    // status.
    if (result.Switched && !result.MouseTookIt) {
        FContext.err << "note: the mouse did not take the switch";
        if (mouse->Hid().LastOpenFailure())
            FContext.err << " (" << mouse->AbsenceReason() << ")";
        FContext.err << "; it shows the new slot after the next apply\n";
    }
    return result;
}

// Runs the same save sequence as Apply.
bool ProfileSession::SaveAsApply() {
    return SaveAllForApply(*FDM);
}

} // namespace qv::cli
