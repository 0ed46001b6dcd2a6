/*
 * Runs the footer as a state machine in which setState updates the views and then starts the work
 * of the new state. A drag arms the footer, scrolling near the end moves it to AboutToLoad, and
 * half a second later it becomes Loading and asks the delegate for a page. The list answers
 * through finishPage, which leads back to Idle or, after two short delays, to LoadedAll.
 * m_isLoading and m_isLoadedAll block new requests, and m_beginScroll allows one request per drag.
 */
#include "Controls/Lists/KorvaneLoadMoreControl.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/ScrollView.h"

#include <QLabel>

KorvaneLoadMoreControl::KorvaneLoadMoreControl(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame.toRect());
    initViews();
}

void KorvaneLoadMoreControl::initViews()
{
    const QFont font = KitStyle::font(FontRole::Text);
    const QString loading = KRLocalizedString(QStringLiteral("loading"));
    m_textWidth = std::ceil(TextSizing::boundingSize(loading, font, {double(width()), 0}).width());
    m_indicator = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, this);
    KitText::LabelStyle style{.font = font,
                              .color = Palette::color(PaletteRole::TextLoadMore),
                              .colouring = KitText::Colouring::ClearStyleSheet,
                              .alignment = Qt::AlignLeft | Qt::AlignVCenter};
    m_stateLabel = KitText::makeLabel(this, style, loading);
    style.alignment = Qt::AlignCenter;
    m_stateLabel2 = KitText::makeLabel(this, style, KRLocalizedString(QStringLiteral("loading_more")));
    m_stateLabel3 = KitText::makeLabel(this, style, KRLocalizedString(QStringLiteral("没有更多了")));
    layoutLabels();
    setState(Initial);
}

// Spinner, gap and text are centred as one group of 30 + 2 + m_textWidth: at width 375 with a
// 60-wide text, the 92-wide group starts at 141.5, rounded to 142. The extra bottom space is left
// out of h, so the content is centred in the part above it.
void KorvaneLoadMoreControl::layoutLabels()
{
    const double w = width();
    const double h = height() - m_bottom;
    m_indicator->setGeometry(QRectF((w - (m_textWidth + 32)) / 2, (h - 30) / 2, 30, 30).toRect());
    // QRect::right() is one less than the true edge, hence the + 1 before the gap of 2.
    m_stateLabel->setGeometry(QRectF(m_indicator->geometry().right() + 1 + 2, (h - 20) / 2, m_textWidth, 20).toRect());
    m_stateLabel2->setGeometry(QRectF(0, (h - 20) / 2, w, 20).toRect());
    m_stateLabel3->setGeometry(QRectF(0, (h - 20) / 2, w, 20).toRect());
}

void KorvaneLoadMoreControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutLabels();
}

void KorvaneLoadMoreControl::setBottom(float bottom)
{
    m_bottom = bottom;
    resize(width(), int(std::lround(height() + bottom)));
    layoutLabels();
}

void KorvaneLoadMoreControl::setState(unsigned state)
{
    m_state = state;
    m_indicator->setHidden(state != Loading);
    if (state != Loading)
        m_indicator->stopAnimating();
    m_stateLabel->setVisible(state == Loading);
    m_stateLabel2->setVisible(state == AboutToLoad);
    m_stateLabel3->setVisible(state == LoadedAll);
    // Kept last, since a delegate that answers at once re-enters setState from here and its newer
    // state must not be overwritten.
    switch (state) {
    case Initial:
    case Idle:
        loadMoreNoraml();
        break;
    case AboutToLoad:
        willLoadMore();
        break;
    case Loading:
        didStartLoadMore();
        break;
    default:
        break;
    }
}

void KorvaneLoadMoreControl::loadMoreNoraml()
{
    if (m_scrollView) {
        QMarginsF inset = m_scrollView->contentInset();
        // Replaces whatever bottom inset the scroll view had, whoever set it.
        inset.setBottom(0);
        m_scrollView->setContentInset(inset);
    }
    m_isLoading = false;
}

void KorvaneLoadMoreControl::willLoadMore()
{
    // Set before the delay, so further scrolling in that half second cannot ask for the same page
    // again.
    m_isLoading = true;
    platform::Dispatch::cancel(m_loadDelay);
    // Common mode: the delay runs out while the user is still scrolling.
    m_loadDelay = platform::Dispatch::after(
        0.5,
        [this] {
            m_loadDelay = 0;
            setState(Loading);
        },
        this, platform::RunLoopMode::Common);
}

void KorvaneLoadMoreControl::didStartLoadMore()
{
    // The next page needs a new drag, even if the list is still near its end when this one
    // arrives.
    m_beginScroll = false;
    m_indicator->show();
    m_indicator->startAnimating();
    if (m_delegate)
        m_delegate->korvaneLoadMoreControlDidTriggerLoadMore(this);
}

void KorvaneLoadMoreControl::didEndLoadMore()
{
    m_isLoading = false;
    m_indicator->stopAnimating();
    setState(Idle);
}

void KorvaneLoadMoreControl::korvaneLoadMoreControlWillBeginScroll(platform::ScrollView *scrollView)
{
    m_scrollView = scrollView;
    if (!m_isLoadedAll && !m_isLoading) {
        m_beginScroll = true;
        setState(Idle);
    }
}

void KorvaneLoadMoreControl::korvaneLoadMoreControlDidScroll(platform::ScrollView *scrollView)
{
    const QPointF offset = scrollView->contentOffset();
    if (!m_isLoadedAll && !m_isLoading && m_beginScroll) {
        // f is the offset at which the footer starts to appear, and g lies 500 before it but not
        // below 0. Content 2000, view 600 and footer 44 give f = 1356 and g = 856. Content shorter
        // than the view makes f negative, which blocks loading unless m_alwaysShow is set.
        const float f = float(scrollView->contentSize().height() - scrollView->height() - height());
        const float g = std::max(f - 500.0f, 0.0f);
        const double y = offset.y();
        const bool near = m_alwaysShow ? y > g : (f > 0 && y > g);
        // Only movement towards the end counts, so scrolling back up through the zone loads
        // nothing.
        if (near && y - m_curContentOffset.y() > 0)
            setState(AboutToLoad);
    }
    m_curContentOffset = offset;
}

void KorvaneLoadMoreControl::korvaneLoadMoreControlDidLoadAll(bool all, platform::ScrollView *scrollView)
{
    m_scrollView = scrollView;
    // Blocks further requests at once; the display waits, so onLoadAll measures the content with
    // rows added in the meantime.
    m_isLoadedAll = all;
    platform::Dispatch::after(0.1, [this] { onLoadAll(); }, this);
}

void KorvaneLoadMoreControl::onLoadAll()
{
    // Content that fits inside the view ends in Idle and shows no end text.
    if (m_isLoadedAll && m_scrollView && m_scrollView->contentSize().height() > m_scrollView->height()) {
        platform::Dispatch::cancel(m_loadedAllDelay);
        m_loadedAllDelay = platform::Dispatch::after(
            0.05,
            [this] {
                m_loadedAllDelay = 0;
                setState(LoadedAll);
            },
            this);
        return;
    }
    setState(Idle);
}

void KorvaneLoadMoreControl::finishPage(bool allLoaded, platform::ScrollView *scrollView)
{
    if (allLoaded)
        korvaneLoadMoreControlDidLoadAll(true, scrollView);
    else
        korvaneLoadMoreControlDidFinishedLoading(scrollView);
}

void KorvaneLoadMoreControl::korvaneLoadMoreControlDidFinishedLoading(platform::ScrollView *)
{
    // Once the last page is known, a late finish must not replace the end text with Idle.
    if (!m_isLoadedAll)
        didEndLoadMore();
}

void KorvaneLoadMoreControl::korvaneLoadMoreControlReset()
{
    m_isLoadedAll = false;
    // The no-more state ends no load of its own; without this the next drag could never
    // make the footer live again.
    if (m_state == LoadedAll)
        m_isLoading = false;
}
