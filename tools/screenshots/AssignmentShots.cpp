/*
 * Drives the main window's rules to put the button assignment on screen, then saves what shows.
 * SaveFunctionMenu shows page 0, opens the menu of the button at index 1 from that button's
 * centre, and moves through its entries. It then grabs the window, paints the menu's own window
 * over that picture, and closes the menu. SaveCaptureWindows shows each key capture window as a
 * child of the main window and grabs it. Both call Settle before each grab and Save for each file,
 * so a failed write is reported and the result goes false.
 */
#include "AssignmentShots.h"

#include "device/KeyTables.h"
#include "device/VirtualKeys.h"
#include "gui/assign/AssignmentArea.h"
#include "gui/capture/KeyCaptureWindow.h"
#include "gui/main/MainPage.h"
#include "gui/main/MainWindow.h"
#include "gui/menu/FunctionMenuView.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <iostream>

namespace qv::shots {

// Five passes of the event loop let the pending layout, show and paint events land before a grab.
void Settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

bool Save(const QPixmap& APicture, const QString& AFile) {
    if (APicture.save(AFile))
        return true;
    std::cerr << "quorvane-screenshots: cannot write " << AFile.toStdString() << '\n';
    return false;
}

bool SaveFunctionMenu(gui::MainWindow& AWindow, const QString& AFile) {
    TMainWindowRules& rules = AWindow.Rules();
    rules.ShowPage(0);
    Settle();
    auto* area = AWindow.findChild<gui::AssignmentArea*>();
    QPushButton* button = area->Button(1);
    gui::FunctionMenuView& view = area->MenuView();
    // The view needs its opening point before the rules open the menu, so that the menu is placed
    // at the button's middle.
    view.SetOpeningPoint(button->mapToGlobal(QPoint(button->width() / 2, button->height() / 2)));
    rules.Assignment().BtnSet1Click(1);
    TuiMenuEx& menu = rules.Assignment().Menu();
    menu.MouseMove(0, 7); // "Basic"
    menu.MouseMove(0, -1);
    menu.MouseMove(1, 2);
    // The moves above change only the rules' menu; ShowState brings the view in line with them
    // before the grab.
    view.ShowState();
    Settle();
    // The menu is a window of its own: drawn onto the window's picture where
    // it stands on the screen.
    QPixmap picture = AWindow.grab();
    {
        QPainter painter(&picture);
        // Both geometries are on the screen, so their difference places the menu on the window's
        // picture. A menu at (500, 300) over a window at (400, 200) is drawn at (100, 100). The
        // painter's scope ends before the picture is saved.
        painter.drawPixmap(view.geometry().topLeft() - AWindow.geometry().topLeft(), view.grab());
    }
    menu.CloseMenu();
    view.ShowState();
    return Save(picture, AFile);
}

bool SaveCaptureWindows(gui::MainWindow& AWindow, gui::HookFactory& AHooks, const QString& AStem) {
    bool ok = true;
    {
        // Each window lives only in its own block, so the first is gone before the second is
        // shown.
        gui::SingleKeyWindow single({kVirtualKeyLeftControl, 0}, AHooks, &AWindow);
        single.show();
        Settle();
        ok &= Save(single.grab(), AStem + "-singlekey.png");
    }
    {
        gui::ComboKeyWindow combo({kVirtualKeyF10, 0, 0, 0, kModifierCtrl | kModifierShift}, AHooks,
                                  &AWindow);
        combo.show();
        Settle();
        ok &= Save(combo.grab(), AStem + "-combokey.png");
    }
    return ok;
}

} // namespace qv::shots
