/*
 * Holds one interest point and converts it between its outside forms: the server's dictionary, the
 * binary package and the keyed archive. Each form has a writer and a reader that must agree on
 * keys, order and the meaning of a missing value. The readers fill a fresh point directly, while
 * the setters of observed fields notify observers when a value changes. Address lookup and timed
 * removal finish later, through the address queue and a timer, and rely on the point being owned
 * by a shared pointer, as create() gives it.
 */
#include "Points/Services/Model/InterestPointData.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Files/BinaryPackage.h"
#include "Points/Services/Model/InterestPointAddressQueue.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using platform::Dispatch;

namespace {

const QString kClassKey = QStringLiteral("$class");

// The hook is shared by all points. It is created on first use, so it can be set whatever the
// order of static initialisation.
InterestPointData::MapRemoval &mapRemoval()
{
    static InterestPointData::MapRemoval removal;
    return removal;
}

// Whole seconds since 1970, truncated toward zero, times 1000.
qint64 wholeSecondMillis(const QDateTime &time)
{
    if (!time.isValid())
        return 0;
    // The integer division drops the milliseconds: 1700000000999 becomes 1700000000000, and -1500
    // becomes -1000.
    const qint64 ms = time.toMSecsSinceEpoch();
    return (ms / 1000) * 1000;
}

// A missing file gives an invalid value, which encode leaves out of the archive.
QVariant archivedFile(const KorvaFileInfoPtr &file) { return file ? QVariant(file->encode()) : QVariant(); }

QString nonNull(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

} // namespace

InterestPointData::~InterestPointData()
{
    // Takes back a removal that is still waiting, since there is no longer a point for it to act
    // on.
    if (m_expirePerform)
        Dispatch::cancel(m_expirePerform);
}

// ---- the type table

const std::map<qint64, QVariantMap> &InterestPointData::pointTypeInfoDictionary()
{
    // Built once, on first use, so the names keep the language that was active then.
    static const std::map<qint64, QVariantMap> table = [] {
        // The order is the code plus one: "全部" stands for -1, "其他" for 0 and "文化" for 12. A new
        // type needs both a name here and a wider loop below, or the index and the code drift
        // apart.
        const char *names[] = {"全部", "其他", "住宿", "餐饮", "购物", "旅游", "休闲", "汽车",
                               "金融", "交通", "政府", "卫生", "住宅", "文化"};
        std::map<qint64, QVariantMap> built;
        for (int code = -1; code <= 12; ++code)
            built[code] = {{kPointTypeInfoName, KRLocalizedString(QString::fromUtf8(names[code + 1]))},
                           {kPointTypeInfoIcon, QStringLiteral("")}};
        return built;
    }();
    return table;
}

std::optional<QString> InterestPointData::nameOfPointType(qint64 type)
{
    const auto &table = pointTypeInfoDictionary();
    const auto found = table.find(type);
    // An unknown code gives nothing instead of falling back to "其他"; typeName turns that into an
    // empty name.
    if (found == table.end())
        return std::nullopt;
    return found->second.value(kPointTypeInfoName).toString();
}

std::optional<QString> InterestPointData::getKeyWithInterestPointType(const QString &type)
{
    // Goes from a code written as text to a fixed, unlocalised name, and these names differ from
    // the table above: "4" gives "旅游景点" here but "旅游" there. Code -1 has no entry.
    static const QMap<QString, QString> keys{
        {QStringLiteral("0"), QStringLiteral("其他")},      {QStringLiteral("1"), QStringLiteral("住宿")},
        {QStringLiteral("2"), QStringLiteral("餐饮")},      {QStringLiteral("3"), QStringLiteral("购物")},
        {QStringLiteral("4"), QStringLiteral("旅游景点")},  {QStringLiteral("5"), QStringLiteral("休闲娱乐")},
        {QStringLiteral("6"), QStringLiteral("汽车服务")},  {QStringLiteral("7"), QStringLiteral("金融网点")},
        {QStringLiteral("8"), QStringLiteral("交通运输")},  {QStringLiteral("9"), QStringLiteral("政府机构")},
        {QStringLiteral("10"), QStringLiteral("卫生医疗")}, {QStringLiteral("11"), QStringLiteral("住宅小区")},
        {QStringLiteral("12"), QStringLiteral("文化教育")}};
    const auto found = keys.constFind(type);
    if (found == keys.constEnd())
        return std::nullopt;
    return *found;
}

QString InterestPointData::typeName() const { return nameOfPointType(m_pointType).value_or(QString()); }

// ---- creation

void InterestPointData::setAttachmentsSorted(const QList<KorvaFileInfoPtr> &files)
{
    // Sorts a mixed list into the point's three places. There is room for one voice note and one
    // video, so with several the last one wins; files of other types are dropped. The entries must
    // not be null.
    QList<KorvaFileInfoPtr> photos;
    for (const KorvaFileInfoPtr &file : files) {
        switch (file->fileType()) {
        case LocalFileManager::Picture: photos.append(file); break;
        case LocalFileManager::Voice: m_voiceFileInfo = file; break;
        case LocalFileManager::Video: m_vedioFileInfo = file; break;
        default: break;
        }
    }
    // Without photos the list stays as it was. On a fresh point that means unset, which encode
    // keeps apart from an empty list.
    if (!photos.isEmpty())
        m_pictureFileInfoArray = photos;
}

InterestPointDataPtr InterestPointData::initWithDictionary(const QVariantMap &dict)
{
    auto point = create();
    // Server ids are 64-bit; reading them as 32 bits would tie the point to another one.
    point->m_upLoadId = longLongValueForKey(dict, QStringLiteral("id"));
    point->m_name = stringForKey(dict, QStringLiteral("name"));
    point->m_descriptionStr = stringForKey(dict, QStringLiteral("desc"));
    point->m_phoneNum = stringForKey(dict, QStringLiteral("telephone"));
    point->setCoordinate(doubleValueForKey(dict, QStringLiteral("latitude")),
                         doubleValueForKey(dict, QStringLiteral("longitude")));
    // The server sends milliseconds and the point keeps whole seconds: 1700000000999 is read as
    // 1700000000. A time of 0 becomes the first second of 1970, not an unset time.
    const qint64 seconds = longLongValueForKey(dict, QStringLiteral("time")) / 1000;
    point->m_recordTime = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    point->m_pointType = intValueForKey(dict, QStringLiteral("type"));
    point->m_locationInfo = stringForKey(dict, QStringLiteral("address"));

    QList<KorvaFileInfoPtr> files;
    // A missing attachment list is read as an empty one.
    for (const QVariant &item : arrayForKey(dict, QStringLiteral("attchs")).value_or(QVariantList())) {
        const QVariantMap object = item.toMap();
        KorvaFileInfoPtr file = KorvaFileInfo::initWithFileId(longLongValueForKey(object, QStringLiteral("fileid")),
                                                              intValueForKey(object, QStringLiteral("filetype")));
        file->setFileSize(intValueForKey(object, QStringLiteral("filesize")));
        files.append(file);
    }
    point->setAttachmentsSorted(files);
    return point;
}

InterestPointDataPtr InterestPointData::initWithTrackPoint(const TrackPointData &mark, const KorvaTrackData *track)
{
    auto point = create();
    // The mark's position in its track, used only for a default name. It stays 0 when there is no
    // track or the mark is not found in it.
    qint64 index = 0;
    if (track) {
        const TrackPointDataList marks = track->placeMarks();
        for (qint64 i = 0; i < marks.size(); ++i) {
            // Matched by point number, not by address, so a copy of the mark is found too.
            if (marks.at(i) && marks.at(i)->pointNum() == mark.pointNum()) {
                index = i;
                break;
            }
        }
    }
    point->m_name = mark.name();
    // The unnamed third mark of a track has index 2, so "%zd" in the localised text becomes "2".
    if (point->m_name.isEmpty())
        point->m_name = KRLocalizedString(QStringLiteral("标注点%zd")).replace(QStringLiteral("%zd"), QString::number(index));
    point->setCoordinate(mark.latitude(), mark.longitude());
    // A mark without a valid time gets the current one, so the new point does not start with an
    // invalid record time.
    point->m_recordTime = mark.createTime().isValid() ? mark.createTime() : platform::Clock::now();
    point->m_pointType = 0;

    KorvaFileInfoPtr file = mark.fileInfo() ? KorvaFileInfo::fromArchive(*mark.fileInfo()) : nullptr;
    // Only a file without a server id is duplicated; one that has an id keeps its record.
    if (file && file->fileID() == 0) {
        // The point gets a file of its own, so deleting one never takes the other's.
        if (auto data = file->fileData()) {
            const QString path = LocalFileManager::saveLocalGeneratedData(*data, file->fileType());
            if (!path.isEmpty())
                file = KorvaFileInfo::initWithFileAtPath(path, file->fileType());
        }
    }
    if (file)
        point->setAttachmentsSorted({file});
    return point;
}

InterestPointDataPtr InterestPointData::initByExtractingDataFromData(QByteArray &data)
{
    // Reads the fields in exactly the order makeData writes them, longitude before latitude. Each
    // extract call takes its bytes off the front of data, so the caller's array shrinks, and a
    // field added or moved on one side alone would shift everything after it.
    auto point = create();
    point->m_upLoadId = BinaryPackage::extractLonglong(data);
    point->m_name = BinaryPackage::extractString(data).value_or(QString());
    point->m_descriptionStr = BinaryPackage::extractString(data).value_or(QString());
    point->m_phoneNum = BinaryPackage::extractString(data).value_or(QString());
    const float longitude = BinaryPackage::extractFloat(data);
    const float latitude = BinaryPackage::extractFloat(data);
    point->setCoordinate(double(latitude), double(longitude));
    const qint64 ms = BinaryPackage::extractLonglong(data);
    // makeData writes 0 for a point without a time, so 0 leaves the time unset.
    if (ms != 0)
        point->m_recordTime = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    point->m_pointType = BinaryPackage::extractByte(data);
    const qint16 count = BinaryPackage::extractShort(data);
    QList<KorvaFileInfoPtr> files;
    // Stops when the bytes run out, even if the count promises more records; a negative count
    // reads none.
    for (qint16 i = 0; i < count && !data.isEmpty(); ++i) {
        KorvaFileInfoPtr file = KorvaFileInfo::initByExtractingDataFromData(data);
        // Records with file id 0 are read, to move past their bytes, but not kept.
        if (file->fileID() != 0)
            files.append(file);
    }
    point->setAttachmentsSorted(files);
    return point;
}

InterestPointDataPtr InterestPointData::fromArchive(const QVariantMap &archive)
{
    auto point = create();
    point->decode(archive);
    return point;
}

InterestPointDataPtr InterestPointData::copy() const
{
    auto point = create();
    point->copyPropertiesFromInstance(*this);
    return point;
}

// Copies the ids as well, so a copy of a stored point is equal to its source under isEqual. Fields
// are assigned directly and no observer of this point is told. Observers and the pending timed
// removal are not carried over.
void InterestPointData::copyPropertiesFromInstance(const InterestPointData &other)
{
    BasicPointData::copyPropertiesFromInstance(other);
    m_pointType = other.m_pointType;
    m_name = other.m_name;
    m_descriptionStr = other.m_descriptionStr;
    m_recordTime = other.m_recordTime;
    // Voice and video get records of their own, whereas the photo records are shared: changing one
    // photo record shows in both points, replacing the list in one does not.
    m_voiceFileInfo = other.m_voiceFileInfo ? other.m_voiceFileInfo->copy() : nullptr;
    m_locationInfo = other.m_locationInfo;
    m_pictureFileInfoArray = other.m_pictureFileInfoArray; // a new list sharing the records
    m_vedioFileInfo = other.m_vedioFileInfo ? other.m_vedioFileInfo->copy() : nullptr;
    m_phoneNum = other.m_phoneNum;
    m_interestPointID = other.m_interestPointID;
    m_isSynced = other.m_isSynced;
    m_isKeptLocal = other.m_isKeptLocal;
    m_upLoadId = other.m_upLoadId;
    m_sharedPointId = other.m_sharedPointId;
    m_poTag = other.m_poTag;
    m_showType = other.m_showType;
    m_folderId = other.m_folderId;
    m_dataBaseStoreUrl = other.m_dataBaseStoreUrl;
    m_createrId = other.m_createrId;
}

bool InterestPointData::isEqual(const InterestPointData *other) const
{
    if (!other)
        return false;
    if (other == this)
        return true;
    // Stored points are compared by local id. Two unsaved points both have id 0 and are equal only
    // if they are the same object.
    return m_interestPointID != 0 && other->m_interestPointID == m_interestPointID;
}

// ---- observed fields

void InterestPointData::notify(const QString &property)
{
    // Because of the copy, an observer removed during the round by an earlier one is still called
    // this once.
    const auto observers = m_observers; // an observer may remove itself
    for (const Observer &observer : observers)
        observer(property);
}

void InterestPointData::setIsSynced(bool synced)
{
    // A synced point cannot also be marked as kept local. This comes before the early return, so
    // the mark is cleared even when the point was synced already.
    if (synced)
        m_isKeptLocal = false;
    if (m_isSynced == synced)
        return;
    m_isSynced = synced;
    notify(QStringLiteral("isSynced"));
}

void InterestPointData::setIsChecked(bool checked)
{
    if (m_isChecked == checked)
        return;
    m_isChecked = checked;
    notify(QStringLiteral("isChecked"));
}

void InterestPointData::setShowType(qint32 type)
{
    if (m_showType == type)
        return;
    m_showType = type;
    notify(QStringLiteral("showType"));
}

void InterestPointData::setLocationInfo(const QString &address)
{
    // Qt treats a null and an empty string as equal, so nullness is compared separately; going
    // from null to empty is a change and is notified.
    if (m_locationInfo == address && m_locationInfo.isNull() == address.isNull())
        return;
    m_locationInfo = address;
    notify(QStringLiteral("locationInfo"));
}

quint64 InterestPointData::addObserver(Observer observer)
{
    // Tokens only count up, so removing with an old token cannot take away an observer added
    // later.
    const quint64 token = m_nextObserver++;
    m_observers.insert(token, std::move(observer));
    return token;
}

void InterestPointData::removeObserver(quint64 token) { m_observers.remove(token); }

QList<KorvaFileInfoPtr> InterestPointData::allAttachments() const
{
    // Photos first, then voice, then video: the order in which makeData writes the records.
    QList<KorvaFileInfoPtr> files = pictures();
    if (m_voiceFileInfo)
        files.append(m_voiceFileInfo);
    if (m_vedioFileInfo)
        files.append(m_vedioFileInfo);
    return files;
}

std::optional<QString> InterestPointData::getLocationString()
{
    // Blank text counts as no address. The caller then gets nothing for now, and the address
    // arrives later through setLocationInfo, which tells observers of "locationInfo".
    if (!m_locationInfo.trimmed().isEmpty())
        return m_locationInfo;
    // Position 0, 0 is taken as not set and is not looked up. shared_from_this needs a point that
    // a shared pointer owns.
    if (latitude() != 0 || longitude() != 0)
        InterestPointAddressQueue::sharedQueue().requestAddress(shared_from_this());
    return std::nullopt;
}

// ---- forms

QVariantMap InterestPointData::serverDictionary() const
{
    QVariantMap dict;
    // A point that was never uploaded is sent without an id rather than with id 0.
    if (m_upLoadId != 0)
        dict.insert(QStringLiteral("id"), m_upLoadId);
    dict.insert(QStringLiteral("name"), nonNull(m_name));
    dict.insert(QStringLiteral("desc"), nonNull(m_descriptionStr));
    dict.insert(QStringLiteral("telephone"), nonNull(m_phoneNum));
    // Coordinates go as text with six decimals: 116.3971284 is sent as "116.397128", a step of
    // about a tenth of a metre.
    dict.insert(QStringLiteral("longitude"), QString::asprintf("%f", longitude()));
    dict.insert(QStringLiteral("latitude"), QString::asprintf("%f", latitude()));
    // An unset time is sent as "0".
    dict.insert(QStringLiteral("time"), QString::number(wholeSecondMillis(m_recordTime)));
    dict.insert(QStringLiteral("type"), m_pointType);
    return dict;
}

QVariantList InterestPointData::attachmentList() const
{
    // Photo ids are put in as numbers, voice and video ids as text, while the type is text in all
    // three: photo 12 gives fileid 12 with filetype "0", voice note 12 gives "12" with "1".
    QVariantList list;
    for (const KorvaFileInfoPtr &photo : pictures())
        list.append(QVariantMap{{QStringLiteral("fileid"), photo->fileID()},
                                {QStringLiteral("filename"), nonNull(photo->fileName())},
                                {QStringLiteral("filetype"), QStringLiteral("0")}});
    if (m_voiceFileInfo)
        list.append(QVariantMap{{QStringLiteral("fileid"), QString::number(m_voiceFileInfo->fileID())},
                                {QStringLiteral("filename"), nonNull(m_voiceFileInfo->fileName())},
                                {QStringLiteral("filetype"), QStringLiteral("1")}});
    if (m_vedioFileInfo)
        list.append(QVariantMap{{QStringLiteral("fileid"), QString::number(m_vedioFileInfo->fileID())},
                                {QStringLiteral("filename"), nonNull(m_vedioFileInfo->fileName())},
                                {QStringLiteral("filetype"), QStringLiteral("2")}});
    return list;
}

QString InterestPointData::attachmentListJson() const
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromVariantList(attachmentList())).toJson(QJsonDocument::Compact));
}

std::optional<QByteArray> InterestPointData::makeData() const
{
    // The limit is checked before anything is written; further down the number of files is
    // narrowed to 16 bits.
    const QList<KorvaFileInfoPtr> files = allAttachments();
    if (files.size() > kMaxBinaryAttachments)
        return std::nullopt;
    QByteArray data;
    BinaryPackage::addLongData(data, m_upLoadId);
    // A text the package cannot take fails the whole point, so the caller gets a complete package
    // or nothing.
    if (!BinaryPackage::addStringData(data, m_name) || !BinaryPackage::addStringData(data, m_descriptionStr)
        || !BinaryPackage::addStringData(data, m_phoneNum))
        return std::nullopt;
    // A float holds fewer digits than the point: near longitude 116 neighbouring values lie about
    // 0.0000076 degrees apart, so a point read back can sit up to half a metre away.
    BinaryPackage::addFloatData(data, float(longitude()));
    BinaryPackage::addFloatData(data, float(latitude()));
    BinaryPackage::addLongData(data, m_recordTime.isValid() ? m_recordTime.toMSecsSinceEpoch() : 0);
    BinaryPackage::addByteData(data, quint8(m_pointType & 0xFF));
    // The reader loops on this number, so it has to match the records appended below.
    BinaryPackage::addShortData(data, qint16(files.size()));
    for (const KorvaFileInfoPtr &file : files)
        if (!file->appendData(data))
            return std::nullopt;
    return data;
}

QVariantMap InterestPointData::encode() const
{
    // The base fields go in first. Inserting under the same key replaces the value, so the archive
    // ends up with this class's name.
    QVariantMap archive = BasicPointData::encode();
    archive.insert(kClassKey, QString::fromLatin1(kArchiveClassName));
    archive.insert(QStringLiteral("pointType"), qint32(m_pointType));
    archive.insert(QStringLiteral("interestPointID"), m_interestPointID);
    // Invalid values, such as an absent file or an unset time, get no key; decode then finds
    // nothing under that name and falls back to its default.
    const auto put = [&archive](const QString &key, const QVariant &value) {
        if (value.isValid() && !value.isNull())
            archive.insert(key, value);
    };
    put(QStringLiteral("name"), m_name);
    put(QStringLiteral("descriptionStr"), m_descriptionStr);
    put(QStringLiteral("recordTime"), m_recordTime.isValid() ? QVariant(m_recordTime) : QVariant());
    put(QStringLiteral("phoneNum"), m_phoneNum);
    put(QStringLiteral("locationInfo"), m_locationInfo);
    put(QStringLiteral("voiceFileInfo"), archivedFile(m_voiceFileInfo));
    // A list that was never set writes no key and an empty one writes an empty list, so decode can
    // restore the difference.
    if (m_pictureFileInfoArray) {
        QVariantList photos;
        for (const KorvaFileInfoPtr &photo : *m_pictureFileInfoArray)
            photos.append(photo->encode());
        archive.insert(QStringLiteral("pictureFileInfoArray"), photos);
    }
    put(QStringLiteral("vedioFileInfo"), archivedFile(m_vedioFileInfo));
    archive.insert(QStringLiteral("showType"), m_showType);
    archive.insert(QStringLiteral("isSynced"), m_isSynced);
    archive.insert(QStringLiteral("poTag"), m_poTag);
    archive.insert(QStringLiteral("upLoadId"), m_upLoadId);
    put(QStringLiteral("folderId"), m_folderId);
    archive.insert(QStringLiteral("isChecked"), m_isChecked);
    archive.insert(QStringLiteral("isForbidSelect"), m_isForbidSelect);
    put(QStringLiteral("_dataBaseStoreUrl"), m_dataBaseStoreUrl);
    return archive;
}

void InterestPointData::decode(const QVariantMap &archive)
{
    // Overwrites these fields whatever they held before: a missing key gives 0, false or an empty
    // text. Members are set directly, so observers hear nothing.
    BasicPointData::decode(archive);
    m_pointType = archive.value(QStringLiteral("pointType")).toInt();
    m_interestPointID = archive.value(QStringLiteral("interestPointID")).toLongLong();
    m_name = archive.value(QStringLiteral("name")).toString();
    m_descriptionStr = archive.value(QStringLiteral("descriptionStr")).toString();
    const QDateTime recorded = archive.value(QStringLiteral("recordTime")).toDateTime();
    // Converted to UTC, as in the other readers; an unreadable date becomes an unset one.
    m_recordTime = recorded.isValid() ? recorded.toUTC() : QDateTime();
    m_phoneNum = archive.value(QStringLiteral("phoneNum")).toString();
    m_locationInfo = archive.value(QStringLiteral("locationInfo")).toString();
    m_voiceFileInfo = KorvaFileInfo::fromArchive(archive.value(QStringLiteral("voiceFileInfo")));
    // Reset first, so that decoding an archive without photos into a used point does not leave the
    // old ones behind.
    m_pictureFileInfoArray.reset();
    const QVariant photos = archive.value(QStringLiteral("pictureFileInfoArray"));
    if (photos.typeId() == QMetaType::QVariantList) {
        QList<KorvaFileInfoPtr> list;
        // A photo record that cannot be read is skipped and the others are kept.
        for (const QVariant &photo : photos.toList())
            if (KorvaFileInfoPtr file = KorvaFileInfo::fromArchive(photo))
                list.append(file);
        m_pictureFileInfoArray = list;
    }
    m_vedioFileInfo = KorvaFileInfo::fromArchive(archive.value(QStringLiteral("vedioFileInfo")));
    m_showType = archive.value(QStringLiteral("showType")).toInt();
    m_isSynced = archive.value(QStringLiteral("isSynced")).toBool();
    m_poTag = archive.value(QStringLiteral("poTag")).toInt();
    m_upLoadId = archive.value(QStringLiteral("upLoadId")).toLongLong();
    m_folderId = archive.value(QStringLiteral("folderId")).toString();
    m_isChecked = archive.value(QStringLiteral("isChecked")).toBool();
    m_isForbidSelect = archive.value(QStringLiteral("isForbidSelect")).toBool();
    m_dataBaseStoreUrl = archive.value(QStringLiteral("_dataBaseStoreUrl")).toString();
}

// ---- timed removal

void InterestPointData::setMapRemoval(MapRemoval removal) { mapRemoval() = std::move(removal); }

void InterestPointData::setExpireDate(const std::optional<QDateTime> &date)
{
    // The earlier timer is cancelled before the new date is looked at, so at most one is pending,
    // and passing no date simply calls the removal off.
    if (m_expirePerform) {
        Dispatch::cancel(m_expirePerform);
        m_expirePerform = 0;
    }
    m_expireDate = date;
    if (!date || !date->isValid())
        return;
    // A date 1500 ms ahead gives a timer of 1.5 s. A date already past is remembered, but no timer
    // starts and the hook is not called.
    const double seconds = double(platform::Clock::now().msecsTo(*date)) / 1000.0;
    if (seconds <= 0)
        return;
    // The timer holds the point weakly, so a pending removal does not keep it alive.
    std::weak_ptr<InterestPointData> weak = weak_from_this();
    m_expirePerform = Dispatch::after(seconds, [weak] {
        if (auto point = weak.lock()) {
            // The timer has fired, so its handle is forgotten before anything else runs; otherwise
            // a later setExpireDate or the destructor would cancel a handle no longer in use.
            point->m_expirePerform = 0;
            point->timelinessTrackPolylineTimeout();
        }
    });
}

void InterestPointData::timelinessTrackPolylineTimeout()
{
    // The date is cleared before the hook runs, so the hook sees a point without one. Only the
    // local id is passed on, and without a hook nothing more happens.
    m_expireDate.reset();
    if (mapRemoval())
        mapRemoval()(m_interestPointID);
}

qsizetype indexOfUploadId(const InterestPointList &points, qint64 serverId)
{
    // Returns the first match. Points that were never uploaded share id 0, so searching for 0
    // finds the first of those. The list must not hold null entries.
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (points.at(i)->upLoadId() == serverId)
            return i;
    }
    return -1;
}
