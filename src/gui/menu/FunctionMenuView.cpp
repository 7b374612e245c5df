/*
 * Draws every open level of a TuiMenuEx in one frameless popup widget and turns pointer and key
 * events into calls on the model. Each handler forwards to the model (MouseMove, MouseDown,
 * MouseUp, KeyDown, CloseMenu) and then calls ShowState. ShowState asks PlacePopups for each
 * level's global rectangle, sizes the widget to their union, masks it to their shapes and
 * repaints. PopupRect and ItemRect turn those stored rectangles into widget coordinates, and both
 * painting and HitTest use them, so what is drawn and what is hit agree. FFollowing marks a hide
 * or close the view is already making, so hideEvent and the model's OnMenuClose do not answer each
 * other.
 */
#include "gui/menu/FunctionMenuView.h"

#include "ui/MenuPlacement.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QtMath>

#include <algorithm>

namespace qv::gui {
namespace {

// Room at the right of an entry for the check mark and the sub-menu arrow.
constexpr double kMarkRoom = 34;
constexpr double kCheckSize = 14;

// Turns a menu brush into a QBrush for ARect. Gradient ends are fractions of the rectangle: StartX
// 0 and EndX 1 on a rectangle at left 10 and 100 wide run from x 10 to x 110.
QBrush BrushFor(const TMenuBrush& ABrush, const QRectF& ARect) {
    switch (ABrush.Kind) {
    case TMenuBrushKind::None:
        return Qt::NoBrush;
    case TMenuBrushKind::Solid:
        return QColor::fromRgba(ABrush.Colour);
    // A gradient leaves the switch and is built below it.
    case TMenuBrushKind::LinearGradient:
        break;
    }
    QLinearGradient gradient(ARect.left() + ABrush.StartX * ARect.width(),
                             ARect.top() + ABrush.StartY * ARect.height(),
                             ARect.left() + ABrush.EndX * ARect.width(),
                             ARect.top() + ABrush.EndY * ARect.height());
    for (const TGradientStop& stop : ABrush.Stops)
        gradient.setColorAt(stop.Offset, QColor::fromRgba(stop.Colour));
    return gradient;
}

// Text, check marks and arrows take a single colour, so any brush that is not Solid (none or a
// gradient) gives white.
QColor ColourOf(const TMenuBrush& ABrush) {
    return ABrush.Kind == TMenuBrushKind::Solid ? QColor::fromRgba(ABrush.Colour)
                                                : QColor(Qt::white);
}

// Falls back to the primary screen when no screen holds the point, for example the default
// QPoint() before a caller sets an opening point.
QScreen* ScreenAt(QPoint APoint) {
    QScreen* screen = QGuiApplication::screenAt(APoint);
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

// Qt::Popup makes the window take the input and close on a click outside it. Mouse tracking
// delivers moves without a pressed button, which hover needs, and StrongFocus lets ShowState's
// setFocus give the widget the keys.
FunctionMenuView::FunctionMenuView(TuiMenuEx& AMenu, QWidget* AOwner)
    : QWidget(AOwner, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      FMenu(AMenu) {
    setObjectName("uiMenuEx1");
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The model measures entry text with the same font PaintPopup draws with, so its widths match
    // the drawn text.
    FMenu.MeasureText = [](const std::string& AText, const TMenuParams& AParams) {
        return QFontMetricsF(ItemFont(AParams)).horizontalAdvance(QString::fromStdString(AText));
    };
    // The menu closes before an entry runs: the popup goes at once, so that a
    // window the entry opens is not behind it.
    FMenu.OnMenuClose = [this](TuiMenuItemsEx&) {
        // Skipped while FFollowing is set, because ShowState or hideEvent is then already hiding
        // the view or closing the model.
        if (!FMenu.IsMenuOpen() && isVisible() && !FFollowing)
            hide();
    };
    // Gives the model a ScreenHeight from the start, before any caller sets an opening point.
    SetOpeningPoint(QPoint());
}

QFont FunctionMenuView::ItemFont(const TMenuParams& AParams) {
    QFont font(QString::fromStdString(AParams.ItemFontFamily));
    font.setPointSizeF(AParams.ItemFontPoints);
    return font;
}

// The model's ScreenHeight is the available height (without panels) of the screen where the menu
// opens.
void FunctionMenuView::SetOpeningPoint(QPoint AGlobal) {
    FOpeningPoint = AGlobal;
    if (const QScreen* screen = ScreenAt(AGlobal))
        FMenu.ScreenHeight = screen->availableGeometry().height();
}

void FunctionMenuView::ShowState() {
    const std::vector<TMenuPopup>& popups = FMenu.Popups();
    // With nothing open the view drops its rectangles and hides. FFollowing around hide() stops
    // hideEvent from closing the model a second time.
    if (popups.empty()) {
        FRects.clear();
        if (isVisible()) {
            FFollowing = true;
            hide();
            FFollowing = false;
        }
        return;
    }
    const QRect screen = ScreenAt(FOpeningPoint)->availableGeometry();
    FRects.clear();
    // PlacePopups gets the screen's available area as doubles and returns one global rectangle per
    // level, in the order of popups.
    for (const TMenuRect& r :
         PlacePopups(popups, FOpeningPoint.x(), FOpeningPoint.y(),
                     {double(screen.x()), double(screen.y()), double(screen.width()),
                      double(screen.height())}))
        // Both edges rounded, so that a sub-menu placed at its parent's right
        // edge touches it without a gap or an overlap.
        FRects.emplace_back(QPoint(qRound(r.Left), qRound(r.Top)),
                            QPoint(qRound(r.Right()) - 1, qRound(r.Top + r.Height) - 1));
    // The widget covers the union of all popups. A top level at (100,100)-(299,399) and a sub-menu
    // at (300,150)-(499,249) give a widget at (100,100) that is 400 by 300. The mask, moved into
    // widget coordinates, leaves out the area neither popup covers.
    QRect all;
    for (const QRect& rect : FRects)
        all = all.united(rect);
    QRegion shape;
    for (const QRect& rect : FRects)
        shape += rect.translated(-all.topLeft());
    setGeometry(all);
    setMask(shape);
    // Keeps the key level among the open levels after a sub-menu closes: with 2 levels and
    // FKeyLevel 3 it becomes 1. popups is not empty here, so the upper bound is at least 0.
    FKeyLevel = std::clamp(FKeyLevel, 0, static_cast<int>(popups.size()) - 1);
    // A menu that is newly shown takes its keys at the top level.
    if (!isVisible()) {
        FKeyLevel = 0;
        show();
        setFocus();
    }
    update();
}

// An out-of-range level gives a null rectangle, which ItemRect takes to mean there is no such
// popup.
QRect FunctionMenuView::PopupRect(int ALevel) const {
    if (ALevel < 0 || static_cast<std::size_t>(ALevel) >= FRects.size())
        return {};
    return FRects[static_cast<std::size_t>(ALevel)].translated(-geometry().topLeft());
}

// Entries stack downward from the popup's top margin. With a margin of 4 and entries 20 high,
// entry 2 starts 4 + 20 + 20 = 44 below the box top. The result is rounded outward to whole pixels
// and clipped to the box.
QRect FunctionMenuView::ItemRect(int ALevel, int AIndex) const {
    const QRect box = PopupRect(ALevel);
    if (box.isNull())
        return {};
    const TMenuPopup& popup = FMenu.Popups()[static_cast<std::size_t>(ALevel)];
    if (AIndex < 0 || AIndex >= static_cast<int>(popup.Items.size()))
        return {};
    double top = box.top() + popup.Params->BGMargins.Top;
    for (int i = 0; i < AIndex; ++i)
        top += popup.Items[static_cast<std::size_t>(i)].Height;
    const double left = box.left() + popup.Params->BGMargins.Left;
    const double right = box.left() + box.width() - popup.Params->BGMargins.Right;
    return QRectF(left, top, right - left, popup.Items[static_cast<std::size_t>(AIndex)].Height)
        .toAlignedRect()
        .intersected(box);
}

// Tries the deepest level first, so where popups overlap the sub-menu wins. A point inside a popup
// but on no entry, such as its margin, gives that level with index -1.
std::pair<int, int> FunctionMenuView::HitTest(QPoint APoint) const {
    for (int level = static_cast<int>(FRects.size()) - 1; level >= 0; --level) {
        if (!PopupRect(level).contains(APoint))
            continue;
        const int count = static_cast<int>(FMenu.Popups()[static_cast<std::size_t>(level)].Items.size());
        for (int index = 0; index < count; ++index)
            if (ItemRect(level, index).contains(APoint))
                return {level, index};
        return {level, -1};
    }
    return {-1, -1};
}

// --- Drawing ---

void FunctionMenuView::paintEvent(QPaintEvent*) {
    // Levels are painted in order, so deeper ones come last and draw over earlier ones. The loop
    // is bounded by both sizes in case the model's popups changed after FRects was last set.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::vector<TMenuPopup>& popups = FMenu.Popups();
    for (std::size_t level = 0; level < popups.size() && level < FRects.size(); ++level)
        PaintPopup(painter, popups[level], PopupRect(static_cast<int>(level)));
}

void FunctionMenuView::PaintPopup(QPainter& APainter, const TMenuPopup& APopup,
                                  const QRect& ARect) const {
    const TMenuParams& p = *APopup.Params;
    APainter.save();
    APainter.setClipRect(ARect);
    APainter.fillRect(ARect, BrushFor(p.BGFill, ARect));
    APainter.setFont(ItemFont(p));
    // Finds the level from the popup's position in the model's vector, so APopup must be an
    // element of FMenu.Popups(), as paintEvent passes it.
    const int level = static_cast<int>(&APopup - FMenu.Popups().data());
    for (int i = 0; i < static_cast<int>(APopup.Items.size()); ++i) {
        const TMenuBoxItem& item = APopup.Items[static_cast<std::size_t>(i)];
        const QRectF box = ItemRect(level, i);
        if (box.isEmpty())
            continue;
        // The normal part under every entry, the over part under the one at
        // the pointer or the keys' selection, the down part under the pressed
        // one (and under the selected one where the selected state shows).
        APainter.fillRect(box, BrushFor(p.ItemNormalFill, box));
        const bool down = i == APopup.Pressed || (p.MenuShowSelectedState && item.IsSelected);
        // The down fill wins over the over fill, so a pressed entry under the pointer shows only
        // the down fill.
        if (down)
            APainter.fillRect(box, BrushFor(p.ItemDownFill, box));
        else if (i == APopup.Highlighted())
            APainter.fillRect(box, BrushFor(p.ItemOverFill, box));

        const TMenuMargins& pad = p.MenuTextPadding;
        // The text keeps out of the kMarkRoom at the right, so it does not run under the check
        // mark or the arrow.
        const QRectF text = box.adjusted(pad.Left, pad.Top, -pad.Right - kMarkRoom, -pad.Bottom);
        APainter.setPen(ColourOf(p.ItemFontFill));
        APainter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          QString::fromStdString(item.Text));

        if (item.ShowsCheckMark) {
            // The mark's box starts 2 pixels into the mark room and is centred on the entry's
            // middle; the three points of the stroke are offsets inside that box.
            const QPointF at(box.right() - kMarkRoom + 2, box.center().y() - kCheckSize / 2);
            QPainterPath mark(at + QPointF(2.5, 7.3));
            mark.lineTo(at + QPointF(5.7, 10.4));
            mark.lineTo(at + QPointF(11.5, 3.8));
            APainter.strokePath(mark, QPen(ColourOf(p.ItemCheckFill), 2.2, Qt::SolidLine,
                                           Qt::RoundCap, Qt::RoundJoin));
        }
        if (item.IsExtender) {
            // A filled triangle pointing right, with its tip 8 pixels from the entry's right edge,
            // 5 wide and 9 tall.
            const QPointF tip(box.right() - 8, box.center().y());
            QPainterPath arrow(tip);
            arrow.lineTo(tip + QPointF(-5, -4.5));
            arrow.lineTo(tip + QPointF(-5, 4.5));
            arrow.closeSubpath();
            APainter.fillPath(arrow, ColourOf(p.ItemExtenderFill));
        }
    }
    // Restoring drops this popup's clip and font, so the next popup starts from the painter's
    // earlier state.
    APainter.restore();
}

// --- The pointer and the keys ---

void FunctionMenuView::LeaveLevelsBut(int ALevel) {
    // Tells the model the pointer has left every level except ALevel, but only for levels that
    // still have a hovered entry. Passing -1 clears every level.
    const std::vector<TMenuPopup>& popups = FMenu.Popups();
    for (int level = 0; level < static_cast<int>(popups.size()); ++level)
        if (level != ALevel && popups[static_cast<std::size_t>(level)].Hover >= 0)
            FMenu.MouseMove(level, -1);
}

void FunctionMenuView::mouseMoveEvent(QMouseEvent* AEvent) {
    // position() is in widget coordinates, the same ones PopupRect and ItemRect use.
    const auto [level, index] = HitTest(AEvent->position().toPoint());
    LeaveLevelsBut(level);
    if (level >= 0) {
        FMenu.MouseMove(level, index);
        const std::vector<TMenuPopup>& popups = FMenu.Popups();
        // An entry without sub-entries gives its popup the keys.
        if (index >= 0 && !popups[static_cast<std::size_t>(level)].Items[static_cast<std::size_t>(index)].IsExtender)
            FKeyLevel = level;
    }
    // Runs after every move, because a hover may make the model open or close sub-menus.
    ShowState();
}

void FunctionMenuView::mousePressEvent(QMouseEvent* AEvent) {
    const auto [level, index] = HitTest(AEvent->position().toPoint());
    if (level < 0) {
        FMenu.CloseMenu(); // a click beside the menu closes it
        ShowState();
        return;
    }
    // Other buttons, and presses on a popup's margin, change nothing and leave the menu open.
    if (AEvent->button() != Qt::LeftButton || index < 0)
        return;
    // The release goes to the level that was pressed, not to the one under the pointer at release.
    // -1 means no press is in progress.
    FPressLevel = level;
    FMenu.MouseDown(level, index);
    ShowState();
}

void FunctionMenuView::mouseReleaseEvent(QMouseEvent* AEvent) {
    if (AEvent->button() != Qt::LeftButton || FPressLevel < 0)
        return;
    // The press is cleared before MouseUp, so a later release without a new press is ignored.
    const int level = FPressLevel;
    FPressLevel = -1;
    FMenu.MouseUp(level); // may run the entry, which may open a window
    ShowState();
}

void FunctionMenuView::keyPressEvent(QKeyEvent* AEvent) {
    // Keys go to FKeyLevel, the level last hovered on an entry without sub-entries, as clamped by
    // ShowState.
    const int level = FKeyLevel;
    switch (AEvent->key()) {
    case Qt::Key_Escape:
        FMenu.CloseMenu();
        break;
    case Qt::Key_Home:
        FMenu.KeyDown(level, TMenuKey::Home);
        break;
    case Qt::Key_End:
        FMenu.KeyDown(level, TMenuKey::End);
        break;
    case Qt::Key_Left:
        FMenu.KeyDown(level, TMenuKey::Left);
        break;
    case Qt::Key_Up:
        FMenu.KeyDown(level, TMenuKey::Up);
        break;
    case Qt::Key_Right:
        FMenu.KeyDown(level, TMenuKey::Right);
        break;
    case Qt::Key_Down:
        FMenu.KeyDown(level, TMenuKey::Down);
        break;
    default: {
        // Any other key searches by character, using only the first code point of the typed text.
        // Empty or non-printable text returns at once, without ShowState.
        const QList<uint> text = AEvent->text().toUcs4();
        if (text.isEmpty() || !QChar::isPrint(static_cast<char32_t>(text.front())))
            return;
        FMenu.KeyDown(level, TMenuKey::Character, static_cast<char32_t>(text.front()));
        break;
    }
    }
    AEvent->accept();
    ShowState();
}

void FunctionMenuView::leaveEvent(QEvent* AEvent) {
    QWidget::leaveEvent(AEvent);
    // Leaving the widget clears every hover, so no entry stays lit. update repaints without
    // placing the popups again.
    LeaveLevelsBut(-1);
    update();
}

void FunctionMenuView::hideEvent(QHideEvent* AEvent) {
    QWidget::hideEvent(AEvent);
    // Closed by the system (a click outside): the model closes too.
    if (!FFollowing && FMenu.IsMenuOpen()) {
        // FFollowing is set while the model closes, so its OnMenuClose does not call hide on a
        // widget that is already hiding.
        FFollowing = true;
        FMenu.CloseMenu();
        FFollowing = false;
    }
}

} // namespace qv::gui
