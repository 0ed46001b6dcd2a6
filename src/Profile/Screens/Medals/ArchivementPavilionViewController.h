#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Core/Network/HQHTTPRequestOperation.h"
#include "Profile/Logic/Medals/ArchivementInfo.h"
#include "Profile/Logic/Medals/AwardOfLevelArchivement.h"

#include <QPointer>

class ArchivementDetailView;
class QXAlertView;
class QXPopupView;
class UMShareAssistObejct;

// One user's medals in groups: the logged-in user's own pavilion shows every medal and lights
// the ready ones, another user's shows what they lit. Drawn from the store, which the medal
// list replaces once when the view loads; a tap opens the medal's card.
class ArchivementPavilionViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    // While no list has come, the stored medals of up to this many groups show.
    static constexpr qint64 kStoredGroupSections = 5;
    static constexpr double kCardWidth = 280;
    static constexpr double kCardHeight = 411;

    explicit ArchivementPavilionViewController(qint64 cusUid = 0, QObject *parent = nullptr);
    ~ArchivementPavilionViewController() override;

    qint64 cusUid() const { return m_cusUid; }
    void setCusUid(qint64 uid) { m_cusUid = uid; }
    qint64 groupCount() const { return m_groupCount; }
    bool isMyArchivementPavilion() const;

    void requestArchivements();
    void didClickArchivement(qint64 archiveId);
    void lightArchivement(qint64 archiveId, bool canLight, ArchivementDetailView *card, const QList<AwardPtr> &lottery);
    void chouJiangRemindWithAwards(const QList<AwardPtr> &awards);
    void shareWithPlatform(const QString &platform);
    UMShareAssistObejct *shareAssistObejct();

    ArchivementDetailView *archiveDetailView() const;
    QXPopupView *popupView() const;
    QXAlertView *lotteryAlert() const;

    // The card's height for a medal's state: what the lit date, the share bar and the awards
    // strip need on top of the base card.
    static double cardHeight(qint64 status, bool hasShownAwards, double screenWidth, bool smallScreen);
    // An award's or a lottery's page in the in-app browser; the user's identity goes only to
    // the maker's own web origin.
    static void openAwardPage(platform::ViewController *from, const QString &url);

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    qint64 shownCountOfGroup(qint64 groupNum);
    void listReplied(const QVariant &reply, bool ok);
    void detailReplied(qint64 archiveId, const QVariant &reply, bool ok);
    void showCard(qint64 archiveId, const AwardSplit &awards);
    void lightReplied(qint64 archiveId, const QList<AwardPtr> &lottery, const QVariant &reply, bool ok);
    void hidePopup();

    qint64 m_cusUid = 0;
    qint64 m_groupCount = 0;
    QPointer<ArchivementDetailView> m_archiveDetailView;
    QPointer<QXPopupView> m_popup;
    QPointer<QXAlertView> m_lotteryAlert;
    UMShareAssistObejct *m_shareAssist = nullptr;
    QList<HttpOperationPtr> m_requests;
};
