/*
 * Tests the single-instance start. When the program should run, ClaimProgramInstance returns a Run
 * decision together with a guard, and the guard's lifetime holds the claim. Until that guard is
 * reset, any later claim, whether in this process or a forked one, gets AlreadyRunning. The file
 * also tests three more things: a start runs unguarded when no folder for the lock can be found,
 * ConfigurationWindowPresence combines the guard with the companion bus, and the companion
 * contract's message numbers, names and per-endpoint method list keep fixed values.
 */
#include "app/ProgramStart.h"
#include "app/CompanionContract.h"

#include "FakeCompanionBus.h"
#include "ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>
#include <tuple>
#include <vector>

namespace qv {
namespace {

// What a start in another process decides, as a second start of the program
// would: 0 already running, 1 run, -1 the child failed.
int DecisionInAnotherProcess() {
    // fork gives a real second process, so the claim is tested across processes and not only
    // within one; the child leaves by _exit so the parent's test framework teardown and atexit
    // handlers do not run in it.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(ClaimProgramInstance().Decision == TStartDecision::AlreadyRunning ? 0 : 1);
    int status = 0;
    // A failed fork, a failed wait or a child that did not exit normally, for example one killed
    // by a signal, all collapse to -1, which no expected value matches.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

TEST(ProgramStart, ProgramStartedInAnotherProcessMeetsTheRunningOne) {
    TProgramStart first = ClaimProgramInstance();
    ASSERT_EQ(first.Decision, TStartDecision::Run);
    ASSERT_TRUE(first.Guard.has_value());
    // Exit code 0 means the child saw AlreadyRunning while this process held the guard.
    EXPECT_EQ(DecisionInAnotherProcess(), 0) << "the second start must end";
    // The second's end leaves the first holding the guard.
    EXPECT_EQ(ClaimProgramInstance().Decision, TStartDecision::AlreadyRunning);

    // Resetting the optional destroys the guard, which releases the claim; a new process then gets
    // Run and exits with 1.
    first.Guard.reset(); // the first program ends
    EXPECT_EQ(DecisionInAnotherProcess(), 1) << "a later start runs";
}

TEST(ProgramStart, SecondStartIsToldThatTheProgramAlreadyRuns) {
    TProgramStart first = ClaimProgramInstance();
    ASSERT_EQ(first.Decision, TStartDecision::Run);
    ASSERT_TRUE(first.Guard.has_value());
    // Only the lock's file name is fixed here; its folder depends on the environment, as the
    // unguarded test below shows.
    EXPECT_EQ(first.Guard->Location().filename(), "TQXCfgMain.lock");

    const TProgramStart second = ClaimProgramInstance();
    EXPECT_EQ(second.Decision, TStartDecision::AlreadyRunning);
    EXPECT_FALSE(second.Guard.has_value());

    first.Guard.reset(); // the first program ends
    const TProgramStart third = ClaimProgramInstance();
    EXPECT_EQ(third.Decision, TStartDecision::Run);
    EXPECT_TRUE(third.Guard.has_value());
}

TEST(ProgramStart, RunsUnguardedWhenNoLockCanBeMade) {
    test::ScopedEnvironment environment;
    // With the runtime, cache and home variables all unset there is no folder for a lock, and the
    // start still decides Run, only without a guard.
    environment.Set("XDG_RUNTIME_DIR", std::nullopt);
    environment.Set("XDG_CACHE_HOME", std::nullopt);
    environment.Set("HOME", std::nullopt);
    const TProgramStart start = ClaimProgramInstance();
    EXPECT_EQ(start.Decision, TStartDecision::Run);
    EXPECT_FALSE(start.Guard.has_value());
}

// The window's guard tells that it runs, the bus whether it can be reached.
TEST(ProgramStart, TheWindowsPresenceFromItsGuardAndTheBus) {
    const struct {
        const char* description;
        bool onTheBus;
        bool guardHeld;
        bool withBus;
        TWindowPresence presence;
    } cases[] = {
        {"Nothing", false, false, true, TWindowPresence::Absent},
        {"NoBusAtAll", false, false, false, TWindowPresence::Absent},
        {"GuardWithoutTheBus", false, true, true, TWindowPresence::Unreachable},
        {"GuardAndNoBusAtAll", false, true, false, TWindowPresence::Unreachable},
        {"GuardAndTheBus", true, true, true, TWindowPresence::Reachable},
        {"TheBusAlone", true, false, true, TWindowPresence::Reachable},
    };
    // Each case gets a fresh fake bus and its own optional claim, both destroyed at the end of the
    // iteration, so no guard carries over into the next case.
    for (const auto& c : cases) {
        test::FakeCompanionBus bus;
        if (c.onTheBus)
            bus.Others.insert(TCompanionEndpoint::Configuration);
        std::optional<TProgramStart> window;
        if (c.guardHeld)
            window = ClaimProgramInstance();
        // A null bus means no bus at all: the guard alone then gives Unreachable, and being on the
        // bus gives Reachable even without a guard.
        EXPECT_EQ(ConfigurationWindowPresence(c.withBus ? &bus : nullptr), c.presence)
            << c.description;
    }
    // The monitor's guard is another one.
    const TProgramStart monitor = ClaimProgramInstance(kMonitorSingleInstanceName);
    ASSERT_EQ(monitor.Decision, TStartDecision::Run);
    EXPECT_EQ(ConfigurationWindowPresence(nullptr), TWindowPresence::Absent);
    EXPECT_EQ(ClaimProgramInstance(kMonitorSingleInstanceName).Decision,
              TStartDecision::AlreadyRunning);
}

// The numbers and names are shared with a separately built program.
TEST(CompanionContract, MessageNumbersAndNamesStayFixed) {
    // Literal numbers are used instead of other constants, so a change to a constant fails here
    // rather than going unnoticed by the separately built program.
    EXPECT_EQ(kMsgProfileActivated, 7035u);
    EXPECT_EQ(kMsgCloseConfiguration, 7036u);
    EXPECT_EQ(kMsgLanguageChanged, 7037u);
    EXPECT_EQ(kMsgRecordedMacroReady, 7038u);
    EXPECT_EQ(kMsgSelectProfile, 7040u);
    EXPECT_EQ(kMonitorWindowClass, "TQXMonMain");
    EXPECT_EQ(kMonitorWindowCaption, "QX_MONITOR_EX");
    EXPECT_EQ(kMonitorProgramWindows, "QXMon.exe");
    EXPECT_EQ(kMonitorProgramLinux, "quorvane-monitor");
    EXPECT_EQ(kSingleInstanceName, kConfigWindowClass);
    // Both parameters must be 8 bytes wide; this is checked at compile time.
    static_assert(sizeof(TCompanionMessage::WParam) == 8 && sizeof(TCompanionMessage::LParam) == 8);
}

// Both the window messages and the session bus take each endpoint's messages
// from one list; the bus's method names are shared with other programs too.
TEST(CompanionContract, EachEndpointAcceptsItsOwnMessagesUnderFixedBusNames) {
    using enum TCompanionEndpoint;
    using TAccepted = std::tuple<TCompanionEndpoint, std::uint32_t, std::string_view>;
    // Order matters because whole vectors are compared: kCompanionMethods must list exactly these
    // five entries in this order.
    const std::vector<TAccepted> expected{{Monitor, 7035, "ProfileActivated"},
                                          {Monitor, 7037, "LanguageChanged"},
                                          {Configuration, 7036, "Close"},
                                          {Configuration, 7038, "TakeRecordedMacro"},
                                          {Configuration, 7040, "SelectProfile"}};
    std::vector<TAccepted> listed;
    for (const TCompanionMethod& method : kCompanionMethods)
        listed.emplace_back(method.Endpoint, method.Message, method.Name);
    EXPECT_EQ(listed, expected);
    for (const TCompanionEndpoint endpoint : {Monitor, Configuration})
        for (std::uint32_t message = 7034; message <= 7041; ++message) {
            const bool accepted = std::ranges::any_of(expected, [&](const TAccepted& AEntry) {
                return std::get<0>(AEntry) == endpoint && std::get<1>(AEntry) == message;
            });
            EXPECT_EQ(CompanionMethodOf(endpoint, message) != nullptr, accepted) << message;
        }
}

} // namespace
} // namespace qv
