#include "app/AppProfileFollower.h"

#include "app/AppProfileRules.h"

namespace qv {

bool IsOwnWindow(const TActiveWindow& AWindow, const TOwnPrograms& AOwn) {
    if (AOwn.ProcessId != 0 && AWindow.ProcessId == AOwn.ProcessId)
        return true;
    for (const std::string& name : AOwn.Names)
        if (SameProgramName(AWindow.Class, name) || SameProgramName(AWindow.Instance, name))
            return true;
    return false;
}

TOwnPrograms OurOwnPrograms(std::int64_t AProcessId) {
    return {AProcessId, {"quorvane", "quorvane-monitor"}};
}

TAppProfileFollower::TAppProfileFollower(TSlotLookup ALookup, TSwitchRequest ASwitch,
                                         TOwnPrograms AOwn)
    : FLookup(std::move(ALookup)), FSwitch(std::move(ASwitch)), FOwn(std::move(AOwn)) {}

void TAppProfileFollower::WindowInFront(const TActiveWindow& AWindow) {
    // No window, or one that names no program: the desktop itself, a
    // window being mapped. The program in front stays the last one.
    if (AWindow.Window == 0 || ProgramNameOf(AWindow).empty() || IsOwnWindow(AWindow, FOwn))
        return;
    const bool sameProgram = FProgram && ProgramNameOf(*FProgram) == ProgramNameOf(AWindow);
    FProgram = AWindow;
    if (!sameProgram)
        AskFor(AWindow);
}

void TAppProfileFollower::ProfileIs(int ASlot) {
    FActiveSlot = ASlot;
}

void TAppProfileFollower::RulesChanged() {
    if (FProgram)
        AskFor(*FProgram);
}

void TAppProfileFollower::AskFor(const TActiveWindow& AWindow) {
    const std::optional<int> slot = FLookup(AWindow);
    if (!slot || slot == FActiveSlot)
        return;
    // Taken as done: the answer, if it differs, comes back through ProfileIs.
    FActiveSlot = slot;
    FSwitch(*slot);
}

} // namespace qv
