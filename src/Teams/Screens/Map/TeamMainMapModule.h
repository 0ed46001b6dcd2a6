#pragma once

#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Teams/Screens/Map/TeamMemberAnnotationView.h"
#include "Teams/Services/Network/TeamAssistObject.h"
#include "Teams/Screens/Positions/MemberPopupView.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Map/MapGeometry.h"
#include "Teams/TeamsRoutes.h"

#include <QByteArray>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

class TeamLoadItem;
class TrackPolyline;
struct TeamPersonalSetting;
struct TeamBusinessChange;

// The loaded team on the main map: one marker per other member who shares, moved by the
// positions of the socket, the radio and the server's list; their trails, the lock on one
// member, taps on markers and the fitting of the map around them. Made by the main map for
// its whole life; everything runs on the main thread.
class TeamMainMapModule : public QObject,
                          public TeamMapModule,
                          public TeamAssistObjectDelegate,
                          public TeamMemberAnnotationViewDelegate,
                          public MemberPopupViewDelegate
{
    Q_OBJECT
public:
    // User defaults.
    static inline const QString kDisplayMemberTimeRangeDefault = QStringLiteral("DisplayMemberTimeRange");
    static inline const QString kIsShowMemberLocationTimeDefault = QStringLiteral("isShowMemberLocationTime");
    static constexpr int kDefaultTimeRangeHours = 720;
    static constexpr int kPositionPageSize = 1000;
    static constexpr quint32 kTailMaxPoints = 500;
    static constexpr int kTimeTextRefreshTicks = 61;
    static constexpr int kLockReturnTicks = 10;
    static constexpr double kLockPanMetres = 10;
    static constexpr double kMinRegionSpan = 0.002;

    // Where a position came from: its trust decides what it may change.
    enum class Source { Server, Socket, Radio };

    TeamMainMapModule(platform::ViewController *mainMap, KRMapView *mapView, QObject *parent = nullptr);
    ~TeamMainMapModule() override;

    // ---- TeamMapModule
    void teamLoadItemClick() override;
    platform::AnnotationView *viewForTeamAnnotation(const std::shared_ptr<platform::Annotation> &annotation,
                                                    KRMapView *mapView) override;
    void setTeamLoadItem(TeamLoadItem *item) override;
    void mapRegionDidChange() override;

    // ---- the loaded team
    qint64 loadingTeamId() const { return m_loadingTeamId; }
    void loadingTeam(qint64 teamId);
    void removeMembers();
    void handleUserPos(const KorvaIMUserPosInfo &position, Source source);
    void addMemberAnnotations(const QList<TeamMemberAnnotationPtr> &annotations);
    bool isSuitToDisplayWithTime(const QDateTime &time) const;
    bool isInShowMemberTimeRange(double secondsSince1970) const;
    // A marker is shown when its member shares, it has a real position and that is in range.
    bool passesDisplayTest(const TeamMemberAnnotation &annotation) const;
    void getAllMemberPositionWithPage(quint64 page);
    void applyLoadSetting(bool isShowMemberName, bool isShowMemberLocationTime, int displayMemberTimeRange);
    void timeBeatHandle();

    static void saveDisplayMemberTimeRange(int hours);
    static int readDisplayMemberTimeRange();
    static void saveIsShowMemberLocationTime(bool show);
    static bool readIsShowMemberLocationTime();

    // ---- markers, lock, trail
    const QList<TeamMemberAnnotationPtr> &teamMemberArr() const { return m_teamMemberArr; }
    TeamMemberAnnotationPtr annotationForUser(qint64 uid) const;
    bool isOnMap(const TeamMemberAnnotationPtr &annotation) const;
    bool isShowMemberName() const { return m_isShowMemberName; }
    bool isShowMemberLocationTime() const { return m_isShowMemberLocationTime; }
    int displayMemberTimeRange() const { return m_displayMemberTimeRange; }
    platform::LocationCoordinate2D lockMemberCoordinate() const { return m_lockMemberCoordinate; }
    int teamTimeCount() const { return m_teamTimeCount; }
    qint64 memberTailUserId() const { return m_memberTailUserId; }
    std::shared_ptr<TrackPolyline> memberTailLine() const { return m_memberTailLine; }
    MemberPopupView *memberPopupView() const { return m_memberPopupView; }
    // How many position records went to the store (the history is written once a tick).
    int positionWrites() const { return m_positionWrites; }

    void memberTap(TeamMemberAnnotationView *view);
    void displayMemberInfo(const TeamMemberAnnotationPtr &annotation);
    void lockMember(qint64 uid, bool lock);
    // The member's trail goes on the map and follows his positions; `fetchServerTrail` also
    // asks the server for it.
    void showMemberTrail(qint64 uid, bool fetchServerTrail = true);
    void ShowMemberTail(qint64 uid, bool fetchServerTrail = true);
    void showTail(const QByteArray &records);
    void hideMemberTail();
    // Fits the map around the shown members, the user and the valid command points; the
    // arithmetic runs off the main thread unless `synchronously`.
    void adjustMapRegionWithAnimated(bool animated, bool synchronously = false);
    // The region fitting's arithmetic; none without a point.
    static std::optional<platform::CoordinateRegion> regionForPoints(const QList<platform::LocationCoordinate2D> &points);
    QList<platform::LocationCoordinate2D> getCommandPoints() const;
    platform::LocationCoordinate2D getMapLocationWithCoordinate(const platform::LocationCoordinate2D &gps) const;
    // Writes the positions taken in since the last tick.
    void flushPositions();

    // ---- delegates
    void assistObjectGetMemberPositionSuccess(TeamAssistObject *assistObject, const QVariantList &positions,
                                              quint64 currentPage) override;
    void assistObjectGetMemberTailSuccess(TeamAssistObject *assistObject, const QVariantList &positions,
                                          qint64 userId) override;
    void teamMemberAnnotationView(TeamMemberAnnotationView *view, const TeamMemberAnnotationPtr &annotation,
                                  int index) override;
    void memberPopupViewDidClickUserHead(MemberPopupView *popup) override;
    void memberPopupViewIsLockMember(MemberPopupView *popup, bool lock) override;
    void memberPopupViewIsShowMemberTail(MemberPopupView *popup, bool show) override;

private:
    void observe();
    void teamPushHandler(const TeamBusinessChange &change);
    void personalSettingChanged(const TeamPersonalSetting &setting);
    void membersQuit(const QList<qint64> &uids);
    void takeOff(const TeamMemberAnnotationPtr &annotation);
    void appendMember(const TeamMemberAnnotationPtr &annotation);
    // Shows, refreshes in place or takes off one marker by the display test.
    void refresh(const TeamMemberAnnotationPtr &annotation);
    void refreshView(const TeamMemberAnnotationPtr &annotation);
    TeamMemberAnnotationPtr makeAnnotation(const KorvaIMMemberInfoPtr &member,
                                           const std::optional<KorvaIMUserPosInfo> &position) const;
    void setAnnotationPosition(TeamMemberAnnotation &annotation, const KorvaIMUserPosInfo &position) const;
    void keepForStore(const KorvaIMUserPosInfo &position);
    void setTeamLoadItemSelected(bool selected);
    void setHasTeamMessage(bool has);
    quint64 coordinateSystem() const;
    qint64 myUid() const;

    QPointer<platform::ViewController> m_mainMap;
    QPointer<KRMapView> m_mapView;
    QPointer<TeamLoadItem> m_teamLoadItem;
    QMetaObject::Connection m_teamLoadItemClick;
    std::unique_ptr<TeamAssistObject> m_teamAssistObject;
    qint64 m_loadingTeamId = 0;
    bool m_isShowMemberName = true;
    bool m_isShowMemberLocationTime = false;
    int m_displayMemberTimeRange = kDefaultTimeRangeHours;
    QList<TeamMemberAnnotationPtr> m_teamMemberArr;
    // The first marker of each member in m_teamMemberArr: a position finds its marker at once.
    QHash<qint64, TeamMemberAnnotationPtr> m_memberByUid;
    QSet<const TeamMemberAnnotation *> m_onMap;
    QPointer<MemberPopupView> m_memberPopupView;
    platform::LocationCoordinate2D m_lockMemberCoordinate;
    int m_teamTimeCount = 0;
    qint64 m_memberTailUserId = 0;
    std::shared_ptr<TrackPolyline> m_memberTailLine;
    // The records the shown trail was made from and their map points: a fix adds a record at
    // the end, and only its point is converted.
    QByteArray m_memberTailRecords;
    std::vector<platform::MapPoint> m_memberTailPoints;
    QHash<qint64, KorvaIMUserPosInfo> m_pendingPositions; // written on the next tick
    int m_positionWrites = 0;
    quint8 m_timeTextTicks = 0;
};
