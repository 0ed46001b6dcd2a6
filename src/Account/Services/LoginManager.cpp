/*
 * Carries the app through login and logout in a fixed order of steps. Other services install their
 * actions, the socket opener and the screens in one mutex-guarded Hooks object, and the handlers
 * here look each one up when its turn comes, so an action has to be installed before the login or
 * logout that needs it. Login first stores the session through AccountManager, then switches
 * caches and folder, and only then runs the steps and opens the socket. Logout drops the session
 * first but remembers the leaving user's folder until its last step is done.
 */
#include "Account/Services/LoginManager.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Account/Services/AccountBusinessHandler.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/DataBase/DataBaseManager.h"
#include "Core/Setting/SettingManager.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Platform/Device/PushClient.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Core/Files/ArchiverHelper.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>

Q_LOGGING_CATEGORY(lcLogin, "pendari.account.login")

using platform::NotificationCenter;

namespace {

// Delay handed to the socket opener after a logout, where a login passes 0.
constexpr double kReopenSocketAfterLogOut = 3.0;

// The two step tables are separate because both enums are stored as plain ints: a login step and a
// logout step may have the same number without replacing each other.
struct Hooks
{
    QMutex mutex;
    QHash<int, std::function<void()>> logIn;
    QHash<int, std::function<void()>> logOut;
    // Names of steps already reported as empty. Login and logout share the set, so a step name
    // must not occur in both enums.
    QSet<QString> warnedUnset;
    std::function<void(double)> openSocket;
    // Set only while handleForLogOut runs.
    QString loggedOutUserDirectory;
    std::function<void()> presentPasswordLogin;
    std::function<void(const QString &, const QString &, std::function<void(int)>)> yesOrNo;
};

Hooks &hooks()
{
    return platform::Shared<Hooks>::instance();
}

// The step's action; an empty slot is named in the log the first time it is met.
template <class Step>
std::function<void()> actionOf(const QHash<int, std::function<void()>> Hooks::*table, Step step, const char *kind)
{
    const QString name = LoginManager::nameOfStep(step);
    {
        QMutexLocker lock(&hooks().mutex);
        // The action is returned as a copy and runs after the lock is released, so a step may
        // itself call the setters or loggedOutUserDirectory(). An installed but empty function
        // counts as unset.
        if (auto action = (hooks().*table).value(int(step)))
            return action;
        if (hooks().warnedUnset.contains(name))
            return {};
        // Marks the name only for the log; an action installed later is still found and run.
        hooks().warnedUnset.insert(name);
    }
    qCWarning(lcLogin).noquote() << kind << "step" << name << "has no service installed; skipped";
    return {};
}

void run(LoginManager::LogInStep step)
{
    if (const auto action = actionOf(&Hooks::logIn, step, "login"))
        action();
}

void run(LoginManager::LogOutStep step)
{
    if (const auto action = actionOf(&Hooks::logOut, step, "logout"))
        action();
}

void openSocket(double delay)
{
    std::function<void(double)> open;
    {
        QMutexLocker lock(&hooks().mutex);
        open = hooks().openSocket;
    }
    // Without an installed opener the request is dropped silently, unlike a missing step.
    if (open)
        open(delay);
}

} // namespace

void LoginManager::setLogInStep(LogInStep step, std::function<void()> action)
{
    QMutexLocker lock(&hooks().mutex);
    // Inserting replaces the earlier action, so a step has one action at a time.
    hooks().logIn.insert(int(step), std::move(action));
}

void LoginManager::setLogOutStep(LogOutStep step, std::function<void()> action)
{
    QMutexLocker lock(&hooks().mutex);
    hooks().logOut.insert(int(step), std::move(action));
}

void LoginManager::setOpenSocket(std::function<void(double)> open)
{
    QMutexLocker lock(&hooks().mutex);
    hooks().openSocket = std::move(open);
}

void LoginManager::setPresentPasswordLogin(std::function<void()> present)
{
    QMutexLocker lock(&hooks().mutex);
    hooks().presentPasswordLogin = std::move(present);
}

void LoginManager::setYesOrNoPresenter(
    std::function<void(const QString &, const QString &, std::function<void(int)>)> presenter)
{
    QMutexLocker lock(&hooks().mutex);
    hooks().yesOrNo = std::move(presenter);
}

void LoginManager::updateUserDirectory()
{
    const auto user = AccountManager::loggedInUserInfo();
    // Both the flag and the user are needed, since the stored user outlives a logout. Uid 42
    // logged in gives 42; after logging out the same stored user gives 0, the folder of nobody.
    LocalFileManager::createUserDirectoryForUser(AccountManager::hasLoggedIn() && user ? user->uid : 0);
}

void LoginManager::handleForLogIn(const DidReceivedUserLogResponseNote &login)
{
    const QVariantMap &r = login.responseObject;
    KorvaIMPositionUserInfoPtr user = KorvaIMPositionUserInfo::initWithDictionary(r.value(QStringLiteral("UserInfoHttp")).toMap());
    // The separate id in the reply only fills a gap; one already in the user record wins.
    if (r.contains(QStringLiteral("unionIdForUser")) && user->unionID.isEmpty())
        user->unionID = r.value(QStringLiteral("unionIdForUser")).toString();
    const QString code = stringForKey(r, QStringLiteral("authCode"));
    // A null string is saved as no code at all, while an empty one that is not null is passed on
    // as it is. This comes before the flag is raised, so that whoever sees the new login finds its
    // code.
    AccountManager::saveAuthCode(code.isNull() ? std::nullopt : std::optional<QString>(code));
    // Other types leave the login flag as it was and do not set the account type.
    if (login.type == QLatin1String("auth")) {
        AccountManager::setHasLoggedIn(true);
        user->accountType = login.accountType;
    }
    // The same uid is merged into the user already held; a different one replaces it.
    AccountManager::saveLoggedUserInfo(user);
    // The session code is the login from here on; no password is kept, and a copy left by an
    // earlier version goes from the secure store.
    AccountManager::saveAccountPassword(std::nullopt);
    qCInfo(lcLogin) << "log in of user" << (user ? user->uid : 0);

    // What was cached for the previous user goes before any step can read it. updateUserDirectory
    // depends on the flag and the user saved above, and the steps below work in the folder it
    // selects.
    DataBaseManager::clearUserDataCache();
    ArchiverHelper::resetCurrentUserParameters();
    updateUserDirectory();
    run(LogInStep::DeleteUnsyncedSteps);
    run(LogInStep::LoadUnfinishedMessages);
    if (SettingManager::defaultManager().enableApnsMessage())
        openApns();
    run(LogInStep::TrackBusiness);
    run(LogInStep::TeamBusiness);
    run(LogInStep::OutdoorActivities);
    run(LogInStep::FriendBusiness);
    run(LogInStep::DynamicBusiness);
    // Subscribed before the socket is opened, so that an account push arriving right after the
    // connection finds its observer.
    AccountBusinessHandler::sharedInstance().prepareForHandle();
    run(LogInStep::ActivityBusiness);
    run(LogInStep::FeedbackBusiness);
    run(LogInStep::LevelAchievement);
    AccountManager::archiveUserLevel();
    // Runs after the level was archived and replaces only a missing or zero entry by 1: an
    // archived 0 becomes 1, an archived 5 stays 5.
    AccountManager::setInitialValueOfLevel();
    openSocket(0);

    // Uid and name are taken now and captured by value, so a logout or a change of user during the
    // background work cannot alter who receives the recordings.
    const auto current = AccountManager::loggedInUserInfo();
    const qint64 uid = current ? current->uid : 0;
    const QString userName = current ? current->userName : QString();
    const std::function<void()> fetchSteps = actionOf(&Hooks::logIn, LogInStep::FetchCloudSteps, "login");
    platform::Dispatch::async(platform::QueuePriority::Default, [fetchSteps, uid, userName] {
        if (fetchSteps)
            fetchSteps();
        // Recordings made logged out and never backed up become the user's.
        // Refused, they stay nobody's and are offered again at the next login.
        if (uid != 0 && !TrackDataManager::manager()->processNoneCreaterAndUnBackedTrackToUser(uid, userName))
            qCWarning(lcLogin) << "recordings of no account not given to the user";
    });

    // Does not wait for the background work above: cloud steps and recordings may still be in
    // progress when observers hear of this.
    NotificationCenter::defaultCenter().post(kDidFinishLogBusinessHandleNote);
}

void LoginManager::handleForLogOut()
{
    qCInfo(lcLogin) << "log out";
    {
        // The steps below clean the leaving user's folder, not the one of nobody.
        QMutexLocker lock(&hooks().mutex);
        // Must be read before updateUserDirectory switches to the folder of nobody.
        hooks().loggedOutUserDirectory = gUserDirectory();
    }
    // Also deletes the session code. The user record stays, so steps can still learn who is
    // leaving through loggedInUserInfo(), while hasLoggedIn() is already false.
    AccountManager::setHasLoggedIn(false);
    DataBaseManager::clearUserDataCache();
    ArchiverHelper::resetCurrentUserParameters();
    updateUserDirectory();
    run(LogOutStep::StopTrackBusiness);
    run(LogOutStep::StopDynamicBusiness);
    run(LogOutStep::StopBackUps);
    // The code was dropped above, so the connection opened afterwards no longer finds the old
    // session's code.
    KorvaneIMSocketHandle::defaultHandler().closeSocket();
    openSocket(kReopenSocketAfterLogOut);
    run(LogOutStep::ResetLoadingTeam);
    run(LogOutStep::ReleaseFriendBusiness);
    // Backed-up sport rows are copies of the server's; a refused removal leaves them for the
    // next logout, and the next login's download binds to them.
    if (!TrackDataManager::manager()->removeAllBackedUpSports())
        qCWarning(lcLogin) << "backed-up sports of the leaving user not removed";
    run(LogOutStep::RemoveBackedUpSteps);
    run(LogOutStep::ReleaseActivityBusiness);
    // Posted before the last two release steps, so an observer cannot count on those services
    // having been released.
    NotificationCenter::defaultCenter().post(kDidFinishSignOutBusinessHandleNote);
    run(LogOutStep::ReleaseFeedbackBusiness);
    run(LogOutStep::ReleaseLevelAchievement);
    // Locked only now: holding the mutex during the steps would block their own calls to
    // loggedOutUserDirectory() and the lookup of each action.
    QMutexLocker lock(&hooks().mutex);
    hooks().loggedOutUserDirectory.clear();
}

QString LoginManager::loggedOutUserDirectory()
{
    // Empty outside a logout, so callers need another folder to turn to then.
    QMutexLocker lock(&hooks().mutex);
    return hooks().loggedOutUserDirectory;
}

void LoginManager::showUnLoggedAlert(const QString &message, std::function<void(bool)> handleBlock)
{
    std::function<void(const QString &, const QString &, std::function<void(int)>)> presenter;
    {
        QMutexLocker lock(&hooks().mutex);
        presenter = hooks().yesOrNo;
    }
    const QString text = message.isEmpty() ? KRLocalizedString(QStringLiteral("您还没有登录，是否先登录")) : message;
    // With nobody to ask, the answer is no at once, so the caller's block is called in this case
    // too.
    if (!presenter) {
        qCWarning(lcLogin) << "no alert to ask whether to log in";
        if (handleBlock)
            handleBlock(false);
        return;
    }
    // Button index 1 means yes; another index, such as 0, counts as no.
    presenter(KRLocalizedString(QStringLiteral("提示")), text, [handleBlock](int index) {
        if (handleBlock)
            handleBlock(index == 1);
    });
}

void LoginManager::showUnLoggedAlertOpeningLogin()
{
    showUnLoggedAlert(QString(), [](bool yes) {
        if (yes)
            presentLoginScreen();
    });
}

bool LoginManager::checkLoggedInOrAsk()
{
    if (AccountManager::hasLoggedIn())
        return true;
    // Only starts the question. The caller gets false right away and must give up its action,
    // which is not repeated after a login.
    showUnLoggedAlertOpeningLogin();
    return false;
}

void LoginManager::receiveUpdateAPNSSettingNotification(bool enabled)
{
    if (enabled)
        openApns();
    else
        closeApns();
}

void LoginManager::openApns()
{
    platform::PushClient &push = platform::PushClient::sharedClient();
    // The system is asked only while no registration exists, so repeated logins do not register
    // again.
    if (!push.isRegisteredForRemoteNotifications()) {
        push.registerForRemoteNotifications();
        return;
    }
    // Registered already: the token would go to the server again, but no push service hands
    // one out here, so there is nothing to upload.
    qCInfo(lcLogin) << "push messages on; already registered";
}

void LoginManager::closeApns()
{
    platform::PushClient::sharedClient().unregisterForRemoteNotifications();
    qCInfo(lcLogin) << "push messages switched off";
}

bool LoginManager::presentLoginScreen()
{
    std::function<void()> present;
    {
        QMutexLocker lock(&hooks().mutex);
        present = hooks().presentPasswordLogin;
    }
    // The result tells whether a screen could be presented, not whether the user logged in.
    if (!present) {
        qCWarning(lcLogin) << "no login screen to present";
        return false;
    }
    present();
    return true;
}

void LoginManager::reLogin()
{
    // Every kind of account logs in again through the login screen: no stored password or
    // platform identity is replayed behind the user's back.
    if (!presentLoginScreen())
        qCWarning(lcLogin) << "no login screen for logging in again";
}

void LoginManager::loginThirdPlatform(int accountType)
{
    // Two stages: the platform supplies the user's ids, then the account server is asked to log in
    // with them. A failed or empty first answer ends it silently, and the empty last argument
    // means no result comes back here.
    UserAccountHttpHelper::requestSnsInfoWithAccountType(
        accountType, [accountType](qint32 code, const QString &, NSSnsInfoPtr info, const QVariant &) {
            if (code != 0 || !info)
                return;
            UserAccountHttpHelper::thirdPartyLoginByOpenId(info->uid, info->snsAccountunionId, accountType, {});
        });
}

QString LoginManager::nameOfStep(LogInStep step)
{
    // Without a default label, compilers can warn when a new step has no name here. A value
    // outside the enum falls through to a numbered name, so 42 gives "LogInStep 42". The names
    // also serve as keys for the warn-once set, so they must differ.
    switch (step) {
    case LogInStep::DeleteUnsyncedSteps: return QStringLiteral("DeleteUnsyncedSteps");
    case LogInStep::LoadUnfinishedMessages: return QStringLiteral("LoadUnfinishedMessages");
    case LogInStep::TrackBusiness: return QStringLiteral("TrackBusiness");
    case LogInStep::TeamBusiness: return QStringLiteral("TeamBusiness");
    case LogInStep::OutdoorActivities: return QStringLiteral("OutdoorActivities");
    case LogInStep::FriendBusiness: return QStringLiteral("FriendBusiness");
    case LogInStep::DynamicBusiness: return QStringLiteral("DynamicBusiness");
    case LogInStep::ActivityBusiness: return QStringLiteral("ActivityBusiness");
    case LogInStep::FeedbackBusiness: return QStringLiteral("FeedbackBusiness");
    case LogInStep::LevelAchievement: return QStringLiteral("LevelAchievement");
    case LogInStep::FetchCloudSteps: return QStringLiteral("FetchCloudSteps");
    }
    return QStringLiteral("LogInStep %1").arg(int(step));
}

QString LoginManager::nameOfStep(LogOutStep step)
{
    switch (step) {
    case LogOutStep::StopTrackBusiness: return QStringLiteral("StopTrackBusiness");
    case LogOutStep::StopDynamicBusiness: return QStringLiteral("StopDynamicBusiness");
    case LogOutStep::StopBackUps: return QStringLiteral("StopBackUps");
    case LogOutStep::ResetLoadingTeam: return QStringLiteral("ResetLoadingTeam");
    case LogOutStep::ReleaseFriendBusiness: return QStringLiteral("ReleaseFriendBusiness");
    case LogOutStep::RemoveBackedUpSteps: return QStringLiteral("RemoveBackedUpSteps");
    case LogOutStep::ReleaseActivityBusiness: return QStringLiteral("ReleaseActivityBusiness");
    case LogOutStep::ReleaseFeedbackBusiness: return QStringLiteral("ReleaseFeedbackBusiness");
    case LogOutStep::ReleaseLevelAchievement: return QStringLiteral("ReleaseLevelAchievement");
    }
    // Reached only by a number that matches no enumerator; it keeps the log line and the warn-once
    // key distinct for such values.
    return QStringLiteral("LogOutStep %1").arg(int(step));
}
