/*
 * Fills ShareData objects for a team, an outing and a user, each with a text, a title, a link and
 * a picture ready for a share. The team and user builders make the link first, since the same
 * string goes into both the QR picture and shareUrl; the outing takes the logo and names its cover
 * by address instead. Team and outing also keep the shared object and a dynamicType that
 * defaultDynamicText can turn into a feed text, while a user's card sets neither.
 */
#include "Share/Services/ShareData/ShareData.h"

#include "Core/Network/StringEncoding.h"
#include "Controls/Icons/Icons.h"
#include "Base/Images/QRCodeImage.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/LocalFileManager.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

namespace {

constexpr double kShareQrWidth = 200;

QString shareWebBaseUrl()
{
    // Read again on each call, so a changed setting applies to the next link. Callers append paths
    // without a leading slash, so the stored base has to end in one.
    return platform::UserDefaults::standardUserDefaults().stringForKey(kWebBaseUrlSetting);
}

// The cached full picture, else the named default.
QImage shareIconOf(qint64 picId, const QString &fallback)
{
    QImage icon;
    // An id of 0 or below skips the lookup; the image then stays null, just as when the lookup
    // finds nothing, and the fallback is used.
    if (picId > 0)
        icon = LocalFileManager::imageOfID(picId, 0, QSize(200, 200)); // what a share card shows
    return icon.isNull() ? Icons::imageForName(fallback, 48) : icon;
}

} // namespace

QString ShareData::defaultDynamicText(qint8 type)
{
    switch (type) {
    case Track: return KRLocalizedString(QStringLiteral("这条轨迹太赞了，超级实用，拿来跟大家分享，必须收藏啊！"));
    case SportRecord: return KRLocalizedString(QStringLiteral("晒晒我的成绩单"));
    case Outing: return KRLocalizedString(QStringLiteral("快来人参加这个活动啊，领队好，美女多！"));
    case Team: return KRLocalizedString(QStringLiteral("这个队伍太给力了，牛人汇聚！"));
    case InterestPoint: return KRLocalizedString(QStringLiteral("发现了一个超有意思的地方，大家来围观！"));
    default: return QString();
    }
}

std::shared_ptr<ShareData> ShareData::shareDataWithTeamInfo(const std::shared_ptr<KorvaIMTeamInfo> &team)
{
    auto data = std::make_shared<ShareData>();
    // A null team gives an empty object rather than a null pointer, so callers can read it without
    // a check; hasShareContent() is then false.
    if (!team)
        return data;
    const QString link = team->urlString();
    data->shareImage = QRCodeImage::getQRCodeImageWithString(link, kShareQrWidth, shareIconOf(team->picID(), QStringLiteral("icon_team_default")), true);
    data->shareText = KRLocalizedString(QStringLiteral("队员位置共享，尽在\"掌\"握"));
    data->shareTitle = team->teamName;
    data->shareType = 1;
    data->shareUrl = link;
    data->shareContent = team;
    data->dynamicType = Team;
    return data;
}

QString ShareData::webURLStringWithActivityInfo(const KRActivityBaseInfo &outing)
{
    return shareWebBaseUrl() + QStringLiteral("vrznevent/big_event_tobegin.htm?id=") + QString::number(outing.activityID);
}

std::shared_ptr<ShareData> ShareData::shareDataWithOldActivityInfo(const std::shared_ptr<KRActivityBaseInfo> &outing)
{
    auto data = std::make_shared<ShareData>();
    if (!outing)
        return data;
    // The text is looked up with its marker still in place, because the key must not vary with the
    // outing's name.
    data->shareText = KRLocalizedString(QStringLiteral("快来参加活动:“%@”，就等你了~")).replace(QStringLiteral("%@"), outing->activityName);
    data->shareUrl = webURLStringWithActivityInfo(*outing);
    data->shareImage = Icons::imageForName(QStringLiteral("logo"), 60);
    // The outing's cover on the server, for the pages that fetch a picture themselves.
    data->shareImageUrl = outing->urlOfCoverPicWithSpecification(kOutingCoverSpecification);
    data->shareTitle = KRLocalizedString(QStringLiteral("维克萨途岚宝活动"));
    data->shareType = 1;
    data->shareContent = outing;
    data->dynamicType = Outing;
    return data;
}

QString ShareData::personalCardUrl(qint64 uid, qint64 picID, const QString &nickName)
{
    // One arg() call with all four values replaces the markers in a single pass, so a sequence
    // such as "%20" in the encoded nick name is not taken for a marker.
    return QStringLiteral("%1share/personal_card.htm?userId=%2&picId=%3&nickName=%4")
        .arg(shareWebBaseUrl(), QString::number(uid), QString::number(picID), StringEncoding::urlencode(nickName));
}

std::shared_ptr<ShareData> ShareData::shareDataWithUserinfo(const KorvaIMBaseUserInfo &user)
{
    // shareContent is left unset, so hasShareContent() stays false and no feed row is offered for
    // a user's card.
    auto data = std::make_shared<ShareData>();
    const QString link = personalCardUrl(user.uid, user.picID(), user.nickName);
    data->shareImage = QRCodeImage::getQRCodeImageWithString(link, kShareQrWidth, shareIconOf(user.picID(), QStringLiteral("ic_default_avatar")), true);
    data->shareText = KRLocalizedString(QStringLiteral("快来看看我的维克萨途岚宝主页，使用维克萨途岚宝扫描二维码查看"));
    data->shareTitle = KRLocalizedString(QStringLiteral("我的维克萨途岚宝主页"));
    data->shareType = 1;
    data->shareUrl = link;
    return data;
}
