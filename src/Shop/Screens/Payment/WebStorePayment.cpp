/*
 * Routes a pay link from a web page to the Alipay or the WeChat helper and brings the outcome back
 * to that page. The page's origin is checked first, then the scheme, and for one scheme a number
 * in the link, selects the pay type. Each helper receives a completion holding a weak pointer to
 * the page, which loads the result address or falls back to a message.
 */
#include "Shop/Screens/Payment/WebStorePayment.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewController.h"
#include "Shop/Screens/Payment/AlipayHelper.h"
#include "Shop/Logic/Payment/AlipayPayLogic.h"
#include "Shop/Services/Payment/PaymentLogging.h"
#include "Shop/Screens/Payment/WeChatPayHelper.h"

#include <QPointer>

namespace {

using platform::keytext::text;

// For a korvapays link these are compared with what payTypeFromUrl() reads; an alipays link gets
// type 1 from its scheme alone.
constexpr int kWebStoreAlipayType = 1;
constexpr int kWebStoreWeChatType = 2;

// The result address, in the page that asked; only a web address loads there.
bool webStoreLoadResult(QWebViewController *page, const QString &address)
{
    const QUrl url(address);
    // The page is null once its screen is gone. False tells the caller to show a message instead.
    if (!page || !page->webView() || !QWebViewController::isWebPageUrl(url))
        return false;
    page->webView()->loadRequest(url, false, QWebViewController::kRequestTimeout);
    return true;
}

} // namespace

QString WebStorePayment::linkText(const QUrl &payLink)
{
    // A link whose authority is no host name travels in the path, as the page wrote it.
    const QString path = payLink.path(QUrl::FullyDecoded);
    if (payLink.host().isEmpty() && path.startsWith(QLatin1String("//")))
        return payLink.scheme().toLower() + u':' + path;
    // An ordinary link keeps its percent-encoding and loses only its fragment.
    return payLink.toString(QUrl::RemoveFragment | QUrl::FullyEncoded);
}

bool WebStorePayment::payWebStoreOrder(platform::ViewController *from, const QUrl &payLink, const QUrl &pageUrl)
{
    if (!QWebViewController::isOwnPageOrigin(pageUrl)) {
        qCWarning(lcShopPayment) << "a pay link from a page of another origin refused";
        UIAlertViewUtility::showAlert(text("提示"), text("此页面不能发起支付"));
        return false;
    }
    const QString link = linkText(payLink);
    const QString scheme = payLink.scheme().toLower();
    // Stays 0 for any other scheme, which matches neither branch and ends at the message for an
    // unsupported way to pay.
    int payType = 0;
    if (scheme == u"trevanos.alipays")
        payType = kWebStoreAlipayType;
    else if (scheme == u"trevanos.korvapays")
        payType = QWebViewController::payTypeFromUrl(link);

    // The result goes back to the page that asked, while it is there.
    QPointer<QWebViewController> page = qobject_cast<QWebViewController *>(from);
    if (payType == kWebStoreAlipayType) {
        return AlipayHelper::defaultHelper().paymentRequestHandler(link, [page](const QVariantMap &result) {
            // The outcome message covers both a closed page and an address that is no web page.
            if (!webStoreLoadResult(page, AlipayPayLogic::returnAddress(result)))
                UIAlertViewUtility::showAlert(text("提示"), AlipayPayLogic::outcomeMessage(result));
        });
    }
    if (payType == kWebStoreWeChatType) {
        // The helper calls this for a paid answer only, so the code is ignored and the fallback
        // text can state success.
        return WeChatPayHelper::shareWeChatPayHelper().payWithUrl(link, [page](int, const QString &resultUrl) {
            if (!webStoreLoadResult(page, resultUrl))
                UIAlertViewUtility::showAlert(text("提示"), text("支付成功"));
            // Comes last because it deletes the helper that is calling; the helper runs a copy of
            // this lambda, so the captured page survives until the end.
            WeChatPayHelper::resetInstance();
        });
    }
    qCInfo(lcShopPayment) << "a pay link of an unknown pay type";
    UIAlertViewUtility::showAlert(text("提示"), text("暂不支持该支付方式"));
    return false;
}
