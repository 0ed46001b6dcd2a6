#include "Profile/Logic/UserLists/QXCustomerSamplelistLogic.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Platform/Foundation/Localization.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <algorithm>

QXCustomerSamplelistLogic::QXCustomerSamplelistLogic(qint64 customerId, int pageType)
    : m_customerId(customerId), m_pageType(std::clamp(pageType, int(Tracks), int(PublishedOutings)))
{
}

QString QXCustomerSamplelistLogic::title() const
{
    switch (m_pageType) {
    case Tracks: return KRLocalizedString(QStringLiteral("Ta的轨迹"));
    case Albums: return KRLocalizedString(QStringLiteral("Ta的专辑"));
    default: return {};
    }
}

QString QXCustomerSamplelistLogic::emptyText() const
{
    if (m_failureText)
        return *m_failureText;
    switch (m_pageType) {
    case Tracks: return KRLocalizedString(QStringLiteral("Ta还没有上传轨迹"));
    case Albums: return KRLocalizedString(QStringLiteral("Ta还没有创建专辑"));
    case JoinedOutings: return KRLocalizedString(QStringLiteral("Ta还没有参加任何活动"));
    default: return KRLocalizedString(QStringLiteral("Ta还没有发布任何活动"));
    }
}

QString QXCustomerSamplelistLogic::path() const
{
    switch (m_pageType) {
    case Tracks: return QStringLiteral("trackList");
    case Albums: return QStringLiteral("trackAlbumList");
    default: return QStringLiteral("outing/customerOutingBerifInfoList");
    }
}

QString QXCustomerSamplelistLogic::listKey() const
{
    switch (m_pageType) {
    case Tracks: return QStringLiteral("TrackSimpleInfo");
    case Albums: return QStringLiteral("albums");
    default: return QStringLiteral("outingInfos");
    }
}

QVariantMap QXCustomerSamplelistLogic::parameters(quint64 page) const
{
    QVariantMap parameters;
    switch (m_pageType) {
    case Tracks:
        parameters = {{QStringLiteral("type"), 2}, {QStringLiteral("id"), m_customerId}, {QStringLiteral("cmdVer"), 1}};
        break;
    case Albums:
        parameters = {{QStringLiteral("type"), 1}, {QStringLiteral("uid"), m_customerId}};
        break;
    default:
        parameters = {{QStringLiteral("type"), m_pageType == JoinedOutings ? 0 : 1},
                      {QStringLiteral("customerId"), m_customerId}};
        break;
    }
    parameters.insert(QStringLiteral("currPageIndex"), page);
    parameters.insert(QStringLiteral("pageSize"), kPageSize);
    return parameters;
}

quint64 QXCustomerSamplelistLogic::beginRefresh()
{
    m_pageIndex = 1;
    return m_pageIndex;
}

quint64 QXCustomerSamplelistLogic::beginLoadMore()
{
    m_pageIndex = m_loadedPage + 1;
    return m_pageIndex;
}

QXCustomerSamplelistLogic::Outcome QXCustomerSamplelistLogic::pageReplied(quint64 page, const QVariant &reply,
                                                                          bool transportOk)
{
    // Only the page asked last counts: an older load a refresh replaced must not append.
    if (page != m_pageIndex)
        return {};
    const auto failed = [this, page](const QString &text) {
        m_failureText = text;
        m_pageIndex = m_loadedPage;
        Outcome outcome;
        outcome.reload = true; // an empty list now shows the failure
        outcome.message = text;
        if (page > 1)
            outcome.loadedAll = false; // the footer asks the same page again
        return outcome;
    };
    if (!transportOk || reply.typeId() != QMetaType::QVariantMap)
        return failed(KRLocalizedString(QStringLiteral("网络连接失败，请检查网络")));
    const QVariantMap map = reply.toMap();
    if (const qint32 code = intValueForKey(map, QStringLiteral("errCode")); code != 0) {
        const QString text = stringForKey(map, QStringLiteral("errMsg"));
        return failed(text.isEmpty() ? KRLocalizedString(QStringLiteral("加载失败")) : text);
    }

    m_failureText.reset();
    if (page == 1)
        m_entries.clear();
    int received = 0;
    for (const QVariant &item : map.value(listKey()).toList()) {
        ++received;
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        if (std::optional<Entry> entry = entryOf(item.toMap()))
            m_entries.append(std::move(*entry));
    }
    m_loadedPage = page;
    Outcome outcome;
    outcome.reload = true;
    outcome.loadedAll = received < kPageSize;
    return outcome;
}

std::optional<QXCustomerSamplelistLogic::Entry> QXCustomerSamplelistLogic::entryOf(const QVariantMap &dictionary) const
{
    switch (m_pageType) {
    case Tracks:
        if (KorvaTrackInfoPtr track = CloudTrackInfo::initWithDictionary(dictionary))
            return Entry(std::move(track));
        return std::nullopt;
    case Albums:
        if (TrackAlbumDataPtr album = TrackAlbumData::initWithDictionary(dictionary))
            return Entry(std::move(album));
        return std::nullopt;
    default:
        if (KRActivityBaseInfoPtr outing = KRActivityBaseInfo::initWithDictionary(dictionary))
            return Entry(std::move(outing));
        return std::nullopt;
    }
}

bool QXCustomerSamplelistLogic::albumLikeChanged(qint32 type, qint64 albumId)
{
    if (type != 1 && type != 2)
        return false;
    for (const Entry &entry : std::as_const(m_entries)) {
        const auto *album = std::get_if<TrackAlbumDataPtr>(&entry);
        if (!album || !*album || (*album)->albumId != albumId)
            continue;
        // Never below zero, whatever order the reports come in.
        (*album)->likeCount = std::max(0, (*album)->likeCount + (type == 1 ? 1 : -1));
        return true;
    }
    return false;
}
