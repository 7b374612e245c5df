// The drawn function menu: one popup window that shows every open level of
// a TuiMenuEx side by side, drawn with the menu's parameters (brushes, item
// font, sizes), and hands the pointer and keys to the menu model. The popups
// go where the model's placement puts them, always on the screen.
#pragma once

#include "ui/uiMenuEx.h"

#include <QFont>
#include <QWidget>

#include <utility>
#include <vector>

namespace qv::gui {

class FunctionMenuView final : public QWidget {
    Q_OBJECT
public:
    FunctionMenuView(TuiMenuEx& AMenu, QWidget* AOwner);

    // Where the top level opens next, in global coordinates.
    void SetOpeningPoint(QPoint AGlobal);
    // Shows what the model has open, or hides.
    void ShowState();
    // Level ALevel's popup and its entry AIndex, in this widget's coordinates.
    QRect PopupRect(int ALevel) const;
    QRect ItemRect(int ALevel, int AIndex) const;
    // The item font of a parameter set.
    static QFont ItemFont(const TMenuParams& AParams);

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void leaveEvent(QEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

private:
    // The level and entry at a point of this widget; -1, -1 for none.
    std::pair<int, int> HitTest(QPoint APoint) const;
    void LeaveLevelsBut(int ALevel);
    void PaintPopup(QPainter& APainter, const TMenuPopup& APopup, const QRect& ARect) const;

    TuiMenuEx& FMenu;
    QPoint FOpeningPoint;
    std::vector<QRect> FRects; // per level, global
    int FPressLevel = -1;
    int FKeyLevel = 0; // the level that takes the keys
    bool FFollowing = false;
};

} // namespace qv::gui
