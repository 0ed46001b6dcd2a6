#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// The row of three share buttons under a lit medal's card.
class ArchivementShareView : public QWidget
{
    Q_OBJECT
public:
    enum Tag { QQTag = 10101, TimelineTag = 10102, WechatTag = 10103 };

    explicit ArchivementShareView(QWidget *parent = nullptr);

    // By the button's tag; other tags do nothing.
    void shareClick(int tag);
    QPushButton *buttonWithTag(int tag) const;
    QLabel *titleLabel() const { return m_label; }

    std::function<void()> qqClick;
    std::function<void()> frendClick;
    std::function<void()> wechatClick;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_label = nullptr;
    QList<QPushButton *> m_buttons;
};
