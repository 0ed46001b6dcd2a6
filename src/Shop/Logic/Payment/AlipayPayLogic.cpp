/*
 * Reads a pay link into an order with the server's signature, or into a single refusal, and turns
 * the kit's answer into what the page and the user get back. readPayLink cuts the query out of the
 * link, splits it while it is still percent-encoded and only then decodes field by field, so an
 * encoded "&" or "=" inside a value cannot split it. The resulting request renders its own order
 * string. On the way back resultDictionary has to run first, because returnAddress and
 * outcomeMessage read the map it builds. No state is kept between calls.
 */
#include "Shop/Logic/Payment/AlipayPayLogic.h"

#include "Core/Network/StringEncoding.h"
#include "Platform/Foundation/Localization.h"

#include <QHash>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcShopPayment, "pendari.shop.payment")

namespace {

using platform::keytext::text;

// A present value stays present when it is empty: only an absent field is left out.
QString alipayPresent(const QString &value)
{
    // Null is how the readers below recognise an absent field, so a present but empty value must
    // not stay null.
    return value.isNull() ? QStringLiteral("") : value;
}

// The pieces of a result text at "&", but not at one inside a quoted value.
QStringList alipayResultPieces(const QString &resultText)
{
    QStringList pieces;
    QString piece;
    // Example: a="x&y"&b="1" gives the two pieces a="x&y" and b="1".
    bool quoted = false;
    for (const QChar c : resultText) {
        // The quote flips the state and is still appended below, so resultDictionary finds it at
        // both ends of the value.
        if (c == u'"')
            quoted = !quoted;
        if (c == u'&' && !quoted) {
            pieces.append(piece);
            piece.clear();
        } else {
            piece.append(c);
        }
    }
    // The last piece has no "&" behind it. An empty text gives one empty piece, which the caller
    // skips because it holds no "=".
    pieces.append(piece);
    return pieces;
}

} // namespace

QString AlipayPayLogic::Request::signedOrderString() const
{
    return AlipayPayLogic::signedOrderString(order, signature);
}

QString AlipayPayLogic::queryOfLink(const QString &linkText)
{
    const qsizetype start = linkText.indexOf(QLatin1String("://"));
    // Refuses a link without "://" as well as one with nothing in front of it.
    if (start <= 0)
        return QString();
    QString rest = linkText.mid(start + 3);
    // "…://pay?partner=…": the part before "?" names no parameter.
    const qsizetype question = rest.indexOf(u'?');
    // "pay?partner=1" becomes "partner=1", but "partner=1&show_url=p?x=1" is kept whole, because
    // there the "?" belongs to a value.
    if (question >= 0) {
        const QString head = rest.left(question);
        if (!head.contains(u'=') && !head.contains(u'&'))
            rest = rest.mid(question + 1);
    }
    return rest;
}

QList<QPair<QString, QString>> AlipayPayLogic::parametersFromQuery(const QString &query)
{
    QList<QPair<QString, QString>> parameters;
    for (const QString &piece : query.split(u'&')) {
        const qsizetype equals = piece.indexOf(u'=');
        // Zero means an empty name, which is dropped just like a piece without "=".
        if (equals <= 0)
            continue;
        const QString name = piece.left(equals);
        const QString value = alipayPresent(piece.mid(equals + 1));
        bool replaced = false;
        // A repeated name keeps its first position and takes the last value: "a=1&b=2&a=3" gives
        // a=3, then b=2.
        for (auto &parameter : parameters) {
            if (parameter.first == name) {
                parameter.second = value;
                replaced = true;
            }
        }
        if (!replaced)
            parameters.append({name, value});
    }
    return parameters;
}

std::optional<QString> AlipayPayLogic::amountFromDecimalText(const QString &text)
{
    // Whole yuan and at most two decimals; twelve digits are more than any order.
    static const QRegularExpression decimal(QStringLiteral(R"(^([0-9]{1,12})(?:\.([0-9]{1,2}))?$)"));
    const QRegularExpressionMatch match = decimal.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Leading zeros go but one digit stays: "007" becomes "7" and "000" becomes "0".
    QString whole = match.captured(1);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    // The second group is empty when there is no fraction, so "5" gets "00" and "5.5" gets "50".
    const QString cents = match.captured(2).leftJustified(2, u'0');
    // Both parts are in normal form by now, so this one comparison refuses "0", "0.0" and "000.00"
    // alike.
    if (whole == u"0" && cents == u"00")
        return std::nullopt;
    return whole + u'.' + cents;
}

QString AlipayPayLogic::encodedSignature(const QString &base64)
{
    return StringEncoding::encodeUrlString(base64);
}

QString AlipayPayLogic::signedOrderString(const AlipayOrder &order, const QString &base64Signature)
{
    // The order's text comes first and unchanged, since that is the part the signature covers. A
    // signature "a+b=" is appended as &sign="a%2Bb%3D"&sign_type="RSA".
    return order.description() + QStringLiteral("&sign=\"") + encodedSignature(base64Signature)
           + QStringLiteral("\"&sign_type=\"") + QLatin1String(kSignType) + u'"';
}

AlipayPayLogic::Reading AlipayPayLogic::readPayLink(const QString &linkText)
{
    Reading reading;
    // The request is filled in only at the very end, so a refused reading never carries one.
    const auto refuse = [&reading](Refusal refusal) {
        reading.refusal = refusal;
        return reading;
    };
    // Looked for in the link as written and decoded, under any case: the name alone is enough.
    const QString decodedLink = StringEncoding::decodeUrlString(linkText).value_or(linkText);
    // Runs before any parsing, so this refusal wins even if the link is malformed too.
    // "Private%5FKey" is found in the decoded copy; if the link cannot be decoded, the copy is the
    // link as written.
    if (linkText.contains(QLatin1String("private_key"), Qt::CaseInsensitive)
        || decodedLink.contains(QLatin1String("private_key"), Qt::CaseInsensitive))
        return refuse(Refusal::CarriesPrivateKey);
    const QString query = queryOfLink(linkText);
    if (query.isEmpty())
        return refuse(Refusal::NotAPayLink);

    QHash<QString, QString> raw;
    for (const auto &[name, value] : parametersFromQuery(query))
        raw.insert(name, value);
    // Set by the decoder below and never reset, so one check can cover a whole group of decoded
    // fields.
    bool malformed = false;
    // Percent-decoded; null when absent.
    const auto decoded = [&raw, &malformed](const char *name) -> QString {
        const auto found = raw.constFind(QString::fromLatin1(name));
        if (found == raw.constEnd())
            return QString();
        // A value that cannot be decoded comes back empty but not null; only the flag tells it
        // from a field that was written empty.
        const std::optional<QString> value = StringEncoding::decodeUrlString(*found);
        if (!value)
            malformed = true;
        return alipayPresent(value.value_or(QString()));
    };
    const auto asWritten = [&raw](const char *name) -> QString {
        return raw.value(QString::fromLatin1(name));
    };

    AlipayOrder order;
    order.partner = decoded("partner");
    order.seller = decoded("seller_email");
    const QString signature = decoded("sign");
    // Has to precede the check for missing fields: an undecodable partner reads as empty and would
    // otherwise be reported as MissingFields.
    if (malformed)
        return refuse(Refusal::NotAPayLink);
    if (order.partner.isEmpty() || order.seller.isEmpty() || signature.isEmpty())
        return refuse(Refusal::MissingFields);
    // An absent or undecodable total_fee reads as an empty text here and is therefore refused as
    // BadAmount.
    const std::optional<QString> amount = amountFromDecimalText(decoded("total_fee"));
    if (!amount)
        return refuse(Refusal::BadAmount);

    order.tradeNO = decoded("out_trade_no");
    const QString subject = decoded("subject");
    // The name goes into the order encoded again by urlencode. A subject that is present but empty
    // still sets a name that is not null.
    if (!subject.isNull())
        order.productName = alipayPresent(StringEncoding::urlencode(subject));
    order.productDescription = decoded("body");
    // Covers the fields decoded since the first check: out_trade_no, subject and body.
    if (malformed)
        return refuse(Refusal::NotAPayLink);
    order.amount = *amount;
    // The three addresses stay percent-encoded as the link wrote them, since decoding would change
    // the bytes of the signed text. returnAddress decodes its address later, when the result is
    // delivered.
    order.notifyURL = asWritten("notify_url");
    // These four values come from the constants; equal fields in the link are ignored, so a server
    // signing with other values would not match.
    order.service = QString::fromLatin1(kService);
    order.paymentType = QString::fromLatin1(kPaymentType);
    order.inputCharset = QString::fromLatin1(kInputCharset);
    order.itBPay = QString::fromLatin1(kItBPay);
    order.showUrl = asWritten("show_url");
    order.returnUrl = asWritten("return_url");
    reading.request = Request{order, signature};
    return reading;
}

QString AlipayPayLogic::refusalMessage(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None:
        return QString();
    case Refusal::NotAPayLink:
        return text("支付链接有误，无法支付");
    case Refusal::CarriesPrivateKey:
        return text("支付链接含有私钥，为保护账户安全已停止支付");
    case Refusal::MissingFields:
        return text("缺少partner或者seller或者签名。");
    case Refusal::BadAmount:
        return text("订单金额有误，无法支付");
    }
    // Reached only by a value outside the enumeration. Without a default case, compilers can warn
    // when a new refusal has no message.
    return QString();
}

QVariantMap AlipayPayLogic::resultDictionary(const QVariantMap &kitResult)
{
    QVariantMap result;
    for (const QString &piece : alipayResultPieces(kitResult.value(QStringLiteral("result")).toString())) {
        const qsizetype equals = piece.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString value = piece.mid(equals + 1);
        // The size check keeps a lone quote from counting as both the opening and the closing one.
        // success="true" is stored as success with the value true; an unquoted value is left out.
        if (value.size() > 1 && value.startsWith(u'"') && value.endsWith(u'"'))
            result.insert(piece.left(equals), value.mid(1, value.size() - 2));
    }
    // Copied last, so the kit's own entries replace fields of the same name. "result" keeps the
    // whole raw text, which returnAddress appends.
    for (const char *key : {"resultStatus", "result"}) {
        const QString name = QString::fromLatin1(key);
        if (kitResult.contains(name))
            result.insert(name, kitResult.value(name));
    }
    return result;
}

QString AlipayPayLogic::returnAddress(const QVariantMap &result)
{
    const QString written = result.value(QStringLiteral("return_url")).toString();
    // An address that cannot be decoded is treated like an absent one.
    const QString address = StringEncoding::decodeUrlString(written).value_or(QString());
    if (address.isEmpty())
        return QString();
    QString resultText = result.value(QStringLiteral("result")).toString();
    resultText.replace(u'"', QLatin1String("%22"));
    // An address with a query of its own gets the result as more of it.
    const QChar join = address.contains(u'?') ? u'&' : u'?';
    // For the address "page?a=1", status "9000" and result success="true" this gives
    // page?a=1&trade_status=9000&success=%22true%22.
    return address + join + QStringLiteral("trade_status=") + result.value(QStringLiteral("resultStatus")).toString()
           + u'&' + resultText;
}

QString AlipayPayLogic::outcomeMessage(const QVariantMap &result)
{
    // Any other status, an absent one included, reads as not completed.
    return result.value(QStringLiteral("resultStatus")).toString() == QLatin1String(kPaidStatus) ? text("支付成功")
                                                                                               : text("支付未完成");
}
