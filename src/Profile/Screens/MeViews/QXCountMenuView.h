/*
 * Declares the counter strip and the interface through which it reports a tapped counter. The
 * strip keeps the raw counts, so they can be read back unformatted.
 */
#pragma once

#include "Profile/Screens/MeViews/CountItemView.h"

#include <QWidget>

class QXCountMenuView;

class QXCountMenuViewDelegate
{
public:
    virtual ~QXCountMenuViewDelegate() = default;
    // 0 friends, 1 teams, 2 messages.
    virtual void countMenuViewDidSelectedWithIndex(QXCountMenuView *menuView, int index) {}
};

// The strip of counters at the foot of the me header: friends, teams and unread messages.
class QXCountMenuView : public QWidget
{
    Q_OBJECT
public:
    // The values double as positions in m_items and as the index given to the delegate, so their
    // order must match the prompts in the constructor.
    enum Index : int { FriendIndex = 0, TeamIndex, MessageIndex };

    explicit QXCountMenuView(QWidget *parent = nullptr);

    void setCountOfFriend(quint64 count);
    void setCountOfTeam(quint64 count);
    void setCountOfMessage(quint64 count);
    quint64 countOfFriend() const { return m_countOfFriend; }
    quint64 countOfTeam() const { return m_countOfTeam; }
    quint64 countOfMessage() const { return m_countOfMessage; }

    CountItemView *itemView(Index index) const;
    QXCountMenuViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(QXCountMenuViewDelegate *delegate) { m_delegate = delegate; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutSubviews();

    CountItemView *m_items[3] = {};
    QWidget *m_separators[2] = {};
    quint64 m_countOfFriend = 0;
    quint64 m_countOfTeam = 0;
    quint64 m_countOfMessage = 0;
    // Not owned and not cleared by the strip: a delegate that dies first must be unset by its
    // owner.
    QXCountMenuViewDelegate *m_delegate = nullptr;
};
