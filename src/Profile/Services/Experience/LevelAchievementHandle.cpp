#include "Profile/Services/Experience/LevelAchievementHandle.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/RetryRecords.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Profile/Services/Experience/ExperiInfoDataManager.h"
#include "Profile/Services/Experience/ExperienceAward.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcExperience, "pendari.profile.experience")

using platform::Notification;
using platform::NotificationCenter;

namespace experience_upload {

const QString kUploadPath = QStringLiteral("achieve/upExps");
const QString kHasNewPath = QStringLiteral("reqHasNew");
constexpr qint64 kHeartBeatsBeforeRedraw = 8;

std::mutex &hooksMutex()
{
    static std::mutex m;
    return m;
}

LevelAchievementHandle::BadgeHooks &badgeHooks()
{
    static LevelAchievementHandle::BadgeHooks hooks;
    return hooks;
}

LevelAchievementHandle::BadgeHooks currentBadgeHooks()
{
    std::lock_guard lock(hooksMutex());
    return badgeHooks();
}

LevelAchievementHandle::FeedPostSubscription &feedPostSubscription()
{
    static LevelAchievementHandle::FeedPostSubscription subscribe;
    return subscribe;
}

QString keyOf(const ExperiInfoPtr &record)
{
    return record ? record->storeID.uriRepresentation() : QString();
}

} // namespace experience_upload

using namespace experience_upload;

LevelAchievementHandle::LevelAchievementHandle() = default;

LevelAchievementHandle::~LevelAchievementHandle()
{
    NotificationCenter::defaultCenter().removeObserver(this);
}

LevelAchievementHandle &LevelAchievementHandle::sharedInstance()
{
    return platform::Shared<LevelAchievementHandle>::instance();
}

platform::Shared<LevelAchievementHandle>::Hold LevelAchievementHandle::hold()
{
    return platform::Shared<LevelAchievementHandle>::hold();
}

void LevelAchievementHandle::releaseSharedInstance()
{
    platform::Shared<LevelAchievementHandle>::release();
}

bool LevelAchievementHandle::exists()
{
    return platform::Shared<LevelAchievementHandle>::exists();
}

void LevelAchievementHandle::setBadgeHooks(BadgeHooks hooks)
{
    std::lock_guard lock(hooksMutex());
    badgeHooks() = std::move(hooks);
}

void LevelAchievementHandle::setFeedPostSubscription(FeedPostSubscription subscribe)
{
    std::lock_guard lock(hooksMutex());
    feedPostSubscription() = std::move(subscribe);
}

void LevelAchievementHandle::prepareForHandle()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    if (m_feedPostToken != 0)
        center.removeObserver(m_feedPostToken);
    m_feedPostToken = 0;
    FeedPostSubscription subscribe;
    {
        std::lock_guard lock(hooksMutex());
        subscribe = feedPostSubscription();
    }
    if (subscribe)
        m_feedPostToken = subscribe(this, [this](bool composed) { addDynamicExperience(composed); });
    for (const QString &name : {kDidFinishLogBusinessHandleNote, kDidFinishSignOutBusinessHandleNote}) {
        center.removeObserver(this, name);
        center.addObserver(this, name, nullptr,
                           [this](const Notification &note) { archievementBedageAfterLoginOrLoginOut(note); });
    }
    subscribeHeartBeat();
}

void LevelAchievementHandle::subscribeHeartBeat()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.removeObserver(this, kHeartBeatNote);
    center.addObserver(this, kHeartBeatNote, nullptr, [this](const Notification &) { timeBeatNotificationHandle(); });
}

// ---- grants

void LevelAchievementHandle::addExpForShareWithSocialPlatformType(qint64 platformType, qint64 experienceType)
{
    const qint64 subType = ExperiInfo::subTypeOfExpreienceWithUMSocialPlatformType(platformType);
    // Always recorded: the first share of the type in a day earns the points, later ones 0.
    ExperienceAward::award(experienceType, subType, 0, ExperienceAward::Cap::Type, [](qint64 total) {
        return std::optional<qint64>(total < kShareDailyValue ? kShareDailyValue - total : 0);
    });
}

void LevelAchievementHandle::addDynamicExperience(bool composed)
{
    if (!composed)
        return;
    ExperienceAward::award(ExperienceType::kFeedPost, 0, 0, ExperienceAward::Cap::Type,
                           [](qint64 total) -> std::optional<qint64> {
        if (total >= kFeedPostDailyCap)
            return std::nullopt;
        return kFeedPostValue;
    });
}

// ---- upload

void LevelAchievementHandle::uploadAllUnUploadExpreience()
{
    QList<ExperiInfoPtr> batch;
    {
        // Reading the pending records and claiming them is one step: a second upload that
        // starts before the first one's answer sends only what the first does not carry.
        std::lock_guard lock(m_lock);
        const qint64 uid = AccountManager::currentLoginUid();
        if (uid == 0)
            return;
        for (const ExperiInfoPtr &record : ExperiInfoDataManager::manager<ExperiInfoDataManager>()->unUploadExpsWithUserId(uid)) {
            const QString key = keyOf(record);
            if (key.isEmpty() || m_inFlight.contains(key))
                continue;
            m_inFlight.insert(key);
            batch.append(record);
        }
    }
    if (batch.isEmpty())
        return;
    QPointer<LevelAchievementHandle> self(this);
    send(batch, [self, batch](UploadOutcome outcome, const QString &) {
        // The server refuses a batch whole: one by one, the records it refuses are found and
        // set aside, and the others still go.
        if (outcome == UploadOutcome::Refused && batch.size() > 1) {
            // Without the handler the batch stays pending, unjudged, for the next one.
            if (self)
                self->sendOneByOne(batch);
            return;
        }
        // A released handler's batch is still answered: the records are the store's.
        if (self)
            self->finishUpload(batch, outcome);
        else
            LevelAchievementHandle::finishUploadOf(batch, outcome);
    });
}

void LevelAchievementHandle::sendOneByOne(QList<ExperiInfoPtr> records)
{
    if (records.isEmpty())
        return;
    const ExperiInfoPtr first = records.takeFirst();
    QPointer<LevelAchievementHandle> self(this);
    send({first}, [self, first, rest = records](UploadOutcome outcome, const QString &) {
        if (!self) {
            LevelAchievementHandle::finishUploadOf({first}, outcome);
            return;
        }
        self->finishUpload({first}, outcome);
        // Without a connection the rest waits, unjudged, for the next upload.
        if (outcome == UploadOutcome::NotSent) {
            self->finishUpload(rest, outcome);
            return;
        }
        self->sendOneByOne(rest);
    });
}

void LevelAchievementHandle::finishUploadOf(const QList<ExperiInfoPtr> &records, UploadOutcome outcome)
{
    auto store = ExperiInfoDataManager::manager<ExperiInfoDataManager>();
    // A refused write leaves the records waiting: they go with the next upload.
    if (outcome == UploadOutcome::Accepted && !store->markUploaded(records))
        qCWarning(lcExperience) << "accepted experience could not be marked;" << records.size() << "records wait";
    else if (outcome == UploadOutcome::Refused && !store->markRefused(records))
        qCWarning(lcExperience) << "refused experience could not be set aside;" << records.size() << "records wait";
}

void LevelAchievementHandle::finishUpload(const QList<ExperiInfoPtr> &records, UploadOutcome outcome)
{
    finishUploadOf(records, outcome);
    std::lock_guard lock(m_lock);
    for (const ExperiInfoPtr &record : records)
        m_inFlight.remove(keyOf(record));
}

bool LevelAchievementHandle::hasUploadUnderWay()
{
    std::lock_guard lock(m_lock);
    return !m_inFlight.isEmpty();
}

QByteArray LevelAchievementHandle::uploadBody(const QList<ExperiInfoPtr> &records)
{
    QJsonArray list;
    for (const ExperiInfoPtr &record : records)
        if (record)
            list.append(QJsonValue::fromVariant(record->getDictionaryWithSelf()));
    const QByteArray json = QJsonDocument(list).toJson(QJsonDocument::Compact);
    return QByteArrayLiteral("expInfos = ") + NSParameterHelper::formEncoded(QString::fromUtf8(json));
}

void LevelAchievementHandle::send(const QList<ExperiInfoPtr> &records, OutcomeCompletion completion)
{
    QVariantMap parameters = NSParameterHelper::baseParameter();
    parameters.insert(QStringLiteral("p_terminalType"), QStringLiteral("3"));
    HttpClientEngine::shareClientEngine().postRequestToInterface(
        kUploadPath, uploadBody(records), QStringLiteral("application/x-www-form-urlencoded"), parameters,
        [completion, count = records.size()](const QVariant &reply, bool success) {
            if (!success || reply.typeId() != QMetaType::QVariantMap) {
                qCInfo(lcExperience) << "experience upload not sent," << count << "records wait";
                if (completion)
                    completion(UploadOutcome::NotSent, KRLocalizedString(QStringLiteral("网络错误")));
                return;
            }
            const QVariantMap map = reply.toMap();
            const qint64 code = map.value(QStringLiteral("errCode")).toLongLong();
            if (code != 0 && !refusalOfTheRecords(code)) {
                // About the login or the server, not the records: they wait, unjudged.
                qCInfo(lcExperience) << "experience upload not taken, code" << code << "," << count << "records wait";
                if (completion)
                    completion(UploadOutcome::NotSent, map.value(QStringLiteral("errMsg")).toString());
                return;
            }
            if (code != 0) {
                qCInfo(lcExperience) << "experience upload refused, code" << code;
                if (completion)
                    completion(UploadOutcome::Refused, map.value(QStringLiteral("errMsg")).toString());
                return;
            }
            if (completion)
                completion(UploadOutcome::Accepted, QString());
        });
}

void LevelAchievementHandle::uploadExperience(const QList<ExperiInfoPtr> &records, UploadCompletion completion)
{
    send(records, [completion](UploadOutcome outcome, const QString &message) {
        if (completion)
            completion(outcome == UploadOutcome::Accepted, message);
    });
}

// ---- the medal flag of the me tab

void LevelAchievementHandle::requestIfHasNeedLightArchivementComplitionBlock(HasNewCompletion completion)
{
    if (AccountManager::currentLoginUid() == 0)
        return;
    HttpClientEngine::shareClientEngine().httpRequest(
        kHasNewPath, NSParameterHelper::baseParameter(), QVariant(), false,
        [completion](const QVariant &, const QVariant &reply, bool success) {
            if (!completion || !success)
                return;
            const QVariantMap map = reply.toMap();
            // An error reply did not answer the question: the flag stays as it was.
            if (map.value(QStringLiteral("errCode")).toLongLong() != 0) {
                completion(false, false);
                return;
            }
            completion(true, map.value(QStringLiteral("hasNewAchieve")).toBool());
        });
}

void LevelAchievementHandle::addArchivementBadgeAtMe()
{
    requestIfHasNeedLightArchivementComplitionBlock([](bool success, bool hasNew) {
        if (!success)
            return;
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setBool(hasNew, QString::fromLatin1(kMedalFlagKey));
        defaults.synchronize();
        if (const auto redraw = currentBadgeHooks().redrawMeBadge)
            redraw();
    });
}

void LevelAchievementHandle::archievementBedageAfterLoginOrLoginOut(const Notification &note)
{
    if (note.name == kDidFinishLogBusinessHandleNote) {
        uploadAllUnUploadExpreience();
        addArchivementBadgeAtMe();
    } else if (note.name == kDidFinishSignOutBusinessHandleNote) {
        // The flag stays; the next login's check overwrites it.
        if (const auto hide = currentBadgeHooks().hideMeBadge)
            hide();
    }
}

void LevelAchievementHandle::timeBeatNotificationHandle()
{
    const qint64 before = m_checkBadgeTimeCount++;
    if (before < kHeartBeatsBeforeRedraw)
        return;
    if (const auto redraw = currentBadgeHooks().redrawMeBadge)
        redraw();
    NotificationCenter::defaultCenter().removeObserver(this, kHeartBeatNote);
}
