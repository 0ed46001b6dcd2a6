#pragma once

#include "Platform/UI/ScrollView.h"

#include <QList>
#include <QPointer>

// A horizontally paged scroll view showing one view per page, bounds-wide and bounds-high.
class AKPageView : public platform::ScrollView
{
    Q_OBJECT
public:
    explicit AKPageView(QWidget *parent = nullptr);

    QList<QWidget *> pageViews() const;
    // The old pages leave the view (and are deleted, as the view owned them).
    void setPageViews(const QList<QWidget *> &views);
    void layoutSubviews();

    // A touch that begins on a page's control stays with the control when the finger moves.
    bool touchShouldBegin(const QPointF &startGlobal, const QPointF &delta) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QPointer<QWidget>> m_pageViews;
};
