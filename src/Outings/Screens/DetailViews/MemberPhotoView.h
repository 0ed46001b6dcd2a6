#pragma once

#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QList>
#include <QWidget>

class KorvaIMProfileButton;
namespace platform {
class ImageView;
}

// Up to five member avatars in a row, each with a role mark at its lower right.
class MemberPhotoView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kMaxShown = 5;
    static constexpr int kMarkTagBase = 408;

    explicit MemberPhotoView(QWidget *parent = nullptr);

    const QList<KRActivityMemberBriefInfoPtr> &member() const { return m_member; }
    // A list equal to the current one, member by member, changes nothing.
    void setMember(const QList<KRActivityMemberBriefInfoPtr> &members);
    void reloadMembers();

    QList<KorvaIMProfileButton *> buttons() const { return m_buttons; }
    // The mark beside avatar i (tag 408 + i).
    QList<platform::ImageView *> marks() const { return m_marks; }
    // The tag of a mark view (408 + its index).
    static int markTag(const platform::ImageView *mark);
    // Whether a member's role earns a visible mark (3, 4 or 5).
    static bool showsRoleMark(qint8 memberRole);
    // Counts reloads, so an unchanged list can be seen not to rebuild.
    int reloadCount() const { return m_reloadCount; }

    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<KRActivityMemberBriefInfoPtr> m_member;
    QList<KorvaIMProfileButton *> m_buttons;
    QList<platform::ImageView *> m_marks;
    int m_reloadCount = 0;
};
