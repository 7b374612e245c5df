// The program's dark skin: the Fusion style with a dark palette, the style
// sheet skin.qss, and font families that exist on the system for the names
// the windows ask for.
#pragma once

#include <QString>
#include <QVariant>

class QApplication;
class QWidget;

namespace qv::gui {

// Sets style, palette, font substitutions, the application font, the window
// icon and the style sheet. Call once, after constructing the application and
// before creating windows; it also makes the ":/artwork/..." resources available.
void ApplySkin(QApplication& application);

// The family the skin writes in (DejaVu Sans where installed).
QString SkinFontFamily();

// Gives a widget one of the style sheet's roles ("tab", "bottom", "heading",
// ...) and restyles it, so that a role may also change after it is shown.
void SetSkinRole(QWidget& widget, const QString& role);
// Sets another property the style sheet selects on, and restyles the widget.
void SetSkinProperty(QWidget& widget, const char* name, const QVariant& value);

} // namespace qv::gui
