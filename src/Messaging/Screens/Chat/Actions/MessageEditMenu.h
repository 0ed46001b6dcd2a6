#pragma once

#include <QFrame>
#include <QList>
#include <QRect>

class QAction;
class QHBoxLayout;

// The edit menu of a chat message: its entries side by side on a dark rounded plate, shown
// over the target (below it when there is no room above) and gone, deleted, on a choice or a
// tap elsewhere. The entries are the widget's actions; a choice hides the menu before its
// action runs.
class MessageEditMenu : public QFrame
{
    Q_OBJECT
public:
    explicit MessageEditMenu(QWidget *parent = nullptr);

    QAction *addEntry(const QString &title);
    // Shows the menu at the target, a rectangle in global coordinates.
    void showAt(const QRect &globalTarget);

signals:
    void hidden();

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QHBoxLayout *m_row;
};
