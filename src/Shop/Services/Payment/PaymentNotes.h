#pragma once

#include <QString>

// WeChat answered a payment, broadcast by the link router that received the answer.
inline const QString kWechatPayNotification = QStringLiteral("kWechatPayNotification");
struct WechatPayNote
{
    static const QString &name() { return kWechatPayNotification; }
    int code = 0; // the answer as the store page numbers it (WeChatPayLogic::broadcastCode)
};
