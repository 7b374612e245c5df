// Small pieces the macro windows are built from: buttons with our glyphs
// (":/artwork/macro/NAME.svg"), headings, and spin boxes whose values the
// windows' rules bring into range.
#pragma once

#include <QString>

#include <string_view>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

namespace qv::gui {

QString GlyphPath(const char* AGlyph);
// A flat button that shows only a glyph.
QPushButton* MakeGlyphButton(const char* AName, const char* AGlyph, QWidget* AParent);
// A button with a glyph and a translated text.
QPushButton* MakeTextButton(const char* AName, std::string_view AEnglish, const char* AGlyph,
                            QWidget* AParent);
QLabel* MakeHeading(const char* AName, std::string_view AEnglish, QWidget* AParent);
QCheckBox* MakeToggle(const char* AName, std::string_view AEnglish, QWidget* AParent);
// Accepts what is typed in [AMin, AMax]; a typed value out of range is
// corrected to the nearest allowed one.
QSpinBox* MakeNumberBox(const char* AName, int AMin, int AMax, QWidget* AParent);

} // namespace qv::gui
