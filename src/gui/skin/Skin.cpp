/*
 * Gives the whole application its dark look in one call. ApplySkin registers the skin resources,
 * maps the Windows font names the windows ask for onto installed families, switches to the Fusion
 * style, then sets the dark palette, a 10-point unhinted font, the window icon and the style
 * sheet. Resources are registered first because the icon and the style sheet are both loaded from
 * them. SetSkinProperty and SetSkinRole change a property the style sheet selects on, and
 * re-polish a widget that is already polished so the new rules take effect.
 */
#include "Skin.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

// Resources of a static library are not registered by themselves: the linker
// drops their unreferenced initialiser, so the skin registers them explicitly.
static void InitialiseSkinResources() { Q_INIT_RESOURCE(skin); }

namespace qv::gui {
namespace {

constexpr const char* kLatinFamily = "DejaVu Sans";
constexpr const char* kCjkFamily = "Noto Sans CJK SC";

// Starts from a default QPalette, so any role not set here keeps Qt's default. setColor without a
// group sets every colour group, so active and inactive windows look the same.
QPalette DarkPalette() {
    QPalette palette;
    const QColor window(0x16, 0x16, 0x19);
    const QColor text(0xE6, 0xE6, 0xE8);
    const QColor dimText(0x5C, 0x5C, 0x64);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, QColor(0x0D, 0x0D, 0x0F));
    palette.setColor(QPalette::AlternateBase, QColor(0x1B, 0x1B, 0x1F));
    palette.setColor(QPalette::ToolTipBase, QColor(0x0C, 0x0C, 0x0E));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, dimText);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0x23, 0x23, 0x28));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, QColor(0xFF, 0x3A, 0x1A));
    palette.setColor(QPalette::Light, QColor(0x3A, 0x3A, 0x42));
    palette.setColor(QPalette::Midlight, QColor(0x2C, 0x2C, 0x32));
    palette.setColor(QPalette::Mid, QColor(0x20, 0x20, 0x24));
    palette.setColor(QPalette::Dark, QColor(0x0A, 0x0A, 0x0C));
    palette.setColor(QPalette::Shadow, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0xC4, 0x12, 0x00));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0xFF, 0x5A, 0x3C));
    palette.setColor(QPalette::LinkVisited, QColor(0xD7, 0x40, 0x30));
    // These Disabled overrides must come after the all-group calls above, which would otherwise
    // overwrite them.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, dimText);
    }
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x3A, 0x3A, 0x40));
    return palette;
}

// The windows name Windows fonts; these are the Debian families that stand in
// for them (Latin text first, CJK glyphs from Noto).
void SubstituteFonts() {
    // Each name lists both families in opposite orders, so Latin names prefer DejaVu Sans and CJK
    // names prefer Noto, and each falls back to the other for glyphs it lacks.
    QFont::insertSubstitutions(QStringLiteral("Verdana"), {kLatinFamily, kCjkFamily});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {kLatinFamily, kCjkFamily});
    QFont::insertSubstitutions(QStringLiteral("黑体"), {kCjkFamily, kLatinFamily});
    QFont::insertSubstitutions(QStringLiteral("SimHei"), {kCjkFamily, kLatinFamily});
}

// If the resource cannot be opened, this returns an empty string and ApplySkin installs no style
// sheet rules, leaving only the style and palette in effect.
QString StyleSheet() {
    QFile file(QStringLiteral(":/skin/skin.qss"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

// If DejaVu Sans is missing, the application font's family is used. ApplySkin calls this before
// setting its own font, so there the fallback is the platform default.
QString SkinFontFamily() {
    const QString latin = QString::fromLatin1(kLatinFamily);
    return QFontDatabase::hasFamily(latin) ? latin : QApplication::font().family();
}

void ApplySkin(QApplication& application) {
    InitialiseSkinResources();
    SubstituteFonts();
    // create returns null when Fusion is unavailable; the current style then stays, and the
    // palette below still applies.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        application.setStyle(fusion);
    }
    application.setPalette(DarkPalette());
    QFont font(SkinFontFamily(), 10);
    font.setHintingPreference(QFont::PreferNoHinting);
    application.setFont(font);
    application.setWindowIcon(QIcon(QStringLiteral(":/artwork/quorvane.svg")));
    application.setStyleSheet(StyleSheet());
}

// Example: SetSkinRole(w, "heading") on a shown widget stores role="heading", then re-polishes so
// selectors such as [role="heading"] match. updateGeometry lets layouts pick up changed sizes or
// margins.
void SetSkinProperty(QWidget& widget, const char* name, const QVariant& value) {
    widget.setProperty(name, value);
    // A widget not yet polished takes the property with its first polish.
    if (!widget.testAttribute(Qt::WA_WState_Polished))
        return;
    // The style re-evaluates its rules only on a new polish, so this unpolish and polish pair
    // makes the new property value count.
    widget.style()->unpolish(&widget);
    widget.style()->polish(&widget);
    widget.updateGeometry();
    widget.update();
}

void SetSkinRole(QWidget& widget, const QString& role) { SetSkinProperty(widget, "role", role); }

} // namespace qv::gui
