/*
 * Finds out whether a track whose upload was never answered reached the server after all, so that
 * the caller can avoid posting it twice. Store ids of sent posts are kept in the user defaults
 * from postSent() until postAnswered(). find() looks for such a track on the first page of the
 * user's cloud list and reports its cloud id, or that it is absent, or that the list could not be
 * had. The lookup leaves the stored ids as they are.
 */
#include "Tracks/Backup/UploadedTrackLookup.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Tracks/Backup/BackupLogging.h"
#include "Tracks/Cloud/CloudTrackInfo.h"

#include <cmath>

namespace {

const QString kUnansweredPostsKey = QStringLiteral("trackPostsAwaitingAnswer");
// The newest page of the user's list, newest first: a track posted a moment ago is on it.
constexpr qint16 kPageSize = 24;
constexpr qint8 kNewestFirst = 0;

QStringList unansweredPosts()
{
    QStringList ids;
    for (const QVariant &id : platform::UserDefaults::standardUserDefaults().arrayForKey(kUnansweredPostsKey))
        ids << id.toString();
    return ids;
}

void storeUnansweredPosts(const QStringList &ids)
{
    platform::UserDefaults::standardUserDefaults().setObject(ids.isEmpty() ? QVariant() : QVariant(ids),
                                                             kUnansweredPostsKey);
}

} // namespace

// Tracks with a cloud id need no entry, and those without a store id could not be found again. An
// id already held is not added twice.
void UploadedTrackLookup::postSent(const KorvaTrackInfoPtr &info)
{
    if (!info || info->storeID().isEmpty() || info->trackId() > 0)
        return;
    QStringList ids = unansweredPosts();
    if (ids.contains(info->storeID()))
        return;
    ids << info->storeID();
    storeUnansweredPosts(ids);
}

void UploadedTrackLookup::postAnswered(const KorvaTrackInfoPtr &info)
{
    if (!info)
        return;
    // The defaults are written only if the id was really in the list.
    QStringList ids = unansweredPosts();
    if (ids.removeAll(info->storeID()) > 0)
        storeUnansweredPosts(ids);
}

bool UploadedTrackLookup::mayHaveArrived(const KorvaTrackInfoPtr &info)
{
    return info && info->trackId() <= 0 && !info->storeID().isEmpty() && unansweredPosts().contains(info->storeID());
}

// Name, length and start time must all agree, as the cloud entry is not compared by store id.
bool UploadedTrackLookup::isSameTrack(const KorvaTrackInfo &local, const KorvaTrackInfo &cloud)
{
    if (cloud.trackId() <= 0 || cloud.trackName() != local.trackName())
        return false;
    // The server keeps whole metres and whole seconds.
    const double metres = local.totalMileage();
    // The tolerance is one percent but at least one metre: 50 m allows 1 m, 5,000 m allows 50 m.
    if (std::abs(cloud.totalMileage() - metres) > std::max(1.0, metres * 0.01))
        return false;
    // A local start that is invalid or at the epoch is no evidence, so name and length decide
    // alone.
    const bool timed = local.startTime().isValid() && local.startTime().toSecsSinceEpoch() > 0;
    return !timed || (cloud.startTime().isValid() && cloud.startTime().toSecsSinceEpoch() == local.startTime().toSecsSinceEpoch());
}

void UploadedTrackLookup::find(const KorvaTrackInfoPtr &info, Completion completion)
{
    if (!mayHaveArrived(info)) {
        // Answered through the main queue, so the completion does not run inside find() here
        // either. With no post outstanding the answer is known and holds no id.
        platform::Dispatch::asyncOnMain([completion] {
            if (completion)
                completion(Answer{std::nullopt, true});
        });
        return;
    }
    // Owns itself until the list answers.
    auto *lookup = new UploadedTrackLookup(info, std::move(completion));
    lookup->m_assist->getMyTrackCloudWithPageInfo(pageinfoWithPageIndex(1, kPageSize), 0, kNewestFirst);
}

UploadedTrackLookup::UploadedTrackLookup(const KorvaTrackInfoPtr &info, Completion completion)
    : m_info(info)
    , m_completion(std::move(completion))
    , m_assist(std::make_unique<TrackAssistObject>(this))
{
}

void UploadedTrackLookup::getMyCloudTracks(TrackAssistObject &, const std::optional<CloudTrackList> &tracks,
                                           const NetworkAssistResponse &response)
{
    Answer answer;
    if (!response.error() && tracks) {
        answer.known = true;
        for (const KorvaTrackInfoPtr &cloud : *tracks) {
            if (cloud && isSameTrack(*m_info, *cloud)) {
                answer.trackId = cloud->trackId();
                break;
            }
        }
        qCInfo(lcTrackBackup).noquote() << "an unanswered post of track row" << m_info->storeID()
                                        << (answer.trackId ? "had arrived" : "had not arrived");
    } else {
        qCInfo(lcTrackBackup).noquote() << "the cloud list could not be had for track row" << m_info->storeID();
    }
    if (m_completion)
        m_completion(answer);
    // Deferred because this runs inside a call from m_assist, which the lookup owns and would
    // destroy with itself.
    deleteLater();
}
