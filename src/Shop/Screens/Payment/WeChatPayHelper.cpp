/*
 * Takes one WeChat payment from a pay link to its result address. payWithUrl() checks the
 * preconditions, stores the completion, app id and return address, and asks the user; a yes runs
 * send(), which registers the app and passes the request to the kit. The answer comes back
 * separately, through handleOpenURL() and postPayResponse(), which are static and broadcast a note
 * rather than touch a helper. The helper observing that note calls the stored completion, and only
 * for a paid answer. Because that call may delete the helper, nothing may use its members
 * afterwards.
 */
#include "Shop/Screens/Payment/WeChatPayHelper.h"

#include "Base/Helpers/Helper.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/AlertController.h"
#include "Platform/Payment/WeChatKit.h"
#include "Shop/Services/Payment/PaymentLogging.h"
#include "Shop/Logic/Payment/WeChatPayLogic.h"

#include <QCoreApplication>

namespace {

using platform::keytext::text;

// The helper is made on the first WeChat payment and dropped after a successful one.
struct WeChatPayHelperSlot
{
    // Deletes a helper that no successful payment has dropped.
    ~WeChatPayHelperSlot() { delete helper; }
    WeChatPayHelper *helper = nullptr;
};

void weChatPayAlert(const QString &message)
{
    UIAlertViewUtility::presentAlert(text("支付结果"), message,
                                     {{text("好的"), platform::AlertAction::Style::Cancel, {}}});
}

} // namespace

WeChatPayHelper::WeChatPayHelper() = default;

// The observer's callback captures this, so it must not outlive the helper. A token of 0 means
// send() never registered one.
WeChatPayHelper::~WeChatPayHelper()
{
    if (m_observation)
        platform::NotificationCenter::defaultCenter().removeObserver(m_observation);
}

// After resetInstance() the next call makes a new helper, with no completion and its request count
// back at 0.
WeChatPayHelper &WeChatPayHelper::shareWeChatPayHelper()
{
    auto &slot = platform::Shared<WeChatPayHelperSlot>::instance();
    if (!slot.helper)
        slot.helper = new WeChatPayHelper;
    return *slot.helper;
}

void WeChatPayHelper::resetInstance()
{
    // Resetting when no payment was ever started returns here, without asking for the slot.
    if (!platform::Shared<WeChatPayHelperSlot>::exists())
        return;
    auto &slot = platform::Shared<WeChatPayHelperSlot>::instance();
    // The pointer is cleared before the destructor runs, so hasInstance() already answers false
    // while the helper is being destroyed.
    delete std::exchange(slot.helper, nullptr);
}

bool WeChatPayHelper::hasInstance()
{
    return platform::Shared<WeChatPayHelperSlot>::exists() && platform::Shared<WeChatPayHelperSlot>::instance().helper;
}

bool WeChatPayHelper::isWechatInstalled()
{
    platform::WeChatKitBackend &kit = platform::WeChatKit::kit();
    return kit.isWXAppInstalled() && kit.isWXAppSupportApi();
}

// Trimming makes an id of blanks count as missing, which payWithUrl() refuses.
QString WeChatPayHelper::configuredAppId()
{
    const auto record = Helper::shareInfoForOpenPlatform(Helper::Wechat);
    return record ? record->value(QStringLiteral("appid")).toString().trimmed() : QString();
}

// All refusals come before the first member is written, so a refused link leaves an earlier
// payment's completion and serial as they were.
bool WeChatPayHelper::payWithUrl(const QString &linkText, Completion completion)
{
    if (!isWechatInstalled()) {
        weChatPayAlert(text("未安装微信客户端"));
        return false;
    }
    if (linkText.isEmpty())
        return false;
    const QString appId = configuredAppId();
    if (appId.isEmpty()) {
        qCWarning(lcShopPayment) << "no WeChat app id configured; no payment";
        weChatPayAlert(text("暂不支持微信支付"));
        return false;
    }
    m_completion = std::move(completion);
    const WeChatPayLogic::Request request = WeChatPayLogic::readPayLink(linkText);
    m_appId = appId;
    m_returnUrl = request.returnUrl;
    // Voids the confirmations still open for earlier links: if a first link got serial 1 and a
    // second got 2, a yes to the first alert compares 1 with 2 and sends nothing.
    const quint64 serial = ++m_request;
    // The link carries no amount; the user still says yes before WeChat opens.
    UIAlertViewUtility::showAlert(text("确认支付"), text("是否使用微信支付该订单？"), text("取消"), text("确认支付"),
                                  [this, serial, pay = request.pay](int index) {
                                      // Index 1 is the confirming button; any other index leaves
                                      // the request unsent.
                                      if (index == 1 && serial == m_request)
                                          send(pay);
                                  });
    return true;
}

void WeChatPayHelper::send(const platform::WeChatPayRequest &pay)
{
    platform::WeChatKitBackend &kit = platform::WeChatKit::kit();
    const QString description = QCoreApplication::applicationName();
    // One observation serves all payments of this helper. A second one would run the completion
    // twice for a single answer.
    if (kit.registerApp(m_appId, description) && !m_observation) {
        m_observation = platform::NotificationCenter::defaultCenter().observe<WechatPayNote>(
            this, [this](const WechatPayNote &note) { receiveWechatPayNotification(note); });
    }
    // When the kit takes no request the user gets an alert, and the completion is not called.
    if (!kit.sendPayRequest(pay)) {
        qCWarning(lcShopPayment) << "the WeChat pay request could not be handed over";
        weChatPayAlert(text("无法打开微信，支付未完成"));
        return;
    }
    qCInfo(lcShopPayment) << "a WeChat payment starts";
}

void WeChatPayHelper::receiveWechatPayNotification(const WechatPayNote &note)
{
    const int code = note.code;
    if (code != WeChatPayLogic::kPaidCode || !m_completion)
        return; // a failed or cancelled payment: the page stays, and so does this helper
    // Called through a copy, because dropping the helper inside the call destroys m_completion
    // while its code is still running. The address is worked out beforehand for the same reason.
    const Completion completion = m_completion;
    const QString address = WeChatPayLogic::paidAddress(m_returnUrl);
    // Last: the caller may drop this helper.
    completion(0, address);
}

bool WeChatPayHelper::handleOpenURL(const QUrl &url)
{
    return platform::WeChatKit::kit().handleOpenURL(url, [](int responseCode) { postPayResponse(responseCode); });
}

void WeChatPayHelper::postPayResponse(int responseCode)
{
    // A response without a broadcast code ends here, with neither an alert nor a note.
    const std::optional<int> code = WeChatPayLogic::broadcastCode(responseCode);
    if (!code)
        return;
    qCInfo(lcShopPayment) << "WeChat answered a payment with" << *code;
    const QString alert = WeChatPayLogic::alertText(*code);
    if (!alert.isEmpty())
        weChatPayAlert(alert);
    // Posted after the alert, since an observer may run the completion and delete the helper; this
    // static method needs nothing from it.
    platform::NotificationCenter::defaultCenter().post(WechatPayNote{*code});
}
