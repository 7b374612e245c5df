// What the window-rule tests share: a data module over an in-memory
// registry, the virtual mouse, a language manager with the program's own
// translations, and stand-ins for the window (scripted dialog answers, timers
// on a clock the test moves, a device queue the test runs by hand).
#pragma once

#include "TempDir.h"
#include "app/ApplyService.h"
#include "emulator/VirtualMousePlatform.h"
#include "localisation/uiLanguage.h"
#include "platform/locale/FixedLocale.h"
#include "platform/registry/MemoryRegistry.h"
#include "ui/MainWindowRules.h"

#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qv::test {

using namespace std::chrono_literals;

inline constexpr double kNow = 45352.5;

// Timers on a clock that moves only when the test says so.
class ManualClock {
public:
    class Timer final : public TWindowTimer {
    public:
        explicit Timer(ManualClock& clock) : clock_(clock) {}
        void Start(std::chrono::milliseconds interval) override {
            interval_ = interval;
            due_ = clock_.now_ + interval;
            active_ = true;
        }
        void Stop() override { active_ = false; }
        std::chrono::milliseconds Interval() const { return interval_; }

    private:
        friend class ManualClock;
        ManualClock& clock_;
        std::chrono::milliseconds interval_{0};
        std::chrono::milliseconds due_{0};
        bool active_ = false;
    };

    std::unique_ptr<TWindowTimer> Make() {
        auto timer = std::make_unique<Timer>(*this);
        timers_.push_back(timer.get());
        return timer;
    }

    // Moves the clock by `step`, firing every timer that falls due on the way.
    void Advance(std::chrono::milliseconds step) {
        const auto end = now_ + step;
        for (;;) {
            Timer* next = nullptr;
            for (Timer* timer : timers_)
                if (timer->active_ && timer->due_ <= end && (!next || timer->due_ < next->due_))
                    next = timer;
            if (!next)
                break;
            now_ = next->due_;
            next->due_ = now_ + next->interval_;
            if (next->OnTimer)
                next->OnTimer();
        }
        now_ = end;
    }
    std::chrono::milliseconds Now() const { return now_; }

private:
    std::chrono::milliseconds now_{0};
    std::vector<Timer*> timers_;
};

class FakeHost final : public TMainWindowHost {
public:
    explicit FakeHost(ManualClock& clock) : clock_(clock) {}

    int ShowDialog(const std::string& title, const std::string& text) override {
        WhileOpen();
        Dialogs.push_back(title + "|" + text);
        if (Answers.empty())
            return kDialogCancel;
        const int answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void ShowPlainMessage(const std::string& text) override {
        WhileOpen();
        PlainMessages.push_back(text);
    }
    std::optional<std::string> ChooseFile(const TFileDialogRequest&) override {
        WhileOpen();
        return ChosenFile;
    }
    void OpenWithShell(const std::string& target) override { Opened.push_back(target); }
    void CloseWindow() override { ++Closed; }
    void Minimise() override { ++Minimised; }
    void Refresh() override { ++Refreshes; }
    std::unique_ptr<TWindowTimer> MakeTimer() override { return clock_.Make(); }
    // The capture windows hand back the scripted key and result.
    int ShowSingleKeyWindow(TSINGLEKEYINFO& key) override {
        WhileOpen();
        ++CaptureWindows;
        if (CapturedKey)
            key = *CapturedKey;
        return CaptureResult;
    }
    int ShowComboKeyWindow(TCOMBOKEYINFO& combo) override {
        WhileOpen();
        ++CaptureWindows;
        if (CapturedCombo)
            combo = *CapturedCombo;
        return CaptureResult;
    }
    TMacroManagerOutcome ShowMacroManager(TMACROKEYINFOLIST& list, int index,
                                          const std::filesystem::path& folder) override {
        WhileOpen();
        MacroManagerOpened.push_back({index, folder});
        if (MacroManager)
            return MacroManager(list, index);
        return {kDialogCancel, index, false};
    }

    std::deque<int> Answers; // dialog answers in order; Cancel when none is left
    std::vector<std::string> Dialogs;
    std::vector<std::string> PlainMessages;
    std::optional<std::string> ChosenFile;
    std::vector<std::string> Opened;
    int Closed = 0;
    int Minimised = 0;
    int Refreshes = 0;
    int CaptureWindows = 0;
    std::optional<TSINGLEKEYINFO> CapturedKey;
    std::optional<TCOMBOKEYINFO> CapturedCombo;
    int CaptureResult = kDialogOK;
    // What the macro manager does with the library; Cancel when unset.
    std::function<TMacroManagerOutcome(TMACROKEYINFOLIST&, int)> MacroManager;
    std::vector<std::pair<int, std::filesystem::path>> MacroManagerOpened;
    // Runs once inside the next modal window, as events from other programs
    // would run in its event loop.
    std::function<void()> InsideNextModal;

private:
    void WhileOpen() {
        if (auto inside = std::exchange(InsideNextModal, nullptr))
            inside();
    }

    ManualClock& clock_;
};

// Device work waits until the test runs it; window events run at once (the
// test is the window's thread).
class ManualDeviceQueue final : public TDeviceQueue {
public:
    explicit ManualDeviceQueue(TuiHIDData& hid) : hid_(hid) {}
    void Post(std::function<void(TuiHIDData&)> work, std::function<void()> done) override {
        jobs_.push_back({std::move(work), std::move(done)});
    }
    void ToWindow(std::function<void()> event) override { event(); }
    std::size_t Pending() const { return jobs_.size(); }
    // Runs the oldest job and its completion; false when none waits.
    bool RunOne() {
        if (jobs_.empty())
            return false;
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        job.first(hid_);
        if (job.second)
            job.second();
        return true;
    }
    void RunAll() {
        while (RunOne()) {
        }
    }

private:
    TuiHIDData& hid_;
    std::deque<std::pair<std::function<void(TuiHIDData&)>, std::function<void()>>> jobs_;
};

class RecordingEffects final : public TWindowEffects {
public:
    void PreviewLight(const TLEDCONFIG& light) override { Previews.push_back(light); }
    void SendSensorLift(std::uint8_t lift) override { Lifts.push_back(lift); }
    void SetDoubleClickTime(int ms) override { DoubleClickTimes.push_back(ms); }
    std::vector<TLEDCONFIG> Previews;
    std::vector<std::uint8_t> Lifts;
    std::vector<int> DoubleClickTimes;
};

class RecordingCompanion final : public TCompanionLink {
public:
    void Send(const TCompanionMessage& message) override { Messages.push_back(message); }
    void ShowMonitor(const std::filesystem::path& folder) override { Shown.push_back(folder); }
    std::vector<TCompanionMessage> Messages;
    std::vector<std::filesystem::path> Shown; // the folders of ShowMonitor
};

inline std::unique_ptr<Locale> TestLocale() {
    return std::make_unique<FixedLocale>(
        "0409",
        std::map<std::string, std::string>{{"0409", "English"},
                                           {"0804", "\u4e2d\u6587(\u7b80\u4f53)"},
                                           {"0404", "\u4e2d\u6587(\u7e41\u9ad4)"},
                                           {"0419", "\u0420\u0443\u0441\u0441\u043a\u0438\u0439"}});
}

// A main window's rules over everything above.
class WindowFixture {
public:
    WindowFixture()
        : dm(std::make_unique<TDM>(TDMDependencies{registry, documents.path(), "0409",
                                                   [] { return kNow; },
                                                   [] { return TLiveOtherConfig{}; }})),
          language(TestLocale(), QUORVANE_UI_LOCAL), platform(MakeVirtualMousePlatform("emulator")),
          hid(*platform, {}), host(clock), queue(hid),
          rules(host, TMainWindowDependencies{
                          *dm, language, registry, companion, effects, queue, hid,
                          ProgramFoldersIn(documents.path()),
                          [this](const TSystemMouseSettings& s) { handed.push_back(s); },
                          [](std::chrono::milliseconds) {}}) {}

    VirtualMouse& Mouse() { return platform->Mouse(); }
    TMOUSECONFIGINFO& Config() { return dm->FCurrentProfileInfo.ConfigInfo; }
    std::unique_ptr<TMouseProfileInfo> Stored(int profile) {
        auto info = std::make_unique<TMouseProfileInfo>();
        dm->ReadProfileInfo(*info, profile);
        return info;
    }

    TempDir documents;
    MemoryRegistry registry;
    std::unique_ptr<TDM> dm;
    TuiLanguage language;
    std::unique_ptr<VirtualMousePlatform> platform;
    TuiHIDData hid;
    ManualClock clock;
    FakeHost host;
    ManualDeviceQueue queue;
    RecordingEffects effects;
    RecordingCompanion companion;
    std::vector<TSystemMouseSettings> handed;
    TMainWindowRules rules;
};

} // namespace qv::test
