// quorvane-monitoricons FOLDER
// Draws the tray monitor's pictures into FOLDER (as MonitorIconFiles.h
// names and stores them): the program's mouse with
// the active profile's number (or none), and each of them grey for when the
// mouse is not there. The build runs it, so that the monitor shows them
// without loading the SVG renderer or a font.
#include "gui/monitor/MonitorIconFiles.h"
#include "gui/skin/Skin.h"

#include <QApplication>
#include <QDir>
#include <QSaveFile>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <cstdio>
#include <cstring>

namespace {

// Drawn with the skin's palette, style and font, as the monitor's
// application has them.
QPixmap DrawIcon(int AActiveSlot, bool AMousePresent) {
    QPixmap pixmap(qv::gui::kMonitorIconSize, qv::gui::kMonitorIconSize);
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
        return QIcon(pixmap).pixmap(qv::gui::kMonitorIconSize, qv::gui::kMonitorIconSize, QIcon::Disabled);
    return pixmap;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::puts("usage: quorvane-monitoricons FOLDER\n"
                  "Draws the tray monitor's pictures into FOLDER.");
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
            const QString name = folder.filePath(qv::gui::MonitorIconName(slot, present));
            const QImage image =
                DrawIcon(slot, present).toImage().convertToFormat(qv::gui::kMonitorIconFormat);
            QSaveFile file(name);
            if (image.sizeInBytes() != qv::gui::kMonitorIconBytes || !file.open(QIODevice::WriteOnly) ||
                file.write(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()) < 0 ||
                !file.commit()) {
                std::fprintf(stderr, "quorvane-monitoricons: cannot write %s\n", qPrintable(name));
                return 1;
            }
        }
    return 0;
}
