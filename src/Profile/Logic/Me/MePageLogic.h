#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Share/Services/Wrapper/UMShareModel.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class ArchivementDataManager;
class ContactMananger;
class DynamicInfo;
class GuideAuthentication;
class KDInterestedPointManager;
class KRActivityDataBaseManager;
class LocalMessageManager;
class TrackDataManager;

namespace platform {
class UserDefaults;
}

// The me page's decisions, without widgets: its counters and badge, the certification mark,
// the level archive and the level-up reply, the medals, the awards' pages and the three
// shares it starts. The page builds it with the application's stores and services, draws and
// applies its answers.
class MePageLogic
{
public:
    struct Services
    {
        // The account: whether someone is logged in, the logged-in user (null when none is)
        // and storing a changed copy of it.
        std::function<bool()> hasLoggedIn;
        std::function<KorvaIMPositionUserInfoPtr()> loggedInUser;
        std::function<bool(const KorvaIMPositionUserInfoPtr &)> saveLoggedInUser;
        // The icon names of the outside accounts bound to the user.
        std::function<QStringList()> boundAccountIcons;
        // The stores of the calling thread (the badge is counted off the main thread).
        std::function<std::shared_ptr<LocalMessageManager>()> openMessages;
        std::function<std::shared_ptr<ContactMananger>()> openContacts;
        std::function<std::shared_ptr<TrackDataManager>()> openTracks;
        std::function<std::shared_ptr<KDInterestedPointManager>()> openPoints;
        std::function<std::shared_ptr<KRActivityDataBaseManager>()> openOutings;
        std::function<std::shared_ptr<ArchivementDataManager>()> openMedals;
        // Unread radio data of a type.
        std::function<qint64(int)> unreadRadioDataOfType;
        // A file's picture in the local cache at a size spec; null when it is not there.
        std::function<QImage(qint64, int)> cachedImage;
        // The hand-microphone link: the remote device's name and the channel's state.
        std::function<QString()> remoteDeviceName;
        std::function<qint8()> channelState;
        // Experience for a share to a platform, of a type.
        std::function<void(qint64, qint64)> addShareExperience;
        std::function<QString()> webBaseUrl;
        std::function<QString()> documentDirectory;
    };

    MePageLogic(Services services, platform::UserDefaults &defaults);

    // ---- the account
    bool isLoggedIn() const;
    // The logged-in user's id; 0 when nobody is.
    qint64 loggedInUid() const;
    // The user as the account keeps it, null when none is.
    KorvaIMPositionUserInfoPtr currentUser() const;
    QStringList boundAccountIcons() const;

    // ---- counters
    // The me tab's number: none for 0, the count under 100, "99+" from 100 on.
    static QString badgeValue(qint64 count);
    // Unread received chat messages (while logged in) plus unread received radio data; any thread.
    qint64 unreadCount() const;
    // Recounted from the contacts store: a removal or sign-out never drives them below zero.
    quint64 localFriendCount() const;
    quint64 localJoinedTeamCount() const;
    // The header's friends number after a friends or account note; a sign-out clears it and
    // redraws the table.
    struct FriendCount
    {
        quint64 count = 0;
        bool reloadTable = false;
    };
    FriendCount friendCountAfter(const QString &noteName) const;
    // The teams number after a team note; none for a note that changes no membership.
    std::optional<quint64> teamCountAfter(const QString &noteName) const;
    // The count "getMyTeamCount" announced, never below zero; shown only while logged in.
    std::optional<quint64> announcedTeamCount(qint64 count) const;

    // What the stores of this device hold; the outings only while logged in.
    struct LocalCounts
    {
        qint64 tracks = 0;
        qint64 points = 0;
        std::optional<qint64> joinedOutings;
        std::optional<qint64> createdOutings;
    };
    LocalCounts localCounts() const;
    // The user's figures of "userInfoExt", none below zero.
    struct CloudCounts
    {
        quint64 tracks = 0;
        quint64 points = 0;
        quint64 community = 0;
        quint64 communityComments = 0;
        quint64 joinedOutings = 0;
        quint64 createdOutings = 0;
        quint64 dynamics = 0;
        quint64 lightedMedals = 0;
        quint64 medalsToLight = 0;
    };
    static CloudCounts cloudCounts(const QVariantMap &reply);
    // The reply asks to remind of the new résumé format.
    static bool asksResumeRemind(const QVariantMap &reply);
    // The reminder notice to hand to the messages, once per user: marked as shown before it
    // goes, so a second reply meanwhile injects nothing. Null when nobody is logged in or it
    // was shown.
    KorvaIMMessagePtr takeResumeRemind();
    static QString resumeRemindKey(qint64 uid);

    // ---- the remote device row
    // The connected device's name, else "not connected".
    QString deviceName() const;
    // The feedback row shows its dot while an answer is unread.
    bool showsFeedbackBadge() const;

    // ---- certification
    // The logged-in user's leader certification status as kept on the user; 0 when none is.
    qint32 storedAuthenticationStatus() const;
    // The server's answer for `uid` counts when it succeeded, carries a state and the user is
    // still the one logged in.
    bool acceptsAuthentication(qint64 uid, qint32 code, const std::shared_ptr<GuideAuthentication> &answer) const;
    // Keeps the state the server gave (status, score, level) on the logged-in user `uid` and
    // stores the user; false when another user is logged in or the user could not be stored.
    [[nodiscard]] bool storeAuthentication(qint64 uid, const QVariantMap &authentication);
    // Only the status changes (submitted, certified, refused), on the logged-in user.
    [[nodiscard]] bool storeAuthenticationStatus(qint32 status);
    // The status a certification's answer leaves: certified, or refused.
    static constexpr qint32 kRefusedStatus = 4;
    static qint32 statusAfterCertificationAnswer(bool success);

    // ---- level check
    // The last level celebrated per user, in the "userLevel" archive of the documents; 0 when
    // the file or the user's entry is missing.
    qint64 celebratedLevel(qint64 uid) const;
    // Raises the user's entry (never lowers it); false when the archive could not be written.
    [[nodiscard]] bool storeCelebratedLevel(qint64 uid, qint64 level);

    struct LevelReply
    {
        qint64 level = 0;
        qint64 trackCount = 0;
        qint64 joinOutingCount = 0;
        qint64 communityDynamicCount = 0;
        qint64 days = 0;
        double per = 0;
        QVariantList awards; // the award dictionaries as the server sent them
    };
    // "achieve/upLevelInfo": nothing for a failed transport, an empty reply or an error code.
    static std::optional<LevelReply> levelReply(const QVariant &reply, bool success);
    // A reply worth the popup: for the user still logged in, above the level celebrated.
    bool isNewLevel(qint64 uid, const LevelReply &reply) const;
    // A level-up seen while another tab or screen is in front waits: it is neither shown nor
    // stored, so the next showing of the page celebrates it once.
    enum class LevelUp { Show, Wait, AlreadyShown, AlreadyCelebrated };
    LevelUp levelUp(qint64 uid, qint64 level, bool shownOnMeTab, bool popupVisible) const;
    // The popup is up: the level is kept as celebrated.
    void levelUpShown(qint64 uid, qint64 level);

    // Coupons (1) and change (4) make the popup the taller one.
    static bool hasCouponOrChange(const QVariantList &awards);
    // The lottery chances (type 3) added up, and the page of the last such award.
    struct Lottery
    {
        qint64 chances = 0;
        QString url;
    };
    static Lottery lotteryOf(const QVariantList &awards);
    static QString lotteryMessage(qint64 chances);
    // An award or lottery page opens with the user's identity only on the maker's own web
    // origin (the environment's web host, exactly); other web pages open without it, and
    // anything that is not a web page does not open.
    enum class AwardPage { Refused = 0, WithIdentity = 1, WithoutIdentity = 2 };
    AwardPage awardPage(const QString &address) const;

    // ---- medals
    // "achieve/myAchieveList" for `uid`: its medals go to the store (any thread); true when
    // it held some, so the table is redrawn.
    bool storeMedals(qint64 uid, const QVariant &response, bool success);
    // Whether a medal waits to be lit, kept for the me tab's dot.
    void storeMedalFlag(bool hasNew);

    // ---- web pages of the page
    QString ordersUrl() const;
    QString communityPostsUrl() const;

    // ---- shares
    // A published post's platforms, one per compose toggle: bit 0 Qzone, bit 1 WeChat moments.
    static QList<qint64> postSharePlatforms(qint64 shareType);
    // "<web base>spaceindex/personal_dynamic.htm?userId=E&did=E": the ids DES-enciphered and
    // escaped for the old share page; they identify, they prove nothing. No user: empty.
    static QString postLink(const QString &webBase, std::optional<qint64> userId, qint64 dynamicId);
    UMShareModel postShareModel(const DynamicInfo &post, qint64 platformType, const QImage &thumbnail) const;
    // The first picture of the post in the local cache (spec 92, else 34); null when none is.
    QImage postThumbnail(const DynamicInfo &post) const;
    // One share per toggle of the post, with its first cached picture or else `fallback`.
    QList<UMShareModel> postShares(const DynamicInfo &post, const QImage &fallback) const;
    // The download page ("/t") on the application's web host, a setting.
    QString applicationLink() const;
    UMShareModel cardShareModel(qint64 platformType, const QImage &qrCode) const;
    UMShareModel recommendShareModel(qint64 platformType, const QImage &logo) const;
    // Sharing the application earns experience of this type: for each share that went out, and
    // for QQ and Qzone also as they are chosen (the day's cap bounds the total).
    static constexpr qint64 kRecommendExperienceType = 7;
    void recommendShareChosen(qint64 platformType);
    void recommendShareEnded(qint64 platformType, bool succeeded);

private:
    QString levelArchivePath() const;
    QString webBaseUrl() const;

    Services m_services;
    platform::UserDefaults &m_defaults;
    qint64 m_shownLevel = 0; // the level of the popup last put up
};

inline const QString kAppWebHostSetting = QStringLiteral("kAppWebHostSetting");
