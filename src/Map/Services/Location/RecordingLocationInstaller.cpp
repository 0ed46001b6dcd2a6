/*
 * Fills the recorder's link with functions that forward to the shared location service and the
 * notification centre, so that the recorder gets status, fixes, headings and movement through the
 * link. The functions look the service up when they are called, not at installation. Observers are
 * registered per kind of event, and stopObservingFixes ends two of those kinds together: fixes and
 * moving status.
 */
#include "Map/Services/Location/RecordingLocationInstaller.h"

#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Tracks/Services/Recording/RecordingLocationLink.h"

#include <QPointer>

// The recorder reads the service's codes as they are.
static_assert(quint32(RecordingLocationLink::Located) == KRLocationStatusLocated);
static_assert(quint32(RecordingLocationLink::Locating) == KRLocationStatusLocating);
static_assert(quint32(RecordingLocationLink::ServicesOff) == KRLocationStatusServicesOff);
static_assert(quint32(RecordingLocationLink::NotAllowed) == KRLocationStatusNotAllowed);
static_assert(quint32(RecordingLocationLink::Failed) == KRLocationStatusFailed);

void installRecordingLocationLink()
{
    using platform::Notification;
    using platform::NotificationCenter;

    RecordingLocationLink &link = RecordingLocationLink::shared();
    // Handed over without a mapping, which holds only as long as the assertions above do.
    link.status = [] { return KRLocationService::sharedService().status(); };
    link.currentLocation = [] { return KRLocationService::sharedService().userLocation()->location(); };
    link.isMoving = [] { return KRLocationService::sharedService().userLocation()->isMoving(); };
    link.warnUnlessUsable = [](const QString &message) {
        KRLocationService::sharedService().makeSureLocationServiceCanUseWithWarning(true, message);
    };

    link.observeStatus = [](QObject *observer, std::function<void()> changed) {
        // Registered without a sender, unlike the fixes below, which are bound to the shared
        // service.
        NotificationCenter::defaultCenter().addObserver(observer, kKRDidLocationServiceStatuChangedNote, nullptr,
                                                        [changed](const Notification &) { changed(); });
    };
    link.observeHeadings = [](QObject *observer, std::function<void(const platform::Heading &)> heading) {
        NotificationCenter::defaultCenter().observe<HeadingDidUpdateNote>(
            observer, [heading](const HeadingDidUpdateNote &note) { heading(note.heading); });
    };
    link.observeFixes = [](QObject *observer, std::function<void(const std::optional<platform::Location> &)> fix) {
        NotificationCenter::defaultCenter().observe<LocationDidUpdateNote>(
            observer, &KRLocationService::sharedService(), [fix](const LocationDidUpdateNote &note) { fix(note.location); });
    };
    link.observeMovingStatus = [](QObject *observer, std::function<void(bool)> changed) {
        // The user object is both the sender to listen to and the state to read. It is held
        // weakly, so the stored handler does not rely on it living on; once it is gone the
        // recorder is told "not moving".
        QPointer<KRUserLocation> user = KRLocationService::sharedService().userLocation();
        NotificationCenter::defaultCenter().addObserver(observer, kKRUserLocationMovingStatusChangedNotification, user.data(),
                                                        [user, changed](const Notification &) {
            // The notification is posted after the flag is set, so this reads the new value.
            changed(user && user->isMoving());
        });
    };
    link.stopObservingFixes = [](QObject *observer) {
        // Status and heading observers stay registered. The name and sender given here have to
        // match those used when observing, so a changed sender in observeFixes or
        // observeMovingStatus has to be changed here too.
        KRLocationService &service = KRLocationService::sharedService();
        NotificationCenter &center = NotificationCenter::defaultCenter();
        center.removeObserver(observer, KRDidUpdateLocationNote, &service);
        center.removeObserver(observer, kKRUserLocationMovingStatusChangedNotification, service.userLocation());
    };
}
