/*
 * Turns the profile manager's current stored profile into one JSON object, and prints the text
 * form from that same object, so the text and --json output of show agree. The list form reads the
 * manager directly instead. ButtonJson adds one extra key for the data of the button's function
 * code, and MacroJson serves both button macros and the macro library. Every number users see is
 * shifted to count from 1.
 */
#include "commands/ProfileRendering.h"

#include "device/KeyTables.h"
#include "localisation/TextCodec.h"
#include "localisation/Translate.h"
#include "profiles/FunctionTable.h"
#include "ui/ButtonTexts.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace qv::cli {

namespace {

using nlohmann::json;

// The window offers the first four CPI levels.
constexpr int kShownCPILevels = 4;

// Converts the UTF-16 texts held in the profile records to UTF-8 for output.
std::string Text(std::u16string_view AText) {
    return Utf16ToUtf8(AText);
}

// The three mask bytes are printed highest index first: bytes {0x01, 0x02, 0x03} give "0x030201".
// The result is nine characters with its terminator, so it fits the buffer.
std::string MaskText(const std::uint8_t (&AMask)[3]) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02X%02X%02X", AMask[2], AMask[1], AMask[0]);
    return text;
}

// ANumber is passed in rather than read from the record, so the caller chooses the numbering. A
// button's macro uses its stored index plus one, and a library entry uses its position plus one.
json MacroJson(const TMACROKEYINFO& AMacro, int ANumber) {
    return {{"number", ANumber},
            {"name", Text(ReadText(AMacro.szMacroName))},
            {"actions", AMacro.MacroListCount},
            {"loop_count", AMacro.nLoopCount}};
}

json ButtonJson(const TBUTTONFUNCINFO& AEntry, int AButton) {
    // When FunctionKindRow finds no row for the index, the function name becomes JSON null and
    // PrintButton leaves it out.
    const auto row = FunctionKindRow(AEntry.FunctionIndex);
    json button = {{"button", AButton},
                   {"caption", ButtonCaption(AEntry)},
                   {"hint", ButtonHint(AEntry)},
                   {"menu_id", ButtonMenuID(AEntry)},
                   {"function",
                    {{"index", AEntry.FunctionIndex},
                     {"name", row ? json(std::string(row->Caption)) : json(nullptr)},
                     {"code", AEntry.FunctionCode},
                     {"type", AEntry.FunctionType}}}};
    // Only the five listed codes add a detail object. Any other code leaves the button with just
    // its common fields.
    switch (AEntry.FunctionCode) {
    case kFunctionCodeSingleKey:
        button["single_key"] = {
            {"key", KeyDescriptionOf(AEntry.SingleKey.nKeyValue1, AEntry.SingleKey.nKey1Extended)},
            {"virtual_key", AEntry.SingleKey.nKeyValue1},
            {"extended", AEntry.SingleKey.nKey1Extended}};
        break;
    case kFunctionCodeComboKey:
        button["combo_key"] = {
            {"text", ComboKeyText(AEntry.ComboKey)},
            {"modifiers", AEntry.ComboKey.nModifier},
            {"virtual_keys", {AEntry.ComboKey.nKeyValue1, AEntry.ComboKey.nKeyValue2}}};
        break;
    case kFunctionCodeConsumerKey:
        button["consumer_key"] = {{"usage", AEntry.HidCode.nKeyValue1},
                                  {"second_usage", AEntry.HidCode.nKeyValue2}};
        break;
    case kFunctionCodeMacro:
        // nMacroIndex counts from 0 in the record; adding one gives the same counting from 1 that
        // the library entries use.
        button["macro"] = MacroJson(AEntry.MacroKeyInfo, AEntry.MacroKeyInfo.nMacroIndex + 1);
        break;
    case kFunctionCodeButtonMask:
        button["button_mask"] = MaskText(AEntry.ButtonMask);
        break;
    default:
        break;
    }
    return button;
}

// Slot 0 looks up the translation key "Profile1", and slot 1 looks up "Profile2".
std::string SlotCaption(int ASlot) {
    return Translate("Profile" + std::to_string(ASlot + 1));
}

// AProfile must be a valid index into ProfileSettingList. The callers pass either the manager's
// ProfileIndex or a loop index below kStoredProfileCount.
std::string FileNameOf(const TDM& ADM, int AProfile) {
    return Text(ReadText(ADM.FProfileSettingGroup.ProfileSettingList[AProfile].ProfileFileName));
}

// Reads only the keys ButtonJson always writes, plus button_mask when it is present. Single-key,
// combo, consumer and macro details appear in the JSON but not on this line.
void PrintButton(const json& AButton, std::ostream& AOut) {
    const json& function = AButton["function"];
    AOut << "  " << AButton["button"].get<int>() << ": " << AButton["caption"].get<std::string>()
         << "  [";
    if (function["name"].is_string())
        AOut << function["name"].get<std::string>() << ", ";
    AOut << "function " << function["index"].get<int>() << ", code " << function["code"].get<int>()
         << "]";
    // The hint is printed only when it is not empty, two spaces after the bracket.
    if (const std::string hint = AButton["hint"].get<std::string>(); !hint.empty())
        AOut << "  " << hint;
    if (AButton.contains("button_mask"))
        AOut << "  mask " << AButton["button_mask"].get<std::string>();
    AOut << '\n';
}

} // namespace

json ProfileJson(const TDM& ADM) {
    const TMouseProfileInfo& profile = ADM.FCurrentProfileInfo;
    const TMOUSECONFIGINFO& config = profile.ConfigInfo;
    // stored counts from 0. It selects the file name and is shown plus one.
    const int stored = ADM.ProfileIndex();

    json buttons = json::array();
    // Only the first kShownButtonCount buttons appear in either form.
    for (int n = 0; n < kShownButtonCount; ++n)
        buttons.push_back(ButtonJson(config.ButtonFuncInfo[n], n + 1));

    json levels = json::array();
    for (int n = 0; n < kShownCPILevels; ++n) {
        const TCPILEVELINFO& level = config.CPIState[n];
        // linked and enabled are true only for a stored value of 1; any other value reads as
        // false.
        levels.push_back({{"level", n + 1},
                          {"x", level.CPIX},
                          {"y", level.CPIY},
                          {"linked", config.UseDiffentXY[n] == 1},
                          {"enabled", level.Enabled == 1}});
    }

    // A stored count is not trusted to fit the library's 21 records.
    const TMACROKEYINFOLIST& library = profile.MacroKeyInfoList;
    // A stored count above kMacroLibraryCapacity is cut down to it, and a negative count lists no
    // macros because the loop never starts.
    const int macroCount = std::min<int>(library.nMacroInfoCount, kMacroLibraryCapacity);
    json macros = json::array();
    for (int n = 0; n < macroCount; ++n)
        macros.push_back(MacroJson(library.MacroInfos[n], n + 1));

    const TLEDCONFIG& light = config.LEDConfig;
    // ProfileGroupIndex counts from 0, so slot 0 is shown as "slot": 1 with the caption
    // "Profile1".
    return {{"slot", ADM.ProfileGroupIndex() + 1},
            {"slot_caption", SlotCaption(ADM.ProfileGroupIndex())},
            {"stored_profile", stored + 1},
            {"file_name", FileNameOf(ADM, stored)},
            {"buttons", buttons},
            {"cpi_levels", levels},
            // Stored, so any 32-bit value; counted from 1 without overflowing.
            {"current_cpi_level", std::int64_t{config.CurrentCPIIndex} + 1},
            {"report_rate_hz", config.ReportRate},
            {"pointer_speed", config.PointerSpeed},
            {"pointer_acceleration", config.PointerAcceleration},
            {"wheel_lines", config.VWheelSpeed},
            {"double_click_ms", config.DoubleClickSpeed},
            {"light",
             {{"red", light.R},
              {"green", light.G},
              {"blue", light.B},
              {"brightness", light.BRIGHT_LEVEL},
              {"breathing_speed", light.BREATH_SPEED}}},
            {"lift_off", config.Sensorlift.SensorLift},
            {"macros", macros}};
}

// Builds the JSON first and prints every value from it, in the same order as the JSON keys.
void PrintProfile(const TDM& ADM, std::ostream& AOut) {
    const json profile = ProfileJson(ADM);
    AOut << "Slot " << profile["slot"].get<int>() << " ("
         << profile["slot_caption"].get<std::string>() << "): stored profile "
         << profile["stored_profile"].get<int>() << " (" << profile["file_name"].get<std::string>()
         << ")\n";
    AOut << "Buttons:\n";
    for (const json& button : profile["buttons"])
        PrintButton(button, AOut);
    AOut << "CPI levels (current " << profile["current_cpi_level"].get<int>() << "):\n";
    for (const json& level : profile["cpi_levels"])
        AOut << "  " << level["level"].get<int>() << ": X " << level["x"].get<int>() << ", Y "
             << level["y"].get<int>() << (level["linked"].get<bool>() ? ", linked" : ", apart")
             << (level["enabled"].get<bool>() ? ", on" : ", off") << '\n';
    AOut << "Report rate: " << profile["report_rate_hz"].get<int>() << " Hz\n";
    AOut << "Pointer speed: " << profile["pointer_speed"].get<int>() << '\n';
    AOut << "Pointer acceleration: " << profile["pointer_acceleration"].get<int>() << '\n';
    AOut << "Wheel lines: " << profile["wheel_lines"].get<int>() << '\n';
    AOut << "Double-click time: " << profile["double_click_ms"].get<int>() << " ms\n";
    const json& light = profile["light"];
    AOut << "Light: R " << light["red"].get<int>() << ", G " << light["green"].get<int>() << ", B "
         << light["blue"].get<int>() << ", brightness " << light["brightness"].get<int>()
         << ", breathing speed " << light["breathing_speed"].get<int>() << '\n';
    AOut << "Lift-off: " << profile["lift_off"].get<int>() << '\n';
    AOut << "Macros:";
    // An empty library prints "Macros: none" on one line. Otherwise the header stands alone and
    // each macro gets its own line below it.
    if (profile["macros"].empty())
        AOut << " none";
    AOut << '\n';
    for (const json& macro : profile["macros"])
        AOut << "  " << macro["number"].get<int>() << ": " << macro["name"].get<std::string>()
             << " (" << macro["actions"].get<int>() << " actions, loop count "
             << macro["loop_count"].get<int>() << ")\n";
}

// The current slot and the current stored profile each get a "* " marker and the others get two
// spaces, so the numbers stay in one column.
void PrintProfileList(const TDM& ADM, std::ostream& AOut) {
    AOut << "Slots:\n";
    for (int slot = 0; slot < kProfileSlotCount; ++slot)
        AOut << (slot == ADM.ProfileGroupIndex() ? "* " : "  ") << slot + 1 << " ("
             << SlotCaption(slot) << "): stored profile " << ADM.StoredProfileOfSlot(slot) + 1
             << '\n';
    AOut << "Stored profiles:\n";
    for (int n = 0; n < kStoredProfileCount; ++n) {
        const TPROFILESETTINGINFO& entry = ADM.FProfileSettingGroup.ProfileSettingList[n];
        // StorageKind 0 is shown as "registry", 1 as "file", and any other value as "none".
        const char* kind = entry.StorageKind == 0   ? "registry"
                           : entry.StorageKind == 1 ? "file"
                                                    : "none";
        AOut << (n == ADM.ProfileIndex() ? "* " : "  ") << n + 1 << ": " << FileNameOf(ADM, n)
             << " (" << kind << ")\n";
    }
}

} // namespace qv::cli
