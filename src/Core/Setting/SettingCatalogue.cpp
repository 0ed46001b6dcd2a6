/*
 * Holds the fixed table of settings that SettingManager works from, and finds an entry by its
 * property name. The table is built at the first call of entries() and never changes afterwards.
 * entryForProperty() builds an index of pointers into that same table at its own first call, so
 * both give out entries that stay valid while the program runs. A setting needs its row here as
 * well as its accessors in SettingManager, because these look the row up by name each time they
 * are called.
 */
#include "Core/Setting/SettingCatalogue.h"

#include <QHash>

namespace {

using Type = SettingCatalogue::Type;

// Makes a default for an IntegerList setting. The items are qint64, the same type that listOf() in
// SettingManager gives the numbers it reads back, so a default list and a stored one look alike to
// callers.
QVariant ints(std::initializer_list<qint64> values)
{
    QVariantList list;
    for (qint64 v : values)
        list.append(v);
    return list;
}

// Makes a default for a TextList setting, with one QString per item, as listOf() in SettingManager
// does for stored texts. The literals are read as Latin-1.
QVariant texts(std::initializer_list<const char *> values)
{
    QVariantList list;
    for (const char *v : values)
        list.append(QString::fromLatin1(v));
    return list;
}

// Builds an ordinary, writable row. Group, property and key are plain literals read as Latin-1.
// The value's own type should fit type, since it is handed out unconverted when nothing is stored:
// an Unsigned row therefore passes quint64(0) and not 0, which would make a QVariant holding an
// int.
SettingCatalogue::Entry entry(const char *group, const char *property, const char *key, Type type, QVariant value)
{
    // The last field is readOnly. The one row that needs true there, enableAutoLock, is written
    // out in the table instead of going through this helper, and it has an empty key.
    return {QString::fromLatin1(group), QString::fromLatin1(property), QString::fromLatin1(key), type, std::move(value), false};
}

} // namespace

// The order of the rows is the order callers see. The reference leads to one shared list, which
// must not be altered, because the index in entryForProperty() points into it.
const QList<SettingCatalogue::Entry> &SettingCatalogue::entries()
{
    // Property and key are often equal but serve different ends: defaultMapSourceId is what
    // accessors and observers use, kDefaultMapSource is the name in the stored JSON. Renaming a
    // key makes values saved under the old one unreachable, so the setting falls back to its
    // default. Changing a type has a like effect where the stored JSON value does not fit the new
    // one: a text under a Boolean row reads as the default, while a number still counts as true or
    // false.
    static const QList<Entry> kEntries = [] {
        // The property must match the accessor's name letter by letter, since the macros in
        // SettingManager turn that name into the text looked up here. A Text row with QVariant()
        // has no default and reads as an empty text through its getter.
        QList<Entry> e{
            entry("map layers", "shouldDisplayCommonInterestPoints", "shouldDisplayCommonInterestPoints", Type::Boolean, true),
            entry("map layers", "shouldDisplayContours", "shouldDisplayContours", Type::Boolean, false),
            entry("map layers", "shouldDisplayRoadNetwork", "shouldDisplayRoadNetwork", Type::Boolean, false),
            entry("map layers", "shouldDisplayRadar", "shouldDisplayRadar", Type::Boolean, false),
            entry("voice prompts", "isVoiceBroadcastOpen", "isVoiceBroadcastOpen", Type::Boolean, true),
            entry("voice prompts", "isGPSBroadcastOpen", "isGPSBroadcastOpen", Type::Boolean, true),
            entry("voice prompts", "isPositionAlarmOpen", "isPositionAlarmOpen", Type::Boolean, true),
            entry("voice prompts", "isSportDataBroadcastOpen", "isSportDataBroadcastOpen", Type::Boolean, true),
            entry("voice prompts", "sportDataBroadcastType", "sportDataBroadcastType", Type::Unsigned, quint64(0)),
            entry("voice prompts", "sportDataBroadcastDistance", "sportDataBroadcastDistance", Type::Unsigned, quint64(1000)),
            entry("voice prompts", "sportDataBroadcastInterval", "sportDataBroadcastInterval", Type::Unsigned, quint64(600)),
            entry("voice prompts", "isDepartureRouteBroadcastOpen", "isDepartureRouteBroadcastOpen", Type::Boolean, true),
            entry("voice prompts", "departureRouteDistance", "departureRouteDistance", Type::Unsigned, quint64(100)),
            entry("voice prompts", "isLabelBroadcastOpen", "isLabelBroadcastOpen", Type::Boolean, true),
            entry("voice prompts", "labelBroadcastDistances", "labelBroadcastDistances", Type::IntegerList, ints({20, 50, 100})),
            entry("voice prompts", "labelBroadcastTypes", "labelBroadcastTypes", Type::IntegerList, ints({-1, 0, 1, 2})),
            entry("track lines", "naviTrackLineWidth", "naviTrackLineWidth", Type::Float, 5.0f),
            entry("track lines", "otherTrackLineWidth", "otherTrackLineWidth", Type::Float, 4.0f),
            entry("track lines", "naviTrackLineColorHex", "naviTrackLineColorHex", Type::Text, QStringLiteral("0xff55ba5c")),
            entry("track lines", "recordTrackLineColorHex", "recordTrackLineColorHex", Type::Text, QStringLiteral("0xffa810e8")),
            entry("track lines", "historyTrackLineColorHex", "historyTrackLineColorHex", Type::Text, QStringLiteral("0xffe83410")),
            entry("track lines", "loadTrackLineColorHexs", "loadTrackLineColorHexs", Type::TextList,
                  texts({"0xff00ff00", "0xff480000", "0xffff6464", "0xff000032", "0xff3232ff", "0xffff0032", "0xff963264",
                         "0xff00c8c8", "0xffff0096", "0xff600a85"})),
            entry("formats and map", "jingweduFormat", "jingweduFormat", Type::Unsigned, quint64(0)),
            entry("formats and map", "defaultMapSourceId", "kDefaultMapSource", Type::Text, QVariant()),
            entry("formats and map", "keepScreenWake", "keepScreenWake", Type::Boolean, false),
            entry("formats and map", "enableMapRotate", "kEnableMapRotate", Type::Boolean, false),
            {QStringLiteral("formats and map"), QStringLiteral("enableAutoLock"), QString(), Type::Boolean, true, true},
            entry("formats and map", "downloadInWifiOnly", "kDownloadInWifiOnly", Type::Boolean, true),
            entry("formats and map", "fullViewMainMap", "fullViewMainMap", Type::Boolean, true),
            entry("formats and map", "compassType", "compassType", Type::Integer, qint64(0)),
            entry("map arrow", "ismovingMode", "ismovingMode", Type::Boolean, false),
            entry("map arrow", "defaultArrowType", "defaultArrowType", Type::Integer, qint64(0)),
            entry("map arrow", "movingArrowType", "movingArrowType", Type::Integer, qint64(0)),
            entry("recording", "autoPauseSwitch", "autoPauseSwitch", Type::Boolean, true),
            entry("recording", "autoRecordingStep", "autoRecordingStep", Type::Boolean, true),
            entry("lists", "localTrackSortType", "localTrackSortType", Type::Integer, qint64(1)),
            entry("lists", "cloudTrackSortType", "cloudTrackSortType", Type::Integer, qint64(1)),
            entry("automatic backup", "sportAutoBackup", "kSportAutoBackup", Type::Boolean, true),
            entry("automatic backup", "sportWifiBackupOnly", "kSportWifiBackupOnly", Type::Boolean, true),
            entry("automatic backup", "trackAutoBackup", "kTrackAutoBackup", Type::Boolean, false),
            entry("automatic backup", "trackWifiBackupOnly", "kTrackWifiBackupOnly", Type::Boolean, true),
            entry("automatic backup", "interestAutoBackup", "kInterestAutoBackup", Type::Boolean, true),
            entry("automatic backup", "interestWifiBackupOnly", "kInterestWifiBackupOnly", Type::Boolean, true),
            entry("media", "enableAutoSaveImage", "enableAutoSaveImage", Type::Boolean, true),
            entry("media", "enableAutoSaveVideo", "enableAutoSaveVideo", Type::Boolean, true),
            entry("media", "shareOnAddPointToTrack", "shareOnAddPointToTrack", Type::Boolean, true),
            entry("media", "canvaslineWidth", "canvaslineWidth", Type::Double, 4.0),
            entry("media", "canvaslineColorHexStr", "canvaslineColorHexStr", Type::Text, QStringLiteral("f1191a")),
            entry("messages", "enableNewMessageAwake", "kEnableNewMessageAwake", Type::Boolean, true),
            entry("messages", "enableNewMessageRingAwake", "kEnableNewMessageRingAwake", Type::Boolean, true),
            entry("messages", "enableNewMessageVibrateAwake", "kEnableNewMessageVibrateAwake", Type::Boolean, true),
            entry("messages", "enableApnsMessage", "enableApnsMessage", Type::Boolean, true),
            entry("hand-microphone devices", "autoSendPos", "kAutoSendPos", Type::Boolean, false),
            entry("hand-microphone devices", "sendTimeInterval", "kSendTimeInterval", Type::Unsigned, quint64(60)),
            entry("hand-microphone devices", "shouldSendHelp", "kShouldSendHelp", Type::Boolean, false),
            entry("hand-microphone devices", "fowardTeamPos", "kFowardTeamPos", Type::Boolean, false),
            entry("hand-microphone devices", "fowardTimeInterval", "kFowardTimeInterval", Type::Unsigned, quint64(300)),
            entry("hand-microphone devices", "allowTemporaryTeam", "kAllowTemporaryTeam", Type::Boolean, false),
            entry("hand-microphone devices", "showTeammatePos", "kShowTeammatePos", Type::Boolean, false),
            entry("bookkeeping", "version", "version", Type::Text, QVariant()),
            entry("bookkeeping", "hasImported", "hasImported", Type::Boolean, false),
            entry("bookkeeping", "appVersionOfCommentApp", "appVersionOfCommentApp", Type::Text, QVariant()),
        };
        return e;
    }();
    return kEntries;
}

// Finds a row by property, not by key: "downloadInWifiOnly" has a result, "kDownloadInWifiOnly"
// has none. The match is case-sensitive.
const SettingCatalogue::Entry *SettingCatalogue::entryForProperty(const QString &property)
{
    // Built once, under the language's guard for local statics, so several threads may ask at the
    // same time.
    static const QHash<QString, const Entry *> kByProperty = [] {
        QHash<QString, const Entry *> map;
        // Takes the addresses from the list entries() returns, not from a copy; pointers into a
        // temporary list would dangle once the index is built. If two rows had the same property,
        // the later one would replace the earlier in the index.
        for (const Entry &e : entries())
            map.insert(e.property, &e);
        return map;
    }();
    // An unknown property gives a null pointer, the default value of a pointer in QHash::value(),
    // so callers have to test the result.
    return kByProperty.value(property);
}
