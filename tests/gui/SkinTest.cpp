// The skin's resources must be reachable from the static library, and the
// Windows font names the windows use must land on installed families.
#include "OffscreenApplication.h"
#include "Skin.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPushButton>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace qv::gui {
namespace {

class SkinTest : public ::testing::Test {
protected:
    // The skin is applied again before every test on the one shared application.
    void SetUp() override { ApplySkin(test::OffscreenApplication()); }
};

TEST_F(SkinTest, StyleSheetAndPaletteAreSet) {
    const QString sheet = qApp->styleSheet();
    EXPECT_TRUE(sheet.contains(QStringLiteral("[role=\"dpiLevel\"]")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("QMenu::item:selected")));
    // Qt's lightness runs from 0 to 255, so a value below 40 requires a dark window colour.
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 40);
}

TEST_F(SkinTest, EveryArtworkDrawingIsValid) {
    for (const char* name : {"quorvane", "minimise", "close", "warning", "page-tile", "check", "menu-check",
                             "arrow-down", "arrow-right"}) {
        SCOPED_TRACE(name);
        // Artwork is looked up in Qt's resource system under :/artwork/, so a drawing missing from
        // the static library leaves the renderer invalid.
        QSvgRenderer renderer(QStringLiteral(":/artwork/%1.svg").arg(QLatin1String(name)));
        EXPECT_TRUE(renderer.isValid());
    }
    // Applying the skin must also give the application a window icon.
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

TEST_F(SkinTest, WindowsFontNamesResolveToInstalledFamilies) {
    EXPECT_TRUE(QFontDatabase::hasFamily(SkinFontFamily()));
    for (const char* family : {"Verdana", "黑体", "Tahoma"}) {
        SCOPED_TRACE(family);
        // Each Windows family name needs a registered substitute, and the first substitute is the
        // one that must be installed.
        const QStringList substitutes = QFont::substitutes(QString::fromUtf8(family));
        ASSERT_FALSE(substitutes.isEmpty());
        EXPECT_TRUE(QFontDatabase::hasFamily(substitutes.first()));
    }
}

// A role set after the widget was polished still changes its look.
TEST_F(SkinTest, RoleChangesRestyleTheWidget) {
    QPushButton button(QStringLiteral("DPI1"));
    button.setCheckable(true);
    // Polishing applies the style sheet now, so the role set afterwards has to restyle the button
    // for its size hint to change.
    button.ensurePolished();
    const QSize plain = button.sizeHint();
    SetSkinRole(button, QStringLiteral("dpiLevel"));
    EXPECT_EQ(button.property("role").toString(), QStringLiteral("dpiLevel"));
    EXPECT_GE(button.sizeHint().width(), 64 + 2);
    EXPECT_NE(button.sizeHint(), plain);
}

} // namespace
} // namespace qv::gui
