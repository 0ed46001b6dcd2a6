/*
 * Shows the stored splash advertisement if it is due, then prepares the one for a later launch.
 * checkToShow either keeps the completion in m_completion while the splash is up or runs it with
 * nothing, and then starts a wait for the user's position. The first position or the timeout sends
 * the query, and the reply replaces the stored advertisement and has its picture downloaded. A
 * filled m_completion means a caller is still owed an answer, which is why a memory warning during
 * that time sets m_releaseWhenClosed instead of releasing the manager.
 */
#include "Shop/Screens/Ads/AdvertisementManager.h"

#include "Controls/Views/ImageViewRemoteImage.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Window.h"
#include "Shop/Services/Ads/AdsLogging.h"
#include "Shop/Services/Ads/CoreDataAdvertisement.h"
#include "Core/Files/LocalFileManager.h"

// The pop-up view logs to this category as well.
Q_LOGGING_CATEGORY(lcShopAds, "pendari.shop.ads")

using platform::NotificationCenter;

namespace {

// The division drops the fraction, so 1999 ms gives 1. The due check and the stored reply both
// take their time from here and so stay comparable.
qint64 nowInWholeSeconds()
{
    return platform::Clock::currentMSecsSinceEpoch() / 1000;
}

bool pictureIsCached(qint64 fileId)
{
    // An id of 0 stands for no picture and is answered without looking for a file.
    return fileId != 0 && LocalFileManager::hasImageOfID(fileId, NSAdvertisement::kImageSpec);
}

} // namespace

AdvertisementManager::AdvertisementManager()
{
    QPointer<AdvertisementManager> self(this);
    NotificationCenter::defaultCenter().addObserver(this, platform::UIApplicationDidReceiveMemoryWarningNotification,
                                                    nullptr, [self](const platform::Notification &) {
                                                        // The handler moves to the main thread first, and
                                                        // the manager may be gone by the time it runs there,
                                                        // hence the weak pointer.
                                                        platform::Dispatch::runOnMain([self] {
                                                            if (self)
                                                                self->memoryWarning();
                                                        });
                                                    });
}

AdvertisementManager::~AdvertisementManager()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

AdvertisementManager &AdvertisementManager::shareAdvertisementManager()
{
    return platform::Shared<AdvertisementManager>::instance();
}

platform::Shared<AdvertisementManager>::Hold AdvertisementManager::hold()
{
    return platform::Shared<AdvertisementManager>::hold();
}

void AdvertisementManager::releaseSharedInstance()
{
    platform::Shared<AdvertisementManager>::release();
}

AdvertisementManager &AdvertisementManager::checkToShowAdViewWithCompletionBlock(Completion completion)
{
    AdvertisementManager &manager = shareAdvertisementManager();
    manager.checkToShow(std::move(completion));
    return manager;
}

UserInfoAssistObject &AdvertisementManager::userInfoAssistObject()
{
    // Made for the first query and parented to the manager, so both go together.
    if (!m_userInfoAssistObject) {
        m_userInfoAssistObject = new UserInfoAssistObject(this);
        m_userInfoAssistObject->setDelegate(this);
    }
    return *m_userInfoAssistObject;
}

void AdvertisementManager::checkToShow(Completion completion)
{
    // The first call has already gone on to the position wait, so this one returns without
    // starting another.
    if (m_view && m_completion) {
        // One splash at a time: a second caller does not wait for the first one's.
        if (completion)
            completion(std::nullopt);
        return;
    }
    const std::optional<NSAdvertisement> newest = CoreDataAdvertisement::manager()->newestAdvertisement();
    bool shown = false;
    if (newest && newest->isDueAt(nowInWholeSeconds(), pictureIsCached(newest->imgId))) {
        // Handed over before the view is made, so that it is in place whenever the view reports
        // its closing. If no view could be shown it is taken back below and run with nothing.
        m_completion = std::move(completion);
        shown = showAdvertisement(*newest);
        if (!shown)
            completion = std::exchange(m_completion, {});
    }
    // The test of shown comes first because after a showing the local completion has been moved
    // from and says nothing reliable.
    if (!shown && completion)
        completion(std::nullopt);
    waitForLocation();
}

// Taken by value: the count is raised on this copy for the store, while the view keeps the
// advertisement as it was read.
bool AdvertisementManager::showAdvertisement(NSAdvertisement advertisement)
{
    platform::Window *window = platform::Window::keyWindow();
    if (!window) {
        qCInfo(lcShopAds) << "no window for the splash advertisement; the launch goes on";
        return false;
    }
    // On the window above its root screen, so the splash fades out over the main screens
    // that replace the launch screen under it.
    auto *view = new AdvertisementView(QRect(QPoint(0, 0), window->size()), window);
    view->setProperty("pendari-fills-window", true);
    view->setAdvertisement(advertisement);
    view->setDelegate(this);
    view->raise();
    view->show();
    // The window owns the view and the view deletes itself after closing, so this is a weak
    // pointer that turns null on its own.
    m_view = view;

    // A showing counts as soon as the splash is up, however it is closed later. If the store
    // refuses the new count, the splash stays and the failure is logged.
    advertisement.broadcastCount = advertisement.countAfterShowing();
    if (!CoreDataAdvertisement::manager()->updateItem(advertisement))
        qCWarning(lcShopAds) << "the showing of the splash advertisement was not counted";
    return true;
}

void AdvertisementManager::willDismissByOpenWeb(AdvertisementView *, const std::optional<QString> &link)
{
    // Emptied before it is run, so the completion runs once, and a new check made from inside it
    // is not turned away as a second splash.
    const Completion completion = std::exchange(m_completion, {});
    // The completion may release the manager, so the members are read afterwards through this
    // pointer.
    QPointer<AdvertisementManager> self(this);
    if (completion)
        completion(link);
    // A memory warning that came while the splash was up drops the manager now.
    if (self && self->m_releaseWhenClosed)
        releaseSharedInstance();
}

void AdvertisementManager::memoryWarning()
{
    // During the closing fade the completion has already been taken, so the manager can go at once
    // and the view finishes without it.
    if (m_view && !m_view->isClosing() && m_completion) {
        m_releaseWhenClosed = true;
        return;
    }
    releaseSharedInstance();
}

// ---- the next advertisement

void AdvertisementManager::waitForLocation()
{
    // The timer doubles as the sign that a wait is running. The timeout and the position update
    // race, and whichever comes first stops the other through stopWaitingForLocation.
    if (m_locationTimer)
        return; // already waiting
    m_locationTimer = new platform::Timer(this);
    m_locationTimer->start(kLocationWaitSeconds, false, [this] {
        stopWaitingForLocation();
        askForNextAdvertisement(std::nullopt);
    });
    QPointer<AdvertisementManager> self(this);
    m_locationObserver = NotificationCenter::defaultCenter().observe<LocationDidUpdateNote>(
        this, [self](const LocationDidUpdateNote &note) {
            // Copied out here because the note is a reference that may not outlast the handler,
            // while the block can run later.
            const platform::LocationCoordinate2D place = note.location.coordinate();
            platform::Dispatch::runOnMain([self, place] {
                // The timeout or an earlier update may have ended the wait while this block was
                // queued. A cleared timer shows that, and dropping the block keeps it to one query
                // for each wait.
                if (!self || !self->m_locationTimer)
                    return;
                self->stopWaitingForLocation();
                self->askForNextAdvertisement(place);
            });
        });
}

void AdvertisementManager::stopWaitingForLocation()
{
    // A token of 0 means no observer. Both members are cleared as they are read, so a repeated
    // call does nothing.
    if (m_locationObserver)
        NotificationCenter::defaultCenter().removeObserver(std::exchange(m_locationObserver, 0));
    if (platform::Timer *timer = std::exchange(m_locationTimer, nullptr)) {
        timer->invalidate();
        timer->deleteLater(); // this may be its own fire
    }
}

void AdvertisementManager::askForNextAdvertisement(const std::optional<platform::LocationCoordinate2D> &place)
{
    // Single precision, as the server reads them; no position is sent as 0, 0.
    const float longitude = place ? float(place->longitude) : 0.f;
    const float latitude = place ? float(place->latitude) : 0.f;
    userInfoAssistObject().getAdvertisement(longitude, latitude);
}

void AdvertisementManager::assistObjectGetAdvertisementSuccess(UserInfoAssistObject *, const QVariantMap &reply)
{
    const NSAdvertisement advertisement = NSAdvertisement::fromSplashReply(reply, nowInWholeSeconds());
    // Storing comes before the download, so no picture is fetched for an advertisement that was
    // not kept.
    if (!CoreDataAdvertisement::manager()->replaceAllItemsWith(advertisement)) {
        qCWarning(lcShopAds) << "the next splash advertisement was not stored; the stored one stays";
        return;
    }
    if (advertisement.imgId != 0 && !pictureIsCached(advertisement.imgId))
        prefetchPicture(advertisement.imgId);
}

void AdvertisementManager::assistObjectResponseWithErrorType(UserInfoAssistObject *, qint32 errorType, const QString &,
                                                             const QString &)
{
    qCInfo(lcShopAds) << "the next splash advertisement did not come, code" << errorType;
}

void AdvertisementManager::prefetchPicture(qint64 fileId)
{
    // One image view serves all the downloads and is not put on screen.
    if (!m_prefetchView)
        m_prefetchView = std::make_unique<platform::ImageView>();
    // For the cache only: the picture is written to its file for the next launch.
    ImageViewRemoteImage::setImageWithFileID2(*m_prefetchView, fileId, QImage(), NSAdvertisement::kImageSpec, {}, {});
}
