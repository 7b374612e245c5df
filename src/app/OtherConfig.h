// The live settings read from config.ini once at start, and the help-file
// look-up that the window's help action uses.
#pragma once

#include "profiles/OtherConfigSettings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// "OtherConfig"/"NoLogo" and the "HelpFiles" section of `iniPath`; a missing
// file, section or key gives the defaults, and a help entry with an empty
// value is not kept.
TLiveOtherConfig ReadOtherConfig(const std::filesystem::path& iniPath);

// The help entry for `languageId`, else the one for "0409", else none.
std::optional<std::string> HelpFileEntry(const TLiveOtherConfig& config,
                                         std::string_view languageId);

// The help file to open for `languageId`: the program folder followed by the
// entry (backslashes read as folder separators), offered only when it names an
// existing file inside the program folder. config.ini is not trusted: an entry
// that is absolute or climbs out with ".." gives none.
std::optional<std::filesystem::path> FindHelpFile(const TLiveOtherConfig& config,
                                                  std::string_view languageId,
                                                  const std::filesystem::path& programFolder);

} // namespace qv
