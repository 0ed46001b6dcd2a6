/*
 * Converts one item of a leader command between its plain fields and three outside shapes: the
 * server's dictionary, the packed bytes of the socket, and a keyed archive map. The byte pair
 * makeData and initByExtractingDataFromData is held together only by field order, the archive pair
 * encodeWithCoder and initWithCoder only by key names, so each pair has to change as one. The
 * factories that take an id fill just the fields of their kind and leave the rest at zero.
 */
#include "Messaging/Services/Teams/TeamLeaderCommandData.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"

namespace {

// Keeps milliseconds, not whole seconds: 1500 becomes 1.5 and then 1500 again, and the cast drops
// only what the double arithmetic leaves after the point. An invalid date gives 0, the value of an
// endTime that was not set.
qint64 milliseconds(const QDateTime &date)
{
    // Truncated toward zero, as the server counts.
    return date.isValid() ? qint64(double(date.toMSecsSinceEpoch()) / 1000.0 * 1000.0) : 0;
}

} // namespace

// These keys are not the archive's: id, type and size are stored there as teamLeaderData, dataType
// and fileSize, so a map meant for one reader loses those three fields in the other.
TeamLeaderCommandData TeamLeaderCommandData::initWithDict(const QVariantMap &dictionary)
{
    TeamLeaderCommandData item;
    item.dataId = longLongValueForKey(dictionary, QStringLiteral("id"));
    item.type = quint64(longLongValueForKey(dictionary, QStringLiteral("type")));
    item.endTime = longLongValueForKey(dictionary, QStringLiteral("endTime"));
    item.size = intValueForKey(dictionary, QStringLiteral("size"));
    item.tempId = longLongValueForKey(dictionary, QStringLiteral("tempId"));
    item.lng = floatValueForKey(dictionary, QStringLiteral("lng"));
    item.lat = floatValueForKey(dictionary, QStringLiteral("lat"));
    item.name = stringForKey(dictionary, QStringLiteral("name"));
    return item;
}

// The bytes carry no field names, so the reads must follow the order and widths that makeData
// writes; one read moved or dropped shifts every field after it.
TeamLeaderCommandData TeamLeaderCommandData::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    TeamLeaderCommandData item;
    item.dataId = data.extractLonglong();
    // Going through quint8 keeps the type within 0 to 255: a byte held as -56 becomes 200 instead
    // of being sign-extended into a huge quint64.
    item.type = quint8(data.extractByte());
    item.endTime = data.extractLonglong();
    item.size = data.extractInt();
    item.tempId = data.extractLonglong();
    item.lng = data.extractFloat();
    item.lat = data.extractFloat();
    item.name = data.extractString().value_or(QString());
    return item;
}

TeamLeaderCommandData TeamLeaderCommandData::initWithTrackId(qint64 trackId, const QDateTime &expireDate)
{
    TeamLeaderCommandData item;
    item.dataId = trackId;
    item.type = 1;
    item.endTime = milliseconds(expireDate);
    return item;
}

TeamLeaderCommandData TeamLeaderCommandData::initWithInterestPointId(qint64 pointId, const QDateTime &expireDate)
{
    // The type has to be set after the call, because initWithTrackId has already put 1 there.
    TeamLeaderCommandData item = initWithTrackId(pointId, expireDate);
    item.type = 2;
    return item;
}

TeamLeaderCommandData TeamLeaderCommandData::initWithPointId(qint64 pointId, float lng, float lat, const QString &name,
                                                             const QDateTime &expireDate)
{
    TeamLeaderCommandData item;
    item.type = 3;
    item.endTime = milliseconds(expireDate);
    // The id goes into tempId and dataId stays 0, which makes isSameWithAnother compare two such
    // points by tempId.
    item.tempId = pointId;
    item.lng = lng;
    item.lat = lat;
    item.name = name;
    return item;
}

// A key absent from the archive reads as 0, or as a null string for the name.
TeamLeaderCommandData TeamLeaderCommandData::initWithCoder(const QVariantMap &archive)
{
    TeamLeaderCommandData item;
    item.dataId = archive.value(QStringLiteral("teamLeaderData")).toLongLong();
    item.type = archive.value(QStringLiteral("dataType")).toULongLong();
    item.endTime = archive.value(QStringLiteral("endTime")).toLongLong();
    item.size = archive.value(QStringLiteral("fileSize")).toInt();
    item.tempId = archive.value(QStringLiteral("tempId")).toLongLong();
    item.lng = archive.value(QStringLiteral("lng")).toFloat();
    item.lat = archive.value(QStringLiteral("lat")).toFloat();
    item.name = archive.value(QStringLiteral("name")).toString();
    return item;
}

QByteArray TeamLeaderCommandData::makeData() const
{
    KorvaneIMPackageData data;
    data.addLongData(dataId);
    // One byte travels, so just the low eight bits of the type survive: 257 would arrive as 1.
    data.addByteData(qint64(type & 0xFF));
    data.addLongData(endTime);
    data.addIntData(size);
    data.addLongData(tempId);
    data.addFloatData(lng);
    data.addFloatData(lat);
    data.addStringData(name);
    return data.data();
}

QVariantMap TeamLeaderCommandData::encodeWithCoder() const
{
    QVariantMap archive{{QStringLiteral("teamLeaderData"), dataId}, {QStringLiteral("dataType"), type},
                        {QStringLiteral("endTime"), endTime},       {QStringLiteral("fileSize"), size},
                        {QStringLiteral("tempId"), tempId},         {QStringLiteral("lng"), lng},
                        {QStringLiteral("lat"), lat}};
    // A null name is left out and an empty one is stored, so initWithCoder gives back the same
    // distinction.
    if (!name.isNull())
        archive.insert(QStringLiteral("name"), name);
    return archive;
}

// Compares identity, not content: type first, then dataId if both sides have one, then tempId if
// both have one. Where neither pair can be compared, the equal type decides: dataId 5 without
// tempId matches tempId 7 without dataId.
bool TeamLeaderCommandData::isSameWithAnother(const TeamLeaderCommandData &other) const
{
    if (type != other.type)
        return false;
    if (dataId >= 1 && other.dataId >= 1)
        return dataId == other.dataId;
    if (tempId >= 1 && other.tempId >= 1)
        return tempId == other.tempId;
    return true;
}

QString TeamLeaderCommandData::description() const
{
    // The name is filled in last, so a "%1" inside it is not taken for a placeholder.
    return QStringLiteral("TeamLeaderCommandData--{id:%1, type:%2, endTime:%3, size:%4, tempId:%5, name:%6}")
        .arg(dataId)
        .arg(type)
        .arg(endTime)
        .arg(size)
        .arg(tempId)
        .arg(name);
}

QVariantList TeamLeaderCommandData::archiveList(const QList<TeamLeaderCommandData> &items)
{
    QVariantList list;
    for (const TeamLeaderCommandData &item : items)
        list.append(item.encodeWithCoder());
    return list;
}

// A variant that does not convert to a list gives an empty result. An entry that is not a map is
// not skipped: it becomes an item with zero fields.
QList<TeamLeaderCommandData> TeamLeaderCommandData::listFromArchive(const QVariant &archive)
{
    QList<TeamLeaderCommandData> items;
    for (const QVariant &entry : archive.toList())
        items.append(initWithCoder(entry.toMap()));
    return items;
}
