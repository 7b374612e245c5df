/*
 * Keeps the fixed table of light-page swatches and hands it out as a read-only span over static
 * storage. The span stays valid for the whole program and always holds kLightSwatchCount entries.
 */
#include "ui/LightSwatches.h"

#include <array>

namespace qv {
namespace {

// The entries are in display order: rows 0 to 3 have seven swatches each and row 4 has five, which
// makes 33. The names do not follow that order (row 0 is Rectangle36 to 42, row 4 is Rectangle10
// to 14), so look a swatch up by Name, not by the number in it. For example, RedOf, GreenOf and
// BlueOf split 0xFFB90001 into 0xB9, 0x00 and 0x01.
constexpr std::array<TLightSwatch, kLightSwatchCount> kSwatches{{
    {"Rectangle36", 0xFFB90001, 0}, {"Rectangle37", 0xFFFE0000, 0}, {"Rectangle38", 0xFFFF4700, 0},
    {"Rectangle39", 0xFEFF6B01, 0}, {"Rectangle40", 0xFFFF9D45, 0}, {"Rectangle41", 0xFFFFBA58, 0},
    {"Rectangle42", 0xFFF8E801, 0}, {"Rectangle29", 0xFFF6FF4E, 1}, {"Rectangle30", 0xFFC9FF4F, 1},
    {"Rectangle31", 0xFFA6FF4F, 1}, {"Rectangle32", 0xFF84FF4E, 1}, {"Rectangle33", 0xFF00FF01, 1},
    {"Rectangle34", 0xFF02B534, 1}, {"Rectangle35", 0xFF00A536, 1}, {"Rectangle22", 0xFF00CF7B, 2},
    {"Rectangle23", 0xFF00D09E, 2}, {"Rectangle24", 0xFF00CBCF, 2}, {"Rectangle25", 0xFF6BE1E3, 2},
    {"Rectangle26", 0xFF29C5FE, 2}, {"Rectangle27", 0xFF26A2EA, 2}, {"Rectangle28", 0xFF649EF0, 2},
    {"Rectangle15", 0xFF2484EA, 3}, {"Rectangle16", 0xFF0048FE, 3}, {"Rectangle17", 0xFF0E0FFF, 3},
    {"Rectangle18", 0xFF0F0FBD, 3}, {"Rectangle19", 0xFF5907FF, 3}, {"Rectangle20", 0xFF790CFF, 3},
    {"Rectangle21", 0xFFA10CFE, 3}, {"Rectangle10", 0xFFAA6CE7, 4}, {"Rectangle11", 0xFFB30AD7, 4},
    {"Rectangle12", 0xFFC90BFF, 4}, {"Rectangle13", 0xFFCE0ADA, 4}, {"Rectangle14", 0xFFD90A7E, 4},
}};

} // namespace

// The array converts to the span without copying, and the span's size comes from the array's size.
std::span<const TLightSwatch> LightSwatches() {
    return kSwatches;
}

} // namespace qv
