/*
 * Translates interest points to and from rows of the shared store. setFieldsFromPoint() writes a
 * point's values into the managed record and makePoint() builds a new point from that record, so a
 * column handled by one usually needs its counterpart in the other and an entry in makeEntity().
 * Attachments are stored as keyed archives in binary columns, and absent texts, times and files
 * become null columns. The setters only set values on the record; saving is left to the caller.
 */
#include "Points/Services/Store/InterestedPoint.h"

#include "Core/DataBase/DataBaseManager.h"
#include "Platform/Foundation/KeyedArchiver.h"

#include <mutex>

using platform::AttributeDescription;
using platform::column;
using platform::AttributeType;
using platform::EntityDescription;
using platform::KeyedArchiver;

namespace {

EntityDescription makeEntity()
{
    using T = AttributeType;
    // These names are the string keys used by the accessors below and by the manager's predicates,
    // so a column renamed here alone would no longer be found by them.
    return {QString::fromLatin1(InterestedPoint::kEntityName),
            {column("interestPointID", T::Integer, true),
             column("upLoadId", T::Integer, true),
             column("isUpToCloud", T::Integer, true),
             column("showType", T::Integer, true),
             column("pointType", T::Integer),
             column("name", T::String),
             column("descriptionPoint", T::String),
             column("recordTime", T::Date),
             column("phoneNum", T::String),
             column("typeName", T::String),
             column("locationInfo", T::String),
             column("latitude", T::Double),
             column("longtitude", T::Double), // spelled so in the store
             column("folderId", T::String, true),
             column("voiceFileInfo", T::Binary),
             column("pictureFileInfo", T::Binary),
             column("vedioFileInfo", T::Binary),
             column("parentDirectoryUrl", T::String, true),
             column("createrName", T::String),
             column("createrId", T::Integer, true),
             column("sharedPointId", T::Integer, true)}};
}

// A null string becomes a null column while an empty one is stored as text, so the row keeps the
// difference between the two.
QVariant orNull(const QString &text) { return text.isNull() ? QVariant() : QVariant(text); }

QVariant archivedFile(const KorvaFileInfoPtr &file)
{
    return file ? QVariant(KeyedArchiver::archivedData(file->encode())) : QVariant();
}

// An empty column and an archive that cannot be read both give an invalid variant, so the callers
// cannot tell a damaged attachment from an absent one.
QVariant unarchived(const QVariant &column)
{
    const QByteArray bytes = column.toByteArray();
    if (bytes.isEmpty())
        return {};
    return KeyedArchiver::unarchive(bytes).value_or(QVariant());
}

} // namespace

const EntityDescription &InterestedPoint::entityDescription()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const EntityDescription entity = makeEntity();
    return entity;
}

void InterestedPoint::declareEntity()
{
    // The manager's constructor calls this, so the flag keeps a second manager, or two built at
    // once on different threads, from declaring the entity again.
    static std::once_flag once;
    std::call_once(once, [] { DataBaseManager::declareEntity(DataBaseManager::SharedStore, entityDescription()); });
}

qint64 InterestedPoint::interestPointID() const { return m_record->value(QStringLiteral("interestPointID")).toLongLong(); }
void InterestedPoint::setInterestPointID(qint64 id) { m_record->setValue(QStringLiteral("interestPointID"), id); }
qint64 InterestedPoint::createrId() const { return m_record->value(QStringLiteral("createrId")).toLongLong(); }
void InterestedPoint::setCreaterId(qint64 userId) { m_record->setValue(QStringLiteral("createrId"), userId); }
QString InterestedPoint::folderId() const { return m_record->value(QStringLiteral("folderId")).toString(); }
void InterestedPoint::setFolderId(const QString &folderId) { m_record->setValue(QStringLiteral("folderId"), orNull(folderId)); }
void InterestedPoint::setLocationInfo(const QString &address)
{
    m_record->setValue(QStringLiteral("locationInfo"), orNull(address));
}
QString InterestedPoint::parentDirectoryUrl() const { return m_record->value(QStringLiteral("parentDirectoryUrl")).toString(); }
void InterestedPoint::setParentDirectoryUrl(const QString &url)
{
    m_record->setValue(QStringLiteral("parentDirectoryUrl"), orNull(url));
}

// The creator is not written here either, so updating a point leaves the row's createrId as it
// was; addInterestPoints() and assignCreater() set it through setCreaterId().
void InterestedPoint::setFieldsFromPoint(const InterestPointData &point)
{
    auto &r = *m_record;
    r.setValue(QStringLiteral("longtitude"), point.longitude());
    r.setValue(QStringLiteral("latitude"), point.latitude());
    r.setValue(QStringLiteral("showType"), point.showType());
    r.setValue(QStringLiteral("pointType"), point.pointType());
    // Two flags fold into one number, and synced wins when both are set: synced gives 1, kept
    // local alone gives 2, neither gives 0.
    r.setValue(QStringLiteral("isUpToCloud"), point.isSynced()      ? InterestedPoint::kSynced
                                              : point.isKeptLocal() ? InterestedPoint::kKeptLocal
                                                                    : InterestedPoint::kNotSynced);
    r.setValue(QStringLiteral("upLoadId"), point.upLoadId());
    r.setValue(QStringLiteral("sharedPointId"), point.sharedPointId());
    r.setValue(QStringLiteral("name"), orNull(point.name()));
    r.setValue(QStringLiteral("descriptionPoint"), orNull(point.descriptionStr()));
    // Stored in UTC, and as null when invalid, so that makePoint() gives back an invalid time and
    // not some date.
    r.setValue(QStringLiteral("recordTime"), point.recordTime().isValid() ? QVariant(point.recordTime().toUTC()) : QVariant());
    r.setValue(QStringLiteral("phoneNum"), orNull(point.phoneNum()));
    r.setValue(QStringLiteral("typeName"), orNull(point.typeName()));
    r.setValue(QStringLiteral("locationInfo"), orNull(point.locationInfo()));
    r.setValue(QStringLiteral("voiceFileInfo"), archivedFile(point.voiceFileInfo()));
    // Stays null when the point has no pictures, which clears an archive left in the column by an
    // earlier save.
    QVariant photos;
    if (!point.pictures().isEmpty()) {
        QVariantList list;
        for (const KorvaFileInfoPtr &photo : point.pictures())
            list.append(photo->encode());
        photos = KeyedArchiver::archivedData(list);
    }
    r.setValue(QStringLiteral("pictureFileInfo"), photos);
    r.setValue(QStringLiteral("vedioFileInfo"), archivedFile(point.vedioFileInfo()));
}

// Each call builds a separate object. The manager caches the one it makes for a row, so code that
// wants the shared point should ask the manager instead.
InterestPointDataPtr InterestedPoint::makePoint() const
{
    const auto &r = *m_record;
    auto point = InterestPointData::create();
    point->setInterestPointID(interestPointID());
    point->setCoordinate(r.value(QStringLiteral("latitude")).toDouble(), r.value(QStringLiteral("longtitude")).toDouble());
    point->setPhoneNum(r.value(QStringLiteral("phoneNum")).toString());
    point->setPointType(r.value(QStringLiteral("pointType")).toLongLong());
    // Compared for equality, so a number other than 1 or 2 reads as neither synced nor kept local.
    const qint64 cloudState = r.value(QStringLiteral("isUpToCloud")).toLongLong();
    point->setIsSynced(cloudState == kSynced);
    point->setIsKeptLocal(cloudState == kKeptLocal);
    point->setName(r.value(QStringLiteral("name")).toString());
    point->setDescriptionStr(r.value(QStringLiteral("descriptionPoint")).toString());
    const QDateTime recorded = r.value(QStringLiteral("recordTime")).toDateTime();
    point->setRecordTime(recorded.isValid() ? recorded.toUTC() : QDateTime());
    point->setShowType(qint32(r.value(QStringLiteral("showType")).toLongLong()));
    point->setUpLoadId(r.value(QStringLiteral("upLoadId")).toLongLong());
    point->setSharedPointId(r.value(QStringLiteral("sharedPointId")).toLongLong());
    point->setFolderId(folderId());
    point->setLocationInfo(r.value(QStringLiteral("locationInfo")).toString());
    // This link lets the manager's rowOfPoint() find the row again without searching by local id.
    point->setDataBaseStoreUrl(r.objectID().uriRepresentation());
    point->setCreaterId(r.value(QStringLiteral("createrId")).toLongLong());
    point->setVoiceFileInfo(KorvaFileInfo::fromArchive(unarchived(r.value(QStringLiteral("voiceFileInfo")))));
    const QVariant photos = unarchived(r.value(QStringLiteral("pictureFileInfo")));
    // Pictures are archived as one list, unlike the single voice and video records. Anything but a
    // list is ignored, and a picture that cannot be decoded is left out while the others are kept.
    if (photos.typeId() == QMetaType::QVariantList) {
        QList<KorvaFileInfoPtr> list;
        for (const QVariant &photo : photos.toList())
            if (KorvaFileInfoPtr file = KorvaFileInfo::fromArchive(photo))
                list.append(file);
        if (!list.isEmpty())
            point->setPictureFileInfoArray(list);
    }
    point->setVedioFileInfo(KorvaFileInfo::fromArchive(unarchived(r.value(QStringLiteral("vedioFileInfo")))));
    return point;
}

// Decodes the row anew and goes past the manager's cache, so the result follows the record and not
// a cached point whose attachments were changed without being saved.
QList<KorvaFileInfoPtr> InterestedPoint::attachments() const { return makePoint()->allAttachments(); }
