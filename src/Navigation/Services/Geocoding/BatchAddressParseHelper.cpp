/*
 * Spreads the naming of many tracks over a limited number of AddressParseHelper objects.
 * batchParseWithTrackInfo filters a request, then starts it or puts it in the waiting list; each
 * helper's callback leads to completed, which runs the stored callbacks, starts a waiting track
 * and drops the shared instance when both lists are empty. Attempt times are held apart from the
 * instance, so they still apply to the next burst. The object must be owned by a shared_ptr,
 * because start and completed take weak and shared pointers to it.
 */
#include "Navigation/Services/Geocoding/BatchAddressParseHelper.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"

#include <QHash>

namespace {

struct SharedBatch
{
    std::shared_ptr<BatchAddressParseHelper> instance;
};

// Tracks whose last naming left an end unnamed, with when it ended. Outlives the batch
// instance, which goes with every burst.
struct NamingAttempt
{
    std::weak_ptr<KorvaTrackInfo> track; // tells a track not in the store from a later one at its address
    QDateTime endedAt;
};
using NamingAttempts = QHash<QString, NamingAttempt>;

NamingAttempts &attempts()
{
    return platform::Shared<NamingAttempts>::instance();
}

// Stored tracks are keyed by store id, others by memory address: an unsaved track at address 0x5f0
// gets "object:5f0".
QString attemptKey(const KorvaTrackInfoPtr &track)
{
    if (!track->storeID().isEmpty())
        return track->storeID();
    return QStringLiteral("object:%1").arg(quintptr(track.get()), 0, 16);
}

SharedBatch &holder()
{
    return platform::Shared<SharedBatch>::instance();
}

} // namespace

BatchAddressParseHelper &BatchAddressParseHelper::shareBatchAddressParseHelper()
{
    // Do not keep the returned reference: the instance is released when its work drains, and a
    // later call creates another.
    if (!holder().instance)
        holder().instance = std::make_shared<BatchAddressParseHelper>();
    return *holder().instance;
}

void BatchAddressParseHelper::clearSharedInstance()
{
    holder().instance.reset();
}

bool BatchAddressParseHelper::hasSharedInstance()
{
    return platform::Shared<SharedBatch>::exists() && holder().instance;
}

bool BatchAddressParseHelper::contains(const KorvaTrackInfoPtr &track) const
{
    const auto same = [&track](const KorvaTrackInfoPtr &other) { return other && other->isEqual(track.get()); };
    if (std::any_of(m_parseArr.cbegin(), m_parseArr.cend(), same))
        return true;
    return m_waitArr && std::any_of(m_waitArr->cbegin(), m_waitArr->cend(), same);
}

bool BatchAddressParseHelper::triedRecently(const KorvaTrackInfoPtr &track)
{
    const auto found = attempts().constFind(attemptKey(track));
    if (found == attempts().cend())
        return false;
    // For an address key, an expired weak pointer locks to null and differs from the track, so a
    // new track at a reused address is not held back.
    if (track->storeID().isEmpty() && found->track.lock() != track)
        return false;
    // An attempt that ended 1799 seconds ago still blocks the track; at 1800 seconds it may be
    // asked again.
    return found->endedAt.secsTo(platform::Clock::now()) < kRetryAfterSeconds;
}

void BatchAddressParseHelper::rememberAttempt(const KorvaTrackInfoPtr &track)
{
    if (!track)
        return;
    const QString key = attemptKey(track);
    // Full success forgets the track; otherwise the waiting period restarts from now, the end of
    // this attempt.
    if (AddressParseHelper::isStartResolved(*track) && AddressParseHelper::isEndResolved(*track))
        attempts().remove(key);
    else
        attempts().insert(key, {track, platform::Clock::now()});
}

void BatchAddressParseHelper::batchParseWithTrackInfo(const KorvaTrackInfoPtr &track, AddressParseHelper::ParseBlock block)
{
    if (!track || contains(track) || triedRecently(track))
        return;
    Callers callers{track, {}};
    if (block)
        callers.blocks.append(std::move(block));
    // Stored before start is called, since a helper can finish synchronously and completed then
    // looks for the callbacks here.
    m_callers.append(std::move(callers));
    // With 11 tracks in progress, the twelfth waits.
    if (m_parseArr.size() >= kMaxParsing) {
        if (!m_waitArr)
            m_waitArr = QList<KorvaTrackInfoPtr>();
        m_waitArr->append(track);
        return;
    }
    start(track);
}

void BatchAddressParseHelper::start(const KorvaTrackInfoPtr &track)
{
    m_parseArr.append(track);
    auto helper = std::make_shared<AddressParseHelper>();
    // Both lists must hold the track before parsing begins, because completed may run inside the
    // call below and removes it from them.
    m_helpers.append({track, helper});
    // A weak pointer avoids an ownership cycle, as this object owns the helper and the helper owns
    // the callback.
    std::weak_ptr<BatchAddressParseHelper> weak = weak_from_this();
    helper->parseAddressWithCoordinate(track, [weak, track](const KorvaTrackInfoPtr &) {
        if (const auto self = weak.lock())
            self->completed(track);
    });
}

QList<AddressParseHelper::ParseBlock> BatchAddressParseHelper::takeBlocks(const KorvaTrackInfoPtr &track)
{
    for (qsizetype i = 0; i < m_callers.size(); ++i) {
        if (m_callers.at(i).track == track)
            return m_callers.takeAt(i).blocks;
    }
    return {};
}

void BatchAddressParseHelper::completed(const KorvaTrackInfoPtr &track)
{
    // A caller's callback may clear the shared instance, so this reference keeps the object valid
    // until the end of the method.
    const auto keepAlive = shared_from_this();
    std::shared_ptr<AddressParseHelper> helper;
    for (qsizetype i = 0; i < m_helpers.size(); ++i) {
        if (m_helpers.at(i).first == track) {
            helper = m_helpers.takeAt(i).second;
            break;
        }
    }
    // The place is freed and the attempt recorded before callbacks run, so one that queues another
    // track can use the place, and one that queues this track again while an end is unnamed is
    // refused.
    m_parseArr.removeAll(track);
    rememberAttempt(track);
    // Each caller of this track, and only they: a waiting track keeps its own callers.
    for (const AddressParseHelper::ParseBlock &block : takeBlocks(track)) {
        if (block)
            block(track);
    }
    // The freed place goes to the first waiting track that may be tried (one tried a moment
    // ago is passed over, with its callers).
    while (m_waitArr && !m_waitArr->isEmpty() && m_parseArr.size() < kMaxParsing) {
        const KorvaTrackInfoPtr next = m_waitArr->takeFirst();
        if (triedRecently(next)) {
            takeBlocks(next);
            continue;
        }
        start(next);
        break;
    }
    // The pointer check keeps an instance that was already replaced from releasing its successor.
    if (m_parseArr.isEmpty() && (!m_waitArr || m_waitArr->isEmpty()) && holder().instance.get() == this)
        clearSharedInstance();
    // The naming object is still on the stack of its own callback: release it afterwards.
    if (helper)
        platform::Dispatch::asyncOnMain([helper] {});
}
