/*
 * Uploads the logged-in user's points that are not yet backed up, as far as the auto backup and
 * Wi-Fi settings and the network allow. Log-in, setting and network changes lead to
 * startOrCancleUploadWith, which either gathers points through checkAndUpload or stops the upload.
 * start makes a similar check on request, and uploadNewSavePoint sends one freshly saved point.
 * These paths share the queue m_needUploadPois, which is handed to the shared uploader. After a
 * log-in, points saved while logged out are offered to the user through a hook.
 */
#include "Points/Services/Backup/AutoUploadInterestPoint.h"

#include "Base/Lifecycle/DeclaredLinks.h"
#include "Core/Network/NetworkSession.h"
#include "Core/Setting/SettingManager.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPointBackup, "pendari.points.backup")

using platform::Dispatch;
using platform::NotificationCenter;

namespace {

// A static inside the function is built on first use, so the hook can be set or tested during
// static initialisation and before the shared instance exists.
AutoUploadInterestPoint::LoggedOutPointsOffer &offerHook()
{
    static AutoUploadInterestPoint::LoggedOutPointsOffer offer;
    return offer;
}

} // namespace

AutoUploadInterestPoint &AutoUploadInterestPoint::sharedInstance()
{
    return platform::Shared<AutoUploadInterestPoint>::instance();
}

AutoUploadInterestPoint::AutoUploadInterestPoint()
{
    // The handlers run later on the main thread, when this object may be gone; the QPointer lets
    // them find out.
    QPointer<AutoUploadInterestPoint> self(this);
    NotificationCenter::defaultCenter().addObserver(this, kDidFinishLogBusinessHandleNote, nullptr,
                                                    [self](const platform::Notification &) {
        Dispatch::runOnMain([self] {
            if (self)
                self->loginSuccessHandler();
        });
    });
    NotificationCenter::defaultCenter().addObserver(this, kDidFinishSignOutBusinessHandleNote, nullptr,
                                                    [self](const platform::Notification &) {
        Dispatch::runOnMain([self] {
            if (self)
                self->userSignOutHandler();
        });
    });
    auto &settings = SettingManager::defaultManager();
    // Serves both settings and ignores the values passed in, because settingChanged reads the
    // current ones itself.
    const auto onSetting = [self](const QVariant &, const QVariant &) {
        Dispatch::runOnMain([self] {
            if (self)
                self->settingChanged();
        });
    };
    m_settingObservers[0] = settings.addObserver(QStringLiteral("interestAutoBackup"), onSetting, this);
    m_settingObservers[1] = settings.addObserver(QStringLiteral("interestWifiBackupOnly"), onSetting, this);

    m_wifiReachability = new InternetReachability(this);
    connect(m_wifiReachability, &InternetReachability::statusChanged, this,
            [this](InternetReachability::Status status) { reachablityChangedHandler(status); });
    // Started after the connection is made, so the first status change is not missed.
    m_wifiReachability->startNotifier();
}

AutoUploadInterestPoint::~AutoUploadInterestPoint()
{
    // At shutdown the setting manager may have gone first; there is then nothing left to
    // unregister from.
    if (platform::Shared<SettingManager>::exists())
        for (quint64 token : m_settingObservers)
            SettingManager::defaultManager().removeObserver(token);
}

// An empty function switches the offer off, as offerLoggedOutPoints tests the hook before calling
// it.
void AutoUploadInterestPoint::setLoggedOutPointsOffer(LoggedOutPointsOffer offer) { offerHook() = std::move(offer); }

// An id of 0 means that nobody is logged in; the callers test for it.
qint64 AutoUploadInterestPoint::loggedInUserId() { return NetworkSession::current().currentUserId(); }

bool AutoUploadInterestPoint::autoBackupOn() { return SettingManager::defaultManager().interestAutoBackup(); }
bool AutoUploadInterestPoint::wifiOnly() { return SettingManager::defaultManager().interestWifiBackupOnly(); }

InterestPointUploader &AutoUploadInterestPoint::pointUploader()
{
    InterestPointUploader &uploader = InterestPointUploader::sharedUploader();
    // Set on each fetch, so this object is the delegate before it hands over any points.
    uploader.setDelegate(this);
    return uploader;
}

void AutoUploadInterestPoint::start()
{
    QPointer<AutoUploadInterestPoint> self(this);
    // The store is read on the main thread, never beside its writers.
    Dispatch::runOnMain([self] {
        // Tested inside the main thread block, so the user and the settings are those of the
        // moment it runs, not of the call to start.
        if (!self || loggedInUserId() == 0 || !autoBackupOn())
            return;
        const bool onWifi = self->m_wifiReachability && self->m_wifiReachability->isReachableViaWiFi();
        // With the Wi-Fi limit off, the kind of connection is not looked at here.
        if (onWifi || !wifiOnly())
            self->checkAndUpload();
    });
}

void AutoUploadInterestPoint::startOrCancleUploadWith(InternetReachability::Status status)
{
    switch (status) {
    case InternetReachability::ReachableViaWiFi:
        qCInfo(lcPointBackup) << "isReachableViaWiFi";
        if (autoBackupOn())
            checkAndUpload();
        break;
    case InternetReachability::ReachableViaWWAN:
        qCInfo(lcPointBackup) << "isReachableViaWWAN";
        if (autoBackupOn()) {
            // Moving from Wi-Fi to mobile data under the Wi-Fi limit cancels an upload in
            // progress; without the limit the upload goes on with a fresh check.
            if (wifiOnly())
                stop();
            else
                checkAndUpload();
        }
        break;
    // The queue is kept, so its points are filtered and sent again by the check that follows when
    // a connection returns.
    default:
        qCInfo(lcPointBackup) << "Unreachable";
        break;
    }
}

void AutoUploadInterestPoint::checkAndUpload()
{
    const qint64 userId = loggedInUserId();
    if (userId == 0)
        return;
    // The queue may still hold points from an earlier check; those are skipped so that none is
    // listed twice.
    for (const InterestPointDataPtr &point : KDInterestedPointManager::sharedManager().getUnUploadPointsOfCreater(userId))
        if (!m_needUploadPois.contains(point))
            m_needUploadPois.append(point);
    // Points uploaded since an earlier check need not go round again, and a point the user
    // deleted from the cloud since then stays on the device only.
    m_needUploadPois.removeIf([](const InterestPointDataPtr &point) {
        return !point || point->isSynced() || point->isKeptLocal();
    });
    // If the queue held A and B, A has been synced since and the store adds C, then B and C are
    // sent.
    if (!m_needUploadPois.isEmpty())
        pointUploader().uploadPoints(m_needUploadPois);
}

void AutoUploadInterestPoint::uploadNewSavePoint(const InterestPointDataPtr &point)
{
    const qint64 userId = loggedInUserId();
    if (userId == 0 || !point)
        return;
    // The new point replaces the queue instead of joining it. Points dropped here are not lost:
    // while they count as not uploaded in the store, the next checkAndUpload collects them again.
    m_needUploadPois.clear();
    if (point->createrId() != userId || !autoBackupOn())
        return;
    const auto status = m_wifiReachability ? m_wifiReachability->currentReachabilityStatus()
                                           : InternetReachability::NotReachable;
    // Wi-Fi is enough by itself, and mobile data counts when the Wi-Fi limit is off. No
    // connection, or no reachability object, sends nothing and leaves the point to a later check.
    if (status == InternetReachability::ReachableViaWiFi || (status == InternetReachability::ReachableViaWWAN && !wifiOnly())) {
        m_needUploadPois.append(point);
        pointUploader().uploadPoints(m_needUploadPois);
    }
}

void AutoUploadInterestPoint::stop()
{
    m_needUploadPois.clear();
    // Goes to the uploader directly, since pointUploader would also set the delegate, which a
    // cancel does not need.
    InterestPointUploader::sharedUploader().pointsCancelUpload();
}

void AutoUploadInterestPoint::loginSuccessHandler()
{
    const qint64 userId = loggedInUserId();
    if (userId == 0)
        return;
    if (m_wifiReachability)
        startOrCancleUploadWith(m_wifiReachability->currentReachabilityStatus());
    // Comes after the user's own points and does not depend on the network, so the question is
    // asked offline too.
    offerLoggedOutPoints(userId);
}

void AutoUploadInterestPoint::offerLoggedOutPoints(qint64 userId)
{
    // Points saved while logged out carry the creater id 0.
    const InterestPointList orphans = KDInterestedPointManager::sharedManager().getUnUploadPointsOfCreater(0);
    if (orphans.isEmpty() || !offerHook())
        return;
    QPointer<AutoUploadInterestPoint> self(this);
    offerHook()(orphans, [self, orphans, userId](bool accepted) {
        // The answer may come much later. If user 7 was asked and user 9 is logged in by then, the
        // points are left as they are.
        if (!self || !accepted || loggedInUserId() != userId)
            return;
        // Refused, they stay everybody's and are offered again at the next log-in.
        if (!KDInterestedPointManager::sharedManager().assignCreater(orphans, userId))
            return;
        // The points now belong to the user, so the normal check finds them. Going through the
        // status keeps the backup settings in force for them as well.
        if (self->m_wifiReachability)
            self->startOrCancleUploadWith(self->m_wifiReachability->currentReachabilityStatus());
    });
}

void AutoUploadInterestPoint::reachablityChangedHandler(InternetReachability::Status status)
{
    if (loggedInUserId() != 0)
        startOrCancleUploadWith(status);
}

// Applies a changed setting to the present connection: on mobile data with auto backup on,
// switching the Wi-Fi limit on stops the upload and switching it off starts a check.
void AutoUploadInterestPoint::settingChanged()
{
    if (loggedInUserId() != 0 && m_wifiReachability)
        startOrCancleUploadWith(m_wifiReachability->currentReachabilityStatus());
}

// Start-up fills it; the launch test checks that it did.
namespace {
// The test is passed as a function because the hook is still empty while this constant is being
// built.
const DeclaredLink kOfferLink("AutoUploadInterestPoint.loggedOutPointsOffer", [] { return bool(offerHook()); });
} // namespace
