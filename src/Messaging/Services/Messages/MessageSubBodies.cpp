/*
 * Carries the bodies of chat messages between binary socket fields, the objects the program works
 * with, and keyed QVariantMap archives. The package readers take fields off a KorvaneIMPackageData
 * in sequence, so the order of the extract calls is the wire layout, and a matching makeData must
 * write the same order. The archive pairs go by key instead: encodeWithCoder may leave out an
 * absent value, and initWithCoder reads a missing key as empty, zero or unset, save for one field
 * of DynamicCommentInfo. Some bodies have only the archive pair. MessageSubFile also touches the
 * disk, because its file moves once the file id is known.
 */
#include "Messaging/Services/Messages/MessageSubBodies.h"

#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Core/Files/LocalFileManager.h"

#include "Base/Extensions/VariantMapUtility.h"

#include <QFile>
#include <QTimeZone>
#include <QFileInfo>

namespace {

// A string that cannot be extracted becomes a null QString, so the reader goes on with the next
// field and the body is still built. Callers cannot tell a missing string from an empty one.
QString text(KorvaneIMPackageData &data) { return data.extractString().value_or(QString()); }

// Leaves the key out for a null or empty string. Reading a missing key with toString() gives a
// null QString, so isEmpty() answers the same after a round trip, although an empty non-null
// string comes back null.
void putIfSet(QVariantMap &archive, const QString &key, const QString &value)
{
    if (!value.isEmpty())
        archive.insert(key, value);
}

// Only a nested map is taken for a user. A missing key or the invalid QVariant that userArchive
// makes for no user gives nullptr, so bodies read from an archive may hold a null user.
KorvaIMBaseUserInfoPtr userOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap ? KorvaIMBaseUserInfo::userFromArchive(value.toMap()) : nullptr;
}

// The counterpart of userOf: a null user becomes an invalid QVariant, which userOf turns back into
// null.
QVariant userArchive(const KorvaIMBaseUserInfoPtr &user) { return user ? QVariant(user->encodeWithCoder()) : QVariant(); }

} // namespace

// ---- TrackMessageInfo

QVariantMap TrackMessageInfo::encodeWithCoder() const
{
    QVariantMap archive{{QStringLiteral("trackType"), int(trackType)}};
    // The member tilte is kept under the key fTitle. Stored archives are found by key, so renaming
    // the member is harmless while changing the key would lose the titles already stored.
    putIfSet(archive, QStringLiteral("fTitle"), tilte);
    putIfSet(archive, QStringLiteral("fileDescription"), fileDescription);
    if (!dataBaseUrl.isEmpty())
        archive.insert(QStringLiteral("dataBaseUrl"), dataBaseUrl.toString());
    return archive;
}

TrackMessageInfo TrackMessageInfo::initWithCoder(const QVariantMap &archive)
{
    TrackMessageInfo info;
    // The number was widened to int for the archive and is narrowed again here; a qint8 such as -1
    // is stored as int -1 and comes back as -1.
    info.trackType = qint8(archive.value(QStringLiteral("trackType")).toInt());
    info.tilte = archive.value(QStringLiteral("fTitle")).toString();
    info.fileDescription = archive.value(QStringLiteral("fileDescription")).toString();
    // A missing key gives a QUrl made from an empty string, which is again an empty URL, matching
    // the test that left it out.
    info.dataBaseUrl = QUrl(archive.value(QStringLiteral("dataBaseUrl")).toString());
    return info;
}

// ---- MessageSubFile

std::shared_ptr<MessageSubFile> MessageSubFile::initWithFile(const QString &path, qint32 fileType, const QString &format)
{
    // Describes a file that is on this device but has no server id yet. The id comes later through
    // setFileID, which also moves the file to the place derived from that id.
    auto file = std::make_shared<MessageSubFile>();
    file->m_localFilePath = path;
    file->fileType = fileType;
    file->fileFormat = format;
    // QFileInfo reports size 0 for a path with no file, so a wrong path shows up as an empty file
    // and not as an error.
    file->fileSize = quint32(QFileInfo(path).size());
    return file;
}

std::shared_ptr<MessageSubFile> MessageSubFile::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto file = std::make_shared<MessageSubFile>();
    // The cast keeps the type within 0 to 255 whatever sign the extracted byte has: -1 would
    // become 255. makeData masks with 0xFF to send the same eight bits.
    file->fileType = quint8(data.extractByte());
    file->m_fileID = data.extractLonglong();
    file->fileSize = quint32(data.extractInt());
    // The duration is an optional tail: a package that ends after the size is accepted, and
    // duration then keeps its default. Any new field must come after this one, or older layouts
    // would be misread.
    if (data.length() >= 1)
        file->duration = quint32(data.extractInt());
    return file;
}

std::optional<QByteArray> MessageSubFile::makeData() const
{
    KorvaneIMPackageData data;
    // Type, id, size, duration, in the order initByExtractingDataFromData reads them. The duration
    // is written even when it is 0, although the reader can do without it. The local path and the
    // track info are not sent.
    data.addByteData(fileType & 0xFF);
    data.addLongData(m_fileID);
    // The unsigned size travels as the same 32 bits in a signed int: 3000000000 is written as
    // -1294967296, and the reader's cast to quint32 restores 3000000000.
    data.addIntData(qint32(fileSize));
    data.addIntData(qint32(duration));
    return data.data();
}

void MessageSubFile::setFileID(qint64 fileId)
{
    // The id is taken first and stays set whatever happens to the file below. Without a local file
    // there is nothing to move.
    m_fileID = fileId;
    if (m_localFilePath.isEmpty())
        return;
    // The new place depends on fileType as well as on the id, so fileType must be right before
    // setFileID is called.
    const QString target = isImageFile() ? LocalFileManager::pathForImage(fileId, 0)
                                         : LocalFileManager::pathForFile(fileId, fileType, 0);
    // The remembered path changes only after the move has succeeded. If there is no target or the
    // move fails, the old path stays and still leads to the file.
    if (!target.isEmpty() && LocalFileManager::moveFileFromPath(m_localFilePath, target))
        m_localFilePath = target;
}

QString MessageSubFile::localFilePath()
{
    // A remembered path is checked against the disk on each call, since the file may have been
    // deleted meanwhile.
    if (!m_localFilePath.isEmpty()) {
        if (QFile::exists(m_localFilePath))
            return m_localFilePath;
        // A path whose file is gone is forgotten and this call answers with an empty string. The
        // next call finds no remembered path and tries the place derived from the id. This is why
        // the getter is not const.
        m_localFilePath.clear();
        return QString();
    }
    // Pictures are looked up with 91, the number MessageHandler::kDownloadSpec also holds, whereas
    // setFileID files them with 0. Other files use 0 in both places.
    const QString fallback = isImageFile() ? LocalFileManager::pathForImage(m_fileID, 91)
                                           : LocalFileManager::pathForFile(m_fileID, fileType, 0);
    // Only a file that exists is remembered, so an attachment not yet downloaded is looked for
    // again on the next call.
    if (!fallback.isEmpty() && QFile::exists(fallback)) {
        m_localFilePath = fallback;
        return fallback;
    }
    return QString();
}

QVariantMap MessageSubFile::encodeWithCoder() const
{
    QVariantMap archive{{QStringLiteral("fileType"), fileType},       {QStringLiteral("fileID"), m_fileID},
                        {QStringLiteral("fileSize"), fileSize},       {QStringLiteral("duration"), qint64(duration)},
                        {QStringLiteral("imageWidth"), imageWidth},   {QStringLiteral("imageHeight"), imageHeight},
                        {QStringLiteral("bytesLoad"), loadedByte}};
    // The track info is a nested archive and is written only when present; the reader leaves
    // trackMsgInfo unset when the key is missing or holds no map.
    if (trackMsgInfo)
        archive.insert(QStringLiteral("trackInfo"), trackMsgInfo->encodeWithCoder());
    // The path is stored in its relative form and initWithCoder rebuilds it with
    // fullPathFromRelatedPath. The two conversions must stay a pair, or restored messages would
    // point at the wrong place.
    if (!m_localFilePath.isEmpty())
        archive.insert(QStringLiteral("filePath"), LocalFileManager::relatedPathFromFullPath(m_localFilePath));
    return archive;
}

std::shared_ptr<MessageSubFile> MessageSubFile::initWithCoder(const QVariantMap &archive)
{
    auto file = std::make_shared<MessageSubFile>();
    file->fileType = archive.value(QStringLiteral("fileType")).toInt();
    file->m_fileID = archive.value(QStringLiteral("fileID")).toLongLong();
    file->fileSize = archive.value(QStringLiteral("fileSize")).toUInt();
    file->duration = archive.value(QStringLiteral("duration")).toUInt();
    file->imageWidth = archive.value(QStringLiteral("imageWidth")).toUInt();
    file->imageHeight = archive.value(QStringLiteral("imageHeight")).toUInt();
    file->loadedByte = archive.value(QStringLiteral("bytesLoad")).toLongLong();
    const QVariant track = archive.value(QStringLiteral("trackInfo"));
    if (track.typeId() == QMetaType::QVariantMap)
        file->trackMsgInfo = TrackMessageInfo::initWithCoder(track.toMap());
    const QString related = archive.value(QStringLiteral("filePath")).toString();
    // The restored path is not checked here; localFilePath does that when the file is first asked
    // for.
    if (!related.isEmpty())
        file->m_localFilePath = LocalFileManager::fullPathFromRelatedPath(related);
    return file;
}

// ---- MessageSubActivityShare

std::shared_ptr<MessageSubActivityShare> MessageSubActivityShare::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto share = std::make_shared<MessageSubActivityShare>();
    // Id, name, icon address, source: the source byte comes after both strings, and makeData has
    // to keep that order.
    share->activityID = data.extractLonglong();
    share->activityName = text(data);
    share->iconUrl = text(data);
    share->source = data.extractByte();
    return share;
}

std::optional<QByteArray> MessageSubActivityShare::makeData() const
{
    KorvaneIMPackageData data;
    data.addLongData(activityID);
    data.addStringData(activityName);
    data.addStringData(iconUrl);
    data.addByteData(source);
    return data.data();
}

QVariantMap MessageSubActivityShare::encodeWithCoder() const
{
    // The id and the source are stored even when 0; the two strings only when they hold text.
    QVariantMap archive{{QStringLiteral("activityID"), activityID}, {QStringLiteral("source"), int(source)}};
    putIfSet(archive, QStringLiteral("activityName"), activityName);
    putIfSet(archive, QStringLiteral("iconUrl"), iconUrl);
    return archive;
}

std::shared_ptr<MessageSubActivityShare> MessageSubActivityShare::initWithCoder(const QVariantMap &archive)
{
    auto share = std::make_shared<MessageSubActivityShare>();
    share->activityID = archive.value(QStringLiteral("activityID")).toLongLong();
    share->activityName = archive.value(QStringLiteral("activityName")).toString();
    share->iconUrl = archive.value(QStringLiteral("iconUrl")).toString();
    share->source = qint8(archive.value(QStringLiteral("source")).toInt());
    return share;
}

// ---- MessageSubTeamLeaderCommand

std::shared_ptr<MessageSubTeamLeaderCommand> MessageSubTeamLeaderCommand::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto command = std::make_shared<MessageSubTeamLeaderCommand>();
    // The type is kept as an unsigned byte, 0 to 255, and makeData masks it to the same range.
    command->commandType = quint8(data.extractByte());
    // The count is a field of its own, carried as received. Nothing here compares it with the
    // length of the list that follows.
    command->count = data.extractInt();
    command->leaderCommandData = data.extractArrayOfClass<TeamLeaderCommandData>();
    return command;
}

std::optional<QByteArray> MessageSubTeamLeaderCommand::makeData() const
{
    KorvaneIMPackageData data;
    data.addByteData(qint64(commandType & 0xFF));
    data.addIntData(count);
    // An absent and an empty list are treated alike: nothing is written after the count.
    if (leaderCommandData && !leaderCommandData->isEmpty()) {
        // The records are borrowed pointers to the elements of leaderCommandData, so the list must
        // not be changed or freed while the package is being built from them.
        QList<const DataComposeProtocol *> records;
        for (const TeamLeaderCommandData &item : *leaderCommandData)
            records.append(&item);
        data.addArray(records);
    }
    return data.data();
}

QVariantMap MessageSubTeamLeaderCommand::encodeWithCoder() const
{
    QVariantMap archive{{QStringLiteral("commandType"), commandType}, {QStringLiteral("count"), count}};
    // An empty list is left out, so after a round trip it comes back as no list at all; code using
    // leaderCommandData has to accept both.
    if (leaderCommandData && !leaderCommandData->isEmpty())
        archive.insert(QStringLiteral("leaderCommandData"), TeamLeaderCommandData::archiveList(*leaderCommandData));
    return archive;
}

std::shared_ptr<MessageSubTeamLeaderCommand> MessageSubTeamLeaderCommand::initWithCoder(const QVariantMap &archive)
{
    auto command = std::make_shared<MessageSubTeamLeaderCommand>();
    command->commandType = archive.value(QStringLiteral("commandType")).toULongLong();
    command->count = archive.value(QStringLiteral("count")).toInt();
    const QVariant list = archive.value(QStringLiteral("leaderCommandData"));
    if (list.typeId() == QMetaType::QVariantList)
        command->leaderCommandData = TeamLeaderCommandData::listFromArchive(list);
    return command;
}

// ---- MessageSubTrackComment

QVariantMap MessageSubTrackComment::encodeWithCoder() const
{
    // The name is stored even when empty, while the comment and the album name are left out when
    // they hold no text. Both ways read back as an empty string.
    QVariantMap archive{{QStringLiteral("type"), int(type)},
                        {QStringLiteral("targetId"), targetId},
                        {QStringLiteral("name"), name},
                        {QStringLiteral("commentId"), commentId}};
    if (senderUser)
        archive.insert(QStringLiteral("senderUser"), senderUser->encodeWithCoder());
    putIfSet(archive, QStringLiteral("comment"), comment);
    // Album id 0 stands for no album and is not stored; toLongLong() on the missing key gives 0
    // again.
    if (albumId != 0)
        archive.insert(QStringLiteral("albumId"), albumId);
    putIfSet(archive, QStringLiteral("albumName"), albumName);
    return archive;
}

std::shared_ptr<MessageSubTrackComment> MessageSubTrackComment::initWithCoder(const QVariantMap &archive)
{
    auto comment = std::make_shared<MessageSubTrackComment>();
    comment->type = quint8(archive.value(QStringLiteral("type")).toInt());
    comment->senderUser = userOf(archive.value(QStringLiteral("senderUser")));
    comment->targetId = archive.value(QStringLiteral("targetId")).toLongLong();
    comment->name = archive.value(QStringLiteral("name")).toString();
    comment->comment = archive.value(QStringLiteral("comment")).toString();
    comment->albumId = archive.value(QStringLiteral("albumId")).toLongLong();
    comment->albumName = archive.value(QStringLiteral("albumName")).toString();
    comment->commentId = archive.value(QStringLiteral("commentId")).toLongLong();
    return comment;
}

// ---- MessageSubFriendApply

std::shared_ptr<MessageSubFriendApply> MessageSubFriendApply::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto apply = std::make_shared<MessageSubFriendApply>();
    // The user comes first and takes its own fields off the same package, so the type, order
    // number and message are read from wherever that reader stops.
    apply->applyUser = KorvaIMBaseUserInfo::initByExtractingDataFromData(data);
    apply->applyType = data.extractByte();
    apply->orderNum = text(data);
    apply->applyMessage = text(data);
    return apply;
}

QVariantMap MessageSubFriendApply::encodeWithCoder() const
{
    // The keys of this body and of MessageSubFriendApplyResponse begin with an underscore, unlike
    // the others, and both directions have to keep it. The handling state is not among the fields
    // read from the package, so the archive is what preserves it.
    QVariantMap archive{{QStringLiteral("_applyType"), int(applyType)}, {QStringLiteral("_handleState"), int(handleState)}};
    if (applyUser)
        archive.insert(QStringLiteral("_applyUser"), applyUser->encodeWithCoder());
    putIfSet(archive, QStringLiteral("_applyMessage"), applyMessage);
    putIfSet(archive, QStringLiteral("_orderNum"), orderNum);
    return archive;
}

std::shared_ptr<MessageSubFriendApply> MessageSubFriendApply::initWithCoder(const QVariantMap &archive)
{
    auto apply = std::make_shared<MessageSubFriendApply>();
    apply->applyUser = userOf(archive.value(QStringLiteral("_applyUser")));
    apply->applyType = qint8(archive.value(QStringLiteral("_applyType")).toInt());
    apply->applyMessage = archive.value(QStringLiteral("_applyMessage")).toString();
    apply->orderNum = archive.value(QStringLiteral("_orderNum")).toString();
    apply->handleState = qint8(archive.value(QStringLiteral("_handleState")).toInt());
    return apply;
}

// ---- MessageSubFriendApplyResponse

std::shared_ptr<MessageSubFriendApplyResponse> MessageSubFriendApplyResponse::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto response = std::make_shared<MessageSubFriendApplyResponse>();
    // Here the state byte and the text come before the user, the reverse of MessageSubFriendApply,
    // where the user leads.
    response->handleState = data.extractByte();
    response->resText = text(data);
    response->applyFriend = KorvaIMBaseUserInfo::initByExtractingDataFromData(data);
    return response;
}

QVariantMap MessageSubFriendApplyResponse::encodeWithCoder() const
{
    QVariantMap archive{{QStringLiteral("_handleState"), int(handleState)}};
    if (applyFriend)
        archive.insert(QStringLiteral("_applyFriend"), applyFriend->encodeWithCoder());
    putIfSet(archive, QStringLiteral("_resText"), resText);
    return archive;
}

std::shared_ptr<MessageSubFriendApplyResponse> MessageSubFriendApplyResponse::initWithCoder(const QVariantMap &archive)
{
    auto response = std::make_shared<MessageSubFriendApplyResponse>();
    response->applyFriend = userOf(archive.value(QStringLiteral("_applyFriend")));
    response->resText = archive.value(QStringLiteral("_resText")).toString();
    response->handleState = qint8(archive.value(QStringLiteral("_handleState")).toInt());
    return response;
}

// ---- MessageSubTeamOrActivityJoin

QVariantMap MessageSubTeamOrActivityJoin::encodeWithCoder() const
{
    // The identifier is kept under the key orderNum, even when empty, and reMessage under msg. The
    // reader uses the same two keys.
    QVariantMap archive{{QStringLiteral("orderNum"), identifier}};
    putIfSet(archive, QStringLiteral("msg"), reMessage);
    return archive;
}

std::shared_ptr<MessageSubTeamOrActivityJoin> MessageSubTeamOrActivityJoin::initWithCoder(const QVariantMap &archive)
{
    auto join = std::make_shared<MessageSubTeamOrActivityJoin>();
    join->reMessage = archive.value(QStringLiteral("msg")).toString();
    join->identifier = archive.value(QStringLiteral("orderNum")).toString();
    return join;
}

// ---- MessageSubUmengMsg

std::shared_ptr<MessageSubUmengMsg> MessageSubUmengMsg::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto notice = std::make_shared<MessageSubUmengMsg>();
    notice->type = data.extractInt();
    notice->targetId = data.extractLonglong();
    notice->subType = data.extractInt();
    notice->title = text(data);
    notice->url = text(data);
    notice->contentText = text(data);
    // The wire value is divided by 1000 to get whole seconds, dropping the rest: 5500 gives 5.
    // Anything from -999 to 999 gives 0 and leaves the time invalid, so it is not archived either.
    const qint64 seconds = data.extractLonglong() / 1000;
    if (seconds != 0)
        notice->time = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    // The time field is taken off the package even when it is 0, which keeps the picture id at its
    // right position.
    notice->picId = data.extractLonglong();
    return notice;
}

std::shared_ptr<MessageSubUmengMsg> MessageSubUmengMsg::initFromDictionary(const QVariantMap &payload)
{
    // Only a payload marked umengPush is accepted; any other, or one without the marker, gives
    // nullptr, so callers must test the result.
    if (payload.value(QStringLiteral("receivedPushType")).toString() != u"umengPush")
        return nullptr;
    auto notice = std::make_shared<MessageSubUmengMsg>();
    // Each step through a missing or differently shaped level gives an empty map. An alert that is
    // plain text and not a map therefore yields an empty title and body, not a failure.
    const QVariantMap alert = payload.value(QStringLiteral("aps")).toMap().value(QStringLiteral("alert")).toMap();
    notice->title = alert.value(QStringLiteral("title")).toString();
    notice->contentText = alert.value(QStringLiteral("body")).toString();
    notice->url = stringForKey(payload, QStringLiteral("umengPushLink"));
    // The value is used directly as seconds, unlike the package field, which is divided by 1000.
    // This form also brings no type, target or sub type, so those keep their defaults.
    notice->time = QDateTime::fromSecsSinceEpoch(longLongValueForKey(payload, QStringLiteral("umengPushTime")), Qt::UTC);
    notice->picId = longLongValueForKey(payload, QStringLiteral("umengPushPicId"));
    return notice;
}

QVariantMap MessageSubUmengMsg::encodeWithCoder() const
{
    QVariantMap archive{{QStringLiteral("type"), type},
                        {QStringLiteral("targetId"), targetId},
                        {QStringLiteral("subType"), subType},
                        {QStringLiteral("picId"), picId}};
    putIfSet(archive, QStringLiteral("title"), title);
    putIfSet(archive, QStringLiteral("url"), url);
    // The member contentText is stored under the key text.
    putIfSet(archive, QStringLiteral("text"), contentText);
    // An invalid time is left out, and toDateTime() on the missing key gives an invalid time
    // again, so "no time" survives the round trip.
    if (time.isValid())
        archive.insert(QStringLiteral("time"), time);
    return archive;
}

std::shared_ptr<MessageSubUmengMsg> MessageSubUmengMsg::initWithCoder(const QVariantMap &archive)
{
    auto notice = std::make_shared<MessageSubUmengMsg>();
    notice->type = archive.value(QStringLiteral("type")).toInt();
    notice->targetId = archive.value(QStringLiteral("targetId")).toLongLong();
    notice->subType = archive.value(QStringLiteral("subType")).toInt();
    notice->title = archive.value(QStringLiteral("title")).toString();
    notice->url = archive.value(QStringLiteral("url")).toString();
    notice->contentText = archive.value(QStringLiteral("text")).toString();
    notice->time = archive.value(QStringLiteral("time")).toDateTime();
    notice->picId = archive.value(QStringLiteral("picId")).toLongLong();
    return notice;
}

// ---- bodies of other features

QVariantMap MessageSubKRActivity::encodeWithCoder() const
{
    // The numbers always; the objects only when present.
    QVariantMap archive{{QStringLiteral("activityID"), activityID},
                        {QStringLiteral("picId"), picId},
                        {QStringLiteral("operationType"), operationType}};
    // Tests for null, not for empty, unlike putIfSet: a string that is empty but not null is still
    // written here, and only one that was never set is left out.
    const auto putText = [&archive](const char *key, const QString &text) {
        if (!text.isNull())
            archive.insert(QLatin1String(key), text);
    };
    putText("activityName", activityName);
    if (operationUser)
        archive.insert(QStringLiteral("operationUser"), userArchive(operationUser));
    if (targetUser)
        archive.insert(QStringLiteral("targetUser"), userArchive(targetUser));
    putText("messageDescription", messageDescription);
    // The key is spelled commontInfo in both directions. Correcting it in one place only would
    // lose the comment of stored messages.
    if (!commentInfo.isEmpty())
        archive.insert(QStringLiteral("commontInfo"), commentInfo);
    putText("detailContent", detailContent);
    return archive;
}

std::shared_ptr<MessageSubKRActivity> MessageSubKRActivity::initWithCoder(const QVariantMap &archive)
{
    auto activity = std::make_shared<MessageSubKRActivity>();
    activity->activityID = archive.value(QStringLiteral("activityID")).toLongLong();
    activity->activityName = archive.value(QStringLiteral("activityName")).toString();
    // Each user comes back as null when its key was left out, so the two must be tested separately
    // before use.
    activity->operationUser = userOf(archive.value(QStringLiteral("operationUser")));
    activity->targetUser = userOf(archive.value(QStringLiteral("targetUser")));
    activity->messageDescription = archive.value(QStringLiteral("messageDescription")).toString();
    activity->commentInfo = archive.value(QStringLiteral("commontInfo")).toMap();
    activity->detailContent = archive.value(QStringLiteral("detailContent")).toString();
    activity->operationType = archive.value(QStringLiteral("operationType")).toLongLong();
    activity->picId = archive.value(QStringLiteral("picId")).toLongLong();
    return activity;
}

QVariantMap DynamicCommentInfo::encodeWithCoder() const
{
    // Writes every key, with or without a value. With no user, commentUser holds an invalid
    // QVariant, which userOf reads back as null.
    return {{QStringLiteral("businessType"), int(businessType)},
            {QStringLiteral("commentType"), int(commentType)},
            {QStringLiteral("commentId"), commentId},
            {QStringLiteral("dataId"), dataId},
            {QStringLiteral("subType"), int(subType)},
            {QStringLiteral("commentContent"), commentContent},
            {QStringLiteral("commentUser"), userArchive(commentUser)},
            {QStringLiteral("title"), title},
            {QStringLiteral("commentTime"), commentTime}};
}

std::shared_ptr<DynamicCommentInfo> DynamicCommentInfo::initWithCoder(const QVariantMap &archive)
{
    // A missing number reads as 0 here except subType, which falls back to -1; a stored 0 thus
    // stays distinct from a key that was never written.
    auto comment = std::make_shared<DynamicCommentInfo>();
    comment->businessType = qint8(archive.value(QStringLiteral("businessType")).toInt());
    comment->commentType = qint8(archive.value(QStringLiteral("commentType")).toInt());
    comment->commentId = archive.value(QStringLiteral("commentId")).toLongLong();
    comment->dataId = archive.value(QStringLiteral("dataId")).toLongLong();
    // Notices stored before these fields came have no linked outing.
    comment->subType = qint8(archive.value(QStringLiteral("subType"), -1).toInt());
    comment->commentContent = archive.value(QStringLiteral("commentContent")).toString();
    comment->commentUser = userOf(archive.value(QStringLiteral("commentUser")));
    comment->title = archive.value(QStringLiteral("title")).toString();
    comment->commentTime = archive.value(QStringLiteral("commentTime")).toDateTime();
    return comment;
}
