/*
 * Feeds waiting places to the geocoder one after another. A request joins a waiting place or adds
 * one, schedule sets a timer, pump starts the lookup, and finish stores the answer and schedules
 * the next. m_scheduled allows one timer and m_busy one lookup, so schedule may be called freely
 * after any change. Points are held weakly, so waiting here does not keep them alive.
 */
#include "Points/Services/Model/InterestPointAddressQueue.h"

#include "Base/Lifecycle/DeclaredLinks.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"

#include <cmath>

using platform::Dispatch;

namespace {

// About a metre: rows of one place share one lookup.
bool samePlace(double lat1, double lon1, double lat2, double lon2)
{
    // In degrees: latitudes 39.900001 and 39.900005 count as one place, 39.90001 and 39.90003 do
    // not.
    return std::abs(lat1 - lat2) < 1e-5 && std::abs(lon1 - lon2) < 1e-5;
}

} // namespace

InterestPointAddressQueue &InterestPointAddressQueue::sharedQueue()
{
    return platform::Shared<InterestPointAddressQueue>::instance();
}

InterestPointAddressQueue::InterestPointAddressQueue() = default;

// The timers capture a bare this, so they must not outlive the queue.
InterestPointAddressQueue::~InterestPointAddressQueue() { Dispatch::cancelAll(&m_context); }

void InterestPointAddressQueue::setGeocoder(Geocoder geocoder)
{
    m_geocoder = std::move(geocoder);
    // Starts the requests that were waiting for a geocoder.
    schedule(0);
}

void InterestPointAddressQueue::requestAddress(const std::shared_ptr<InterestPointData> &point)
{
    if (!point)
        return;
    for (Place &place : m_pending) {
        for (const auto &queued : place.points)
            if (queued.lock() == point)
                return;
        if (samePlace(place.latitude, place.longitude, point->latitude(), point->longitude())) {
            place.points.append(point);
            return;
        }
    }
    m_pending.append(Place{point->latitude(), point->longitude(), {point}});
    schedule(0);
}

void InterestPointAddressQueue::schedule(double delay)
{
    if (m_scheduled || m_busy || m_pending.isEmpty() || !m_geocoder)
        return;
    const double sinceLast = platform::Clock::currentTime() - m_lastStart;
    // If the last lookup started 0.3 s ago and delay is 0, the wait is 0.7 s. The very low initial
    // m_lastStart lets the first lookup start at once.
    const double wait = std::max(delay, kRequestInterval - sinceLast);
    m_scheduled = true;
    Dispatch::after(std::max(wait, 0.0), [this] {
        m_scheduled = false;
        pump();
    }, &m_context);
}

void InterestPointAddressQueue::pump()
{
    if (m_busy || m_pending.isEmpty() || !m_geocoder)
        return;
    // The place leaves the list before its lookup, so a request made meanwhile gets an entry of
    // its own.
    Place place = m_pending.takeFirst();
    bool anyAlive = false;
    for (const auto &point : place.points)
        anyAlive = anyAlive || !point.expired();
    // When all the points are gone the place is skipped; m_lastStart stays as it was, so no
    // interval is spent on it.
    if (!anyAlive) {
        schedule(0);
        return;
    }
    m_busy = true;
    m_lastStart = platform::Clock::currentTime();
    // Tested on the main thread just before finish, since the queue may be destroyed while the
    // answer is on its way.
    std::weak_ptr<int> alive = m_alive;
    m_geocoder(place.latitude, place.longitude, [this, alive, place](const std::optional<QString> &address) {
        Dispatch::runOnMain([this, alive, place, address] {
            if (!alive.expired())
                finish(place, address);
        });
    });
}

void InterestPointAddressQueue::finish(const Place &place, const std::optional<QString> &address)
{
    // Cleared on failure as well, otherwise schedule would refuse every later lookup. A failed
    // place is not queued again here.
    m_busy = false;
    if (address && !address->trimmed().isEmpty()) {
        for (const auto &weak : place.points) {
            InterestPointDataPtr point = weak.lock();
            if (!point)
                continue;
            const QString was = point->locationInfo();
            point->setLocationInfo(*address);
            // A refused address is asked for again when the point is next shown.
            if (point->interestPointID() > 0
                && !KDInterestedPointManager::sharedManager().updateInterestPointLocationInfo(point->interestPointID(), *address))
                point->setLocationInfo(was);
        }
    }
    // The pause counts from the answer: after a lookup of 3 s the next still waits a full
    // interval.
    schedule(kRequestInterval);
}

// Start-up fills it; the launch test checks that it did.
namespace {
const DeclaredLink kGeocoderLink("InterestPointAddressQueue.geocoder",
                                 [] { return InterestPointAddressQueue::sharedQueue().hasGeocoder(); });
} // namespace
