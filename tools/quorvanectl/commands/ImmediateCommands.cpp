/*
 * Holds two commands that act on the mouse at once, through one transfer each. `light preview`
 * sends a colour, brightness and breathing speed, and `lift` sets the sensor's lift-off distance.
 * CLI11 checks every argument during parsing, so the mouse is only opened for valid values. Each
 * Run returns the status ReportTransfer gives for its transfer.
 */
#include "commands/ImmediateCommands.h"

#include "DeviceSession.h"
#include "ExitCodes.h"
#include "device/uiStdCmd.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>

namespace qv::cli {

namespace {

constexpr int kMaxLevel = 3; // brightness and breathing: off, low, middle, high
constexpr int kMaxSensorLift = 32;

// "RRGGBB" (an optional leading '#') as three bytes.
std::optional<std::array<std::uint8_t, 3>> ParseColour(std::string text) {
    // The text is taken by value, so removing the '#' leaves the caller's string unchanged.
    if (!text.empty() && text.front() == '#')
        text.erase(0, 1);
    if (text.size() != 6)
        return std::nullopt;
    // Each pair of hex digits becomes one byte: "#ff8000" gives {255, 128, 0}, while "ff80zz"
    // fails at the third pair.
    std::array<std::uint8_t, 3> rgb{};
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        const char* first = text.data() + 2 * i;
        const auto [end, error] = std::from_chars(first, first + 2, rgb[i], 16);
        if (error != std::errc{} || end != first + 2)
            return std::nullopt;
    }
    return rgb;
}

// The mouse shows the colour inverted: it takes 255 minus each component.
std::array<std::uint8_t, 6> LightPreviewBytes(const std::array<std::uint8_t, 3>& rgb,
                                              int brightness, int breathing) {
    // Example: ff8000 becomes the bytes 00 7f ff, followed by the brightness, the breathing speed
    // and a zero byte.
    return {static_cast<std::uint8_t>(255 - rgb[0]), static_cast<std::uint8_t>(255 - rgb[1]),
            static_cast<std::uint8_t>(255 - rgb[2]), static_cast<std::uint8_t>(brightness),
            static_cast<std::uint8_t>(breathing),    0};
}

} // namespace

CLI::App* LightPreviewCommand::Register(CLI::App& parent) {
    CLI::App& light = SubcommandGroup(parent, "light", "Show a light on the mouse at once");
    CLI::App* preview = light.add_subcommand("preview", "Show a colour until the next Apply");
    // A malformed colour is a malformed argument, refused as CLI11 refuses
    // the others (exit status 105).
    const CLI::Validator colour(
        [](std::string& text) {
            // An empty string tells CLI11 the value is accepted; any other text is the error
            // message it reports.
            return ParseColour(text) ? std::string()
                                     : "the colour must be six hex digits, as in ff8000: " + text;
        },
        "RRGGBB", "colour");
    preview->add_option("RRGGBB", colour_, "The colour, as six hex digits")
        ->required()
        ->check(colour);
    // capture_default_str makes the help text show the starting values of these options.
    preview->add_option("--brightness", brightness_, "0 off, 1 low, 2 middle, 3 high")
        ->check(CLI::Range(0, kMaxLevel))
        ->capture_default_str();
    preview
        ->add_option("--breathing", breathing_, "Breathing speed: 0 off, 1 low, 2 middle, 3 high")
        ->check(CLI::Range(0, kMaxLevel))
        ->capture_default_str();
    return preview;
}

int LightPreviewCommand::Run(CommandContext& context) {
    // The option stores only the raw text, so the text is parsed again here to get the bytes.
    const auto rgb = ParseColour(colour_);
    if (!rgb)
        return kExitFailure; // the option's check refused it already
    const auto session = DeviceSession::Open(context);
    if (!session)
        return kExitFailure;
    const auto light = LightPreviewBytes(*rgb, brightness_, breathing_);
    return session->ReportTransfer(context, SetLightPreview(session->Hid(), light));
}

CLI::App* LiftCommand::Register(CLI::App& parent) {
    CLI::App* lift = parent.add_subcommand("lift", "Set the sensor's lift-off distance at once");
    lift->add_option("N", lift_, "The lift-off setting, 0 to 32")
        ->required()
        ->check(CLI::Range(0, kMaxSensorLift));
    return lift;
}

int LiftCommand::Run(CommandContext& context) {
    const auto session = DeviceSession::Open(context);
    if (!session)
        return kExitFailure;
    // The range check keeps lift_ within 0 to 32, so the cast to a byte loses nothing.
    return session->ReportTransfer(context,
                                   SetSensorLift(session->Hid(), static_cast<std::uint8_t>(lift_)));
}

} // namespace qv::cli
