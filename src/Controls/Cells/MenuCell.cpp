/*
 * Lets a row be dragged left to uncover a strip of buttons. A pan the delegate allows creates the
 * strip on its first leftward move, and the release animates the content to its open or resting
 * place. Opening also lays a ShadowView over the table, which reports touches back through
 * canDismissForTouchPoint and dismissAtTouchPoint. The latter may pick a button and ends in reset,
 * which drops the cover and slides the content back; the strip is freed when that slide ends. The
 * delegate is a plain pointer and must stay valid while set.
 */
#include "Controls/Cells/MenuCell.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ViewUtilities.h"

#include <cmath>

MenuCell::MenuCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    swipeInit();
}

MenuCell::~MenuCell()
{
    // The cover belongs to the table's parent and can outlive the row, so its pointer back to this
    // row has to be cleared.
    if (m_shadowView)
        m_shadowView->dismiss();
}

void MenuCell::swipeInit()
{
    platform::setBackgroundColor(contentView(), Qt::white);
    panGestureRecognizer();
}

platform::PanGestureRecognizer *MenuCell::panGestureRecognizer()
{
    if (!m_panGestureRecognizer) {
        // On the cell rather than its content view: a press the content view leaves to the cell
        // is then still seen by the recognizer, whichever of the two takes it.
        m_panGestureRecognizer = new platform::PanGestureRecognizer(this);
        m_panGestureRecognizer->setShouldBegin([this](platform::GestureRecognizer &) { return shouldBeginPan(); });
        m_panGestureRecognizer->setAction([this](platform::GestureRecognizer &recognizer) {
            panGestureRecognizerHandler(static_cast<platform::PanGestureRecognizer &>(recognizer));
        });
    }
    return m_panGestureRecognizer;
}

platform::TableView *MenuCell::tableView() const
{
    return m_delegate ? m_delegate->tableView() : nullptr;
}

std::optional<platform::IndexPath> MenuCell::indexPath() const
{
    platform::TableView *table = tableView();
    return table ? table->indexPathForCell(this) : std::nullopt;
}

double MenuCell::contentCenterX() const
{
    // QRect::center would round to whole pixels: for a content view 375 wide it gives 187, where
    // this gives 187.5.
    return QRectF(contentView()->geometry()).center().x();
}

void MenuCell::setContentCenterX(double x)
{
    QWidget *content = contentView();
    content->move(int(std::lround(x - content->width() / 2.0)), content->y());
}

bool MenuCell::shouldBeginPan()
{
    platform::TableView *table = tableView();
    const std::optional<platform::IndexPath> path = indexPath();
    // A table implies a delegate, since tableView() gets the one from the other.
    if (!table || !path || !m_delegate->canShowMenuAtIndexPath(table, *path))
        return false;
    // Mostly vertical drags belong to the list.
    const QPointF t = m_panGestureRecognizer->pendingTranslation();
    return std::abs(t.x()) > std::abs(t.y());
}

void MenuCell::panGestureRecognizerHandler(platform::PanGestureRecognizer &recognizer)
{
    using State = platform::GestureRecognizer::State;
    const double t = recognizer.translationInView(this).x();
    switch (recognizer.state()) {
    case State::Began:
    case State::Changed:
        // The content follows the finger to the left without a limit; rightward moves nothing.
        if (t < 0) {
            willTransitionToRight();
            // m_currentX stays fixed during the drag, so t has to be the whole distance since the
            // drag began, not the last step.
            setContentCenterX(m_currentX + t);
        }
        break;
    case State::Ended: {
        const double v = recognizer.velocityInView(this).x();
        const double half = m_menuCellView ? m_menuCellView->width() / 2.0 : 0;
        // With a strip 160 wide, a leftward drag of 90 opens it even when released at rest, and a
        // drag of 10 opens it at a velocity of -50. Without a strip, as when the delegate gave no
        // items, the row slides back.
        if (m_menuCellView && (v <= kOpenVelocity || std::abs(t) > half))
            showMenuView();
        else
            hideMenuView();
        break;
    }
    default:
        break;
    }
}

void MenuCell::willTransitionToRight()
{
    // Called on every leftward move of a drag; only the first one builds the strip.
    if (m_menuCellView)
        return;
    platform::TableView *table = tableView();
    const std::optional<platform::IndexPath> path = indexPath();
    if (!table || !path)
        return;
    table->deselectRowAtIndexPath(*path, false);
    const std::optional<QList<MenuCellItem>> items = m_delegate->menuItemsAtIndexPath(table, *path);
    if (!items)
        return;
    m_menuCellView = new MenuCellView(*items, this);
    // MenuCellView::width hides QWidget's and sums the labels, so it is right before the strip has
    // a geometry. A strip of 160 in a row 375 wide starts at x 215.
    const double w = m_menuCellView->width();
    m_menuCellView->setGeometry(QRectF(width() - w, 0, w, height()).toRect());
    m_menuCellView->show();
    // Behind the content view, which slides off it.
    m_menuCellView->lower();
}

void MenuCell::addShadowView()
{
    platform::TableView *table = tableView();
    if (!table || !table->parentWidget())
        return;
    if (m_shadowView)
        m_shadowView->dismiss();
    // A sibling of the table rather than its child, so the table's geometry can be used as it is
    // and scrolling does not move the cover.
    m_shadowView = new ShadowView(table->parentWidget());
    m_shadowView->setGeometry(table->geometry());
    m_shadowView->setDelegate(this);
    m_shadowView->show();
    m_shadowView->raise();
}

void MenuCell::showMenuView()
{
    addShadowView();
    const double from = contentCenterX();
    // With a resting centre of 187.5 and a strip of 160 the content stops at 27.5.
    const double to = m_originalCenter.x() - (m_menuCellView ? m_menuCellView->width() : 0);
    // The slide goes on after this method returns, and the row may be deleted meanwhile.
    QPointer<MenuCell> self(this);
    platform::Animation::animateSteps(
        this, 0.25, platform::Animation::Curve::EaseOut,
        [self, from, to](double t) {
            if (self)
                self->setContentCenterX(from + (to - from) * t);
        },
        [self](bool) {
            if (self)
                self->didShowMenuView();
        });
}

void MenuCell::hideMenuView()
{
    const double from = contentCenterX();
    const double to = m_originalCenter.x();
    QPointer<MenuCell> self(this);
    platform::Animation::animateSteps(
        this, 0.25, platform::Animation::Curve::EaseOut,
        [self, from, to](double t) {
            if (self)
                self->setContentCenterX(from + (to - from) * t);
        },
        [self](bool) {
            if (self)
                self->didHideMenuView();
        });
}

void MenuCell::didShowMenuView()
{
    m_currentX = float(contentCenterX());
}

void MenuCell::didHideMenuView()
{
    m_currentX = float(contentCenterX());
    if (m_menuCellView) {
        m_menuCellView->hide();
        m_menuCellView->deleteLater();
        // Cleared so that the next drag asks the delegate for its items again.
        m_menuCellView = nullptr;
    }
}

void MenuCell::reset()
{
    if (m_shadowView) {
        // It may be handling the very touch that closes it.
        m_shadowView->dismiss();
        m_shadowView = nullptr;
    }
    hideMenuView();
}

quint64 MenuCell::indexOfSelectedButtonAtTouchPoint(const QPointF &point) const
{
    if (!m_menuCellView || !m_shadowView)
        return kNotFound;
    const QList<QRectF> frames = m_menuCellView->rects();
    for (qsizetype i = 0; i < frames.size(); ++i) {
        // From the strip to the cell, then through global coordinates to the cover, where the
        // point was measured.
        const QRectF inCell = frames.at(i).translated(m_menuCellView->pos());
        const QPointF topLeft = m_shadowView->mapFromGlobal(mapToGlobal(inCell.topLeft()));
        if (QRectF(topLeft, inCell.size()).contains(point))
            return quint64(i);
    }
    return kNotFound;
}

bool MenuCell::canDismissForTouchPoint(const QPointF &point)
{
    if (!m_menuCellView || !m_shadowView)
        return true;
    const QRectF strip = m_menuCellView->geometry();
    const QPointF topLeft = m_shadowView->mapFromGlobal(mapToGlobal(strip.topLeft()));
    // A press on the strip must not close the menu, because the button is picked at the release.
    return !QRectF(topLeft, strip.size()).contains(point);
}

void MenuCell::dismissAtTouchPoint(const QPointF &point, bool isTouchEnd)
{
    if (isTouchEnd) {
        const quint64 index = indexOfSelectedButtonAtTouchPoint(point);
        platform::TableView *table = tableView();
        const std::optional<platform::IndexPath> path = indexPath();
        if (index != kNotFound && table && path)
            m_delegate->didSelectMenuAtIndex(table, index, *path);
    }
    // Comes last because it clears m_shadowView, without which indexOfSelectedButtonAtTouchPoint
    // finds nothing.
    reset();
}

void MenuCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    m_originalCenter = QRectF(contentView()->geometry()).center();
    m_currentX = float(m_originalCenter.x());
    // An open menu survives a relayout.
    if (m_menuCellView)
        setContentCenterX(m_originalCenter.x() - m_menuCellView->width());
}
