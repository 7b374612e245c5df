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

std::filesystem::path ProgramFile(const CommandContext& AContext,
                                  std::filesystem::path (*APath)(const std::filesystem::path&)) {
    return AContext.programFolder ? APath(*AContext.programFolder) : std::filesystem::path();
}

void ReportNotices(const TDM& ADM, std::ostream& AErr) {
    for (const TDMStoreNotice& notice : ADM.StartupNotices()) {
        AErr << "warning: the stored value \"" << notice.ValueName << "\" holds "
             << notice.StoredSize << " bytes where its record has " << notice.RecordSize
             << (notice.StoredSize < notice.RecordSize
                     ? "; the missing bytes read as zero\n"
                     : "; the bytes beyond it are kept but not used\n");
    }
}

} // namespace

ProfileSession::ProfileSession(CommandContext& AContext)
    : FContext(AContext), FRegistry(CreateRegistry()),
      FLanguage(std::make_unique<TuiLanguage>(CreateSystemLocale(),
                                              ProgramFile(AContext, TranslationFilePath))) {
    const std::filesystem::path configIni = ProgramFile(AContext, ConfigIniPath);
    FDM = std::make_unique<TDM>(
        TDMDependencies{*FRegistry, DocumentsFolder(), FLanguage->GetOSDefaultLang(),
                        [] { return LocalDayCount(std::chrono::system_clock::now()); },
                        [configIni] { return ReadOtherConfig(configIni); }});
    ReportNotices(*FDM, AContext.err);

    const int language = UsableLanguageIndex(FDM->FAllProfileSettingInfo,
                                             static_cast<int>(FLanguage->Languages().size()));
    if (const std::string id = FLanguage->GetLanguageShortIDByIndex(language); !id.empty())
        FLanguage->SetLang(id);
}

ProfileSession::~ProfileSession() {
    SetActiveTranslationList(std::nullopt);
}

bool ProfileSession::SwitchSlot(int AProfileGroupIndex) {
    const auto mouse = DeviceSession::Open(FContext);
    if (!mouse)
        return false;
    TApplyWindowState state;
    TNoCompanionLink companion;
    TApplyService service(*FDM, mouse->Hid(), *FRegistry, companion, state);
    const TSwitchResult result = service.SwitchProfile(AProfileGroupIndex);
    if (result.Switched && !result.MouseTookIt) {
        FContext.err << "note: the mouse did not take the switch";
        if (mouse->Hid().LastOpenFailure())
            FContext.err << " (" << mouse->AbsenceReason() << ")";
        FContext.err << "; it shows the new slot after the next apply\n";
    }
    return result.Switched && result.Saved;
}

bool ProfileSession::SaveAsApply() {
    return SaveAllForApply(*FDM);
}

} // namespace qv::cli
