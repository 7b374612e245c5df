/*
 * Decodes what the mouse holds and shows it. Run reads the raw device bytes, DecodeDeviceBytes
 * turns them into a TDeviceState, and DeviceStateJson builds one JSON tree from that state. With
 * --json the tree is dumped as it is. Otherwise PrintDeviceState and PrintSlot print text read
 * back out of the same tree, so both outputs carry the same values, except the breath seconds,
 * which only the JSON shows. Helpers name keys, modifiers, button functions, macro actions and the
 * apply timestamp, and fall back to raw codes in hex when no name is known.
 */
#include "commands/DeviceShowCommand.h"

#include "DeviceSession.h"
#include "ExitCodes.h"
#include "device/KeyTables.h"
#include "device/ProfileEncoding.h"
#include "profiles/FunctionTable.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace qv::cli {

namespace {

using nlohmann::json;

// The dates a day count may name: the years 100 to 9999.
constexpr double kFirstDay = -657434;
constexpr double kLastDay = 2958465;
constexpr int kSecondsPerDay = 86400;
constexpr int kMouseButtons = 9; // entry 9 is always the profile switch

// Gives uppercase digits after a lowercase "0x" prefix, zero-padded to `digits`: Hex(0x2A, 2)
// gives "0x2A" and Hex(5, 4) gives "0x0005".
std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// A HID usage as the key tables name it.
std::string KeyName(unsigned usage) {
    if (usage == 0)
        return "none";
    // The standard table is searched before the extended one, and the first row with this usage
    // and a non-empty description wins. A usage that no row names comes out as "usage 0x..".
    for (const auto table : {StandardKeyTable(), ExtendedKeyTable()}) {
        for (const TKeyboardInfoTable& row : table) {
            if (row.HIDCode == static_cast<std::int32_t>(usage) && !row.KeyDescription.empty())
                return row.KeyDescription;
        }
    }
    return "usage " + Hex(usage, 2);
}

// The HID modifier byte: 1 Ctrl, 2 Shift, 4 Alt, 8 GUI.
std::string HidModifierPrefix(std::uint8_t modifiers) {
    std::string text;
    const std::pair<std::uint8_t, const char*> names[] = {
        {1, "Ctrl+"}, {2, "Shift+"}, {4, "Alt+"}, {8, "WIN+"}};
    // Names are added in the fixed order Ctrl, Shift, Alt, WIN: 5 gives "Ctrl+Alt+", and 0 gives
    // an empty prefix.
    for (const auto& [bit, name] : names) {
        if ((modifiers & bit) != 0)
            text += name;
    }
    return text;
}

// The caption of the only function kind row with this code, if only one has it.
std::optional<std::string> OnlyCaptionOf(std::int32_t code) {
    std::optional<std::string> caption;
    for (const TFunctionKindRow& row : FunctionKindTable()) {
        if (row.FunctionCode != code)
            continue;
        // A second row with the same code makes the caption ambiguous, so none is used and the
        // caller shows the raw code instead.
        if (caption)
            return std::nullopt;
        caption = std::string(row.Caption);
    }
    return caption;
}

std::string DescribeEntry(const TDecodedEntry& entry) {
    const auto& p = entry.Params;
    // This is the little-endian 16-bit value of the second and third parameter bytes, used as a
    // macro's byte length: params {1, 0x10, 0x01} give 272 and "Macro in block 2, 272 bytes".
    const unsigned word = p[1] | p[2] << 8;
    switch (entry.FunctionCode) {
    case kFunctionCodeConsumerKey: // two one-byte usages
        // Both usages being zero means the button is switched off.
        if (p[1] == 0 && p[2] == 0)
            return "Disable";
        return "Media key " + Hex(p[1], 2) + (p[2] != 0 ? " + " + Hex(p[2], 2) : "");
    case kFunctionCodeComboKey:
        return "Combo Key " + HidModifierPrefix(p[0]) + KeyName(p[1]) +
               (p[2] != 0 ? "+" + KeyName(p[2]) : "");
    case kFunctionCodeSingleKey:
        return "Single Key " + KeyName(p[1]);
    case kFunctionCodeMacro:
        return "Macro in block " + std::to_string(p[0] + 1) + ", " + std::to_string(word) +
               " bytes";
    case kFunctionCodeButtonMask:
        // The three parameter bytes form one 24-bit mask, with the first byte lowest.
        return "Button mask " + Hex(static_cast<unsigned>(p[0] | p[1] << 8 | p[2] << 16), 6);
    default:
        if (const auto caption = OnlyCaptionOf(entry.FunctionCode))
            return *caption;
        // This raw form is for codes that have no table row or more than one.
        return "Function code " + std::to_string(entry.FunctionCode) + " (" + std::to_string(p[0]) +
               ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
    }
}

std::string DescribeAction(const TDecodedAction& action) {
    // Any nonzero state counts as a press.
    const char* edge = action.State != 0 ? " down" : " up";
    switch (action.Kind) {
    case 0:
        return "no action";
    case 1:
        return "mouse button " + std::to_string(action.Value & 0xFF) + edge;
    case 2:
        return "mouse move " + Hex(action.Value, 4);
    case 3:
        return "wheel " + Hex(action.Value, 4);
    case 4:
        return "key " + KeyName(action.Value & 0xFF) + edge;
    case 5:
        return "media key " + Hex(action.Value, 4) + edge;
    case 6:
        // Delays are stored in device units, and the product gives milliseconds.
        return "delay " + std::to_string(action.Value * kDeviceDelayUnitMs) + " ms";
    default:
        // Unknown kinds still show their raw kind, value and edge.
        return "kind " + std::to_string(action.Kind) + " " + Hex(action.Value, 4) + edge;
    }
}

// "2024-03-01 12:00:00"; nullopt for a count no date has, and for zero: a
// mouse that was never stamped holds zero bytes.
std::optional<std::string> TimestampText(double days) {
    if (!std::isfinite(days) || days == 0 || days < kFirstDay || days > kLastDay)
        return std::nullopt;
    using namespace std::chrono;
    // Before 1899-12-30 the whole days count back and the time of day forward.
    const double whole = std::trunc(days);
    // The absolute value of the fraction gives the time of day. It is clamped to 86399 so that a
    // value rounding up to a full day prints 23:59:59 rather than 24:00:00. Example: 1.5 gives day
    // 1 and 43200 s, "1899-12-31 12:00:00"; -1.25 gives day -1 and 21600 s, "1899-12-29 06:00:00".
    const auto seconds =
        std::min(static_cast<long>(std::lround(std::fabs(days - whole) * kSecondsPerDay)),
                 static_cast<long>(kSecondsPerDay - 1));
    const year_month_day date{sys_days{year{1899} / December / 30} +
                              std::chrono::days{static_cast<long>(whole)}};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02ld:%02ld:%02ld", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

json SlotJson(const TDecodedSlot& slot, int number) {
    json levels = json::array();
    for (std::size_t k = 0; k < slot.Levels.size(); ++k) {
        const TDecodedLevel& level = slot.Levels[k];
        levels.push_back(
            {{"level", k + 1}, {"enabled", level.Enabled}, {"x", level.CPIX}, {"y", level.CPIY}});
    }
    json entries = json::array();
    for (std::size_t i = 0; i < slot.Entries.size(); ++i) {
        const TDecodedEntry& entry = slot.Entries[i];
        // The entry index is passed through DeviceEntryOfButton. A result below kMouseButtons is
        // shown 1-based as the button; any other result shows as null.
        const int button = DeviceEntryOfButton(static_cast<int>(i));
        entries.push_back({{"entry", i + 1},
                           {"button", button < kMouseButtons ? json(button + 1) : json(nullptr)},
                           {"code", entry.FunctionCode},
                           {"params", entry.Params},
                           {"function", DescribeEntry(entry)}});
    }
    json macros = json::array();
    for (const TDecodedMacro& macro : slot.Macros) {
        json actions = json::array();
        for (const TDecodedAction& action : macro.Actions) {
            actions.push_back({{"kind", action.Kind},
                               {"state", action.State},
                               {"value", action.Value},
                               {"text", DescribeAction(action)}});
        }
        macros.push_back(
            {{"block", macro.Block + 1},
             {"length", macro.Length},
             {"actions", actions},
             {"loop_count", macro.LoopCount ? json(*macro.LoopCount) : json(nullptr)}});
    }
    return {{"slot", number},
            {"cpi",
             {{"level_count", slot.LevelCount},
              {"current_level", slot.CurrentCPIIndex + 1},
              {"levels", levels}}},
            {"button_count", slot.ButtonCount},
            {"entries", entries},
            {"macros", macros},
            {"light",
             {{"colour", Hex(slot.Light.R << 16 | slot.Light.G << 8 | slot.Light.B, 6)},
              {"brightness", slot.Light.BRIGHT_LEVEL},
              {"breathing_speed", slot.Light.BREATH_SPEED},
              {"breath_second", slot.Light.BREATH_SECOND}}}};
}

void PrintSlot(const json& slot, std::ostream& out) {
    const json& cpi = slot["cpi"];
    out << "Slot " << slot["slot"].get<int>() << ":\n";
    out << "  cpi: " << cpi["level_count"].get<int>() << " levels, current level "
        << cpi["current_level"].get<int>() << '\n';
    // Only the first level_count levels are printed, and never more than the array holds, so a
    // count larger than the array cannot index past its end.
    const int shown =
        std::min(cpi["level_count"].get<int>(), static_cast<int>(cpi["levels"].size()));
    for (int k = 0; k < shown; ++k) {
        const json& level = cpi["levels"][static_cast<std::size_t>(k)];
        out << "    level " << k + 1 << ": " << level["x"].get<int>() << " x "
            << level["y"].get<int>() << (level["enabled"].get<int>() != 0 ? "" : ", disabled")
            << '\n';
    }
    out << "  buttons: " << slot["button_count"].get<int>() << " entries\n";
    for (const json& entry : slot["entries"]) {
        out << "    entry " << entry["entry"].get<int>();
        if (!entry["button"].is_null())
            out << " (button " << entry["button"].get<int>() << ")";
        out << ": " << entry["function"].get<std::string>() << '\n';
    }
    for (const json& macro : slot["macros"]) {
        out << "  macro block " << macro["block"].get<int>() << ": " << macro["length"].get<int>()
            << " bytes, " << macro["actions"].size() << " actions";
        if (!macro["loop_count"].is_null())
            out << ", loop " << macro["loop_count"].get<int>();
        out << '\n';
        for (const json& action : macro["actions"])
            out << "    " << action["text"].get<std::string>() << '\n';
    }
    const json& light = slot["light"];
    out << "  light: " << light["colour"].get<std::string>() << ", brightness "
        << light["brightness"].get<int>() << ", breathing " << light["breathing_speed"].get<int>()
        << '\n';
}

} // namespace

json DeviceStateJson(const TDeviceState& AState) {
    json slots = json::array();
    for (std::size_t slot = 0; slot < AState.Slots.size(); ++slot)
        slots.push_back(SlotJson(AState.Slots[slot], static_cast<int>(slot) + 1));
    const std::optional<std::string> stamp = TimestampText(AState.TimestampDays);
    // Byte 0 means slot 1 and any other value means slot 2; the raw byte is kept beside it.
    return {{"active_slot", AState.ActiveProfile == 0 ? 1 : 2},
            {"active_profile_byte", AState.ActiveProfile},
            {"report_rate_code", AState.ReportRateCode},
            {"report_rate_hz", AState.ReportRateHz ? json(*AState.ReportRateHz) : json(nullptr)},
            {"last_apply", stamp ? json(*stamp) : json(nullptr)},
            {"slots", slots}};
}

void PrintDeviceState(const TDeviceState& AState, std::ostream& AOut) {
    const json state = DeviceStateJson(AState);
    AOut << "Active slot: " << state["active_slot"].get<int>() << '\n';
    AOut << "Report rate: ";
    if (state["report_rate_hz"].is_null())
        AOut << "unknown code " << state["report_rate_code"].get<int>() << '\n';
    else
        AOut << state["report_rate_hz"].get<int>() << " Hz\n";
    AOut << "Last apply: "
         << (state["last_apply"].is_null() ? "unknown" : state["last_apply"].get<std::string>())
         << '\n';
    for (const json& slot : state["slots"])
        PrintSlot(slot, AOut);
}

CLI::App* DeviceShowCommand::Register(CLI::App& parent) {
    CLI::App& device = SubcommandGroup(parent, "device", "Talk to the mouse's memory");
    CLI::App* show =
        device.add_subcommand("show", "Read both on-board slots back and show them decoded");
    show->add_flag("--json", json_, "Print JSON instead of text");
    return show;
}

int DeviceShowCommand::Run(CommandContext& context) {
    const auto session = DeviceSession::Open(context);
    if (!session)
        return kExitFailure;
    // The bytes must be read successfully before decoding. A failed transfer returns
    // ReportTransfer's status and prints nothing.
    auto bytes = std::make_unique<TDeviceBytes>();
    const std::uint32_t code = ReadDeviceBytes(session->Hid(), *bytes);
    if (const int status = session->ReportTransfer(context, code); status != kExitSuccess)
        return status;
    const TDeviceState state = DecodeDeviceBytes(*bytes);
    if (json_)
        context.out << DeviceStateJson(state).dump(2) << '\n';
    else
        PrintDeviceState(state, context.out);
    return kExitSuccess;
}

} // namespace qv::cli
