// The configuration window's link to the monitor program over the companion
// bus: messages wait for the monitor's answer no longer than
// kMonitorAnswerTimeout, and the window's first showing starts the monitor
// when none runs.
#pragma once

#include "app/ApplyService.h"
#include "platform/companion/CompanionBus.h"

namespace qv {

class TBusCompanionLink final : public TCompanionLink {
public:
    // ABus must outlive the link.
    explicit TBusCompanionLink(CompanionClient& ABus) : FBus(ABus) {}

    void Send(const TCompanionMessage& AMessage) override;
    // A running monitor has no window to raise (it sits in the tray), so
    // only a missing one is acted on: one that neither serves the bus nor
    // holds its single-instance guard.
    void ShowMonitor(const std::filesystem::path& AProgramFolder) override;

private:
    CompanionClient& FBus;
};

} // namespace qv
