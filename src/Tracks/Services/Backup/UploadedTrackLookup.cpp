#include "Tracks/Services/Backup/UploadedTrackLookup.h"

#include "Core/Network/RetryRecords.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Tracks/Services/Backup/BackupLogging.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"

#include <cmath>

namespace {

// The first post of a row's track, kept across launches.
UnansweredPosts &unansweredPosts()
{
    static UnansweredPosts posts(QStringLiteral("trackPostsAwaitingAnswerSince"));
    return posts;
}
// Rows an earlier version remembered without a time: their list is searched whole.
const QString kUntimedPostsKey = QStringLiteral("trackPostsAwaitingAnswer");
// The user's list, newest first, a page at a time.
constexpr qint16 kPageSize = 24;
constexpr qint8 kNewestFirst = 0;
// The server's clock and ours differ a little.
constexpr qint64 kClockSlackMs = 10 * 60 * 1000;

QStringList untimedPosts()
{
    QStringList ids;
    for (const QVariant &id : platform::UserDefaults::standardUserDefaults().arrayForKey(kUntimedPostsKey))
        ids << id.toString();
    return ids;
}

void forgetUntimedPost(const QString &id)
{
    QStringList ids = untimedPosts();
    if (ids.removeAll(id) > 0)
        platform::UserDefaults::standardUserDefaults().setObject(ids.isEmpty() ? QVariant() : QVariant(ids), kUntimedPostsKey);
}

// When the server recorded a track of its list, in milliseconds; 0 when it does not say.
qint64 recordedAtMs(const KorvaTrackInfo &cloud)
{
    const qint64 value = CloudTrackInfo::recordTime(cloud);
    return value > 100000000000LL ? value : value * 1000;
}

} // namespace

bool UploadedTrackLookup::postSent(const KorvaTrackInfoPtr &info)
{
    if (!info || info->storeID().isEmpty() || info->trackId() > 0)
        return true;
    return unansweredPosts().sent(info->storeID());
}

void UploadedTrackLookup::postAnswered(const KorvaTrackInfoPtr &info)
{
    if (!info)
        return;
    unansweredPosts().answered(info->storeID());
    forgetUntimedPost(info->storeID());
}

bool UploadedTrackLookup::mayHaveArrived(const KorvaTrackInfoPtr &info)
{
    return info && info->trackId() <= 0 && !info->storeID().isEmpty()
           && (unansweredPosts().firstSent(info->storeID()) || untimedPosts().contains(info->storeID()));
}

// The name is not compared: the server may shorten it, or the track be renamed elsewhere.
bool UploadedTrackLookup::isSameTrack(const KorvaTrackInfo &local, const KorvaTrackInfo &cloud)
{
    if (cloud.trackId() <= 0)
        return false;
    // The server keeps whole metres and whole seconds.
    const double metres = local.totalMileage();
    if (std::abs(cloud.totalMileage() - metres) > std::max(1.0, metres * 0.01))
        return false;
    const bool timed = local.startTime().isValid() && local.startTime().toSecsSinceEpoch() > 0;
    return !timed || (cloud.startTime().isValid() && cloud.startTime().toSecsSinceEpoch() == local.startTime().toSecsSinceEpoch());
}

void UploadedTrackLookup::find(const KorvaTrackInfoPtr &info, Completion completion)
{
    if (!mayHaveArrived(info)) {
        platform::Dispatch::asyncOnMain([completion] {
            if (completion)
                completion(Answer{std::nullopt, true});
        });
        return;
    }
    // Owns itself until the list answers.
    auto *lookup = new UploadedTrackLookup(info, std::move(completion));
    const std::optional<QDateTime> first = unansweredPosts().firstSent(info->storeID());
    lookup->m_sinceMs = first ? first->toMSecsSinceEpoch() - kClockSlackMs : 0;
    lookup->requestPage();
}

UploadedTrackLookup::UploadedTrackLookup(const KorvaTrackInfoPtr &info, Completion completion)
    : m_info(info)
    , m_completion(std::move(completion))
    , m_assist(std::make_unique<TrackAssistObject>(this))
{
}

void UploadedTrackLookup::requestPage()
{
    ++m_page;
    m_assist->getMyTrackCloudWithPageInfo(pageinfoWithPageIndex(m_page, kPageSize), 0, kNewestFirst);
}

void UploadedTrackLookup::getMyCloudTracks(TrackAssistObject &, const std::optional<CloudTrackList> &tracks,
                                           const NetworkAssistResponse &response)
{
    if (response.error() || !tracks) {
        qCInfo(lcTrackBackup).noquote() << "the cloud list could not be had for track row" << m_info->storeID();
        answer(Answer{});
        return;
    }
    bool older = false;
    for (const KorvaTrackInfoPtr &cloud : *tracks) {
        if (!cloud)
            continue;
        if (isSameTrack(*m_info, *cloud)) {
            qCInfo(lcTrackBackup).noquote() << "an unanswered post of track row" << m_info->storeID() << "had arrived";
            answer(Answer{cloud->trackId(), true});
            return;
        }
        const qint64 recorded = recordedAtMs(*cloud);
        older = older || (recorded > 0 && recorded < m_sinceMs);
    }
    // Every track the post could have made is newer than the first post: a short page, or
    // one that reaches back before it, ends the search.
    if (tracks->size() < kPageSize || older) {
        qCInfo(lcTrackBackup).noquote() << "an unanswered post of track row" << m_info->storeID() << "had not arrived";
        answer(Answer{std::nullopt, true});
        return;
    }
    requestPage();
}

void UploadedTrackLookup::answer(const Answer &answer)
{
    if (m_completion)
        m_completion(answer);
    deleteLater();
}
