// The locale service on Linux: the user's language comes from the process's
// locale variables, language identifiers and names from ICU's locale data.
#pragma once

#include "platform/locale/Locale.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv {

class IcuLocale final : public Locale {
public:
    // LC_ALL, then LC_MESSAGES, then LANG decide, as for the program's messages.
    std::string DefaultLanguageId() const override;
    // Languages that ICU lists under a script (Chinese, Serbian, ...) are
    // named with the script, so that e.g. "0804" and "0404" differ.
    std::string NativeLanguageName(std::string_view languageId) const override;
};

// The language identifier of a POSIX locale name such as "zh_CN.UTF-8" or
// "sr_RS@latin"; nullopt when the name leaves the language unset ("", "C",
// "POSIX", also with a code set); "0409" when ICU knows no identifier for it.
std::optional<std::string> LanguageIdOfLocaleName(std::string_view localeName);

} // namespace qv
