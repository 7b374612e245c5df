// quorvane-monitoricons FOLDER
// Draws the tray monitor's pictures into FOLDER: the program's mouse with
// the active profile's number (or none), and each of them grey for when the
// mouse is not there. The build runs it, so that the monitor shows them
// without loading the SVG renderer or a font.
#include "gui/monitor/MonitorIconNames.h"
#include "gui/skin/Skin.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kIconSize = 64;

// Drawn with the skin's palette, style and font, as the monitor's
// application has them.
QPixmap DrawIcon(int AActiveSlot, bool AMousePresent) {
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(QStringLiteral(":/artwork/quorvane.svg")).render(&painter, QRectF(0, 0, 48, 48));
    if (AActiveSlot == 0 || AActiveSlot == 1) {
        const QRectF badge(30, 30, 34, 34);
        painter.setPen(QPen(QColor(0x10, 0x10, 0x10), 2));
        painter.setBrush(QColor(0xd0, 0x10, 0x10));
        painter.drawEllipse(badge.adjusted(1, 1, -1, -1));
        QFont font = painter.font();
        font.setPixelSize(24);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, QString::number(AActiveSlot + 1));
    }
    painter.end();
    if (!AMousePresent)
        return QIcon(pixmap).pixmap(kIconSize, kIconSize, QIcon::Disabled);
    return pixmap;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::puts("usage: quorvane-monitoricons FOLDER\n"
                  "Draws the tray monitor's pictures into FOLDER as PNG files.");
        return argc == 2 ? 0 : 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    qv::gui::ApplySkin(application);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "quorvane-monitoricons: cannot make %s\n", argv[1]);
        return 1;
    }
    for (const int slot : {-1, 0, 1})
        for (const bool present : {true, false}) {
            const QString file = folder.filePath(qv::gui::MonitorIconName(slot, present));
            if (!DrawIcon(slot, present).save(file, "PNG")) {
                std::fprintf(stderr, "quorvane-monitoricons: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    return 0;
}
