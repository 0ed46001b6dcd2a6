/*
 * Shows one page at a time of a carousel whose pages come from a data source, and moves on by
 * timer, swipe or direct call. reloadData rebuilds the page list; after that every page change
 * goes through setCurrentPage, which wraps the index and has placePages show the chosen page and
 * hide the others. The dots are a child widget laid over the pages that reads the page count and
 * current page back from the carousel when it paints. The mouse handlers sit on the carousel
 * itself, pausing the timer on press and deciding on release between a swipe and a tap.
 */
#include "Feed/Screens/DiscoverPage/NewDiscoverBannerView.h"

#include "Controls/Style/Palette.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kNewDiscoverBannerDotSide = 6;
constexpr int kNewDiscoverBannerDotSpacing = 6;
constexpr int kNewDiscoverBannerDotsBottom = 10;
// A move of more than this many points across is a swipe, not a tap.
constexpr int kNewDiscoverBannerSwipe = 20;

// The page dots over the page shown: white for the current page, translucent for the others.
class NewDiscoverBannerDots : public QWidget
{
public:
    explicit NewDiscoverBannerDots(NewDiscoverBannerView *carousel)
        : QWidget(carousel)
        , m_carousel(carousel)
    {
        // This widget covers the whole carousel, so mouse events have to pass it by.
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const int count = m_carousel->pageCount();
        if (count < 2)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The dots are centred as one group: 3 pages give 3 * 6 + 2 * 6 = 30, so at a width of 320
        // they start at x = 145, 157 and 169.
        const int total = count * kNewDiscoverBannerDotSide + (count - 1) * kNewDiscoverBannerDotSpacing;
        int x = (width() - total) / 2;
        const int y = height() - kNewDiscoverBannerDotsBottom - kNewDiscoverBannerDotSide;
        for (int index = 0; index < count; ++index) {
            painter.setBrush(Palette::color(index == m_carousel->currentPage() ? PaletteRole::OnBrand : PaletteRole::OnBrandDisabled));
            painter.drawEllipse(QRect(x, y, kNewDiscoverBannerDotSide, kNewDiscoverBannerDotSide));
            x += kNewDiscoverBannerDotSide + kNewDiscoverBannerDotSpacing;
        }
    }

private:
    NewDiscoverBannerView *m_carousel;
};

} // namespace

NewDiscoverBannerView::NewDiscoverBannerView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground, true);
    m_dots = new NewDiscoverBannerDots(this);
    m_timer.setInterval(kAutoScrollMs);
    connect(&m_timer, &QTimer::timeout, this, &NewDiscoverBannerView::scrollToNextPage);
}

NewDiscoverBannerView::~NewDiscoverBannerView() = default;

void NewDiscoverBannerView::reloadData()
{
    // Pages belong to the carousel and are deleted here before the source is asked again, so the
    // source must supply new widgets on each reload. The QPointer is null for a page already
    // destroyed elsewhere.
    for (const QPointer<QWidget> &page : std::as_const(m_pages))
        delete page.data();
    m_pages.clear();
    const int count = m_dataSource ? std::max(0, m_dataSource->numberOfPages(this)) : 0;
    for (int index = 0; index < count; ++index) {
        QWidget *page = m_dataSource->pageAtIndex(this, index);
        // An empty widget stands in for a missing page, which keeps list positions equal to the
        // source's indexes.
        if (!page)
            page = new QWidget;
        page->setParent(this);
        // Taps and swipes are the carousel's.
        page->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        m_pages.append(page);
    }
    m_current = 0;
    placePages();
    // Only more than one page moves by itself.
    if (count > 1)
        m_timer.start();
    else
        m_timer.stop();
    update();
}

QWidget *NewDiscoverBannerView::pageView(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).data() : nullptr;
}

void NewDiscoverBannerView::setCurrentPage(int index)
{
    if (m_pages.isEmpty())
        return;
    const int count = int(m_pages.size());
    // Wraps both ways; the added count is needed because % keeps the sign in C++. With 3 pages, 3
    // becomes 0, and -1 becomes (-1 + 3) % 3 = 2.
    m_current = ((index % count) + count) % count;
    placePages();
}

void NewDiscoverBannerView::scrollToNextPage()
{
    setCurrentPage(m_current + 1);
}

void NewDiscoverBannerView::tapCurrentPage()
{
    if (m_dataSource && !m_pages.isEmpty())
        m_dataSource->didClickPage(this, m_current);
}

void NewDiscoverBannerView::placePages()
{
    for (int index = 0; index < m_pages.size(); ++index) {
        QWidget *page = m_pages.at(index);
        if (!page)
            continue;
        page->setGeometry(rect());
        page->setVisible(index == m_current);
    }
    if (m_dots) {
        m_dots->setGeometry(rect());
        // Pages parented after the dots stack above them, so the dots are raised again.
        m_dots->raise();
        m_dots->update();
    }
}

void NewDiscoverBannerView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePages();
}

void NewDiscoverBannerView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    m_pressPoint = event->position().toPoint();
    // The user's hand stops the timer until the page was left.
    m_timer.stop();
    event->accept();
}

void NewDiscoverBannerView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    const int dx = event->position().toPoint().x() - m_pressPoint.x();
    // A move of exactly 20 already counts as a swipe: left goes forward, right goes back. Only the
    // horizontal distance matters, so a vertical drag released inside the carousel is still a tap.
    if (dx <= -kNewDiscoverBannerSwipe)
        setCurrentPage(m_current + 1);
    else if (dx >= kNewDiscoverBannerSwipe)
        setCurrentPage(m_current - 1);
    else if (rect().contains(event->position().toPoint()))
        tapCurrentPage();
    // Restarting gives the page a full interval after the release.
    if (m_pages.size() > 1)
        m_timer.start();
    event->accept();
}
