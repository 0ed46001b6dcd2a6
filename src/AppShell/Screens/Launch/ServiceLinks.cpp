#include "AppShell/Screens/Launch/ServiceLinks.h"

#include "AppShell/Screens/Launch/UserNotificationManager.h"
#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Media/Services/Picker/PhotoAlbum.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/LoginManager.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Services/Location/RecordingLocationInstaller.h"
#include "Map/Services/Offline/MapDownloadTaskProvider.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/KorvaIMMessageBody.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Navigation/Services/Geocoding/KRGeoCodeSearch.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Points/Services/Backup/AutoUploadInterestPoint.h"
#include "Points/Services/Model/InterestPointAddressQueue.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Settings/Screens/SettingsLinks.h"
#include "Feedback/Screens/About/ConsoleViewController.h"
#include "Feedback/Services/Feedback/FeedBackInfoDataManager.h"
#include "Core/Files/FileReferenceRegistry.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Cloud/TrackMessageLinks.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Cloud/TrackBusinessHandler.h"
#include "Tracks/Services/Cloud/TrackMessageNotice.h"
#include "Tracks/Services/FileFormats/RouteParser.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Outings/Services/Certification/LeaderCertifyDraftStore.h"

#include <QCoreApplication>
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
        const QString cancel = warning.buttons.value(0, KRLocalizedString(QStringLiteral("确定")));
        auto *alert = new QXAlertView(warning.title, warning.message, cancel, warning.buttons.value(1));
        const auto action = warning.settingsAction;
        alert->setOtherButtonAction([action](AlertView *) {
            qCInfo(lcServiceLinks) << "no system settings page to open for location (action" << int(action) << ")";
        });
        alert->show();
        return alert;
    }

    void dismissAlert(QObject *alert) override
    {
        if (auto *view = qobject_cast<AlertView *>(alert))
            view->dismiss();
    }
};

// One reverse geocoding request; lives until its answer.
class AddressLookup : public QObject, public KRGeoCodeSearchDelegate
{
public:
    using Done = std::function<void(const std::optional<QString> &)>;

    static void start(double latitude, double longitude, Done done)
    {
        auto *lookup = new AddressLookup(std::move(done));
        lookup->m_search.reverseGeoCode({platform::LocationCoordinate2D{latitude, longitude}});
    }

    void onGetReverseGeoCodeResult(KRGeoCodeSearch *, const KRReverseGeoCodeResultPtr &result,
                                   const std::optional<KRError> &error) override
    {
        std::optional<QString> address;
        if (!error && result && !result->address.isEmpty())
            address = result->address;
        if (m_done)
            m_done(address);
        deleteLater();
    }

private:
    explicit AddressLookup(Done done) : m_done(std::move(done)) { m_search.setDelegate(this); }

    KRGeoCodeSearch m_search;
    Done m_done;
};

// Every sport record is sent to the server again: its server id and backup state go.
int resetSportSync()
{
    constexpr qint64 kPage = 20;
    const auto store = TrackDataManager::manager();
    if (!store)
        return 0;
    int count = 0;
    for (qint64 offset = 0;; offset += kPage) {
        const KorvaTrackInfoList page =
            store->allTrackRecordWithStoreMark(KorvaTrackInfo::StoreMarkSport, {offset, kPage}).value_or(KorvaTrackInfoList());
        if (page.isEmpty())
            break;
        for (const KorvaTrackInfoPtr &record : page) {
            record->setSportId(0);
            record->setSportsBackUpMarkStatus(qint8(SportBackupState::None));
            // Counted only once stored: a refused record keeps its server id and stays backed up.
            if (store->saveTrackRecord(record))
                ++count;
        }
    }
    return count;
}

} // namespace

void installServiceLinks()
{
    platform::DeviceModel::setFreeSpaceProvider(&platform::DeviceModel::measureFreeDiskSpace);
    installSettingsLinks();

    // The testers' console opens its web tool without the user's authentication.
    ConsoleViewController::setWebPageFactory([](const QUrl &url) -> platform::ViewController * {
        return QWebViewController::initWithUrl(url.toString(), false);
    });
    ConsoleViewController::setSportSyncReset(&resetSportSync);
    QWebViewController::setLoginQuestion(&LoginManager::showUnLoggedAlert);

    KRLocationService &location = KRLocationService::sharedService();
    // A photo taken here carries the fix the location service has at that moment.
    PhotoAlbum::setCurrentFixProvider([] { return KRLocationService::sharedService().userLocation()->location(); });
    location.setAlertPresenter(std::make_shared<LocationAlertPresenter>());
    location.setReachabilityCheck([] {
        return InternetReachability().currentReachabilityStatus() != InternetReachability::NotReachable;
    });
    // Before the recorder is made: it observes the service from its first moment.
    installRecordingLocationLink();

    TrackHelper::setMapCoordinateConverter([](const QGeoCoordinate &gps, quint64 system) {
        const auto converted = KRLocationConverter::mapCoordinateFromGpsCoordinate(
            {gps.latitude(), gps.longitude()}, quint32(system));
        QGeoCoordinate result(converted.latitude, converted.longitude);
        if (gps.type() == QGeoCoordinate::Coordinate3D)
            result.setAltitude(gps.altitude());
        return result;
    });

    // A chat file is removed with its conversation only when no point or mark keeps it.
    // A file is deleted only when no stored record of any store names it any more; the
    // stores register with the file registry themselves, these are opened once so they have.
    FileReferenceRegistry::setCheck(QStringLiteral("points"), &KDInterestedPointManager::pointsNamingFile);
    FileReferenceRegistry::setCheck(QStringLiteral("marks"), &TrackDataManager::marksNamingFile);
    FileReferenceRegistry::setCheck(QStringLiteral("recordings"), &TrackRecordingManager::recordingsNamingFile);
    FileReferenceRegistry::setCheck(QString::fromLatin1(LocalMessageManager::kFileReferenceName), &LocalMessageManager::fileReferenceCount);
    FileReferenceRegistry::setCheck(QStringLiteral("feedback"), &FeedBackInfoDataManager::picturesNamingFile);
    FileReferenceRegistry::setCheck(QStringLiteral("certificates"), &LeaderCertifyDraftStore::picturesNamingFile);

    // A track message's texts and a leader's track's state come from the tracks.
    installTrackMessageLinks();
    // A track sent in a chat is read as every track file from outside.
    MessageHandler::setTrackFileReader([](const QString &path) -> KorvaTrackDataPtr {
        KorvaTrackDataPtr track = RouteParser::loadRouteFromFilePath(path);
        return track && track->trackInfo() ? track : nullptr;
    });

    // A point in a message travels in the points subsystem's own forms.
    MessagePointCoding &pointCoding = MessageInterestPointBody::coding();
    pointCoding.fromArchive = [](const QVariantMap &archive) { return InterestPointData::fromArchive(archive); };
    pointCoding.fromData = [](QByteArray &data) { return InterestPointData::initByExtractingDataFromData(data); };
    pointCoding.archive = [](const InterestPointData &point) { return point.encode(); };
    pointCoding.data = [](const InterestPointData &point) { return point.makeData(); };

    InterestPointAddressQueue::sharedQueue().setGeocoder(
        [](double latitude, double longitude, std::function<void(const std::optional<QString> &)> done) {
            AddressLookup::start(latitude, longitude, std::move(done));
        });

    // A download task's state change ends keep-awake once nothing else needs it; only the
    // tasks post that note, with themselves as the object.
    SettingManager::defaultManager().setMapDownloadTaskStateResolver([](const void *task) -> std::optional<int> {
        if (!task)
            return std::nullopt;
        return int(static_cast<const MapDownloadTaskProvider *>(task)->state());
    });

    // Notices of the push service join the message centre's system notices.
    UserNotificationManager::services().storePushNotice = [](const UserNotificationManager::PushNotice &notice) {
        auto body = std::make_shared<MessageSubUmengMsg>();
        body->title = notice.title;
        body->contentText = notice.contentText;
        body->url = notice.url;
        body->picId = notice.picId;
        if (notice.time != 0)
            body->time = QDateTime::fromSecsSinceEpoch(notice.time, Qt::UTC);
        MessageHandler::saveUmengMessage(body);
    };

    // Track pushes become feed notices (-24): stored, listed and alerted by the dispatcher.
    TrackBusinessHandler::setMessageReceiver([](const TrackMessageNotice &notice) {
        auto user = std::make_shared<KorvaIMBaseUserInfo>();
        user->uid = notice.senderUser.uid;
        user->userName = notice.senderUser.userName;
        user->nickName = notice.senderUser.nickName;
        user->setPicID(notice.senderUser.picID);
        user->setGender(notice.senderUser.gender);
        const KorvaIMMessagePtr message =
            notice.albumId != 0
                ? KorvaIMMessage::initAddTrackToAlbumFromUser(user, notice.albumId, notice.albumName, notice.targetId,
                                                              notice.name, notice.type, notice.comment, notice.commentId)
                : KorvaIMMessage::initTrackMessageFromUser(user, notice.targetId, notice.name, notice.type, notice.comment,
                                                           notice.commentId);
        platform::Dispatch::runOnMain([message] { MessageHandler::sharedInstance().receiveMessage(message); });
    });
    // The track push handler serves a logged-in user only.
    auto &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(QCoreApplication::instance(), kDidFinishLogBusinessHandleNote, nullptr, [](const platform::Notification &) {
        platform::Dispatch::runOnMain([] { TrackBusinessHandler::sharedInstance().prepareForHandle(); });
    });
    center.addObserver(QCoreApplication::instance(), kDidFinishSignOutBusinessHandleNote, nullptr, [](const platform::Notification &) {
        platform::Dispatch::runOnMain([] { TrackBusinessHandler::stopHandler(); });
    });

    AutoUploadInterestPoint::setLoggedOutPointsOffer(
        [](const InterestPointList &points, std::function<void(bool)> answer) {
            const QString message = KRLocalizedString(QStringLiteral("您在未登录时创建了%1个兴趣点，是否将它们归入当前账号并备份？"))
                                        .arg(points.size());
            auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提示")), message,
                                          KRLocalizedString(QStringLiteral("否")), KRLocalizedString(QStringLiteral("是")));
            alert->setCancelButtonAction([answer](AlertView *) { answer(false); });
            alert->setOtherButtonAction([answer](AlertView *) { answer(true); });
            alert->show();
        });
}
