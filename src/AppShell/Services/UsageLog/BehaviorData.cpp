/*
 * Builds what the usage log sends: single log lines, the dictionary describing user and device,
 * and a snapshot of counts and settings. The snapshot merges three dictionaries, while a log
 * document adds its items to the base one. Values come from the track store, the settings and the
 * functions registered in BehaviorDataSources, and the class keeps no state of its own. urlencode
 * prepares finished text for a form body.
 */
#include "AppShell/Services/UsageLog/BehaviorData.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "AppShell/Services/UsageLog/BehaviorDataSources.h"
#include "Base/Extensions/NullSafeCollections.h"
#include "Core/DataBase/KRDirectory.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Device/DeviceModel.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QCoreApplication>
#include <QSysInfo>

#include <cmath>
#include <limits>

namespace {

struct MapSourceCode
{
    const char *sourceId;
    qint8 code;
};
// The codes do not follow the order of the ids: 10005 is 0 and 10000 is 4. The result is reported
// as currentMapType.
const MapSourceCode kMapSourceCodes[] = {
    {"10005", 0}, {"10003", 1}, {"10004", 2}, {"10006", 3}, {"10000", 4},
    {"10007", 5}, {"10001", 6}, {"10002", 7}, {"10008", 8}, {"10012", 9},
};

// 8-bit values, kept as plain ints so that the JSON writer takes them as numbers.
QVariant switchValue(bool on)
{
    return int(on ? 1 : 0);
}

} // namespace

qint64 BehaviorData::logTimeOfDate(const QDateTime &date)
{
    // The fraction of the second goes before the multiplication.
    const qint64 ms = date.toMSecsSinceEpoch();
    // Rounds down on both sides of the epoch, where plain division would round negative times
    // towards zero: 5999 ms gives 5000, and -1 ms gives -((1 + 999) / 1000) = -1 second, so -1000.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return seconds * 1000;
}

// Each record is one line ending in a comma, as long as the code holds no line feed;
// BehaviorMonitor counts, cuts and joins records by line. The code is put in last, since a %1 or
// %2 inside it would be replaced by a later arg() call.
QString BehaviorData::createLogItemStringWithType(int type, const QDateTime &date, const QString &code)
{
    return QStringLiteral("{\"type\" : %1, \"time\" : %2, \"code\" : \"%3\"},\n")
        .arg(type)
        .arg(logTimeOfDate(date))
        .arg(code);
}

// A missing date or code leaves its key out, so a reader can tell an unknown value from an empty
// one.
QVariantMap BehaviorData::createLogItemDictWithType(int type, const std::optional<QDateTime> &date,
                                                    const std::optional<QString> &code)
{
    QVariantMap item{{QStringLiteral("type"), QVariant::fromValue<qint8>(qint8(type))}};
    if (date)
        item.insert(QStringLiteral("time"), logTimeOfDate(*date));
    if (code)
        item.insert(QStringLiteral("code"), *code);
    return item;
}

QVariantMap BehaviorData::getBehaviorBaseDict()
{
    QVariantMap base;
    const auto user = BehaviorDataSources::shared().loggedInUser();
    base.insert(QStringLiteral("userId"), QVariant::fromValue<qint64>(user ? user->uid : 0));
    const QString vendorId = platform::DeviceModel::uniqueIdentifier();
    if (!vendorId.isEmpty())
        base.insert(QStringLiteral("imei"), vendorId);
    base.insert(QStringLiteral("systemType"), 1);
    zuzSetObject(base, QSysInfo::productVersion(), QStringLiteral("systemVersion"));
    zuzSetObject(base, platform::DeviceModel::deviceString(), QStringLiteral("deviceName"));
    zuzSetObject(base, QCoreApplication::applicationVersion(), QStringLiteral("appVersion"));
    return base;
}

QString BehaviorData::getBehaviorBaseString()
{
    return jsonString(getBehaviorBaseDict());
}

QVariantMap BehaviorData::getLocalDataDict()
{
    QVariantMap local;
    const auto tracks = TrackDataManager::manager();
    local.insert(QStringLiteral("localTrackNum"), tracks->numberOfLocalTracks());
    local.insert(QStringLiteral("localInterestPointNum"), BehaviorDataSources::shared().countOfAllPoints());
    local.insert(QStringLiteral("hasTrackSportNum"), tracks->numberOfLocalSportsWhichHasTrackRecord(true));
    local.insert(QStringLiteral("noTrackSportNum"), tracks->numberOfLocalSportsWhichHasTrackRecord(false));
    bool hasFolder = false;
    if (const KRDirectoryPtr top = tracks->trackTopDirectory()) {
        // The range is as wide as its type allows, so a folder listed after many tracks is found
        // too. With no top directory or no listing the answer stays 0.
        const auto items = tracks->itemsInTrackDirectory(top, StoreRange{0, std::numeric_limits<qint32>::max()});
        if (items)
            for (const TrackDirectoryItem &item : *items)
                hasFolder = hasFolder || item.directory != nullptr;
    }
    local.insert(QStringLiteral("hasFolderInTrackList"), hasFolder ? 1 : 0);
    return local;
}

QVariantMap BehaviorData::getUserSettingDataDict()
{
    const SettingManager &s = SettingManager::defaultManager();
    QVariantMap settings{
        {QStringLiteral("currentMapType"), int(getCurrentMapSoureType())},
        {QStringLiteral("contourLineDisplaySwitch"), switchValue(s.shouldDisplayContours())},
        {QStringLiteral("poiDisplaySwitch"), switchValue(s.shouldDisplayCommonInterestPoints())},
        {QStringLiteral("gpsStatusReportSwitch"), switchValue(s.isGPSBroadcastOpen())},
        {QStringLiteral("locationReminderReportSwitch"), switchValue(s.isPositionAlarmOpen())},
        {QStringLiteral("sportDataPlaySwitch"), switchValue(s.isSportDataBroadcastOpen())},
        {QStringLiteral("playMode"), int(qint8(s.sportDataBroadcastType()))},
        {QStringLiteral("deviateAlarmSwitch"), switchValue(s.isDepartureRouteBroadcastOpen())},
        {QStringLiteral("wptReportSwitch"), switchValue(s.isLabelBroadcastOpen())},
        {QStringLiteral("sportListAutoBackupSwitch"), switchValue(s.sportAutoBackup())},
        {QStringLiteral("sportListAutoBackupWifiOnlySwitch"), switchValue(s.sportWifiBackupOnly())},
        {QStringLiteral("trackAutoBackupSwitch"), switchValue(s.trackAutoBackup())},
        {QStringLiteral("trackAutoBackupWifiOnlySwitch"), switchValue(s.trackWifiBackupOnly())},
        {QStringLiteral("poiAutoBackupSwitch"), switchValue(s.interestAutoBackup())},
        {QStringLiteral("poiAutoBackupWifiOnlySwitch"), switchValue(s.interestWifiBackupOnly())},
        {QStringLiteral("mapRotationSwitch"), switchValue(s.enableMapRotate())},
        {QStringLiteral("mapsDownloadWifiOnlySwitch"), switchValue(s.downloadInWifiOnly())},
    };
    const auto user = BehaviorDataSources::shared().loggedInUser();
    // These three belong to the account, so they are left out when nobody is logged in, and each
    // is left out when its value is unknown. An absent key is therefore not the same as a switch
    // that is off.
    if (user && user->uid != 0) {
        auto put = [&settings](const char *key, const std::optional<qint8> &value) {
            if (value)
                settings.insert(QLatin1String(key), int(*value));
        };
        put("addBuddysitting", user->needVerify);
        put("findMeThroughPhoneSwitch", user->searchByPhone);
        put("dynamicShowOnlyFriends", user->dynamicShowOnlyFriends);
    }
    return settings;
}

QVariantMap BehaviorData::getBehaviorSettingDataDict()
{
    // insert() with a map overwrites keys that are already there. The three sets share no key; a
    // new entry that repeated a name, such as userId, would replace the earlier value.
    QVariantMap snapshot = getBehaviorBaseDict();
    snapshot.insert(getLocalDataDict());
    snapshot.insert(getUserSettingDataDict());
    return snapshot;
}

QVariantMap BehaviorData::getBehaviorLogDictWithItems(const QVariantList &items)
{
    QVariantMap document = getBehaviorBaseDict();
    document.insert(QStringLiteral("items"), items);
    return document;
}

qint8 BehaviorData::getCurrentMapSoureType()
{
    return mapSourceTypeForId(BehaviorDataSources::shared().currentMapSourceId());
}

qint8 BehaviorData::mapSourceTypeForId(const QString &sourceId)
{
    for (const MapSourceCode &entry : kMapSourceCodes)
        if (sourceId == QLatin1String(entry.sourceId))
            return entry.code;
    // No code in the table is negative, so -1 marks an id that is not listed.
    return -1;
}

QByteArray BehaviorData::urlencode(const QString &text)
{
    static const char kHex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    // Three bytes for each input byte is the longest possible result, so the buffer need not grow
    // while appending.
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        // char may be signed: without the cast a byte above 0x7F would be negative and byte >> 4
        // would index outside kHex. The text "a é" becomes a+%C3%A9.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')
            || byte == '-' || byte == '.' || byte == '_' || byte == '~') {
            out.append(c);
        } else if (byte == ' ') {
            out.append('+');
        } else {
            out.append('%');
            out.append(kHex[byte >> 4]);
            out.append(kHex[byte & 0x0F]);
        }
    }
    return out;
}
