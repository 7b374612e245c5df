#include "app/ProgramStart.h"

#include "app/CompanionContract.h"

namespace qv {

TProgramStart ClaimProgramInstance() {
    InstanceLockResult claim = TryAcquireSingleInstance(kSingleInstanceName);
    TProgramStart start;
    if (claim.claim == InstanceClaim::HeldByAnother) {
        start.Decision = TStartDecision::AlreadyRunning;
        return start;
    }
    start.Guard = std::move(claim.lock);
    return start;
}

} // namespace qv
