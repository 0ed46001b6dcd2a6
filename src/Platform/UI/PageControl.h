#pragma once

#include "Platform/UI/SystemColors.h"

#include <QColor>
#include <QWidget>

namespace platform {

// A row of dots, one per page. A tap right of the current dot goes one page on, left of it
// one page back, and emits valueChanged.
class PageControl : public QWidget
{
    Q_OBJECT
public:
    explicit PageControl(QWidget *parent = nullptr);

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);
    QColor pageIndicatorTintColor() const { return m_tint; }
    void setPageIndicatorTintColor(const QColor &color);
    QColor currentPageIndicatorTintColor() const { return m_currentTint; }
    void setCurrentPageIndicatorTintColor(const QColor &color);

    static QSize sizeForNumberOfPages(int pages);
    QSize sizeHint() const override { return sizeForNumberOfPages(m_pages); }

signals:
    void valueChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateVisibility();
    QPointF dotCentre(int page) const;

    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
    QColor m_tint = platform::systemColor(platform::SystemColor::PageIndicator);
    QColor m_currentTint = Qt::white;
};

} // namespace platform
