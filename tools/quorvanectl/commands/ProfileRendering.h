// The text and JSON forms of a stored profile and of the profile set, as
// `quorvanectl profile show` and `profile list` print them. Numbers that users
// see count from 1: slot 1 is "Profile1", stored profile 1 is LK3Profile1.pfd.
#pragma once

#include "profiles/DMUnit.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace qv::cli {

// The nine buttons the window shows.
inline constexpr int kShownButtonCount = 9;

// The current stored profile of `ADM`: buttons with their captions and
// functions, CPI levels, report rate, pointer and wheel settings, light,
// lift-off and the macro library.
nlohmann::json ProfileJson(const TDM& ADM);
void PrintProfile(const TDM& ADM, std::ostream& AOut);

// The two slots and the five stored profiles, the current ones marked "*".
void PrintProfileList(const TDM& ADM, std::ostream& AOut);

} // namespace qv::cli
