#pragma once

#include "Controls/Cells/AKTableViewCellData.h"
#include "Controls/Icons/IconId.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Controls/Style/KitFonts.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Share/Services/Wrapper/UMShareModel.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>

class DynamicInfo;
class UMShareAssistObejct;

// What the invitation menu of a team offers and sends, without widgets.
class InviteMemberLogic
{
public:
    struct Row
    {
        QString title; // the localisation key
        IconId icon;
        QString platformName; // section 1: the share wrapper's platform name
    };
    static constexpr double kRowHeight = 52;
    static constexpr double kFontSize = KitStyle::fontSize(FontRole::Body);
    static constexpr double kHeaderHeight = 10;
    static constexpr double kFooterHeight = 1;

    // Recent chatters and the own feed.
    static QList<Row> firstRows();
    // The five platforms, in display order.
    static QList<Row> platformRows();
    // The join link of the team with its QR code: every platform gets the same page.
    static UMShareModel shareModel(const KorvaIMTeamInfo &team, qint64 platformType);
    // A team post (type 4) with the team attached, for the compose screen.
    static std::shared_ptr<DynamicInfo> teamPost(const KorvaIMTeamInfoPtr &team);
};

// "邀请队员": how a member brings people into the team: recent chatters and found users, a team
// post in the own feed, or the team's join link with its QR code on a social platform. Right
// after a team was created it can only be left by "跳过" (to the new team's detail) or by an
// invitation.
class InviteMemberViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    explicit InviteMemberViewController(QObject *parent = nullptr);
    ~InviteMemberViewController() override;

    KorvaIMTeamInfoPtr teamInfo() const { return m_teamInfo; }
    void setTeamInfo(const KorvaIMTeamInfoPtr &team) { m_teamInfo = team; }
    bool isNewCreateTeam() const { return m_isNewCreateTeam; }
    // Set before the screen shows.
    void setIsNewCreateTeam(bool isNew) { m_isNewCreateTeam = isNew; }
    // Right after creating, "跳过" is the way on: an edge swipe would return to the sent form.
    bool interactivePopShouldBegin() override { return !m_isNewCreateTeam; }

    const QList<AKTableViewCellDataPtr> &firstCellDataArray() const { return m_firstCellDataArray; }
    const QList<AKTableViewCellDataPtr> &otherCellDataArray() const { return m_otherCellDataArray; }
    void setupTableViewData();
    // Made on first use with this screen as presenter.
    UMShareAssistObejct *shareAssistObject();
    // Made on first use and kept.
    QImage teamQRCodeImage();

    void inviteRecentChatters();
    void shareDynamic();
    void shareToPlatform(const QString &platformName);
    void overleapBtnClick();

    int numberOfSectionsInTableView(platform::TableView *tableView) override { return 2; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    static AKTableViewCellDataPtr rowData(const InviteMemberLogic::Row &row);

    KorvaIMTeamInfoPtr m_teamInfo;
    bool m_isNewCreateTeam = false;
    QList<AKTableViewCellDataPtr> m_firstCellDataArray;
    QList<AKTableViewCellDataPtr> m_otherCellDataArray;
    QPointer<UMShareAssistObejct> m_shareAssistObject;
    QImage m_teamQRCodeImage;
};
