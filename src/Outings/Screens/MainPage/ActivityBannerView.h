#pragma once

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// The banner carousel of the outings main page: one page at a time, the next every 5 s
// (after the last the first again), a tap reports the page shown.
class ActivityBannerView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kAutoScrollMs = 5000;

    explicit ActivityBannerView(QWidget *parent = nullptr);

    // The pages are made for the index and owned by the carousel.
    using PageMaker = std::function<QWidget *(int index)>;
    void setPageMaker(PageMaker maker) { m_pageMaker = std::move(maker); }
    void setTapped(std::function<void(int index)> tapped) { m_tapped = std::move(tapped); }
    void reloadData(int pageCount);
    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_current; }
    void setCurrentPage(int index);
    void scrollToNextPage();
    void tapCurrentPage();
    QTimer &autoScrollTimer() { return m_timer; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    PageMaker m_pageMaker;
    std::function<void(int)> m_tapped;
    QList<QPointer<QWidget>> m_pages;
    int m_current = 0;
    QTimer m_timer;
};
