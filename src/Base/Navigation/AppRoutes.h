#pragma once

#include "Platform/Device/Location.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class AlarmClockData;
class ImportTrackViewControllerDelegate;
class InterestPointData;
class KRActivityInfo;
class KROutdoorActivityInfo;
class KorvaIMMessage;
class KorvaIMProfileBasicInfoProtocol;
class KorvaIMTeamInfo;
class KorvaIMUserInfo;
class KorvaTrackData;
class KorvaTrackInfo;
class KRMapSource;
class KRMapView;
class TeamLoadItem;
class NSAreaModel;
class QXProductInfo;
class QXPopupView;
struct LevelUpModel;
class TagInfo;
class QRect;
class QUrl;
class QWidget;
class TrackPointData;
using AlarmClockDataPtr = std::shared_ptr<AlarmClockData>;
using InterestPointDataPtr = std::shared_ptr<InterestPointData>;
using InterestPointList = QList<InterestPointDataPtr>;
using KRActivityInfoPtr = std::shared_ptr<KRActivityInfo>;
using KROutdoorActivityInfoPtr = std::shared_ptr<KROutdoorActivityInfo>;
using KorvaIMTeamInfoPtr = std::shared_ptr<KorvaIMTeamInfo>;
using KorvaIMUserInfoPtr = std::shared_ptr<KorvaIMUserInfo>;
using KorvaTrackDataPtr = std::shared_ptr<KorvaTrackData>;
using KorvaTrackInfoPtr = std::shared_ptr<KorvaTrackInfo>;
using KRMapSourcePtr = std::shared_ptr<KRMapSource>;
using NSAreaModelPtr = std::shared_ptr<NSAreaModel>;
using TagInfoPtr = std::shared_ptr<TagInfo>;
using TrackPointDataPtr = std::shared_ptr<TrackPointData>;

namespace platform {
class Annotation;
class AnnotationView;
class NavigationController;
class ViewController;
struct MapRect;
}

class AppRoutes;

// One destination: what a screen calls to open another subsystem's screen. Whoever knows the
// screen installs the handler; a route without one answers that the page is not available yet.
class RouteBase
{
public:
    const char *destination() const { return m_destination; }
    // A route whose screen this application does not have yet; start-up need not install it.
    bool isPending() const { return m_pending; }
    virtual bool isInstalled() const = 0;

protected:
    RouteBase(AppRoutes *owner, const char *destination, bool pending);
    ~RouteBase() = default;
    void answerNotAvailable() const;

private:
    const char *m_destination;
    bool m_pending;
};

template <typename Signature>
class Route;

template <typename R, typename... Args>
class Route<R(Args...)> final : public RouteBase
{
public:
    using Handler = std::function<R(Args...)>;

    Route(AppRoutes *owner, const char *destination, bool pending = false) : RouteBase(owner, destination, pending) {}
    Route(const Route &) = delete;
    Route &operator=(const Route &) = delete;

    void install(Handler handler) { m_handler = std::move(handler); }
    bool isInstalled() const override { return bool(m_handler); }

    R operator()(Args... args) const
    {
        if (m_handler)
            return m_handler(std::forward<Args>(args)...);
        answerNotAvailable();
        if constexpr (!std::is_void_v<R>)
            return R{};
    }

private:
    Handler m_handler;
};

// How the interest point chooser starts.
struct PointChoiceRequest
{
    // Several points checked and confirmed, instead of one point tapped.
    bool multiple = false;
    // The grouped table style.
    bool grouped = false;
    // Checked from the start.
    QList<qint64> selectedIds;
    // Confirming also shows the checked points on every map, and hides those of `selectedIds`
    // that were unchecked.
    bool showOnMaps = false;
};

// The mark photo browser: a track's marks from one of them on.
struct MarkBrowserRequest
{
    KorvaTrackDataPtr track;
    qint64 index = 0;
    TrackPointDataPtr defaultPoint;
    bool cloud = false;
};

// A track's mark list, shown as a page of a track detail.
class TrackMarksPage
{
public:
    virtual ~TrackMarksPage() = default;
    virtual platform::ViewController *pageViewController() = 0;
    virtual void setTrackData(const KorvaTrackDataPtr &data) = 0;
};

// The panel at the bottom of a map for one long-pressed or selected point: its coordinate and
// altitude, the distance from the user and the address, the terrain layers' state and the
// point's actions. It only shows and reports; the host places it and decides what a button does.
class LocationInfoPanel
{
public:
    enum Button : int { Share = 0, Contours = 1, RoadNetwork = 2, GoHere = 3, InterestPoint = 4, SearchAround = 5 };
    // A button pressed: which, the point in WGS-84 and its address once geocoded (else empty).
    using ButtonHandler = std::function<void(int button, const platform::LocationCoordinate2D &gps, const QString &address)>;

    // 110, plus 25 for each terrain layer shown.
    static int heightForLayers(bool contours, bool roadNetwork) { return 110 + (contours ? 25 : 0) + (roadNetwork ? 25 : 0); }

    virtual ~LocationInfoPanel() = default;
    // The panel itself, a child of the parent it was made in.
    virtual QWidget *panelWidget() = 0;
    // A new point, in the map's coordinate system, with new altitude and geocoding requests.
    virtual void setupViewForCoordinate(const platform::LocationCoordinate2D &mapCoordinate, KRMapView *mapView) = 0;
    // With parseGeoCode false only the coordinate and the layer lines follow the map.
    virtual void refreshLocationViewforMapView(KRMapView *mapView, const platform::LocationCoordinate2D &mapCoordinate,
                                               bool parseGeoCode) = 0;
    virtual bool isUserLocation() const = 0;
    virtual void setIsUserLocation(bool user) = 0;
    // A host leaves out the actions it cannot carry out.
    virtual void setButtonHidden(int button, bool hidden) = 0;
};

// The album results of the search screen, shown in place of its shortcuts; a tapped album
// opens on the host's stack.
class AlbumSearchPanel
{
public:
    virtual ~AlbumSearchPanel() = default;
    // The panel itself, a child of the parent it was made in.
    virtual QWidget *panelWidget() = 0;
    // The caller trims the text of white space and line ends.
    virtual void startToSearchKey(const QString &text) = 0;
};

// The panel under a map that shows one marked location: its coordinate, distance, altitude
// and address, with "go here" and "keep as an interest point".
class LocationBottomPanel
{
public:
    static constexpr int kHeight = 135;

    virtual ~LocationBottomPanel() = default;
    // The panel itself, a child of its host's view.
    virtual QWidget *panelWidget() = 0;
    virtual void setTargetPoint(const platform::Location &target) = 0;
};

// The main map's layer of received help calls (message type 433).
class SosMapLayer
{
public:
    virtual ~SosMapLayer() = default;
    // A received SOS message; from any thread (handled on the main thread).
    virtual void sosMessageHandler(const std::shared_ptr<KorvaIMMessage> &message) = 0;
    // The view of one of the layer's pins, else null.
    virtual platform::AnnotationView *viewForSosAnnotation(const std::shared_ptr<platform::Annotation> &annotation,
                                                           KRMapView *mapView) = 0;
};

// The main map's team module (members of the loaded team as markers, their trails, the lock on
// one member); made by the teams, held by the main map.
class TeamMapModule
{
public:
    virtual ~TeamMapModule() = default;
    // The team button among the map's tools was pressed.
    virtual void teamLoadItemClick() = 0;
    // The view of one of the module's markers (its taps go to the module), else null.
    virtual platform::AnnotationView *viewForTeamAnnotation(const std::shared_ptr<platform::Annotation> &annotation,
                                                            KRMapView *mapView) = 0;
    // The team button the map placed among its tools: selected while a team is loaded, its
    // mark telling of unread team messages.
    virtual void setTeamLoadItem(TeamLoadItem *item) = 0;
    // The map's region changed: a pan away from the followed member pauses the following.
    virtual void mapRegionDidChange() = 0;
};

// The typed routes between the subsystems' screens, one per destination, taking model values.
// `from` is the screen the user is on: a route pushes onto its stack (or presents over it);
// null means the top-most screen. Start-up installs every route whose screen exists.
class AppRoutes
{
    // First, so that it exists before the routes add themselves.
    friend class RouteBase;
    std::vector<const RouteBase *> m_routes;

public:
    static AppRoutes &shared();

    // The one answer of a route whose screen is not here: a log line and "该页面暂未开放".
    static QString notAvailableMessage();
    static void answerNotAvailable(const char *destination);

    // The destinations of routes whose screen exists but that nobody installed.
    QStringList missing() const;

    // ---- track screens
    Route<void(platform::ViewController *from, const KorvaTrackDataPtr &data)> openLocalTrackDetail{this, "a stored track"};
    // The track file of a chat message (a received or sent track), pushed.
    Route<void(platform::ViewController *from, const std::shared_ptr<KorvaIMMessage> &message)> openTrackMessageDetail{
        this, "a track sent in a chat"};
    Route<void(platform::ViewController *from, qint64 trackId)> openCloudTrack{this, "a cloud track"};
    Route<void(platform::ViewController *from, qint64 albumId)> openTrackAlbum{this, "a track album"};
    // The same, telling `liked` of each like (type 1) or like taken back (type 2) made there.
    Route<void(platform::ViewController *from, qint64 albumId, std::function<void(qint32 type, qint64 albumId)> liked)>
        openTrackAlbumWithLikes{this, "a track album"};
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &centre)> openTracksAround{this, "the tracks around a place"};
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &place, const QString &address)>
        openNearbyTracks{this, "the tracks starting or ending near a place"};
    // The cloud tracks nearest to a place (WGS-84), titled "周边轨迹", pushed.
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &place)> openNearestTracks{
        this, "the tracks nearest to a place"};
    // The nearby tracks screen with its two pages ("周边轨迹"), pushed without the tab bar.
    Route<void(platform::ViewController *from)> openNearbyTracksMain{this, "the nearby tracks"};
    Route<void(platform::ViewController *from)> openStartEndSearch{this, "the start and end search"};
    // Back to "my tracks", replacing the screens above it.
    Route<void(platform::ViewController *from)> showMyTracksReplacing{this, "my tracks"};
    Route<void(platform::ViewController *from, std::function<void(const KorvaTrackInfoPtr &track)> chosen)> chooseTrack{
        this, "the track chooser"};
    // The tracks loaded on every map, presented over `from`; `delegate` hears what the user
    // did there. A map screen as `from` is asked whether kilometre posts can be shown.
    Route<void(platform::ViewController *from, ImportTrackViewControllerDelegate *delegate)> openTracksOnMap{
        this, "the tracks loaded on the map"};
    // The track information editor, presented; `saved` after the track was stored.
    Route<void(platform::ViewController *from, const KorvaTrackDataPtr &data, const QString &title,
               std::function<void(const KorvaTrackInfoPtr &track)> saved)>
        openTrackInfoEditor{this, "the track information editor"};

    // ---- interest point and mark screens
    // Pushed, without the tab bar.
    Route<void(platform::ViewController *from, const InterestPointDataPtr &point)> openLocalPointDetail{this, "a stored interest point"};
    // A point received in a chat, pushed like a stored one, offering to take it over.
    Route<void(platform::ViewController *from, const InterestPointDataPtr &point)> openReceivedPointDetail{
        this, "a received interest point"};
    // Presented, the root of a stack of its own that its back button dismisses.
    Route<void(platform::ViewController *from, qint64 serverId)> openCloudPoint{this, "a cloud interest point"};
    // The point editor for a new point, pushed; a null `title` keeps the editor's own. `saved`
    // once it is stored; the editor stays until the caller pops it.
    Route<void(platform::ViewController *from, const InterestPointDataPtr &point, const QString &title,
               std::function<void(const InterestPointDataPtr &saved)> saved)>
        openPointEditor{this, "the interest point editor"};
    // The user's local interest points to choose from, presented in a stack of its own. `chosen`
    // in single mode with the point tapped, once the chooser has gone; in multiple mode on
    // confirming, before it goes, with the checked points, or nullopt when none is checked
    // (allowed only with `selectedIds`). Cancelling calls nothing.
    Route<void(platform::ViewController *from, const PointChoiceRequest &request,
               std::function<void(const std::optional<InterestPointList> &points)> chosen)>
        choosePoints{this, "the interest point chooser"};
    Route<void(platform::ViewController *from, const MarkBrowserRequest &request)> openMarkBrowser{this, "the mark photo browser"};
    Route<void(platform::ViewController *from, const KorvaTrackDataPtr &track, const TrackPointDataPtr &mark)> openMarkEditor{
        this, "the mark editor"};
    Route<void(platform::ViewController *from, const KorvaTrackDataPtr &track)> openSaveMarksAsPoints{this, "saving marks as points"};
    // Made for the host to adopt; `mapChanged` after photos were imported as marks.
    Route<TrackMarksPage *(bool cloud, std::function<void()> mapChanged)> makeTrackMarksPage{this, "a track's mark list"};
    // A position picked on a map, pushed, a new picker each time; `picked` in WGS-84, and the
    // caller pops the picker. A null `confirmTitle` keeps "确定".
    Route<void(platform::ViewController *from, const QString &title, const QString &confirmTitle,
               std::function<void(const platform::LocationCoordinate2D &picked)> picked)>
        pickPosition{this, "the position picker"};
    // The same picker opening on `start` (WGS-84) instead of where the main map is.
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &start, const QString &title,
               const QString &confirmTitle, std::function<void(const platform::LocationCoordinate2D &picked)> picked)>
        pickPositionAt{this, "the position picker at a place"};

    // A new interest point picked on a map that opens on `centre` (WGS-84) over `visible`,
    // presented in a stack of its own.
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &centre, const platform::MapRect &visible)>
        openNewPointPicker{this, "a new interest point on the map"};

    // ---- navigation screens
    // The destination set on a map that opens on `centre` (WGS-84) over `visible`, pushed without
    // the tab bar; clearing the destination there clears the main map's.
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &centre, const platform::MapRect &visible)>
        openSetDestination{this, "the destination"};
    // Hand-drawn and planned routes from `centre` (WGS-84) over `visible`, pushed as "手绘&规划".
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &centre, const platform::MapRect &visible)>
        openPaintPlanTrack{this, "the hand-drawn and planned routes"};
    // How to get to a place: straight line, a track, a route or another application.
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &target)> openNavigationChooser{
        this, "the navigation chooser"};
    // The navigation set-up of a track; the set-up lives as long as `from`.
    Route<void(platform::ViewController *from, const KorvaTrackInfoPtr &track)> openTrackNavigationSetup{this, "a track's navigation set-up"};
    Route<void(platform::ViewController *from)> openGlobalSearch{this, "the search"};
    // One location (WGS-84) pinned on a map with the location panel under it, pushed.
    Route<void(platform::ViewController *from, const platform::Location &location)> openMarkLocation{
        this, "a location on the map"};
    // The location panel, made inside `parent`; `pressed` reports its buttons.
    Route<LocationInfoPanel *(QWidget *parent, LocationInfoPanel::ButtonHandler pressed)> makeLocationInfoPanel{this, "the location panel"};
    // The page of one point (WGS-84) and the places around it; `placeChosen` with the WGS-84
    // coordinate of a place the user picked there.
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &point, bool isUserLocation,
               std::function<void(const platform::LocationCoordinate2D &place)> placeChosen)>
        openLocationInfoPage{this, "a place's information"};
    // The cloud tracks a keyword finds, within `area` when one is given; `searchedAgain` with
    // each keyword the user searches for on that screen.
    Route<void(platform::ViewController *from, const QString &keyword, const NSAreaModelPtr &area,
               std::function<void(const QString &keyword)> searchedAgain)>
        openTrackKeywordSearch{this, "the track search results"};
    // The album results of the search screen, made inside `parent`, opening albums on `host`.
    Route<AlbumSearchPanel *(platform::ViewController *host, QWidget *parent)> makeAlbumSearchPanel{this, "the album search"};
    // The marked location's panel at the bottom of `host`'s view, across its width.
    Route<LocationBottomPanel *(platform::ViewController *host)> makeLocationBottomPanel{this, "the marked location's panel"};
    // The map's tool item that switches the map source and layers, for a map's tool column.
    Route<QWidget *()> makeMapTypeSwitchItem{this, "the map type switch"};

    // ---- map screens
    Route<void(platform::ViewController *from, const KorvaTrackDataPtr &track, const KRMapSourcePtr &source)>
        offerOfflineDownloadAlongTrack{this, "offline maps along a track"};
    // The marks the small alert of the recording panel offers.
    enum class MarkKind { Text, Voice, Video };
    // That alert, shown; `chosen` with the kind tapped. Returns the alert while it is open.
    Route<QWidget *(std::function<void(MarkKind kind)> chosen)> showMarkKindAlert{this, "the mark kind alert"};
    // The screen that names a photo mark, over `photo`: pushed onto `camera`'s stack when it
    // has one, else presented above the top-most screen over `from`. `make` stores the mark
    // from the name and the drawn-on picture (none without drawing) and returns it, or null;
    // `shown` with the stored mark as the screen closes; `cancelled` when it was left without.
    Route<void(platform::ViewController *from, platform::ViewController *camera, const QImage &photo,
               std::function<TrackPointDataPtr(const QString &name, const std::optional<QImage> &edited)> make,
               std::function<void(const TrackPointDataPtr &mark)> shown, std::function<void()> cancelled)>
        openPhotoMarkNaming{this, "naming a photo mark"};
    // The panel of the running recording, presented over `from` with the top-down animation.
    Route<void(platform::ViewController *from)> openRecordingPanel{this, "the recording panel"};

    // ---- sport screens
    // The list of the user's sport records, pushed.
    Route<void(platform::ViewController *from)> openSportRecords{this, "the sport records"};

    // ---- toolbox screens
    // The tools of the main map's toolbox, by their place in its grid (row by row, three a row).
    enum class MapTool : int {
        AddInterestPoint = 0, LocationAlarms = 1, Destination = 2, DrawRoute = 3, Coordinates = 4,
        Compass = 5, Area = 6, MeasureDistance = 7, Sos = 8
    };
    // The toolbox over the key window, its alarm item badged with `alarmsOn` (none for 0);
    // `chosen` with the tapped tool once the toolbox has gone. Returns the toolbox while it is open.
    Route<QWidget *(quint64 alarmsOn, std::function<void(MapTool tool)> chosen)> showMapToolBox{this, "the map toolbox"};
    // The location alarm list, pushed without the tab bar; a new alarm's picker starts at
    // `centre` (WGS-84).
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &centre)> openLocationAlarms{
        this, "the location alarms"};
    // The coordinate conversion, which keeps the entered coordinate as an interest point; pushed.
    Route<void(platform::ViewController *from)> openCoordinateConversion{this, "the coordinate conversion"};
    // The compass, pushed without the tab bar.
    Route<void(platform::ViewController *from)> openCompass{this, "the compass"};
    // The area measurement on a map, pushed without the tab bar.
    Route<void(platform::ViewController *from)> openAreaCalculation{this, "the area measurement"};
    // Coordinates typed in, starting from `start`; `entered` in WGS-84.
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &start,
               std::function<void(const platform::LocationCoordinate2D &entered)> entered)>
        enterCoordinate{this, "the coordinate entry"};
    // The editor of a new location alarm at a place (WGS-84), pushed, not stored until saved:
    // one-time, 200 m, switched on; `name` names the alarm, `address` is the place's address.
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &place, const QString &name,
               const QString &address)>
        openLocationAlarmEditor{this, "a new location alarm"};
    // The editor of a stored alarm (or a map's copy of one), pushed as "编辑位置闹钟".
    Route<void(platform::ViewController *from, const AlarmClockDataPtr &alarm)> openLocationAlarm{
        this, "a location alarm's editor"};
    // The banner of a rung alarm inside `parent` at `frame`, showing `text`; `confirmed` when the
    // user taps "确认", after which the banner removes itself.
    Route<QWidget *(QWidget *parent, const QRect &frame, const QString &text, std::function<void()> confirmed)>
        makeLocationAlarmBanner{this, "a rung alarm's banner"};

    // ---- settings screens, made for the settings lists to push with their own titles
    Route<platform::ViewController *()> makeVoiceBroadcastSettings{this, "the voice broadcast settings"};
    Route<platform::ViewController *()> makeMapSourceSettings{this, "the map sources"};
    // The colours of the contour lines, or of the road net.
    Route<platform::ViewController *(bool roadNet)> makeContourColorSettings{this, "the contour colours"};
    Route<platform::ViewController *()> makeRecordingSettings{this, "the recording settings"};
    Route<platform::ViewController *()> makeAutoBackupSettings{this, "the automatic backup settings"};
    // A colour for a named thing, starting from `current` (hex RGB); `chosen` when the user is
    // done, with the picked colour as "0xffRRGGBB", or `current` when none was picked.
    Route<void(platform::ViewController *from, const QString &title, const QString &current,
               std::function<void(const QString &color)> chosen)>
        pickColor{this, "the colour picker"};

    // ---- safety screens
    // The SOS screen ("紧急呼救"), a fresh one each time, pushed without the tab bar.
    Route<void(platform::ViewController *from)> openSendSOS{this, "the SOS screen"};
    // The logged-in user's emergency information card ("设定急救信息卡"), pushed; `saved` once
    // the server took the card and the stored profile holds it.
    Route<void(platform::ViewController *from, std::function<void()> saved)> openEmergencyCard{
        this, "the emergency information card"};
    // The hand-microphone screen (the device, its settings and the link), pushed without the
    // tab bar; installed with the device screens.
    Route<void(platform::ViewController *from)> openHandMicrophone{this, "the hand microphone"};
    // The temporary (walkie-talkie) team screen "临时组队（手麦组队）", pushed without the tab bar.
    Route<void(platform::ViewController *from)> openTemporaryTeam{this, "the temporary team"};
    // The received help calls ("紧急呼救信息"), newest first, pushed without the tab bar.
    Route<void(platform::ViewController *from)> openSosMessages{this, "the received SOS messages"};
    // The SOS layer of the main map: received help calls alert the user and, when watched,
    // show the sender's pin with a line from the user. `stopFollowing` turns off the map's
    // following of the user before the map moves to a pin.
    Route<std::shared_ptr<SosMapLayer>(platform::ViewController *mainMap, KRMapView *mapView,
                                       std::function<void()> stopFollowing)>
        makeSosMapLayer{this, "the SOS map layer"};

    // ---- account and people
    Route<void()> openLogin{this, "the login screen"};
    // The same, for a caller that waits for the login: `loggedIn` once a login made there has
    // been applied, never when the user leaves without one.
    Route<void(std::function<void()> loggedIn)> openLoginForResult{this, "the login screen, with its result"};
    // The password reset by a code sent to the account's phone, presented in a stack of its own.
    Route<void(platform::ViewController *from)> openPasswordReset{this, "the password reset"};
    // The binding of the account's phone, presented in a stack of its own; `phone` is filled in
    // (may be empty) and `hint` explains why a phone is needed. `done` with the check's outcome.
    Route<void(platform::ViewController *from, const QString &phone, const QString &hint,
               std::function<void(bool bound)> done)>
        openPhoneBinding{this, "the phone binding"};
    Route<void(platform::ViewController *from, qint64 uid)> openUserHome{this, "a user's home page", true};
    // The logged-in user's body data steps (sex 1 male 2 female, height in cm, weight in kg as
    // first shown), pushed.
    Route<void(platform::ViewController *from, int sex, int height, double weight)> openBodyDataSetup{
        this, "the body data setup"};
    // A team by its id, from a link, a code or a post: a joined team opens its detail, any other
    // its profile. Ids that name no server team (0, negative, the temporary team) open nothing.
    Route<void(platform::ViewController *from, qint64 teamId)> openTeam{this, "a team"};
    // The outing detail by id and source (0 this system's outings, 1 the partner community's:
    // the same id names different outings), pushed without the tab bar.
    Route<void(platform::ViewController *from, qint64 outingId, qint8 source)> openOuting{this, "an outing"};
    // An outing's comments ("活动评论", comment type 2), pushed without the tab bar.
    Route<void(platform::ViewController *from, qint64 outingId, qint64 source)> openOutingComments{
        this, "an outing's comments"};
    // A cloud track's comments ("轨迹评论", comment type 1) by the track's server id, pushed
    // without the tab bar.
    Route<void(platform::ViewController *from, qint64 trackId)> openTrackComments{this, "a track's comments"};
    // The binding of a partner-community account to the logged-in one, presented in a stack of
    // its own (the outing comments that need such an account offer it).
    Route<void(platform::ViewController *from)> presentPartnerBinding{this, "the partner community binding"};
    Route<void(platform::ViewController *from)> openOutingPublishing{this, "the outing publishing form", true};
    // The create form as a link opens it: the router presents it in a stack of its own, and
    // after publishing the form and its share screen only close.
    Route<platform::ViewController *()> makeLinkOutingPublishing{this, "the outing publishing form of a link"};
    Route<void(platform::ViewController *from, qint64 postId)> openFeedPost{this, "a feed post"};
    // The screen of what a post is attached to (a track, an outing of its source, a team, an
    // album, an interest point), as every list of posts opens it; nothing for a plain post.
    Route<void(platform::ViewController *from, const std::shared_ptr<class DynamicInfo> &post)> openPostAttachment{
        this, "a post's attachment"};
    Route<void(platform::ViewController *from, qint64 topicId)> openFeedTopic{this, "a feed topic"};

    // ---- media: voice (recording popup, voice playback popup)
    // The recording popup of a voice attachment. `recorded` with the take's AMR data and the
    // voice file it was saved as (empty when saving failed); `failed` with the reason shown
    // ("录音时间过短." or "录音失败."). Neither after "取消".
    Route<void(platform::ViewController *from,
               std::function<void(const QByteArray &amr, const QString &voiceFile)> recorded,
               std::function<void(const QString &reason)> failed)>
        openVoiceRecording{this, "the voice recording popup"};
    // The popup that plays the AMR voice file at `path` with its length and a clock.
    Route<void(platform::ViewController *from, const QString &path)> openVoicePlayback{this, "the voice playback popup"};
    // ---- end media: voice

    // ---- media: camera
    // What the camera is opened for and where its result goes.
    struct CameraRequest
    {
        // As the camera numbers them: a tap takes a photo and holding records, photos only,
        // or videos only (a tap starts and a second tap stops).
        enum class Use { PhotoAndVideo = 0, Photo = 1, Video = 2 };
        Use use = Use::PhotoAndVideo;
        // Whole seconds; a shorter recording is refused, a longer one ends by itself.
        int minVideoSeconds = 3;
        int maxVideoSeconds = 60;
        // Yes and no before the result is handed on.
        bool confirm = true;
        // A kept photo goes to the album (with the album setting on) carrying the position.
        bool positionInAlbum = false;
        // After the camera has closed: the MPEG-4 file in the generated-files folder, which the
        // receiver owns, or the photo.
        std::function<void(const QString &videoPath)> videoTaken;
        std::function<void(const QImage &photo)> photoTaken;
    };
    // The full-screen camera, presented over `from`.
    Route<void(platform::ViewController *from, const CameraRequest &request)> openCamera{this, "the camera"};
    // ---- end media: camera

    // ---- media: photo and video picker
    // ---- end media: photo and video picker

    // ---- media: video preview and video players
    // One video full screen, presented over `from` (the top-most screen when null): a local file
    // or the file server's address. Its cover before playing is `cover` when given, else the
    // file server's picture `coverPicId` (0: none), else, for a file, a frame of the video.
    Route<void(platform::ViewController *from, const QUrl &video, const QImage &cover, qint64 coverPicId)>
        presentVideoPlayer{this, "the video player"};
    // ---- end media: video preview and video players

    // ---- media: photos from a track's time range
    // Album photos made photo marks of `track` (chosen in a grid, or those taken between its
    // start and end), pushed; the opener has asked for photo-library access first. `imported`
    // with the marks made and how many chosen photos could not be placed; the caller adds the
    // marks to the track and pops back to itself.
    Route<void(platform::ViewController *from, const KorvaTrackDataPtr &track,
               std::function<void(const QList<TrackPointDataPtr> &marks, int skipped)> imported)>
        importTrackPhotos{this, "photos from a track's time range"};
    // ---- end media: photos from a track's time range

    // ---- media: picker sheets and the chat image picker
    // How the shared image picker is opened. The limits not given keep the picker's own: the
    // shorter side reduced to 1280, JPEG quality 0.67 (640 and 0.5 on 32-bit devices).
    struct ImagePickRequest
    {
        // Exactly 1 picks with the single-photo picker, more with the album picker.
        quint32 countLimit = 1;
        // The crop step of the single-photo picker.
        bool allowEditing = false;
        // A camera shot also goes to the photo album, without the position unless asked.
        bool saveCapturedImageToPhotoLibrary = false;
        bool savesCapturedImagePosition = false;
        std::optional<int> imageShorterSideLimit;
        std::optional<double> imageCompressionQuality;
    };
    // "图片来源" with the camera and the albums over `from`; `picked` with the temporary JPEG
    // files, which the receiver deletes once read (an empty list when none could be written).
    // Nothing after a cancel.
    Route<void(platform::ViewController *from, const ImagePickRequest &request,
               std::function<void(const QStringList &temporaryJpegs)> picked)>
        pickImages{this, "the image picker"};
    enum class MediaKind { Photo = 1, Video = 2 };
    enum class MediaSource { Camera = 1, Library = 2 };
    // One photo or video from the camera or the photo library, written as a new attachment
    // file ("正在处理..." over `from` meanwhile): `picked` with that generated file and its
    // type (LocalFileManager picture 0, video 2), which the receiver owns. A file that cannot
    // be written is reported there and not handed on; nothing after a cancel.
    Route<void(platform::ViewController *from, MediaKind kind, MediaSource source,
               std::function<void(const QString &generatedFile, qint32 fileType)> picked)>
        pickMediaFile{this, "a photo or video as an attachment"};
    // "图片来源" with our own camera (photos only) and the local albums for up to `limit`
    // photos; `picked` with them as temporary JPEG files as pickImages writes them.
    Route<void(platform::ViewController *from, int limit, std::function<void(const QStringList &temporaryJpegs)> picked)>
        pickPhotosFromSource{this, "the photo source sheet"};
    // The compose sheet: a photo or a short video (3 to 60 s) from the camera, or photos or
    // one video from the albums, each result to its own callback.
    struct PhotoOrVideoPickRequest
    {
        int maxImagesCount = 6;
        int columnNumber = 4;
        bool pushPhotoPickerVc = true;
        // Of an album video, in whole seconds.
        int maxVideoTimeLength = 60;
        int minVideoTimeLength = 3;
        std::function<void(const QList<QImage> &photos, bool isSelectOriginalPhoto)> photosPicked;
        // The album video's file.
        std::function<void(const QUrl &video)> videoPicked;
        // The camera's MPEG-4 file, which the receiver owns.
        std::function<void(const QUrl &video)> videoRecorded;
        std::function<void(const QImage &photo)> photoTaken;
    };
    Route<void(platform::ViewController *from, const PhotoOrVideoPickRequest &request)> pickPhotoOrVideo{
        this, "the photo or video sheet"};
    // ---- end media: picker sheets and the chat image picker

    // ---- media: photo browser
    // One picture of the photo browser: a file id of the file server (above 0), else an
    // address (remote, a file URL or a local path). `thumbView`, when given, is the thumbnail
    // that shows it on the calling screen: the picture grows out of it and shrinks back into it,
    // and its image stands in while the full picture loads.
    struct PhotoBrowserPicture
    {
        qint64 fileId = 0;
        QString url;
        QWidget *thumbView = nullptr;
    };
    // The full-screen photo browser over the screen of `from` (its navigation stack's view, else
    // the key window), opened on picture `index` as tapped; it closes itself.
    Route<void(platform::ViewController *from, const QList<PhotoBrowserPicture> &pictures, int index)>
        openPhotoBrowser{this, "the photo browser"};
    // ---- end media: photo browser

    // ---- media: image editor
    // One picture on black, fitted to the screen, zoomed with two fingers and panned; pushed
    // with `title` (the caller's, for instance a place's name).
    Route<void(platform::ViewController *from, const QImage &image, const QString &title)> openImageViewer{
        this, "the picture viewer"};
    // The photo editor over one photo with one overlay: stickers, the track watermark (of
    // `trackPoint` or `trackData`) or a doodle. Pushed on `from`'s stack, or presented in a stack
    // of its own when `from` has none. `completion` gets the finished picture at the photo's
    // own size; closing without confirming calls nothing.
    struct PhotoEditorRequest
    {
        enum class Overlay { Sticker = 0, TrackWatermark = 1, Doodle = 2 };
        QImage image;
        Overlay overlay = Overlay::Sticker;
        TrackPointDataPtr trackPoint;
        KorvaTrackDataPtr trackData;
        std::function<void(const QImage &edited)> completion;
    };
    Route<void(platform::ViewController *from, const PhotoEditorRequest &request)> openPhotoEditor{
        this, "the photo editor"};
    // ---- end media: image editor

    // ---- sharing: share screen, share popups and the share sheet
    // The share screen pushed over `from` with prepared content. `finished` runs after every
    // platform share with its platform number (0 micro-blog, 1/2 WeChat, 4 QQ, 5 Qzone, 13 SMS)
    // and whether it succeeded: the place for an experience award, never the tap.
    struct ShareScreenRequest
    {
        std::shared_ptr<class ShareData> data;
        // Empty keeps "告诉好友".
        QString title;
        bool supportSms = false;
        // The content is a track not backed up: Qzone refuses.
        bool sharePicOfUnUploadTrack = false;
        // 1 recommends the application instead of sharing `data`.
        quint64 shareType = 2;
        // When above 0, the experience type awarded for each share that succeeded.
        qint64 experienceType = 0;
        std::function<void(qint64 platformType, bool success)> finished;
    };
    Route<void(platform::ViewController *from, const ShareScreenRequest &request)> openShareScreen{
        this, "the share screen"};
    // One share through the share wrapper, from `from`, to a platform named as the "ShareTo"
    // list names it ("UMShareToSina", ...); the outcome overlay shows on `from`, then `done`.
    struct PlatformShareRequest
    {
        QString platformName;
        // 0 text, 2 web page (with the application's logo as thumbnail), 3 video.
        qint64 shareType = 2;
        QString url;
        QString content;
        QString title;
    };
    Route<void(platform::ViewController *from, const PlatformShareRequest &request, std::function<void(bool success)> done)>
        shareToPlatform{this, "a platform share"};
    // The share card in a popup over `from`: `chosen` with the platform name of the tapped
    // button (nothing when closed). Only the platforms installed are offered.
    Route<void(platform::ViewController *from, const QString &title, std::function<void(const QString &platformName)> chosen)>
        showSharePopup{this, "the share popup"};
    // The bottom sheet over the key window: a row of share items (the platforms installed,
    // each calling `sharePlatform` with its "ShareTo" name) when `sharePlatform` is set, and a
    // row of the caller's function items.
    struct ShareSheetItem
    {
        QString title;
        // An image name of the share icons, or empty.
        QString icon;
        std::function<void()> selected;
    };
    struct ShareSheetRequest
    {
        QString title;
        std::function<void(const QString &platformName)> sharePlatform;
        QList<ShareSheetItem> functionItems;
    };
    Route<void(platform::ViewController *from, const ShareSheetRequest &request)> showShareSheet{this, "the share sheet"};
    // ---- end sharing: share screen, share popups and the share sheet

    // ---- sharing: track share and location share
    // How a track leaves the application: its web link through the share screen (pushed over
    // `from`), or a file through the "open in" menu. One helper per screen serves every share
    // of it; the caller keeps the track data alive while a share runs.
    enum class TrackShareKind { Link = 0, Kml = 1, PathKml = 2, Gpx = 3, Kmz = 4 };
    Route<void(platform::ViewController *from, const KorvaTrackDataPtr &track, TrackShareKind kind)> shareTrack{
        this, "the track share"};
    // The share screen of one place (WGS-84) with its map picture; `name` is the place's name,
    // an address or the formatted coordinate.
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &coordinate, const QString &name)>
        openLocationShare{this, "the location share"};
    // The share picture of a track, pushed over `from`: a card of the track's map, owner and
    // figures whose share button hands its picture to the share screen. `isSportShare` makes it
    // a sport record's card; `lineDrawValueType` colours the line as the detail screen does (0
    // one colour, 1 by speed, 2 by altitude). The track itself is never changed. Returns the
    // picture screen.
    Route<platform::ViewController *(platform::ViewController *from, const KorvaTrackDataPtr &track, bool isSportShare,
                                     qint32 lineDrawValueType)>
        shareTrackPicture{this, "the track share picture"};
    // ---- end sharing: track share and location share

    // ---- toolbox: QR codes
    // The QR scanner, pushed on `from`'s stack after the camera question: our own team, track
    // and user links open their screens, any other text is shown and, when it is a web address,
    // offered to open.
    Route<void(platform::ViewController *from)> scanQRCode{this, "the QR code scanner"};
    // The QR card of a team over the key window; `teamQRCode`, when not null, is shown as it is
    // instead of the team link drawn here. `share` when the user taps "分享" (the card closes).
    // Returns the card while it is open.
    Route<QWidget *(const KorvaIMTeamInfoPtr &team, const QImage &teamQRCode, std::function<void()> share)>
        showTeamQRCode{this, "a team's QR card"};
    // The same for a user's card link.
    Route<QWidget *(const KorvaIMUserInfoPtr &user, std::function<void()> share)> showUserQRCode{
        this, "a user's QR card"};
    // ---- end toolbox: QR codes

    // ---- chat: the chat screen and recent chats
    // The chat with one person (a user record) or team (a team record), pushed on `navigation`
    // or, when null, shown wherever the user is. One chat screen serves every chat: opening it
    // again brings it back and switches it to the partner. Nobody logged in: the "请先登录"
    // alert and no screen.
    Route<platform::ViewController *(platform::NavigationController *navigation,
                                     const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &chatter)>
        openChat{this, "a chat"};
    // The recent chats list ("消息"), pushed over `from` with the tab bar hidden.
    Route<void(platform::ViewController *from)> openRecentChats{this, "the recent chats"};
    // ---- end chat: the chat screen and recent chats

    // ---- media: gallery
    // The full-screen gallery of pictures by file id (numbers) or local path (strings),
    // presented over `from` at `initialPage`; it returns the gallery.
    Route<platform::ViewController *(platform::ViewController *from, const QVariantList &imageIds, int initialPage)>
        openGallery{this, "the picture gallery"};
    // ---- end media: gallery

    // ---- media: common point names
    // The row of common names ("常用名称") inside `parent`: style 0 the light list of the mark
    // editor, 1 the paged glass over a photo. A tapped name goes to `selected`; its settings
    // button calls `openSettings` with `host` when the host is on a stack. It follows every
    // broadcast change of the names.
    Route<QWidget *(QWidget *parent, int style, platform::ViewController *host, std::function<void(const QString &name)> selected,
                    std::function<void(platform::ViewController *host)> openSettings)>
        makePointNamePicker{this, "the common point-name picker"};
    // ---- end media: common point names

    // ---- media: image browser
    // The pager through in-memory pictures that the compose screen's picture grid opens on a
    // tap, pushed on `from`'s stack: the tapped picture grows out of its thumbnail (one
    // rectangle per picture in `from`'s view; without one it grows from the middle).
    // `offersDelete` adds the trash button, `offersEdit` the watermark button that opens the
    // photo editor; `edited` takes an editor result (without it edits are dropped) and
    // `removed` hears of a deleted picture. It returns the browser.
    struct ImagesBrowseRequest
    {
        QList<QImage> images;
        int startIndex = 0;
        bool offersDelete = false;
        bool offersEdit = true;
        QList<QRect> thumbnailRects;
        std::function<void(int index, const QImage &edited)> edited;
        std::function<void(int index)> removed;
    };
    Route<platform::ViewController *(platform::ViewController *from, const ImagesBrowseRequest &request)>
        openImagesBrowser{this, "the image browser"};
    // ---- end media: image browser

    // ---- feed: compose
    // What an opener hands the compose screen: pictures, one picture or video file (file type 0
    // or 2), a topic tag, or a prepared post (type, target, text and the extension whose
    // typeInfo is the attached object); `fixedPicture` is the share picture of a prepared post
    // of type 0 with imageType 1. `issueCompletionAction` 1 opens the feed tabs after
    // publishing; any other value closes the screen.
    struct FeedComposeRequest
    {
        QList<QImage> images;
        std::shared_ptr<class KorvaFileInfo> fileInfo;
        std::shared_ptr<class TagInfo> tagInfo;
        std::shared_ptr<class DynamicInfo> dynamicInfo;
        QImage fixedPicture;
        qint64 issueCompletionAction = 0;
    };
    // The compose screen as the root of its own navigation stack, presented over `from`;
    // returns the compose screen.
    Route<platform::ViewController *(platform::ViewController *from, const FeedComposeRequest &request)> openFeedCompose{
        this, "the feed compose screen"};
    // What the compose screen opens. The places around the user (grouped list, with a row for no
    // place), pushed on `from`'s stack with `originName` as the current place; `chosen` with the
    // place's name and WGS-84 coordinate, an empty name for no place. The picker pops itself.
    Route<void(platform::ViewController *from, const QString &originName,
               std::function<void(const QString &name, const platform::LocationCoordinate2D &coordinate)> chosen)>
        choosePostPlace{this, "the place picker"};
    // One local or cloud track for a post, presented over `from`; a local track must be backed
    // up first. `current` is shown as chosen; `chosen` with the track picked.
    Route<void(platform::ViewController *from, const KorvaTrackInfoPtr &current,
               std::function<void(const KorvaTrackInfoPtr &track)> chosen)>
        choosePostTrack{this, "the track choice of a post"};
    // Local or cloud tracks for an outing, any number, presented over `from`; local tracks must
    // be backed up first. The cloud tracks of `selectedTrackIds` start chosen; `chosen` with the
    // whole new choice.
    Route<void(platform::ViewController *from, const QList<qint64> &selectedTrackIds,
               std::function<void(const QList<KorvaTrackInfoPtr> &tracks)> chosen)>
        chooseOutingTracks{this, "the track choice of an outing"};
    // One local or cloud track a team leader publishes ("轨迹选择"), presented over `from`; a
    // local track must be backed up first.
    Route<void(platform::ViewController *from, std::function<void(const QList<KorvaTrackInfoPtr> &tracks)> chosen)>
        chooseTeamCommandTrack{this, "the track choice of a team command"};
    // The chat's emoticon panel (pages of emoticons, a delete key and a send button) as a child
    // of `parent`, `width` wide and 216 high, standing in for the keyboard: `selected` with the
    // emoticon's text ("[微笑]"), `deleted` for its delete key, `send` for its send button.
    Route<QWidget *(QWidget *parent, int width, std::function<void(const QString &word)> selected,
                    std::function<void()> deleted, std::function<void()> send)>
        makeEmoticonPanel{this, "the emoticon panel"};
    // ---- end feed: compose

    // ---- feed: tags
    // The hot tags ("热门标签") in a navigation stack of their own, presented over `from`; their
    // search bar opens the tag search, where a tag can also be created. `selected` hears the
    // chosen tag, a created one only once it has its server id; choosing closes the whole flow,
    // "取消" closes it without a call. It returns the hot tags screen.
    Route<platform::ViewController *(platform::ViewController *from, std::function<void(const TagInfoPtr &tag)> selected)>
        presentHotTags{this, "the hot tags"};
    // ---- end feed: tags
    // ---- support
    // The feedback form, pushed animated onto `from` when it is a navigation stack, else onto
    // `from`'s stack; nothing without a stack. Openers check the login first.
    Route<void(platform::ViewController *from)> openFeedbackForm{this, "the feedback form"};
    // The compose media grid of the feed as a child of `parent`, its pickers presented from
    // `host`: up to `limit` pictures, photos only when `photosOnly`, no watermark choice when
    // `noWatermark`; `resized` hears its new content height after the user added or removed a
    // picture.
    struct ComposeImageGridRequest
    {
        QWidget *parent = nullptr;
        platform::ViewController *host = nullptr;
        qint64 limit = 6;
        bool photosOnly = true;
        bool noWatermark = true;
        std::function<void(double contentHeight)> resized;
    };
    // The grid, its pictures at full size in grid order, and a way to replace them (an empty
    // list clears it).
    struct ComposeImageGrid
    {
        QWidget *view = nullptr;
        std::function<QList<QImage>()> originalImages;
        std::function<void(const QList<QImage> &images)> setImages;
    };
    Route<ComposeImageGrid(const ComposeImageGridRequest &request)> makeComposeImageGrid{this,
                                                                                       "the compose media grid"};
    // The about page ("关于岚宝与帮助"), pushed on `from`'s stack without the tab bar.
    Route<void(platform::ViewController *from)> openAboutPage{this, "the about page"};
    // The outdoor classroom, pushed on `from`'s stack with `title` (none: its own title).
    Route<void(platform::ViewController *from, const QString &title)> openOutdoorClassroom{this,
                                                                                          "the outdoor classroom"};
    // The recommended apps screen in the grouped style, for its opener to title and push.
    Route<platform::ViewController *()> makeRecommendedApps{this, "the recommended apps"};
    // What is reported: the reported user, the reported thing and its kind (13 a user, 16 a
    // chat message, 20 an outing, 21 a feed post, 51, 52 and 53 a comment on an outing, a post
    // and a track) and, for a chat message, its time in milliseconds since 1970.
    struct ReportTarget
    {
        qint64 userId = 0;
        qint64 targetId = 0;
        quint64 targetType = 0;
        qint64 messageTime = 0;
    };
    // The report flow (reasons, then the description form) in a navigation stack of its own,
    // presented over `from`; a successful report closes the whole flow.
    Route<void(platform::ViewController *from, const ReportTarget &target)> presentReport{this, "the report screens"};
    // ---- end support
    // ---- chat: blocked users
    // The users whose messages are blocked ("屏蔽人列表"), pushed on `from`'s stack.
    Route<void(platform::ViewController *from)> openBlockedUsers{this, "the blocked users"};
    // ---- end chat: blocked users
    // ---- profile: friends
    // The logged-in user's friends ("我的好友"), pushed on `from`'s stack without the tab bar.
    Route<void(platform::ViewController *from)> openFriendsList{this, "the friends list"};
    // ---- end profile: friends
    // ---- profile: user search
    // The users a search word finds, as a page made inside `parent`; its rows open user homes
    // on `host`. `search` starts a search for a word (the caller trims it), `cancel` stops one.
    struct UserSearchPage
    {
        QWidget *view = nullptr;
        std::function<void(const QString &keyword)> search;
        std::function<void()> cancel;
    };
    Route<UserSearchPage(platform::ViewController *host, QWidget *parent)> makeUserSearchPage{this,
                                                                                              "the user search"};
    // ---- end profile: user search
    // ---- teams: joining views
    // The screen on which the user writes the reason of an application before it is sent,
    // pushed on `from`'s stack. Empty `title` and `tips` take the screen's defaults; `confirmed`
    // gets the text on "发送" (never when the user leaves by the back button).
    struct ApplyTextRequest
    {
        QString title;
        QString tips;
        QString preText;
        std::function<void(const QString &text)> confirmed;
    };
    Route<void(platform::ViewController *from, const ApplyTextRequest &request)> openApplyTextEditor{
        this, "the application text"};
    // ---- end teams: joining views
    // ---- profile: user homes
    // The home page of a partner-community member known by the partner's id.
    Route<void(platform::ViewController *from, const QString &partnerId)> openPartnerUserHome{
        this, "a partner member's home page"};
    // The full leader résumé of a user.
    Route<void(platform::ViewController *from, qint64 uid)> openLeaderResume{this, "a leader's résumé"};
    // The outings a user joined and published.
    Route<void(platform::ViewController *from, qint64 uid)> openUserOutings{this, "a user's outings", true};
    // ---- end profile: user homes
    // ---- me tab
    // The level explanation ("等级说明") of the logged-in user, pushed without the tab bar.
    Route<void(platform::ViewController *from)> openLevelExplanation{this, "the level explanation"};
    // A user's medal pavilion, pushed without the tab bar.
    Route<void(platform::ViewController *from, qint64 uid)> openMedalPavilion{this, "a medal pavilion"};
    // The logged-in user's profile editor, pushed without the tab bar.
    Route<void(platform::ViewController *from)> openProfileEditor{this, "the profile editor"};
    // The level-up popup ("升级奖励") over a screen, shown at once: the new level, the user's
    // statistics and the coupon and change awards. Its button hides it; a tapped award hides it
    // and hands the award's page address to awardClick. Answers the popup (hold it by QPointer:
    // it deletes itself once hidden) for the caller to hide when its screen goes.
    Route<QXPopupView *(platform::ViewController *from, const LevelUpModel &model,
                        std::function<void(const QString &awardUrl)> awardClick)>
        showLevelUpPopup{this, "the level-up popup"};
    // The rows of the me page that open other subsystems' screens, each pushed without the tab
    // bar: the offline maps, the settings ("设置"), the account binding ("账号绑定", `changed`
    // after a binding was added or removed), the user's tracks and interest points and the
    // sport history, titled `title` where one is given.
    Route<void(platform::ViewController *from)> openOfflineMaps{this, "the offline maps"};
    Route<void(platform::ViewController *from, const QString &title)> openSettings{this, "the settings"};
    Route<void(platform::ViewController *from, std::function<void()> changed)> openAccountBinding{
        this, "the account binding"};
    Route<void(platform::ViewController *from, const QString &title)> openMyTrackList{this, "my tracks"};
    Route<void(platform::ViewController *from, const QString &title)> openMyInterestPoints{this, "my interest points"};
    // The sport history ("运动记录": the records by period with their totals).
    Route<void(platform::ViewController *from, const QString &title)> openSportHistory{this, "the sport history"};
    // ---- end me tab
    // ---- profile: another user's lists
    // What one user shared, paged from the server, pushed: page type 0 the user's cloud tracks,
    // 1 the user's track albums (2 and 3, the outings, are pages of the outings screen).
    Route<void(platform::ViewController *from, qint64 uid, int pageType)> openUserSharedList{
        this, "a user's shared list"};
    // ---- end profile: another user's lists
    // ---- profile: add friends and phone contacts
    Route<void(platform::ViewController *from)> openAddFriends{this, "the add friends screen"};
    Route<void(platform::ViewController *from)> openPhoneFriends{this, "the phone contact friends"};
    // ---- end profile: add friends and phone contacts
    // ---- feed: likers
    Route<void(platform::ViewController *from, qint64 postId)> openPostLikers{this, "a post's likers"};
    // ---- end feed: likers
    // ---- feed: my posts
    // The logged-in user's own posts ("我的动态"), pushed without the tab bar.
    Route<void(platform::ViewController *from)> openMyPosts{this, "my posts"};
    // ---- end feed: my posts
    // ---- sharing: a feed post
    // The platforms a feed post is shared to ("动态分享"), pushed; the post by its id, taken from
    // the feed store.
    Route<void(platform::ViewController *from, qint64 postId)> openPostShareList{this, "a post's share list"};
    // ---- end sharing: a feed post
    // ---- shop
    // A pay link of a web-store page ("Trevanos.Alipays…", "trevanos.korvapays…"), from the page
    // that asked; answers whether the link was taken (a refused link shows its message).
    Route<bool(platform::ViewController *from, const QUrl &payLink, const QUrl &pageUrl)> payWebStoreOrder{
        this, "paying a web-store order"};
    // The card of products recommended after joining an outing, shown over the screen.
    Route<void(platform::ViewController *from, const QList<std::shared_ptr<QXProductInfo>> &products)>
        showRecommendedProducts{this, "the recommended products"};
    // ---- end shop
    // ---- teams
    // -- my teams, search, creation and team links
    // The logged-in user's teams ("我的队伍"), pushed on `from`'s stack without the tab bar.
    Route<void(platform::ViewController *from)> openMyTeams{this, "my teams"};
    // A joined team's detail with its stored record, pushed without the tab bar.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team)> openTeamDetail{this, "a team's detail"};
    // The public profile of a team the user has not joined, pushed without the tab bar: the
    // known record, or, without one, only the team's id, which the screen loads. An empty
    // `title` keeps the screen's own; `onlyShowProfile` leaves out the join button.
    struct TeamProfileRequest
    {
        KorvaIMTeamInfoPtr team;
        qint64 teamId = 0;
        QString title;
        bool onlyShowProfile = false;
    };
    Route<void(platform::ViewController *from, const TeamProfileRequest &request)> openTeamProfile{this, "a team's profile"};
    // The teams a search word finds, as a page made inside `parent`; its rows open the team's
    // detail or profile on `host`. `search` starts a search for a word (the caller trims it).
    struct TeamSearchPage
    {
        QWidget *view = nullptr;
        std::function<void(const QString &keyword)> search;
    };
    Route<TeamSearchPage(platform::ViewController *host, QWidget *parent)> makeTeamSearchPage{this, "the team search"};
    // A link that names the team screen ("ShowTeamVCHelperViewController") with its query
    // parameters, "teamId" a plain decimal id: the team opens as openTeam opens it; a missing
    // or malformed id opens nothing.
    Route<void(platform::ViewController *from, const QVariantMap &parameters)> openTeamLink{this, "a team link"};
    // -- end my teams, search, creation and team links
    // -- team detail and profile
    // A team's detail right after the user created it (from the invitation screen that follows
    // the creation): going back returns to my teams when they are in the stack.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team)> openCreatedTeamDetail{
        this, "a new team's detail"};
    // -- end team detail and profile
    // -- members and invitations
    // A team's members by role ("队伍成员"), pushed without the tab bar; its creator removes
    // members there.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team)> openTeamMembers{this, "a team's members"};
    // The member picker ("选择成员") in a navigation stack of its own, presented over `from`.
    // The picker closes itself, then `chosen` hears the tapped member, or null after "取消".
    // `plainMembersOnly` leaves out the leader, the managers and the visitors.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team, bool plainMembersOnly,
               std::function<void(const std::shared_ptr<class KorvaIMMemberInfo> &member)> chosen)>
        presentTeamMemberPicker{this, "the team member picker"};
    // The invitation menu of a team ("邀请队员"), pushed without the tab bar. Right after the
    // team was created (`isNewCreateTeam`) it has no back button: "跳过" opens the new team.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team, bool isNewCreateTeam)> openTeamInvite{
        this, "a team's invitations"};
    // -- end members and invitations
    // -- teams on the map
    // The main map's team module: member markers, trails, the lock and the team button's actions.
    Route<std::shared_ptr<TeamMapModule>(platform::ViewController *mainMap, KRMapView *mapView)> makeTeamMapModule{
        this, "the main map's team module"};
    // The positions of a team's members on a map of their own, pushed without the tab bar.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team)> openMemberPositions{
        this, "a team's member positions"};
    // -- end teams on the map
    // -- team choice and loaded-team panel
    // The choice of the team the main map shows, pushed without the tab bar.
    Route<void(platform::ViewController *from)> openTeamLoadList{this, "the team choice for the map"};
    // The side panel of the team loaded on the main map, in a pop-up over the key window; the
    // options are the map's, which the panel changes through "teamLoadSettingChange".
    struct TeamLoadPanelOptions
    {
        qint64 teamId = 0;
        bool isShowMemberName = true;
        bool isShowMemberLocationTime = false;
        int displayMemberTimeRange = 720;
    };
    Route<void(platform::ViewController *from, const TeamLoadPanelOptions &options)> showTeamLoadPanel{
        this, "the loaded-team panel"};
    // The leader's position upload rules of a team; `changed` runs after a successful change.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team, std::function<void()> changed)>
        openTeamShareLocation{this, "a team's upload rules"};
    // The loaded-team screen of the team on the main map, pushed without the tab bar, with the
    // display options the map stored; in-app links name it "TeamLoadViewController". Nothing
    // opens while no team is loaded.
    Route<void(platform::ViewController *from)> openTeamLoad{this, "the loaded-team screen"};
    // -- end team choice and loaded-team panel
    // -- leader commands
    // The leader command screen of a team ("队长指令"), pushed without the tab bar.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team)> openLeaderOrder{
        this, "a team's leader commands"};
    // -- end leader commands
    // -- leader management and live page
    // The leader's management page of a team ("队长管理"), pushed without the tab bar.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team)> openTeamLeaderManage{
        this, "a team's leader management"};
    // The team's live page, pushed without the tab bar.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team)> openTeamLive{this, "a team's live page"};
    // -- end leader management and live page
    // ---- end teams
    // ---- outings: browsing
    // The outing search ("搜索活动"), with the keyword already searched when it is not empty,
    // pushed without the tab bar.
    Route<void(platform::ViewController *from, const QString &keyword)> openOutingSearch{this, "the outing search"};
    // The city chooser (a province, then its city), presented over `from`; `picked` gets the
    // chosen city's name.
    Route<void(platform::ViewController *from, std::function<void(const QString &cityName)> picked)>
        presentOutingCityPicker{this, "the outing city chooser"};
    // The share screen of an outing (friends, teams, the feed, platforms), pushed without the tab
    // bar; `notGoActivityList` when the publish form came from a web link.
    Route<void(platform::ViewController *from, const KRActivityInfoPtr &outing, bool notGoActivityList)>
        openOutingShare{this, "an outing's share screen"};
    // The chat of an outing's team as a consultation by a user who has not joined the outing.
    Route<void(platform::ViewController *from, const KorvaIMTeamInfoPtr &team)> openOutingConsultation{
        this, "a consultation of an outing's team"};
    // The friends, then the teams of the user as pickers: a tap sends the outing to the chat
    // picked and opens it. Pushed on `from`'s stack.
    Route<void(platform::ViewController *from, const KRActivityInfoPtr &outing)> openOutingShareToFriend{
        this, "the friend picker of an outing share"};
    Route<void(platform::ViewController *from, const KRActivityInfoPtr &outing)> openOutingShareToTeam{
        this, "the team picker of an outing share"};
    // ---- end outings: browsing
    // ---- outings: publishing
    // The publish form for a change of an outing the user published, pushed without the tab bar.
    Route<void(platform::ViewController *from, const KRActivityInfoPtr &outing)> openOutingEdit{this, "an outing's edit form"};
    // The outings the user published ("我发布的"), pushed without the tab bar.
    Route<void(platform::ViewController *from)> openMyPublishedOutings{this, "my published outings"};
    // An outing's member management, pushed without the tab bar.
    Route<void(platform::ViewController *from, const KRActivityInfoPtr &outing)> openOutingMembers{this, "an outing's members"};
    // An outing's cost bill, pushed without the tab bar.
    Route<void(platform::ViewController *from, const KRActivityInfoPtr &outing)> openOutingCostBill{this, "an outing's cost bill"};
    // The leader's insurance of an outing, presented: `succeeded` with the outing's new insurance
    // state (1 under review, 2 insured) just before an accepted application closes it,
    // `finished` once it has closed (applied or not).
    Route<void(platform::ViewController *from, const KRActivityInfoPtr &outing,
               std::function<void(int insuranceState)> succeeded, std::function<void()> finished)>
        openLeaderInsurance{this, "the leader's insurance"};
    // The start city of an outing (a province, then its city), pushed on `from`'s stack;
    // `picked` with the two area ids and names.
    Route<void(platform::ViewController *from,
               std::function<void(qint64 provinceId, qint64 cityId, const QString &provinceName, const QString &cityName)>
                   picked)>
        pickOutingStartCity{this, "the start city chooser of an outing"};
    // The place search for an outing's destination, keeping its history under `localSaveName`,
    // pushed on `from`'s stack; `picked` with the first chosen place's city and name, after the
    // search was popped.
    Route<void(platform::ViewController *from, const QString &localSaveName,
               std::function<void(const QString &city, const QString &name)> picked)>
        searchOutingDestination{this, "the destination search of an outing"};
    // ---- end outings: publishing
    // ---- outings: joining
    // The insurance step of the sign-up flow, pushed on the flow the form sits in: the choice of
    // the given insurance when the outing carries it, else the own-insurance form.
    Route<void(platform::ViewController *form)> pushOutingJoinInsuranceStep{this, "the insurance step of a sign-up"};
    // The emergency contact editor of a sign-up form, pushed; `contact` is the one to edit in its
    // string form ("name,phone,0|1"; empty adds one), deleting is off. `added` with the finished
    // contact's string form.
    Route<void(platform::ViewController *from, const QString &contact, std::function<void(const QString &contact)> added)>
        pushOutingEmergencyContactEditor{this, "the emergency contact editor of a sign-up"};
    // The phone code check, presented in a stack of its own: code type 1 binds the number to the
    // account, 2 binds the partner community's phone, 3 only verifies it. `done` with whether the
    // check finished and the checked number.
    Route<void(platform::ViewController *from, const QString &phone, int codeType,
               std::function<void(bool finished, const QString &phone)> done)>
        presentOutingPhoneCheck{this, "the phone check of a sign-up"};
    // An outing's sign-up list, pushed without the tab bar.
    Route<void(platform::ViewController *from, const KRActivityInfoPtr &outing)> openOutingSignUpList{
        this, "an outing's sign-up list"};
    // The rating of an ended outing of a source (0 this system's), pushed without the tab bar.
    Route<void(platform::ViewController *from, qint64 outingId, qint8 source)> openOutingRating{
        this, "an outing's rating"};
    // My outings ("我的活动"): my applications, my published outings and my events, pushed without
    // the tab bar.
    Route<void(platform::ViewController *from)> openMyOutings{this, "my outings"};
    // The page of my events ("签到的活动") that my outings shows as its third page.
    Route<platform::ViewController *()> makeMyEventsPage{this, "my events"};
    // The outing notices (chatter -7) and the recommended outings (chatter -9), titled `title`.
    Route<void(platform::ViewController *from, const QString &title)> openOutingNotices{this, "the outing notices"};
    Route<void(platform::ViewController *from, const QString &title)> openOutingRecommendations{
        this, "the recommended outings"};
    // The user's event activities ("我的活动" of the events), pushed without the tab bar.
    Route<void(platform::ViewController *from)> openEventActivityList{this, "the event activities"};
    // ---- end outings: joining
    // ---- outings: events
    // An event's sign-in points with the user's progress, pushed without the tab bar.
    Route<void(platform::ViewController *from, const KROutdoorActivityInfoPtr &event)> openEventSignInList{
        this, "an event's sign-in list"};
    // Signing in other participants at an event, for its volunteers, pushed without the tab bar.
    Route<void(platform::ViewController *from, const KROutdoorActivityInfoPtr &event)> openSignInForOthers{
        this, "signing in others at an event"};
    // The QR scanner (camera or a picked photo) pushed on `from`'s stack after the camera
    // question; the scanned text goes to `scanned` as read, and nothing is opened for it.
    Route<void(platform::ViewController *from, std::function<void(const QString &text)> scanned)> scanQRCodeText{
        this, "the QR code scanner for a text"};
#ifdef PENDARI_DEVELOPER_SCREENS
    // The developers' event test screen (debug builds only): test events that start within
    // seconds, to try the watcher's reminders and sign-in without a real event.
    Route<platform::ViewController *()> makeEventTestScreen{this, "the event test screen"};
#endif
    // ---- end outings: events
    // ---- outings: leader certification
    // The leader certification form, after the status check where one is due.
    Route<void(platform::ViewController *from)> openLeaderCertification{this, "the leader certification"};
    // ---- end outings: leader certification
    // ---- message centre: notices
    // The system notices (-2), the verification requests (-5) and the feed notices (-24), titled
    // `title`, pushed without the tab bar.
    Route<void(platform::ViewController *from, const QString &title)> openSystemMessages{
        this, "the system notices"};
    Route<void(platform::ViewController *from, const QString &title)> openApplyMessages{
        this, "the verification requests"};
    // An outing's member management ("成员管理") on its applicants' tab, for an application to
    // an outing the user leads, pushed without the tab bar.
    Route<void(platform::ViewController *from, qint64 outingId)> openOutingApplicants{this, "an outing's applicants"};
    // A user's home page without its bottom operation bar (add friend, chat), for a request
    // the verification list answers itself, pushed without the tab bar.
    Route<void(platform::ViewController *from, qint64 uid)> openUserHomeWithoutActions{
        this, "a user's home page without its actions"};
    Route<void(platform::ViewController *from, const QString &title)> openFeedNotices{this, "the feed notices"};
    // One notice in the notice page, titled `title` ("通知" when empty): `text` instead of the
    // notice's own when not empty, and a button titled `buttonTitle` running `action` with the
    // page when a title is given. Pushed without the tab bar.
    Route<void(platform::ViewController *from, const std::shared_ptr<KorvaIMMessage> &message, const QString &title,
               const QString &text, const std::optional<QString> &buttonTitle,
               std::function<void(platform::ViewController *page)> action)>
        openNoticeDetail{this, "a notice's page"};
    // ---- end message centre: notices
};
