#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// The year bar of the sport history: the year between a left and a right arrow.
class QXSportHistoryYearView : public QWidget
{
    Q_OBJECT
public:
    explicit QXSportHistoryYearView(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_titleLabel; }
    QPushButton *leftButton() const { return m_leftButton; }
    QPushButton *rightButton() const { return m_rightButton; }
    std::function<void(QPushButton *sender)> LeftButtonDidPressed, RightButtonDidPressed;

    // Direction 0 replaces the title at once.
    void showNewTitle(const QString &text, int direction);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_leftButton, *m_rightButton;
};
