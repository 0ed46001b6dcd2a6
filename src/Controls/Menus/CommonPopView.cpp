/*
 * Slides a content widget in from one edge of a container and out again. The content's position is
 * always treated as m_base, a spot just outside the chosen edge, plus m_translation, the movement
 * so far. showInView sets the base and animates the translation by inwardMove(); dismissing
 * subtracts the same kind of move, then detaches the popup and runs the callbacks. The backdrop
 * tap and the swipe both end in that dismissal.
 */
#include "Controls/Menus/CommonPopView.h"

#include "Base/Helpers/Interpolation.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Popups/QXPopupView.h"
#include "Platform/UI/GestureRecognizer.h"

#include <algorithm>
#include <cmath>

using platform::Animation;
using platform::GestureRecognizer;
using platform::SwipeGestureRecognizer;

CommonPopView::CommonPopView(QWidget *parent)
    : QWidget(parent)
{
    m_backView = new QXPopupBackdrop(this);
    m_backView->setColor(Qt::black);
    m_backView->setAlpha(m_alpha);
    m_backView->setGeometry(rect());
    auto *tap = new platform::TapGestureRecognizer(m_backView);
    tap->setAction([this](GestureRecognizer &recognizer) {
        if (recognizer.state() == GestureRecognizer::State::Recognized)
            removeSelfAnimation();
    });
}

void CommonPopView::setContentView(QWidget *contentView)
{
    if (m_contentView == contentView)
        return;
    m_contentView = contentView;
    if (contentView) {
        contentView->setParent(this);
        // Reparenting hides a widget, so it needs show(); raise() keeps it above the backdrop made
        // in the constructor.
        contentView->show();
        contentView->raise();
    }
}

void CommonPopView::setAlpha(double alpha)
{
    m_alpha = alpha;
    m_backView->setAlpha(alpha);
}

void CommonPopView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_backView->setGeometry(rect());
}

void CommonPopView::setTranslation(const QPointF &translation)
{
    m_translation = translation;
    if (m_contentView) {
        // Rounds the sum, not its parts, so the fractions of base and movement do not add two
        // errors. Base (50, -200) with translation (0, 120) puts the content at (50, -80).
        const QPointF at = m_base + translation;
        m_contentView->move(int(std::lround(at.x())), int(std::lround(at.y())));
    }
}

QPointF CommonPopView::inwardMove() const
{
    if (!m_contentView)
        return {};
    const double w = m_contentView->width(), h = m_contentView->height();
    // The extra distance from flush to centred. In a popup 800 high, a 200-high content from the
    // top moves 200 as a drawer, ending at y = 0, or 200 + 300 = 500 when docked to the centre,
    // ending at y = 300. From the bottom it starts at 800 and moves -200 to 600, or -500 to 300.
    const double dx = m_dockCenter ? width() / 2.0 - w / 2.0 : 0;
    const double dy = m_dockCenter ? height() / 2.0 - h / 2.0 : 0;
    switch (m_direction) {
    case Top:
        return QPointF(0, h + dy);
    case Left:
        return QPointF(w + dx, 0);
    case Bottom:
        return QPointF(0, -(h + dy));
    case Right:
        return QPointF(-(w + dx), 0);
    default:
        return {};
    }
}

void CommonPopView::showInView(QWidget *container)
{
    if (!container)
        return;
    m_dismissing = false;
    setParent(container);
    // Must come before the placement below, which reads width() and height() as the container's
    // size.
    setGeometry(container->rect());
    m_backView->setAlpha(m_alpha);
    show();
    raise();

    // The swipe that takes the content back out the way it came in.
    if (!m_swipeAttached) {
        // One recogniser serves the popup's whole life and takes its direction at the first show,
        // so call setDirection before that.
        m_swipeAttached = true;
        auto *swipe = new SwipeGestureRecognizer(this);
        switch (m_direction) {
        case Top:
            swipe->setDirection(SwipeGestureRecognizer::Direction::Up);
            break;
        case Left:
            swipe->setDirection(SwipeGestureRecognizer::Direction::Left);
            break;
        case Bottom:
            swipe->setDirection(SwipeGestureRecognizer::Direction::Down);
            break;
        case Right:
            swipe->setDirection(SwipeGestureRecognizer::Direction::Right);
            break;
        default:
            break;
        }
        swipe->setAction([this](GestureRecognizer &recognizer) {
            if (recognizer.state() == GestureRecognizer::State::Recognized)
                removeSelfAnimation();
        });
    }

    // Without content the popup still shows its backdrop and can be dismissed; there is just
    // nothing to slide.
    if (!m_contentView)
        return;
    const double w = m_contentView->width(), h = m_contentView->height();
    const double cw = width(), ch = height();
    // Placed just outside its edge; the movement so far stays, as a transform would.
    const QPointF current = QPointF(m_contentView->pos()) - m_translation;
    switch (m_direction) {
    case Top:
        // Centred across the direction of travel, but never at a negative offset: content 400 wide
        // in a 300-wide popup would start at -50, and is held at 0 so its left edge stays in view.
        m_base = QPointF(std::max((cw - w) / 2, 0.0), -h);
        break;
    case Left:
        m_base = QPointF(-w, std::max((ch - h) / 2, 0.0));
        break;
    case Bottom:
        m_base = QPointF(std::max((cw - w) / 2, 0.0), ch);
        break;
    case Right:
        m_base = QPointF(cw, std::max((ch - h) / 2, 0.0));
        break;
    default:
        m_base = current;
        break;
    }
    m_contentView->raise();
    setTranslation(m_translation);
    // Both ends are fixed before the animation starts, because each step overwrites m_translation.
    const QPointF from = m_translation, to = m_translation + inwardMove();
    MenuSupport::animate(this, kDuration, Animation::Curve::EaseInOut,
                         [=, this](double t) { setTranslation(Interpolation::lerp(from, to, t)); });
}

void CommonPopView::dismissViewWithCompleteActionBlock(std::function<void()> block)
{
    // A call during a running dismissal returns at once and its block is not run; showInView
    // clears the flag.
    if (m_dismissing)
        return;
    m_dismissing = true;
    const QPointF from = m_translation, to = m_translation - inwardMove();
    MenuSupport::animate(this, kDuration, Animation::Curve::EaseInOut,
                         [=, this](double t) { setTranslation(Interpolation::lerp(from, to, t)); },
                         [this, block](bool) {
                             hide();
                             setParent(nullptr);
                             // Deletion waits for the event loop, so m_actionBeforeRemove can
                             // still be read below. Both callbacks run with the popup already
                             // hidden and out of its container, the stored action first and then
                             // the caller's block.
                             deleteLater();
                             if (m_actionBeforeRemove)
                                 m_actionBeforeRemove();
                             if (block)
                                 block();
                         });
}
