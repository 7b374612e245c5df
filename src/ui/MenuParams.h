// The look of a function menu: brushes, the item font and the sizes of items
// and popups. The drawn popups read them; the menu model uses the sizes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// A colour as 0xAARRGGBB.
using TMenuColour = std::uint32_t;

struct TGradientStop {
    double Offset = 0; // 0 to 1 along the gradient
    TMenuColour Colour = 0;
};

enum class TMenuBrushKind : std::uint8_t { None, Solid, LinearGradient };

struct TMenuBrush {
    TMenuBrushKind Kind = TMenuBrushKind::Solid;
    TMenuColour Colour = 0xFF000000; // for a solid brush
    std::vector<TGradientStop> Stops;
    // Start and end of a gradient, as fractions of the filled rectangle.
    double StartX = 0, StartY = 0, EndX = 0, EndY = 1;

    static TMenuBrush None() { return {TMenuBrushKind::None, 0, {}}; }
    static TMenuBrush Solid(TMenuColour AColour) { return {TMenuBrushKind::Solid, AColour, {}}; }
    static TMenuBrush Gradient(std::vector<TGradientStop> AStops, double AStartX, double AStartY,
                               double AEndX, double AEndY) {
        return {TMenuBrushKind::LinearGradient, 0, std::move(AStops), AStartX, AStartY, AEndX, AEndY};
    }
};

struct TMenuMargins {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct TMenuParams {
    TMenuBrush BGFill;
    TMenuBrush ItemNormalFill;
    TMenuBrush ItemOverFill;
    TMenuBrush ItemDownFill;
    TMenuBrush ItemCheckFill;
    TMenuBrush ItemExtenderFill;
    TMenuBrush ItemFontFill;
    std::string ItemFontFamily = "Tahoma";
    double ItemFontPoints = 11;
    double ItemHeight = 30;
    double ItemWidth = 0;
    bool ItemShowCheck = true;
    bool ItemAutoSize = true;
    TMenuMargins BGMargins;
    TMenuMargins MenuTextPadding;
    bool MenuShowCheckbox = false;
    bool MenuShowSelectedState = true;
    bool MenuShowSelectedCheckMark = true;
    double CustomWidth = 0;
    double CustomHeight = 0;
};

} // namespace qv
