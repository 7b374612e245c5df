// Where the open popups of a menu go on the screen: the top level at the
// opening point, each sub-menu beside the entry that opened it, on the right,
// or on the left where the screen ends there. Every popup stays whole on the
// screen: one that fits on neither side is moved over its parent, and one
// wider or taller than the screen is cut to it.
#pragma once

#include "ui/uiMenuEx.h"

#include <vector>

namespace qv {

struct TMenuRect {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    double Right() const { return Left + Width; }
    double Bottom() const { return Top + Height; }
};

// One rectangle per popup, top level first, in the screen's coordinates.
std::vector<TMenuRect> PlacePopups(const std::vector<TMenuPopup>& APopups, double AOpeningX,
                                   double AOpeningY, const TMenuRect& AScreen);

} // namespace qv
