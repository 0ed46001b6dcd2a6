#pragma once

#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Platform/Device/Location.h"
#include "Tracks/Services/Backup/TrackDownloadManager.h"
#include "Tracks/Screens/CloudViews/AddTrackToAlbumView.h"
#include "Tracks/Logic/Discover/CloudTrackSearchResults.h"
#include "Tracks/Screens/Discover/TrackMapSeachItemView.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QHash>
#include <QPointer>
#include <QSet>

#include <functional>

class QPushButton;
namespace platform {
class PanGestureRecognizer;
}


// Cloud track search results on the map, one track at a time: the current result's track is
// drawn and a card at the bottom offers its detail, download, collect and navigation; the
// page buttons jump ten results at a time. The results are shared with the list they came
// from; a subclass fetches further pages.
class BasicTrackMapResultViewController : public KorvaMapViewController,
                                          public TrackDownloadManagerDelegate,
                                          public AddTrackToAlbumViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kBlockSize = 10;
    static constexpr int kPanelHeight = 149;
    // Point types of the fixed ends' markers: start and end pins, the flag for a single point.
    static constexpr quint64 kStartMarker = 1;
    static constexpr quint64 kEndMarker = 2;
    static constexpr quint64 kSinglePointMarker = 4;
    // A sideways drag of the card this far (points), or this fast (points a second), moves to
    // the neighbouring card.
    static constexpr double kCardSwipeDistance = 40;
    static constexpr double kCardSwipeSpeed = 300;
    // The narrowest span (degrees) a track is fitted to: one point, or a straight north-south
    // or east-west line.
    static constexpr double kSmallestSpan = 0.002;

    explicit BasicTrackMapResultViewController(QObject *parent = nullptr);
    ~BasicTrackMapResultViewController() override;

    CloudTrackSearchResultsPtr results() const { return m_results; }
    void setResults(const CloudTrackSearchResultsPtr &results) { m_results = results; }
    KorvaTrackInfoPtr currentTrack() const;
    qint64 currentItemIndex() const { return m_currentIndex; }
    void setCurrentItemIndex(qint64 index);
    bool changeRegionToFixTrack() const { return m_changeRegionToFixTrack; }
    void setChangeRegionToFixTrack(bool fit) { m_changeRegionToFixTrack = fit; }
    bool displayFixedEnds() const { return m_displayFixedEnds; }
    void setDisplayFixedEnds(bool display) { m_displayFixedEnds = display; }
    platform::LocationCoordinate2D fixedStartCoordinate() const { return m_fixedStart; }
    void setFixedStartCoordinate(const platform::LocationCoordinate2D &c) { m_fixedStart = c; }
    platform::LocationCoordinate2D fixedEndCoordinate() const { return m_fixedEnd; }
    void setFixedEndCoordinate(const platform::LocationCoordinate2D &c) { m_fixedEnd = c; }
    bool isShowingOtherTracks() const { return m_showOthers; }

    QWidget *bottomView() const { return m_bottomView; }
    TrackMapSeachItemView *itemView() const { return m_itemView; }
    QPushButton *previousPageButton() const { return m_previousButton; }
    QPushButton *nextPageButton() const { return m_nextButton; }
    QPushButton *leftArrow() const { return m_leftArrow; }
    QPushButton *rightArrow() const { return m_rightArrow; }
    QPushButton *displayOtherTrackButton() const { return m_displayOtherTrackButton; }
    const QSet<qint64> &failedTrackIds() const { return m_failedTrackIds; }
    bool isLoadingTrack(qint64 trackId) const { return m_loadingTrackIds.contains(trackId); }
    bool hasLoadedTrack(qint64 trackId) const { return m_trackDicionary.contains(trackId); }
    // The id of the track this screen last asked the queue to download, taken by it or held by
    // it already (0: none).
    qint64 downloadingTrackId() const { return m_downloadingTrackId; }

    virtual void searchPageAtIndex(quint64 page) { Q_UNUSED(page); }
    void previousPageTapped();
    void nextPageTapped();
    void itemIndexChanged();
    void reloadItems();
    void showOtherTracksToggled();
    void downloadTapped();
    void collectTapped();
    void navigateTapped();
    // Along a stored track: the navigation settings, after asking when a navigation is under way.
    void startNavWithTrack(const KorvaTrackInfoPtr &track);
    void retryTapped();
    void gotoTrackDetail(const KorvaTrackInfoPtr &track);
    bool checkLogin();

    // A tapped mark point of a drawn track opens the track's mark point browser at it.
    void attachClicked(platform::AnnotationView *view) override;
    void markPointClusterClicked(platform::AnnotationView *view) override;
    // The mark points and end markers now on the map.
    const QList<platform::AnnotationPtr> &trackAnnotations() const { return m_trackAnnotations; }
    // The markers of the fixed start and end points, on the map for the screen's life.
    const QList<platform::AnnotationPtr> &fixedEndAnnotations() const { return m_fixedEndAnnotations; }
    void openMarkPointOnMap(const platform::AnnotationPtr &annotation);

    void didFinishDownloadForTask(TrackDownloadManager &, const DownloadTrackTaskInfoPtr &task, const QString &message) override;
    void collectTrackSuccess(bool success, const TrackAlbumDataPtr &album, const std::optional<QString> &message) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void showBottomPanel();
    void startDownload(const KorvaTrackInfoPtr &track, bool withAttachments);
    QWidget *messageView();

private:
    void cardDragged(platform::PanGestureRecognizer &pan);
    QRect cardFrame() const;
    void fillCard();
    void clearMap();
    void drawTrack(const KorvaTrackDataPtr &data, const QColor &color, bool current);
    void loadCurrentTrack();
    void loadBlockTracks(qint64 block);
    void trackLoaded(qint64 trackId, const KorvaTrackDataPtr &data);
    KorvaTrackDataPtr localCopy(qint64 trackId) const;
    void addFixedEndMarkers();
    // A coordinate with a latitude or longitude of 0 counts as absent.
    static bool isPresent(const platform::LocationCoordinate2D &point);

    CloudTrackSearchResultsPtr m_results = CloudTrackSearchResults::create(kBlockSize);
    qint64 m_currentIndex = 0;
    bool m_changeRegionToFixTrack = false;
    bool m_displayFixedEnds = false;
    bool m_displayed = false;
    bool m_showOthers = false;
    qint64 m_loadedBlock = -1;
    platform::LocationCoordinate2D m_fixedStart{0, 0};
    platform::LocationCoordinate2D m_fixedEnd{0, 0};
    QHash<qint64, KorvaTrackDataPtr> m_trackDicionary;
    QSet<qint64> m_failedTrackIds;
    QSet<qint64> m_loadingTrackIds;
    qint64 m_downloadingTrackId = 0;
    QList<std::shared_ptr<platform::Overlay>> m_lines;
    QList<platform::AnnotationPtr> m_trackAnnotations;
    QList<platform::AnnotationPtr> m_fixedEndAnnotations;
    // For each mark point drawn (a copy in the map's system): the stored mark and its track.
    QHash<const void *, std::pair<TrackPointDataPtr, KorvaTrackDataPtr>> m_markOrigins;
    QPointer<QWidget> m_bottomView;
    QPointer<TrackMapSeachItemView> m_itemView;
    QPointer<QPushButton> m_previousButton;
    QPointer<QPushButton> m_nextButton;
    QPointer<QPushButton> m_leftArrow;
    QPointer<QPushButton> m_rightArrow;
    QPointer<QPushButton> m_displayOtherTrackButton;
    QPointer<platform::PanGestureRecognizer> m_cardPan;
    QPointer<AddTrackToAlbumView> m_albumView;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
