#include "app/BusCompanionLink.h"

#include "app/CompanionContract.h"
#include "platform/instance/InstanceLock.h"

namespace qv {

void TBusCompanionLink::Send(const TCompanionMessage& AMessage) {
    // The result is not examined: a missing or hanging monitor is no fault
    // of the window's.
    FBus.Send(TCompanionEndpoint::Monitor, AMessage, kMonitorAnswerTimeout);
}

void TBusCompanionLink::ShowMonitor(const std::filesystem::path& AProgramFolder) {
    if (FBus.Running(TCompanionEndpoint::Monitor))
        return;
    // Without a session bus the monitor's guard tells that it runs.
    if (ProbeSingleInstance(kMonitorSingleInstanceName) == InstanceState::Running)
        return;
    FBus.StartProgram(AProgramFolder / kMonitorProgram);
}

} // namespace qv
