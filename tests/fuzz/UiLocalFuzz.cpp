// The translation file "ui.local" as the language manager reads it, then
// every language of it made active and a few texts looked up.
#include "FuzzSupport.h"

#include "localisation/uiLanguage.h"
#include "platform/locale/FixedLocale.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv;
    (void)DecodeUiLocal({data, size});

    const auto path = fuzz::ScratchFolder() / "ui.local";
    fuzz::WriteBytes(path, {data, size});
    TuiLanguage language(std::make_unique<FixedLocale>("0409", std::map<std::string, std::string>{}),
                         path);
    for (const TuiLanguageEntry& entry : language.Languages()) {
        language.SetLang(entry.ShortID);
        for (const std::string& source : language.SourceTexts())
            (void)Translate(source);
        (void)Translate("Apply");
    }
    language.SetLang(kEnglishShortID);
    return 0;
}
