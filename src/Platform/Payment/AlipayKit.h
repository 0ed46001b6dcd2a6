#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace platform {

// Alipay's client kit: pays a signed order string in the Alipay application, which comes back
// through the application's own scheme with the result. A result is the kit's dictionary:
// "resultStatus" (a code as text, "9000" when paid) and "result" (the result text).
class AlipayKitBackend
{
public:
    using ResultCallback = std::function<void(const QVariantMap &resultDic)>;

    virtual ~AlipayKitBackend() = default;
    virtual bool isInstalled() = 0;
    // The callback runs at most once, on the main thread, when the Alipay application answers.
    virtual void payOrder(const QString &orderString, const QString &fromScheme, ResultCallback callback) = 0;
    // The Alipay application's answer to a payment; the standby callback gets the result when the
    // payment's own callback is gone (the application was started again meanwhile).
    virtual void processOrderWithPaymentResult(const QUrl &url, ResultCallback standby) = 0;
    // Its answer to an authorisation.
    virtual void processAuthResult(const QUrl &url, ResultCallback callback) = 0;
};

// The kit the application talks to. The default answers as a device without the Alipay
// application: nothing is installed, a payment fails at once (status "4000", no result text),
// and no answer ever comes back.
class AlipayKit
{
public:
    static constexpr const char *kFailedStatus = "4000";

    static AlipayKitBackend &kit();
    // Replaces the kit; null restores the default.
    static void setBackend(std::shared_ptr<AlipayKitBackend> backend);
};

} // namespace platform
