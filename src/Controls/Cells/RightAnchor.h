#pragma once

#include <QObject>
#include <QSize>

class QWidget;

// Keeps a view a fixed distance from its parent's right edge and centred between its top and
// bottom while the parent is resized (a row's accessory-like views, as the table sizes rows).
class RightAnchor : public QObject
{
    Q_OBJECT
public:
    // Places view (a child of its parent) and keeps it there.
    static void place(QWidget *view, int rightMargin, const QSize &size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit RightAnchor(QWidget *view);
    void apply();

    QWidget *m_view;
    int m_rightMargin = 0;
    QSize m_size;
};
