/*
 * Turns the scrolling of a table into a pull-to-load control at its top or bottom edge. The
 * owner's forwarded drag and scroll events move the state from Idle through Pulling to Release,
 * and letting go in Release calls trigger, which widens the table's inset and runs the owner's
 * block. The control then stays in Loading until the owner calls stopLoading, which takes the same
 * inset back.
 */
#include "Feedback/Screens/FeedbackViews/FeedbackPullView.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/TableView.h"

#include <QLabel>

#include <algorithm>

// The table must not be null here; later it may disappear, so the other methods check it. The
// resting inset is read before relayout, which uses it for the bottom edge.
FeedbackPullView::FeedbackPullView(platform::TableView *table, Edge edge, const QString &dateKey,
                                   std::function<void()> triggered)
    : QWidget(nullptr)
    , m_table(table)
    , m_edge(edge)
    , m_dateKey(dateKey)
    , m_triggered(std::move(triggered))
{
    // Drags that start on the control go through to the list.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QString labelStyle = QStringLiteral("color: %1; background: transparent;");
    m_stateLabel = new QLabel(this);
    m_stateLabel->setFont(KitStyle::font(FontRole::Detail));
    m_stateLabel->setAlignment(Qt::AlignCenter);
    m_stateLabel->setStyleSheet(labelStyle.arg(Palette::css(PaletteRole::SecondaryTextMid)));
    m_dateLabel = new QLabel(this);
    m_dateLabel->setFont(KitStyle::font(FontRole::Footnote));
    m_dateLabel->setAlignment(Qt::AlignCenter);
    m_dateLabel->setStyleSheet(labelStyle.arg(Palette::css(PaletteRole::SecondaryText)));
    m_indicator = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, this);
    m_indicator->setHidesWhenStopped(true);
    const int w = table->width();
    m_stateLabel->setGeometry(0, 12, w, 18);
    m_dateLabel->setGeometry(0, 32, w, 16);
    m_indicator->setGeometry(w / 2 - 100, 15, 30, 30);
    table->addSubviewInContent(this, QRectF(0, -kHeight, w, kHeight));
    m_restingInset = table->contentInset();
    relayout();
    refreshDateLabel();
    setState(State::Idle);
}

void FeedbackPullView::setTexts(const QString &pulling, const QString &release, const QString &loading)
{
    m_pullingText = pulling;
    m_releaseText = release;
    m_loadingText = loading;
    // Setting the same state again puts the new text on the label at once.
    setState(m_state);
}

QString FeedbackPullView::stateText() const
{
    switch (m_state) {
    case State::Release: return m_releaseText;
    case State::Loading: return m_loadingText;
    case State::Idle:
    case State::Pulling: break;
    }
    return m_pullingText;
}

void FeedbackPullView::setPullHidden(bool hidden)
{
    m_hidden = hidden;
    // A load in progress is ended first, so the inset it added is not left behind by a control
    // nobody sees.
    if (hidden && isLoading())
        stopLoading();
    setVisible(!hidden);
}

// Distance past the resting edge, positive when pulled. Top: with a resting inset of 64 the list
// rests at offset -64, so an offset of -124 gives 60.
double FeedbackPullView::pulledDistance() const
{
    if (!m_table)
        return 0;
    const double offset = m_table->contentOffset().y();
    if (m_edge == Edge::Top)
        return -(offset + m_restingInset.top());
    // With content 1000 and table height 600, without insets, the end rests at 400 and an offset
    // of 460 gives 60. Content of 200 would give -400, so the top resting offset is used instead.
    const double restingEnd = std::max(m_table->contentSize().height() + m_restingInset.bottom() - m_table->height(),
                                       -m_restingInset.top());
    return offset - restingEnd;
}

void FeedbackPullView::scrollViewWillBeginDragging(platform::ScrollView *)
{
    m_dragging = true;
    // During loading the inset includes this control's own 60, which would shift the zero point of
    // pulledDistance.
    if (!isLoading() && m_table)
        m_restingInset = m_table->contentInset();
}

// At 60 or more the state is Release, below that Pulling, and at 0 or less Idle, so a pull can be
// taken back before letting go. Gliding without a finger changes nothing.
void FeedbackPullView::scrollViewDidScroll(platform::ScrollView *)
{
    relayout();
    if (m_hidden || isLoading() || !m_dragging)
        return;
    const double pulled = pulledDistance();
    if (pulled >= kHeight)
        setState(State::Release);
    else
        setState(pulled > 0 ? State::Pulling : State::Idle);
}

void FeedbackPullView::scrollViewDidEndDragging(platform::ScrollView *)
{
    m_dragging = false;
    if (m_state == State::Release)
        trigger();
    else if (!isLoading())
        setState(State::Idle);
}

void FeedbackPullView::trigger()
{
    if (m_hidden || isLoading() || !m_table)
        return;
    // Only this control's edge opens, so the other edge's own loading is left alone.
    QMarginsF open = m_table->contentInset();
    if (m_edge == Edge::Top)
        open.setTop(open.top() + kHeight);
    else
        open.setBottom(open.bottom() + kHeight);
    m_table->setContentInset(open);
    // Loading has to be set before the block runs: an owner that is offline calls stopLoading
    // inside it, and that call returns early in any other state, leaving the list open.
    setState(State::Loading);
    if (m_triggered)
        m_triggered();
}

// Subtracts from the current inset instead of restoring a saved one, so a change made for the
// other edge meanwhile survives. The early return keeps a second call from subtracting twice.
void FeedbackPullView::stopLoading()
{
    if (!isLoading())
        return;
    if (m_table) {
        QMarginsF closed = m_table->contentInset();
        if (m_edge == Edge::Top)
            closed.setTop(closed.top() - kHeight);
        else
            closed.setBottom(closed.bottom() - kHeight);
        m_table->setContentInset(closed);
    }
    platform::UserDefaults::standardUserDefaults().setObject(platform::Clock::now(), m_dateKey);
    refreshDateLabel();
    setState(State::Idle);
    relayout();
}

void FeedbackPullView::relayout()
{
    if (!m_table)
        return;
    const double w = m_table->width();
    if (m_edge == Edge::Top) {
        m_table->setFrameInContent(this, QRectF(0, -kHeight, w, kHeight));
        return;
    }
    // Short content puts the bottom control below the visible area: content 200 in a table of 600
    // without insets places it at 600, not 200.
    const double visibleHeight = m_table->height() - m_restingInset.top() - m_restingInset.bottom();
    const double end = std::max(m_table->contentSize().height(), visibleHeight);
    m_table->setFrameInContent(this, QRectF(0, end, w, kHeight));
}

// Every state change passes through here, which keeps the label and the spinner in agreement.
void FeedbackPullView::setState(State state)
{
    m_state = state;
    m_stateLabel->setText(stateText());
    if (state == State::Loading)
        m_indicator->startAnimating();
    else
        m_indicator->stopAnimating();
}

// Before any time is stored under the key the date is invalid, and the label stays empty.
void FeedbackPullView::refreshDateLabel()
{
    const QDateTime last = platform::UserDefaults::standardUserDefaults().objectForKey(m_dateKey).toDateTime();
    m_dateLabel->setText(last.isValid()
                             ? KRLocalizedString(QStringLiteral("最后更新：")) + DateUtility::timeDateFormatter(last, 10)
                             : QString());
}
