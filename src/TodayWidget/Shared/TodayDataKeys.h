#pragma once

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The contract between the application and its widget: the app-group suite, every key the
// recorder mirrors into it, the default data item lists and the type-to-key tables. Both
// deliverables include this one header, so a key or a table row cannot drift apart.
namespace todaydata {

inline const QString kAppGroupId = QStringLiteral("group.korvane.vexi.pendariWidget");

inline const QString kAppActiveTimestamp = QStringLiteral("appActiveTimestamp");
inline const QString kTrackRecordingStatus = QStringLiteral("trackRecordingStatus");
inline const QString kSportType = QStringLiteral("TR_SPORT_TYPE");
inline const QString kTrackType = QStringLiteral("TR_Track_TYPE");
inline const QString kStartTime = QStringLiteral("kTrackRecordingStartTime");
inline const QString kMovingTime = QStringLiteral("kTrackRecordingMovingTime");
inline const QString kTotalDistance = QStringLiteral("TrackRcdTotalDis");
inline const QString kTotalClimbUp = QStringLiteral("TrackRcdTotalClimbUp");
inline const QString kTotalClimbDown = QStringLiteral("TrackRcdTotalClimbDown");
inline const QString kMaxSpeed = QStringLiteral("TrackRcdMaxSpeed");
inline const QString kMaxElevation = QStringLiteral("kMaxElevation");
inline const QString kMinElevation = QStringLiteral("kMinElevation");
inline const QString kFirstPoint = QStringLiteral("trackrecordingfirstpoint");
inline const QString kLastPoint = QStringLiteral("trackrecordinglastpoint");
inline const QString kLastHeading = QStringLiteral("lastHeading");
inline const QString kTotalCalorie = QStringLiteral("totalCalorie");
inline const QString kStepCount = QStringLiteral("stepCount");
inline const QString kDataItemLists = QStringLiteral("trackRecordingDicDataFlag");

// Keys of the point dictionaries; the speed key is spelled so.
inline const QString kPointSpeed = QStringLiteral("apeed");
inline const QString kPointAltitude = QStringLiteral("altitude");
inline const QString kPointLatitude = QStringLiteral("latitude");
inline const QString kPointLongitude = QStringLiteral("longitude");

// A recording counts as live while the application's heartbeat is younger than this, and no
// further ahead of the widget's clock either (a clock set back must not keep a stale face).
constexpr double kLiveTimestampSeconds = 2.0;

// The widget's commands: "Trevanos.TodayExtention://todayWedgitAction?todayAction=<action>",
// handed to the application over its single-instance socket under kWidgetSource. Only that
// socket counts as the widget; the same URL from anywhere else is confirmed by the user.
inline const QString kCommandScheme = QStringLiteral("Trevanos.TodayExtention");
inline const QString kCommandActionKey = QStringLiteral("todayAction");
inline const QString kActionOpenApp = QStringLiteral("openApp");
inline const QString kActionStartRecord = QStringLiteral("todayStartRecord");
inline const QString kActionPauseRecord = QStringLiteral("todayPauseRecord");
inline const QString kActionResumeRecord = QStringLiteral("todayResumeRecord");
inline const QString kActionAddMark = QStringLiteral("todayAddMark");
inline const QString kWidgetSource = QStringLiteral("PendariTodayWidget");

inline QString commandUrlText(const QString &action)
{
    return QStringLiteral("%1://todayWedgitAction?%2=%3").arg(kCommandScheme, kCommandActionKey, action);
}

struct DataItemRow
{
    const char *key;
    int kinds[5];
};

// The lists used when none is stored: five data item kinds per type key.
inline constexpr DataItemRow kDefaultDataItems[] = {
    {"FlagHike", {0, 3, 1, 2, 7}},      {"FlagBike", {5, 0, 1, 8, 3}},   {"FlagCar", {5, 0, 1, 7, 8}},
    {"FlagRun", {0, 3, 1, 5, 8}},       {"FlagMountain", {2, 0, 1, 3, 10}}, {"FlagWalk", {0, 3, 1, 14, 4}},
    {"FlagSwim", {0, 3, 1, 6, 8}},      {"FlagPulley", {0, 3, 1, 6, 8}}, {"FlagSki", {11, 0, 2, 1, 8}},
    {"FlagShip", {0, 5, 1, 7, 8}},      {"FlagFly", {0, 5, 2, 1, 8}},    {"FlagOther", {0, 5, 1, 2, 7}},
};

inline QVariantMap defaultDataItemLists()
{
    QVariantMap lists;
    for (const DataItemRow &row : kDefaultDataItems) {
        QVariantList kinds;
        for (int kind : row.kinds)
            kinds.append(kind);
        lists.insert(QLatin1String(row.key), kinds);
    }
    return lists;
}

struct TypeKeyRow
{
    qint64 type;
    const char *key;
};

// Track types (when not 0). The application knows every row; the widget only those marked.
inline constexpr TypeKeyRow kTrackTypeKeys[] = {
    {1, "FlagCar"}, {2, "FlagBike"}, {3, "FlagShip"}, {4, "FlagFly"}, {5, "FlagPulley"}, {6, "FlagSki"}, {8, "FlagHike"},
};
inline constexpr qint64 kWidgetTrackTypes[] = {1, 3, 4};
// Track type 7 has no row of its own: it is "other" in both deliverables.
constexpr qint64 kWidgetOtherTrackType = 7;

// Sport types (when the track type is 0); -1 is no sport and has no key.
inline constexpr TypeKeyRow kSportTypeKeys[] = {
    {0, "FlagWalk"}, {1, "FlagRun"}, {2, "FlagBike"}, {3, "FlagMountain"}, {4, "FlagPulley"}, {5, "FlagSki"},
    {7, "FlagSwim"}, {18, "FlagHike"},
};
inline const QString kOtherKey = QStringLiteral("FlagOther");

inline std::optional<QString> rowKey(const TypeKeyRow *begin, const TypeKeyRow *end, qint64 type)
{
    for (const TypeKeyRow *row = begin; row != end; ++row) {
        if (row->type == type)
            return QString::fromLatin1(row->key);
    }
    return std::nullopt;
}

enum class Side { Application, Widget };

// The key of a track type (trackOrSport 0) or a sport type (1); none when the side has no key
// for it or trackOrSport is neither.
inline std::optional<QString> typeKey(Side side, int trackOrSport, qint64 type)
{
    if (trackOrSport == 0) {
        if (side == Side::Widget) {
            if (type == kWidgetOtherTrackType)
                return kOtherKey;
            bool shown = false;
            for (qint64 t : kWidgetTrackTypes)
                shown = shown || t == type;
            if (!shown)
                return std::nullopt;
        }
        return rowKey(std::begin(kTrackTypeKeys), std::end(kTrackTypeKeys), type).value_or(kOtherKey);
    }
    if (trackOrSport == 1) {
        if (type == -1)
            return std::nullopt;
        if (auto key = rowKey(std::begin(kSportTypeKeys), std::end(kSportTypeKeys), type))
            return key;
        return side == Side::Application ? std::optional<QString>(kOtherKey) : std::nullopt;
    }
    return std::nullopt;
}

// The key of a recording: its track type when not 0, else its sport type.
inline std::optional<QString> recordingKey(Side side, qint64 trackType, qint64 sportType)
{
    if (trackType != 0)
        return typeKey(side, 0, trackType);
    return typeKey(side, 1, sportType);
}

} // namespace todaydata
