#include "app/BusCompanionLink.h"

#include "app/CompanionContract.h"

namespace qv {

void TBusCompanionLink::Send(const TCompanionMessage& AMessage) {
    // The result is not examined: a missing or hanging monitor is no fault
    // of the window's.
    FBus.Send(TCompanionEndpoint::Monitor, AMessage, kMonitorAnswerTimeout);
}

void TBusCompanionLink::ShowMonitor(const std::filesystem::path& AProgramFolder) {
    if (!FBus.Running(TCompanionEndpoint::Monitor))
        FBus.StartProgram(AProgramFolder / kMonitorProgram);
}

} // namespace qv
