#include "platform/linux/IcuLocale.h"

#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qv {

namespace {

constexpr const char* kUnknownLanguageId = "0409";

// An identifier with sublanguage 0 ("0009" for English) names a language but
// no variant of it; the operating system's default never is one.
bool IsNeutral(std::uint32_t languageId) {
    return ((languageId & 0xFFFFu) >> 10) == 0;
}

bool Succeeded(UErrorCode status) {
    return U_SUCCESS(status) && status != U_STRING_NOT_TERMINATED_WARNING;
}

std::string LanguageOf(const char* locale) {
    char language[ULOC_LANG_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLanguage(locale, language, ULOC_LANG_CAPACITY, &status);
    return Succeeded(status) ? std::string(language) : std::string();
}

std::string ScriptOf(const char* locale) {
    char script[ULOC_SCRIPT_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getScript(locale, script, ULOC_SCRIPT_CAPACITY, &status);
    return Succeeded(status) ? std::string(script) : std::string();
}

std::string RegionOf(const char* locale) {
    char region[ULOC_COUNTRY_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_getCountry(locale, region, ULOC_COUNTRY_CAPACITY, &status);
    return Succeeded(status) ? std::string(region) : std::string();
}

std::string Maximised(const char* locale) {
    char full[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_addLikelySubtags(locale, full, ULOC_FULLNAME_CAPACITY, &status);
    return Succeeded(status) ? std::string(full) : std::string();
}

// The identifier of a bare language's most likely variant ("de" -> "de_DE").
// ICU knows some variants only without their usual script: "de_DE", not
// "de_Latn_DE".
std::optional<std::uint32_t> LikelyVariantId(const char* locale) {
    const std::string likely = Maximised(locale);
    if (likely.empty())
        return std::nullopt;
    std::vector<std::string> candidates{likely};
    if (const std::string region = RegionOf(likely.c_str()); !region.empty())
        candidates.push_back(LanguageOf(likely.c_str()) + "_" + region);
    for (const std::string& candidate : candidates) {
        const std::uint32_t languageId = uloc_getLCID(candidate.c_str());
        if (languageId != 0 && !IsNeutral(languageId))
            return languageId;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> ParseLanguageId(std::string_view text) {
    if (text.size() != 4)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::string ToUtf8(const std::u16string& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = 0;
    u_strToUTF8WithSub(nullptr, 0, &length, text.data(), static_cast<std::int32_t>(text.size()),
                       0xFFFD, nullptr, &status);
    std::string out(static_cast<std::size_t>(length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), length, nullptr, text.data(),
                       static_cast<std::int32_t>(text.size()), 0xFFFD, nullptr, &status);
    return U_SUCCESS(status) ? out : std::string();
}

// `displayed` shown in the language of `locale`; empty when ICU has no name
// for it there and would fall back to the bare code.
std::string DisplayName(const std::string& displayed, const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length = uloc_getDisplayName(displayed.c_str(), locale, nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR || length <= 0)
        return {};
    std::u16string name(static_cast<std::size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    uloc_getDisplayName(displayed.c_str(), locale, name.data(), length, &status);
    if (!U_SUCCESS(status) || status == U_USING_DEFAULT_WARNING)
        return {};
    return ToUtf8(name);
}

struct LanguageData {
    bool Known = false;       // ICU has data for the language
    bool MultiScript = false; // and lists it under a script of its own somewhere
};

// What ICU's available locales tell about one language. Their names are
// canonical, so a locale's language leads its name: only the names that start
// with the language are read in full, not all eight hundred of them.
LanguageData LanguageDataOf(const std::string& language) {
    LanguageData data;
    const std::int32_t count = uloc_countAvailable();
    for (std::int32_t i = 0; i < count && !data.MultiScript; ++i) {
        const char* locale = uloc_getAvailable(i);
        if (locale == nullptr || std::strncmp(locale, language.c_str(), language.size()) != 0 ||
            LanguageOf(locale) != language)
            continue;
        data.Known = true;
        data.MultiScript = !ScriptOf(locale).empty();
    }
    return data;
}

} // namespace

std::optional<std::string> LanguageIdOfLocaleName(std::string_view localeName) {
    const std::string_view base = localeName.substr(0, localeName.find_first_of(".@"));
    if (base.empty() || base == "C" || base == "POSIX")
        return std::nullopt;
    if (localeName.size() >= ULOC_FULLNAME_CAPACITY)
        return kUnknownLanguageId;

    const std::string name(localeName);
    char canonical[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_canonicalize(name.c_str(), canonical, ULOC_FULLNAME_CAPACITY, &status);
    // ICU reads an empty name as its own default locale, never wanted here.
    if (!Succeeded(status) || canonical[0] == '\0')
        return kUnknownLanguageId;

    std::uint32_t languageId = uloc_getLCID(canonical);
    // A name without a country ("de", "zh") stands for the language's most
    // likely variant, as the operating system would report it.
    if (languageId == 0 || RegionOf(canonical).empty())
        languageId = LikelyVariantId(canonical).value_or(languageId);
    if (languageId == 0 || languageId > 0xFFFF)
        return kUnknownLanguageId;
    return LanguageIdText(languageId);
}

std::string IcuLocale::DefaultLanguageId() const {
    // The first variable set to something decides, as for every other
    // locale category; "C" or "POSIX" there means no language of its own.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        return LanguageIdOfLocaleName(value).value_or(kUnknownLanguageId);
    }
    return kUnknownLanguageId;
}

std::string IcuLocale::NativeLanguageName(std::string_view languageId) const {
    const auto value = ParseLanguageId(languageId);
    if (!value || *value == 0)
        return {};
    char locale[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t length =
        uloc_getLocaleForLCID(*value, locale, ULOC_FULLNAME_CAPACITY, &status);
    if (!Succeeded(status) || length <= 0 || locale[0] == '\0')
        return {};

    const std::string language = LanguageOf(locale);
    if (language.empty())
        return {};
    const LanguageData data = LanguageDataOf(language);
    if (!data.Known)
        return {};
    std::string displayed = language;
    if (data.MultiScript) {
        std::string script = ScriptOf(locale);
        const std::string likely = script.empty() ? Maximised(locale) : std::string();
        if (!likely.empty())
            script = ScriptOf(likely.c_str());
        if (!script.empty())
            displayed += "_" + script;
    }
    return DisplayName(displayed, locale);
}

} // namespace qv
