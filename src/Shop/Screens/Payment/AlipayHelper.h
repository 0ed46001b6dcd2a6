#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

namespace platform {
template <class T>
class Shared;
}

// Pays a web-store order with Alipay: reads the pay link, shows the amount for the user to
// confirm, hands the signed order string to Alipay's kit and gives the kit's answer back.
// One per process, on the main thread.
class AlipayHelper
{
public:
    using Completion = std::function<void(const QVariantMap &result)>;

    // The scheme the Alipay application comes back through.
    static constexpr const char *kReturnScheme = "kr-pendari";

    static AlipayHelper &defaultHelper();

    // Every request replaces the stored completion (also with none). True when the payment
    // waits for the user's confirmation; false when the link was refused, with its message.
    bool paymentRequestHandler(const QString &linkText, Completion completion);
    // A link of the return scheme: true when it was Alipay's answer ("safepay" or
    // "platformapi") and went to the kit.
    bool paymentResponseHandler(const QUrl &url);
    // The kit's answer: to the stored completion, or, without one, its return address opens.
    void alipayResultHanlder(const QVariantMap &kitResult);

    bool hasCompletion() const { return bool(m_completion); }

private:
    friend class platform::Shared<AlipayHelper>;
    AlipayHelper() = default;
    ~AlipayHelper() = default;
    void startPayment(const QString &signedOrderString);

    Completion m_completion;
    quint64 m_request = 0; // the latest request; a confirmation of an older one is void
};
