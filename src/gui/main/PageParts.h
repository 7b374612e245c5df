// Small pieces the pages are built from. A widget made here keeps its
// English text, so that RetranslateTree can show it again in the language
// in force (as the language manager walks a window's components).
#pragma once

#include <QSignalBlocker>
#include <QString>

#include <array>
#include <string_view>

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QSlider;
class QWidget;

namespace qv::gui {

QLabel* MakeLabel(const char* AName, std::string_view AEnglish, const char* ARole,
                  QWidget* AParent);
// Gives a label or button its English text, translated now and on every
// RetranslateTree.
void SetEnglishText(QLabel* ALabel, std::string_view AEnglish);
void SetEnglishText(QAbstractButton* AButton, std::string_view AEnglish);
// Every label and button below ARoot that has an English text.
void RetranslateTree(QWidget* ARoot);

// Four radio buttons in a row, tags 0 to 3, in a new exclusive group owned
// by AParent; the row goes into the caller's layout.
QHBoxLayout* MakeRadioRow(const std::array<const char*, 4>& ANames,
                          const std::array<std::string_view, 4>& ATexts, QWidget* AParent,
                          QButtonGroup*& AGroup);

// A horizontal track from AMin to AMax.
QSlider* MakeTrack(const char* AName, int AMin, int AMax, int AStep, QWidget* AParent);

// Sets a widget's state as the rules say, without running its handlers.
template <typename W, typename C, typename V, typename A>
void ShowValue(W* AWidget, void (C::*ASetter)(V), A AValue) {
    const QSignalBlocker blocker(AWidget);
    (AWidget->*ASetter)(AValue);
}

} // namespace qv::gui
