// The stored profiles as a program beside the configuration window sees
// them (the monitor program): the data module is made afresh for each use,
// so what the window or the command line saved meanwhile is read, and never
// overwritten with an old copy.
#pragma once

#include "app/ApplyService.h"
#include "platform/registry/Registry.h"
#include "profiles/DMUnit.h"

#include <filesystem>
#include <memory>
#include <string>

namespace qv {

class TStoredProfiles {
public:
    // ARegistry must outlive this object.
    TStoredProfiles(Registry& ARegistry, std::filesystem::path AProgramFolder,
                    std::string AOSDefaultLanguage);

    // The data module over what is stored now; a first run stores the
    // factory state, as the window's start does.
    std::unique_ptr<TDM> Load() const;

    // The profile buttons' switch through the switch service: slot, profile
    // set and state record, the mouse (AHid), "ProfileID", then 7035 to
    // ACompanion.
    TSwitchResult Switch(int AProfileGroupIndex, TuiHIDData& AHid,
                         TCompanionLink& ACompanion) const;

private:
    Registry& FRegistry;
    std::filesystem::path FProgramFolder;
    std::string FOSDefaultLanguage;
};

} // namespace qv
