// Languages as the system's locale table knows them.
#include "platform/locale/Locale.h"

#include "platform/windows/WideText.h"

#include <windows.h>

#include <charconv>

namespace qv {

namespace {

// Answers language questions from the system's locale table, with language ids passed as
// four-digit hexadecimal text.
class WinLocale final : public Locale {
public:
    std::string DefaultLanguageId() const override {
        const LANGID id = GetSystemDefaultLangID();
        // A zero id from the system is never passed on: the fixed id "0409" takes its place.
        return id == 0 ? std::string("0409") : LanguageIdText(id);
    }

    std::string NativeLanguageName(std::string_view languageId) const override {
        unsigned value = 0;
        const char* end = languageId.data() + languageId.size();
        // The id must be exactly four hex digits, all consumed and not zero: "040C" gives 0x40C,
        // while "04 9" stops at the space and "0000" is refused.
        const auto parsed = std::from_chars(languageId.data(), end, value, 16);
        if (languageId.size() != 4 || parsed.ec != std::errc() || parsed.ptr != end || value == 0)
            return {};
        const LCID locale = MAKELCID(static_cast<LANGID>(value), SORT_DEFAULT);
        if (!IsValidLocale(locale, LCID_SUPPORTED))
            return {};
        wchar_t name[LOCALE_NAME_MAX_LENGTH * 2] = {};
        const int length = GetLocaleInfoW(locale, LOCALE_SNATIVELANGNAME, name, std::size(name));
        // The length counts the closing NUL, so 0 (failure) and 1 (empty name) both give an empty
        // result, and the NUL is dropped below.
        if (length <= 1)
            return {};
        return win::Narrow(std::wstring_view(name, static_cast<std::size_t>(length - 1)));
    }
};

} // namespace

std::unique_ptr<Locale> CreateSystemLocale() {
    return std::make_unique<WinLocale>();
}

} // namespace qv
