// What the profile subcommands work on: the per-user registry, the language
// manager over the program's ui.local with the stored interface language
// active, and the profile set manager, created as the program creates them.
// The profile subcommands are tools beside the window and take no
// single-instance lock.
#pragma once

#include "CommandContext.h"

#include "ExitCodes.h"
#include "app/ApplyService.h"
#include "localisation/uiLanguage.h"
#include "platform/registry/Registry.h"
#include "profiles/DMUnit.h"

#include <memory>
#include <optional>

namespace qv::cli {

class ProfileSession {
public:
    // Creates the profile set manager (a first run makes the folders and the
    // stored values) and reports what it found amiss on context.err.
    explicit ProfileSession(CommandContext& AContext);
    // Drops the active translations, which are process-wide.
    ~ProfileSession();
    ProfileSession(const ProfileSession&) = delete;
    ProfileSession& operator=(const ProfileSession&) = delete;

    TDM& DM() { return *FDM; }
    Registry& Settings() { return *FRegistry; }

    // The profile buttons' switch: the slot, the profile set and the state
    // record, the active slot and profile notice sent to the mouse (the
    // --device one, not checked for presence), and the stored current slot.
    // nullopt when the device option names no backend. AMonitor, when
    // given, is told of the switch (message 7035).
    std::optional<TSwitchResult> SwitchSlot(int AProfileGroupIndex,
                                            TCompanionLink* AMonitor = nullptr);
    // The saves of Apply: the working copy, the current profile, all five
    // profiles (registry and files) and the profile set. False when one failed.
    bool SaveAsApply();

private:
    CommandContext& FContext;
    std::unique_ptr<Registry> FRegistry;
    std::unique_ptr<TuiLanguage> FLanguage;
    std::unique_ptr<TDM> FDM;
};

} // namespace qv::cli
