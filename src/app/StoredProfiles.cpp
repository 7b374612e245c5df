/*
 * Builds the data module afresh from the registry, the documents folder, the OS language and
 * config.ini. Each switch is carried out through a new TApplyService over that module.
 */
#include "app/StoredProfiles.h"

#include "app/OtherConfig.h"
#include "app/ProgramPaths.h"
#include "platform/shell/Folders.h"
#include "profiles/DayCount.h"

#include <chrono>

namespace qv {

TStoredProfiles::TStoredProfiles(Registry& ARegistry, std::filesystem::path AProgramFolder,
                                 std::string AOSDefaultLanguage)
    : FRegistry(ARegistry), FProgramFolder(std::move(AProgramFolder)),
      FOSDefaultLanguage(std::move(AOSDefaultLanguage)) {}

std::unique_ptr<TDM> TStoredProfiles::Load() const {
    const std::filesystem::path configIni = ConfigIniPath(FProgramFolder);
    // The day count and config.ini are passed as callables, so they are read whenever TDM calls
    // them; configIni is captured by value so the lambda outlives this call.
    return std::make_unique<TDM>(
        TDMDependencies{FRegistry, DocumentsFolder(), FOSDefaultLanguage,
                        [] { return LocalDayCount(std::chrono::system_clock::now()); },
                        [configIni] { return ReadOtherConfig(configIni); }});
}

// Each switch loads a new TDM and a new TApplyWindowState, so nothing from an earlier switch
// carries over; dm stays alive until the return, because service holds a reference to it.
TSwitchResult TStoredProfiles::Switch(int AProfileGroupIndex, TuiHIDData& AHid,
                                      TCompanionLink& ACompanion) const {
    const std::unique_ptr<TDM> dm = Load();
    TApplyWindowState state;
    TApplyService service(*dm, AHid, FRegistry, ACompanion, state);
    return service.SwitchProfile(AProfileGroupIndex);
}

} // namespace qv
