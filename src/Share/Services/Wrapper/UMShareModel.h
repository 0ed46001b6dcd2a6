#pragma once

#include <QImage>
#include <QString>

#include <memory>
#include <utility>

// The share platform numbers of the social-platform kit that the application uses; the
// experience award keys its sub-types on them too.
enum UMSocialPlatformType : qint64 {
    UMSocialPlatformType_UnKnown = -2,
    UMSocialPlatformType_Sina = 0,
    UMSocialPlatformType_WechatSession = 1,
    UMSocialPlatformType_WechatTimeLine = 2,
    UMSocialPlatformType_QQ = 4,
    UMSocialPlatformType_Qzone = 5,
    UMSocialPlatformType_TencentWb = 6,
    UMSocialPlatformType_Sms = 13,
};

// The share kinds of a request.
enum UMShareKind : qint64 {
    UMShareKind_Text = 0,
    UMShareKind_Image = 1,
    UMShareKind_WebPage = 2,
    UMShareKind_Video = 3,
};

// The platform names of the "ShareTo" list and of every share entry; platformTypeFromPlatform
// turns them into numbers.
inline constexpr const char kUMShareToWechatTimeline[] = "UMShareToWechatTimeline";
inline constexpr const char kUMShareToWechatSession[] = "UMShareToWechatSession";
inline constexpr const char kUMShareToQzone[] = "UMShareToQzone";
inline constexpr const char kUMShareToSina[] = "UMShareToSina";
inline constexpr const char kUMShareToTencent[] = "UMShareToTencent";
inline constexpr const char kUMShareToQQ[] = "UMShareToQQ";

// One share request, described in plain values; only the wrapper turns it into the kit's
// message.
class UMShareModel
{
public:
    qint64 platformType = UMSocialPlatformType_UnKnown;
    qint64 shareType = UMShareKind_Text;
    // The link of a web page or the address of a video.
    QString url;
    QString content;
    QString title;
    QImage thumImage;
    QImage shareImage;
    // The picture's web address, where it has one.
    QString imageUrl;

    // The exact platform name strings above give 2, 1, 5, 0, 6 and 4; anything else -2.
    static qint64 platformTypeFromPlatform(const QString &platform)
    {
        static const std::pair<const char *, qint64> names[] = {
            {kUMShareToWechatTimeline, UMSocialPlatformType_WechatTimeLine},
            {kUMShareToWechatSession, UMSocialPlatformType_WechatSession},
            {kUMShareToQzone, UMSocialPlatformType_Qzone},
            {kUMShareToSina, UMSocialPlatformType_Sina},
            {kUMShareToTencent, UMSocialPlatformType_TencentWb},
            {kUMShareToQQ, UMSocialPlatformType_QQ},
        };
        for (const auto &[name, type] : names) {
            if (platform == QLatin1String(name))
                return type;
        }
        return UMSocialPlatformType_UnKnown;
    }
};

using UMShareModelPtr = std::shared_ptr<UMShareModel>;
