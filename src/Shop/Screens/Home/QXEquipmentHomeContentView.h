#pragma once

#include "Controls/Collections/QXEquipmentContentViewLayout.h"

#include <QPointer>

// The shop page's collection: the equipment layout with a view behind its content (the page's
// empty-data view) that fills the collection and stays put while the content scrolls.
class QXEquipmentHomeContentView : public QXEquipmentContentView
{
    Q_OBJECT
public:
    using QXEquipmentContentView::QXEquipmentContentView;

    QWidget *backgroundView() const { return m_backgroundView; }
    // The collection takes the view over; a former one is deleted.
    void setBackgroundView(QWidget *view);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_backgroundView;
};
