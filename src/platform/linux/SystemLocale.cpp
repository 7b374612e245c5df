#include "platform/linux/IcuLocale.h"
#include "platform/linux/ShippedLanguageNames.h"

#include <algorithm>
#include <cctype>

namespace qv {
namespace {

// ICU's locale service, with the shipped languages' names from the build.
class SystemLocale final : public Locale {
public:
    std::string DefaultLanguageId() const override { return FIcu.DefaultLanguageId(); }

    std::string NativeLanguageName(std::string_view languageId) const override {
        const auto shipped = ShippedLanguageNames();
        const auto entry = std::find_if(shipped.begin(), shipped.end(), [&](const auto& language) {
            return std::equal(languageId.begin(), languageId.end(), language.Id.begin(),
                              language.Id.end(), [](char given, char known) {
                                  return std::toupper(static_cast<unsigned char>(given)) == known;
                              });
        });
        return entry != shipped.end() ? std::string(entry->Name)
                                      : FIcu.NativeLanguageName(languageId);
    }

private:
    IcuLocale FIcu;
};

} // namespace

std::unique_ptr<Locale> CreateSystemLocale() {
    return std::make_unique<SystemLocale>();
}

} // namespace qv
