#pragma once

#include "Controls/Screens/GlobalConfigScreen.h"
#include "Core/Files/KorvaFileDto.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Feedback/Screens/FeedbackViews/FeedbackBottomBar.h"
#include "Feedback/Logic/Feedback/FeedbackHistoryLogic.h"
#include "Feedback/Screens/FeedbackViews/FeedbackPullView.h"

#include <QPointer>
#include <QPushButton>
#include <QVariantMap>

class FeedbackHisCell;

// The conversation with customer service as one list, oldest at the top and newest at the
// bottom: the records of this device (also while they wait, upload or have failed) merged in
// the store with the pages of the server's history. Pulling down loads older pages, pulling
// up loads the newest page again; a failed record is submitted again from its icon; "回复"
// opens the reply screen. Leaving clears the reply mark.
class FeedbackHistoryViewController : public platform::ViewController,
                                      public GlobalConfigScreen,
                                      public platform::TableViewDataSource,
                                      public platform::TableViewDelegate
{
    Q_OBJECT
public:
    explicit FeedbackHistoryViewController(QObject *parent = nullptr);
    ~FeedbackHistoryViewController() override;

    platform::TableView *tableView() const { return m_tableView; }
    QPushButton *replayBtn() const { return m_replayBtn; }
    FeedbackPullView *topPullView() const { return m_topPull; }
    FeedbackPullView *bottomPullView() const { return m_bottomPull; }
    const FeedbackHistoryLogic &logic() const { return m_logic; }
    qint64 pageIndex() const { return m_logic.pageIndex(); }
    // Page requests sent and answered so far (tests follow the paging with them).
    int requestCount() const { return m_requestCount; }
    int answeredCount() const { return m_answeredCount; }

    void startRequestfeedHistoryAtPageIndex(qint64 pageIndex);
    void refreshTableView();
    void refreshTableViewAndShowError(bool success, const QString &message);
    void rereshData();
    void scrollToFlow();
    void replay();
    bool reachAble() const;
    // Leaving the screen (back, a finished back swipe) clears the reply mark; a swipe the user
    // lets spring back leaves it.
    void willMoveToParentViewController(platform::ViewController *parent) override;

    // What the pulls and a card's taps do.
    void topPullTriggered();
    void bottomPullTriggered();
    void askToResubmit(const FeedBackInfoPtr &info);
    void resubmit(const FeedBackInfoPtr &info);
    void openPictures(FeedbackHisCell *cell, int index, const QList<KorvaFileDtoPtr> &files);
    void openLink(const QString &link);
    void copyDigits(const QString &digits);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void pageAnswered(const QList<FeedBackInfoPtr> &records, bool success);
    void stopPulls();
    void reloadList();

    FeedbackHistoryLogic m_logic;
    QPointer<platform::TableView> m_tableView;
    QPointer<FeedbackBottomBar> m_replayBtn;
    QPointer<FeedbackPullView> m_topPull;
    QPointer<FeedbackPullView> m_bottomPull;
    int m_requestCount = 0;
    int m_answeredCount = 0;
};
