/*
 * Works out what the me page shows and shares, without touching a widget. The counters read the
 * account, message, contact and radio stores at each call and take an absent answer as 0.
 * levelReply() reads the server's level answer, while celebratedLevel() and storeCelebratedLevel()
 * read and raise a per-user mark in one archive file. Certification state is saved by changing a
 * copy of the logged-in user. The share builders fill a UMShareModel with texts, pictures and
 * links made here.
 */
#include "Profile/Screens/MePage/MePageLogic.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Account/Services/AccountManager.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Safety/Services/Aprs/VelmoraTeamDataManager.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"
#include "Core/Files/LocalFileManager.h"

#include <QDir>
#include <QHostAddress>
#include <QUrl>

namespace {

// Received radio data of this type count as unread messages.
constexpr int kReceivedAprsDataType = 2;
const QString kDefaultAppWebHost = QStringLiteral("pendari.app");

// An empty result means there is no documents directory. Callers must test for it, since joining
// the name to an empty directory would give a path relative to the working directory.
QString levelArchivePath()
{
    const QString documents = LocalFileManager::documentDirectory();
    return documents.isEmpty() ? QString() : QDir(documents).filePath(kUserLevelFileName);
}

// Enciphered first and percent-encoded second, so that characters with a meaning in a query string
// arrive unchanged.
QString cipherForLink(qint64 id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(DesUtility::encryptStr(QString::number(id))));
}

// An award that is not a map, or has no type, gives 0, which matches none of the types tested
// below.
qint64 awardType(const QVariant &award)
{
    return award.toMap().value(QStringLiteral("type")).toLongLong();
}

bool isLoopback(const QString &host)
{
    const QHostAddress address(host);
    return host == u"localhost" || (!address.isNull() && address.isLoopback());
}

} // namespace

QString MePageLogic::badgeValue(qint64 count)
{
    // A negative count is treated like 0 and gives a null string.
    if (count <= 0)
        return QString();
    return count < 100 ? QString::number(count) : QStringLiteral("99+");
}

qint64 MePageLogic::unreadCount()
{
    // Both counts are held at 0 or above before they are added, so a negative one cannot lower the
    // other. Chats need a login, while radio data counts without one.
    qint64 chats = 0;
    if (AccountManager::hasLoggedIn())
        if (const auto messages = LocalMessageManager::manager())
            chats = std::max<qint64>(0, messages->contactUnreadMessageCount());
    return chats + std::max<qint64>(0, VelmoraTeamDataManager::countOfUnReadAprsDataOfType(kReceivedAprsDataType));
}

quint64 MePageLogic::localFriendCount()
{
    // A missing store and a missing list both come out as 0, which a caller cannot tell from an
    // empty list.
    const auto contacts = ContactMananger::manager();
    const auto friends = contacts ? contacts->allLocalFriendInfo() : std::nullopt;
    return friends ? quint64(friends->size()) : 0;
}

quint64 MePageLogic::localJoinedTeamCount()
{
    const auto contacts = ContactMananger::manager();
    const auto teams = contacts ? contacts->allLocalJoinedTeams() : std::nullopt;
    return teams ? quint64(teams->size()) : 0;
}

quint64 MePageLogic::teamCountFromNote(const QVariantMap &userInfo)
{
    const qint64 count = userInfo.value(QStringLiteral("count")).toLongLong();
    // Tested before the cast, since -1 as a quint64 would become 18446744073709551615.
    return count > 0 ? quint64(count) : 0;
}

// ---- certification

qint32 MePageLogic::storedAuthenticationStatus()
{
    const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo();
    return user ? user->guideAuthenticationStatus() : 0;
}

bool MePageLogic::storeAuthentication(qint64 uid, const QVariantMap &authentication)
{
    const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo();
    // The uid test keeps an answer that arrives after a change of account from being written to
    // the new user.
    if (!user || user->uid != uid)
        return false;
    // A copy is changed, because other holders of the shared user object would otherwise see the
    // new state even when saving fails.
    auto changed = std::make_shared<KorvaIMPositionUserInfo>(*user);
    changed->guideAuthentication = authentication;
    return AccountManager::saveLoggedUserInfo(changed);
}

bool MePageLogic::storeAuthenticationStatus(qint32 status)
{
    const KorvaIMPositionUserInfoPtr user = AccountManager::currentLoginUserInfo();
    if (!user)
        return false;
    // Copied as in storeAuthentication(). No uid is asked for, so the status goes to whoever is
    // logged in at the time of the call.
    auto changed = std::make_shared<KorvaIMPositionUserInfo>(*user);
    changed->setGuideAuthenticationStatus(status);
    return AccountManager::saveLoggedUserInfo(changed);
}

qint64 MePageLogic::celebratedLevel(qint64 uid)
{
    const QString path = levelArchivePath();
    if (path.isEmpty())
        return 0;
    // One map serves all users, with the uid written as a string for its key; an absent archive or
    // entry reads as level 0.
    const auto root = platform::KeyedArchiver::unarchiveObjectWithFile(path);
    return root ? root->toMap().value(QString::number(uid)).toLongLong() : 0;
}

bool MePageLogic::storeCelebratedLevel(qint64 uid, qint64 level)
{
    const QString path = levelArchivePath();
    if (path.isEmpty())
        return false;
    // The whole map is read, one entry changed and the whole map written back, which keeps the
    // other users' levels.
    const auto root = platform::KeyedArchiver::unarchiveObjectWithFile(path);
    QVariantMap levels = root ? root->toMap() : QVariantMap();
    const QString key = QString::number(uid);
    // With 5 kept, a call with 5 or 3 writes nothing and still reports true; 6 replaces the entry.
    if (levels.value(key).toLongLong() >= level)
        return true;
    levels.insert(key, level);
    return platform::KeyedArchiver::archiveRootObject(levels, path);
}

std::optional<MePageLogic::LevelReply> MePageLogic::levelReply(const QVariant &reply, bool success)
{
    const QVariantMap map = reply.toMap();
    // A reply that is not a map converts to an empty one and is turned away here as well.
    if (!success || map.isEmpty())
        return std::nullopt;
    // An error reply carries no level of its own.
    if (map.contains(QStringLiteral("errCode")) && intValueForKey(map, QStringLiteral("errCode")) != 0)
        return std::nullopt;
    LevelReply out;
    out.level = intValueForKey(map, QStringLiteral("level"));
    out.trackCount = intValueForKey(map, QStringLiteral("trackCount"));
    out.joinOutingCount = intValueForKey(map, QStringLiteral("joinOutingCount"));
    out.communityDynamicCount = intValueForKey(map, QStringLiteral("communityDynamicCount"));
    out.days = intValueForKey(map, QStringLiteral("days"));
    out.per = floatValueForKey(map, QStringLiteral("per"));
    out.awards = map.value(QStringLiteral("awards")).toList();
    return out;
}

bool MePageLogic::hasCouponOrChange(const QVariantList &awards)
{
    return std::any_of(awards.cbegin(), awards.cend(), [](const QVariant &award) {
        const qint64 type = awardType(award);
        return type == 1 || type == 4;
    });
}

MePageLogic::Lottery MePageLogic::lotteryOf(const QVariantList &awards)
{
    Lottery out;
    for (const QVariant &award : awards) {
        if (awardType(award) != 3)
            continue;
        const QVariantMap map = award.toMap();
        // Awards with num 2 and 3 add up to 5 chances. A negative num adds nothing, yet its
        // address still replaces the one before.
        out.chances += std::max<qint64>(0, map.value(QStringLiteral("num")).toLongLong());
        out.url = map.value(QStringLiteral("url")).toString();
    }
    return out;
}

QString MePageLogic::lotteryMessage(qint64 chances)
{
    return KRLocalizedString(QStringLiteral("您已获得%ld次抽奖机会，是否前往抽奖？"))
        .replace(QLatin1String("%ld"), QString::number(chances));
}

MePageLogic::AwardPage MePageLogic::awardPage(const QString &address)
{
    // Strict parsing rejects a malformed address, where the default mode would try to repair it.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const QString host = url.host().toLower();
    if (!url.isValid() || host.isEmpty() || (scheme != u"https" && scheme != u"http"))
        return AwardPage::Refused;
    const QUrl own(ServerEnvironment::webBaseUrl());
    const QString ownHost = own.host().toLower();
    // Plain http passes just for a loopback host, where the traffic stays on the device.
    const bool secure = scheme == u"https" || isLoopback(host);
    // The exact host and port of the environment's web server: a look-alike such as
    // "<host>.example.com" or a plain-http page gets no identity.
    const bool samePort = url.port(scheme == u"https" ? 443 : 80) == own.port(own.scheme() == u"https" ? 443 : 80);
    // Absent ports were filled in with the scheme's default, so an https page with 443 written out
    // matches an https base without a port, while 8443 does not. An empty web base matches no
    // page.
    if (secure && !ownHost.isEmpty() && host == ownHost && samePort)
        return AwardPage::WithIdentity;
    return AwardPage::WithoutIdentity;
}

QString MePageLogic::ordersUrl()
{
    // The path is joined on as it is, so the web base has to end in a slash.
    return ServerEnvironment::webBaseUrl() + QStringLiteral("store/personCenter.htm?");
}

QString MePageLogic::communityPostsUrl()
{
    return ServerEnvironment::webBaseUrl() + QStringLiteral("community/my_community.htm?userIdRequired=true");
}

QList<qint64> MePageLogic::postSharePlatforms(qint64 shareType)
{
    QList<qint64> platforms;
    // The bits are tested independently: 3 gives both platforms, Qzone first, and 4 gives an empty
    // list.
    if (shareType & 1)
        platforms.append(UMSocialPlatformType_Qzone);
    if (shareType & 2)
        platforms.append(UMSocialPlatformType_WechatTimeLine);
    return platforms;
}

QString MePageLogic::postLink(const QString &webBase, std::optional<qint64> userId, qint64 dynamicId)
{
    const QString user = userId ? cipherForLink(*userId) : QString();
    // Both ids go into a single arg() call on purpose: percent-encoded text can contain "%2B",
    // whose "%2" a second chained arg() would take for its place marker.
    return webBase + QStringLiteral("spaceindex/personal_dynamic.htm?")
           + QStringLiteral("userId=%1&did=%2").arg(user, cipherForLink(dynamicId));
}

QImage MePageLogic::postThumbnail(const DynamicInfo &post)
{
    // Files are tried in order and one with neither size in the cache is passed over, so the
    // picture need not come from the first file.
    for (const KorvaFileInfoPtr &file : post.files) {
        if (!file || file->fileID() == 0)
            continue;
        QImage image = LocalFileManager::imageOfID(file->fileID(), 92);
        if (image.isNull())
            image = LocalFileManager::imageOfID(file->fileID(), 34);
        if (!image.isNull())
            return image;
    }
    return QImage();
}

UMShareModel MePageLogic::postShareModel(const DynamicInfo &post, qint64 platformType, const QImage &thumbnail)
{
    UMShareModel model;
    model.platformType = platformType;
    model.title = KRLocalizedString(QStringLiteral("安全户外，出行有我"));
    model.content = post.text.isEmpty() ? KRLocalizedString(QStringLiteral("这条动态不错额，来看看吧！")) : post.text;
    model.thumImage = thumbnail;
    // Stays unset without a login or a user object; postLink() then leaves userId empty.
    std::optional<qint64> userId;
    if (AccountManager::hasLoggedIn())
        if (const auto user = AccountManager::currentLoginUserInfo())
            userId = user->uid;
    model.url = postLink(ServerEnvironment::webBaseUrl(), userId, post.dynamicId);
    model.shareType = UMShareKind_WebPage;
    return model;
}

QString MePageLogic::applicationLink()
{
    // The setting is a bare host name: scheme and path are added below, and a blank value falls
    // back to the default.
    QString host = platform::UserDefaults::standardUserDefaults().stringForKey(kAppWebHostSetting).trimmed();
    if (host.isEmpty())
        host = kDefaultAppWebHost;
    return QStringLiteral("https://") + host + QStringLiteral("/t");
}

UMShareModel MePageLogic::cardShareModel(const QString &platformName, const QImage &qrCode)
{
    UMShareModel model;
    model.platformType = UMShareAssistObejct::platformTypeFromPlatform(platformName);
    model.content = KRLocalizedString(QStringLiteral("快来看看我的维克萨途岚宝主页，使用维克萨途岚宝扫描二维码查看"));
    // Here the picture itself is what is shared, so it goes into shareImage; the web page kinds
    // carry theirs as thumImage.
    model.shareImage = qrCode;
    model.url = applicationLink();
    model.title = KRLocalizedString(QStringLiteral("我的维克萨途岚宝主页"));
    model.shareType = UMShareKind_Image;
    return model;
}

UMShareModel MePageLogic::recommendShareModel(const QString &platformName, const QImage &logo)
{
    UMShareModel model;
    model.platformType = UMShareAssistObejct::platformTypeFromPlatform(platformName);
    model.content = KRLocalizedString(QStringLiteral("「维克萨途岚宝」户外爱好者的朋友圈"));
    model.thumImage = logo;
    model.url = applicationLink();
    model.title = KRLocalizedString(QStringLiteral("维克萨途岚宝"));
    model.shareType = UMShareKind_WebPage;
    return model;
}

QString MePageLogic::resumeRemindKey(qint64 uid)
{
    // The uid is part of the key, so users sharing a device each have their own reminder state.
    return QStringLiteral("hasShowResumeVersionChangeRemind%1").arg(uid);
}
