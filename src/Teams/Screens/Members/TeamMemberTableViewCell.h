#pragma once

#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>

class QLabel;

namespace platform {
class TableView;
}

// The row of one team member: the avatar with its gender mark, the name in the team (else the
// nickname) drawn as leader names are, with the level and, for a certified leader, the mark
// after it, "用户名:…" under it, and the "已共享" tag while the member shares the position.
class TeamMemberTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 60;

    static QString reuseIdentifier();
    static TeamMemberTableViewCell *cellWithTableView(platform::TableView *tableView);

    explicit TeamMemberTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    KorvaIMMemberInfoPtr memberInfo() const { return m_memberInfo; }
    void setMemberInfo(const KorvaIMMemberInfoPtr &member);

    KorvaIMProfileButton *headBtn() const { return m_headBtn; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *userNameLabel() const { return m_userNameLabel; }
    QLabel *sharedBadge() const { return m_sharedBadge; }
    // Shown after the name of a certified leader.
    QLabel *certifiedMark() const { return m_certifiedMark; }
    // The name without the level's markup.
    QString shownName() const { return m_shownName; }

    void layoutSubviews() override;

private:
    void layOutName(int width, int top);

    KorvaIMMemberInfoPtr m_memberInfo;
    QString m_shownName;
    QPointer<KorvaIMProfileButton> m_headBtn;
    QPointer<QLabel> m_nameLabel;
    QPointer<QLabel> m_userNameLabel;
    QPointer<QLabel> m_sharedBadge;
    QPointer<QLabel> m_certifiedMark;
};
