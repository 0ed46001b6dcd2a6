#include "Feed/Services/Discover/NewDiscoverData.h"

#include "Account/Services/AccountManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/NetworkAssistResponse.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Core/Files/ArchiverHelper.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Localization.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

using platform::Dispatch;

namespace {

QMutex &newDiscoverCacheLock()
{
    static QMutex lock;
    return lock;
}

// An absent code counts as success.
qint64 newDiscoverCode(const QVariantMap &reply)
{
    return reply.value(QStringLiteral("errCode")).toLongLong();
}

constexpr double kNewDiscoverDefaultWidth = 375;

} // namespace

NewDiscoverData::NewDiscoverData(Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
}

NewDiscoverData::~NewDiscoverData()
{
    if (auto running = m_operation.lock())
        running->cancel();
}

HttpClientEngine &NewDiscoverData::httpClient()
{
    if (!m_httpClient)
        m_httpClient = std::make_unique<HttpClientEngine>();
    return *m_httpClient;
}

TrackAssistObject &NewDiscoverData::trackAssistObject()
{
    if (!m_trackAssistObject)
        m_trackAssistObject = std::make_unique<TrackAssistObject>(this);
    return *m_trackAssistObject;
}

double NewDiscoverData::rowWidth() const
{
    const double width = m_hooks.rowWidth ? m_hooks.rowWidth() : 0;
    return width > 0 ? width : kNewDiscoverDefaultWidth;
}

void NewDiscoverData::reloadTable()
{
    if (m_hooks.reloadTable)
        m_hooks.reloadTable();
}

// ---- start and refresh

void NewDiscoverData::setupData()
{
    if (const std::optional<QVariantMap> cached = loadCachedData(); cached && !cached->isEmpty()) {
        if (cached->contains(kScrollDataKey))
            loadBannerData(cached->value(kScrollDataKey));
        if (cached->contains(kWonderfulListDataKey))
            loadWonderfulListData(cached->value(kWonderfulListDataKey));
        if (cached->contains(kListDataKey))
            loadDiscoverListData(cached->value(kListDataKey));
    }
    refreshData();
}

void NewDiscoverData::refreshData()
{
    if (!m_hasSetupDataAndViews)
        return;
    requestRecommandDynamic();
    m_pageIndex = 1;
    requestDataWithIndex(1);
    trackAssistObject().getActivityScrolList();
    m_timeCount = 0;
}

void NewDiscoverData::timeBeatHotificationHandle()
{
    if (m_timeCount < kRefreshTicks)
        ++m_timeCount;
}

bool NewDiscoverData::takeRefreshDue()
{
    if (m_timeCount < kRefreshTicks)
        return false;
    m_timeCount = 0;
    return true;
}

// ---- featured posts

void NewDiscoverData::requestRecommandDynamic()
{
    std::weak_ptr<int> alive = m_alive;
    httpClient().sessionRequest(QByteArrayLiteral("GET"), kWonderfulPath, wonderfulParameters(), true,
                                [this, alive](const QVariant &, const QVariant &reply, bool success) {
                                    if (!alive.expired())
                                        wonderfulReplied(reply, success);
                                });
}

QVariantMap NewDiscoverData::wonderfulParameters()
{
    QVariantMap parameters = NSParameterHelper::baseParameter();
    if (!AccountManager::hasLoggedIn()) {
        NSParameterHelper::zuzSetObject(parameters, 0, QStringLiteral("userId"));
        NSParameterHelper::zuzSetObject(parameters, QString(), QStringLiteral("authCode"));
    }
    return parameters;
}

void NewDiscoverData::wonderfulReplied(const QVariant &reply, bool success)
{
    if (!success || reply.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap map = reply.toMap();
    if (newDiscoverCode(map) != 0)
        return;
    cacheData(map, kWonderfulListDataKey);
    m_wonderfulList.clear();
    for (const QVariant &element : correctDictArray(map.value(QStringLiteral("dynamicInfos"))).value_or(QVariantList()))
        if (DynamicBaseInfoPtr post = DynamicBaseInfo::initWithDictionary(element.toMap()))
            m_wonderfulList.append(post);
    reloadTable();
}

void NewDiscoverData::loadWonderfulListData(const QVariant &reply)
{
    const QVariantMap map = reply.toMap();
    for (const QVariant &element : correctDictArray(map.value(QStringLiteral("dynamicInfos"))).value_or(QVariantList())) {
        DynamicBaseInfoPtr post = DynamicBaseInfo::initWithDictionary(element.toMap());
        // A post without an id is not shown from the cache.
        if (post && post->dynamicId != 0)
            m_wonderfulList.append(post);
    }
    reloadTable();
}

// ---- the discover list

QVariantMap NewDiscoverData::foundListParameters(qint64 page)
{
    QVariantMap parameters;
    if (AccountManager::hasLoggedIn())
        if (const auto user = AccountManager::loggedInUserInfo())
            parameters.insert(QStringLiteral("userId"), user->uid);
    parameters.insert(QStringLiteral("ver"), 3);
    double latitude = 0;
    double longitude = 0;
    if (KRUserLocation *user = KRLocationService::sharedService().userLocation())
        if (const auto location = user->location()) {
            latitude = location->coordinate().latitude;
            longitude = location->coordinate().longitude;
        }
    parameters.insert(QStringLiteral("latitude"), QString::asprintf("%f", latitude));
    parameters.insert(QStringLiteral("longitude"), QString::asprintf("%f", longitude));
    parameters.insert(QStringLiteral("currPageIndex"), page);
    parameters.insert(QStringLiteral("pageSize"), kPageSize);
    return parameters;
}

void NewDiscoverData::requestDataWithIndex(qint64 page)
{
    const QVariantMap parameters = foundListParameters(page);
    if (auto running = m_operation.lock())
        running->cancel();
    const quint64 generation = ++m_listGeneration;
    m_loadingPage = page;
    std::weak_ptr<int> alive = m_alive;
    m_operation = httpClient().sessionRequest(
        QByteArrayLiteral("GET"), kFoundListPath, parameters, true,
        [this, alive, generation, page](const QVariant &, const QVariant &reply, bool success) {
            if (alive.expired() || generation != m_listGeneration)
                return;
            if (!success)
                requestDataFailed(page);
            else
                requestDataSuccessWithResponse(reply.toMap(), page);
        });
}

void NewDiscoverData::loadMoreData()
{
    // Page 1 on its way replaces the list: a further page would be asked of the old one.
    if (m_loadingPage == 1) {
        if (m_hooks.setLoadedAll)
            m_hooks.setLoadedAll(false);
        return;
    }
    ++m_pageIndex;
    requestDataWithIndex(m_pageIndex);
}

void NewDiscoverData::requestDataFailed(qint64 page)
{
    m_loadingPage = 0;
    if (m_hooks.showMessage)
        m_hooks.showMessage(KRLocalizedString(QStringLiteral("网络不给力哦")));
    if (m_hooks.stopRefreshing)
        m_hooks.stopRefreshing();
    // The next load-more asks for the failed page again.
    if (page > 1 && m_pageIndex >= page)
        m_pageIndex = page - 1;
    if (m_hooks.setLoadedAll)
        m_hooks.setLoadedAll(false);
    if (m_hooks.listAnswered)
        m_hooks.listAnswered();
}

QList<FoundInfoPtr> NewDiscoverData::itemsOfReply(const QVariantMap &reply, double rowWidth)
{
    QList<FoundInfoPtr> items;
    for (const QVariant &element : correctDictArray(reply.value(QStringLiteral("foundListInfos"))).value_or(QVariantList())) {
        FoundInfoPtr item = FoundInfo::initWithDict(element.toMap(), rowWidth);
        if (item && isAvailabilityType(item->type))
            items.append(item);
    }
    return items;
}

void NewDiscoverData::requestDataSuccessWithResponse(const QVariantMap &reply, qint64 page)
{
    if (m_hooks.stopRefreshing)
        m_hooks.stopRefreshing();
    const std::optional<QVariantList> dictionaries = correctDictArray(reply.value(QStringLiteral("foundListInfos")));
    if (newDiscoverCode(reply) != 0) {
        m_loadingPage = 0;
        QString message = reply.value(QStringLiteral("errMsg")).toString();
        if (message.isEmpty())
            message = KRLocalizedString(QStringLiteral("加载失败"));
        if (m_hooks.showMessage)
            m_hooks.showMessage(message);
        if (page > 1 && m_pageIndex >= page)
            m_pageIndex = page - 1;
        if (m_hooks.setLoadedAll)
            m_hooks.setLoadedAll(false);
        if (m_hooks.listAnswered)
            m_hooks.listAnswered();
        return;
    }
    const bool hadList = reply.value(QStringLiteral("foundListInfos")).typeId() == QMetaType::QVariantList;
    const bool hadDictionaries = dictionaries && !dictionaries->isEmpty();
    const double width = rowWidth();
    const quint64 generation = m_listGeneration;
    std::weak_ptr<int> alive = m_alive;
    Dispatch::async(platform::QueuePriority::High, [this, alive, generation, reply, page, width, hadList, hadDictionaries] {
        const QList<FoundInfoPtr> items = itemsOfReply(reply, width);
        Dispatch::asyncOnMain([this, alive, generation, reply, page, items, hadList, hadDictionaries] {
            // A newer request replaced this one while it was being read.
            if (alive.expired() || generation != m_listGeneration)
                return;
            if (page == 1 && hadList)
                cacheData(reply, kListDataKey);
            mergeFoundPage(page, items, hadList, hadDictionaries);
        });
    });
}

void NewDiscoverData::mergeFoundPage(qint64 page, const QList<FoundInfoPtr> &items, bool replyHadList,
                                     bool replyHadDictionaries)
{
    m_loadingPage = 0;
    if (page == 1 && replyHadList)
        m_foundList.clear();
    for (const FoundInfoPtr &item : items) {
        bool repeated = false;
        for (const FoundInfoPtr &existing : std::as_const(m_foundList))
            if (isSameFoundInfo(*existing, *item)) {
                repeated = true;
                break;
            }
        if (!repeated)
            m_foundList.append(item);
    }
    if (m_hooks.setLoadedAll)
        m_hooks.setLoadedAll(!replyHadDictionaries && page != 1);
    reloadTable();
    if (m_hooks.listAnswered)
        m_hooks.listAnswered();
}

void NewDiscoverData::loadDiscoverListData(const QVariant &reply)
{
    const QVariantMap map = reply.toMap();
    const double width = rowWidth();
    std::weak_ptr<int> alive = m_alive;
    Dispatch::async(platform::QueuePriority::High, [this, alive, map, width] {
        const QList<FoundInfoPtr> items = itemsOfReply(map, width);
        Dispatch::asyncOnMain([this, alive, items] {
            if (alive.expired())
                return;
            m_foundList.append(items);
            reloadTable();
        });
    });
}

std::optional<QVariantList> NewDiscoverData::correctDictArray(const QVariant &list)
{
    if (list.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QVariantList dictionaries;
    for (const QVariant &element : list.toList())
        if (element.typeId() == QMetaType::QVariantMap)
            dictionaries.append(element);
    return dictionaries;
}

bool NewDiscoverData::isAvailabilityType(qint64 type)
{
    return type == FoundTypeOuting || type == FoundTypeTrack || type == FoundTypeMall || type == FoundTypeDynamic
           || type == FoundTypeArticle;
}

bool NewDiscoverData::isSameFoundInfo(const FoundInfo &existing, const FoundInfo &added)
{
    if (existing.type != added.type)
        return false;
    switch (existing.type) {
    case FoundTypeDynamic: {
        const auto a = existing.payload<FoundDynamicInfo>();
        const auto b = added.payload<FoundDynamicInfo>();
        const qint64 id = a && a->dynamicInfo ? a->dynamicInfo->dynamicId : 0;
        return id != 0 && b && b->dynamicInfo && b->dynamicInfo->dynamicId == id;
    }
    case FoundTypeTrack: {
        const auto a = existing.payload<FoundTrackInfo>();
        const auto b = added.payload<FoundTrackInfo>();
        return a && b && a->trackId != 0 && a->trackId == b->trackId;
    }
    case FoundTypeOuting: {
        const auto a = existing.payload<FoundActivityInfo>();
        const auto b = added.payload<FoundActivityInfo>();
        const qint64 id = a && a->activityBaseInfo ? a->activityBaseInfo->activityID : 0;
        return id != 0 && b && b->activityBaseInfo && b->activityBaseInfo->activityID == id;
    }
    default:
        // Shop items and articles are never merged away.
        return false;
    }
}

// ---- banners

void NewDiscoverData::getActivityScrolList(TrackAssistObject &, const std::optional<QList<BannerInfo>> &,
                                           const NetworkAssistResponse &response)
{
    if (response.error())
        return;
    cacheData(response.jsonObject(), kScrollDataKey);
    loadBannerData(response.jsonObject());
}

void NewDiscoverData::loadBannerData(const QVariant &reply)
{
    QList<BannerInfo> banners;
    for (const QVariant &element : reply.toMap().value(QStringLiteral("ActivityScrollSimpleInfo")).toList())
        if (element.typeId() == QMetaType::QVariantMap)
            banners.append(BannerInfo::initWithDictionary(element.toMap()));
    m_bannerList = banners;
    if (m_hooks.reloadBanners)
        m_hooks.reloadBanners();
}

// ---- the cache file

QString NewDiscoverData::cacheFilePath()
{
    return QDir(LocalFileManager::cacheFolderPath()).filePath(QStringLiteral("cache/discover.cache"));
}

std::optional<QVariantMap> NewDiscoverData::loadCachedData()
{
    const QString path = cacheFilePath();
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const std::optional<QVariant> root = platform::KeyedArchiver::unarchiveObjectWithFile(path);
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return root->toMap();
}

void NewDiscoverData::cacheData(const QVariant &value, const QString &key)
{
    Dispatch::async(platform::QueuePriority::Low, [value, key] {
        // Each write reads, changes and writes the whole file, so the entries never lose
        // each other.
        QMutexLocker locker(&newDiscoverCacheLock());
        ArchiverHelper::replaceEntryInFile(cacheFilePath(), key, value);
    });
}
