#pragma once

#include "Navigation/Services/Engine/NavigationEnvironment.h"
#include "Navigation/Services/Engine/NavigationHelper.h"
#include "Navigation/Services/Records/TrackNavigationData.h"
#include "Navigation/Services/RouteSearch/KRRouteSearch.h"

#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include "Platform/Device/Location.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace platform {
template <class T> class Shared;
}

class NavigationManager;

// The one delegate of the engine, the main map's navigation module. Every call is optional.
// The engine speaks the rejoin itself (only after an off-route warning of the same
// navigation), so the module only shows and hides its off-route label.
class NavigationManagerDelegate
{
public:
    virtual ~NavigationManagerDelegate() = default;
    virtual void didReachTargetPoint(NavigationManager *, const platform::Location &) {}
    virtual void statusDidChange(NavigationManager *, quint32) {}
    virtual void underNavigationStatusChanged(NavigationManager *, bool) {}
    virtual void willBroadcastMarkPoint(NavigationManager *, const TrackPointDataPtr &, double) {}
};

inline const QString kNavigationRejoinedText = QStringLiteral("您已回到航线");

inline const QString kNavTrackId = QStringLiteral("kNavTrackId");
inline const QString kNavGeneratedTrackId = QStringLiteral("kNavGeneratedTrackId");
inline const QString kNavTargetLatitude = QStringLiteral("kNavTargetLatitude");
inline const QString kNavTargetLongitude = QStringLiteral("kNavTargetLongitude");

// The navigation engine: to a point, along a local track, or along a generated route. On
// every fix it detects arrival within 50 m, announces mark points, warns when the user leaves
// the line and re-plans a generated route; it keeps what it needs to resume in user defaults.
class NavigationManager : public KRRouteSearchDelegate
{
public:
    static constexpr double kArrivalDistance = 50;
    static constexpr double kMarkArrivalDistance = 10;
    static constexpr double kReplanDistance = 200;
    static constexpr qint64 kWarningTickInterval = 30;
    static constexpr double kReplanRetrySeconds = 30; // after a route answer without a line
    static constexpr qint8 kDrivingTrackType = 1;
    static constexpr qint8 kWalkingTrackType = 8;

    static NavigationManager &sharedManager();
    ~NavigationManager() override;

    void startNavigationTo(const std::optional<platform::Location> &target, const KorvaTrackInfoPtr &localTrack,
                           const TrackNavigationDataPtr &setting, const KorvaTrackInfoPtr &generatedTrack);
    void stopNavigation();
    bool resumeNavigation();
    void clearNavData();
    bool shouldNavigation(const std::optional<platform::Location> &target) const;

    float estimatedDistance() const;
    double estimatedTime() const;
    double directDistance() const;

    // What status() holds; the delegate and the recorder's link get the same numbers.
    enum Status : quint32 { Stopped = 0, Running = 1 };
    quint32 status() const { return m_status; }
    void setStatus(quint32 status);
    bool isUnderNavigationLine() const { return m_isUnderNavigationLine; }
    void setIsUnderNavigationLine(bool under);
    KorvaTrackInfoPtr localNavigationTrack() const { return m_localNavigationTrack; }
    KorvaTrackInfoPtr generatedNavigationTrack() const { return m_generatedNavigationTrack; }
    TrackNavigationDataPtr navSetting() const { return m_navSetting; }
    std::optional<platform::Location> targetPoint() const { return m_targetPoint; }
    void setTargetPoint(const std::optional<platform::Location> &target);

    // Not owned: the delegate clears itself before it goes away.
    NavigationManagerDelegate *delegate() const { return m_delegate; }
    void setDelegate(NavigationManagerDelegate *delegate) { m_delegate = delegate; }
    KRRouteSearch &routesearch();
    void setRoutesearch(const KRRouteSearchPtr &search);

    NavigationEnvironment &environment() { return m_environment; }
    void setEnvironment(const NavigationEnvironment &environment) { m_environment = environment; }

    // Steps, each reachable on its own.
    void activeLocationManager(bool active);
    void didUpdatedUserLocation(const platform::Location &fix);
    void reachTarget();
    void updateNavigationInfoForLocation(const platform::LocationCoordinate2D &coordinate);
    void setupNeedBoardPointArray();
    static bool pointFileExist(const std::optional<QVariantMap> &fileInfo, QString *path);
    void checkNavigationWarningFromLocation(const platform::Location &location);
    void updateNavWarningTimeCount();
    void resetNaviTrackWithTrackType(qint8 trackType);
    bool walkingRoutePlan();
    bool drivingRoutePlan();
    KRPlanNode start() const;
    KRPlanNode end() const;
    void onGetDrivingRouteResult(KRRouteSearch *search, const KRRouteSearchResultPtr &result,
                                 const std::optional<KRError> &error) override;
    void onGetWalkingRouteResult(KRRouteSearch *search, const KRRouteSearchResultPtr &result,
                                 const std::optional<KRError> &error) override;
    void startNaviWithRouteResult(KRRouteSearch *search, const KRRouteSearchResultPtr &result,
                                  const std::optional<KRError> &error, qint8 trackType);
    void showErrorMsg(const std::optional<QString> &message);
    void showAlertWhenLocationNoService();

    // State, read by tests and the navigation module.
    qint64 navWarningCount() const { return m_navWarningCount; }
    qint64 navWarningTimeCount() const { return m_navWarningTimeCount; }
    bool startUnderNavWarning() const { return m_startUnderNavWarning; }
    bool isResetingNaviTrack() const { return m_isResetingNaviTrack; }
    qint16 resetNaviTrackFailedCount() const { return m_resetNaviTrackFailedCount; }
    const NavigationHelperPtr &navTrackHelper() const { return m_navTrackHelper; }
    const std::optional<TrackPointDataList> &needBoardPointArray() const { return m_needBoardPointArray; }

    // The trip's own switches when it has options, else the global broadcast settings.
    bool offRouteWarningOpen() const;
    bool markPointSoundOpen() const;

    // The attachment type of a mark point: its file record's type, 0 without one.
    static qint32 attachmentTypeOfPoint(const TrackPointDataPtr &point);

private:
    friend class platform::Shared<NavigationManager>;
    NavigationManager();

    std::optional<platform::Location> currentFix() const;
    TrackSegmentListPtr segmentsOf(const KorvaTrackInfoPtr &track) const;

    NavigationHelperPtr m_navTrackHelper;
    qint64 m_navWarningCount = 0;
    qint64 m_navWarningTimeCount = 0;
    bool m_startUnderNavWarning = false;
    std::optional<TrackSegment> m_localTrackSegment;
    TrackPointDataList m_localMarkPoints;
    bool m_isResetingNaviTrack = false;
    qint16 m_resetNaviTrackFailedCount = 0;
    QPointer<QObject> m_resetNaviTrackAlert;
    std::optional<TrackPointDataList> m_needBoardPointArray;
    TrackPointDataPtr m_lastSpeakPoint;
    TrackPointDataPtr m_lastHasSpeakedPoint;
    qint64 m_lastSpeakPointDistance = 0;
    bool m_isUnderNavigationLine = false;
    NavigationManagerDelegate *m_delegate = nullptr;
    KorvaTrackInfoPtr m_localNavigationTrack;
    KorvaTrackInfoPtr m_generatedNavigationTrack;
    TrackNavigationDataPtr m_navSetting;
    std::optional<platform::Location> m_targetPoint;
    quint32 m_status = 0;
    KRRouteSearchPtr m_routesearch;

    NavigationEnvironment m_environment;
    platform::ObserverToken m_statusObserver = 0;
    platform::ObserverToken m_heartBeatObserver = 0;
    platform::ObserverToken m_locationObserver = 0;
    std::shared_ptr<bool> m_alive;
};

// Whether the track is the one being navigated along.
bool isNavigating(const KorvaTrackInfo &track);
