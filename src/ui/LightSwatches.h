// The colour swatches of the light page, by rows from top to bottom and left
// to right, each with the colour it sets (#AARRGGBB; the alpha is not used).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qv {

struct TLightSwatch {
    std::string_view Name; // "Rectangle36"
    std::uint32_t Colour;  // 0xAARRGGBB
    int Row;               // 0 to 4
};

inline constexpr int kLightSwatchCount = 33;

std::span<const TLightSwatch> LightSwatches();

inline constexpr std::uint8_t RedOf(std::uint32_t AColour) {
    return (AColour >> 16) & 0xFF;
}
inline constexpr std::uint8_t GreenOf(std::uint32_t AColour) {
    return (AColour >> 8) & 0xFF;
}
inline constexpr std::uint8_t BlueOf(std::uint32_t AColour) {
    return AColour & 0xFF;
}

} // namespace qv
