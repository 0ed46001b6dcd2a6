#pragma once

#include "Base/Tasks/LongTask.h"
#include "Controls/Views/BottomClickView.h"
#include "Tracks/Kit/Backup/TrackDownloadHelper.h"
#include "Tracks/Services/Cloud/TrackAssistObject.h"
#include "Tracks/Screens/CloudViews/AddTrackToAlbumView.h"
#include "Tracks/Logic/Cloud/NewCloudTrackDetailViewControllerDelegate.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Tracks/Screens/Detail/ChartLine.h"
#include "Tracks/Kit/Detail/QXAnalysisChartView.h"
#include "Tracks/Kit/Detail/NewBaseTrackDetailViewController.h"
#include "Tracks/Screens/Detail/QXTrackPointMessageView.h"
#include "Platform/UI/ProgressView.h"

#include <QPointer>

#include <memory>

class AnalysisItem;
class FullScreenToggleItem;
class LocationAnnotation;
class MilepostItem;
namespace platform {
class ImageView;
}

// The map tab of a cloud track: fetches and reads the track from the server each time it
// opens (nothing is stored), draws it with its ends and marks, and offers praise, comments,
// download to the phone and collecting into an album, plus the analysis chart, kilometre
// posts and a full-screen map.
class NewCloudTrackDetailViewController : public NewBaseTrackDetailViewController,
                                          public BottomClickViewDelegate,
                                          public TrackAssistObjectDelegate,
                                          public TrackDownloadHelperDelegate,
                                          public AddTrackToAlbumViewDelegate
{
    Q_OBJECT
public:
    // Module T, operation 11.
    static constexpr quint16 kPraiseTrackCommand = 2900;

    explicit NewCloudTrackDetailViewController(QObject *parent = nullptr);
    ~NewCloudTrackDetailViewController() override;

    qint64 trackId() const { return m_trackId; }
    void setTrackId(qint64 trackId) { m_trackId = trackId; }
    bool privacy() const { return m_privacy; }
    void setPrivacy(bool privacy) { m_privacy = privacy; }
    qint64 thumbnail() const { return m_thumbnail; }
    void setThumbnail(qint64 fileId) { m_thumbnail = fileId; }
    bool autoDownloadTrack() const { return m_autoDownloadTrack; }
    // Opened from an outing's track link: once loaded, the track is offered for download
    // (signed in).
    void setAutoDownloadTrack(bool autoDownload) { m_autoDownloadTrack = autoDownload; }
    // A stored copy of the track that the offered download takes the place of, once the
    // download is stored (store id; empty for none).
    QString replacedLocalTrack() const { return m_replacedLocalTrack; }
    void setReplacedLocalTrack(const QString &storeId) { m_replacedLocalTrack = storeId; }
    // Asks the signed-in user whether to download the linked track, unless the queue or the
    // store has it already.
    void askToDownloadLinkedTrack(const KorvaTrackDataPtr &data);
    // Held weakly: a QObject implementing NewCloudTrackDetailViewControllerDelegate.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    NewCloudTrackDetailViewControllerDelegate *delegate() const
    {
        return dynamic_cast<NewCloudTrackDetailViewControllerDelegate *>(m_delegate.data());
    }

    void setTrackData(const KorvaTrackDataPtr &data) override;
    bool hasPraised() const { return m_hasPraised; }
    BottomClickView *bottomView() const { return m_bottomView; }
    QXErrorInfoView *errorView() const { return m_errorView; }
    AddTrackToAlbumView *albumView() const { return m_albumView; }

    void loadTrackData();
    void actionAfterGetTrackData(const KorvaTrackDataPtr &data);
    void updateView();
    void updateFrame() override;
    void refreshDowmloadItemWithDownloadStatus(int status);
    // The download button from what the queue and the store hold now.
    void refreshDowmloadItem();
    // Applies the praised state the server reported: 2 praised, anything else not.
    void setHasPraised(qint64 hasPraised);

    void zanItemTapped();
    void commentItemTapped();
    void downloadItemTapped();
    void collectItemTapped();
    void cloudTrackMilepostItemClick() { milepostItemClick(); }
    void cloudTrackFullScreenToggleItemClick() { fullScreenToggleItemClick(); }
    void actionUnSelectPoint() override;

    void bottomClickView(BottomClickView *view, int index) override;
    void getTrackStatisticInfo(TrackAssistObject &object, const std::optional<QVariantMap> &numbers,
                               const NetworkAssistResponse &response) override;
    void actionAfterStartDownload() override;
    void didFinishDownloadTrackData(TrackDownloadHelper &helper, const KorvaTrackDataPtr &data, const QString &message) override;
    void collectTrackSuccess(bool success, const TrackAlbumDataPtr &album, const std::optional<QString> &message) override;

    void onLongClick(KRMapView *mapView, const platform::LocationCoordinate2D &coordinate) override;
    void mapSourceDidChanged(KRMapView *mapView, const KRMapSourcePtr &source) override;

Q_SIGNALS:
    // The shown track changed (first arrival, or a finished download).
    void trackDataChanged();

protected:
    void viewDidLoad() override;
    void afterMarkSelected() override;

private:
    bool checkLogin();
    TrackDownloadHelper *downloadHelper();
    bool linkedTrackNeedsDownload(const KorvaTrackInfoPtr &info) const;
    // A queued download of the track is to take the place of the stored copy and has not ended.
    bool replacingDownloadRuns(const KorvaTrackInfoPtr &info) const;
    void drawRouteOnMap();
    void showPraised(bool praised);
    TrackAssistObject *assistObject();
    QWidget *messageView();

    qint64 m_trackId = 0;
    bool m_privacy = false;
    qint64 m_thumbnail = 0;
    bool m_autoDownloadTrack = false;
    QString m_replacedLocalTrack;
    QPointer<QObject> m_delegate;
    bool m_hasPraised = false;
    std::unique_ptr<TrackAssistObject> m_assistObject;
    LongTaskPtr m_loadTask;
    QPointer<QXErrorInfoView> m_errorView;
    BottomClickView *m_bottomView = nullptr;
    platform::ImageView *m_logoView = nullptr;
    KRAnnotationList m_markAnnotations;
    QPointer<TrackDownloadHelper> m_downloadHelper;
    QPointer<AddTrackToAlbumView> m_albumView;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
