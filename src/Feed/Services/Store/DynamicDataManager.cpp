#include "Feed/Services/Store/DynamicDataManager.h"

#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"

#include <tuple>
#include <QSet>

#include <deque>
#include <mutex>

using platform::AttributeType;
using platform::column;
using platform::EntityDescription;
using platform::ManagedObjectPtr;
using platform::Predicate;

namespace {

using T = AttributeType;

const QString kStoreDynamicId = QStringLiteral("dynamicId");
const QString kStoreIssueTime = QStringLiteral("issueTime");

QVariant storeArchived(const QVariant &root) { return platform::KeyedArchiver::archivedData(root); }

std::optional<QVariant> storeUnarchived(const ManagedObjectPtr &row, const char *key)
{
    const QByteArray bytes = row->value(QLatin1String(key)).toByteArray();
    if (bytes.isEmpty())
        return std::nullopt;
    return platform::KeyedArchiver::unarchive(bytes);
}

void storePut(const ManagedObjectPtr &row, const char *key, const QVariant &value)
{
    // A value that is none keeps what an earlier save wrote.
    if (value.isValid())
        row->setValue(QLatin1String(key), value);
}

qint64 storeLong(const ManagedObjectPtr &row, const char *key) { return row->value(QLatin1String(key)).toLongLong(); }

// The ids and posts already announced as deleted; a deletion reported again is not posted
// again. Bounded: an id that old is not deleted a second time.
struct DeletedAnnouncements
{
    static constexpr qsizetype kRemembered = 256;
    std::mutex mutex;
    std::deque<qint64> ids;
    std::deque<std::weak_ptr<DynamicInfo>> posts;
};

DeletedAnnouncements &deletedAnnouncements() { return platform::Shared<DeletedAnnouncements>::instance(); }

} // namespace

// ---- record form

EntityDescription DBDynamicInfo::entity()
{
    return {kEntity,
            {column("dynamicId", T::Integer, true), column("text", T::String), column("files", T::Binary),
             column("type", T::Integer), column("targetId", T::Integer), column("site", T::Binary),
             column("issueTime", T::Date, true), column("shareType", T::Integer), column("tagInfo", T::Binary),
             column("picNum", T::Integer), column("zanNum", T::Integer), column("commentNum", T::Integer),
             column("isZan", T::Boolean), column("typeInfo", T::Binary), column("creater", T::Binary),
             column("distance", T::Integer), column("dynamicTargetStatus", T::Integer),
             column("showOnlyFriends", T::Boolean), column("viewNum", T::Integer), column("zanUsers", T::Binary),
             column("comments", T::Binary)}};
}

void DBDynamicInfo::setDynamicInfo(const ManagedObjectPtr &row, const DynamicBaseInfo &post)
{
    if (!row)
        return;
    storePut(row, "dynamicId", post.dynamicId);
    storePut(row, "targetId", post.targetId);
    storePut(row, "type", int(post.type));
    storePut(row, "text", post.text.isNull() ? QVariant() : QVariant(post.text));
    storePut(row, "issueTime", post.issueTime.isValid() ? QVariant(post.issueTime.toUTC()) : QVariant());
    storePut(row, "shareType", post.shareType);
    if (!post.files.isEmpty()) {
        QVariantList files;
        for (const KorvaFileInfoPtr &file : post.files) {
            if (file)
                files.append(file->encode());
        }
        storePut(row, "files", storeArchived(files));
    }
    if (post.site)
        storePut(row, "site", storeArchived(DynamicSiteForms::encodeWithCoder(*post.site)));
    // Always written: a post saved without a tag reads back without one.
    storePut(row, "tagInfo", storeArchived(post.tagInfo ? QVariant(post.tagInfo->encodeWithCoder()) : QVariant()));

    const auto *info = dynamic_cast<const DynamicInfo *>(&post);
    if (!info)
        return;
    if (const DynamicExtInfoPtr &ext = info->extInfo) {
        storePut(row, "picNum", ext->picNum);
        storePut(row, "zanNum", ext->zanNum);
        storePut(row, "commentNum", ext->commentNum);
        storePut(row, "isZan", ext->isZan);
        storePut(row, "distance", ext->distance);
        storePut(row, "dynamicTargetStatus", int(ext->dynamicTargetStatus));
        storePut(row, "showOnlyFriends", ext->showOnlyFriends);
        storePut(row, "viewNum", ext->viewNum);
        // The payload's archive is the extension's own "data" form.
        const QVariant payload = ext->encodeWithCoder().value(QStringLiteral("data"));
        if (payload.isValid())
            storePut(row, "typeInfo", storeArchived(payload));
        if (ext->creater)
            storePut(row, "creater", storeArchived(ext->creater->encodeWithCoder()));
    }
    if (!info->zanUsers.isEmpty()) {
        QVariantList users;
        for (const KorvaIMBaseUserInfoPtr &user : info->zanUsers) {
            if (user)
                users.append(user->encodeWithCoder());
        }
        storePut(row, "zanUsers", storeArchived(users));
    }
    if (!info->comments.isEmpty()) {
        QVariantList comments;
        for (const FeedCommentInfoPtr &comment : info->comments) {
            if (comment)
                comments.append(comment->encodeWithCoder());
        }
        storePut(row, "comments", storeArchived(comments));
    }
}

DynamicInfoPtr DBDynamicInfo::dynamicInfo(const ManagedObjectPtr &row)
{
    if (!row)
        return nullptr;
    // The base and the extension read back through their archive forms.
    QVariantMap base{{QStringLiteral("dynamicId"), storeLong(row, "dynamicId")},
                     {QStringLiteral("type"), qint32(qint8(storeLong(row, "type")))},
                     {QStringLiteral("targetId"), storeLong(row, "targetId")},
                     {QStringLiteral("shareType"), storeLong(row, "shareType")}};
    const QVariant text = row->value(QStringLiteral("text"));
    if (!text.isNull())
        base.insert(QStringLiteral("text"), text.toString());
    const QDateTime issued = row->value(kStoreIssueTime).toDateTime();
    if (issued.isValid())
        base.insert(QStringLiteral("issueTime"), issued);
    if (const auto files = storeUnarchived(row, "files"))
        base.insert(QStringLiteral("files"), *files);
    if (const auto site = storeUnarchived(row, "site"); site && site->typeId() == QMetaType::QVariantMap)
        base.insert(QStringLiteral("site"), *site);
    if (const auto tag = storeUnarchived(row, "tagInfo"); tag && tag->typeId() == QMetaType::QVariantMap)
        base.insert(QStringLiteral("tagInfo"), *tag);

    auto post = std::make_shared<DynamicInfo>();
    post->DynamicBaseInfo::decodeWithCoder(base);
    post->storeID = row->objectID();

    // Without an author the record has no extension, whatever counts it holds.
    if (const auto creater = storeUnarchived(row, "creater")) {
        QVariantMap ext{{QStringLiteral("picNum"), storeLong(row, "picNum")},
                        {QStringLiteral("zanNum"), storeLong(row, "zanNum")},
                        {QStringLiteral("commentNum"), storeLong(row, "commentNum")},
                        {QStringLiteral("isZan"), row->value(QStringLiteral("isZan")).toBool()},
                        {QStringLiteral("creater"), *creater},
                        {QStringLiteral("distance"), storeLong(row, "distance")},
                        {QStringLiteral("targetStatus"), qint32(qint8(storeLong(row, "dynamicTargetStatus")))},
                        {QStringLiteral("showOnlyFriends"), row->value(QStringLiteral("showOnlyFriends")).toBool()},
                        {QStringLiteral("viewNum"), storeLong(row, "viewNum")}};
        if (const auto payload = storeUnarchived(row, "typeInfo"))
            ext.insert(QStringLiteral("data"), *payload);
        post->extInfo = DynamicExtInfo::initWithCoder(ext);
    }
    if (const auto users = storeUnarchived(row, "zanUsers")) {
        for (const QVariant &entry : users->toList())
            post->zanUsers.append(KorvaIMBaseUserInfo::userFromArchive(entry.toMap()));
    }
    if (const auto comments = storeUnarchived(row, "comments")) {
        for (const QVariant &entry : comments->toList())
            post->comments.append(FeedCommentInfo::initWithCoder(entry.toMap()));
    }
    return post;
}

// ---- manager

void DynamicDataManager::declareEntities()
{
    static std::once_flag once;
    std::call_once(once, [] { DataBaseManager::declareEntity(UserStore, DBDynamicInfo::entity()); });
}

DynamicDataManager::DynamicDataManager() { declareEntities(); }

std::optional<platform::FetchRequest> DynamicDataManager::fetchRequest()
{
    return fetchRequestWithEntityName(DBDynamicInfo::kEntity);
}

ManagedObjectPtr DynamicDataManager::dataBaseDynamicInfoWithID(qint64 dynamicId, const std::optional<platform::ObjectId> &storeID)
{
    if (!context())
        return nullptr;
    auto lock = lockStore();
    if (dynamicId != 0) {
        const auto found = DBDynamicInfosResultFromPredicate(Predicate::equal(kStoreDynamicId, dynamicId));
        // One server id keeps one record: the others go with the next save.
        if (found && !found->isEmpty())
            return filtOutOnlyEntityInResultList(*found);
    }
    // A post stored before the server gave it an id updates its own record once published.
    if (storeID)
        return context()->existingObjectWithID(*storeID);
    return nullptr;
}

std::optional<QList<ManagedObjectPtr>> DynamicDataManager::DBDynamicInfosResultFromPredicate(
    const std::optional<Predicate> &predicate)
{
    auto request = fetchRequest();
    if (!request || !context())
        return std::nullopt;
    if (predicate)
        request->setPredicate(*predicate);
    return context()->executeFetchRequest(*request);
}

std::optional<QList<ManagedObjectPtr>> DynamicDataManager::resultsWithPredicate(const std::optional<Predicate> &predicate,
                                                                                StoreRange range, bool reverse)
{
    auto request = fetchRequest();
    if (!request || !context())
        return std::nullopt;
    if (predicate)
        request->setPredicate(*predicate);
    request->setSortDescriptors({{kStoreIssueTime, true}});
    request->setFetchOffset(range.location);
    request->setFetchLimit(range.length);
    auto found = context()->executeFetchRequest(*request);
    if (found && reverse)
        std::reverse(found->begin(), found->end());
    return found;
}

bool DynamicDataManager::saveDynamicBaseInfo(const DynamicBaseInfoPtr &post)
{
    if (!post || !context() || !isStoreAvailable())
        return false;
    ManagedObjectPtr row;
    {
        auto lock = lockStore();
        row = dataBaseDynamicInfoWithID(post->dynamicId, post->storeID);
        if (!row)
            row = context()->insertNewObject(DBDynamicInfo::kEntity);
        if (!row)
            return false;
        DBDynamicInfo::setDynamicInfo(row, *post);
    }
    const bool saved = save();
    if (saved) {
        post->storeID = row->objectID();
        trimIssuedDynamics({row->objectID()});
    }
    cacheObject<DynamicBaseInfo>(post, row);
    return saved;
}

bool DynamicDataManager::saveDynamicBaseInfos(const QList<DynamicBaseInfoPtr> &posts)
{
    if (posts.isEmpty() || !context() || !isStoreAvailable())
        return false;
    QList<std::pair<DynamicBaseInfoPtr, ManagedObjectPtr>> written;
    {
        auto lock = lockStore();
        for (const DynamicBaseInfoPtr &post : posts) {
            if (!post)
                continue;
            ManagedObjectPtr row = dataBaseDynamicInfoWithID(post->dynamicId, post->storeID);
            if (!row)
                row = context()->insertNewObject(DBDynamicInfo::kEntity);
            if (!row)
                continue;
            DBDynamicInfo::setDynamicInfo(row, *post);
            written.append({post, row});
        }
    }
    const bool saved = save();
    QList<platform::ObjectId> kept;
    for (const auto &[post, row] : written) {
        if (saved) {
            post->storeID = row->objectID();
            kept.append(row->objectID());
        }
        cacheObject<DynamicBaseInfo>(post, row);
    }
    if (saved)
        trimIssuedDynamics(kept);
    return saved;
}

bool DynamicDataManager::saveDynamicInfos(const QList<DynamicInfoPtr> &posts)
{
    QList<DynamicBaseInfoPtr> base;
    base.reserve(posts.size());
    for (const DynamicInfoPtr &post : posts)
        base.append(post);
    return saveDynamicBaseInfos(base);
}

void DynamicDataManager::trimIssuedDynamics(const QList<platform::ObjectId> &keep)
{
    // The oldest published posts beyond the bound go; the posts just saved stay whatever
    // their age, so a caller's post keeps its record.
    auto lock = lockStore();
    const Predicate issued = Predicate::compare(kStoreDynamicId, Predicate::Op::NotEqual, 0);
    auto request = fetchRequest();
    if (!request || !context())
        return;
    request->setPredicate(issued);
    const std::optional<qint64> count = context()->countForFetchRequest(*request);
    if (!count || *count <= kMaxIssuedDynamics)
        return;
    const auto oldest = resultsWithPredicate(issued, {0, *count - kMaxIssuedDynamics + qint64(keep.size())}, false);
    if (!oldest)
        return;
    qint64 excess = *count - kMaxIssuedDynamics;
    for (const ManagedObjectPtr &row : *oldest) {
        if (excess == 0)
            break;
        if (keep.contains(row->objectID()))
            continue;
        removeChaceForManagedObject(row);
        context()->deleteObject(row);
        --excess;
    }
    // Refused, the rows stay and the next save of a post trims them.
    std::ignore = save();
}

bool DynamicDataManager::removeDynamicWithId(qint64 dynamicId)
{
    if (dynamicId == 0)
        return true;
    return removeDBDynamicInfo(dataBaseDynamicInfoWithID(dynamicId, std::nullopt));
}

bool DynamicDataManager::removeDynamicWithInfo(const DynamicBaseInfoPtr &post)
{
    if (!post)
        return true;
    if (post->dynamicId != 0)
        return removeDynamicWithId(post->dynamicId);
    if (post->storeID)
        return removeDBDynamicInfo(dataBaseDynamicInfoWithID(0, post->storeID));
    return true;
}

bool DynamicDataManager::removeDBDynamicInfo(const ManagedObjectPtr &row)
{
    if (!row)
        return true;
    if (!context())
        return false;
    removeChaceForManagedObject(row);
    context()->deleteObject(row);
    return save();
}

DynamicInfoPtr DynamicDataManager::dynamicInfoWithId(qint64 dynamicId)
{
    if (dynamicId == 0)
        return nullptr;
    return DBDynamicInfo::dynamicInfo(dataBaseDynamicInfoWithID(dynamicId, std::nullopt));
}

std::optional<QList<DynamicInfoPtr>> DynamicDataManager::allUnissuedDynamicInfos()
{
    const auto rows = DBDynamicInfosResultFromPredicate(Predicate::equal(kStoreDynamicId, 0));
    if (!rows || rows->isEmpty())
        return std::nullopt;
    QList<DynamicInfoPtr> posts;
    for (const ManagedObjectPtr &row : *rows)
        posts.append(DBDynamicInfo::dynamicInfo(row));
    return posts;
}

std::optional<QList<DynamicInfoPtr>> DynamicDataManager::allDynamicInfos()
{
    const auto rows = DBDynamicInfosResultFromPredicate(std::nullopt);
    if (!rows || rows->isEmpty())
        return std::nullopt;
    QList<DynamicInfoPtr> posts;
    for (const ManagedObjectPtr &row : *rows)
        posts.append(DBDynamicInfo::dynamicInfo(row));
    return posts;
}

QList<DynamicInfoPtr> DynamicDataManager::getIssuedDynamicInfosWithRange(StoreRange range)
{
    QList<DynamicInfoPtr> posts;
    const auto rows = resultsWithPredicate(std::nullopt, range, true);
    if (!rows)
        return posts;
    for (const ManagedObjectPtr &row : *rows) {
        if (storeLong(row, "dynamicId") != 0)
            posts.append(DBDynamicInfo::dynamicInfo(row));
    }
    return posts;
}

void DynamicDataManager::dynamicDidDelete(qint64 dynamicId)
{
    if (dynamicId <= 0)
        return;
    // The server has deleted it: the lists are told whatever the cache answered, and a copy
    // left there is replaced by the next page the server sends.
    std::ignore = DynamicDataManager::manager()->removeDynamicWithId(dynamicId);
    DeletedAnnouncements &announced = deletedAnnouncements();
    {
        std::lock_guard<std::mutex> lock(announced.mutex);
        if (std::find(announced.ids.begin(), announced.ids.end(), dynamicId) != announced.ids.end())
            return;
        announced.ids.push_back(dynamicId);
        if (qsizetype(announced.ids.size()) > DeletedAnnouncements::kRemembered)
            announced.ids.pop_front();
    }
    platform::NotificationCenter::defaultCenter().post(DynamicDidDeleteNote{dynamicId, nullptr});
}

void DynamicDataManager::unissuedDynamicDidDelete(const DynamicInfoPtr &post)
{
    if (!post)
        return;
    // The queue held the post; no list reads the cached copy of one never published.
    std::ignore = DynamicDataManager::manager()->removeDynamicWithInfo(post);
    DeletedAnnouncements &announced = deletedAnnouncements();
    {
        std::lock_guard<std::mutex> lock(announced.mutex);
        std::erase_if(announced.posts, [](const std::weak_ptr<DynamicInfo> &held) { return held.expired(); });
        for (const auto &held : announced.posts) {
            if (held.lock() == post)
                return;
        }
        announced.posts.push_back(post);
    }
    platform::NotificationCenter::defaultCenter().post(DynamicDidDeleteNote{0, post}, post.get());
}
