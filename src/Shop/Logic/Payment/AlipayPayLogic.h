#pragma once

#include "Shop/Services/Payment/AlipayOrder.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <optional>

// How a web store's Alipay pay link becomes the signed order string, and how Alipay's answer
// becomes the page's result. The device holds no merchant key: the server signs the order and
// its signature travels in the link; what the device renders must be byte for byte what the
// server signed.
class AlipayPayLogic
{
public:
    enum class Refusal {
        None,
        NotAPayLink,
        CarriesPrivateKey, // a key the device must never see: the page is not trusted with it
        MissingFields,     // partner, seller_email or the signature
        BadAmount,
    };

    // A link that may be paid: the order, the server's signature (Base64) and the amount as
    // the user confirms it.
    struct Request
    {
        AlipayOrder order;
        QString signature;
        QString signedOrderString() const;
    };
    struct Reading
    {
        std::optional<Request> request;
        Refusal refusal = Refusal::None;
    };

    static constexpr const char *kService = "mobile.securitypay.pay";
    static constexpr const char *kPaymentType = "1";
    static constexpr const char *kInputCharset = "utf-8";
    static constexpr const char *kItBPay = "30m";
    static constexpr const char *kSignType = "RSA";

    static Reading readPayLink(const QString &linkText);
    static QString refusalMessage(Refusal refusal);

    // What follows the scheme's "://", without a leading "pay?" that some pages write.
    static QString queryOfLink(const QString &linkText);
    // Pieces at "&", each split at its first "=" (so "=" in a value survives); nothing decoded;
    // pieces without "=" are left out, a later equal name replaces an earlier one.
    static QList<QPair<QString, QString>> parametersFromQuery(const QString &query);
    // A decimal amount of money in two decimals, read as decimal text (never as a binary
    // number): "12.5" → "12.50", "300000.01" stays. Nothing for anything that is not a
    // positive amount of at most two decimals.
    static std::optional<QString> amountFromDecimalText(const QString &text);
    // The signature as the order string carries it: percent-encoded, "+", "/", "=" and all.
    static QString encodedSignature(const QString &base64);
    static QString signedOrderString(const AlipayOrder &order, const QString &base64Signature);

    // Alipay's answer as the page reads it: each quoted field of the result text under its
    // name without the quotes, plus "resultStatus" and "result" of the kit's dictionary.
    static QVariantMap resultDictionary(const QVariantMap &kitResult);
    // The address the result goes to: the decoded "return_url" with "trade_status" and the
    // result text (double quotes as %22) appended; empty without a return address.
    static QString returnAddress(const QVariantMap &result);
    // What the user is told when no page takes the result.
    static QString outcomeMessage(const QVariantMap &result);
    static constexpr const char *kPaidStatus = "9000";
};
