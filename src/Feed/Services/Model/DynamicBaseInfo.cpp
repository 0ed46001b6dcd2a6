/*
 * Converts posts, their places and their tags between the server's dictionaries and the local
 * archives. Both forms use the same keys, but some values differ: the server's times are
 * milliseconds, while the archive is read as a date and time. Server reading fills in a site and a
 * tag even when they are missing; archive reading keeps them absent. Archives of either post class
 * can enter through DynamicBaseInfo::initWithCoder, which picks the class, and DynamicInfo builds
 * on the base steps for reading, archiving and copying.
 */
#include "Feed/Services/Model/DynamicBaseInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Files/KorvaFileDto.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Outings/Services/Records/ArchiveWriting.h"

namespace {

// DynamicInfo::encodeWithCoder writes this mark and the base class writes none, so an archive
// without it is read as a plain base post. The name must stay equal to the one DynamicInfo writes.
const QString kBaseClassKey = QStringLiteral("$class");
const QString kBaseDynamicInfoClass = QStringLiteral("DynamicInfo");

// These keys serve both the server dictionaries and the archives. Changing a string changes the
// request form and also leaves the values in existing archives unread.
const QString kBaseDynamicId = QStringLiteral("dynamicId");
const QString kBaseText = QStringLiteral("text");
const QString kBaseFiles = QStringLiteral("files");
const QString kBaseType = QStringLiteral("type");
const QString kBaseTargetId = QStringLiteral("targetId");
const QString kBaseSite = QStringLiteral("site");
const QString kBaseIssueTime = QStringLiteral("issueTime");
const QString kBaseShareType = QStringLiteral("shareType");
const QString kBaseImageType = QStringLiteral("imageType");
const QString kBaseTagInfo = QStringLiteral("tagInfo");
const QString kBasePos = QStringLiteral("pos");
const QString kBaseSiteName = QStringLiteral("siteName");
const QString kBaseLongitude = QStringLiteral("longitude");
const QString kBaseLatitude = QStringLiteral("latitude");
const QString kBaseAltitude = QStringLiteral("altitude");
const QString kBaseTagId = QStringLiteral("id");
const QString kBaseTagName = QStringLiteral("tagName");
const QString kBaseTitle = QStringLiteral("title");
const QString kBaseContent = QStringLiteral("content");
const QString kBasePicId = QStringLiteral("picId");
const QString kBaseUrl = QStringLiteral("url");

// A missing key and a value of another type both give an empty map, so the nested readers can run
// without a check of their own.
QVariantMap baseMapValue(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

} // namespace

QDateTime dynamicTimeFromMilliseconds(qint64 milliseconds)
{
    // The division drops the remainder towards zero: 1999 gives second 1, while 999 gives 0 and
    // therefore an invalid time, just as a real 0 does.
    const qint64 seconds = milliseconds / 1000;
    return seconds == 0 ? QDateTime() : QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// An invalid time becomes 0, which dynamicTimeFromMilliseconds turns back into an invalid one. A
// time read from 1999 is sent as 1000, since the part below a second is gone by then.
qint64 dynamicMillisecondsFromTime(const QDateTime &time)
{
    return time.isValid() ? time.toSecsSinceEpoch() * 1000 : 0;
}

// ---- DynamicSiteForms

Pos DynamicSiteForms::posWithDictionary(const QVariantMap &dictionary)
{
    Pos pos;
    pos.coordinate.latitude = doubleValueForKey(dictionary, kBaseLatitude);
    pos.coordinate.longitude = doubleValueForKey(dictionary, kBaseLongitude);
    pos.altitude = doubleValueForKey(dictionary, kBaseAltitude);
    return pos;
}

QVariantMap DynamicSiteForms::posDictionary(const Pos &pos)
{
    return {{kBaseLongitude, pos.coordinate.longitude}, {kBaseLatitude, pos.coordinate.latitude}, {kBaseAltitude, pos.altitude}};
}

SiteInfo DynamicSiteForms::initWithDictionary(const QVariantMap &dictionary)
{
    SiteInfo site;
    // Without a "pos" entry the position is still read, from an empty map. initWithCoder differs:
    // it leaves the coordinate as SiteInfo sets it up.
    site.pos = posWithDictionary(baseMapValue(dictionary, kBasePos));
    site.siteName = stringForKey(dictionary, kBaseSiteName);
    return site;
}

QVariantMap DynamicSiteForms::getDictionary(const SiteInfo &site)
{
    QVariantMap dictionary;
    // An invalid coordinate is left out rather than sent as numbers. With no name either, the
    // result is an empty map, which the post's getDictionary still inserts as its "site".
    if (site.pos.coordinate.isValid())
        dictionary.insert(kBasePos, posDictionary(site.pos));
    if (!site.siteName.isEmpty())
        dictionary.insert(kBaseSiteName, site.siteName);
    return dictionary;
}

SiteInfo DynamicSiteForms::initWithCoder(const QVariantMap &archive)
{
    SiteInfo site;
    // encodeWithCoder leaves "pos" out for an invalid coordinate. Reading the numbers regardless
    // would turn that absence into 0, 0, so the key is tested first.
    if (archive.contains(kBasePos)) {
        const QVariantMap pos = archive.value(kBasePos).toMap();
        site.pos.coordinate.latitude = pos.value(kBaseLatitude).toDouble();
        site.pos.coordinate.longitude = pos.value(kBaseLongitude).toDouble();
        site.pos.altitude = pos.value(kBaseAltitude).toDouble();
    }
    site.siteName = archive.value(kBaseSiteName).toString();
    return site;
}

QVariantMap DynamicSiteForms::encodeWithCoder(const SiteInfo &site)
{
    QVariantMap archive;
    if (site.pos.coordinate.isValid())
        archive.insert(kBasePos, posDictionary(site.pos));
    putArchiveText(archive, kBaseSiteName, site.siteName);
    return archive;
}

// ---- TagInfo

TagInfoPtr TagInfo::initWithDictonary(const QVariantMap &dictionary)
{
    auto tag = std::make_shared<TagInfo>();
    tag->tagId = longLongValueForKey(dictionary, kBaseTagId);
    tag->tagName = stringForKey(dictionary, kBaseTagName);
    return tag;
}

QVariantMap TagInfo::getDictionary() const
{
    QVariantMap dictionary{{kBaseTagId, tagId}};
    if (!tagName.isEmpty())
        dictionary.insert(kBaseTagName, tagName);
    return dictionary;
}

std::optional<QString> TagInfo::tagFullString() const
{
    // Only the name decides: a tag with an id but no name also gives none, so no bare "## " gets
    // into a text.
    if (tagName.isEmpty())
        return std::nullopt;
    return QStringLiteral("#%1# ").arg(tagName);
}

TagInfoPtr TagInfo::initWithCoder(const QVariantMap &archive)
{
    auto tag = std::make_shared<TagInfo>();
    tag->tagId = archive.value(kBaseTagId).toLongLong();
    tag->tagName = archive.value(kBaseTagName).toString();
    return tag;
}

QVariantMap TagInfo::encodeWithCoder() const
{
    QVariantMap archive{{kBaseTagId, tagId}};
    putArchiveText(archive, kBaseTagName, tagName);
    return archive;
}

// ---- TagSubject

TagSubjectPtr TagSubject::initWithDictonary(const QVariantMap &dictionary)
{
    auto subject = std::make_shared<TagSubject>();
    subject->subId = longLongValueForKey(dictionary, kBaseTagId);
    subject->title = stringForKey(dictionary, kBaseTitle);
    subject->content = stringForKey(dictionary, kBaseContent);
    subject->picId = longLongValueForKey(dictionary, kBasePicId);
    subject->url = stringForKey(dictionary, kBaseUrl);
    return subject;
}

TagSubjectPtr TagSubject::initWithCoder(const QVariantMap &archive)
{
    auto subject = std::make_shared<TagSubject>();
    subject->subId = archive.value(kBaseTagId).toLongLong();
    subject->title = archive.value(kBaseTitle).toString();
    subject->content = archive.value(kBaseContent).toString();
    subject->picId = archive.value(kBasePicId).toLongLong();
    subject->url = archive.value(kBaseUrl).toString();
    return subject;
}

QVariantMap TagSubject::encodeWithCoder() const
{
    QVariantMap archive{{kBaseTagId, subId}, {kBasePicId, picId}};
    putArchiveText(archive, kBaseTitle, title);
    putArchiveText(archive, kBaseContent, content);
    putArchiveText(archive, kBaseUrl, url);
    return archive;
}

// ---- DynamicBaseInfo

DynamicBaseInfoPtr DynamicBaseInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto post = std::make_shared<DynamicBaseInfo>();
    post->getPropertiesFromDictionary(dictionary);
    return post;
}

// Expects the flat base fields. DynamicInfo overrides this and passes its nested "baseInfo" map
// here, so this method must not look for that nesting itself.
void DynamicBaseInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    dynamicId = longLongValueForKey(dictionary, kBaseDynamicId);
    text = stringForKey(dictionary, kBaseText);
    type = charValueForKey(dictionary, kBaseType);
    targetId = longLongValueForKey(dictionary, kBaseTargetId);
    // The object may have been filled before; without clearing, the new files would be added
    // behind the old ones.
    files.clear();
    const QVariant fileList = dictionary.value(kBaseFiles);
    if (fileList.typeId() == QMetaType::QVariantList) {
        for (const QVariant &entry : fileList.toList()) {
            if (entry.typeId() == QMetaType::QVariantMap)
                files.append(KorvaFileDto::initWithDict(entry.toMap()));
        }
    }
    // The site and the tag exist also when the reply has none: screens read them unchecked.
    site = DynamicSiteForms::initWithDictionary(baseMapValue(dictionary, kBaseSite));
    issueTime = dynamicTimeFromMilliseconds(longLongValueForKey(dictionary, kBaseIssueTime));
    tagInfo = TagInfo::initWithDictonary(baseMapValue(dictionary, kBaseTagInfo));
    // The share choice is not read from the dictionary, so a value left from earlier use is reset
    // to none.
    shareType = 0;
}

// Not virtual, so a DynamicInfo gives the same flat fields and its likes, comments and extra
// information stay out of the request.
QVariantMap DynamicBaseInfo::getDictionary() const
{
    QVariantList uploaded;
    for (const KorvaFileInfoPtr &file : files) {
        // Files with id 0 are skipped because the server could not find them: files with ids 7, 0
        // and 9 give two entries. The post itself keeps all three.
        if (file && file->fileID() != 0)
            uploaded.append(file->getDictionary());
    }
    // A null text is replaced by an empty one, so "text" holds a non-null string. The type is
    // widened from qint8, so the variant carries an int.
    QVariantMap dictionary{{kBaseDynamicId, dynamicId},
                           {kBaseText, text.isNull() ? QString(QLatin1String("")) : text},
                           {kBaseFiles, uploaded},
                           {kBaseType, int(type)},
                           {kBaseTargetId, targetId},
                           {kBaseIssueTime, dynamicMillisecondsFromTime(issueTime)}};
    if (site)
        dictionary.insert(kBaseSite, DynamicSiteForms::getDictionary(*site));
    if (tagInfo)
        dictionary.insert(kBaseTagInfo, tagInfo->getDictionary());
    return dictionary;
}

DynamicBaseInfoPtr DynamicBaseInfo::initWithCoder(const QVariantMap &archive)
{
    // DynamicInfo's own initWithCoder builds the object directly and does not come back here, so
    // the dispatch cannot loop. Callers get the full post behind a base pointer.
    if (archive.value(kBaseClassKey).toString() == kBaseDynamicInfoClass)
        return DynamicInfo::initWithCoder(archive);
    auto post = std::make_shared<DynamicBaseInfo>();
    post->decodeWithCoder(archive);
    return post;
}

void DynamicBaseInfo::decodeWithCoder(const QVariantMap &archive)
{
    dynamicId = archive.value(kBaseDynamicId).toLongLong();
    text = archive.value(kBaseText).toString();
    files.clear();
    for (const QVariant &entry : archive.value(kBaseFiles).toList()) {
        // An entry that gives no file is dropped, so the list holds no null pointers after
        // reading.
        if (KorvaFileInfoPtr file = KorvaFileInfo::fromArchive(entry))
            files.append(file);
    }
    // Archived as a 32-bit number and narrowed again here.
    type = qint8(archive.value(kBaseType).toInt());
    targetId = archive.value(kBaseTargetId).toLongLong();
    // The presence of the key decides, not its content: a site archived as an empty map comes back
    // as a site, while a missing key means the post names no place.
    site = archive.contains(kBaseSite) ? std::optional<SiteInfo>(DynamicSiteForms::initWithCoder(archive.value(kBaseSite).toMap()))
                                        : std::nullopt;
    issueTime = archive.value(kBaseIssueTime).toDateTime();
    shareType = archive.value(kBaseShareType).toInt();
    imageType = qint8(archive.value(kBaseImageType).toInt());
    tagInfo = archive.contains(kBaseTagInfo) ? TagInfo::initWithCoder(archive.value(kBaseTagInfo).toMap()) : nullptr;
}

QVariantMap DynamicBaseInfo::encodeWithCoder() const
{
    QVariantList fileArchives;
    for (const KorvaFileInfoPtr &file : files) {
        // Null files are dropped, but files not uploaded yet are kept, unlike in getDictionary: a
        // queued post still needs them after it is read back.
        if (file)
            fileArchives.append(file->encode());
    }
    QVariantMap archive{{kBaseDynamicId, dynamicId},
                        {kBaseFiles, fileArchives},
                        {kBaseType, qint32(type)},
                        {kBaseTargetId, targetId},
                        {kBaseShareType, qint32(shareType)},
                        {kBaseImageType, qint32(imageType)}};
    putArchiveText(archive, kBaseText, text);
    if (site)
        archive.insert(kBaseSite, DynamicSiteForms::encodeWithCoder(*site));
    putArchiveTime(archive, kBaseIssueTime, issueTime);
    if (tagInfo)
        archive.insert(kBaseTagInfo, tagInfo->encodeWithCoder());
    return archive;
}

// Overridden in DynamicInfo, so copying through a base pointer does not cut a full post down to
// its base fields.
DynamicBaseInfoPtr DynamicBaseInfo::copy() const
{
    auto post = std::make_shared<DynamicBaseInfo>();
    copyBaseInto(*post);
    return post;
}

void DynamicBaseInfo::copyBaseInto(DynamicBaseInfo &target) const
{
    target.dynamicId = dynamicId;
    target.text = text;
    // The copied files replace what the target held. A null entry stays null, so indexes and the
    // file count match the source, and the other files are copied so that later changes to one
    // post's files do not reach the other.
    target.files.clear();
    for (const KorvaFileInfoPtr &file : files)
        target.files.append(file ? file->copy() : nullptr);
    target.type = type;
    target.targetId = targetId;
    target.site = site;
    target.issueTime = issueTime;
    target.shareType = shareType;
    target.storeID = storeID;
    target.imageType = imageType;
    target.tagInfo = tagInfo ? tagInfo->copy() : nullptr;
}
