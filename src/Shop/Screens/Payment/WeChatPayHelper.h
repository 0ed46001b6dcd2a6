#pragma once

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Payment/WeChatKit.h"
#include "Shop/Services/Payment/PaymentNotes.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

// Pays a web-store order with WeChat Pay: after the user's confirmation it hands the server's
// prepared request to WeChat's kit and waits for the broadcast of WeChat's answer. Made on
// the first WeChat payment, dropped by the caller after a successful one; main thread only.
class WeChatPayHelper : public QObject
{
    Q_OBJECT
public:
    // code 0 and the page's result address, after a successful payment.
    using Completion = std::function<void(int code, const QString &resultUrl)>;

    static WeChatPayHelper &shareWeChatPayHelper();
    static void resetInstance();
    static bool hasInstance();

    // WeChat is installed and takes the kit's requests.
    static bool isWechatInstalled();
    // The app id of the application's configuration; empty when none is configured.
    static QString configuredAppId();

    // True when the payment waits for the user's confirmation; false when it cannot be made
    // (a message says why).
    bool payWithUrl(const QString &linkText, Completion completion);
    void receiveWechatPayNotification(const WechatPayNote &note);

    // An answer of the WeChat application through a link, for the link router: true when it
    // was the kit's. A pay response is mapped, told with an alert where needed and broadcast
    // (WechatPayNote).
    static bool handleOpenURL(const QUrl &url);
    static void postPayResponse(int responseCode);

    QString appId() const { return m_appId; }
    QString returnUrl() const { return m_returnUrl; }
    bool hasCompletion() const { return bool(m_completion); }

    ~WeChatPayHelper() override;

private:
    WeChatPayHelper();
    void send(const platform::WeChatPayRequest &pay);

    Completion m_completion;
    QString m_appId;
    QString m_returnUrl;
    platform::ObserverToken m_observation = 0;
    quint64 m_request = 0;
};
