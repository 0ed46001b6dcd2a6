/*
 * Declares the light summary of a track or sport record and the hooks through which it reaches
 * heavier data. A summary stores plain values and raw status numbers; enum accessors interpret
 * those numbers without changing them. Points, mark points and full data are linked weakly and
 * fetched through TrackModelServices when no live object is linked, so that subsystem's functions
 * must be installed before a fetch can succeed. Summaries are made by create, copy or decode and
 * live in shared pointers, which the lazy links and the layout depend on.
 */
#pragma once

#include "Tracks/Services/Model/TrackPointData.h"
#include "Tracks/Services/Model/TrackSegment.h"

#include <QColor>
#include <QDateTime>
#include <QGeoPositionInfo>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

// A forward declaration is enough for the shared pointer held below; code that calls the layout's
// methods needs its full header.
class TrackInfoLayout;

// The names of a district's levels as the area data gives them.
struct TrackDistrict
{
    QString provinceName;
    QString cityName;
    QString countyName;
};

// What the summary asks of other subsystems: its lazy links are loaded by the track store, the
// districts come from the area data. Until those subsystems install their functions, the links
// load nothing and no district is known.
class TrackModelServices
{
public:
    // Functions assigned on this object are seen by every summary, since the summaries look them
    // up here at each use rather than keeping their own.
    static TrackModelServices &shared();

    // Asked only when neither the full data nor a linked list is alive. The summary keeps the
    // result weakly, so the caller or the loader's side has to own it.
    std::function<TrackSegmentListPtr(const KorvaTrackInfoPtr &)> coordinatesDataForTrack;
    std::function<std::shared_ptr<const TrackPointDataList>(const KorvaTrackInfoPtr &)> placeMarksForTrack;
    // Receives the summary itself, so the loader can choose the record by any of its identity
    // fields.
    std::function<KorvaTrackDataPtr(const KorvaTrackInfoPtr &)> trackDataForTrack;
    // Called by the district setters when a number changes; an empty result marks the number as
    // unknown.
    std::function<std::optional<TrackDistrict>(qint32)> districtByIndex;
    std::function<QString(qint32)> cityAndContryForId;
};

// trackBackUpMarkStatus as stored with the record.
enum class TrackBackupState : qint8 { None = 0, Uploading = 1, BackedUp = 2, Queued = 3, Failed = 4, Paused = 5 };
// An unknown stored value counts as not backed up.
inline TrackBackupState trackBackupStateOf(qint8 stored)
{
    // The bounds are checked before the cast, so 6 or -1 gives None while 0 to 5 map directly. The
    // enumerators must stay contiguous, with Paused as the last, for this test to hold.
    return stored >= 0 && stored <= qint8(TrackBackupState::Paused) ? TrackBackupState(stored) : TrackBackupState::None;
}
// sportsBackUpMarkStatus as stored with a sport record.
enum class SportBackupState : qint8 { None = 0, BackedUp = 2 };
// trackLoadOnMapStatus as stored with the record: any value but 0 and 1 is loaded but hidden.
enum class TrackMapState : quint64 { NotLoaded = 0, Shown = 1, Hidden = 2 };

// The summary of one track or sport record: identity, names, types, times, statistics,
// places, creator, privacy, backup and map state, colour and outing.
class KorvaTrackInfo : public std::enable_shared_from_this<KorvaTrackInfo>
{
public:
    // encode writes this text under the archive's class key.
    static constexpr const char *kArchiveClassName = "KorvaTrackInfo";

    // A new summary has store mark 0, which is none of these until a caller sets one.
    enum StoreMark : qint16 { StoreMarkTrack = 1, StoreMarkSport = 2, StoreMarkTemporary = 4 };

    // Outside code has to come through here, copy or decode, because the constructor is protected.
    static KorvaTrackInfoPtr create();
    KorvaTrackInfoPtr copy() const;
    // Virtual because the protected constructor leaves room for subclasses, which may be destroyed
    // through a base pointer.
    virtual ~KorvaTrackInfo();

    // Type tables.
    static qint8 typeFromName(const QString &name);
    // Never empty: a number outside the table gets the name of type 7.
    static QString nameOfTrackType(qint8 trackType);
    // An unknown number, including -1, gives an empty but non-null string, whereas
    // nameOfSourceType gives a null one.
    static QString nameOfSportType(qint64 sportType);
    static QString nameOfSourceType(qint8 sourceType);
    // The speed is expected in metres per second, as avgSpeed returns it.
    static qint8 trackTypeFromSportType(qint64 sportType, double speed);
    static KorvaTrackInfoPtr convertSportTrackToPureTrack(const KorvaTrackInfoPtr &sportTrack);

    QString trackTypeName() const { return nameOfTrackType(m_trackType); }
    QString sourceName() const;
    // Same object, or a summary of the same store row.
    bool isEqual(const KorvaTrackInfo *other) const;

    double totalTime() const;
    // Total time less the paused time, in seconds; callers need not guard against a pause longer
    // than the track.
    double movingTime() const;
    // Mileage over moving time; the stored value is storedAvgSpeed.
    double avgSpeed() const;
    // The figure set by setAvgSpeed or read from an archive. It has no effect on avgSpeed, which
    // always recomputes from mileage and times.
    double storedAvgSpeed() const { return m_avgSpeed; }
    void setAvgSpeed(double value) { m_avgSpeed = value; }
    // Empty only when the mileage is NaN; a mileage of 0 still gives a text.
    std::optional<QString> distanceString() const;
    QString durationString() const;

    qint32 startDistrictId() const { return m_startDistrictId; }
    void setStartDistrictId(qint32 id);
    qint32 endDistrictId() const { return m_endDistrictId; }
    void setEndDistrictId(qint32 id);
    // Reflects the lookup made when the number was last changed. After decode it is absent even if
    // the number is set, because decoding makes no lookup.
    std::optional<TrackDistrict> startDistrict() const { return m_startDistrict; }
    std::optional<TrackDistrict> endDistrict() const { return m_endDistrict; }

    // Links to the full data, kept weakly; loaded from the store when the linked object is gone.
    TrackSegmentListPtr trackSegments();
    // Does not keep the list alive: the caller must hold it, and it is consulted only while no
    // full data is linked and alive.
    void setTrackSegments(const TrackSegmentListPtr &segments) { m_trackSegments = segments; }
    std::shared_ptr<const TrackPointDataList> placeMarks();
    // Held weakly like the segments; once the last owner lets go, placeMarks turns to the loader.
    void setPlaceMarks(const std::shared_ptr<const TrackPointDataList> &marks) { m_placeMarks = marks; }
    KorvaTrackDataPtr trackData();
    // The full data must be owned elsewhere. While it lives, it overrides the separately linked
    // segments and mark points.
    void setTrackData(const KorvaTrackDataPtr &data) { m_trackData = data; }
    // Not const, because counting may load and link the lists.
    qint64 trackAndMarkPointCount();

    // Session state only: a copied or decoded summary starts with false again.
    bool everParsedAddress() const { return m_everParsedAddress; }
    void setEverParsedAddress(bool parsed) { m_everParsedAddress = parsed; }
    std::shared_ptr<TrackInfoLayout> trackLayout();
    void setTrackLayout(const std::shared_ptr<TrackInfoLayout> &layout);
    // Other subsystems' values attached to the summary ("object_id" is the KML document id).
    QVariant attachedValue(const QString &key) const { return m_attached.value(key); }
    void setAttachedValue(const QString &key, const QVariant &value);

    QVariantMap encode() const;
    // Gives a summary with no links and no layout; they are filled in on first use.
    static KorvaTrackInfoPtr decode(const QVariantMap &archive);

    quint64 pointNum() const { return m_pointNum; }
    // A plain stored number, not kept in step with the linked segments; trackAndMarkPointCount
    // does the real count.
    void setPointNum(quint64 value) { m_pointNum = value; }
    double maxSpeed() const { return m_maxSpeed; }
    void setMaxSpeed(double value) { m_maxSpeed = value; }
    float maxElevation() const { return m_maxElevation; }
    void setMaxElevation(float value) { m_maxElevation = value; }
    float minElevation() const { return m_minElevation; }
    void setMinElevation(float value) { m_minElevation = value; }
    double totalMileage() const { return m_totalMileage; }
    void setTotalMileage(double value) { m_totalMileage = value; }
    double totalClimbUp() const { return m_totalClimbUp; }
    void setTotalClimbUp(double value) { m_totalClimbUp = value; }
    double totalClimbDown() const { return m_totalClimbDown; }
    void setTotalClimbDown(double value) { m_totalClimbDown = value; }
    quint64 markPointCount() const { return m_markPointCount; }
    void setMarkPointCount(quint64 value) { m_markPointCount = value; }
    QDateTime startTime() const { return m_startTime; }
    void setStartTime(const QDateTime &value) { m_startTime = value; }
    QDateTime endTime() const { return m_endTime; }
    void setEndTime(const QDateTime &value) { m_endTime = value; }
    QDateTime createTime() const { return m_createTime; }
    void setCreateTime(const QDateTime &value) { m_createTime = value; }
    QDateTime updateTime() const { return m_updateTime; }
    void setUpdateTime(const QDateTime &value) { m_updateTime = value; }
    QString startPosName() const { return m_startPosName; }
    void setStartPosName(const QString &value) { m_startPosName = value; }
    QString endPosName() const { return m_endPosName; }
    void setEndPosName(const QString &value) { m_endPosName = value; }
    // Neither copied nor archived, so it is 0 again in a copy or a decoded summary.
    qint64 fragmentId() const { return m_fragmentId; }
    void setFragmentId(qint64 value) { m_fragmentId = value; }
    std::optional<QGeoPositionInfo> startPos() const { return m_startPos; }
    void setStartPos(const std::optional<QGeoPositionInfo> &value) { m_startPos = value; }
    std::optional<QGeoPositionInfo> endPos() const { return m_endPos; }
    void setEndPos(const std::optional<QGeoPositionInfo> &value) { m_endPos = value; }
    QString trackName() const { return m_trackName; }
    void setTrackName(const QString &value) { m_trackName = value; }
    QStringList trackTag() const { return m_trackTag; }
    void setTrackTag(const QStringList &value) { m_trackTag = value; }
    qint64 sportType() const { return m_sportType; }
    void setSportType(qint64 value) { m_sportType = value; }
    qint8 trackType() const { return m_trackType; }
    void setTrackType(qint8 value) { m_trackType = value; }
    qint8 sourceType() const { return m_sourceType; }
    void setSourceType(qint8 value) { m_sourceType = value; }
    quint64 stepCount() const { return m_stepCount; }
    void setStepCount(quint64 value) { m_stepCount = value; }
    qint64 trackId() const { return m_trackId; }
    void setTrackId(qint64 value) { m_trackId = value; }
    qint64 sportId() const { return m_sportId; }
    void setSportId(qint64 value) { m_sportId = value; }
    qint64 createrId() const { return m_createrId; }
    void setCreaterId(qint64 value) { m_createrId = value; }
    QString createrName() const { return m_createrName; }
    void setCreaterName(const QString &value) { m_createrName = value; }
    qint64 originCreaterId() const { return m_originCreaterId; }
    void setOriginCreaterId(qint64 value) { m_originCreaterId = value; }
    QString originCreaterName() const { return m_originCreaterName; }
    void setOriginCreaterName(const QString &value) { m_originCreaterName = value; }
    QString originCreaterNickname() const { return m_originCreaterNickname; }
    void setOriginCreaterNickname(const QString &value) { m_originCreaterNickname = value; }
    QString trackPs() const { return m_trackPs; }
    void setTrackPs(const QString &value) { m_trackPs = value; }
    QString platform() const { return m_platform; }
    void setPlatform(const QString &value) { m_platform = value; }
    bool privacy() const { return m_privacy; }
    void setPrivacy(bool value) { m_privacy = value; }
    quint64 trackLoadOnMapStatus() const { return m_trackLoadOnMapStatus; }
    void setTrackLoadOnMapStatus(quint64 value) { m_trackLoadOnMapStatus = value; }
    TrackMapState mapState() const
    {
        // Folds the raw number without altering it: 0 and 1 map directly, while 5 reads as Hidden
        // and is still archived as 5.
        return m_trackLoadOnMapStatus <= 1 ? TrackMapState(m_trackLoadOnMapStatus) : TrackMapState::Hidden;
    }
    // Replaces the raw number with 0, 1 or 2, so another hidden value held before is lost.
    void setMapState(TrackMapState state) { m_trackLoadOnMapStatus = quint64(state); }
    // In seconds, since movingTime subtracts it from the total.
    double pausedTime() const { return m_pausedTime; }
    void setPausedTime(double value) { m_pausedTime = value; }
    double caloriesExhausted() const { return m_caloriesExhausted; }
    void setCaloriesExhausted(double value) { m_caloriesExhausted = value; }
    bool isSimulationData() const { return m_isSimulationData; }
    void setIsSimulationData(bool value) { m_isSimulationData = value; }
    qint16 storeMark() const { return m_storeMark; }
    void setStoreMark(qint16 value) { m_storeMark = value; }
    qint8 trackBackUpMarkStatus() const { return m_trackBackUpMarkStatus; }
    void setTrackBackUpMarkStatus(qint8 value) { m_trackBackUpMarkStatus = value; }
    // Reading never rewrites the stored number, so an unknown value survives copying and
    // archiving.
    TrackBackupState backupState() const { return trackBackupStateOf(m_trackBackUpMarkStatus); }
    void setBackupState(TrackBackupState state) { m_trackBackUpMarkStatus = qint8(state); }
    bool uploadattAchment() const { return m_uploadattAchment; }
    void setUploadattAchment(bool value) { m_uploadattAchment = value; }
    qint8 sportsBackUpMarkStatus() const { return m_sportsBackUpMarkStatus; }
    void setSportsBackUpMarkStatus(qint8 value) { m_sportsBackUpMarkStatus = value; }
    QColor drawColor() const { return m_drawColor; }
    void setDrawColor(const QColor &value) { m_drawColor = value; }
    // Identity for isEqual; while it is empty, the summary equals only itself.
    QString storeID() const { return m_storeID; }
    void setStoreID(const QString &value) { m_storeID = value; }
    bool isRecording() const { return m_isRecording; }
    void setIsRecording(bool value) { m_isRecording = value; }
    // Absent and an empty map are different states, and the archive keeps them apart by leaving
    // the key out.
    std::optional<QVariantMap> activityInfo() const { return m_activityInfo; }
    void setActivityInfo(const std::optional<QVariantMap> &value) { m_activityInfo = value; }
    // Not copied and not archived.
    bool label() const { return m_label; }
    void setLabel(bool value) { m_label = value; }


protected:
    // Protected so that no summary is built on the stack, where shared_from_this would throw.
    KorvaTrackInfo() = default;

private:
    double m_avgSpeed = 0;
    // Because a fresh summary already holds 0, setting 0 on it makes no lookup and leaves the
    // district absent.
    qint32 m_startDistrictId = 0;
    qint32 m_endDistrictId = 0;
    std::optional<TrackDistrict> m_startDistrict;
    std::optional<TrackDistrict> m_endDistrict;
    std::weak_ptr<const TrackSegmentList> m_trackSegments;
    std::weak_ptr<const TrackPointDataList> m_placeMarks;
    // Weak because KorvaTrackData holds its summary strongly; a strong link back would form a
    // cycle and neither object would be freed.
    std::weak_ptr<KorvaTrackData> m_trackData;
    bool m_everParsedAddress = false;
    // Owned by the summary, unlike the links above, and created on the first call of trackLayout.
    std::shared_ptr<TrackInfoLayout> m_trackLayout;
    QVariantMap m_attached;
    quint64 m_pointNum = 0;
    double m_maxSpeed = 0;
    float m_maxElevation = 0;
    float m_minElevation = 0;
    // In metres; distanceString switches to kilometres from 1000.
    double m_totalMileage = 0;
    double m_totalClimbUp = 0;
    double m_totalClimbDown = 0;
    quint64 m_markPointCount = 0;
    // Unset times are invalid QDateTime values, and either one being unset makes the total time 0.
    QDateTime m_startTime;
    QDateTime m_endTime;
    QDateTime m_createTime;
    QDateTime m_updateTime;
    QString m_startPosName;
    QString m_endPosName;
    qint64 m_fragmentId = 0;
    std::optional<QGeoPositionInfo> m_startPos;
    std::optional<QGeoPositionInfo> m_endPos;
    QString m_trackName;
    QStringList m_trackTag;
    // -1 means no sport; trackTypeFromSportType then goes by speed.
    qint64 m_sportType = -1;
    qint8 m_trackType = 0;
    qint8 m_sourceType = 0;
    quint64 m_stepCount = 0;
    qint64 m_trackId = 0;
    qint64 m_sportId = 0;
    qint64 m_createrId = 0;
    QString m_createrName;
    qint64 m_originCreaterId = 0;
    QString m_originCreaterName;
    QString m_originCreaterNickname;
    QString m_trackPs;
    QString m_platform;
    bool m_privacy = false;
    quint64 m_trackLoadOnMapStatus = 0;
    double m_pausedTime = 0;
    double m_caloriesExhausted = 0;
    bool m_isSimulationData = false;
    qint16 m_storeMark = 0;
    qint8 m_trackBackUpMarkStatus = 0;
    bool m_uploadattAchment = false;
    qint8 m_sportsBackUpMarkStatus = 0;
    // An invalid colour means none was chosen, and encode then writes no entry for it.
    QColor m_drawColor;
    QString m_storeID;
    bool m_isRecording = false;
    std::optional<QVariantMap> m_activityInfo;
    bool m_label = false;
};
