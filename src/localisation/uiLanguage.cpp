#include "localisation/uiLanguage.h"

#include <algorithm>
#include <utility>

namespace qv {

namespace {

// Keeps the backward look-up on exactly while the windows retranslate.
class BackwardTranslation {
public:
    BackwardTranslation() { SetBackwardTranslation(true); }
    ~BackwardTranslation() { SetBackwardTranslation(false); }
    BackwardTranslation(const BackwardTranslation&) = delete;
    BackwardTranslation& operator=(const BackwardTranslation&) = delete;
};

std::vector<std::string> ParseSourceTexts(std::string_view text) {
    std::vector<std::string> lines = SplitLines(text);
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

} // namespace

TranslationList ParseTranslationText(std::string_view text) {
    TranslationList list;
    for (const std::string& line : SplitLines(text)) {
        const std::size_t equals = line.find('=');
        // A line "=Anwenden" would turn the shown text "Anwenden" into
        // nothing during the backward look-up.
        if (equals == std::string::npos || equals == 0)
            continue;
        list.emplace(line.substr(0, equals), line.substr(equals + 1));
    }
    return list;
}

TuiLanguage::TuiLanguage(std::unique_ptr<Locale> ALocale, const std::filesystem::path& AUiLocalPath,
                         LanguageClient* AOwner)
    : FLocale(std::move(ALocale)), FOwner(AOwner) {
    if (FOwner != nullptr)
        RegisterLanguageClient(*FOwner);
    UiLocalReadResult file = ReadUiLocalFile(AUiLocalPath);
    FLoadStatus = file.Status;
    FSourceTexts = ParseSourceTexts(file.Content.SourceText);
    FLanguages.reserve(file.Content.Languages.size());
    // Only the language made active is parsed: a window in one language has
    // no use for the others' lists.
    for (auto& language : file.Content.Languages)
        FLanguages.push_back({language.ShortID, std::move(language.TranslationText)});
}

TuiLanguage::~TuiLanguage() {
    if (FOwner != nullptr)
        UnregisterLanguageClient(*FOwner);
}

std::string TuiLanguage::GetOSDefaultLang() const {
    return FLocale->DefaultLanguageId();
}

int TuiLanguage::GetLanguageIndexByShortID(std::string_view AShortID) const {
    const auto entry =
        std::find_if(FLanguages.begin(), FLanguages.end(), [&](const TuiLanguageEntry& language) {
            return language.ShortID == AShortID;
        });
    // The file size limit keeps the count far below the range of int.
    return entry == FLanguages.end() ? -1 : static_cast<int>(entry - FLanguages.begin());
}

std::string TuiLanguage::GetLanguageShortIDByIndex(int AIndex) const {
    if (AIndex < 0 || static_cast<std::size_t>(AIndex) >= FLanguages.size())
        return {};
    return FLanguages[static_cast<std::size_t>(AIndex)].ShortID;
}

std::string TuiLanguage::GetLanguageLongNameByLangID(std::string_view ALangID) const {
    return FLocale->NativeLanguageName(ALangID);
}

std::string TuiLanguage::GetLanguageLongNameByShortID(std::string_view AShortID) const {
    return FLocale->NativeLanguageName(AShortID);
}

void TuiLanguage::Deactivate() {
    if (!HasActiveTranslationList())
        return;
    {
        const BackwardTranslation backward;
        RetranslateLanguageClients();
    }
    SetActiveTranslationList(std::nullopt);
}

void TuiLanguage::SetLang(std::string_view AShortID) {
    if (AShortID == kEnglishShortID) {
        Deactivate();
        FLanguageName = std::string(AShortID);
    } else if (const int index = GetLanguageIndexByShortID(AShortID); index >= 0) {
        Deactivate();
        SetActiveTranslationList(
            ParseTranslationText(FLanguages[static_cast<std::size_t>(index)].TranslationText));
        FLanguageName = std::string(AShortID);
    }
    // One forward walk serves both the drawn scenes and the controls; a second
    // walk could translate a text that a first walk had already translated.
    RetranslateLanguageClients();
    if (OnLanguageChanged)
        OnLanguageChanged(*this, FLanguageName, GetLanguageLongNameByShortID(FLanguageName));
}

} // namespace qv
