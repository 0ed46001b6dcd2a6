/*
 * Takes a pay link from a page, asks the user to confirm the amount, hands the signed order to the
 * Alipay client and passes the result back. paymentRequestHandler keeps the page's completion and
 * puts the question; startPayment runs after the user agrees. The result arrives through the kit's
 * callback or through a URL given to paymentResponseHandler, and both ways lead to
 * alipayResultHanlder. That method calls the kept completion, or without one opens the return
 * address or shows a message.
 */
#include "Shop/Screens/Payment/AlipayHelper.h"

#include "Base/Navigation/InAppLinks.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Payment/AlipayKit.h"
#include "Shop/Logic/Payment/AlipayPayLogic.h"
#include "Shop/Services/Payment/PaymentLogging.h"

namespace {

using platform::keytext::text;

} // namespace

AlipayHelper &AlipayHelper::defaultHelper()
{
    // Per process (and fresh for every test), made once also when first calls race.
    return platform::Shared<AlipayHelper>::instance();
}

// True means that the user has been asked, not that a payment was made. False means that an alert
// has told the user why nothing will start.
bool AlipayHelper::paymentRequestHandler(const QString &linkText, Completion completion)
{
    m_completion = std::move(completion);
    // The number ties a confirmation to its request. If a second link arrives while the first
    // question is open, the first holds 1 and m_request is 2, so agreeing to the first starts
    // nothing.
    const quint64 request = ++m_request;
    const AlipayPayLogic::Reading reading = AlipayPayLogic::readPayLink(linkText);
    if (!reading.request) {
        qCWarning(lcShopPayment) << "an Alipay pay link refused, reason" << int(reading.refusal);
        UIAlertViewUtility::showAlert(text("提示"), AlipayPayLogic::refusalMessage(reading.refusal));
        return false;
    }
    if (!platform::AlipayKit::kit().isInstalled()) {
        qCInfo(lcShopPayment) << "no Alipay client to pay with";
        UIAlertViewUtility::showAlert(text("提示"), text("未安装支付宝客户端，无法支付"));
        return false;
    }
    // The amount comes from the page: the user sees what Alipay will be asked for.
    const QString orderString = reading.request->signedOrderString();
    UIAlertViewUtility::showAlert(text("确认支付"),
                                  text("支付宝支付金额：") + QStringLiteral("¥") + reading.request->order.amount,
                                  text("取消"), text("确认支付"), [this, request, orderString](int index) {
                                      if (index == 1 && request == m_request)
                                          startPayment(orderString);
                                  });
    return true;
}

void AlipayHelper::startPayment(const QString &signedOrderString)
{
    qCInfo(lcShopPayment) << "an Alipay payment starts";
    // The callback captures nothing and looks up the shared helper when the result comes.
    platform::AlipayKit::kit().payOrder(signedOrderString, QString::fromLatin1(kReturnScheme),
                                        [](const QVariantMap &result) { defaultHelper().alipayResultHanlder(result); });
}

// The host of the URL tells what has come back. False leaves any other URL to the caller.
bool AlipayHelper::paymentResponseHandler(const QUrl &url)
{
    const QString host = url.host().toLower();
    if (host == u"safepay") {
        platform::AlipayKit::kit().processOrderWithPaymentResult(
            url, [](const QVariantMap &result) { defaultHelper().alipayResultHanlder(result); });
        return true;
    }
    if (host == u"platformapi") {
        // The answer to an authorisation is passed to the kit, and its result is dropped here.
        platform::AlipayKit::kit().processAuthResult(url, [](const QVariantMap &) {});
        return true;
    }
    return false;
}

void AlipayHelper::alipayResultHanlder(const QVariantMap &kitResult)
{
    const QVariantMap result = AlipayPayLogic::resultDictionary(kitResult);
    qCInfo(lcShopPayment).noquote() << "Alipay answered with status" << result.value(QStringLiteral("resultStatus")).toString();
    if (m_completion) {
        // Running the member itself would let a new request replace the function during its own
        // call.
        const Completion completion = m_completion; // the call may start another payment
        completion(result);
        return;
    }
    // The application started again during the payment: the page that asked is gone.
    const QString address = AlipayPayLogic::returnAddress(result);
    const QUrl parsed(address);
    const QString scheme = parsed.scheme().toLower();
    // Only web addresses are opened. An empty address or another scheme ends in the message about
    // the outcome.
    if (!address.isEmpty() && (scheme == u"https" || scheme == u"http"))
        InAppLinks::presentViewControllerForUrl(address);
    else
        UIAlertViewUtility::showAlert(text("提示"), AlipayPayLogic::outcomeMessage(result));
}
