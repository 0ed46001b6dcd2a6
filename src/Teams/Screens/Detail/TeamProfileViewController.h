/*
 * Declares a screen that acts as data source and delegate of its table and as delegate of its
 * header and its network helper, so their callbacks meet in one object and share the record, the
 * row list and the last error. Set the record or the id, and the show-only flag, before the view
 * loads, because viewDidLoad uses them to decide what to build and which team to ask for.
 */
#pragma once

#include "Controls/Cells/AKTableViewCellData.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Teams/Screens/Detail/TeamHeadView.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Platform/UI/TableView.h"

#include <QList>
#include <QPointer>

#include <memory>

#include <QPushButton>

// The public profile of a team the user has not joined: its header, leader, member count and
// description as the server reports them, with the application to join, the QR code and
// sharing. Opened with a known record or only with the team's id, which it loads.
class TeamProfileViewController : public KorvaViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate,
                                  public TeamHeadViewDelegate,
                                  public TeamAssistObjectDelegate
{
    Q_OBJECT
public:
    // errCode of the empty state.
    static constexpr qint32 kTeamDismissed = 601;

    explicit TeamProfileViewController(QObject *parent = nullptr);
    ~TeamProfileViewController() override;

    KorvaIMTeamInfoPtr teamInfo() const { return m_teamInfo; }
    void setTeamInfo(const KorvaIMTeamInfoPtr &team);
    qint64 teamId() const { return m_teamId; }
    // Stores the id and sends no request. If a record is set as well, viewDidLoad overwrites this
    // id with the record's.
    void setTeamId(qint64 teamId) { m_teamId = teamId; }
    bool isOnlyShowTeamProfile() const { return m_isOnlyShowTeamProfile; }
    // Has an effect only until the join button is made.
    void setIsOnlyShowTeamProfile(bool only) { m_isOnlyShowTeamProfile = only; }

    // Null until there is a record or an error to show.
    platform::TableView *tableView() const { return m_tableView; }
    TeamHeadView *teamHeadView() const { return m_teamHeadView; }
    // Null on a show-only screen and until a record has arrived.
    QPushButton *joinTeamBtn() const { return m_joinTeamBtn; }
    QString errMessage() const { return m_errMessage; }
    // 0 until a load fails, then kTeamDismissed or TeamReplyCode::kTransportFailure; the next
    // record sets it back to 0.
    qint32 errCode() const { return m_errCode; }
    // Leader, member count and description, in that order, one for each section; empty until a
    // record has been set up.
    const QList<AKTableViewCellDataPtr> &cellDataArray() const { return m_cellDataArray; }

    void joinTeamBtnClick();
    // The application text the user confirmed: sends the application.
    void editApplyMsgViewController(const QString &text);
    // The empty state's retry.
    void emptyDataSetDidTapView();

    // platform::TableViewDataSource / TableViewDelegate
    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    // TeamHeadViewDelegate
    void teamHeadViewDidClick(TeamHeadView *headView, quint8 index) override;

protected:
    void viewDidLoad() override;
    // The setup methods call this directly too, so it has to bear repeated runs and a missing
    // table, header or button.
    void viewDidLayoutSubviews() override;

private:
    // TeamAssistObjectDelegate
    void assistObjectGetTeamInfoWithIdSuccess(TeamAssistObject *assistObject, const QVariantList &teams) override;
    void assistObjectResponseWithErrorType(TeamAssistObject *assistObject, qint32 errorType, const QString &errMsg,
                                           const QString &url) override;

    // Use this instead of m_assistObject, which is null until the first call.
    TeamAssistObject *assistObject();
    void requestTeam();
    void setupTableViewData();
    void setupTableView();
    void setupJoinButton();
    void showEmptyState(const QString &message, qint32 code);
    // Works from the record, the message and the code, so it has to run after a change to any of
    // them.
    void updateEmptyState();
    void showQRCode();
    void shareTeam();
    void didJoinNewTeam(const KorvaIMTeamInfoPtr &team);

    KorvaIMTeamInfoPtr m_teamInfo;
    // 0 means that no team is known; a note with id 0 is dropped, so it cannot match such a
    // screen.
    qint64 m_teamId = 0;
    bool m_isOnlyShowTeamProfile = false;
    QList<AKTableViewCellDataPtr> m_cellDataArray;
    std::unique_ptr<TeamAssistObject> m_assistObject;
    QString m_errMessage;
    qint32 m_errCode = 0;
    // The table and the button are children of the view, not owned here. These pointers turn null
    // when the widgets are deleted, hence the tests before each use in the layout.
    QPointer<platform::TableView> m_tableView;
    QPointer<TeamHeadView> m_teamHeadView;
    QPointer<QPushButton> m_joinTeamBtn;
};
