// A whole Apply against the in-process virtual mouse: saves, both slots and
// every frame, with the pauses the mouse needs counted rather than slept, so
// that the time shown is the program's own. The pauses are reported as the
// counter mandated_pause_ms; the WithPauses run sleeps them for the
// wall-clock total and reports it against them as x_pauses (its median over
// five repetitions is the figure to quote).
#include "app/ApplyService.h"
#include "emulator/VirtualMousePlatform.h"
#include "platform/registry/MemoryRegistry.h"
#include "profiles/ProfileFactory.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <thread>

namespace qv {
namespace {

constexpr double kNow = 45352.5;

// A documents folder of its own, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device random;
        path_ =
            std::filesystem::temp_directory_path() / ("quorvane-bench-" + std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The profile set manager and a fresh virtual mouse for each Apply, so that
// the mouse's transfer log does not grow across iterations.
class ApplyBench {
public:
    ApplyBench()
        : dm_(std::make_unique<TDM>(TDMDependencies{registry_, documents_.Path(), "0409",
                                                    [] { return kNow; },
                                                    [] { return TLiveOtherConfig{}; }})) {}

    void FreshMouse() {
        service_.reset();
        hid_.reset();
        platform_ = MakeVirtualMousePlatform("emulator");
        hid_ = std::make_unique<TuiHIDData>(*platform_, std::vector<std::string>{});
        service_ = std::make_unique<TApplyService>(*dm_, *hid_, registry_, companion_, state_);
    }

    TApplyResult Apply(const TApplyHooks& hooks) { return service_->ApplySettings(hooks); }
    std::size_t Transfers() const { return platform_->Mouse().TransferLog().size(); }

private:
    ScratchFolder documents_;
    MemoryRegistry registry_;
    std::unique_ptr<TDM> dm_;
    TNoCompanionLink companion_;
    TApplyWindowState state_;
    std::unique_ptr<VirtualMousePlatform> platform_;
    std::unique_ptr<TuiHIDData> hid_;
    std::unique_ptr<TApplyService> service_;
};

void RunApplies(benchmark::State& state, bool sleepPauses) {
    ApplyBench bench;
    std::chrono::milliseconds paused{0};
    std::size_t transfers = 0;
    TApplyHooks hooks;
    hooks.Clock = [] { return kNow; };
    hooks.Steps.Wait = [&](std::chrono::milliseconds pause) {
        paused += pause;
        if (sleepPauses)
            std::this_thread::sleep_for(pause);
    };
    std::chrono::steady_clock::duration applying{};
    for (auto _ : state) {
        state.PauseTiming();
        bench.FreshMouse();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const TApplyResult result = bench.Apply(hooks);
        applying += std::chrono::steady_clock::now() - start;
        if (!result.Written)
            state.SkipWithError("the virtual mouse was not written");
        transfers += bench.Transfers();
    }
    if (sleepPauses && paused.count() > 0)
        state.counters["x_pauses"] =
            std::chrono::duration<double, std::milli>(applying).count() /
            static_cast<double>(paused.count());
    state.counters["mandated_pause_ms"] =
        benchmark::Counter(static_cast<double>(paused.count()), benchmark::Counter::kAvgIterations);
    state.counters["transfers"] =
        benchmark::Counter(static_cast<double>(transfers), benchmark::Counter::kAvgIterations);
}

// The program's own time: the pauses are counted, not slept.
void BM_WholeApply(benchmark::State& state) {
    RunApplies(state, false);
}
BENCHMARK(BM_WholeApply)->Unit(benchmark::kMillisecond);

// What the user waits for, pauses included.
void BM_WholeApplyWithPauses(benchmark::State& state) {
    RunApplies(state, true);
}
BENCHMARK(BM_WholeApplyWithPauses)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(5)
    ->DisplayAggregatesOnly(true);

// Encoding one slot, without any transfer.
void BM_EncodeSlot(benchmark::State& state) {
    const auto profile = std::make_unique<TMouseProfileInfo>(MakeFactoryProfile(kNow));
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeSlot(*profile, std::nullopt));
}
BENCHMARK(BM_EncodeSlot)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace qv

BENCHMARK_MAIN();
