// Factory values of the stored records: a profile, the profile set and the
// state record.
//
// The Apply* builders write the factory values into an existing record in
// place and leave every byte they do not name as it was; a record the program
// creates starts from all-zero bytes (the Make* variants), so there the
// result is exactly the factory record. None of them does any I/O.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "profiles/pubunit_larkspur.h"

namespace qv {

// The untranslated name of the factory macro, the library's first macro.
inline constexpr std::string_view kUserRecordedMacroName = "User Recorded";

// Registry key path that the factory profile set names in each entry.
inline constexpr std::u16string_view kFactoryRegistryKeyPath = u"software\\Quorvanegmmouse";

// The factory "User Recorded" macro: a left-button double click with delays,
// named with the translation of "User Recorded" in the active language.
TMACROKEYINFO MakeUserRecordedMacro();

// Restores a stored profile to its factory values, in this order: time stamp
// (`nowAsDays`, see DayCount.h), version, button count, a library holding only
// the "User Recorded" macro (the library's later macro records stay as they
// were), the data of button entries 0..9 cleared and entries 0..8 given their
// factory functions, the pointer, wheel, report-rate and light settings, CPI
// levels 0..9 cleared and 0..3 set. Anything else, such as Sensorlift, CPI
// level 10 or button entries 10..14, keeps its bytes.
void ApplyFactoryProfile(TMouseProfileInfo& profile, double nowAsDays);
TMouseProfileInfo MakeFactoryProfile(double nowAsDays);

// "LK3Profile<n + 1>.pfd" for stored profile n (0..4).
std::u16string FactoryProfileFileName(int profileIndex);
// "LK3Profile<n + 1>_Macros" for stored profile n (0..4).
std::u16string FactoryMacroFolderName(int profileIndex);

// Fills the five entries of the profile set with their factory storage in
// `profileFolder` (a native path) and maps slot 0 to profile 0 and slot 1 to
// profile 1. A folder text that does not fit its 1024-unit field with its
// terminator (1023 units at most) is stored empty rather than cut to a
// different path; the result is false then.
// Creating the folders is the caller's job.
[[nodiscard]] bool ApplyFactoryProfileSet(TProfileSettingGroup& group,
                                          std::u16string_view profileFolder);
// Zero record + ApplyFactoryProfileSet; see there for folders that do not fit.
TProfileSettingGroup MakeFactoryProfileSet(std::u16string_view profileFolder);

// The interface language index a new state record starts with, from the
// operating system's default language short identifier: "0804" 1, "0404" 2,
// "0419" 3, any other 0.
std::uint8_t FactoryLanguageIndex(std::string_view osDefaultLanguageShortId);

// Restores the state record: every entry of Allgameset with flag 0, storage
// kind 0 and no folder, entry 0 with flag 1, current profile 0, and the
// language from FactoryLanguageIndex.
void ApplyFactoryStateRecord(TALLGAMESINFO& state, std::string_view osDefaultLanguageShortId);
TALLGAMESINFO MakeFactoryStateRecord(std::string_view osDefaultLanguageShortId);

} // namespace qv
