#pragma once

#include "Platform/UI/ScrollView.h"

#include <QList>
#include <QPointer>
#include <QString>

class KRButton;
class QLabel;

// The attachment panel shown in place of the keyboard: picture, position, track, interest
// point and, in team chats, the leader command (grey for members who do not lead the team).
// It reports the item touched by its number; the input bar opens the pickers.
class MultiMediaPanScrollView : public platform::ScrollView
{
    Q_OBJECT
public:
    enum Item : quint8 { Picture = 1, Position = 2, Track = 3, Point = 4, LeaderCommand = 5 };
    // 0 outside team chats; in a team chat 2 for its leader, else 1.
    enum ItemType : unsigned { NoTeam = 0, TeamMember = 1, TeamLeader = 2 };

    struct ItemInfo
    {
        QString title; // localised
        QString image; // the image name
    };
    static QList<ItemInfo> itemsForType(unsigned itemType);

    MultiMediaPanScrollView(const QRect &frame, unsigned itemType, QWidget *parent = nullptr);

    unsigned itemType() const { return m_itemType; }
    QWidget *page1() const { return m_page1; }
    const QList<KRButton *> &btnArray() const { return m_btnArray; }
    const QList<QLabel *> &lbArray() const { return m_lbArray; }

signals:
    // 1 to 5, on touch down.
    void clickBtn(int item);

private:
    unsigned m_itemType = 0;
    QPointer<QWidget> m_page1;
    QList<KRButton *> m_btnArray;
    QList<QLabel *> m_lbArray;
};
