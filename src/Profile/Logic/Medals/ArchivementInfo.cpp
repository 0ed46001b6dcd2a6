#include "Profile/Logic/Medals/ArchivementInfo.h"

#include "Profile/Services/Medals/ArchivementDataManager.h"

QDateTime ArchivementInfo::timeFromMilliseconds(const QVariant &milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(milliseconds.toDouble()), Qt::UTC);
}

ArchivementInfoPtr ArchivementInfo::initWithDictionary(const QVariantMap &dictionary, qint64 userId)
{
    const qint64 id = dictionary.value(QStringLiteral("id")).toLongLong();
    ArchivementInfoPtr record;
    if (dictionary.contains(QStringLiteral("id")))
        record = DataBaseManager::manager<ArchivementDataManager>()->archivemnetWithId(id, userId);
    if (!record)
        record = std::make_shared<ArchivementInfo>();
    const auto has = [&dictionary](const char *key) { return dictionary.contains(QLatin1String(key)); };
    const auto value = [&dictionary](const char *key) { return dictionary.value(QLatin1String(key)); };
    if (has("id"))
        record->archiveID = id;
    if (has("desc"))
        record->desc = value("desc").toString();
    if (has("name"))
        record->name = value("name").toString();
    if (has("picId"))
        record->picId = value("picId").toLongLong();
    if (has("status"))
        record->status = value("status").toLongLong();
    if (has("time"))
        record->time = timeFromMilliseconds(value("time"));
    if (has("per"))
        record->per = value("per").toDouble();
    if (has("url"))
        record->actionUrl = value("url").toString();
    if (has("degreeOfDifficulty"))
        record->degreeOfDifficulty = value("degreeOfDifficulty").toDouble();
    if (has("sort"))
        record->sortNum = value("sort").toInt();
    if (has("illuminePicId"))
        record->illuminePicId = value("illuminePicId").toLongLong();
    record->userId = userId;
    return record;
}
