// The locale service on Linux: the user's language comes from the process's
// locale variables, language identifiers and names from ICU's locale data.
#pragma once

#include "platform/locale/Locale.h"

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace qv {

class IcuLocale final : public Locale {
public:
    // LC_ALL, then LC_MESSAGES, then LANG decide, as for the program's messages.
    std::string DefaultLanguageId() const override;
    std::string NativeLanguageName(std::string_view languageId) const override;

private:
    struct TKnownLanguages {
        std::set<std::string> Languages;
        // Languages that ICU lists under more than one script (Chinese,
        // Serbian, ...): their names carry the script, so that e.g. "0804"
        // and "0404" differ.
        std::set<std::string> MultiScript;
    };
    // ICU's list of available locales, read at the first look-up of a name:
    // it tells which languages the system has data for. Reading it costs the
    // tray monitor, which never names a language, most of a megabyte.
    const TKnownLanguages& KnownLanguages() const;

    mutable std::once_flag FKnownOnce;
    mutable TKnownLanguages FKnown;
};

// The language identifier of a POSIX locale name such as "zh_CN.UTF-8" or
// "sr_RS@latin"; nullopt when the name leaves the language unset ("", "C",
// "POSIX", also with a code set); "0409" when ICU knows no identifier for it.
std::optional<std::string> LanguageIdOfLocaleName(std::string_view localeName);

} // namespace qv
