// Page 3, "INFO": product and version texts, help and the web link.
#pragma once

#include "ui/MainWindowRules.h"

#include <QFrame>

namespace qv::gui {

class InfoPage final : public QFrame {
    Q_OBJECT
public:
    InfoPage(TMainWindowRules& ARules, QWidget* AParent = nullptr);
};

} // namespace qv::gui
