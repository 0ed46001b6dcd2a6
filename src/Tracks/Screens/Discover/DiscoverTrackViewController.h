#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/TableView.h"
#include "Tracks/Services/Cloud/TrackAssistObject.h"
#include "Tracks/Screens/CloudViews/TrackAlbumDetailViewController.h"
#include "Tracks/Screens/Discover/DragTableControls.h"

#include <QPointer>

class QLineEdit;

#include <array>
#include <functional>
#include <memory>
#include <optional>

// Cloud tracks to discover: the week's recommended tracks, hot albums and hot tracks near the
// user, each section with a "更多" button to its full list. The last replies are kept in a
// cache file so the page shows content at once; it refreshes on a pull and every 7200
// heartbeat ticks. A section with nothing to show yet has one row: a spinner while its request
// runs, else a failure (or, for the nearby tracks, a nothing-found) row with a retry button.
class DiscoverTrackViewController : public KorvaViewController,
                                    public platform::TableViewDataSource,
                                    public platform::TableViewDelegate,
                                    public TrackAssistObjectDelegate,
                                    public TrackAlbumDetailViewControllerDelegate,
                                    public DragTableControlsDelegate
{
    Q_OBJECT
public:
    enum Section { RecommendSection = 0, AlbumSection = 1, NearbySection = 2 };
    static constexpr quint64 kRefreshTicks = 7200;
    static constexpr int kSectionPreviewSize = 3;
    static inline const QString kRecommendTrackKey = QStringLiteral("RecommendTrack");
    static inline const QString kHotAlbumsKey = QStringLiteral("HotAlbums");
    static inline const QString kNearbyTracksKey = QStringLiteral("NearbyTracks");

    explicit DiscoverTrackViewController(QObject *parent = nullptr);
    ~DiscoverTrackViewController() override;

    // Documents' sibling cache folder + "/cache/discover.cache".
    static QString cacheFilePath();
    // The cache's dictionary; none without a readable file.
    static std::optional<QVariantMap> loadCachedData();
    // Rewrites one entry on a low-priority queue under one process-wide lock (none removes it).
    static void cacheData(const QVariant &json, const QString &key);

    platform::TableView *tableView();
    DragTableControls *dragControls() const { return m_drag.get(); }
    const std::optional<QList<RecommandTrackInfo>> &recommendedTrackList() const { return m_recommendedTrackList; }
    const std::optional<TrackAlbumList> &hotAlbumList() const { return m_hotAlbumList; }
    const std::optional<CloudTrackList> &nearbyTrackList() const { return m_nearbyTrackList; }
    quint64 count() const { return m_count; }
    // The bar's search field; it never edits, a tap opens the global search.
    QLineEdit *searchBar() const { return m_searchBar; }
    void openGlobalSearch();

    // What an absent section's one row shows.
    enum class AbsentState { Loading, Failed, NothingNearby };
    static inline const QString kSectionRetryButtonName = QStringLiteral("sectionRetryButton");

    AbsentState absentState(int section) const { return m_absentState.at(section); }
    // Shows the section's spinner again and sends its request once more.
    void retrySection(int section);

    void requestNewData();
    void getHotNearbyTracks();
    void getHotAlbum();
    void getRecommandTrack();
    void loadWeaklyRecommendTrackData(const QVariant &reply, bool refreshTableView);
    void loadHotAlbumsData(const QVariant &reply, bool refreshTableView);
    void loadNearbyTracksData(const QVariant &reply, bool refreshTableView);
    void reloadTableSection(int section, std::function<void()> resourcePrepareBlock);
    void timingTorefreshDiscoverData();
    void sectionMoreButtonTapped(int tag);
    void albumUserButtonTapped(QWidget *control);
    qint64 indexOfAlbumId(qint64 albumId) const;

    void getWeeklyRecommendTracks(TrackAssistObject &, const std::optional<QList<RecommandTrackInfo>> &tracks,
                                  const NetworkAssistResponse &response) override;
    void getHotTrackAlbumList(TrackAssistObject &, const std::optional<TrackAlbumList> &albums,
                              const NetworkAssistResponse &response) override;
    void searchAroundHotTracks(TrackAssistObject &, const std::optional<CloudTrackList> &tracks,
                               const NetworkAssistResponse &response) override;
    void detailViewControllerIsLikeWithType(TrackAlbumDetailViewController *screen, qint32 type, qint64 albumId) override;
    void dragTableDidTriggerRefresh(platform::TableView *) override;

    int numberOfSectionsInTableView(platform::TableView *) override { return 3; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *, int) override { return 0.01; }
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void viewDidLayoutSubviews() override;

private:
    // Absent (nothing yet) shows a loading row; empty hides the section.
    bool isSectionAbsent(int section) const;
    bool isSectionEmpty(int section) const;
    void openTrack(qint64 trackId, qint64 thumbnail);
    void requestSection(int section);
    // A failed reply only changes a section that has nothing to show; content stays.
    void sectionRequestFailed(int section);
    void setAbsentState(int section, AbsentState state);

    std::optional<QList<RecommandTrackInfo>> m_recommendedTrackList;
    std::optional<TrackAlbumList> m_hotAlbumList;
    std::optional<CloudTrackList> m_nearbyTrackList;
    std::array<AbsentState, 3> m_absentState{AbsentState::Loading, AbsentState::Loading, AbsentState::Loading};
    std::unique_ptr<TrackAssistObject> m_trackAssistObject;
    quint64 m_count = 0;
    bool m_isTableviewAnimating = false;
    QPointer<platform::TableView> m_tableView;
    QPointer<QLineEdit> m_searchBar;
    std::unique_ptr<DragTableControls> m_drag;
    platform::ObserverToken m_heartBeatObserver = 0;
};
