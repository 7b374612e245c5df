// A compact text notation for action lists, so that tables of cases read as
// the macros they describe:
//   "A+" / "A-"      keyboard key A (virtual-key code of the letter) pressed / released
//   "k257+"          keyboard key by its 16-bit value (extended flag in the high byte)
//   "b1+" / "b257-"  mouse button by its 16-bit value
//   "m233+"          media key by its 16-bit value
//   "d15"            delay of 15 ms
//   "x258" / "w3"    mouse move / wheel with that 16-bit value (carried unchanged)
#pragma once

#include <cstdint>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "macros/MacroRecord.h"
#include "profiles/pubunit_larkspur.h"

namespace qv::test {

inline TMACROKEY ParseAction(const std::string& AToken) {
    const char head = AToken.front();
    const char tail = AToken.back();
    const bool pressed = tail == '+';
    const bool hasState = tail == '+' || tail == '-';
    const std::uint16_t state = pressed ? kMacroKeyDown : kMacroKeyUp;
    if (head >= 'A' && head <= 'Z' && AToken.size() == 2)
        return MakeKeyAction(static_cast<std::uint8_t>(head), false, pressed);
    const std::string digits = AToken.substr(1, AToken.size() - 1 - (hasState ? 1 : 0));
    const auto value = static_cast<std::uint16_t>(std::stoul(digits));
    switch (head) {
    case 'k':
        return MakeMacroAction(MacroActionKind::KeyboardKey, state, value);
    case 'b':
        return MakeMacroAction(MacroActionKind::MouseButton, state, value);
    case 'm':
        return MakeMacroAction(MacroActionKind::MediaKey, state, value);
    case 'd':
        return MakeDelayAction(value);
    case 'x':
        return MakeMacroAction(MacroActionKind::MouseMove, 0, value);
    case 'w':
        return MakeMacroAction(MacroActionKind::Wheel, 0, value);
    }
    throw std::invalid_argument("unknown action token " + AToken);
}

inline std::vector<TMACROKEY> Actions(const std::string& ANotation) {
    std::vector<TMACROKEY> result;
    std::istringstream in(ANotation);
    for (std::string token; in >> token;)
        result.push_back(ParseAction(token));
    return result;
}

inline std::string Notation(const TMACROKEY& AAction) {
    const std::string state = AAction.nKeyState == kMacroKeyDown ? "+" : "-";
    const std::string value = std::to_string(AAction.Value());
    switch (KindOf(AAction)) {
    case MacroActionKind::KeyboardKey:
        if (AAction.VALUE2 == 0 && AAction.VALUE1 >= 'A' && AAction.VALUE1 <= 'Z')
            return std::string(1, static_cast<char>(AAction.VALUE1)) + state;
        return "k" + value + state;
    case MacroActionKind::MouseButton:
        return "b" + value + state;
    case MacroActionKind::MediaKey:
        return "m" + value + state;
    case MacroActionKind::Delay:
        return "d" + value;
    case MacroActionKind::MouseMove:
        return "x" + value;
    case MacroActionKind::Wheel:
        return "w" + value;
    default:
        return "?" + std::to_string(AAction.nKeyType);
    }
}

template <class Range> std::string Notation(const Range& AActions) {
    std::string result;
    for (const TMACROKEY& action : AActions)
        result += (result.empty() ? "" : " ") + Notation(action);
    return result;
}

// The meaningful actions of a record, in notation.
inline std::string Notation(const TMACROKEYINFO& AMacro) {
    return Notation(
        std::vector<TMACROKEY>(AMacro.MacroList, AMacro.MacroList + StoredActionCount(AMacro)));
}

inline TMACROKEYINFO MakeMacro(std::u16string_view AName, const std::string& ANotation = "") {
    auto macro = ZeroRecord<TMACROKEYINFO>();
    WriteText(macro.szMacroName, AName);
    const std::vector<TMACROKEY> actions = Actions(ANotation);
    for (std::size_t i = 0; i < actions.size(); ++i)
        macro.MacroList[i] = actions[i];
    macro.MacroListCount = static_cast<std::int32_t>(actions.size());
    return macro;
}

// A stored library: its macros numbered by position, as the model keeps them.
inline TMACROKEYINFOLIST MakeLibrary(const std::vector<TMACROKEYINFO>& AMacros) {
    auto list = ZeroRecord<TMACROKEYINFOLIST>();
    for (std::size_t i = 0; i < AMacros.size(); ++i) {
        list.MacroInfos[i] = AMacros[i];
        list.MacroInfos[i].nMacroIndex = static_cast<std::uint16_t>(i);
    }
    list.nMacroInfoCount = static_cast<std::uint16_t>(AMacros.size());
    return list;
}

template <class T> bool SameBytes(const T& ALeft, const T& ARight) {
    return std::memcmp(&ALeft, &ARight, sizeof(T)) == 0;
}

} // namespace qv::test
