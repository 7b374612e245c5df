/*
 * Turns stored state, bus messages, device changes and menu choices into the monitor's view: the
 * active slot, mouse presence, tooltip and menu entries. Every change ends in Rebuild, which
 * regenerates the whole menu and tooltip and then asks the host to show them. A chosen profile
 * goes to the configuration window over the bus when it is reachable, otherwise to the injected
 * switch service, and a notice reports the outcome.
 */
#include "ui/MonitorRules.h"

#include "app/CompanionContract.h"
#include "app/ProgramStart.h"
#include "localisation/Translate.h"
#include "ui/MonitorTexts.h"

namespace qv {
namespace {

// The text is translated here, so a Rebuild after a language change shows the new language; an
// entry made here is never a separator.
TMonitorMenuEntry Entry(int AId, std::string_view AText, bool ACheckable = false,
                        bool AChecked = false, bool AEnabled = true) {
    return {AId, Translate(AText), ACheckable, AChecked, AEnabled, false};
}

TMonitorMenuEntry Separator() {
    TMonitorMenuEntry entry;
    entry.Separator = true;
    return entry;
}

} // namespace

TMonitorRules::TMonitorRules(TMonitorHost& AHost, TMonitorDependencies ADependencies)
    : FHost(AHost), D(std::move(ADependencies)) {}

void TMonitorRules::Start() {
    // The language is set before Rebuild so that the first menu is already translated.
    const TMonitorStoredState stored = D.ReadStoredState();
    SetActiveSlot(stored.ProfileIndex);
    // A negative stored language becomes a huge unsigned value, which SetLanguage rejects as out
    // of range.
    SetLanguage(static_cast<std::uint64_t>(stored.Language));
    FView.MousePresent = D.MousePresent();
    FWindowRunning = ConfigurationWindowPresence(&D.Bus) != TWindowPresence::Absent;
    Rebuild();
}

bool TMonitorRules::AcceptMessage(const TCompanionMessage& AMessage) {
    if (AMessage.Message == kMsgLanguageChanged) {
        SetLanguage(AMessage.WParam);
        Rebuild();
        return true;
    }
    if (AMessage.Message != kMsgProfileActivated)
        return false;
    // After an Apply the index is that of the stored profile being edited,
    // which only the profile buttons' two slots can be.
    SetActiveSlot(AMessage.LParam == 0 || AMessage.LParam == 1 ? static_cast<int>(AMessage.LParam)
                                                               : -1);
    Rebuild();
    // Only a known slot gets a notice; an index other than 0 or 1 leaves neither profile entry
    // checked and shows nothing.
    if (FView.ActiveSlot >= 0)
        FHost.Notify({Translate(texts::kMonitorTitle), ActiveText()});
    return true;
}

void TMonitorRules::DevicesChanged() {
    const bool present = D.MousePresent();
    // Device events that do not change the mouse's presence cause no rebuild.
    if (present == FView.MousePresent)
        return;
    FView.MousePresent = present;
    Rebuild();
}

void TMonitorRules::MenuAboutToShow() {
    // Presence is polled again because the window may have started or ended since the last build;
    // it decides whether "Open configuration" is enabled.
    FWindowRunning = ConfigurationWindowPresence(&D.Bus) != TWindowPresence::Absent;
    Rebuild();
}

void TMonitorRules::Choose(int AId) {
    if (AId == kMonitorMenuProfile1 || AId == kMonitorMenuProfile2) {
        // Identifiers 1 and 2 become slots 0 and 1.
        SelectSlot(AId - kMonitorMenuProfile1);
    } else if (AId == kMonitorMenuOpenConfiguration) {
        D.Bus.StartProgram(D.ProgramFolder / kConfigurationProgramLinux);
    } else if (AId == kMonitorMenuQuit) {
        FHost.Quit();
    } else if (AId >= kMonitorSectionBase) {
        // Example: identifier 2003 gives section 2003 / 1000 - 1 = 1, the second one added, and
        // entry 2003 % 1000 = 3 of it. An identifier past the added sections is ignored.
        const std::size_t section = static_cast<std::size_t>(AId / kMonitorSectionBase - 1);
        if (section < FSections.size()) {
            FSections[section]->Choose(AId % kMonitorSectionBase);
            // Rebuilt because the section's choice may change its entries' checks or texts.
            Rebuild();
        }
    }
}

void TMonitorRules::AddSection(TMonitorMenuSection& ASection) {
    FSections.push_back(&ASection);
    Rebuild();
}

void TMonitorRules::SetLanguage(std::uint64_t AIndex) {
    if (AIndex >= D.Language.Languages().size())
        return; // a position the file does not have: the language in force stays
    const std::string id = D.Language.GetLanguageShortIDByIndex(static_cast<int>(AIndex));
    // An empty short identifier leaves the language in force.
    if (!id.empty())
        D.Language.SetLang(id);
}

void TMonitorRules::SetActiveSlot(int ASlot) {
    // Any value other than 0 or 1 becomes -1, and the callback hears only known slots.
    FView.ActiveSlot = ASlot == 0 || ASlot == 1 ? ASlot : -1;
    if (FView.ActiveSlot >= 0 && D.ActiveSlotChanged)
        D.ActiveSlotChanged(FView.ActiveSlot);
}

void TMonitorRules::SelectSlot(int ASlot) {
    if (ASlot != 0 && ASlot != 1)
        return;
    // The window owns the profile while it runs: it switches and saves, and
    // tells the monitor (7035) as after its own buttons. One that runs where
    // the bus does not reach it would undo a switch made here.
    switch (ConfigurationWindowPresence(&D.Bus)) {
    case TWindowPresence::Reachable:
        if (D.Bus.Post(TCompanionEndpoint::Configuration,
                       {kMsgSelectProfile, static_cast<std::uint64_t>(ASlot), 0}))
            return;
        // A post that fails falls through to the monitor's own switch below.
        break;
    case TWindowPresence::Unreachable:
        // No switch and no rebuild: the menu keeps its old check, and the user is sent to the
        // window.
        FHost.Notify({Translate(texts::kMonitorTitle), Translate(texts::kWindowUnreachable)});
        return;
    case TWindowPresence::Absent:
        break;
    }
    const TSwitchResult result = D.SwitchProfile(ASlot);
    // The switch counts only when it was both made and saved; otherwise the view stays on the
    // previous slot.
    if (!result.Switched || !result.Saved) {
        FHost.Notify({Translate(texts::kMonitorTitle), Translate(texts::kSwitchNotSaved)});
        return;
    }
    SetActiveSlot(ASlot);
    Rebuild();
    std::string text = ActiveText();
    // A switch that was saved but not taken by the mouse adds a second line to the notice.
    if (!result.MouseTookIt)
        text += "\n" + Translate(texts::kSwitchWaitsForMouse);
    FHost.Notify({Translate(texts::kMonitorTitle), text});
}

std::string TMonitorRules::ActiveText() const {
    if (FView.ActiveSlot == 0)
        return Translate(texts::kProfile1Active);
    if (FView.ActiveSlot == 1)
        return Translate(texts::kProfile2Active);
    // Empty for an unknown slot; callers then leave out the notice or the tooltip line.
    return {};
}

void TMonitorRules::Rebuild() {
    std::vector<TMonitorMenuEntry>& menu = FView.Menu;
    // The menu is built from scratch each time, so the sections' current answers always show.
    menu.clear();
    menu.push_back(Entry(kMonitorMenuProfile1, texts::kMenuProfile1, true, FView.ActiveSlot == 0));
    menu.push_back(Entry(kMonitorMenuProfile2, texts::kMenuProfile2, true, FView.ActiveSlot == 1));
    menu.push_back(Separator());
    for (std::size_t k = 0; k < FSections.size(); ++k) {
        std::vector<TMonitorMenuEntry> entries = FSections[k]->Entries();
        for (TMonitorMenuEntry& entry : entries) {
            if (entry.Id < 0 || entry.Id >= kMonitorSectionBase)
                continue; // outside the section's range: it could not be told apart
            // Example: entry 7 of the first section (k = 0) becomes 1007, and of the third 3007;
            // Choose reverses this.
            entry.Id += kMonitorSectionBase * static_cast<int>(k + 1);
            menu.push_back(std::move(entry));
        }
        // Only a section that returns no entries at all adds no separator.
        if (!entries.empty())
            menu.push_back(Separator());
    }
    // A second start of the window would end at once, unseen.
    menu.push_back(Entry(kMonitorMenuOpenConfiguration, texts::kMenuOpenConfiguration, false, false,
                         !FWindowRunning));
    menu.push_back(Separator());
    menu.push_back(Entry(kMonitorMenuQuit, texts::kMenuQuit));

    FView.ToolTip = Translate(texts::kMonitorTitle);
    // The tooltip is the title, then the active profile line when it is known, then the mouse
    // state, one per line.
    if (const std::string active = ActiveText(); !active.empty())
        FView.ToolTip += "\n" + active;
    FView.ToolTip +=
        "\n" + Translate(FView.MousePresent ? texts::kMouseConnected : texts::kMouseNotConnected);
    // The host is told on every rebuild, even when nothing visible changed.
    FHost.Refresh();
}

} // namespace qv
