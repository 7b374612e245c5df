#include "ui/MenuPlacement.h"

#include <algorithm>

namespace qv {
namespace {

// The start of a span of ASize, as near to AWanted as the screen lets it be.
double KeepOnScreen(double AWanted, double ASize, double AScreenStart, double AScreenEnd) {
    return std::max(AScreenStart, std::min(AWanted, AScreenEnd - ASize));
}

// The top of the entry that opened a popup, from its parent's top.
double EntryTop(const TMenuPopup& AParent, int AEntry) {
    double top = AParent.Params ? AParent.Params->BGMargins.Top : 0;
    for (int i = 0; i < AEntry && i < static_cast<int>(AParent.Items.size()); ++i)
        top += AParent.Items[static_cast<std::size_t>(i)].Height;
    return top;
}

} // namespace

std::vector<TMenuRect> PlacePopups(const std::vector<TMenuPopup>& APopups, double AOpeningX,
                                   double AOpeningY, const TMenuRect& AScreen) {
    std::vector<TMenuRect> rects;
    rects.reserve(APopups.size());
    for (std::size_t level = 0; level < APopups.size(); ++level) {
        const TMenuPopup& popup = APopups[level];
        TMenuRect r;
        r.Width = std::min(popup.Width, AScreen.Width);
        r.Height = std::min(popup.Height, AScreen.Height);
        if (level == 0) {
            r.Left = AOpeningX;
            r.Top = AOpeningY;
        } else {
            const TMenuRect& parent = rects.back();
            r.Top = parent.Top + EntryTop(APopups[level - 1], popup.OpenedFrom);
            r.Left = parent.Right();
            if (r.Right() > AScreen.Right()) {
                // No room on the right: on the parent's left, or, where that
                // runs off the screen too, on the side with more room.
                const double left = parent.Left - r.Width;
                const double roomRight = AScreen.Right() - parent.Right();
                const double roomLeft = parent.Left - AScreen.Left;
                if (left >= AScreen.Left || roomLeft >= roomRight)
                    r.Left = left;
            }
        }
        r.Left = KeepOnScreen(r.Left, r.Width, AScreen.Left, AScreen.Right());
        r.Top = KeepOnScreen(r.Top, r.Height, AScreen.Top, AScreen.Bottom());
        rects.push_back(r);
    }
    return rects;
}

} // namespace qv
