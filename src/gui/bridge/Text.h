// Shown texts: every English text passes through the translation look-up.
#pragma once

#include "localisation/Translate.h"

#include <QString>

#include <string>
#include <string_view>

namespace qv::gui {

inline QString Tr(std::string_view AEnglish) {
    return QString::fromStdString(Translate(AEnglish));
}
inline QString Q(const std::string& AText) {
    return QString::fromStdString(AText);
}

} // namespace qv::gui
