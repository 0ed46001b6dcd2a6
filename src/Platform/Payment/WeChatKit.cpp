#include "Platform/Payment/WeChatKit.h"

#include "Platform/Foundation/Shared.h"

#include <QLoggingCategory>

namespace platform {

namespace {

Q_LOGGING_CATEGORY(lcWeChatKit, "pendari.payment.wechat")

// A device without the WeChat application: an app id registers, but no request can go out and
// no answer can come back.
class NoClientWeChatKit : public WeChatKitBackend
{
public:
    bool isWXAppInstalled() override { return false; }
    bool isWXAppSupportApi() override { return false; }
    bool registerApp(const QString &appId, const QString &) override { return !appId.isEmpty(); }
    bool sendPayRequest(const WeChatPayRequest &) override
    {
        qCInfo(lcWeChatKit) << "no WeChat client installed; the pay request goes nowhere";
        return false;
    }
    bool handleOpenURL(const QUrl &, const PayResponseCallback &) override { return false; }
};

// Per process, and fresh for every test.
struct WeChatKitSlot
{
    std::shared_ptr<WeChatKitBackend> backend;
};

} // namespace

WeChatKitBackend &WeChatKit::kit()
{
    auto &backend = Shared<WeChatKitSlot>::instance().backend;
    if (!backend)
        backend = std::make_shared<NoClientWeChatKit>();
    return *backend;
}

void WeChatKit::setBackend(std::shared_ptr<WeChatKitBackend> backend)
{
    Shared<WeChatKitSlot>::instance().backend = std::move(backend);
}

} // namespace platform
