/*
 * Turns pulling a scroll view past its top into a refresh. The first drag saves the resting
 * insets, scrolling turns the distance beyond them into a progress from 0 to 1, and the progress
 * chooses the state. Letting go at full progress holds the top open and tells the delegate;
 * refreshControlDidFinishedLoading later animates the insets back. VBSunRefreshControl keeps this
 * flow but shows a rising sun instead of logo and text, while DragSunTableHeaderView_ot draws the
 * same sun and has its state set from outside.
 */
#include "Controls/Lists/VBRefreshControl.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ScrollView.h"

#include <QLabel>
#include <cmath>

namespace {

QString refreshText(const char *key)
{
    return KRLocalizedString(QString::fromLatin1(key), QStringLiteral("RefreshLocalizable"));
}

// Moves insets (and optionally the offset) over the refresh animation.
void animateInsets(platform::ScrollView *scrollView, const QMarginsF &target, std::optional<QPointF> offset,
                   std::function<void(bool)> completion = {})
{
    const QMarginsF from = scrollView->contentInset();
    const QPointF fromOffset = scrollView->contentOffset();
    // The view may be destroyed in mid-animation, so each step checks it again.
    QPointer<platform::ScrollView> weak(scrollView);
    platform::Animation::animateSteps(
        scrollView, VBRefreshControl::kAnimationDuration, platform::Animation::Curve::EaseOut,
        [weak, from, target, fromOffset, offset](double t) {
            if (!weak)
                return;
            // Steps blend from the starting values: halfway, at t = 0.5, a top inset going from 64
            // to 0 is 32.
            weak->setContentInset(from + (target - from) * t);
            if (offset)
                weak->setContentOffset(fromOffset + (*offset - fromOffset) * t);
        },
        std::move(completion));
}

} // namespace

VBRefreshControl::VBRefreshControl(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame.toRect());
    prePareSubViews();
}

// For subclasses with views of their own: m_container stays unset, and the methods that lay out
// the standard views return early.
VBRefreshControl::VBRefreshControl(const QRectF &frame, QWidget *parent, NoSubviews) : QWidget(parent)
{
    setGeometry(frame.toRect());
}

void VBRefreshControl::prePareSubViews()
{
    m_container = new QWidget(this);
    m_logo = new platform::ImageView(Icons::image(IconId::AppLogo, 30), m_container);
    m_logo->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_indicator = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, m_container);
    m_stateLabel = new QLabel(m_container);
    m_stateLabel->setFont(KitStyle::font(FontRole::Detail));
    m_stateLabel->setAlignment(Qt::AlignCenter);
    m_stateLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::TextInk)));
    layoutBaseViews();
    setRefreshState(Resting);
    m_maxHeight = 64;
}

void VBRefreshControl::layoutBaseViews()
{
    if (!m_container)
        return;
    const double w = width();
    // The 64-high band holds logo and spinner in the same spot, 7 to 37, as one of them shows at a
    // time, and the text from 37 to 57.
    m_container->setGeometry(QRectF(0, (height() - 64) / 2.0, w, 64).toRect());
    m_logo->setGeometry(QRectF((w - 30) / 2, 7, 30, 30).toRect());
    m_indicator->setGeometry(QRectF((w - 30) / 2, 7, 30, 30).toRect());
    m_stateLabel->setGeometry(QRectF(0, 37, w, 20).toRect());
}

void VBRefreshControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Skipped during a refresh, because it would centre the band and take it away from the
    // pulled-open gap.
    if (m_state != Refreshing)
        layoutBaseViews();
}

void VBRefreshControl::setRefreshState(unsigned state)
{
    m_state = state;
    if (!m_container)
        return;
    m_logo->setVisible(state != Refreshing);
    m_indicator->setVisible(state == Refreshing);
    if (state == Refreshing)
        m_indicator->startAnimating();
    else
        m_indicator->stopAnimating();
    const char *key = state == Pulling ? "drag_update" : state == Refreshing ? "updating" : "release_update";
    m_stateLabel->setText(refreshText(key));
}

void VBRefreshControl::setProgress(float progress)
{
    m_progress = progress;
    // Exact comparison works because refreshControlDidScroll clamps to precisely 0 and 1; a value
    // outside that range changes no state.
    if (progress == 0)
        setRefreshState(Resting);
    else if (progress == 1)
        setRefreshState(ReleaseToRefresh);
    else if (progress > 0 && progress < 1)
        setRefreshState(Pulling);
}

void VBRefreshControl::refreshControlWillBeginScroll(platform::ScrollView *scrollView)
{
    m_beginScroll = true;
    // Saved once, so a drag during a refresh does not take the widened insets for the resting
    // ones.
    if (!m_isSetInsets) {
        m_isSetInsets = true;
        m_originalInsets = scrollView->contentInset();
    }
}

void VBRefreshControl::refreshControlDidScroll(platform::ScrollView *scrollView)
{
    if (!m_beginScroll)
        return;
    // p is the distance from the resting top, negative while pulled. With a top inset of 20 and an
    // offset of -52, p = -32 and the progress is 32 / 64 = 0.5.
    const float p = float(scrollView->contentOffset().y() + m_originalInsets.top());
    if (m_state != Refreshing)
        setProgress(std::max(0.0f, std::min(-p / m_maxHeight, 1.0f)));
    layoutRefreshAtOffsetY(p);
}

// Up to a pull of 64 the band sits at the control's bottom edge; beyond that it is centred in the
// opened gap. With h = 600, a pull of 100 gives 600 - 100 + 18 = 518, and a pull of 30 is capped
// at 536.
void VBRefreshControl::layoutRefreshAtOffsetY(float d)
{
    if (!m_container)
        return;
    const double h = height();
    const double ad = std::fabs(d);
    const double y = std::min(h - ad + (ad - 64) / 2, h - 64);
    m_container->move(m_container->x(), int(std::lround(y)));
}

void VBRefreshControl::refreshControlDidEndDragging(platform::ScrollView *scrollView)
{
    if (m_state != ReleaseToRefresh)
        return;
    // Set before the insets move, so that scroll events caused by the animation no longer change
    // the state.
    setRefreshState(Refreshing);
    QMarginsF inset = scrollView->contentInset();
    inset.setTop(m_originalInsets.top() + m_maxHeight);
    animateInsets(scrollView, inset, std::nullopt);
    if (m_delegate)
        m_delegate->refreshControlDidTriggerRefresh(this);
}

// Starts a refresh from code instead of a drag. The current insets become the ones restored at the
// end, and top and bottom are added to them: a top of 64 over an inset of 20 gives an inset of 84
// and an offset of -84.
void VBRefreshControl::refreshControlDidStartLoading(platform::ScrollView *scrollView, float top, float bottom)
{
    const QMarginsF old = scrollView->contentInset();
    m_originalInsets = old;
    m_isSetInsets = true;
    setProgress(1);
    setRefreshState(Refreshing);
    const QMarginsF inset(old.left(), top + old.top(), old.right(), bottom + old.bottom());
    animateInsets(scrollView, inset, QPointF(scrollView->contentOffset().x(), -(top + old.top())));
    layoutRefreshAtOffsetY(-m_maxHeight);
    if (m_delegate)
        m_delegate->refreshControlDidTriggerRefresh(this);
}

void VBRefreshControl::refreshControlDidFinishedLoading(platform::ScrollView *scrollView)
{
    if (!m_isSetInsets) {
        m_originalInsets = scrollView->contentInset();
        m_isSetInsets = true;
    }
    // A table still scrolled into the refresh band goes back to its resting top with the insets,
    // else it would stay that far down until the next drag.
    std::optional<QPointF> offset;
    // While the user is dragging, the offset is left alone and just the insets move.
    if (!scrollView->isDragging() && scrollView->contentOffset().y() < -m_originalInsets.top())
        offset = QPointF(scrollView->contentOffset().x(), -m_originalInsets.top());
    // The control may be gone before the animation ends.
    QPointer<VBRefreshControl> self(this);
    animateInsets(scrollView, m_originalInsets, offset, [self](bool) {
        if (self)
            self->loadingFinished();
    });
    if (m_indicator) {
        m_indicator->stopAnimating();
        m_indicator->hide();
    }
}

VBSunRefreshControl::VBSunRefreshControl(const QRectF &frame, QWidget *parent)
    : VBRefreshControl(frame, parent, NoSubviews{})
{
    m_maxHeight = 64;
    m_sun = new SunView(this);
    // Created before the mountain, so the mountain is stacked above the sun and covers it as it
    // rises.
    m_mountain = new platform::ImageView(Icons::image(IconId::RefreshMountain, QSize(120, 36), PaletteRole::Brand), this);
    m_mountain->resize(m_mountain->image().deviceIndependentSize().toSize());
    m_mountain->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeViews();
    // Called on the base so that the sun stays where placeViews put it, below the edge.
    VBRefreshControl::setRefreshState(Resting);
}

void VBSunRefreshControl::placeViews()
{
    // Children clip to the control, so the sun below the bottom edge is hidden.
    m_sun->move((width() - m_sun->width()) / 2, height());
    m_mountain->move((width() - m_mountain->width()) / 2, height() - m_mountain->height());
}

void VBSunRefreshControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Placing the views again during a refresh would drop the spinning sun below the edge.
    if (refreshState() != Refreshing)
        placeViews();
}

void VBSunRefreshControl::setProgress(float progress)
{
    // The base picks the state first, since the sun moves only while Pulling. A full rise is 64 -
    // 15 = 49: a height of 600 and a progress of 0.5 give 575.5, rounded to 576.
    VBRefreshControl::setProgress(progress);
    if (refreshState() == Pulling)
        m_sun->move(m_sun->x(), int(std::lround(height() - (m_maxHeight - 15) * progress)));
    m_sun->setScale(0.6 + 0.4 * progress);
}

void VBSunRefreshControl::setRefreshState(unsigned state)
{
    VBRefreshControl::setRefreshState(state);
    if (!m_sun)
        return;
    if (state == Refreshing) {
        m_sun->move(m_sun->x(), int(std::lround(height() - (m_maxHeight - 15))));
        m_sun->startSpinning();
    } else if (state == Resting) {
        m_sun->stopSpinning();
        m_sun->move((width() - m_sun->width()) / 2, height() - m_sun->height());
    }
}

DragSunTableHeaderView_ot::DragSunTableHeaderView_ot(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame.toRect());
    m_sun = new SunView(this);
    m_mountain = new platform::ImageView(Icons::image(IconId::RefreshMountain, QSize(120, 36), PaletteRole::Brand), this);
    m_mountain->resize(m_mountain->image().deviceIndependentSize().toSize());
    m_sun->move((width() - m_sun->width()) / 2, height());
    m_mountain->move((width() - m_mountain->width()) / 2, height() - m_mountain->height());
}

float DragSunTableHeaderView_ot::triggerDistance() const
{
    // A padding of 10 gives 74, the pull needed beyond that padding for full progress.
    return std::fabs(-64 - m_extraTopPadding);
}

void DragSunTableHeaderView_ot::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    if (m_state == Loading)
        return;
    const float r = triggerDistance();
    // With a padding of 10, an offset of -47 lies 37 beyond it, so p = 37 / 74 = 0.5.
    const float p =
        std::max(0.0f, std::min(float(-(scrollView->contentOffset().y() + m_extraTopPadding)) / r, 1.0f));
    m_sun->move(m_sun->x(), int(std::lround(height() - (r - 15) * p)));
    m_sun->setScale(0.6 + 0.4 * p);
}

void DragSunTableHeaderView_ot::setState(int state)
{
    m_state = state;
    if (state == Loading) {
        // The same place scrolling gives at p = 1, so the sun does not jump when loading follows a
        // full pull.
        m_sun->move(m_sun->x(), int(std::lround(height() - (triggerDistance() - 15))));
        m_sun->startSpinning();
    } else if (state == Normal) {
        m_sun->stopSpinning();
        m_sun->move((width() - m_sun->width()) / 2, height());
    }
}
