#pragma once

#include "Share/Services/Wrapper/UMShareModel.h"

#include "Platform/Device/SocialShare.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class ViewController;
}

// Every share of the application goes through one of these: it builds the kit's message from a
// UMShareModel, shares from its screen and shows "分享成功" or "分享失败" there afterwards
// (nothing for a share handed to another program, such as a web page opened in the browser).
// A screen keeps one for all its shares (parented to it, or held).
class UMShareAssistObejct : public QObject
{
    Q_OBJECT
public:
    // The kit's result object and error; no error is success.
    using Completion = std::function<void(const QVariant &result, const std::optional<platform::SocialShareError> &error)>;

    explicit UMShareAssistObejct(platform::ViewController *controller, QObject *parent = nullptr);
    ~UMShareAssistObejct() override;

    // UMShareModel::platformTypeFromPlatform.
    static qint64 platformTypeFromPlatform(const QString &platform);
    // Whether the kit has the platform's application.
    static bool isPlatformInstalled(qint64 platformType);
    // A platform application's answer coming back as a link, for the kit; true when it was one.
    static bool handleOpenURL(const QUrl &url);

    platform::ViewController *viewController() const;

    // The completion (may be empty) runs first, then the overlay, when this object still lives.
    void shareWithUMShareModel(const UMShareModel &model, Completion completion = {});
    // The Qzone path: anything but text goes as a web page with the picture as thumbnail.
    void shareWithQQzonShareModel(const UMShareModel &model, Completion completion = {});
    // The outcome overlay on the screen's view, for 2 s.
    void shareWithError(const std::optional<platform::SocialShareError> &error);

    // The message the kit is handed for a request (Qzone's rules apply for platform 5).
    static platform::SocialShareMessage messageForModel(const UMShareModel &model);

private:
    void send(qint64 platformType, const platform::SocialShareMessage &message, Completion completion);

    QPointer<platform::ViewController> m_viewController;
};
