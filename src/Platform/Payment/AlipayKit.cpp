/*
 * Keeps one payment backend in a shared slot and hands out a reference to it. When the slot is
 * empty, the next request for the kit fills it with a backend that fails payments, so callers need
 * no null check.
 */
#include "Platform/Payment/AlipayKit.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Shared.h"

#include <QLoggingCategory>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcAlipayKit, "pendari.payment.alipay")

// A device without the Alipay application: a payment cannot start, and nothing answers.
class NoClientAlipayKit : public AlipayKitBackend
{
public:
    bool isInstalled() override { return false; }
    void payOrder(const QString &, const QString &, ResultCallback callback) override
    {
        qCInfo(lcAlipayKit) << "no Alipay client installed; the payment fails";
        // The callback is moved into the posted task, which outlives this call; an empty one is
        // skipped, since calling it would throw.
        Dispatch::asyncOnMain([callback = std::move(callback)] {
            if (callback)
                callback({{QStringLiteral("resultStatus"), QString::fromLatin1(AlipayKit::kFailedStatus)},
                          {QStringLiteral("result"), QString()}});
        });
    }
    void processOrderWithPaymentResult(const QUrl &, ResultCallback) override {}
    void processAuthResult(const QUrl &, ResultCallback) override {}
};

// Per process, and fresh for every test.
struct AlipayKitSlot
{
    std::shared_ptr<AlipayKitBackend> backend;
};

} // namespace

AlipayKitBackend &AlipayKit::kit()
{
    // A reference, so the backend made below stays in the slot for later calls.
    auto &backend = Shared<AlipayKitSlot>::instance().backend;
    if (!backend)
        backend = std::make_shared<NoClientAlipayKit>();
    return *backend;
}

// The next kit() call sees the change; a reference taken earlier does not keep the old backend
// alive.
void AlipayKit::setBackend(std::shared_ptr<AlipayKitBackend> backend)
{
    Shared<AlipayKitSlot>::instance().backend = std::move(backend);
}

} // namespace platform
