/*
 * Builds the order string from the object's fields: a fixed table of keys first, then the return
 * address, then the extra pairs in their own order.
 */
#include "Shop/Services/Payment/AlipayOrder.h"

QString AlipayOrder::description() const
{
    const QPair<const char *, const QString *> fields[] = {
        {"partner", &partner},         {"seller_id", &seller},
        {"out_trade_no", &tradeNO},    {"subject", &productName},
        {"body", &productDescription}, {"total_fee", &amount},
        {"notify_url", &notifyURL},    {"service", &service},
        {"payment_type", &paymentType}, {"_input_charset", &inputCharset},
        {"it_b_pay", &itBPay},         {"show_url", &showUrl},
        {"sign_date", &rsaDate},       {"app_id", &appID},
    };
    QStringList written;
    const auto write = [&written](const QString &key, const QString &value) {
        written.append(key + QStringLiteral("=\"") + value + u'"');
    };
    for (const auto &[key, value] : fields) {
        // Only a null field is absent; one that is set but empty is still written, as body="".
        if (!value->isNull())
            write(QString::fromLatin1(key), *value);
    }
    // Unlike the table's fields, this one is also left out when empty.
    if (!returnUrl.isEmpty())
        write(QStringLiteral("return_url"), returnUrl);
    for (const auto &[key, value] : m_extraParams)
        write(key, value);
    return written.join(u'&');
}
