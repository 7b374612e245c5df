/*
 * Factory functions for the macro windows' widgets. Each one creates a widget parented to AParent
 * and gives it an objectName. Buttons also get a role property and an icon from the macro artwork
 * folder, and texts are set through SetEnglishText.
 */
#include "gui/macros/MacroWidgets.h"

#include "gui/bridge/Text.h"
#include "gui/main/PageParts.h"

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace qv::gui {

QString GlyphPath(const char* AGlyph) {
    // For example, "scroll-up" gives ":/artwork/macro/scroll-up.svg".
    return QStringLiteral(":/artwork/macro/%1.svg").arg(QLatin1String(AGlyph));
}

QPushButton* MakeGlyphButton(const char* AName, const char* AGlyph, QWidget* AParent) {
    auto* button = new QPushButton(AParent);
    button->setObjectName(AName);
    button->setProperty("role", "glyph");
    button->setIcon(QIcon(GlyphPath(AGlyph)));
    // NoFocus keeps glyph buttons out of the tab order, and a click on one does not take focus
    // from the list.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QPushButton* MakeTextButton(const char* AName, std::string_view AEnglish, const char* AGlyph,
                            QWidget* AParent) {
    auto* button = new QPushButton(AParent);
    button->setObjectName(AName);
    button->setProperty("role", "macroButton");
    button->setIcon(QIcon(GlyphPath(AGlyph)));
    SetEnglishText(button, AEnglish);
    return button;
}

QLabel* MakeHeading(const char* AName, std::string_view AEnglish, QWidget* AParent) {
    return MakeLabel(AName, AEnglish, "heading", AParent);
}

QCheckBox* MakeToggle(const char* AName, std::string_view AEnglish, QWidget* AParent) {
    auto* toggle = new QCheckBox(AParent);
    toggle->setObjectName(AName);
    SetEnglishText(toggle, AEnglish);
    return toggle;
}

QSpinBox* MakeNumberBox(const char* AName, int AMin, int AMax, QWidget* AParent) {
    auto* box = new QSpinBox(AParent);
    box->setObjectName(AName);
    box->setRange(AMin, AMax);
    box->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // Only a finished value counts, not every digit on the way.
    box->setKeyboardTracking(false);
    return box;
}

} // namespace qv::gui
