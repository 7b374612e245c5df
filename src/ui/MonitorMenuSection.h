// A section of entries that another part of the program adds to the tray
// monitor's menu (for example per-application profiles). The monitor shows
// the section's entries between the profiles and "Open configuration", in
// the order the sections were added, and hands a chosen entry back.
#pragma once

#include <string>
#include <vector>

namespace qv {

struct TMonitorMenuEntry {
    int Id = 0;       // the section's own identifier of the entry (0 to 999)
    std::string Text; // shown as given: the section translates its texts
    bool Checkable = false;
    bool Checked = false;
    bool Enabled = true;
    bool Separator = false; // a line; the other fields are not used
    bool operator==(const TMonitorMenuEntry&) const = default;
};

class TMonitorMenuSection {
public:
    virtual ~TMonitorMenuSection() = default;
    // The entries as they are to be shown now; asked each time the menu is
    // built (before it opens, and after every change the monitor sees).
    virtual std::vector<TMonitorMenuEntry> Entries() = 0;
    // The user chose the entry AId of this section.
    virtual void Choose(int AId) = 0;
};

} // namespace qv
