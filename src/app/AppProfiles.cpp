/*
 * Joins the rules file and the follower: the follower's rule lookup calls Current() on every
 * lookup, so a file edited by hand takes effect on the next lookup without any reload call.
 */
#include "app/AppProfiles.h"

namespace qv {

// FFile is declared before FFollower and so is built first; the lookup lambda captures this, which
// is why copying is deleted.
TAppProfiles::TAppProfiles(std::filesystem::path ARulesFile,
                           TAppProfileFollower::TSwitchRequest ASwitch, TOwnPrograms AOwn)
    : FFile(std::move(ARulesFile)),
      FFollower(
          [this](const TActiveWindow& AWindow) { return FFile.Current().Rules.SlotFor(AWindow); },
          std::move(ASwitch), std::move(AOwn)) {}

std::optional<TRulesError> TAppProfiles::UseSlotForProgramInFront(int ASlot) {
    const auto program = ProgramInFront();
    if (!program)
        return TRulesError{TRulesFault::BadProgramName};
    // RulesChanged is called only after a successful write, so a broken file or a refused rule
    // leaves the follower as it was.
    if (auto error = FFile.SetRule(*program, ASlot))
        return error;
    FFollower.RulesChanged();
    return std::nullopt;
}

std::optional<std::string> TAppProfiles::ProgramInFront() const {
    const auto& window = FFollower.ProgramInFront();
    if (!window)
        return std::nullopt;
    return std::string(ProgramNameOf(*window));
}

std::optional<int> TAppProfiles::SlotForProgramInFront() {
    const auto& window = FFollower.ProgramInFront();
    if (!window)
        return std::nullopt;
    return FFile.Current().Rules.SlotFor(*window);
}

std::optional<TRulesError> TAppProfiles::RulesFault() {
    return FFile.Current().Error;
}

} // namespace qv
