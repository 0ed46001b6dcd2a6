/*
 * Turns a level into its experience threshold, a pair of experience figures into the filled length
 * of a bar, and fixed texts into the rows explaining how experience is earned. The functions hold
 * no state and don't call for an order. A threshold from needExpForLevel can be passed to
 * fillWidth as needExp, and explanationRows builds each row through cellData.
 */
#include "Profile/Logic/Level/LevelAboutLogic.h"

#include "Platform/Foundation/Localization.h"

#include <algorithm>
#include <limits>

namespace {

qint64 levelRuleSaturatingProduct(qint64 a, qint64 b)
{
    qint64 product = 0;
    // A zero factor can't overflow, so comparing the signs is enough to pick the limit the true
    // product lies beyond.
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return product;
}

} // namespace

namespace LevelAboutLogic {

qint64 needExpForLevel(qint64 level)
{
    if (level == 1)
        return 120;
    if (level == 2)
        return 480;
    // Level 3 gives 3·4·110 = 1320; levels 29 and 30 both give 95700. The neighbour itself can't
    // overflow, since 1 is added only below 30 and subtracted only from 30 on.
    const qint64 other = level >= 30 ? level - 1 : level + 1;
    return levelRuleSaturatingProduct(levelRuleSaturatingProduct(level, other), 110);
}

double fillWidth(double trackWidth, qint64 getExp, qint64 needExp)
{
    if (getExp == 0 || needExp == 0 || trackWidth <= 0)
        return 0;
    // Converting first avoids integer division: 60 of 120 gives 0.5, half the track. Negative
    // shares clamp to 0.
    const double share = double(getExp) / double(needExp);
    return trackWidth * std::clamp(share, 0.0, 1.0);
}

QVariantMap cellData(const QString &title, const QString &detailText, const QString &imageString)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("detailText"), detailText},
            {QStringLiteral("imageString"), imageString}};
}

QList<QVariantMap> explanationRows()
{
    const auto row = [](const char *title, const char *text, const char *image) {
        return cellData(KRLocalizedString(QString::fromUtf8(title)), KRLocalizedString(QString::fromUtf8(text)),
                        QString::fromLatin1(image));
    };
    return {
        row("每日活跃", "每日登录/在线，发动态/社区帖子，点赞/评论他人的轨迹、活动、动态、帖子都可以获得经验",
            "icon_meiriHuoyue"),
        row("完善个人资料", "在个人信息中上传头像、填写签名、地址等资料，绑定手机号、QQ、微信、微博等，可以轻松获得经验",
            "icon_finishGerenZiliao"),
        row("拓展个人关系", "添加好友，创建/加入队伍，都可以增加经验", "icon_tuozhanGerenGuanxi"),
        row("轨迹线路贡献", "记录并备份轨迹到云端，下载、收藏轨迹都可获得经验", "icon_trackGongxian"),
        row("活动约伴", "召集/参加活动，认证领队，评价活动都可增加经验", "icon_activityYueban"),
        row("分享", "分享APP、轨迹、活动、动态、帖子到朋友圈、QQ群、微博等社交平台，都可获得经验", "icon_shareLevel"),
        row("消费", "在装备商城消费购物也可以获得经验", "icon_xiaofeiLevel"),
    };
}

} // namespace LevelAboutLogic
