/*
 * Builds what an outing's share screen lists and what it hands on. The two row lists feed the
 * screen; a row with a platform name goes to the share wrapper, while the others leave that name
 * empty. A platform share wraps the outing's web address, title and logo in one model, whereas a
 * feed post carries the outing object itself. Nothing is sent from here.
 */
#include "Outings/Logic/Share/ActivityShareLogic.h"

#include "Core/Network/StringEncoding.h"
#include "Controls/Icons/Icons.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Platform/Foundation/Localization.h"

namespace {
constexpr int kThumbnailSide = 120;
} // namespace

// Titles stay untranslated keys here, so whoever shows a row has to localise them.
QList<ActivityShareLogic::Row> ActivityShareLogic::firstRows()
{
    return {
        {QStringLiteral("我的好友"), IconId::AddFriendContacts, QString()},
        {QStringLiteral("我的队伍"), IconId::TeamDefault, QString()},
    };
}

QList<ActivityShareLogic::Row> ActivityShareLogic::secondRows()
{
    return {
        {QStringLiteral("动态"), IconId::ShareToDynamic, QString()},
        {QStringLiteral("微信好友"), IconId::BindWechat, QString::fromLatin1(kUMShareToWechatSession)},
        {QStringLiteral("微信朋友圈"), IconId::ShareWechatTimeline, QString::fromLatin1(kUMShareToWechatTimeline)},
        {QStringLiteral("QQ好友"), IconId::BindQq, QString::fromLatin1(kUMShareToQQ)},
        {QStringLiteral("QQ空间"), IconId::ShareQzone, QString::fromLatin1(kUMShareToQzone)},
        {QStringLiteral("新浪微博"), IconId::BindWeibo, QString::fromLatin1(kUMShareToSina)},
    };
}

// The id is turned into decimal text, enciphered, and escaped last, because cipher text can hold
// characters that have a meaning in a query. The base is joined without a separator, so it must
// bring its own trailing slash.
QString ActivityShareLogic::shareUrlString(const KRActivityBaseInfo &outing)
{
    const QString base = ServerEnvironment::webBaseUrl();
    const QString cipher = DesUtility::encryptStr(QString::number(outing.activityID));
    return base + QStringLiteral("event/event_discription_phone.htm?id=") + StringEncoding::encodeUrlString(cipher);
}

UMShareModel ActivityShareLogic::shareModel(const KRActivityBaseInfo &outing, qint64 platformType, const QString &sharerName)
{
    UMShareModel model;
    model.platformType = platformType;
    model.shareType = UMShareKind_WebPage;
    model.url = shareUrlString(outing);
    // Both names go into one arg call, which replaces in a single pass, so a "%2" inside the
    // sharer's name stays as typed.
    model.title = KRLocalizedString(QStringLiteral("约伴|%1：%2")).arg(sharerName, outing.activityName);
    model.content = KRLocalizedString(QStringLiteral("约靠谱队友，上「维克萨途岚宝」"));
    // The caller puts the cover picture in when it has it loaded.
    model.thumImage = Icons::image(IconId::AppLogo, kThumbnailSide, Icons::defaultRole(IconId::AppLogo), 1);
    return model;
}

// A null outing still yields a post, with target id 0 and a null attachment.
std::shared_ptr<DynamicInfo> ActivityShareLogic::outingPost(const KRActivityInfoPtr &outing)
{
    auto post = std::make_shared<DynamicInfo>();
    post->type = kOutingPostType;
    post->targetId = outing ? outing->activityID : 0;
    post->text = KRLocalizedString(QStringLiteral("快来人参加这个活动啊，领队好，美女多！"));
    post->extInfo = std::make_shared<DynamicExtInfo>();
    // The cast copies nothing: it gives a base-class pointer to the same outing object.
    post->extInfo->typeInfo = std::static_pointer_cast<KRActivityBaseInfo>(outing);
    return post;
}
