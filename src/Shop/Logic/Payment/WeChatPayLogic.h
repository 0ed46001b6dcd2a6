#pragma once

#include "Platform/Payment/WeChatKit.h"

#include <QString>
#include <QStringList>

#include <optional>

// How a web store's WeChat pay link becomes the kit's pay request, and what WeChat's answers
// mean. The server prepared and signed the request; the device adds nothing but the app id,
// which comes from the application's configuration, never from the link.
class WeChatPayLogic
{
public:
    struct Request
    {
        platform::WeChatPayRequest pay;
        QString returnUrl;
    };

    // The first piece that holds the key text ("prepayid="), what follows its first
    // occurrence, percent-decoded; nothing when no piece holds it.
    static std::optional<QString> valueByKey(const QString &key, const QStringList &params);
    static Request readPayLink(const QString &linkText);

    // The code broadcast for WeChat's response code (0 → 6, -1 → 1, -2 → 2, -4 → 4,
    // -5 → 5); nothing for any other code.
    static std::optional<int> broadcastCode(int responseCode);
    // The alert shown for a broadcast code; empty for none.
    static QString alertText(int broadcastCode);
    static constexpr int kPaidCode = 6;

    // The page's address after a payment: "result_code=0" appended.
    static QString paidAddress(const QString &returnUrl);
};
