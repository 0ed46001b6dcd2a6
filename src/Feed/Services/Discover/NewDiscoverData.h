#pragma once

#include "Core/Network/HQHTTPRequestOperation.h"
#include "Feed/Services/Model/DynamicBaseInfo.h"
#include "Feed/Services/Model/FoundInfo.h"
#include "Tracks/Services/Cloud/CloudTrackRecords.h"
#include "Tracks/Services/Cloud/TrackAssistObject.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class HttpClientEngine;

// What the discover tab shows, without its widgets: the banners, the featured posts and the
// paged discover list of outings, tracks, shop items, posts and articles, the cache that shows
// them at once on the next launch, and the heartbeat count behind the 30-minute refresh.
// Replies are turned into items off the main thread and merged on it in one step.
class NewDiscoverData : public QObject, public TrackAssistObjectDelegate
{
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 10;
    static constexpr qint64 kRefreshTicks = 1800;
    static inline const QString kScrollDataKey = QStringLiteral("DiscoverScrollData");
    static inline const QString kWonderfulListDataKey = QStringLiteral("DiscoverWonderfulListData");
    static inline const QString kListDataKey = QStringLiteral("DiscoverListData");
    static inline const QString kWonderfulPath = QStringLiteral("dynamic/recommandDynamicList");
    static inline const QString kFoundListPath = QStringLiteral("outing/reqFoundList");

    // What the data asks of its screen; every hook may be left empty.
    struct Hooks
    {
        std::function<void()> reloadTable;
        std::function<void()> reloadBanners;
        std::function<void(const QString &message)> showMessage;
        std::function<void()> stopRefreshing;
        // The load-more footer: everything loaded, or more pages may follow.
        std::function<void(bool loadedAll)> setLoadedAll;
        // Any discover-list answer, good or not.
        std::function<void()> listAnswered;
        // The width the rows are laid out at.
        std::function<double()> rowWidth;
    };

    explicit NewDiscoverData(Hooks hooks, QObject *parent = nullptr);
    ~NewDiscoverData() override;

    const QList<BannerInfo> &bannerList() const { return m_bannerList; }
    QList<DynamicBaseInfoPtr> &wonderfulList() { return m_wonderfulList; }
    const QList<DynamicBaseInfoPtr> &wonderfulList() const { return m_wonderfulList; }
    QList<FoundInfoPtr> &foundList() { return m_foundList; }
    const QList<FoundInfoPtr> &foundList() const { return m_foundList; }
    qint64 pageIndex() const { return m_pageIndex; }
    qint64 timeCount() const { return m_timeCount; }
    bool hasSetupDataAndViews() const { return m_hasSetupDataAndViews; }
    void setHasSetupDataAndViews(bool done) { m_hasSetupDataAndViews = done; }
    // The page whose request runs now, 0 when none.
    qint64 loadingPage() const { return m_loadingPage; }

    // The cache first, then the three requests.
    void setupData();
    // Nothing before the screen was set up; else all three sets from the server, page 1.
    void refreshData();
    void requestRecommandDynamic();
    void requestDataWithIndex(qint64 page);
    void loadMoreData();
    // One heartbeat tick, counted up to kRefreshTicks.
    void timeBeatHotificationHandle();
    // On each appearance: true (and the count starts again) once kRefreshTicks were counted.
    bool takeRefreshDue();

    // The featured posts' authentication: user 0 and no auth code while logged out.
    static QVariantMap wonderfulParameters();
    // The parameters of one discover-list page (no "userId" while logged out).
    static QVariantMap foundListParameters(qint64 page);
    // None for none; else only the dictionaries, in order.
    static std::optional<QVariantList> correctDictArray(const QVariant &list);
    static bool isAvailabilityType(qint64 type);
    static bool isSameFoundInfo(const FoundInfo &existing, const FoundInfo &added);
    // The dictionaries of a reply's "foundListInfos" as items of the kinds shown; any thread.
    static QList<FoundInfoPtr> itemsOfReply(const QVariantMap &reply, double rowWidth);

    // A delivered discover-list reply (errCode, errMsg, foundListInfos) for a page.
    void requestDataSuccessWithResponse(const QVariantMap &reply, qint64 page);
    // The discover-list request of a page got no reply.
    void requestDataFailed(qint64 page);
    // The main-thread step of a good page: items already parsed.
    void mergeFoundPage(qint64 page, const QList<FoundInfoPtr> &items, bool replyHadList, bool replyHadDictionaries);

    void loadBannerData(const QVariant &reply);
    void loadWonderfulListData(const QVariant &reply);
    void loadDiscoverListData(const QVariant &reply);

    // "cache/discover.cache" in the caches folder.
    static QString cacheFilePath();
    static std::optional<QVariantMap> loadCachedData();
    // Rewrites the whole dictionary on a low-priority queue under one lock; an invalid or
    // null value removes the key.
    static void cacheData(const QVariant &value, const QString &key);

    void getActivityScrolList(TrackAssistObject &, const std::optional<QList<BannerInfo>> &,
                              const NetworkAssistResponse &response) override;

private:
    void wonderfulReplied(const QVariant &reply, bool success);
    double rowWidth() const;
    void reloadTable();
    HttpClientEngine &httpClient();
    TrackAssistObject &trackAssistObject();

    Hooks m_hooks;
    QList<BannerInfo> m_bannerList;
    QList<DynamicBaseInfoPtr> m_wonderfulList;
    QList<FoundInfoPtr> m_foundList;
    qint64 m_pageIndex = 0;
    qint64 m_timeCount = 0;
    qint64 m_loadingPage = 0;
    bool m_hasSetupDataAndViews = false;
    // A newer page request makes an older answer, still being parsed, count for nothing.
    quint64 m_listGeneration = 0;
    std::unique_ptr<HttpClientEngine> m_httpClient;
    std::unique_ptr<TrackAssistObject> m_trackAssistObject;
    std::weak_ptr<HQHTTPRequestOperation> m_operation;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
