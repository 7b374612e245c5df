/*
 * Claims the single-instance guard at start, and tells whether the configuration window runs and
 * whether the bus reaches it.
 */
#include "app/ProgramStart.h"

#include "app/CompanionContract.h"

namespace qv {

TProgramStart ClaimProgramInstance(std::string_view AName) {
    InstanceLockResult claim = TryAcquireSingleInstance(AName);
    TProgramStart start;
    // Only HeldByAnother stops the start; any other claim runs with Guard taken from claim.lock.
    if (claim.claim == InstanceClaim::HeldByAnother) {
        start.Decision = TStartDecision::AlreadyRunning;
        return start;
    }
    start.Guard = std::move(claim.lock);
    return start;
}

TWindowPresence ConfigurationWindowPresence(CompanionClient* ABus) {
    // The bus is asked first; with a null ABus, only the guard probe decides between Unreachable
    // and Absent.
    if (ABus && ABus->Running(TCompanionEndpoint::Configuration))
        return TWindowPresence::Reachable;
    if (ProbeSingleInstance(kSingleInstanceName) == InstanceState::Running)
        return TWindowPresence::Unreachable;
    return TWindowPresence::Absent;
}

} // namespace qv
