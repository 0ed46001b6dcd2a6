/*
 * Rows for the joined-teams list, each filled in two steps after being fetched through
 * cellWithTableView(): the team record goes in through setTeamData(), the id of the loaded team
 * through setLoadingTeamId(). The two are kept apart so the badge can change while the record
 * stays the same.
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

// One joined team in the my-teams list: picture, "name(n人)", the loaded badge, how many
// members share their positions, whether the user shares, and the leader.
class MyTeamTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    // The list controller uses this both as the table's row height and as its per-row answer, so
    // the layout has to fit within it.
    static constexpr double kRowHeight = 80;
    static constexpr int kSeparatorLeft = 60;
    static QString reuseIdentifier();
    static MyTeamTableViewCell *cellWithTableView(platform::TableView *tableView);

    explicit MyTeamTableViewCell(const QString &reuseIdentifier = MyTeamTableViewCell::reuseIdentifier(),
                                 QWidget *parent = nullptr);
    ~MyTeamTableViewCell() override;

    const KorvaIMTeamInfoPtr &teamData() const { return m_teamData; }
    void setTeamData(const KorvaIMTeamInfoPtr &team);
    qint64 loadingTeamId() const { return m_loadingTeamId; }
    // Shows or hides the loaded badge at once.
    void setLoadingTeamId(qint64 teamId);

    KorvaIMProfileButton *iconView() const { return m_iconView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *loadLabel() const { return m_loadLabel; }
    QLabel *shareCountLabel() const { return m_shareCountLabel; }
    QLabel *myShareLabel() const { return m_myShareLabel; }
    QLabel *leaderLabel() const { return m_leaderLabel; }

    void layoutSubviews() override;

private:
    void updateLoadedBadge();

    KorvaIMTeamInfoPtr m_teamData;
    qint64 m_loadingTeamId = 0;
    // These guarded pointers turn null once their widget is destroyed; they do not own or delete
    // it.
    QPointer<KorvaIMProfileButton> m_iconView;
    QPointer<QLabel> m_nameLabel;
    QPointer<QLabel> m_loadLabel;
    QPointer<QLabel> m_shareCountLabel;
    QPointer<QLabel> m_myShareLabel;
    QPointer<QLabel> m_leaderLabel;
};
