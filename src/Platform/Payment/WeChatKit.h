#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace platform {

// A pay request the server prepared and signed; the kit hands it to the WeChat application.
struct WeChatPayRequest
{
    QString partnerId;
    QString prepayId;
    QString package;
    QString nonceStr;
    quint32 timeStamp = 0;
    QString sign;
};

// WeChat's client kit, as far as payments use it.
class WeChatKitBackend
{
public:
    // The error code of a pay response (0 paid, -2 cancelled by the user).
    using PayResponseCallback = std::function<void(int errorCode)>;

    virtual ~WeChatKitBackend() = default;
    virtual bool isWXAppInstalled() = 0;
    // Whether the installed application takes requests of this kit (an old one does not).
    virtual bool isWXAppSupportApi() = 0;
    // True when the app id was registered.
    virtual bool registerApp(const QString &appId, const QString &description) = 0;
    // True when the request was handed to the WeChat application.
    virtual bool sendPayRequest(const WeChatPayRequest &request) = 0;
    // An answer of the WeChat application coming back through a link: true when it was the
    // kit's; a pay response's code goes to the callback, on the main thread.
    virtual bool handleOpenURL(const QUrl &url, const PayResponseCallback &onPayResponse) = 0;
};

// The kit the application talks to. The default answers as a device without the WeChat
// application: not installed, registration works, no request goes out and no link is its
// answer.
class WeChatKit
{
public:
    static WeChatKitBackend &kit();
    // Replaces the kit; null restores the default.
    static void setBackend(std::shared_ptr<WeChatKitBackend> backend);
};

} // namespace platform
