#pragma once

#include "Platform/Device/Location.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Profile/Services/Me/UserInfoAssistObject.h"
#include "Shop/Screens/Ads/AdvertisementView.h"
#include "Shop/Services/Ads/NSAdvertisement.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class ImageView;
class Timer;
}

// The splash advertisement at launch. Each launch shows the advertisement a launch before
// stored (when it is due and its picture is cached) and asks the server for the next one for
// the user's position, storing it with its picture downloaded ahead. The shell starts the main
// screens from the completion, which gets the link the user tapped, or nothing.
class AdvertisementManager : public QObject, public AdvertisementViewDelegate, public UserInfoAssistObjectDelegate
{
    Q_OBJECT
public:
    using Completion = std::function<void(const std::optional<QString> &link)>;

    // How long the query waits for a fix before it goes out without a position.
    static constexpr double kLocationWaitSeconds = 5.0;

    // Made on first use; a memory warning drops it, but not while a splash is on screen: then
    // it goes once the splash has closed and the completion has run.
    // Dropped at its own end while the application runs: off the main thread it is reached
    // through hold(), which keeps it alive for the call.
    static constexpr bool kSharedReleasedAtRuntime = true;
    static platform::Shared<AdvertisementManager>::Hold hold();
    static AdvertisementManager &shareAdvertisementManager();
    static void releaseSharedInstance();

    // Shows the stored advertisement when it is due and keeps the completion until the view
    // goes; otherwise runs the completion at once with nothing. Either way the next
    // advertisement is fetched.
    static AdvertisementManager &checkToShowAdViewWithCompletionBlock(Completion completion);

    void willDismissByOpenWeb(AdvertisementView *view, const std::optional<QString> &link) override;
    void assistObjectGetAdvertisementSuccess(UserInfoAssistObject *assistObject, const QVariantMap &reply) override;
    // A failed query changes nothing: the stored advertisement is considered again next time.
    void assistObjectResponseWithErrorType(UserInfoAssistObject *assistObject, qint32 errorType,
                                           const QString &errMsg, const QString &url) override;

    UserInfoAssistObject &userInfoAssistObject();
    AdvertisementView *advertisementView() const { return m_view; }
    bool isWaitingForLocation() const { return m_locationTimer != nullptr; }

private:
    AdvertisementManager();
    ~AdvertisementManager() override;
    friend class platform::Shared<AdvertisementManager>;

    void checkToShow(Completion completion);
    bool showAdvertisement(NSAdvertisement advertisement);
    void waitForLocation();
    void stopWaitingForLocation();
    void askForNextAdvertisement(const std::optional<platform::LocationCoordinate2D> &place);
    void prefetchPicture(qint64 fileId);
    void memoryWarning();

    Completion m_completion;
    UserInfoAssistObject *m_userInfoAssistObject = nullptr;
    platform::Timer *m_locationTimer = nullptr;
    platform::ObserverToken m_locationObserver = 0;
    QPointer<AdvertisementView> m_view;
    // Holds the download of the next picture; the download fills the image cache even when
    // this goes first.
    std::unique_ptr<platform::ImageView> m_prefetchView;
    bool m_releaseWhenClosed = false;
};
