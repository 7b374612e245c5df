// The live settings that the profile set manager holds beside the profiles:
// read from config.ini once at start, kept in memory only, never stored.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qv {

// Language short id ("0409", "0804", ...) -> help file relative to the
// program folder, in file order, ids unique without regard to case.
using THelpFileList = std::vector<std::pair<std::string, std::string>>;

struct TLiveOtherConfig {
    std::int32_t ShowNumLock = 0;
    std::int32_t ShowCapsLock = 0;
    std::int32_t ShowScrollLock = 0;
    std::int32_t ShowLockStatePop = 0;
    THelpFileList HelpFile;
    std::int32_t Nologo = 0; // read and kept; nothing depends on it
};

} // namespace qv
