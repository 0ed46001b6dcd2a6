#pragma once

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class NewDiscoverBannerView;

// What the carousel asks and tells; the page view is made for the index and owned by the
// carousel.
class NewDiscoverBannerViewDataSource
{
public:
    virtual ~NewDiscoverBannerViewDataSource() = default;
    virtual int numberOfPages(NewDiscoverBannerView *carousel) = 0;
    virtual QWidget *pageAtIndex(NewDiscoverBannerView *carousel, int index) = 0;
    virtual void didClickPage(NewDiscoverBannerView *carousel, int index) {}
};

// A banner carousel: one page at a time across the whole view, page dots at the bottom, a
// swipe or the timer moves to the next page (after the last comes the first again), a tap
// reports the page shown.
class NewDiscoverBannerView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kAutoScrollMs = 5000;

    explicit NewDiscoverBannerView(QWidget *parent = nullptr);
    ~NewDiscoverBannerView() override;

    void setDataSource(NewDiscoverBannerViewDataSource *dataSource) { m_dataSource = dataSource; }
    // Asks for the pages again and shows the first.
    void reloadData();

    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_current; }
    QWidget *pageView(int index) const;
    void setCurrentPage(int index);
    // The timer's step: the next page, or the first after the last.
    void scrollToNextPage();
    QTimer &autoScrollTimer() { return m_timer; }
    // The tap on the page shown.
    void tapCurrentPage();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void placePages();

    NewDiscoverBannerViewDataSource *m_dataSource = nullptr;
    QList<QPointer<QWidget>> m_pages;
    QPointer<QWidget> m_dots;
    int m_current = 0;
    QTimer m_timer;
    QPoint m_pressPoint;
    bool m_pressed = false;
};
