/*
 * Shared helpers for building page widgets that follow the language. Labels and buttons made
 * through them keep their English source text in the "englishText" property and show its
 * translation. RetranslateTree later walks a widget tree and rewrites each such text through Tr,
 * so a widget follows a language change only if that property was set.
 */
#include "gui/main/PageParts.h"

#include "gui/bridge/Text.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

namespace qv::gui {
namespace {

// Widgets without this property read back as empty and are skipped by RetranslateTree.
constexpr const char* kEnglishProperty = "englishText";

QString EnglishOf(const QWidget* AWidget) {
    return AWidget->property(kEnglishProperty).toString();
}

} // namespace

QLabel* MakeLabel(const char* AName, std::string_view AEnglish, const char* ARole,
                  QWidget* AParent) {
    auto* label = new QLabel(AParent);
    label->setObjectName(AName);
    label->setProperty("role", ARole);
    SetEnglishText(label, AEnglish);
    return label;
}

void SetEnglishText(QLabel* ALabel, std::string_view AEnglish) {
    // The English text is stored before its translation is shown, so the widget can be
    // retranslated later.
    ALabel->setProperty(kEnglishProperty,
                        QString::fromUtf8(AEnglish.data(), static_cast<int>(AEnglish.size())));
    ALabel->setText(Tr(AEnglish));
}

void SetEnglishText(QAbstractButton* AButton, std::string_view AEnglish) {
    AButton->setProperty(kEnglishProperty,
                         QString::fromUtf8(AEnglish.data(), static_cast<int>(AEnglish.size())));
    AButton->setText(Tr(AEnglish));
}

void RetranslateTree(QWidget* ARoot) {
    // Every descendant label, then every descendant button, that has a stored English text is
    // rewritten; all others are left untouched.
    for (QLabel* label : ARoot->findChildren<QLabel*>())
        if (const QString english = EnglishOf(label); !english.isEmpty())
            label->setText(Tr(english.toStdString()));
    for (QAbstractButton* button : ARoot->findChildren<QAbstractButton*>())
        if (const QString english = EnglishOf(button); !english.isEmpty())
            button->setText(Tr(english.toStdString()));
}

QHBoxLayout* MakeRadioRow(const std::array<const char*, 4>& ANames,
                          const std::array<std::string_view, 4>& ATexts, QWidget* AParent,
                          QButtonGroup*& AGroup) {
    auto* row = new QHBoxLayout;
    // The group is created here, parented to AParent and handed back through AGroup; the row has
    // no parent, so the caller must add it to a layout.
    AGroup = new QButtonGroup(AParent);
    for (int tag = 0; tag < 4; ++tag) {
        auto* radio = new QRadioButton(AParent);
        radio->setObjectName(ANames[static_cast<std::size_t>(tag)]);
        SetEnglishText(radio, ATexts[static_cast<std::size_t>(tag)]);
        // Each radio's id is its index, 0 to 3, which is the tag the idClicked handlers receive.
        AGroup->addButton(radio, tag);
        row->addWidget(radio);
    }
    return row;
}

QSlider* MakeTrack(const char* AName, int AMin, int AMax, int AStep, QWidget* AParent) {
    auto* track = new QSlider(Qt::Horizontal, AParent);
    track->setObjectName(AName);
    track->setRange(AMin, AMax);
    track->setSingleStep(AStep);
    // The page step equals the single step, so Page Up moves the slider as far as an arrow key
    // does.
    track->setPageStep(AStep);
    return track;
}

} // namespace qv::gui
