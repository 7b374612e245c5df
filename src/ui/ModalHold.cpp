/*
 * Holds back work while modal windows are open and runs it later in arrival order. TModalHold
 * counts open windows, runs work at once only when none is open and nothing waits, and otherwise
 * queues it; Closed starts a zero-interval timer whose callback drains the queue.
 * TModalCountingHost wraps every modal call on the window in a TModalScope, so the count follows
 * each open window.
 */
#include "ui/ModalHold.h"

namespace qv {

TModalHold::TModalHold(std::unique_ptr<TWindowTimer> ALater) : FLater(std::move(ALater)) {
    // The timer calls back into this hold; FLater is owned by the hold, so the timer goes when the
    // hold goes.
    FLater->OnTimer = [this] { Release(); };
}

void TModalHold::Run(std::function<void()> AWork) {
    // Checking the queue too keeps the order: work that comes after a close but before the timer
    // fires waits behind what is already held.
    if (FOpen == 0 && FHeld.empty()) {
        AWork();
        return;
    }
    FHeld.push_back(std::move(AWork));
}

void TModalHold::Opened() {
    ++FOpen;
    // A window that opens before the timer fires cancels the pending release; its Closed starts
    // the timer again.
    FLater->Stop();
}

void TModalHold::Closed() {
    // The guard keeps an unmatched Closed from taking the count below zero.
    if (FOpen > 0)
        --FOpen;
    // Not here and now: the handler that opened the window has yet to store
    // what the window gave it.
    if (FOpen == 0 && !FHeld.empty())
        FLater->Start(std::chrono::milliseconds(0));
}

void TModalHold::Release() {
    FLater->Stop();
    // A request may open a modal window itself; the rest then wait for it.
    while (FOpen == 0 && !FHeld.empty()) {
        // Popping before the call keeps the queue consistent when the work itself calls Run or
        // opens a modal window.
        std::function<void()> work = std::move(FHeld.front());
        FHeld.pop_front();
        work();
    }
}

int TModalCountingHost::ShowDialog(const std::string& ATitle, const std::string& AText) {
    // The scope counts the window as open until this call returns, including while the dialog's
    // own event loop runs.
    const TModalScope open(FHold);
    return FWindow.ShowDialog(ATitle, AText);
}

void TModalCountingHost::ShowPlainMessage(const std::string& AText) {
    const TModalScope open(FHold);
    FWindow.ShowPlainMessage(AText);
}

std::optional<std::string> TModalCountingHost::ChooseFile(const TFileDialogRequest& ARequest) {
    const TModalScope open(FHold);
    return FWindow.ChooseFile(ARequest);
}

int TModalCountingHost::ShowSingleKeyWindow(TSINGLEKEYINFO& AKey) {
    const TModalScope open(FHold);
    return FWindow.ShowSingleKeyWindow(AKey);
}

int TModalCountingHost::ShowComboKeyWindow(TCOMBOKEYINFO& ACombo) {
    const TModalScope open(FHold);
    return FWindow.ShowComboKeyWindow(ACombo);
}

TMacroManagerOutcome TModalCountingHost::ShowMacroManager(TMACROKEYINFOLIST& AList, int AIndex,
                                                          const std::filesystem::path& AFolder) {
    const TModalScope open(FHold);
    return FWindow.ShowMacroManager(AList, AIndex, AFolder);
}

} // namespace qv
