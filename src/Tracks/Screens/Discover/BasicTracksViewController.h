#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/Device/Location.h"
#include "Platform/UI/TableView.h"
#include "Tracks/Services/Cloud/TrackAssistObject.h"
#include "Tracks/Logic/Cloud/NewCloudTrackDetailViewControllerDelegate.h"
#include "Tracks/Screens/CloudViews/TrackTypeSelectorView.h"
#include "Tracks/Screens/Discover/DragTableControls.h"

#include <QList>
#include <QPointer>

#include <memory>

class QLabel;
class QPushButton;
class TrackCell;

// The base of the cloud track lists of other users that are searched page by page: the
// table of track rows, the tracks, the paging values, the nothing-found tip and the way into
// a track's cloud detail. Subclasses send the requests.
class BasicTracksViewController : public KorvaViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate,
                                  public NewCloudTrackDetailViewControllerDelegate,
                                  public TrackAssistObjectDelegate,
                                  public DragTableControlsDelegate
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static inline const QString kNoTracksText = QStringLiteral("没有搜索到任何轨迹");
    static inline const QString kLoadFailedText = QStringLiteral("加载失败,请检查网络连接设置");

    explicit BasicTracksViewController(QObject *parent = nullptr);
    ~BasicTracksViewController() override;

    platform::TableView *tableView();
    QList<KorvaTrackInfoPtr> &trackArray() { return m_trackArray; }
    int pageSize() const { return kPageSize; }
    // Pages held: 0 without tracks, else (count - 1) / 10 + 1.
    qint64 pageIndex() const;
    qint64 requestPage() const { return m_requestPage; }
    void setRequestPage(qint64 page) { m_requestPage = page; }
    bool reachEnd() const { return m_reachEnd; }
    void setReachEnd(bool reachEnd) { m_reachEnd = reachEnd; }
    DragTableControls *dragControls() const { return m_drag.get(); }
    // The user's last known position; 0, 0 while there is none (never the invalid marker,
    // which the server would take as a place).
    static platform::LocationCoordinate2D lastKnownUserCoordinate();
    // Where a screen's content starts: below a see-through navigation bar, else at the top.
    static int topBarInset(platform::ViewController *screen);

    // The tip stays as the table's footer until replaced.
    void haveNoSearchDataWithTips(const QString &tips);
    QLabel *tipsLabel() const;
    // The footer's retry button after a failed first load; null otherwise.
    QPushButton *retryButton() const;

    virtual void startSearchAtPageIndex(qint64 page) { Q_UNUSED(page); }
    void dragTableDidTriggerRefresh(platform::TableView *) override { startSearchAtPageIndex(1); }
    void dragTableDidTriggerLoadMore(platform::TableView *) override { startSearchAtPageIndex(pageIndex() + 1); }

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void cloudTrackDetailViewControllerUpdateTrackData(NewCloudTrackDetailViewController *detail,
                                                       const KorvaTrackInfoPtr &track) override;

    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // The pull controls, remembering their refresh time under the list's key.
    void installDragControls(const QString &refreshDateKey);
    // A row after the base filled it; the nearby lists show the distance in the like button.
    virtual void configureCell(TrackCell *cell, const KorvaTrackInfoPtr &track);
    static void showDistanceInLikeButton(TrackCell *cell, const KorvaTrackInfoPtr &track);
    // A page that arrived: replaces the list for page 1, appends otherwise, ends or keeps
    // paging and shows the tip for an empty list.
    void applyPage(const CloudTrackList &tracks, bool showsTipWhenEmpty = true);
    void stopPullControls();
    // A failed request with no rows shown: the reason and a retry of page 1 as the footer.
    // Rows already shown stay without it.
    void showLoadFailureIfEmpty();
    // Empties the list and asks for page 1 again behind the loading overlay.
    void restartSearch();
    TrackAssistObject *trackAssistObject();

private:
    QPointer<platform::TableView> m_tableView;
    QList<KorvaTrackInfoPtr> m_trackArray;
    qint64 m_requestPage = 0;
    bool m_reachEnd = false;
    std::unique_ptr<DragTableControls> m_drag;
    std::unique_ptr<TrackAssistObject> m_assistObject;
};
