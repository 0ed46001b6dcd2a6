/*
 * The search screen and the search page both take a row from cellWithTableView and hand it a team
 * with setTeamData whenever their table asks for a cell. The row keeps the team pointer together
 * with guarded pointers to its child views.
 */
#pragma once

#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>

class QLabel;

namespace platform {
class TableView;
}

// One team a search found: picture, "name(n人)", "已加入" when the server says the user is a
// member, and the leader.
class SearchTeamTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    // The search screen uses this height, while TeamSearchView shows the same cell in rows of 60,
    // so layoutSubviews has to cope with both.
    static constexpr double kRowHeight = 70;
    static constexpr int kSeparatorLeft = 60;
    static QString reuseIdentifier();
    static SearchTeamTableViewCell *cellWithTableView(platform::TableView *tableView);

    explicit SearchTeamTableViewCell(const QString &reuseIdentifier = SearchTeamTableViewCell::reuseIdentifier(),
                                     QWidget *parent = nullptr);
    ~SearchTeamTableViewCell() override;

    const KorvaIMTeamInfoPtr &teamData() const { return m_teamData; }
    void setTeamData(const KorvaIMTeamInfoPtr &team);

    KorvaIMProfileButton *iconView() const { return m_iconView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *joinedLabel() const { return m_joinedLabel; }
    QLabel *leaderLabel() const { return m_leaderLabel; }

    void layoutSubviews() override;

private:
    KorvaIMTeamInfoPtr m_teamData;
    // A QPointer turns null once its widget is deleted, so the getters above can return null.
    QPointer<KorvaIMProfileButton> m_iconView;
    QPointer<QLabel> m_nameLabel;
    QPointer<QLabel> m_joinedLabel;
    QPointer<QLabel> m_leaderLabel;
};
