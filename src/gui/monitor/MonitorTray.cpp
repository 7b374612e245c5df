#include "gui/monitor/MonitorTray.h"

#include "gui/bridge/Text.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QTimer>

namespace qv::gui {
namespace {

constexpr int kIconSize = 64;
constexpr int kNoticeMilliseconds = 4000;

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

QIcon MonitorIcon(int AActiveSlot, bool AMousePresent) {
    return QIcon(DrawIcon(AActiveSlot, AMousePresent));
}

MonitorTray::MonitorTray() {
    FIcon.setContextMenu(&FMenu);
    connect(&FMenu, &QMenu::aboutToShow, this, [this] {
        if (FRules)
            FRules->MenuAboutToShow();
    });
    // A left click opens the menu as well: the icon has nothing else to do.
    connect(&FIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    FMenu.popup(QCursor::pos());
            });
}

void MonitorTray::Attach(TMonitorRules& ARules) {
    FRules = &ARules;
}

bool MonitorTray::TrayAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void MonitorTray::Refresh() {
    if (!FRules)
        return;
    const TMonitorView& view = FRules->View();
    FIcon.setIcon(MonitorIcon(view.ActiveSlot, view.MousePresent));
    FIcon.setToolTip(Q(view.ToolTip));
    FMenu.clear();
    for (const TMonitorMenuEntry& entry : view.Menu) {
        if (entry.Separator) {
            FMenu.addSeparator();
            continue;
        }
        QAction* action = FMenu.addAction(Q(entry.Text));
        action->setCheckable(entry.Checkable);
        action->setChecked(entry.Checked);
        action->setEnabled(entry.Enabled);
        action->setData(entry.Id);
        // The choice runs once the menu has let go of the action, since it
        // rebuilds the menu.
        const int id = entry.Id;
        connect(action, &QAction::triggered, this,
                [this, id] { QTimer::singleShot(0, this, [this, id] { FRules->Choose(id); }); });
    }
}

void MonitorTray::Notify(const TMonitorNotice& ANotice) {
    if (TrayAvailable() && FIcon.isVisible())
        FIcon.showMessage(Q(ANotice.Title), Q(ANotice.Text), QSystemTrayIcon::Information,
                          kNoticeMilliseconds);
}

void MonitorTray::Quit() {
    QCoreApplication::quit();
}

} // namespace qv::gui
