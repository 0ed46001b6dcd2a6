#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The confirmable banner of the main map: a message on dark glass and "确认" beside it. The
// owner sets the text and may add its own action to the button; the button removes the
// banner in any case.
class ClockNoteView : public QWidget
{
    Q_OBJECT
public:
    explicit ClockNoteView(const QRect &frame, QWidget *parent = nullptr);

    QLabel *noteLab() const { return m_noteLab; }
    QPushButton *okButton() const { return m_okButton; }

    void clickToRemoveTheClockView();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_noteLab = nullptr;
    QWidget *m_separator = nullptr;
    QPushButton *m_okButton = nullptr;
};
