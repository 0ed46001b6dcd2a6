#pragma once

#include "Controls/Style/Palette.h"
#include "Messaging/Screens/MessagingStyle.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

// The plate over a consultation of an outing's team: a visitor may only chat, and may leave
// ("退出聊天") or apply to join ("加入队伍").
class TourismWarningView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 66;
    static constexpr int kSideInset = 10;
    static constexpr double kAlpha = 0.9;
    // The chat's ground while the plate shows, and the usual one.
    static QColor consultingBackground() { return MessagingStyle::consultingGround(); }
    static QColor chatBackground() { return Palette::color(PaletteRole::ChatBackground); }

    explicit TourismWarningView(QWidget *parent = nullptr);

    QLabel *tipsLabel() const { return m_tips; }
    QPushButton *outButton() const { return m_out; }
    QPushButton *joinButton() const { return m_join; }

signals:
    void outTapped();
    void joinTapped();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();

    QPointer<QLabel> m_tips;
    QPointer<QPushButton> m_out;
    QPointer<QPushButton> m_join;
};
