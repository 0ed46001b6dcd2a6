#pragma once

#include "Share/Services/Wrapper/UMShareModel.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class DynamicInfo;

// The me page's decisions, without widgets: its counters and badge, the level archive and the
// level-up reply, the awards' pages and the three shares it starts.
class MePageLogic
{
public:
    // ---- counters
    // The me tab's number: none for 0, the count under 100, "99+" from 100 on.
    static QString badgeValue(qint64 count);
    // Unread received chat messages (while logged in) plus unread received radio data.
    static qint64 unreadCount();
    // Recounted from the contacts store: a removal or sign-out never drives them below zero.
    static quint64 localFriendCount();
    static quint64 localJoinedTeamCount();
    // "getMyTeamCount" carries the count as its user info "count" (or as a number object).
    static quint64 teamCountFromNote(const QVariantMap &userInfo);

    // ---- certification
    // The logged-in user's leader certification status as kept on the user; 0 when none is.
    static qint32 storedAuthenticationStatus();
    // Keeps the state the server gave (status, score, level) on the logged-in user `uid` and
    // stores the user; false when another user is logged in or the user could not be stored.
    static bool storeAuthentication(qint64 uid, const QVariantMap &authentication);
    // Only the status changes (submitted, certified, refused), on the logged-in user.
    static bool storeAuthenticationStatus(qint32 status);

    // ---- level check
    // The last level celebrated per user, in the "userLevel" archive of the documents; 0 when
    // the file or the user's entry is missing.
    static qint64 celebratedLevel(qint64 uid);
    // Raises the user's entry (never lowers it); false when the archive could not be written.
    static bool storeCelebratedLevel(qint64 uid, qint64 level);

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
    static AwardPage awardPage(const QString &address);

    // ---- web pages of the page
    static QString ordersUrl();
    static QString communityPostsUrl();

    // ---- shares
    // A published post's platforms, one per compose toggle: bit 0 Qzone, bit 1 WeChat moments.
    static QList<qint64> postSharePlatforms(qint64 shareType);
    // "<web base>spaceindex/personal_dynamic.htm?userId=E&did=E": the ids DES-enciphered and
    // escaped for the old share page; they identify, they prove nothing. No user: empty.
    static QString postLink(const QString &webBase, std::optional<qint64> userId, qint64 dynamicId);
    static UMShareModel postShareModel(const DynamicInfo &post, qint64 platformType, const QImage &thumbnail);
    // The first picture of the post in the local cache (spec 92, else 34); null when none is.
    static QImage postThumbnail(const DynamicInfo &post);
    // The download page ("/t") on the application's web host, a setting.
    static QString applicationLink();
    static UMShareModel cardShareModel(const QString &platformName, const QImage &qrCode);
    static UMShareModel recommendShareModel(const QString &platformName, const QImage &logo);
    // Sharing the application earns experience of this type, once per successful share.
    static constexpr qint64 kRecommendExperienceType = 7;

    // ---- résumé reminder
    static QString resumeRemindKey(qint64 uid);
};

inline const QString kAppWebHostSetting = QStringLiteral("kAppWebHostSetting");
