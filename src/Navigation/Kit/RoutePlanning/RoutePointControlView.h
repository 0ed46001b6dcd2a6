#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

// The bar of the distance measuring tool: the length read-out and the undo, clear and close
// buttons; the host attaches its own actions to the buttons.
class RoutePointControlView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDeleteTag = 321;
    static constexpr int kClearTag = 322;
    static constexpr int kCancelTag = 323;

    explicit RoutePointControlView(const QRect &frame, QWidget *parent = nullptr);

    QLabel *distanceLabel() const { return m_distanceLabel; }
    QPushButton *deleteButton() const { return m_deleteButton; }
    QPushButton *clearButton() const { return m_clearButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *makeButton(const QString &image, int tag);

    QLabel *m_distanceLabel = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};
