// The operating system's view of languages: which one the user runs in, and
// what each language calls itself. Language identifiers are the four
// upper-case hexadecimal digits of a Windows language identifier ("0409",
// "0804"), the form the translation file uses for its languages.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace qv {

class Locale {
public:
    virtual ~Locale() = default;

    // The user's default language identifier; "0409" when it cannot be told.
    virtual std::string DefaultLanguageId() const = 0;

    // The language's name in its own language ("Deutsch", "中文（简体）"), or
    // empty when the system knows no language with that identifier. The
    // identifier's hexadecimal digits may be given in either case.
    virtual std::string NativeLanguageName(std::string_view languageId) const = 0;
};

// The system's own locale service.
std::unique_ptr<Locale> CreateSystemLocale();

// Four upper-case hexadecimal digits of a 16-bit language identifier.
inline std::string LanguageIdText(unsigned languageId) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", languageId & 0xFFFFu);
    return text;
}

} // namespace qv
