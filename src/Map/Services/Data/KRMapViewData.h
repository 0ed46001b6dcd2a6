#pragma once

#include "Map/Services/Data/KRPointAnnotation.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Map/Annotation.h"
#include "Platform/Map/Overlay.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace platform {
template <class T>
class Shared;
}

using KorvaTrackInfoList = QList<KorvaTrackInfoPtr>; // as TrackDataManager declares it
using KROverlayPtr = std::shared_ptr<platform::Overlay>;
using KROverlayList = QList<KROverlayPtr>;
using KRAnnotationList = QList<platform::AnnotationPtr>;

class DataChangedInfo;
class AnnotationsChangedInfo;
using DataChangedInfoPtr = std::shared_ptr<DataChangedInfo>;
using AnnotationsChangedInfoPtr = std::shared_ptr<AnnotationsChangedInfo>;

// What a change note reports: which objects were added or removed. Informative only; an
// observer decides by the note's object whether the change concerns it.
class DataChangedInfo
{
public:
    enum Action : quint32 { Added = 0, Removed = 1 };
    // Annotations (platform::Annotation) or overlays (platform::Overlay).
    using ChangedObjects = QList<std::shared_ptr<QObject>>;

    virtual ~DataChangedInfo() = default;

    static DataChangedInfoPtr dataChangedInfoWithAction(quint32 action, const ChangedObjects &changedObjects);

    quint32 action() const { return m_action; }
    void setAction(quint32 action) { m_action = action; }
    const ChangedObjects &changedObjects() const { return m_changedObjects; }
    void setChangedObjects(const ChangedObjects &objects) { m_changedObjects = objects; }

private:
    quint32 m_action = Added;
    ChangedObjects m_changedObjects;
};

class AnnotationsChangedInfo : public DataChangedInfo
{
public:
    static AnnotationsChangedInfoPtr dataChangedInfoWithAction(quint32 action, const ChangedObjects &changedObjects);
    static AnnotationsChangedInfoPtr dataChangedInfoWithAction(quint32 action, const ChangedObjects &changedObjects,
                                                               std::optional<qint64> groupId);

    // Absent when the change does not concern one named group.
    std::optional<qint64> groupId() const { return m_groupId; }
    void setGroupId(std::optional<qint64> groupId) { m_groupId = groupId; }

private:
    std::optional<qint64> m_groupId;
};

// Posted with the changed KRMapViewData as object; the record is null when the change is not
// described (whoever shows the data then reloads it all).
inline const QString kMapViewAnnotationsChangedNote = QStringLiteral("MapViewAnnotationsChangedNote");
struct MapViewAnnotationsChangedNote
{
    static const QString &name() { return kMapViewAnnotationsChangedNote; }
    AnnotationsChangedInfoPtr info;
};
inline const QString kMapViewOverlaysChangedNote = QStringLiteral("MapViewOverlaysChangedNote");
struct MapViewOverlaysChangedNote
{
    static const QString &name() { return kMapViewOverlaysChangedNote; }
    DataChangedInfoPtr info;
};

// Posted by KRMapViewData with the data as object after its source changed, or after its source
// took another coordinate system in place, so the maps following the shared source redraw
// whoever chose the new one and what a screen drew itself is drawn again in the new system.
inline const QString kKRCommonMapSourceDidChangeNotification = QStringLiteral("KRCommonMapSourceDidChangeNotification");

// The annotations, groups and overlays one map shows, in the coordinate system of its map
// source: changing the source (or the source's system) converts every stored coordinate in
// place. Each map view owns one; the shared instance holds what every map shows on top of its
// own (the common tracks and interest points), kept by the static operations. Main thread only.
class KRMapViewData : public QObject
{
    Q_OBJECT
public:
    // The group of track mark points on every map, and the tag of the common track lines.
    static constexpr qint64 kTrackMarkPointsGroup = 10;
    static constexpr qint64 kCommonTrackLineTag = 3003;
    // The clustering tag of the common interest points: they cluster among themselves.
    static inline const QString kCommonInterestPointTag = QStringLiteral("25");

    explicit KRMapViewData(QObject *parent = nullptr);
    ~KRMapViewData() override;

    // ---- map source
    KRMapSourcePtr mapSource() const { return m_mapSource; }
    // Converts everything from the system the data is in to the new source's (WGS-84 for none).
    void setMapSource(const KRMapSourcePtr &source);
    // The system every stored coordinate is in now.
    quint32 coordinateSystem() const { return m_coordinateSystem; }
    // KRMapSource is a plain value without observation: whoever changes the coordinateSystem
    // of a held source in place calls this (or saves it through the source catalogue), and the
    // data converts from its old system.
    void mapSourceCoordinateSystemDidChange();

    // ---- overlays, in drawing order
    const KROverlayList &overlays() const { return m_overlays; }
    // Posts also for an empty list.
    void addOverlays(const KROverlayList &overlays);
    void removeOverlays(const KROverlayList &overlays);
    // index at most the count; an absent overlay does nothing.
    void insertOverlay(const KROverlayPtr &overlay, qsizetype index);

    // ---- annotations: an ungrouped list and numbered groups, independent of each other
    const KRAnnotationList &annotations() const { return m_annotations; }
    QList<qint64> groups() const { return m_groups.keys(); }
    std::optional<KRAnnotationList> annotationsInGroup(qint64 groupId) const;
    // Converted copies (platform::PointAnnotation) of the stored annotations; the stored
    // ones stay as they are.
    KRAnnotationList annotationsInCoordinateSystem(quint32 coordinateSystem) const;
    KRAnnotationList annotationsInGroup(qint64 groupId, quint32 coordinateSystem) const;

    // Appends those not already held (isSameAnnotation); posts the whole list when any was.
    void addAnnotations(const KRAnnotationList &annotations);
    // Creates the group when missing; no duplicate test.
    void addAnnotations(const KRAnnotationList &annotations, qint64 groupId);
    // removeAnnotationsFromAllGroups(annotations, true).
    void removeAnnotations(const KRAnnotationList &annotations);
    void removeAnnotationsFromAllGroups(const KRAnnotationList &annotations, bool fromAllGroups);
    // Also takes them off the ungrouped list; posted without a group id.
    void removeAnnotationsFromGroup(const KRAnnotationList &annotations, qint64 groupId);
    void removeAnnotationGroup(qint64 groupId);
    // Posts without user info.
    void removeAllAnnotations();

    // Posts nothing.
    void convertOverlaysAndAnnotationsFromCoordinateSystem(quint32 from, quint32 to);

    // Without a record the note carries no user info.
    void notifyAnnotationsChangedWithInfo(const AnnotationsChangedInfoPtr &info);
    void notifyOverlaysChangedWithInfo(const DataChangedInfoPtr &info);

    // Identity, the same point object, or two interest points of one id.
    static bool isSameAnnotation(const platform::Annotation &a, const platform::Annotation &b);

    // ---- conversions (0 WGS-84, 1 GCJ-02, 2 BD-09; other codes count as WGS-84)
    static platform::LocationCoordinate2D convertCoordinate(const platform::LocationCoordinate2D &coordinate,
                                                            quint32 fromMapType, quint32 toMapType);
    // Annotations whose place can be written: KRPointAnnotation and platform::PointAnnotation.
    static void convertAnnotation(const platform::Annotation &annotation, quint32 fromMapType, quint32 toMapType);
    // KRPolyline (and its kinds) or KRPolylineWrapper; other overlays are left alone.
    static void convertPolylineOverlay(platform::Overlay *polyline, quint32 fromMapType, quint32 toMapType);

    // ---- the common data, on the shared instance
    static KRMapViewData &sharedInstance();
    static void addTrackToCommonOverlays(const KorvaTrackInfoPtr &track);
    static void addTracksToCommonOverlays(const KorvaTrackInfoList &tracks);
    // A date makes the lines (and so the track) leave every map then.
    static void addTracksToCommonOverlays(const KorvaTrackInfoList &tracks, const std::optional<QDateTime> &expireDate);
    // By track store id.
    static void removeTracksFromCommonOverlaysByCreateId(const QStringList &storeIds);
    static void reloadAllCommonOverlays();
    static void addInterestPointToCommonAnnotations(const InterestPointDataPtr &point);
    // Adds converted copies; the caller's points are not changed.
    static void addInterestPointsToCommonAnnotations(const InterestPointList &points);
    static void removeInterestPointFromCommonAnnotationsById(qint64 interestPointId);
    static void removeInterestPointsFromCommonAnnotationsWithIds(const QList<qint64> &interestPointIds);
    static void reloadAllCommonAnnotations();
    // The palette entry for the next shown track, a random opaque colour past the palette.
    static QString getAvailableTrackColorString();
    static QColor getAvailableTrackColor();

private:
    friend class platform::Shared<KRMapViewData>;

    void postAnnotationsChange(quint32 action, const KRAnnotationList &annotations, std::optional<qint64> groupId);
    void postOverlaysChange(quint32 action, const KROverlayList &overlays);
    void watchTrackLineExpiry(const KROverlayPtr &overlay);
    // The lines and converted marks of tracks, lines of the shownTracks left out.
    void makeCommonTracks(const KorvaTrackInfoList &tracks, const std::optional<QDateTime> &expireDate,
                          const QSet<QString> &shownTracks, KROverlayList &lines, KRAnnotationList &marks);

    KRAnnotationList m_annotations;
    KROverlayList m_overlays;
    QHash<qint64, KRAnnotationList> m_groups;
    KRMapSourcePtr m_mapSource;
    quint32 m_coordinateSystem = 0;
    // The shared instance's shown tracks by store id (their marks hold them only weakly).
    QHash<QString, KorvaTrackInfoPtr> m_commonTracks;
};
