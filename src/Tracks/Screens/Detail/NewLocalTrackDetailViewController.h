#pragma once

#include "Controls/Views/BottomClickView.h"
#include "Tracks/Screens/Detail/ChartLine.h"
#include "Tracks/Logic/Detail/LocalTrackDetailLogic.h"
#include "Tracks/Kit/Detail/NewBaseTrackDetailViewController.h"

#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>


class AnalysisItem;
class FullScreenToggleItem;
class KorvaIMMessage;
class LocationAnnotation;
class MilepostItem;
class QXTrackPointMessageView;
class TrackAddToMapHelper;
class TrackUploadHelper;

class LocalTrackDetailDelegate
{
public:
    virtual ~LocalTrackDetailDelegate() = default;
    virtual void detailViewControllerDidDeleteTrack(platform::ViewController *page, const KorvaTrackInfoPtr &track) = 0;
};

// The map page of a track's detail. For a stored track its bottom bar offers navigation,
// loading on the main map, backup and editing, and a selected mark gets its own bar; for a
// track file that is not stored (import mode) the only action is importing it.
class NewLocalTrackDetailViewController : public NewBaseTrackDetailViewController, public BottomClickViewDelegate
{
    Q_OBJECT
public:
    explicit NewLocalTrackDetailViewController(QObject *parent = nullptr);
    // Import mode: the track file of a chat message, read from the device.
    explicit NewLocalTrackDetailViewController(const std::shared_ptr<KorvaIMMessage> &message, QObject *parent = nullptr);
    // Import mode: a track file already read.
    explicit NewLocalTrackDetailViewController(const KorvaTrackDataPtr &trackData, QObject *parent = nullptr);
    ~NewLocalTrackDetailViewController() override;

    void setTrackData(const KorvaTrackDataPtr &data) override;
    // Import mode: prepare runs off the main thread on the data about to be stored (a
    // package's attachments move into storage there); finished, on the same thread, tells
    // whether the store kept it.
    struct ImportHooks
    {
        std::function<void(const KorvaTrackDataPtr &)> prepare;
        std::function<void(bool stored)> finished;
    };
    void setImportHooks(ImportHooks hooks) { m_importHooks = std::move(hooks); }
    QUrl kmlOrGpxUrl() const { return m_kmlOrGpxUrl; }
    void setKmlOrGpxUrl(const QUrl &url) { m_kmlOrGpxUrl = url; }
    LocalTrackDetailDelegate *delegate() const { return m_delegate; }
    void setDelegate(LocalTrackDetailDelegate *delegate) { m_delegate = delegate; }

    BottomClickView *trackBottomView() const { return m_trackBottomView; }
    BottomClickView *importBottomView() const { return m_importBottomView; }
    BottomClickView *markBottomView() const { return m_markBottomView; }
    const KRAnnotationList &markAnnotations() const { return m_markAnnotations; }
    const TrackPointDataList &markPointArray() const { return m_markPointArray; }

    void updateFrame() override;
    void bottomClickView(BottomClickView *view, int index) override;
    bool canEditTrackWithTrackData(const KorvaTrackDataPtr &data);
    // The information editor of this stored track.
    void modifyItemTapped();
    // The editor of the mark chosen on the map.
    void markPointEditItemTapped();
    // The interest point editor for the chosen mark ("添加兴趣点"); saving closes it.
    void markPointSaveAsInterestItemTapped();

    void reloadViewNeedReSetRegion(bool reset);
    void reloadView() { reloadViewNeedReSetRegion(false); }
    void refreshMarkPointOnMap();
    void refreshAddToMapButtonItem();
    void refreshUploadButtonItem();
    void refreshAddOnMapStatus();

    void rightBtnClick();
    void trackNavigationItemTapped();
    void addToMapTapped();
    void uploadTrackTapped();
    void markPointDeleteItemTapped();
    void deleteSelectedMark();
    void createrChange();
    void becomeUnUpload();
    void actionUnSelectPoint() override;

    void localTrackAnalysisItemClick() { analysisItemClick(); }
    void localTrackMilepostItemClick() { milepostItemClick(); }
    void localTrackFullScreenToggleItemClick() { fullScreenToggleItemClick(); }

    // Import mode.
    void loadTrackFileAtPath(const QString &path);
    void importButtonTapped();

    TrackPointDataPtr originalMarkForMapPoint(const TrackPointDataPtr &shown) const override;
    void mapSourceDidChanged(KRMapView *mapView, const KRMapSourcePtr &source) override;
    // With the chart up, the chart closes first and the point drops 0.3 s later.
    void onLongClick(KRMapView *mapView, const platform::LocationCoordinate2D &coordinate) override;

protected:
    void viewDidLoad() override;
    void afterMarkSelected() override;

private:
    void drawRouteOnMap(bool reset);
    void removeMarkAnnotations();
    void loadMarkPoints();
    void saveTrackToLocalFinished(const KorvaTrackInfoPtr &info, LocalTrackDetailLogic::ImportResult result);
    void showSaveFailure();
    void observeNotifications();
    void setupBars();
    BottomClickView *makeBar(const QList<QVariantMap> &items, double y, double height);

    LocalTrackDetailLogic m_logic;
    std::shared_ptr<KorvaIMMessage> m_trackMessage;
    QUrl m_kmlOrGpxUrl;
    LocalTrackDetailDelegate *m_delegate = nullptr;
    TrackPointDataList m_markPointArray;
    KRAnnotationList m_markAnnotations;
    TrackUploadHelper *m_trackUploadHelper = nullptr;
    TrackAddToMapHelper *m_addToMapHelper = nullptr;
    BottomClickView *m_trackBottomView = nullptr;
    BottomClickView *m_importBottomView = nullptr;
    BottomClickView *m_markBottomView = nullptr;
    std::vector<platform::ObserverToken> m_observers;
    bool m_importDone = false;
    bool m_importing = false;
    ImportHooks m_importHooks;
};
