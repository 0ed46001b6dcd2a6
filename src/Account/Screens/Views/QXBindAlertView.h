#pragma once

#include "Base/Text/AttributedText.h"

#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// The warning shown before binding a phone or a social account that the server reports as an
// account of its own: what that account holds, and one button to go on. Declining is closing
// the pop-up around it.
class QXBindAlertView : public QWidget
{
    Q_OBJECT
public:
    explicit QXBindAlertView(const QRect &frame, QWidget *parent = nullptr);
    // From the reply of the server's account check.
    static QXBindAlertView *initWithDict(const QVariantMap &reply);

    QString userId;
    QString nickName;
    qint64 trackCount = 0;
    qint64 pointCount = 0;
    qint64 teamCount = 0;
    qint64 friendCount = 0;
    std::function<void()> doneBlock;

    QLabel *contentLabel() const { return m_contentLabel; }
    QPushButton *doneButton() const { return m_doneButton; }
    // The text of the content label as runs: plain black, highlighted red.
    AttributedText contentText() const;
    void reloadData();
    void doneButtonDidPressed();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupSubViews();

    QLabel *m_image = nullptr;
    QWidget *m_box = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_titleLine = nullptr;
    QLabel *m_contentLabel = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_doneButton = nullptr;
};
