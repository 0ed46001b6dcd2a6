/*
 * Answers the me page's questions from the services and user defaults it is given: counters,
 * certification, level-ups, medals, award pages and shares. Local figures are read from the stores
 * on each call, while server replies are first parsed and checked, then stored. Replies that
 * belong to a user carry the uid they were asked for, which is compared with the user logged in
 * now. For a level-up the steps are levelReply, isNewLevel, levelUp and, once the popup is up,
 * levelUpShown, which records the level that the earlier steps compare against.
 */
#include "Profile/Logic/Me/MePageLogic.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Core/Network/DesUtility.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feedback/Services/Feedback/FeedbackNames.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"
#include "Outings/Services/Leader/GuideRecords.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Profile/Services/Medals/ArchivementDataManager.h"
#include "Profile/Services/Experience/LevelAchievementHandle.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <tuple>
#include <QDir>
#include <QHostAddress>
#include <QUrl>

namespace {

// Received radio data of this type count as unread messages.
constexpr int kMePageReceivedAprsDataType = 2;
constexpr qint64 kResumeRemindMessageType = 443;
const QString kMePageDefaultAppWebHost = QStringLiteral("pendari.app");

// The cipher text is percent-encoded so that characters with a meaning in a query string don't
// break the link.
QString mePageCipherForLink(qint64 id)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(DesUtility::encryptStr(QString::number(id))));
}

// An award that is not a map, or has no type, yields 0, which matches none of the award types
// tested here.
qint64 mePageAwardType(const QVariant &award)
{
    return award.toMap().value(QStringLiteral("type")).toLongLong();
}

bool mePageIsLoopback(const QString &host)
{
    const QHostAddress address(host);
    return host == u"localhost" || (!address.isNull() && address.isLoopback());
}

} // namespace

// The defaults are held by reference and must outlive this object. The services are called without
// a check for an empty function, so each one used has to be set.
MePageLogic::MePageLogic(Services services, platform::UserDefaults &defaults)
    : m_services(std::move(services)), m_defaults(defaults)
{
}

// ---- the account

bool MePageLogic::isLoggedIn() const
{
    return m_services.hasLoggedIn();
}

qint64 MePageLogic::loggedInUid() const
{
    if (!isLoggedIn())
        return 0;
    // The login state and the user object come from separate services, so a missing user is
    // handled even after the login check passed.
    const KorvaIMPositionUserInfoPtr user = m_services.loggedInUser();
    return user ? user->uid : 0;
}

KorvaIMPositionUserInfoPtr MePageLogic::currentUser() const
{
    return m_services.loggedInUser();
}

QStringList MePageLogic::boundAccountIcons() const
{
    return m_services.boundAccountIcons();
}

QString MePageLogic::webBaseUrl() const
{
    return m_services.webBaseUrl();
}

// ---- counters

QString MePageLogic::badgeValue(qint64 count)
{
    if (count <= 0)
        return QString();
    return count < 100 ? QString::number(count) : QStringLiteral("99+");
}

qint64 MePageLogic::unreadCount() const
{
    // Each part is held at zero on its own, so a negative result from one source can't reduce the
    // other. Radio data counts even when nobody is logged in.
    qint64 chats = 0;
    if (isLoggedIn())
        if (const auto messages = m_services.openMessages())
            chats = std::max<qint64>(0, messages->contactUnreadMessageCount());
    return chats + std::max<qint64>(0, m_services.unreadRadioDataOfType(kMePageReceivedAprsDataType));
}

quint64 MePageLogic::localFriendCount() const
{
    // A store that can't be opened and a query without a result both count as 0, so callers can't
    // tell them from an empty list.
    const auto contacts = m_services.openContacts();
    const auto friends = contacts ? contacts->allLocalFriendInfo() : std::nullopt;
    return friends ? quint64(friends->size()) : 0;
}

quint64 MePageLogic::localJoinedTeamCount() const
{
    const auto contacts = m_services.openContacts();
    const auto teams = contacts ? contacts->allLocalJoinedTeams() : std::nullopt;
    return teams ? quint64(teams->size()) : 0;
}

MePageLogic::FriendCount MePageLogic::friendCountAfter(const QString &noteName) const
{
    // Signing out answers without reading the store, so friends still held there don't show up in
    // the number.
    if (noteName == kSignOutTriggedNote)
        return {0, true};
    // A removal is recounted too: the store is the truth, a count never goes below zero.
    return {localFriendCount(), false};
}

std::optional<quint64> MePageLogic::teamCountAfter(const QString &noteName) const
{
    // No value means the number on screen stays as it is. After a membership note while logged out
    // the answer is 0 instead, which clears it.
    if (noteName != kJoinedToNewTeamNote && noteName != kTeamDismissedNote && noteName != kTeamBeenReomvedFromTeamNote
        && noteName != kQuitFromTeamNote)
        return std::nullopt;
    return isLoggedIn() ? localJoinedTeamCount() : 0;
}

std::optional<quint64> MePageLogic::announcedTeamCount(qint64 count) const
{
    if (!isLoggedIn())
        return std::nullopt;
    return count > 0 ? quint64(count) : 0;
}

MePageLogic::LocalCounts MePageLogic::localCounts() const
{
    LocalCounts out;
    const auto tracks = m_services.openTracks();
    out.tracks = std::max<qint64>(0, tracks ? tracks->numberOfLocalTracks() : 0);
    const auto points = m_services.openPoints();
    out.points = std::max<qint64>(0, points ? points->countOfAllPoints() : 0);
    // The two outing counts stay without a value when nobody is logged in or the store is absent,
    // which keeps "unknown" apart from a real 0.
    if (const auto outings = m_services.openOutings(); outings && isLoggedIn()) {
        out.joinedOutings = std::max<qint64>(0, outings->countOfJoinedActivity());
        out.createdOutings = std::max<qint64>(0, outings->countOfCreatedActivity());
    }
    return out;
}

MePageLogic::CloudCounts MePageLogic::cloudCounts(const QVariantMap &reply)
{
    // Negative figures are raised to 0 before the cast; otherwise −1 would become a huge unsigned
    // number.
    const auto count = [&reply](const char *key) {
        return quint64(std::max<qint64>(0, intValueForKey(reply, QString::fromLatin1(key))));
    };
    CloudCounts out;
    out.tracks = count("trackCount");
    out.points = count("ipointCount");
    out.community = count("communityCount");
    out.communityComments = count("communityCommentCount");
    out.joinedOutings = count("partakeOutingCount");
    out.createdOutings = count("releaseOutingCount");
    out.dynamics = count("dynamicCount");
    out.lightedMedals = count("illumineAchieveCount");
    out.medalsToLight = count("waitIllumineAchieveCount");
    return out;
}

bool MePageLogic::asksResumeRemind(const QVariantMap &reply)
{
    return intValueForKey(reply, QStringLiteral("editResumeRemind")) == 1;
}

KorvaIMMessagePtr MePageLogic::takeResumeRemind()
{
    // Stopping at uid 0 also keeps a "shown" mark from being written under a key that belongs to
    // no user.
    const qint64 uid = loggedInUid();
    if (uid == 0)
        return nullptr;
    const QString key = resumeRemindKey(uid);
    if (m_defaults.boolForKey(key))
        return nullptr;
    // Set first: a second reply arriving meanwhile injects nothing.
    m_defaults.setBool(true, key);
    // The mark is saved before the message is built, and nothing here takes it back: if the caller
    // drops the returned message, the user is not reminded again.
    m_defaults.synchronize();
    auto message = KorvaIMMessage::create();
    KorvaIMMessageHeader header;
    header.receiverID = -2;
    header.senderID = -2;
    header.receiverType = KorvaIMMessage::NoticeReceiver;
    header.messageType = quint16(kResumeRemindMessageType);
    header.time = platform::Clock::now();
    message->setMessageHeader(header);
    message->setTextBody(KRLocalizedString(QStringLiteral("户外履历格式已改版，请及时完善您的履历信息！")));
    return message;
}

QString MePageLogic::resumeRemindKey(qint64 uid)
{
    return QStringLiteral("hasShowResumeVersionChangeRemind%1").arg(uid);
}

// ---- the remote device row

QString MePageLogic::deviceName() const
{
    const QString name = m_services.remoteDeviceName();
    // A name alone is not enough: a device whose channel is in another state than connected is
    // reported as not connected.
    if (!name.isEmpty() && m_services.channelState() == APRScommunication::kChannelConnected)
        return name;
    return KRLocalizedString(QStringLiteral("未连接设备"));
}

bool MePageLogic::showsFeedbackBadge() const
{
    return m_defaults.integerForKey(kReceiveFeedBackInfoKey) != 0;
}

// ---- certification

qint32 MePageLogic::storedAuthenticationStatus() const
{
    const KorvaIMPositionUserInfoPtr user = m_services.loggedInUser();
    return user ? user->guideAuthenticationStatus() : 0;
}

// The uid is the one the query was made for. The login may have changed before the answer came,
// and one user's certification must not land on another.
bool MePageLogic::acceptsAuthentication(qint64 uid, qint32 code, const std::shared_ptr<GuideAuthentication> &answer) const
{
    // A failed or refused query changes nothing.
    return code == 0 && answer && loggedInUid() == uid;
}

bool MePageLogic::storeAuthentication(qint64 uid, const QVariantMap &authentication)
{
    const KorvaIMPositionUserInfoPtr user = m_services.loggedInUser();
    if (!user || user->uid != uid)
        return false;
    // The change is made on a copy, so others holding the current user object don't see a state
    // that may then fail to be saved.
    auto changed = std::make_shared<KorvaIMPositionUserInfo>(*user);
    changed->guideAuthentication = authentication;
    return m_services.saveLoggedInUser(changed);
}

bool MePageLogic::storeAuthenticationStatus(qint32 status)
{
    const KorvaIMPositionUserInfoPtr user = m_services.loggedInUser();
    if (!user)
        return false;
    auto changed = std::make_shared<KorvaIMPositionUserInfo>(*user);
    changed->setGuideAuthenticationStatus(status);
    return m_services.saveLoggedInUser(changed);
}

qint32 MePageLogic::statusAfterCertificationAnswer(bool success)
{
    return success ? qint32(GuideAuthentication::StatusCertified) : kRefusedStatus;
}

// ---- level check

QString MePageLogic::levelArchivePath() const
{
    const QString documents = m_services.documentDirectory();
    // An empty path stands for "no archive": celebratedLevel then answers 0 and
    // storeCelebratedLevel answers false, with no file touched.
    return documents.isEmpty() ? QString() : QDir(documents).filePath(kUserLevelFileName);
}

qint64 MePageLogic::celebratedLevel(qint64 uid) const
{
    const QString path = levelArchivePath();
    if (path.isEmpty())
        return 0;
    const auto root = platform::KeyedArchiver::unarchiveObjectWithFile(path);
    return root ? root->toMap().value(QString::number(uid)).toLongLong() : 0;
}

bool MePageLogic::storeCelebratedLevel(qint64 uid, qint64 level)
{
    const QString path = levelArchivePath();
    if (path.isEmpty())
        return false;
    const auto root = platform::KeyedArchiver::unarchiveObjectWithFile(path);
    // The archive holds one map for all users, so it is read whole and written back whole; writing
    // only this entry would drop the others.
    QVariantMap levels = root ? root->toMap() : QVariantMap();
    const QString key = QString::number(uid);
    // With 5 stored, a request for 4 or 5 succeeds without a write and 6 replaces it. A missing
    // entry reads as 0.
    if (levels.value(key).toLongLong() >= level)
        return true;
    levels.insert(key, level);
    return platform::KeyedArchiver::archiveRootObject(levels, path);
}

std::optional<MePageLogic::LevelReply> MePageLogic::levelReply(const QVariant &reply, bool success)
{
    // A reply that is not a map converts to an empty one and is rejected with the failed
    // transports.
    const QVariantMap map = reply.toMap();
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

bool MePageLogic::isNewLevel(qint64 uid, const LevelReply &reply) const
{
    // The comparison is strict: with 5 celebrated, a reply of 5 is old and 6 is new. A user
    // without an entry counts as 0, so level 1 is already new.
    return loggedInUid() == uid && celebratedLevel(uid) < reply.level;
}

MePageLogic::LevelUp MePageLogic::levelUp(qint64 uid, qint64 level, bool shownOnMeTab, bool popupVisible) const
{
    // Checked first, so that a level-up arriving out of view is left for later whatever the popup
    // or archive say.
    if (!shownOnMeTab)
        return LevelUp::Wait;
    // The level in memory covers a popup whose archive write failed. With 6 on screen but 5
    // archived, another reply of 6 is not shown again, while 7 is.
    if (popupVisible && m_shownLevel >= level)
        return LevelUp::AlreadyShown;
    if (celebratedLevel(uid) >= level)
        return LevelUp::AlreadyCelebrated;
    return LevelUp::Show;
}

void MePageLogic::levelUpShown(qint64 uid, qint64 level)
{
    // Kept in memory before the archive is tried, so levelUp recognises the visible popup even if
    // the write fails.
    m_shownLevel = level;
    // Unstored, the level is celebrated once more after a restart, never lost.
    std::ignore = storeCelebratedLevel(uid, level);
}

bool MePageLogic::hasCouponOrChange(const QVariantList &awards)
{
    return std::any_of(awards.cbegin(), awards.cend(), [](const QVariant &award) {
        const qint64 type = mePageAwardType(award);
        return type == 1 || type == 4;
    });
}

MePageLogic::Lottery MePageLogic::lotteryOf(const QVariantList &awards)
{
    Lottery out;
    for (const QVariant &award : awards) {
        if (mePageAwardType(award) != 3)
            continue;
        const QVariantMap map = award.toMap();
        // Awards of 2 and 3 chances add up to 5, and a negative number adds nothing. The address
        // is overwritten each time, so the last lottery award decides it even when its own is
        // empty.
        out.chances += std::max<qint64>(0, map.value(QStringLiteral("num")).toLongLong());
        out.url = map.value(QStringLiteral("url")).toString();
    }
    return out;
}

QString MePageLogic::lotteryMessage(qint64 chances)
{
    // The count is put in by replacing the text "%ld", so a translation must keep that placeholder
    // or the number is not shown.
    return KRLocalizedString(QStringLiteral("您已获得%ld次抽奖机会，是否前往抽奖？"))
        .replace(QLatin1String("%ld"), QString::number(chances));
}

MePageLogic::AwardPage MePageLogic::awardPage(const QString &address) const
{
    // Strict parsing turns malformed addresses into invalid URLs instead of repairing them, and
    // these are refused below. Scheme and host are lowered so that letter case doesn't affect the
    // comparisons.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const QString host = url.host().toLower();
    if (!url.isValid() || host.isEmpty() || (scheme != u"https" && scheme != u"http"))
        return AwardPage::Refused;
    const QUrl own(webBaseUrl());
    const QString ownHost = own.host().toLower();
    // Plain http counts here only for a loopback host, which lets a web server on the same machine
    // match; the host and port must still agree.
    const bool secure = scheme == u"https" || mePageIsLoopback(host);
    // The exact host and port of the environment's web server: a look-alike such as
    // "<host>.example.com" or a plain-http page gets no identity.
    const bool samePort = url.port(scheme == u"https" ? 443 : 80) == own.port(own.scheme() == u"https" ? 443 : 80);
    // A port left out counts as its scheme's default: an explicit 443 matches an https base
    // without a port, 8443 does not. An empty base host matches nothing.
    if (secure && !ownHost.isEmpty() && host == ownHost && samePort)
        return AwardPage::WithIdentity;
    return AwardPage::WithoutIdentity;
}

// ---- medals

bool MePageLogic::storeMedals(qint64 uid, const QVariant &response, bool success)
{
    const QVariantMap map = response.toMap();
    // The uid is checked again because the reply may arrive after another user has logged in.
    if (!success || map.isEmpty() || intValueForKey(map, QStringLiteral("errCode")) != 0 || loggedInUid() != uid)
        return false;
    const QVariantList achieves = map.value(QStringLiteral("achieves")).toList();
    const auto store = m_services.openMedals();
    // Entries that are not maps, or that yield no medal, are skipped one by one and don't stop the
    // rest.
    for (const QVariant &entry : achieves)
        if (store && entry.typeId() == QMetaType::QVariantMap)
            if (const ArchivementInfoPtr medal = ArchivementInfo::initWithDictionary(entry.toMap(), uid))
                std::ignore = store->saveArchivement(medal); // the server's list, sent again at each showing
    // Tells whether the reply listed entries, not whether they were saved.
    return !achieves.isEmpty();
}

void MePageLogic::storeMedalFlag(bool hasNew)
{
    m_defaults.setBool(hasNew, QString::fromLatin1(LevelAchievementHandle::kMedalFlagKey));
    m_defaults.synchronize();
}

// ---- web pages of the page

QString MePageLogic::ordersUrl() const
{
    // The path is appended without a separator, so the web base has to end with a slash; the other
    // page links here rely on the same.
    return webBaseUrl() + QStringLiteral("store/personCenter.htm?");
}

QString MePageLogic::communityPostsUrl() const
{
    return webBaseUrl() + QStringLiteral("community/my_community.htm?userIdRequired=true");
}

// ---- shares

QList<qint64> MePageLogic::postSharePlatforms(qint64 shareType)
{
    // The bits are tested independently: 3 gives Qzone and then WeChat moments, 0 gives an empty
    // list, and higher bits are ignored.
    QList<qint64> platforms;
    if (shareType & 1)
        platforms.append(UMSocialPlatformType_Qzone);
    if (shareType & 2)
        platforms.append(UMSocialPlatformType_WechatTimeLine);
    return platforms;
}

QString MePageLogic::postLink(const QString &webBase, std::optional<qint64> userId, qint64 dynamicId)
{
    const QString user = userId ? mePageCipherForLink(*userId) : QString();
    // Both values go into one arg() call, which replaces them in a single pass. Chained calls
    // would mistake the "%2" of an escape such as "%2B" in the first cipher for the second
    // placeholder.
    return webBase + QStringLiteral("spaceindex/personal_dynamic.htm?")
           + QStringLiteral("userId=%1&did=%2").arg(user, mePageCipherForLink(dynamicId));
}

QImage MePageLogic::postThumbnail(const DynamicInfo &post) const
{
    // Both sizes of one file are tried before the next file, so a small picture of the first file
    // wins over a larger one of the second. Files without an id are skipped.
    for (const KorvaFileInfoPtr &file : post.files) {
        if (!file || file->fileID() == 0)
            continue;
        QImage image = m_services.cachedImage(file->fileID(), 92);
        if (image.isNull())
            image = m_services.cachedImage(file->fileID(), 34);
        if (!image.isNull())
            return image;
    }
    return QImage();
}

UMShareModel MePageLogic::postShareModel(const DynamicInfo &post, qint64 platformType, const QImage &thumbnail) const
{
    UMShareModel model;
    model.platformType = platformType;
    model.title = KRLocalizedString(QStringLiteral("安全户外，出行有我"));
    model.content = post.text.isEmpty() ? KRLocalizedString(QStringLiteral("这条动态不错额，来看看吧！")) : post.text;
    model.thumImage = thumbnail;
    // Stays without a value when nobody is logged in, so the link carries an empty userId instead
    // of an enciphered 0.
    std::optional<qint64> userId;
    if (isLoggedIn())
        if (const auto user = m_services.loggedInUser())
            userId = user->uid;
    model.url = postLink(webBaseUrl(), userId, post.dynamicId);
    model.shareType = UMShareKind_WebPage;
    return model;
}

QList<UMShareModel> MePageLogic::postShares(const DynamicInfo &post, const QImage &fallback) const
{
    // A post without a chosen platform ends here, before the image cache is asked.
    const QList<qint64> platforms = postSharePlatforms(post.shareType);
    if (platforms.isEmpty())
        return {};
    // Looked up once and used for every platform, so all shares of a post show the same picture.
    QImage thumbnail = postThumbnail(post);
    if (thumbnail.isNull())
        thumbnail = fallback;
    QList<UMShareModel> shares;
    for (qint64 platformType : platforms)
        shares.append(postShareModel(post, platformType, thumbnail));
    return shares;
}

QString MePageLogic::applicationLink() const
{
    // The setting is expected to be a bare host, since the scheme and path are added around it. A
    // blank value, spaces included, falls back to the default.
    QString host = m_defaults.stringForKey(kAppWebHostSetting).trimmed();
    if (host.isEmpty())
        host = kMePageDefaultAppWebHost;
    return QStringLiteral("https://") + host + QStringLiteral("/t");
}

UMShareModel MePageLogic::cardShareModel(qint64 platformType, const QImage &qrCode) const
{
    UMShareModel model;
    model.platformType = platformType;
    model.content = KRLocalizedString(QStringLiteral("快来看看我的维克萨途岚宝主页，使用维克萨途岚宝扫描二维码查看"));
    // The code travels as the shared image itself, matching the image kind set below; the
    // recommendation instead sends a web page with the logo as its thumbnail.
    model.shareImage = qrCode;
    model.url = applicationLink();
    model.title = KRLocalizedString(QStringLiteral("我的维克萨途岚宝主页"));
    model.shareType = UMShareKind_Image;
    return model;
}

UMShareModel MePageLogic::recommendShareModel(qint64 platformType, const QImage &logo) const
{
    UMShareModel model;
    model.platformType = platformType;
    model.content = KRLocalizedString(QStringLiteral("「维克萨途岚宝」户外爱好者的朋友圈"));
    model.thumImage = logo;
    model.url = applicationLink();
    model.title = KRLocalizedString(QStringLiteral("维克萨途岚宝"));
    model.shareType = UMShareKind_WebPage;
    return model;
}

void MePageLogic::recommendShareChosen(qint64 platformType)
{
    // QQ and Qzone are reported at the choice, whatever the outcome. If the share then succeeds,
    // recommendShareEnded reports it a second time.
    if (platformType == UMSocialPlatformType_QQ || platformType == UMSocialPlatformType_Qzone)
        m_services.addShareExperience(platformType, kRecommendExperienceType);
}

void MePageLogic::recommendShareEnded(qint64 platformType, bool succeeded)
{
    // A failed or cancelled share reports nothing here, and what recommendShareChosen already
    // reported is not withdrawn.
    if (succeeded)
        m_services.addShareExperience(platformType, kRecommendExperienceType);
}
