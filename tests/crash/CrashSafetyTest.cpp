// Saves proven crash-safe: a process killed at any point of a save loop, and a
// disk that fills under a save, never leave a torn or empty file behind.
#include "SaveTargets.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <set>
#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qv::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Memory that a forked child writes and the parent reads.
template <typename T> class SharedRecord {
public:
    SharedRecord() {
        void* memory = ::mmap(nullptr, sizeof(T), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::runtime_error("mmap failed");
        record_ = new (memory) T{};
    }
    ~SharedRecord() { ::munmap(record_, sizeof(T)); }
    SharedRecord(const SharedRecord&) = delete;
    SharedRecord& operator=(const SharedRecord&) = delete;
    T* operator->() { return record_; }

private:
    T* record_;
};

std::string Describe(const std::vector<std::optional<int>>& held) {
    std::string text;
    for (const auto& generation : held)
        text += generation ? std::to_string(*generation) + " " : "torn ";
    return text;
}

// --- SIGKILL during a save loop ---

struct LoopProgress {
    std::atomic<int> Target{-1}; // the save under way
    std::atomic<long> Saves{0};  // saves finished
};

// The child saves the targets in turn, the two generations alternating,
// until it is killed; a save reporting failure ends it with status 2.
[[noreturn]] void SaveForever(std::vector<std::unique_ptr<SaveTarget>>& targets,
                              LoopProgress& progress) {
    for (int generation = 1;; generation ^= 1) {
        for (std::size_t i = 0; i < targets.size(); ++i) {
            progress.Target = static_cast<int>(i);
            if (!targets[i]->Save(generation))
                ::_exit(2);
            ++progress.Saves;
        }
    }
}

TEST(CrashSafety, EveryFileHoldsTheOldOrTheNewContentAfterAKillAtAnyPoint) {
    TempDir folder;
    auto targets = MakeSaveTargets(folder.path());
    for (const auto& target : targets)
        ASSERT_TRUE(target->Save(0)) << target->Name();

    // For each target, kills after a growing delay from the start of its save,
    // so that they land before, inside and after its write, flush and rename.
    constexpr int kDelays = 12;
    constexpr auto kDelayStep = 250us;
    SharedRecord<LoopProgress> progress;
    std::set<int> killedDuring;
    for (int target = 0; target < static_cast<int>(targets.size()); ++target) {
        for (int delay = 0; delay < kDelays; ++delay) {
            progress->Target = -1;
            progress->Saves = 0;
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0)
                SaveForever(targets, *progress.operator->());

            // Wait for the child to start this target's save, in its second
            // round so that both generations are on disk.
            const auto deadline = std::chrono::steady_clock::now() + 20s;
            while (!(progress->Target == target &&
                     progress->Saves >= static_cast<long>(targets.size())) &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            std::this_thread::sleep_for(kDelayStep * delay);
            ::kill(child, SIGKILL);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status))
                << "the save loop stopped by itself, status " << WEXITSTATUS(status);
            killedDuring.insert(progress->Target);

            for (const auto& each : targets) {
                const auto held = each->Held();
                for (const auto& generation : held)
                    ASSERT_TRUE(generation.has_value())
                        << each->Name() << " torn after a kill during save " << target
                        << " after " << delay << " steps: " << Describe(held);
            }
        }
    }
    EXPECT_EQ(killedDuring.size(), targets.size()) << "kills did not reach every kind of save";
}

// --- A disk that fills during a save ---

enum class FullDisk { WriteLimit, SmallTmpfs };

struct FullDiskOutcome {
    bool Unavailable = false; // the tmpfs could not be mounted here
    bool OldSaved = false;
    int Targets = 0;
    bool FailureReported[8] = {};
    bool OldKept[8] = {};
    int TemporaryFilesLeft = 0;
};

// Makes every later write in this process fail as on a full disk. False when
// this kind of full disk cannot be had here.
bool FillDisk(FullDisk kind, const fs::path& folder) {
    if (kind == FullDisk::WriteLimit) {
        // Writes past 512 bytes of a file fail with EFBIG, as a full disk
        // fails them with ENOSPC: in the middle of the new content.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{512, 512};
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Fill the tmpfs up with one file.
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const std::vector<char> block(64 * 1024, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

// A small tmpfs of its own over `folder`, in a mount namespace of this
// process alone (needs root, or at least the right to unshare and mount).
bool MountSmallTmpfs(const fs::path& folder) {
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=1m") == 0;
}

[[noreturn]] void SaveOntoFullDisk(FullDisk kind, const fs::path& folder,
                                   FullDiskOutcome& outcome) {
    if (kind == FullDisk::SmallTmpfs && !MountSmallTmpfs(folder)) {
        outcome.Unavailable = true;
        ::_exit(0);
    }
    auto targets = MakeSaveTargets(folder);
    outcome.Targets = static_cast<int>(targets.size());
    outcome.OldSaved = true;
    for (const auto& target : targets)
        outcome.OldSaved &= target->Save(0);
    if (!outcome.OldSaved || !FillDisk(kind, folder))
        ::_exit(1);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        outcome.FailureReported[i] = !targets[i]->Save(1);
        outcome.OldKept[i] = true;
        for (const auto& generation : targets[i]->Held())
            outcome.OldKept[i] &= generation == 0;
    }
    outcome.TemporaryFilesLeft = static_cast<int>(LeftTemporaryFiles(folder).size());
    ::_exit(0);
}

class FullDiskTest : public ::testing::TestWithParam<FullDisk> {};

TEST_P(FullDiskTest, KeepsTheOldContentAndReportsTheFailure) {
    TempDir folder;
    SharedRecord<FullDiskOutcome> outcome;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        SaveOntoFullDisk(GetParam(), folder.path(), *outcome.operator->());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (outcome->Unavailable)
        GTEST_SKIP() << "no tmpfs can be mounted here; the write limit stands in for it";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the old content could not be saved or the disk not filled";

    const auto names = MakeSaveTargets(folder.path());
    ASSERT_EQ(outcome->Targets, static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(outcome->FailureReported[i]) << names[i]->Name() << " reported success";
        EXPECT_TRUE(outcome->OldKept[i]) << names[i]->Name() << " lost its old content";
    }
    EXPECT_EQ(outcome->TemporaryFilesLeft, 0);
}

INSTANTIATE_TEST_SUITE_P(CrashSafety, FullDiskTest,
                         ::testing::Values(FullDisk::WriteLimit, FullDisk::SmallTmpfs),
                         [](const auto& info) {
                             return info.param == FullDisk::WriteLimit ? "WriteLimit"
                                                                        : "SmallTmpfs";
                         });

} // namespace
} // namespace qv::test
