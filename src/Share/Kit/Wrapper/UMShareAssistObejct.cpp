/*
 * Turns a share request into the kit's message and sends it. A request enters through
 * shareWithUMShareModel, which sends Qzone down its own path; both paths build the message with
 * messageForModel and meet in send. There the kit's answer goes first to the caller's completion
 * and then, unless the share was merely handed over, to shareWithError. The screen is held weakly
 * throughout, so it may be closed while a share is still running.
 */
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewController.h"

using platform::SocialShareMessage;
using platform::SocialShareObject;

UMShareAssistObejct::UMShareAssistObejct(platform::ViewController *controller, QObject *parent)
    : QObject(parent), m_viewController(controller)
{
}

UMShareAssistObejct::~UMShareAssistObejct() = default;

platform::ViewController *UMShareAssistObejct::viewController() const
{
    return m_viewController.data();
}

qint64 UMShareAssistObejct::platformTypeFromPlatform(const QString &platform)
{
    return UMShareModel::platformTypeFromPlatform(platform);
}

// Maps a platform that has no application of its own to the one that carries it, then asks the
// kit: a question about Qzone is answered by whether QQ is installed. Other types are passed on
// unchanged.
bool UMShareAssistObejct::isPlatformInstalled(qint64 platformType)
{
    // Moments come with WeChat, Qzone with QQ.
    if (platformType == UMSocialPlatformType_WechatTimeLine)
        platformType = UMSocialPlatformType_WechatSession;
    else if (platformType == UMSocialPlatformType_Qzone)
        platformType = UMSocialPlatformType_QQ;
    return platform::SocialShare::kit().isInstalled(platformType);
}

bool UMShareAssistObejct::handleOpenURL(const QUrl &url)
{
    return platform::SocialShare::kit().handleOpenURL(url);
}

SocialShareMessage UMShareAssistObejct::messageForModel(const UMShareModel &model)
{
    SocialShareMessage message;
    // Qzone is settled completely here and returns early, so the per-platform rules of the switch
    // below never see it. A text share gets no link, while every other share type, even an unknown
    // one, becomes a web page.
    if (model.platformType == UMSocialPlatformType_Qzone) {
        SocialShareObject object;
        object.title = model.title;
        object.description = model.content;
        if (model.shareType == UMShareKind_Text) {
            object.kind = SocialShareObject::Kind::Text;
            object.thumbnail = model.thumImage;
        } else {
            // Qzone takes pictures only as the thumbnail of a page.
            object.kind = SocialShareObject::Kind::WebPage;
            // The shared picture wins and the small one only stands in for it. The image case
            // further down prefers them the other way round.
            object.thumbnail = model.shareImage.isNull() ? model.thumImage : model.shareImage;
            object.url = model.url;
        }
        object.imageUrl = model.imageUrl;
        message.object = object;
        return message;
    }

    SocialShareObject object;
    switch (model.shareType) {
    case UMShareKind_Text:
        object.kind = SocialShareObject::Kind::Text;
        object.title = model.title;
        object.description = model.content;
        object.thumbnail = model.thumImage;
        break;
    case UMShareKind_Image:
        object.kind = SocialShareObject::Kind::Image;
        // QQ shows the picture alone.
        if (model.platformType != UMSocialPlatformType_QQ) {
            object.title = model.title;
            object.description = model.content;
            object.thumbnail = model.thumImage.isNull() ? model.shareImage : model.thumImage;
        }
        object.image = model.shareImage;
        // The micro-blog's web share page takes the link beside the picture.
        if (model.platformType == UMSocialPlatformType_Sina)
            object.url = model.url;
        break;
    case UMShareKind_WebPage:
        // For a text message the two-argument arg() fills both places in one pass, so a percent
        // sign followed by a digit inside the content is not mistaken for a placeholder. Content
        // "Peak" and link "L" give "Peak L".
        object.kind = SocialShareObject::Kind::WebPage;
        object.title = model.title;
        object.description = model.content;
        object.thumbnail = model.thumImage;
        // A text message carries the text and the link together.
        object.url = model.platformType == UMSocialPlatformType_Sms
                         ? QStringLiteral("%1 %2").arg(model.content, model.url)
                         : model.url;
        break;
    case UMShareKind_Video:
        object.kind = SocialShareObject::Kind::Video;
        object.title = model.title;
        object.description = model.content;
        object.thumbnail = model.thumImage;
        object.url = model.url;
        break;
    default:
        // An unknown share type leaves the message without an object; the image address below is
        // not set either.
        return message;
    }
    object.imageUrl = model.imageUrl;
    message.object = object;
    return message;
}

void UMShareAssistObejct::shareWithUMShareModel(const UMShareModel &model, Completion completion)
{
    if (model.platformType == UMSocialPlatformType_Qzone) {
        shareWithQQzonShareModel(model, std::move(completion));
        return;
    }
    send(model.platformType, messageForModel(model), std::move(completion));
}

void UMShareAssistObejct::shareWithQQzonShareModel(const UMShareModel &model, Completion completion)
{
    // Works on a copy whose platform is forced to Qzone, so messageForModel takes its Qzone branch
    // even when the caller's model names another platform.
    UMShareModel qzone = model;
    qzone.platformType = UMSocialPlatformType_Qzone;
    send(UMSocialPlatformType_Qzone, messageForModel(qzone), std::move(completion));
}

void UMShareAssistObejct::send(qint64 platformType, const SocialShareMessage &message, Completion completion)
{
    // The answer can arrive after this object is gone, and the completion itself may delete it.
    // The callback therefore holds a weak pointer and tests it only after the completion has run;
    // the completion is called even when the object no longer lives.
    QPointer<UMShareAssistObejct> self(this);
    platform::SocialShare::kit().share(
        platformType, message, m_viewController.data(),
        [self, completion = std::move(completion)](const QVariant &result,
                                                   const std::optional<platform::SocialShareError> &error) {
            if (completion)
                completion(result, error);
            // A page opened in the browser is no finished share: nothing to report here.
            if (self && !(platform::SocialShare::isHandedOver(result) && !error))
                self->shareWithError(error);
        });
}

void UMShareAssistObejct::shareWithError(const std::optional<platform::SocialShareError> &error)
{
    // Null once the screen has been destroyed; there is then nowhere to show the outcome, and it
    // is dropped.
    platform::ViewController *screen = m_viewController.data();
    if (!screen)
        return;
    if (error)
        ViewControllerProgress::showMessageWithStatus(screen, KRLocalizedString(QStringLiteral("分享失败")),
                                                      MessageStatus::Failed);
    else
        ViewControllerProgress::showMessageWithStatus(screen, KRLocalizedString(QStringLiteral("分享成功")),
                                                      MessageStatus::Success);
}
