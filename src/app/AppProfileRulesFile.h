// The per-application rules file on disk: read again whenever it changed
// (the user may edit it by hand while the monitor runs), and written back
// atomically when a rule is added from the tray. A file that cannot be read
// as rules is reported and never written over.
#pragma once

#include "app/AppProfileRules.h"

#include <filesystem>
#include <optional>

namespace qv {

inline constexpr const char* kAppProfileRulesFileName = "app-profiles.json";

// The file inside the user's configuration folder: quorvane/app-profiles.json.
std::filesystem::path AppProfileRulesPath(const std::filesystem::path& AUserConfigFolder);

// Reads a rules file; one that does not exist holds no rules.
TRulesRead ReadAppProfileRules(const std::filesystem::path& APath);

class TAppProfileRulesFile {
public:
    explicit TAppProfileRulesFile(std::filesystem::path APath);

    const std::filesystem::path& Path() const { return FPath; }

    // The rules as the file holds them now: it is read again when its size,
    // time or identity changed since the last read. A broken file gives no
    // rules and its fault. Editors and our own writes give the file a new
    // time, so size and time tell a change.
    const TRulesRead& Current();

    // Reads the file afresh and makes `AProgram` use slot `ASlot`, writing
    // the file atomically (its folder is made when missing). Nothing is
    // written when the file is broken or the change is refused, among others
    // when the text would pass the size cap the reader holds to.
    std::optional<TRulesError> SetRule(std::string_view AProgram, int ASlot);

private:
    struct TStamp {
        bool Exists = false;
        std::uintmax_t Size = 0;
        std::filesystem::file_time_type Time{};
        bool operator==(const TStamp&) const = default;
    };
    static TStamp StampOf(const std::filesystem::path& APath);

    std::filesystem::path FPath;
    std::optional<TStamp> FStamp; // of the read in FRead
    TRulesRead FRead;
};

} // namespace qv
