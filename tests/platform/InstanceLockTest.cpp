/*
 * Exercises the per-name single-instance lock. TryAcquireSingleInstance claims a lock file named
 * after the program in XDG_RUNTIME_DIR, or in a cache-folder fallback, and returns a claim state,
 * the held lock and an error; ProbeSingleInstance only reports whether the lock is held. The tests
 * show that the lock lasts as long as its InstanceLock object, or the object it was moved into.
 * The kernel releases it when the holder dies, and its descriptor is closed on exec. Bad names and
 * a missing folder are reported as Unavailable rather than thrown.
 */
#include "platform/instance/InstanceLock.h"

#include "ScopedEnvironment.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace qv {
namespace {

// Most tests claim this same name; the lock file is this name plus .lock, and each test's lock
// ends with its scope so that the next test can claim it again.
constexpr std::string_view kName = "TQXCfgMain";

// The folder the default lock lives in, as the environment names it when the test runs.
std::filesystem::path RuntimeFolder() {
    return std::getenv("XDG_RUNTIME_DIR");
}

TEST(InstanceLock, SecondClaimInTheSameProcessIsRefusedUntilTheFirstEnds) {
    std::optional<InstanceLockResult> first = TryAcquireSingleInstance(kName);
    ASSERT_EQ(first->claim, InstanceClaim::Acquired);
    ASSERT_TRUE(first->lock.has_value());
    EXPECT_EQ(first->lock->Location(), RuntimeFolder() / "TQXCfgMain.lock");

    // A second claim fails even from the same process while the first lock object lives, and it
    // comes back with no lock.
    const InstanceLockResult second = TryAcquireSingleInstance(kName);
    EXPECT_EQ(second.claim, InstanceClaim::HeldByAnother);
    EXPECT_FALSE(second.lock.has_value());

    // A lock of another name is independent.
    EXPECT_EQ(TryAcquireSingleInstance("OtherProgram").claim, InstanceClaim::Acquired);

    // Moving the lock keeps it held.
    InstanceLock moved = std::move(*first->lock);
    // Resetting the result destroys the moved-from lock. The name is still refused afterwards, so
    // a moved-from InstanceLock does not release the file.
    first.reset();
    EXPECT_EQ(TryAcquireSingleInstance(kName).claim, InstanceClaim::HeldByAnother);

    { InstanceLock released = std::move(moved); }
    // The inner block destroyed the last owner, so the name can be claimed again.
    EXPECT_EQ(TryAcquireSingleInstance(kName).claim, InstanceClaim::Acquired);
}

TEST(InstanceLock, HolderThatDiesWithoutCleanUpReleasesTheLock) {
    // The ready pipe carries the child's y or n answer up to the parent. The finish pipe holds the
    // child alive until the parent has checked the lock.
    int ready[2];
    int finish[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(finish), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child keeps only the write end of ready and the read end of finish; the parent keeps the
    // opposite ends.
    if (child == 0) {
        ::close(ready[0]);
        ::close(finish[1]);
        InstanceLockResult held = TryAcquireSingleInstance(kName);
        const char answer = held.claim == InstanceClaim::Acquired ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        char ignored;
        (void)!::read(finish[0], &ignored, 1);
        ::_exit(0); // no destructor runs: the kernel must drop the lock
    }
    ::close(ready[1]);
    ::close(finish[0]);
    char answer = 0;
    // Blocks until the child has made its claim, so the checks below see the child's lock held.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    EXPECT_EQ(ProbeSingleInstance(kName), InstanceState::Running);
    EXPECT_EQ(TryAcquireSingleInstance(kName).claim, InstanceClaim::HeldByAnother);

    ::close(finish[1]);
    int status = 0;
    // Closing finish's write end gives the child end-of-file and it exits. Waiting for it ensures
    // the kernel has dropped the lock before the probes below.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    EXPECT_EQ(ProbeSingleInstance(kName), InstanceState::NotRunning);
    EXPECT_EQ(TryAcquireSingleInstance(kName).claim, InstanceClaim::Acquired);
}

// The descriptor must not leak into programs this one starts (the companion
// monitor, the help viewer), or they would keep the lock after it ends.
TEST(InstanceLock, LockFileIsClosedOnExec) {
    InstanceLockResult held = TryAcquireSingleInstance(kName);
    ASSERT_EQ(held.claim, InstanceClaim::Acquired);
    bool found = false;
    // Finds the descriptor whose /proc link names the lock file, then reads the octal flags line
    // of its fdinfo entry.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (std::filesystem::read_symlink(entry.path(), error) != held.lock->Location())
            continue;
        found = true;
        std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
        std::string key;
        std::string flags;
        // Skips key and value pairs until the flags: key; flags then holds that line's value.
        while (info >> key >> flags && key != "flags:") {
        }
        // The flags are parsed as octal, and this bit is the close-on-exec flag Linux reports for
        // the descriptor.
        EXPECT_NE(std::stoul(flags, nullptr, 8) & 02000000UL, 0u) << "flags " << flags;
    }
    // Fails when no descriptor points at the lock file, so the loop cannot pass without checking
    // anything.
    EXPECT_TRUE(found);
}

struct FallbackCase {
    const char* description;
    std::optional<std::string> runtime; // XDG_RUNTIME_DIR; "<missing>" names no folder
    bool cacheSet;                      // XDG_CACHE_HOME points into the test folder
    const char* expectedFolder;         // below the test folder
};

class InstanceLockFallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(InstanceLockFallback, UsesThePerUserCacheFolder) {
    const FallbackCase& c = GetParam();
    test::TempDir home;
    test::ScopedEnvironment environment;
    environment.Set("HOME", home.path().string());
    // With cacheSet, XDG_CACHE_HOME lies under the test folder; otherwise it is removed, so the
    // fallback is reached through HOME/.cache.
    environment.Set("XDG_CACHE_HOME", c.cacheSet
                                          ? std::optional<std::string>((home / "cache").string())
                                          : std::nullopt);
    std::optional<std::string> runtime = c.runtime;
    // The marker is replaced by a path under the test folder that does not exist.
    if (runtime == "<missing>")
        runtime = (home / "no-such-folder").string();
    environment.Set("XDG_RUNTIME_DIR", runtime);

    InstanceLockResult held = TryAcquireSingleInstance(kName);
    ASSERT_EQ(held.claim, InstanceClaim::Acquired) << held.error.message();
    // The lock file lands in the case's folder under the test home, for example .cache and then
    // the program folder when CacheUnset.
    EXPECT_EQ(held.lock->Location(), home.path() / c.expectedFolder / "TQXCfgMain.lock");
    EXPECT_EQ(TryAcquireSingleInstance(kName).claim, InstanceClaim::HeldByAnother);
}

// An empty, relative or nonexistent runtime folder is passed over in the same way as an unset one.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstanceLockFallback,
    ::testing::Values(FallbackCase{"RuntimeUnset", std::nullopt, true, "cache/quorvane"},
                      FallbackCase{"RuntimeEmpty", "", true, "cache/quorvane"},
                      FallbackCase{"RuntimeRelative", ".", true, "cache/quorvane"},
                      FallbackCase{"RuntimeMissing", "<missing>", true, "cache/quorvane"},
                      FallbackCase{"CacheUnset", std::nullopt, false, ".cache/quorvane"}),
    [](const auto& info) { return std::string(info.param.description); });

// Another program (quorvanectl, the window looking for the monitor) asks
// whether the lock is held; the look must not keep anyone from taking it.
TEST(InstanceLock, AProbeTellsAHeldLockAndTakesNothing) {
    EXPECT_EQ(ProbeSingleInstance(kName), InstanceState::NotRunning);
    EXPECT_EQ(ProbeSingleInstance(kName), InstanceState::NotRunning); // and made no file
    {
        InstanceLockResult held = TryAcquireSingleInstance(kName);
        ASSERT_EQ(held.claim, InstanceClaim::Acquired);
        // While held, a probe sees it, but only for this name; a probe of another name is
        // unaffected.
        EXPECT_EQ(ProbeSingleInstance(kName), InstanceState::Running);
        EXPECT_EQ(ProbeSingleInstance("OtherProgram"), InstanceState::NotRunning);
        EXPECT_EQ(TryAcquireSingleInstance(kName).claim, InstanceClaim::HeldByAnother);
    }
    EXPECT_EQ(ProbeSingleInstance(kName), InstanceState::NotRunning);
    EXPECT_EQ(TryAcquireSingleInstance(kName).claim, InstanceClaim::Acquired);
    // A name that is not a plain file name gives Unknown rather than NotRunning.
    EXPECT_EQ(ProbeSingleInstance("../escape"), InstanceState::Unknown);
}

// A holder that had no runtime folder locked in the fallback folder; a
// program that has one still finds it there.
TEST(InstanceLock, AProbeLooksInTheFallbackFolderToo) {
    test::TempDir home;
    test::ScopedEnvironment environment;
    environment.Set("HOME", home.path().string());
    environment.Set("XDG_CACHE_HOME", (home / "cache").string());
    // The runtime folder is created empty, so that later a valid runtime folder exists that does
    // not hold the lock.
    std::filesystem::create_directories(home / "runtime");
    environment.Set("XDG_RUNTIME_DIR", std::nullopt);
    InstanceLockResult held = TryAcquireSingleInstance(kName);
    ASSERT_EQ(held.claim, InstanceClaim::Acquired);
    EXPECT_EQ(ProbeSingleInstance(kName), InstanceState::Running);
    environment.Set("XDG_RUNTIME_DIR", (home / "runtime").string());
    // The runtime folder holds no lock, yet the probe reports Running, so the probe also looks in
    // the fallback folder.
    EXPECT_EQ(ProbeSingleInstance(kName), InstanceState::Running);
}

TEST(InstanceLock, NoUsableFolderIsReportedNotThrown) {
    test::ScopedEnvironment environment;
    environment.Set("XDG_RUNTIME_DIR", std::nullopt);
    environment.Set("XDG_CACHE_HOME", std::nullopt);
    environment.Set("HOME", std::nullopt);
    // With no runtime, cache or home folder there is nowhere to put the file, so the result
    // carries Unavailable and a set error.
    const InstanceLockResult result = TryAcquireSingleInstance(kName);
    EXPECT_EQ(result.claim, InstanceClaim::Unavailable);
    EXPECT_TRUE(result.error);
    EXPECT_FALSE(result.lock.has_value());
}

TEST(InstanceLock, NamesThatAreNotPlainFileNamesAreRefused) {
    // These are the empty name, the two dot names, names with a path separator, and an embedded
    // NUL, kept by giving the length 3 explicitly.
    for (const std::string_view name :
         {std::string_view(""), std::string_view("."), std::string_view(".."),
          std::string_view("../escape"), std::string_view("a/b"), std::string_view("a\0b", 3)}) {
        const InstanceLockResult result = TryAcquireSingleInstance(name);
        EXPECT_EQ(result.claim, InstanceClaim::Unavailable) << name;
        EXPECT_FALSE(result.lock.has_value()) << name;
    }
    // Confirms that "../escape" made no file one level above the runtime folder.
    EXPECT_FALSE(std::filesystem::exists(RuntimeFolder().parent_path() / "escape.lock"));
}

} // namespace
} // namespace qv
