#include "gui/monitor/MonitorTray.h"

#include "gui/bridge/Text.h"
#include "gui/monitor/MonitorIconFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTimer>

namespace qv::gui {
namespace {

constexpr int kNoticeMilliseconds = 4000;

} // namespace

QIcon MonitorIcon(int AActiveSlot, bool AMousePresent) {
    QFile file(QStringLiteral(":/monitor/") + MonitorIconName(AActiveSlot, AMousePresent));
    const QByteArray pixels = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (pixels.size() != kMonitorIconBytes)
        return {}; // compiled in by the build: cannot happen
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), kMonitorIconSize,
                       kMonitorIconSize, kMonitorIconSize * 4, kMonitorIconFormat);
    return QIcon(QPixmap::fromImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
}

MonitorTray::MonitorTray() {
    FMenu.setSeparatorsCollapsible(true);
    FAnchor = FMenu.addSeparator();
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
    // A new picture only when it changes: every setIcon sends it to the tray
    // host again, and the menu refreshes the view each time it opens.
    const std::pair picture{view.ActiveSlot, view.MousePresent};
    if (picture != FPicture) {
        FIcon.setIcon(MonitorIcon(view.ActiveSlot, view.MousePresent));
        FPicture = picture;
    }
    FIcon.setToolTip(Q(view.ToolTip));
    std::vector<int> shape;
    for (const TMonitorMenuEntry& entry : view.Menu)
        shape.push_back(entry.Separator ? 0 : entry.Id);
    // The same entries: changed in place, so that the actions others hold
    // on to (the anchor's neighbours) and an open menu stay as they are.
    if (shape != FShape) {
        RebuildActions(view.Menu);
        FShape = std::move(shape);
    }
    for (std::size_t i = 0; i < FOwn.size(); ++i) {
        const TMonitorMenuEntry& entry = view.Menu[i];
        if (entry.Separator)
            continue;
        QAction* action = FOwn[i];
        action->setText(Q(entry.Text));
        action->setCheckable(entry.Checkable);
        action->setChecked(entry.Checked);
        action->setEnabled(entry.Enabled);
    }
}

void MonitorTray::RebuildActions(const std::vector<TMonitorMenuEntry>& AMenu) {
    for (QAction* action : FOwn) {
        FMenu.removeAction(action);
        action->deleteLater();
    }
    FOwn.clear();
    // What is left is the anchor and the entries others put before it: the
    // entries up to "Open configuration" go in front of them, the rest after.
    QAction* front = FMenu.actions().value(0, FAnchor);
    bool afterAnchor = false;
    for (const TMonitorMenuEntry& entry : AMenu) {
        if (!entry.Separator && entry.Id == kMonitorMenuOpenConfiguration)
            afterAnchor = true;
        auto* action = new QAction(&FMenu);
        action->setSeparator(entry.Separator);
        if (!entry.Separator) {
            // The choice runs once the menu has let go of the action, since
            // it may change the menu.
            const int id = entry.Id;
            connect(action, &QAction::triggered, this, [this, id] {
                QTimer::singleShot(0, this, [this, id] { FRules->Choose(id); });
            });
        }
        if (afterAnchor)
            FMenu.addAction(action);
        else
            FMenu.insertAction(front, action);
        FOwn.push_back(action);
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
