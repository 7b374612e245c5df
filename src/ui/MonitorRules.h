// The rules of the tray monitor program, quorvane-monitor: which on-board
// profile is active and whether the mouse is there, the short notices after
// an Apply or a switch, the interface language, and the menu (Profile 1,
// Profile 2, the sections other parts add, "Open configuration", "Quit").
//
// A profile chosen while the configuration window runs is the window's to
// switch (message 7040), so that the two never overwrite each other's
// saves; otherwise the monitor switches through the switch service itself.
// A window that runs where the bus does not reach it (its single-instance
// guard tells) gets no switch from the monitor: the user is told instead.
// The Qt tray only shows View() and forwards the user's choices.
#pragma once

#include "app/ApplyService.h"
#include "localisation/uiLanguage.h"
#include "platform/companion/CompanionBus.h"
#include "ui/MonitorMenuSection.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qv {

// The monitor's own menu identifiers.
inline constexpr int kMonitorMenuProfile1 = 1;
inline constexpr int kMonitorMenuProfile2 = 2;
inline constexpr int kMonitorMenuOpenConfiguration = 3;
inline constexpr int kMonitorMenuQuit = 4;
// Entry n of the k-th added section (from 0) shows with the identifier
// kMonitorSectionBase * (k + 1) + n.
inline constexpr int kMonitorSectionBase = 1000;

struct TMonitorView {
    int ActiveSlot = -1; // the on-board profile in use, 0 or 1; -1 when not known
    bool MousePresent = false;
    std::string ToolTip;
    std::vector<TMonitorMenuEntry> Menu; // with the monitor's identifiers
};

struct TMonitorNotice {
    std::string Title;
    std::string Text;
    bool operator==(const TMonitorNotice&) const = default;
};

class TMonitorHost {
public:
    virtual ~TMonitorHost() = default;
    // The view changed: show it.
    virtual void Refresh() = 0;
    // A short notice beside the tray icon.
    virtual void Notify(const TMonitorNotice& ANotice) = 0;
    // Ends the monitor program.
    virtual void Quit() = 0;
};

// What is stored now: the current profile and the interface language.
struct TMonitorStoredState {
    int ProfileIndex = 0;
    int Language = 0;
};

struct TMonitorDependencies {
    CompanionBus& Bus;
    TuiLanguage& Language;
    // The folder the configuration program is started from.
    std::filesystem::path ProgramFolder;
    std::function<TMonitorStoredState()> ReadStoredState;
    // The switch service's profile switch, used when no window runs.
    std::function<TSwitchResult(int AProfileGroupIndex)> SwitchProfile;
    std::function<bool()> MousePresent;
    // Told the active slot (0 or 1) whenever the monitor learns it; may be
    // empty. The per-application profiles follow it.
    std::function<void(int ASlot)> ActiveSlotChanged = nullptr;
};

class TMonitorRules {
public:
    TMonitorRules(TMonitorHost& AHost, TMonitorDependencies ADependencies);
    TMonitorRules(const TMonitorRules&) = delete;
    TMonitorRules& operator=(const TMonitorRules&) = delete;

    // Reads the stored profile and language and whether the mouse is there.
    void Start();
    // 7035 and 7037 from the configuration window; false for any other.
    bool AcceptMessage(const TCompanionMessage& AMessage);
    // A HID device came or went: is the mouse still (or now) there?
    void DevicesChanged();
    // The menu is about to open: its entries follow the window and the sections.
    void MenuAboutToShow();
    void Choose(int AId);
    // Asks for on-board slot ASlot (0 or 1) as the menu's profile entries do:
    // through the window while it runs, else by the monitor itself.
    void SelectSlot(int ASlot);
    // ASection must outlive the rules.
    void AddSection(TMonitorMenuSection& ASection);

    const TMonitorView& View() const { return FView; }

private:
    void SetLanguage(std::uint64_t AIndex);
    void SetActiveSlot(int ASlot);
    void Rebuild();
    std::string ActiveText() const;

    TMonitorHost& FHost;
    TMonitorDependencies D;
    std::vector<TMonitorMenuSection*> FSections;
    TMonitorView FView;
    bool FWindowRunning = false;
};

} // namespace qv
