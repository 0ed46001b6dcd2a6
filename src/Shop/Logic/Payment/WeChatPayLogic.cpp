/*
 * Picks the fields of a pay link out of its "&" pieces by key text, and maps the kit's response
 * code to a broadcast code and that to an alert text. readPayLink refuses nothing: an absent field
 * is left empty and an absent timestamp becomes 0. alertText expects the result of broadcastCode,
 * not the raw response code.
 */
#include "Shop/Logic/Payment/WeChatPayLogic.h"

#include "Core/Network/StringEncoding.h"
#include "Platform/Foundation/Localization.h"

namespace {

using platform::keytext::text;

} // namespace

std::optional<QString> WeChatPayLogic::valueByKey(const QString &key, const QStringList &params)
{
    for (const QString &piece : params) {
        const qsizetype at = piece.indexOf(key);
        if (at < 0)
            continue;
        const QString written = piece.mid(at + key.size());
        // A value that cannot be decoded is returned as written.
        return StringEncoding::decodeUrlString(written).value_or(written);
    }
    return std::nullopt;
}

WeChatPayLogic::Request WeChatPayLogic::readPayLink(const QString &linkText)
{
    const QStringList pieces = linkText.split(u'&');
    const auto value = [&pieces](const char *key) { return valueByKey(QString::fromLatin1(key), pieces).value_or(QString()); };
    Request request;
    request.pay.partnerId = value("partnerid=");
    request.pay.prepayId = value("prepayid=");
    request.pay.package = value("package=");
    request.pay.nonceStr = value("noncestr=");
    // Seconds since 1970 in the kit's 32-bit field.
    request.pay.timeStamp = quint32(value("timestamp=").toLongLong());
    request.pay.sign = value("sign=");
    request.returnUrl = value("returnUrl=");
    return request;
}

std::optional<int> WeChatPayLogic::broadcastCode(int responseCode)
{
    switch (responseCode) {
    case 0: return kPaidCode;
    case -1: return 1;
    case -2: return 2;
    case -4: return 4;
    case -5: return 5;
    default: return std::nullopt;
    }
}

QString WeChatPayLogic::alertText(int broadcastCode)
{
    // The codes 2 and kPaidCode have no alert and end in the default case.
    switch (broadcastCode) {
    case 1: return text("普通错误类型");
    case 4: return text("授权失败");
    case 5: return text("微信不支持");
    default: return QString();
    }
}

QString WeChatPayLogic::paidAddress(const QString &returnUrl)
{
    if (returnUrl.isEmpty())
        return QString();
    const QChar join = returnUrl.contains(u'?') ? u'&' : u'?';
    return returnUrl + join + QStringLiteral("result_code=0");
}
