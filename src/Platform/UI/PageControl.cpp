/*
 * Draws a centred row of dots and turns taps on it into steps of one page. The setters clamp the
 * page count and the current page so that painting and tapping can rely on them, then ask for a
 * repaint. Painting and hit testing both place dots through dotCentre, so a tap is judged against
 * the dot as drawn. Only a tap emits valueChanged; setCurrentPage stays silent.
 */
#include "Platform/UI/PageControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

namespace {
constexpr double kDot = 7;
constexpr double kSpacing = 9;
} // namespace

PageControl::PageControl(QWidget *parent)
    : QWidget(parent)
{
    resize(sizeForNumberOfPages(0).expandedTo(QSize(39, 37)));
}

QSize PageControl::sizeForNumberOfPages(int pages)
{
    // Gaps lie only between dots: 3 pages give 3 * 7 + 2 * 9 = 39 wide, and 0 pages give 0.
    pages = std::max(0, pages);
    return QSize(int(pages * kDot + std::max(0, pages - 1) * kSpacing), 37);
}

void PageControl::setNumberOfPages(int pages)
{
    m_pages = std::max(0, pages);
    // The inner max keeps the upper bound at 0 when there are no pages, since std::clamp needs low
    // <= high.
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    updateVisibility();
    update();
}

void PageControl::setCurrentPage(int page)
{
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
    update();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    updateVisibility();
}

void PageControl::updateVisibility()
{
    if (m_hidesForSinglePage)
        setVisible(m_pages > 1);
}

void PageControl::setPageIndicatorTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor &color)
{
    m_currentTint = color;
    update();
}

QPointF PageControl::dotCentre(int page) const
{
    // With 3 pages in a width of 100, the row starts at 30.5 and page 1 is centred at 30.5 + 16 +
    // 3.5 = 50.
    const double total = sizeForNumberOfPages(m_pages).width();
    const double left = (width() - total) / 2;
    return QPointF(left + page * (kDot + kSpacing) + kDot / 2, height() / 2.0);
}

void PageControl::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this widget, not its parent, receive the release.
    event->accept();
}

void PageControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Without pages the clamp below would get an upper bound of -1, so that case leaves here.
    if (!rect().contains(event->position().toPoint()) || m_pages == 0 || !isEnabled())
        return;
    const double x = event->position().x();
    const double current = dotCentre(m_current).x();
    const int target = std::clamp(x > current ? m_current + 1 : x < current ? m_current - 1 : m_current, 0, m_pages - 1);
    if (target == m_current)
        return;
    m_current = target;
    update();
    emit valueChanged(m_current);
}

void PageControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_pages; ++i) {
        painter.setBrush(i == m_current ? m_currentTint : m_tint);
        painter.drawEllipse(dotCentre(i), kDot / 2, kDot / 2);
    }
}

} // namespace platform
