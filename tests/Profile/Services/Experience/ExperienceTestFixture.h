/*
 * Provides the common ground of the experience tests: a clock frozen at noon, a login that
 * switches the user's own store, short ways to make and count records, and a decoder for upload
 * bodies. Tests call logIn first, since store() gives the manager for the current user's data.
 * Uploads run on their own after a grant, so settle() has to be waited for before a test moves the
 * clock or judges what was sent.
 */
#pragma once

#include "Core/Network/NetworkTestFixture.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Lifecycle/LifecycleNames.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Core/DataBase/DataBaseManager.h"
#include "Core/Network/HttpClientEngine.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Profile/Services/Experience/ExperiInfo.h"
#include "Profile/Services/Experience/ExperiInfoDataManager.h"
#include "Profile/Services/Experience/ExperienceAward.h"
#include "Profile/Services/Experience/LevelAchievementHandle.h"
#include "Core/Files/LocalFileManager.h"

#include <QCoreApplication>

#include <QJsonDocument>

#include <atomic>
#include <thread>
#include <vector>

namespace experience_test {

inline const QString kUpload = QStringLiteral("/achieve/upExps");
inline const QString kHasNew = QStringLiteral("/reqHasNew");

inline QVariantMap ok() { return {{QStringLiteral("errCode"), 0}}; }

// The records an upload carried, read back from its "expInfos = <encoded JSON>" body.
inline QVariantList sentRecords(const testing_support::HttpRequestRecord &request)
{
    // A body with another beginning gives an empty list, so callers check the size before they
    // take an element.
    const QByteArray prefix = "expInfos = ";
    if (!request.body.startsWith(prefix))
        return {};
    QByteArray encoded = request.body.mid(prefix.size());
    // Has to come before the percent decoding: afterwards a plus sign that was sent as %2B could
    // no longer be told from a blank.
    encoded.replace('+', ' ');
    return QJsonDocument::fromJson(QByteArray::fromPercentEncoding(encoded)).toVariant().toList();
}

inline QList<qint64> sentTypes(const testing_support::HttpRequestRecord &request)
{
    QList<qint64> types;
    for (const QVariant &record : sentRecords(request))
        types.append(record.toMap().value(QStringLiteral("type")).toLongLong());
    return types;
}

} // namespace experience_test

// A frozen noon of a local day, a user logged in through the account, and the loopback API.
class ExperienceTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // Noon local time lies well inside the local day, so records made at this moment stay
        // clear of both day bounds.
        m_noon = QDateTime(QDate(2026, 3, 10), QTime(12, 0)).toUTC();
        platform::Clock::setNow(m_noon);
        AccountManager::installNetworkSession();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
    }
    void TearDown() override
    {
        // The hooks capture local variables of a test by reference, so they must be gone before
        // anything can call them again.
        LevelAchievementHandle::setBadgeHooks({});
        NetworkTest::TearDown();
    }

    static void logIn(qint64 uid)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = uid;
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::saveAuthCode(QStringLiteral("code-%1").arg(uid));
        AccountManager::setHasLoggedIn(true);
        // As a login does: the user's own folder and store.
        LocalFileManager::createUserDirectoryForUser(uid);
        // Drops the cached data of the previous user, so that the next store() works on the new
        // user's.
        DataBaseManager::clearUserDataCache();
    }
    // Until the engine has no request left and its answers have run.
    static bool settle()
    {
        const bool done = testing_support::waitUntil([] {
            // exists() is asked first so that waiting does not itself create the handler.
            return HttpClientEngine::shareClientEngine().apiOperationCount() == 0
                   && (!LevelAchievementHandle::exists() || !LevelAchievementHandle::sharedInstance().hasUploadUnderWay());
        });
        QCoreApplication::processEvents();
        return done;
    }

    static std::shared_ptr<ExperiInfoDataManager> store() { return ExperiInfoDataManager::manager<ExperiInfoDataManager>(); }

    static ExperiInfoPtr record(qint64 type, qint64 value, const QDateTime &time, qint64 userId, qint64 subType = 0,
                                qint64 targetId = 0)
    {
        auto r = std::make_shared<ExperiInfo>();
        r->type = type;
        r->value = value;
        r->time = time;
        r->userId = userId;
        r->subType = subType;
        r->targetId = targetId;
        return r;
    }

    // Both bounds follow m_noon and not the clock; a test that moves the clock to another day has
    // to set m_noon too.
    QDateTime dayStart() const { return *DateUtility::startTimeOfADay(m_noon); }
    QDateTime dayEnd() const { return *DateUtility::endTimeOfADay(m_noon); }
    qint64 today(qint64 type, qint64 uid, qint64 subType = -1, qint64 target = 0) const
    {
        return store()->sumValueForType(type, subType, target, dayStart(), dayEnd(), uid);
    }
    qint64 rowsOf(qint64 type, qint64 uid) const
    {
        // From 1970 to a year past m_noon, so it counts the user's rows of this type whatever
        // their day.
        return store()->countOfExpForType(type, QDateTime::fromSecsSinceEpoch(0), m_noon.addYears(1), uid);
    }

    QDateTime m_noon;
};

