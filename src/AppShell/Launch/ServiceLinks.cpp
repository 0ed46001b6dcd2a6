/*
 * Wires subsystems together by giving each one the callback or object it needs from another, so
 * that they need not know each other directly. installServiceLinks hands over these links in one
 * pass; most are lambdas that run later, when the receiving subsystem asks. Location warnings go
 * through a presenter object that turns them into alerts. Address requests go through short-lived
 * lookup objects that own themselves until their answer arrives. Questions to the user are
 * answered by callback from the alert's buttons, so nothing here blocks.
 */
#include "AppShell/Launch/ServiceLinks.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Location/KRLocationConverter.h"
#include "Map/Location/KRLocationService.h"
#include "Map/Offline/MapDownloadTaskProvider.h"
#include "Navigation/Geocoding/KRGeoCodeSearch.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Foundation/Localization.h"
#include "Points/Backup/AutoUploadInterestPoint.h"
#include "Points/Model/InterestPointAddressQueue.h"
#include "Settings/SettingsLinks.h"
#include "Tools/Track/TrackHelper.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcServiceLinks, "pendari.appshell.links")

namespace {

// The location warnings as the application's alerts; "settings" has no system page here.
class LocationAlertPresenter : public KRLocationServiceAlertPresenter
{
public:
    QObject *showAlert(const KRLocationServiceWarning &warning) override
    {
        // A warning without buttons still gets one, titled with the fallback text; with a single
        // button, value(1) gives an empty second title.
        const QString cancel = warning.buttons.value(0, KRLocalizedString(QStringLiteral("确定")));
        auto *alert = new QXAlertView(warning.title, warning.message, cancel, warning.buttons.value(1));
        // Copied out because the handler runs after this call has returned, when the warning
        // reference may no longer be valid.
        const auto action = warning.settingsAction;
        alert->setOtherButtonAction([action](AlertView *) {
            qCInfo(lcServiceLinks) << "no system settings page to open for location (action" << int(action) << ")";
        });
        alert->show();
        return alert;
    }

    void dismissAlert(QObject *alert) override
    {
        // The cast gives null for a null pointer or an object that is no AlertView, and both are
        // then ignored. The object must still be alive, since the cast reads it.
        if (auto *view = qobject_cast<AlertView *>(alert))
            view->dismiss();
    }
};

// One reverse geocoding request; lives until its answer.
class AddressLookup : public QObject, public KRGeoCodeSearchDelegate
{
public:
    using Done = std::function<void(const std::optional<QString> &)>;

    // The lookup has no parent and its pointer is not kept: it frees itself in
    // onGetReverseGeoCodeResult, so it stays allocated until that answer comes.
    static void start(double latitude, double longitude, Done done)
    {
        auto *lookup = new AddressLookup(std::move(done));
        lookup->m_search.reverseGeoCode({platform::LocationCoordinate2D{latitude, longitude}});
    }

    void onGetReverseGeoCodeResult(KRGeoCodeSearch *, const KRReverseGeoCodeResultPtr &result,
                                   const std::optional<KRError> &error) override
    {
        // An error, a missing result and an empty address all reach the callback as nullopt, so
        // the caller has one failure case to handle.
        std::optional<QString> address;
        if (!error && result && !result->address.isEmpty())
            address = result->address;
        if (m_done)
            m_done(address);
        // Deferred because m_search is a member and may still be running the code that called this
        // method; a direct delete would destroy it under its own call.
        deleteLater();
    }

private:
    explicit AddressLookup(Done done) : m_done(std::move(done)) { m_search.setDelegate(this); }

    KRGeoCodeSearch m_search;
    Done m_done;
};

} // namespace

void installServiceLinks()
{
    platform::DeviceModel::setFreeSpaceProvider(&platform::DeviceModel::measureFreeDiskSpace);
    installSettingsLinks();

    KRLocationService &location = KRLocationService::sharedService();
    location.setAlertPresenter(std::make_shared<LocationAlertPresenter>());
    // The status is read anew at each check, so a connection gained or lost after launch counts.
    // Whatever is not NotReachable passes as reachable.
    location.setReachabilityCheck([] {
        return InternetReachability().currentReachabilityStatus() != InternetReachability::NotReachable;
    });

    TrackHelper::setMapCoordinateConverter([](const QGeoCoordinate &gps, quint64 system) {
        const auto converted = KRLocationConverter::mapCoordinateFromGpsCoordinate(
            {gps.latitude(), gps.longitude()}, quint32(system));
        QGeoCoordinate result(converted.latitude, converted.longitude);
        // The conversion covers latitude and longitude only. A 3D input gets its altitude carried
        // over unchanged, while a 2D input stays 2D instead of gaining a made-up height.
        if (gps.type() == QGeoCoordinate::Coordinate3D)
            result.setAltitude(gps.altitude());
        return result;
    });

    InterestPointAddressQueue::sharedQueue().setGeocoder(
        [](double latitude, double longitude, std::function<void(const std::optional<QString> &)> done) {
            // Each request gets a lookup of its own, so overlapping requests cannot mix up their
            // callbacks.
            AddressLookup::start(latitude, longitude, std::move(done));
        });

    // A download task's state change ends keep-awake once nothing else needs it; only the
    // tasks post that note, with themselves as the object.
    SettingManager::defaultManager().setMapDownloadTaskStateResolver([](const void *task) -> std::optional<int> {
        if (!task)
            return std::nullopt;
        // The pointer must have become void* from a MapDownloadTaskProvider*. The cast checks
        // nothing, and a pointer taken from another base class could carry a different address.
        return int(static_cast<const MapDownloadTaskProvider *>(task)->state());
    });

    AutoUploadInterestPoint::setLoggedOutPointsOffer(
        [](const InterestPointList &points, std::function<void(bool)> answer) {
            const QString message = KRLocalizedString(QStringLiteral("您在未登录时创建了%1个兴趣点，是否将它们归入当前账号并备份？"))
                                        .arg(points.size());
            auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提示")), message,
                                          KRLocalizedString(QStringLiteral("否")), KRLocalizedString(QStringLiteral("是")));
            // Both handlers hold their own copy of the callback, because the alert outlives this
            // function. The cancel button answers false and leaves the points out of the account;
            // the other answers true.
            alert->setCancelButtonAction([answer](AlertView *) { answer(false); });
            alert->setOtherButtonAction([answer](AlertView *) { answer(true); });
            alert->show();
        });
}
