// Per-application profiles as the monitor uses them: the rules file and the
// follower together. The monitor hands in the window in front and the slot
// the mouse is on, and asks to add a rule for the program in front; the
// switches go out through the request it gives.
#pragma once

#include "app/AppProfileFollower.h"
#include "app/AppProfileRulesFile.h"

#include <filesystem>
#include <optional>
#include <string>

namespace qv {

class TAppProfiles {
public:
    TAppProfiles(std::filesystem::path ARulesFile, TAppProfileFollower::TSwitchRequest ASwitch,
                 TOwnPrograms AOwn);
    // The follower looks the rules up through this object.
    TAppProfiles(const TAppProfiles&) = delete;
    TAppProfiles& operator=(const TAppProfiles&) = delete;

    void WindowInFront(const TActiveWindow& AWindow) { FFollower.WindowInFront(AWindow); }
    void ProfileIs(int ASlot) { FFollower.ProfileIs(ASlot); }

    // "Use Profile N for <program in front>": writes the rule and, when it
    // names another slot than the active one, switches at once.
    std::optional<TRulesError> UseSlotForProgramInFront(int ASlot);

    // The last program in front other than our own windows.
    std::optional<std::string> ProgramInFront() const;
    // The slot the rules give it now.
    std::optional<int> SlotForProgramInFront();
    // The fault of the rules file, when it is broken (read again if changed).
    std::optional<TRulesError> RulesFault();
    const std::filesystem::path& RulesPath() const { return FFile.Path(); }

private:
    TAppProfileRulesFile FFile;
    TAppProfileFollower FFollower;
};

} // namespace qv
