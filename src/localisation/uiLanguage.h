// The language manager: the languages of "ui.local", the active interface
// language, and the native names of languages. Each window that shows
// translated texts may own one; activating a language through any of them
// changes the process-wide translation look-up (Translate.h) and has every
// registered window show its texts again (LanguageClients.h).
#pragma once

#include "localisation/LanguageClients.h"
#include "localisation/Translate.h"
#include "localisation/UiLocalFile.h"
#include "platform/locale/Locale.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The identifier that stands for the untranslated English interface.
inline constexpr std::string_view kEnglishShortID = "en";

struct TuiLanguageEntry {
    std::string ShortID;         // "0804"
    std::string TranslationText; // its "source=translation" lines, parsed when made active
};

class TuiLanguage {
public:
    using TOnLanguageChanged =
        std::function<void(TuiLanguage& AComponent, const std::string& LanguageShortID,
                           const std::string& LanguageLongName)>;

    // Loads the languages and source texts from `AUiLocalPath` (the
    // executable's folder followed by "ui.local"); a missing or unusable file
    // leaves both lists empty. `AOwner`, when given, is registered for
    // retranslation as long as this manager lives.
    TuiLanguage(std::unique_ptr<Locale> ALocale, const std::filesystem::path& AUiLocalPath,
                LanguageClient* AOwner = nullptr);
    ~TuiLanguage();
    TuiLanguage(const TuiLanguage&) = delete;
    TuiLanguage& operator=(const TuiLanguage&) = delete;

    // How reading "ui.local" went.
    UiLocalStatus LoadStatus() const { return FLoadStatus; }
    // Sorted, case-sensitive, without duplicates or empty lines.
    const std::vector<std::string>& SourceTexts() const { return FSourceTexts; }
    // In file order: a language's position is the index the state record keeps.
    const std::vector<TuiLanguageEntry>& Languages() const { return FLanguages; }

    // The operating system's default language identifier ("0409", "0C0A").
    std::string GetOSDefaultLang() const;
    // The first position of `AShortID`; -1 when absent.
    int GetLanguageIndexByShortID(std::string_view AShortID) const;
    // Empty for a position outside the list.
    std::string GetLanguageShortIDByIndex(int AIndex) const;
    // The language's native name; empty when the system does not know it.
    std::string GetLanguageLongNameByLangID(std::string_view ALangID) const;
    std::string GetLanguageLongNameByShortID(std::string_view AShortID) const;

    // Makes a language active. "en" returns to the English texts; a language
    // of the file replaces the active one. An identifier the file does not
    // hold changes nothing: the language in force stays, and so does Lang().
    // In every case the registered windows are then asked to retranslate
    // (once more beforehand, backwards, when a language is dropped), and
    // OnLanguageChanged is raised with the language now in force.
    void SetLang(std::string_view AShortID);
    // The identifier of the language in force; empty until one is set.
    const std::string& Lang() const { return FLanguageName; }

    TOnLanguageChanged OnLanguageChanged;

private:
    void Deactivate();

    std::unique_ptr<Locale> FLocale;
    LanguageClient* FOwner;
    UiLocalStatus FLoadStatus = UiLocalStatus::Missing;
    std::vector<std::string> FSourceTexts;
    std::vector<TuiLanguageEntry> FLanguages;
    std::string FLanguageName;
};

// The lines of a translation text: "source=translation", split at the first
// '='. Lines without '=' or with an empty source are skipped; of two lines
// for one source the first counts.
TranslationList ParseTranslationText(std::string_view text);

} // namespace qv
