#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Views/HighlightBindingSwitch.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Map/Services/Annotation/NorthCornorAnnotation.h"
#include "Platform/Map/MapGeometry.h"
#include "Map/Logic/MainMap/MainMapStepCounter.h"
#include "Map/Logic/MainMap/MainMapEngines.h"
#include "Map/Logic/MainMap/MainMapLogic.h"
#include "Map/Logic/MainMap/MainMapRecordingLogic.h"
#include "Map/Screens/MainMap/MovingStatusView.h"
#include "Map/Screens/MainMap/TrackRecordPannelViewController.h"
#include "Map/Screens/MainMap/TrackRecordingControlView.h"
#include "Map/Services/Overlays/KRPolyline.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Map/Screens/ToolItems/MapStatusView.h"
#include "Map/Kit/ToolItems/TeamLoadItem.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Kit/RoutePlanning/RoutePointControlView.h"
#include "Platform/Device/Location.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Navigation/NavigationRoutes.h"
#include "Safety/SafetyRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Sport/Kit/Views/QXSportActivity.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Outings/Services/Events/KROutdoorActivityInfo.h"

#include <QPointer>

#include <array>
#include <QPushButton>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class DrawRouteController;
class QLabel;
class LocationInfoPanel;
class MainMapToggleSettings;
class TransitionAssistObject;
class KRPointAnnotation;
class MainMapMarkMenu;
class MessageHandleDelegate;
class SosMapLayer;
class TeamMapModule;
struct MainMapNavigationState;
struct PlaceMarksDeletedNote;
namespace platform {
class PanGestureRecognizer;
class PointAnnotation;
class Timer;
}

// The screen of the map tab: the main map under its status bar, the tool columns, the
// recording module (control bar, live line, marks, moving status strip and the panel it
// opens), long-press and location info, distance measuring, full screen with fading controls,
// auto lock, the overlay renderers and the step ring. One per process, made by the tab bar.
class TrackMainViewController : public KorvaMapViewController,
                                public TrackRecordingManagerDelegate,
                                public MovingStatusViewDelegate,
                                public NavigationManagerDelegate
{
    Q_OBJECT
public:
    static constexpr qint64 kMarkPointGroup = 10;
    static constexpr qint64 kAlarmGroup = MainMapLogic::kAlarmGroup;
    // Slots of one live chunk of the recording line.
    static constexpr int kLiveLineCapacity = 2500;
    // Records read per batch when the whole line is redrawn (just over 1 MiB).
    static constexpr quint64 kRedrawBatch = 21846;
    static constexpr double kLivePointDelay = 1.0;
    static constexpr qint64 kMaxVoiceMarkBytes = 10'000'000;

    explicit TrackMainViewController(QObject *parent = nullptr);
    ~TrackMainViewController() override;

    static TrackMainViewController *shardTrackMainViewController();
    static QXMapView *mainMapView();
    bool hideNavigationBarOnViewAppear() override { return true; }

    // What start-up provides: the sport main screen and the list of the user's tracks.
    struct Links
    {
        std::function<platform::ViewController *()> makeSportMainViewController;
        std::function<void()> showMyTrackList;
        // The place search of the tools column.
        std::function<platform::ViewController *()> makeLocationSearchViewController;
    };
    static Links &links();

    // ---- screen (Part of the whole) ------------------------------------------------------
    MapStatusView *mapStatusView() const { return m_mapStatusView; }
    // The keep-awake and voice toggles; their selected look follows the settings.
    HighlightBindingSwitch *setBrightBtn() const { return m_setBrightBtn; }
    HighlightBindingSwitch *broadcastSwitch() const { return m_broadcastSwitch; }
    MovingStatusView *movingStatusView() const { return m_movingStatusView; }
    QStringList pendingScrollingMessages() const { return m_pendingScrollingMessages; }
    // The joined events going on now, as the event watcher last reported them.
    QList<KROutdoorActivityInfoPtr> onGoingActivitys() const { return m_logic.ongoingEvents(); }
    bool isOnlyTrackRecord() const { return m_recordingLogic.isOnlyTrackRecord(); }
    bool viewIsAppear() const { return m_viewIsAppear; }
    void addScrollingMessage(const QString &message);
    void checkScrollingMessage();
    void displayNextScrollingMessage();
    // The message label's pass over a long text ended.
    void scheduleMessageAfterScroll();
    void updateBroadcastButtonVisibility();
    void prepareMovingStatusView();
    void updateLocationRelatedView();
    void toggleBroadcastTapped();
    void toggleKeepScreenWake();
    void movingStatusViewDidTapped(MovingStatusView *view) override;
    void didUpdatedUserLocation(const platform::Location &fix);
    void showMessage(const QString &text);
    // The right edge spot of the location search button of the tools module.
    QRect locationSearchButtonFrame() const;
    // The banner of the latest rung location alarm, and the navigation's arrival banner;
    // null when none is up.
    QWidget *alarmNoteView() const { return m_alarmNoteView; }
    // Every rung alarm's banner still up, oldest first.
    QList<QWidget *> alarmNoteViews() const;
    QWidget *navigationNotView() const;

    // ---- tools module --------------------------------------------------------------------
    QPushButton *toolBoxBtn() const { return m_toolBoxBtn; }
    QPushButton *locationSearchBtn() const { return m_locationSearchBtn; }
    // The orange mark on the toolbox button while any alarm is switched on.
    QWidget *alarmMarkView() const { return m_alarmMarkView; }
    void setupToolboxModule();
    // Received help calls (message type 433): an alert and, when watched, the sender's pin.
    void setupSosModule();
    std::shared_ptr<SosMapLayer> sosLayer() const { return m_sosLayer; }
    // The loaded team's members, their trails and the lock, made through the teams' route.
    void setupTeamModule();
    std::shared_ptr<TeamMapModule> teamModule() const { return m_teamModule; }
    // The team button, first among the right-hand tools.
    TeamLoadItem *teamLoadItem() const { return m_teamLoadItem; }
    void clickToSelectTheTools();
    // A tool of the toolbox, by its grid index (ToolboxRoutes::MapTool); the toolbox has gone.
    void didClickedButton(int index);
    void updateAlarmMarkView();
    // The terrain download banners ("showNum" rows) push the moving status strip and the tools
    // column down.
    void changeToolBoxFrame(int bannerRows);
    struct ToolColumnTops
    {
        int movingStatus;
        int toolBox;
    };
    static ToolColumnTops toolColumnTops(int bannerRows, bool fullScreen);
    void locationSearchBtnClick();

    // ---- recording module ---------------------------------------------------------------
    TrackRecordingControlView *trackRecordingControlView() const { return m_trackRecordingControlView; }
    quint64 lastRecordingStatus() const { return MainMapRecordingLogic::recorderStatusOf(m_recordingLogic.lastShownState()); }
    TrackPointDataList recordingTrackMarkPoints() const { return m_recordingTrackMarkPoints; }
    KRAnnotationList recordingMarkAnnotations() const { return m_recordingMarkAnnotations; }
    TrackRecordPannelViewController *dataRecordPannelVc() const { return m_dataRecordPannelVc; }
    std::shared_ptr<TrackPolyline> refreshingSegment() const { return m_refreshingSegment.lock(); }
    std::shared_ptr<KRPolyline> recordingPolyline() const { return m_recordingPolyline; }
    // The live chunk: filled slots (index + 1) and the last recorded point drawn.
    int liveLineIndex() const { return m_liveLineIndex; }
    bool hasLiveLineBuffer() const { return m_liveLine != nullptr; }
    std::optional<platform::Location> lastRecordedPoint() const { return m_lastRecordedPoint; }
    // The recording line's pieces now on the map.
    QList<std::shared_ptr<TrackPolyline>> recordingLinePieces() const;

    void setupTrackRecordingModule();
    void setupTrackRecordingControls();
    void startRecordTheTrackWithSportType(qint64 sportType, qint8 trackType);
    void pauseRecordTheTrack();
    void pauseRecordTheTrackWithLocationRemind(bool remind);
    void endRecordTheTrack();
    // The sport page started a recording: shown as the map's own, not started again.
    void sportTrackStartSameTime();
    void sportTrackEndSameTime();
    void finishCurrentRecordingAndClearData();
    void redrawRecodingLines();
    void refreshRecordingTrackOverlay();
    void updateLineWithNewPoint(const std::optional<platform::Location> &location);
    void handleDidMoveMyLocationNotification(const platform::Location &here);
    void updateTrackRecordUIWithStatus(quint64 status);
    void handleTodayExtentionNotification(const QString &name);
    void trackRecordDetailOpen();
    void showBadSignalWarning();
    void showGuideView();
    void remvoeRcordingLinesFromMap();
    void didAddNewPoint(TrackRecordingManager *manager, const platform::Location &location) override;
    void statusDidChange(TrackRecordingManager *manager, quint64 status) override;
    void didUpdatePoint(TrackRecordingManager *manager, const TrackPointDataPtr &mark) override;

    // ---- type choice --------------------------------------------------------------------
    void SportTypeSelect(QWidget *anchor);
    void didChooseType(quint64 type, quint64 typeId);
    void chooseTrackWithTypeId(quint64 typeId);
    void chooseSportWithTypeId(quint64 typeId);

    // ---- marks --------------------------------------------------------------------------
    void addPhotosToTheTrack();
    void addPhotosToTheTrackFromPanel();
    void showAddMarkPointAlertView();
    void addTextAnnotationButtonTapped();
    void addAuidoAnnotationButtonTapped();
    void addVedioAnnotationButtonTapped();
    // The second half of a voice mark: the recorder's data and the file it saved.
    void didRecorderFinished(const QByteArray &data, const QString &filePath);
    void didRecorderError(const QString &reason);
    // A photo taken for a mark with the camera still open under it (none: the camera is
    // closed), then its picture file, then its video file.
    void photoTakenForMark(const QImage &photo, platform::ViewController *camera);
    void handlePlaceMarkWithImageFile(const KorvaFileInfoPtr &picture, platform::ViewController *camera);
    void handlePlaceMarkWithVideoFile(const KorvaFileInfoPtr &video);
    // Creates, stores and shows a mark; none without any location, or when it was not stored
    // (outcome, when asked, says why).
    TrackPointDataPtr addMarkPointWithText(const QString &name, const std::optional<platform::Location> &location,
                                           const std::optional<QVariantMap> &fileInfo, bool withAnimation,
                                           MainMapLogic::MarkOutcome *outcome = nullptr);
    void recordingTrackAnimateOfAddNewMarkPoint(const TrackPointDataPtr &shownCopy);
    std::optional<platform::Location> newMarkPointCoordinate() const { return m_newMarkPointCoordinate; }
    // The open menu of the four kinds, or the three-kind alert; null when none is open.
    QWidget *markMenu() const;
    QXMultilineAlertView *markNameAlert() const { return m_markNameAlert; }
    // The temporary point of the added-while-hidden animation while it shows.
    std::shared_ptr<TrackPointData> temporaryMarkPoint() const { return m_temporaryMarkPoint; }

    // ---- location info and map taps -----------------------------------------------------
    void onClickedMapBlank(KRMapView *mapView, const platform::LocationCoordinate2D &coordinate) override;
    void onLongClick(KRMapView *mapView, const platform::LocationCoordinate2D &coordinate) override;
    void didSelectAnnotationView(KRMapView *mapView, platform::AnnotationView *view) override;
    void showLocationInfoViewByCoordinate(const platform::LocationCoordinate2D &coordinate, bool isUserLocation);
    void addLocationAnnotationForMapCoordinate(const platform::LocationCoordinate2D &coordinate, bool isUserLocation);
    void hideLocationInfo();
    // address: the point's address once geocoded, empty before.
    void locationInfoViewDidClickButtonWithType(int type, const platform::LocationCoordinate2D &gps,
                                                const QString &address = {});
    // A button of the panel, with the point's address once geocoded.
    void locationInfoViewDidClickButton(int type, const platform::LocationCoordinate2D &gps, const QString &address);
    // The page of the marked point, opened from its marker; a place chosen there is marked instead.
    void openLocationInfoPage();
    void gotoCoordinate(const platform::LocationCoordinate2D &gps);
    std::shared_ptr<platform::PointAnnotation> anyPoint() const { return m_anyPoint; }
    std::shared_ptr<KRPolyline> distanceLines() const { return m_distanceLines; }
    std::shared_ptr<NorthCornorAnnotation> cornerAnnotation() const { return m_cornerAnnotation; }
    // The location panel while it is up.
    QWidget *locationInfoView() const { return m_locationInfoView; }
    LocationInfoPanel *locationPanel() const { return m_locationInfoView ? m_locationPanel : nullptr; }
    bool showAnyPoint() const { return m_showAnyPoint; }

    // ---- distance measuring ---------------------------------------------------------------
    void toggleDistanceMeasuringMode();
    bool isDistanceMeasuring() const { return m_topRangView != nullptr; }
    void deleteTheLastPoint();
    void cleanMapClick();
    void updateDrawRouteControlView();
    // The green bar at the top while measuring, and the tool's control bar inside it.
    QWidget *measureBar() const { return m_topRangView; }
    RoutePointControlView *drawPointControlView() const { return m_drawPointControlView; }
    double measuredDistance() const;

    // ---- full screen, layout, fading, auto lock -------------------------------------------
    bool mapFullScreen() const { return m_mapFullScreen; }
    void setMapFullScreen(bool full, bool animate);
    void adjustMainMapViewByOrientation(int orientation, bool fullScreen, bool animate);
    void refreshFullMapCustomViewAlpha();
    double customAlpha() const { return m_customAlpha; }
    void setCustomAlpha(double alpha) { m_customAlpha = alpha; }
    int mapOrientation() const { return m_mapOrientation; }
    void setMapOrientation(int orientation);
    bool isAutoLocking() const { return m_autoLocking; }
    void setAutoLocking(bool locking);
    void enterAutoLock();
    void exitAutoLock();
    void mapViewPanGestureHandler();
    void userLocationItemTapped();
    QPushButton *cancelFullScreenButton() const { return m_cancelFullScreenButton; }
    bool isFadingRunning() const;
    // The controls that fade in full screen.
    QList<QWidget *> fadingControls() const;

    // ---- overlays, annotation views, kilometre posts ----------------------------------------
    std::shared_ptr<platform::OverlayRenderer> rendererForOverlay(KRMapView *mapView, platform::Overlay *overlay) override;
    platform::AnnotationView *viewForAnnotation(KRMapView *mapView, const platform::AnnotationPtr &annotation) override;
    // The mark the navigation just reached.
    platform::AnnotationView *navMarkViewForAnnotation(const platform::AnnotationPtr &annotation, KRMapView *mapView);
    void regionWillChangeAnimated(KRMapView *mapView, bool animated) override;
    void regionDidChangeAnimated(KRMapView *mapView, bool animated) override;
    void receiveUpdateMileStoneNotification(const KorvaTrackDataPtr &track, bool show);
    void deleteRecordingMarkPointHandler(const PlaceMarksDeletedNote &note);
    void showTracklineRegion(const QList<KorvaTrackInfoPtr> &tracks);
    void showActivityRegion(const InterestPointList &points);
    void restoreMilestoneOfLoadedTrack();

    // ---- navigation module --------------------------------------------------------------
    void setupNavigationModule();
    void resumeNavigation();
    void statusDidChange(NavigationManager *manager, quint32 status) override;
    void didReachTargetPoint(NavigationManager *manager, const platform::Location &target) override;
    void underNavigationStatusChanged(NavigationManager *manager, bool underLine) override;
    void willBroadcastMarkPoint(NavigationManager *manager, const TrackPointDataPtr &point, double distance) override;
    // What follows the arrival once it was announced: the reached mark's marker goes and the
    // arrival banner shows while the destination marker is on the map.
    void reachTarget();
    void reachConfirmButtonClicked();
    void clearNavigationTrack();
    void clearTargetPoint();
    void redrawNavigationLines();
    void refreshTargetLine();
    void addBoardCastPoint(const TrackPointDataPtr &point);
    void removeBoardCastPoint();
    void stopNavigationButtonTapped();
    MainMapNavigationState *navigationState() const { return m_navigation.get(); }

    // ---- sport entry ----------------------------------------------------------------------
    QXSportActivity *sportActivity() const { return m_sportActivity; }
    void showSportMainViewController();
    // The sport screen, made on first use and again after a memory warning let it go.
    platform::ViewController *sportMainVC();
    QWidget *setupScreenshotforSportView(QWidget *sportView);
    void handleSportActivityPanGesture();
    // The page pulled in while the step ring is dragged; none otherwise.
    QWidget *sportPagePreview() const { return m_sportPagePreview; }
    void didReceiveMemoryWarning() override;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupMapView();
    void setupLeftToolItems();
    void setupSportActivity();
    void observeScreenNotifications();
    void runFirstShowSteps();
    void drawLivePoint(const platform::Location &location);
    void addRecordingLinePiece(const std::shared_ptr<TrackPolyline> &piece);
    quint32 coordinateSystem() const;
    platform::MapPoint mapPointOfGps(double latitude, double longitude) const;
    TrackPointDataPtr shownCopyOf(const TrackPointDataPtr &mark) const;
    std::shared_ptr<KRPointAnnotation> showRecordingMark(const TrackPointDataPtr &shownCopy);
    void captureMarkLocation();
    void askMarkName(const QString &title, bool trimmed, bool nameRequired, const std::optional<QVariantMap> &fileInfo);
    void showStartGuide();
    void releaseLiveLine();
    void joinFinishedChunk(const std::shared_ptr<TrackPolyline> &chunk);

    MainMapAppEngines m_engines;
    MainMapLogic m_logic;

    // screen
    QPointer<MapStatusView> m_mapStatusView;
    MainMapToggleSettings *m_toggleSettings = nullptr;
    QPointer<HighlightBindingSwitch> m_setBrightBtn;
    QPointer<HighlightBindingSwitch> m_broadcastSwitch;
    QList<QWidget *> m_copyedLeftItemArray;
    QList<QWidget *> m_copyedRightItemArray;
    QStringList m_pendingScrollingMessages;
    QPointer<MovingStatusView> m_movingStatusView;
    QPointer<QWidget> m_alarmNoteView;
    // Every rung alarm's banner still up, oldest first, and those an arrival hid.
    QList<QPointer<QWidget>> m_alarmNoteViews;
    QList<QPointer<QWidget>> m_alarmNotesHiddenByArrival;
    QPointer<QWidget> m_guideView;
    QPointer<QWidget> m_guideView2;
    bool m_viewIsAppear = false;
    NotificationExt m_observers;
    QList<quint64> m_settingObservers;
    platform::PerformId m_messageCycle = 0;
    bool m_messageWaitsForScroll = false;

    // recording
    MainMapStepCounter m_stepCounter;
    MainMapRecordingLogic m_recordingLogic;
    QPointer<TrackRecordingControlView> m_trackRecordingControlView;
    TrackPointDataList m_recordingTrackMarkPoints;
    // The map annotations of those copies, index by index.
    KRAnnotationList m_recordingMarkAnnotations;
    std::optional<platform::Location> m_newMarkPointCoordinate;
    std::weak_ptr<TrackPolyline> m_refreshingSegment;
    // The finished chunks since the last redraw joined into one line (at most a redraw
    // batch of points), so that a long recording stays a few layers on the map.
    std::weak_ptr<TrackPolyline> m_finishedLine;
    std::shared_ptr<KRPolyline> m_recordingPolyline;
    QPointer<TrackRecordPannelViewController> m_dataRecordPannelVc;
    TransitionAssistObject *m_transitionAssistObject = nullptr;
    std::unique_ptr<std::array<platform::MapPoint, kLiveLineCapacity>> m_liveLine;
    int m_liveLineIndex = -1;
    std::optional<platform::Location> m_lastRecordedPoint;
    quint64 m_redrawGeneration = 0;
    QMetaObject::Connection m_mapSourceConnection;

    // marks
    QPointer<QWidget> m_markMenu;
    QPointer<QXMultilineAlertView> m_markNameAlert;
    std::shared_ptr<TrackPointData> m_temporaryMarkPoint;

    // location info
    std::shared_ptr<platform::PointAnnotation> m_anyPoint;
    bool m_anyPointIsUser = false;
    std::shared_ptr<KRPolyline> m_distanceLines;
    std::shared_ptr<NorthCornorAnnotation> m_cornerAnnotation;
    QPointer<QWidget> m_locationInfoView;
    LocationInfoPanel *m_locationPanel = nullptr;
    bool m_showAnyPoint = false;

    // distance measuring
    QPointer<QWidget> m_topRangView;
    QPointer<RoutePointControlView> m_drawPointControlView;
    std::unique_ptr<DrawRouteController> m_drawRouteController;
    int m_compassDrop = 0; // how far the compass moved down for the measuring bar

    // full screen
    bool m_mapFullScreen = false;
    int m_mapOrientation = 1;
    double m_customAlpha = 1.2;
    platform::Timer *m_alphaDisplaylink = nullptr;
    QPointer<QPushButton> m_cancelFullScreenButton;
    bool m_autoLocking = false;
    platform::PanGestureRecognizer *m_mapViewPanGesture = nullptr;

    // sport entry
    QPointer<QXSportActivity> m_sportActivity;
    QPointer<platform::ViewController> m_sportMainVC;
    QPointer<platform::PanGestureRecognizer> m_sportActivityPan;
    QPointer<QWidget> m_sportPagePreview;
    QPointer<QPushButton> m_toolBoxBtn;
    QPointer<QLabel> m_alarmMarkView;
    int m_downloadBannerRows = -1; // until the banners say, the contour download status tells
    QPointer<QPushButton> m_locationSearchBtn;
    std::shared_ptr<SosMapLayer> m_sosLayer;
    std::shared_ptr<MessageHandleDelegate> m_sosMessageObserver;
    std::shared_ptr<TeamMapModule> m_teamModule;
    QPointer<TeamLoadItem> m_teamLoadItem;

    // navigation
    std::shared_ptr<MainMapNavigationState> m_navigation;
    void drawNavigation(NavigationManager &engine);
};
