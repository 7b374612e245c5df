/*
 * Builds the Linux Locale: ICU supplies the default language, and the build's name table supplies
 * language names, with ICU as the fallback wherever the table gives an empty name.
 */
#include "platform/linux/IcuLocale.h"
#include "platform/linux/ShippedLanguageNames.h"
#include "platform/locale/FixedLocale.h"

#include <map>

namespace qv {
namespace {

// A duplicate Id keeps its first name, since emplace does not replace.
std::map<std::string, std::string> ShippedNameTable() {
    std::map<std::string, std::string> names;
    for (const ShippedLanguageName& language : ShippedLanguageNames())
        names.emplace(language.Id, language.Name);
    return names;
}

// ICU's locale service, with the shipped languages' names from the build.
class SystemLocale final : public Locale {
public:
    std::string DefaultLanguageId() const override { return FIcu.DefaultLanguageId(); }

    std::string NativeLanguageName(std::string_view languageId) const override {
        std::string name = FShipped.NativeLanguageName(languageId);
        return name.empty() ? FIcu.NativeLanguageName(languageId) : name;
    }

private:
    IcuLocale FIcu;
    FixedLocale FShipped{{}, ShippedNameTable()};
};

} // namespace

std::unique_ptr<Locale> CreateSystemLocale() {
    return std::make_unique<SystemLocale>();
}

} // namespace qv
