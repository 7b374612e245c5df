// A locale with a given default language and name table, for tests and for
// runs that must not depend on the machine's settings.
#pragma once

#include "platform/locale/Locale.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <utility>

namespace qv {

class FixedLocale final : public Locale {
public:
    FixedLocale(std::string defaultLanguageId, std::map<std::string, std::string> nativeNames)
        : FDefaultLanguageId(std::move(defaultLanguageId)), FNativeNames(std::move(nativeNames)) {}

    std::string DefaultLanguageId() const override { return FDefaultLanguageId; }

    std::string NativeLanguageName(std::string_view languageId) const override {
        std::string key(languageId);
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        const auto entry = FNativeNames.find(key);
        return entry == FNativeNames.end() ? std::string() : entry->second;
    }

private:
    std::string FDefaultLanguageId;
    std::map<std::string, std::string> FNativeNames;
};

} // namespace qv
