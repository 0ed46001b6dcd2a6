#include "Controls/Style/ControlsTest.h"

#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include "Base/Helpers/Helper.h"
#include "Base/Navigation/InAppLinks.h"
#include "Core/Network/StringEncoding.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Payment/AlipayKit.h"
#include "Platform/Payment/WeChatKit.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Shop/ShopRoutes.h"
#include "Shop/Screens/Payment/AlipayHelper.h"
#include "Shop/Logic/Payment/AlipayPayLogic.h"
#include "Shop/Screens/Payment/WeChatPayHelper.h"
#include "Shop/Logic/Payment/WeChatPayLogic.h"
#include "Shop/Screens/Payment/WebStorePayment.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QUrlQuery>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;
using testing_support::waitUntil;

namespace {

// The web store's signing key, held by the loopback server only; the application never sees it.
const QByteArray kPaymentServerKey = R"(-----BEGIN PRIVATE KEY-----
MIICdQIBADANBgkqhkiG9w0BAQEFAASCAl8wggJbAgEAAoGBAPL2iuLWTQBxdSEh
B8BL03PV4OHIShv8ht6nHumq/jah3SEncg/5915gZnOXgpBp4wY0C2+48Q0fHB0u
b9zz7sUl7xb+iCbnm7ZasrPftaa3zBlVJm/bDqALrvekZ5zUyXPkqYIaWFn2JFEN
hgIXmuFg+3OFuOwV0Kjk07AIBrdFAgMBAAECgYAou1JfYwP3vg2f5zSwdUXW1pVj
5Lsf4/8MVsIk9Gi36fzzcPR7XzGsXcbvPAhEg6vuv0znhv7Kb1u8PKu+RBrUGL+j
56zdPZbXnzpdhiO09eteVGNyoy7vH3YhdF/aT7jWf5SMafs9s3ElwD+0vLbX2QBf
FymaygThcS/bNJxWxQJBAPpNghnTk6rbDsDeKSqsg3Dx/TyAb6ABdvbIMHFgtD0D
4R653LcaepgMpRYiYJvOvmhcUt7LME6ht03GkQcCnQsCQQD4fkQ4c6+VSqhAbWuu
yS0eQVjwXhKHrDNw6IcQstNCfUR5fKLV6Qst7zHXJ34+aTbBuJe0N4bNUax04thk
ro7vAkAjtMzbbFBDbk5zev26ZbO2d/7dE6FY3PyghbxLYDU2AwipPnBa+n8Ek8E1
ICBR+bM15f24ZJn2jaE9ihcEPf4zAkAa5OeTSIoHWWYuWuldqG5WqPHsSfItdui2
XqRHnWMZ/h7MGz4wcqGAHjRBugeCz7ZabxUULzJKxH0qxWZwNyhHAkAg9nQ+2eYa
Zg5DktjpMPVCxagnlqhbA/1Rre+1Ysu3skavsSLcH0Wg+FWfc0czOAJ3FYhmOcG8
SC/eSk+AuimX
-----END PRIVATE KEY-----
)";
// What Alipay checks the signature with.
const QByteArray kPaymentServerPublicKey = R"(-----BEGIN PUBLIC KEY-----
MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQDy9ori1k0AcXUhIQfAS9Nz1eDh
yEob/Ibepx7pqv42od0hJ3IP+fdeYGZzl4KQaeMGNAtvuPENHxwdLm/c8+7FJe8W
/ogm55u2WrKz37Wmt8wZVSZv2w6gC673pGec1Mlz5KmCGlhZ9iRRDYYCF5rhYPtz
hbjsFdCo5NOwCAa3RQIDAQAB
-----END PUBLIC KEY-----
)";

const QString kPaymentAppId = QStringLiteral("wx0123456789abcdef");

// The server's side: the Base64 signature of the order string it rendered.
QString paymentServerSignature(const QString &orderString)
{
    const std::optional<QByteArray> signature = platform::Crypto::rsaSha1Sign(orderString.toUtf8(), kPaymentServerKey);
    return signature ? QString::fromLatin1(signature->toBase64()) : QString();
}

// What Alipay would check: the signature of the signed order string against the order string
// in front of it.
bool paymentSignatureHolds(const QString &signedOrderString)
{
    const qsizetype at = signedOrderString.indexOf(QLatin1String("&sign=\""));
    if (at < 0 || !signedOrderString.endsWith(QLatin1String("\"&sign_type=\"RSA\"")))
        return false;
    const QString order = signedOrderString.left(at);
    const qsizetype start = at + 7;
    const QString encoded = signedOrderString.mid(start, signedOrderString.indexOf(u'"', start) - start);
    const QByteArray signature = QByteArray::fromBase64(QUrl::fromPercentEncoding(encoded.toLatin1()).toLatin1());
    return platform::Crypto::rsaSha1Verify(order.toUtf8(), signature, kPaymentServerPublicKey);
}

// An Alipay kit that records what it is asked and answers when the test says.
class PaymentRecordingAlipayKit : public platform::AlipayKitBackend
{
public:
    bool isInstalled() override { return installed; }
    void payOrder(const QString &orderString, const QString &fromScheme, ResultCallback callback) override
    {
        orders.append(orderString);
        schemes.append(fromScheme);
        pending = std::move(callback);
    }
    void processOrderWithPaymentResult(const QUrl &url, ResultCallback standby) override
    {
        paymentAnswers.append(url);
        if (standbyResult)
            standby(*standbyResult);
    }
    void processAuthResult(const QUrl &url, ResultCallback) override { authAnswers.append(url); }

    // Alipay's answer to the last order: its fields echoed, with the outcome.
    void answer(const QString &status, const QString &extra = QStringLiteral("&success=\"true\""))
    {
        ASSERT_TRUE(pending);
        auto callback = std::exchange(pending, {});
        callback({{QStringLiteral("resultStatus"), status}, {QStringLiteral("result"), orders.last() + extra}});
    }

    bool installed = true;
    QStringList orders;
    QStringList schemes;
    ResultCallback pending;
    std::optional<QVariantMap> standbyResult;
    QList<QUrl> paymentAnswers;
    QList<QUrl> authAnswers;
};

// A WeChat kit that records registrations and requests; an answer link "…ret=N" is a pay
// response with the code N.
class PaymentRecordingWeChatKit : public platform::WeChatKitBackend
{
public:
    bool isWXAppInstalled() override { return installed; }
    bool isWXAppSupportApi() override { return supported; }
    bool registerApp(const QString &appId, const QString &) override
    {
        registered.append(appId);
        return true;
    }
    bool sendPayRequest(const platform::WeChatPayRequest &request) override
    {
        requests.append(request);
        return sends;
    }
    bool handleOpenURL(const QUrl &url, const PayResponseCallback &onPayResponse) override
    {
        const QUrlQuery query(url);
        if (!query.hasQueryItem(QStringLiteral("ret")))
            return false;
        onPayResponse(query.queryItemValue(QStringLiteral("ret")).toInt());
        return true;
    }

    bool installed = true;
    bool supported = true;
    bool sends = true;
    QStringList registered;
    QList<platform::WeChatPayRequest> requests;
};

class PaymentTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        root = new platform::ViewController;
        window->setRootViewController(root);
        alipay = std::make_shared<PaymentRecordingAlipayKit>();
        wechat = std::make_shared<PaymentRecordingWeChatKit>();
        platform::AlipayKit::setBackend(alipay);
        platform::WeChatKit::setBackend(wechat);
        configureAppId(kPaymentAppId);
    }
    void TearDown() override
    {
        platform::AlipayKit::setBackend(nullptr);
        platform::WeChatKit::setBackend(nullptr);
        ControlsTest::TearDown();
    }

    void configureAppId(const QString &appId)
    {
        const QString path = QDir(home()).filePath(QStringLiteral("OpenPlatformInfo.json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral(R"({"wechat": {"appkey": "", "appid": "%1"}})").arg(appId).toUtf8());
        file.close();
        Helper::setOpenPlatformInfoResource(path);
    }

    platform::ViewController *top() const
    {
        platform::ViewController *shown = root;
        while (shown->presentedViewController())
            shown = shown->presentedViewController();
        return shown;
    }
    platform::AlertController *alert() const { return dynamic_cast<platform::AlertController *>(top()); }
    // Taps the alert's button; the alert's action runs once it has gone.
    void tap(int index)
    {
        platform::AlertController *shown = alert();
        ASSERT_NE(shown, nullptr);
        ASSERT_GT(shown->actionButtons().size(), index);
        shown->actionButtons().at(index)->click();
        QCoreApplication::processEvents();
    }
    void dismissAlert()
    {
        if (platform::AlertController *shown = alert())
            shown->dismissViewController(false);
        QCoreApplication::processEvents();
    }

    platform::ViewController *root = nullptr;
    std::shared_ptr<PaymentRecordingAlipayKit> alipay;
    std::shared_ptr<PaymentRecordingWeChatKit> wechat;
};

// An Alipay pay link as the server writes it: its fields, and its signature of the order
// string it rendered.
QString paymentAlipayLink(const QString &fields, const QString &expectedOrder, bool encodeSignature = true)
{
    const QString signature = paymentServerSignature(expectedOrder);
    const QString sign = encodeSignature ? QString::fromLatin1(QUrl::toPercentEncoding(signature)) : signature;
    return QStringLiteral("Trevanos.Alipays://") + fields + QStringLiteral("&sign=") + sign;
}

} // namespace

TEST(AlipayPayLogic, RendersTheOrderTheServerSignedInAlipaysFieldOrder)
{
    const QString tail = QStringLiteral(
        "service=\"mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\"&it_b_pay=\"30m\"");
    struct Case
    {
        QString fields;
        QString order;
        bool encodedSignature;
        const char *why;
    };
    const Case cases[] = {
        {"partner=P&seller_email=S&out_trade_no=T1&subject=X&body=B&total_fee=12.5&notify_url=N&show_url=W&return_url=R",
         "partner=\"P\"&seller_id=\"S\"&out_trade_no=\"T1\"&subject=\"X\"&body=\"B\"&total_fee=\"12.50\"&notify_url=\"N\"&"
             + tail + "&show_url=\"W\"&return_url=\"R\"",
         true, "every field, in Alipay's order"},
        {"total_fee=300000.01&return_url=R&partner=2088&seller_email=shop%40pendari.example&out_trade_no=T2",
         "partner=\"2088\"&seller_id=\"shop@pendari.example\"&out_trade_no=\"T2\"&total_fee=\"300000.01\"&" + tail
             + "&return_url=\"R\"",
         true, "the link's order does not matter, and the cents stay exact"},
        {"partner=P&seller_email=S&subject=a%20b&total_fee=16777217.01",
         "partner=\"P\"&seller_id=\"S\"&subject=\"a+b\"&total_fee=\"16777217.01\"&" + tail, true,
         "an encoded space is a form-encoded plus; no single-precision rounding"},
        {"partner=P&seller_email=S&subject=%E6%88%B7%E5%A4%96&total_fee=1",
         "partner=\"P\"&seller_id=\"S\"&subject=\"%E6%88%B7%E5%A4%96\"&total_fee=\"1.00\"&" + tail, true,
         "two Chinese characters are six escaped bytes"},
        {"partner=P&seller_email=S&subject=登山杖 2支&total_fee=0012.30",
         "partner=\"P\"&seller_id=\"S\"&subject=\"%E7%99%BB%E5%B1%B1%E6%9D%96+2%E6%94%AF\"&total_fee=\"12.30\"&" + tail,
         true, "Chinese written as it is, and leading zeros"},
        {"partner=P&seller_email=S&body=size=42&total_fee=9.9&notify_url=https%3A%2F%2Fpendari.example%2Fn%3Fa%3D1",
         "partner=\"P\"&seller_id=\"S\"&body=\"size=42\"&total_fee=\"9.90\"&notify_url=\"https%3A%2F%2Fpendari.example%2Fn%3Fa%3D1\"&"
             + tail,
         false, "an = in a value and the signature's own padding survive; the notify address stays encoded"},
        {"partner=P&seller_email=S&body=&total_fee=5&return_url=",
         "partner=\"P\"&seller_id=\"S\"&body=\"\"&total_fee=\"5.00\"&" + tail, true,
         "an empty return address and no show address leave no field and no doubled &"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const QString link = paymentAlipayLink(c.fields, c.order, c.encodedSignature);
        const AlipayPayLogic::Reading reading = AlipayPayLogic::readPayLink(link);
        ASSERT_TRUE(reading.request.has_value()) << int(reading.refusal);
        const QString signedOrder = reading.request->signedOrderString();
        EXPECT_EQ(reading.request->order.description(), c.order);
        EXPECT_TRUE(signedOrder.startsWith(c.order + QStringLiteral("&sign=\"")));
        EXPECT_TRUE(paymentSignatureHolds(signedOrder)) << "the order Alipay gets is the one the server signed";
        const QString sign = signedOrder.mid(c.order.size());
        EXPECT_FALSE(sign.contains(u'+') || sign.contains(u'/') || sign.contains(QLatin1String("=\"&"))
                     || sign.contains(QLatin1String("==")))
            << "the signature's +, / and = are escaped";
    }

    // Both pay-link forms read alike; the pay type is one more field nobody writes.
    const QString order = "partner=\"P\"&seller_id=\"S\"&total_fee=\"1.00\"&" + tail;
    const QString signature = QString::fromLatin1(QUrl::toPercentEncoding(paymentServerSignature(order)));
    for (const QString &link : {QStringLiteral("trevanos.korvapays://korva_pay_type=1&partner=P&seller_email=S&total_fee=1&sign="),
                                QStringLiteral("Trevanos.Alipays://pay?partner=P&seller_email=S&total_fee=1&sign=")}) {
        const AlipayPayLogic::Reading reading = AlipayPayLogic::readPayLink(link + signature);
        ASSERT_TRUE(reading.request.has_value()) << link.toStdString();
        EXPECT_TRUE(paymentSignatureHolds(reading.request->signedOrderString())) << link.toStdString();
    }
}

TEST(AlipayPayLogic, RefusesLinksThatCannotBePaidSafely)
{
    using Refusal = AlipayPayLogic::Refusal;
    const QString signed_ = QStringLiteral("&sign=c2lnbg%3D%3D");
    struct Case
    {
        QString link;
        Refusal refusal;
        const char *why;
    };
    const Case cases[] = {
        {"Trevanos.Alipays://partner=P&seller_email=S&total_fee=1&private_key=MIIC" + signed_, Refusal::CarriesPrivateKey,
         "a merchant key in the link"},
        {"Trevanos.Alipays://partner=P&seller_email=S&total_fee=1&PRIVATE%5FKEY=MIIC" + signed_, Refusal::CarriesPrivateKey,
         "also escaped and in capitals"},
        {"Trevanos.Alipays://partner=P&seller_email=S&total_fee=1&private_key=", Refusal::CarriesPrivateKey,
         "even an empty one"},
        {"Trevanos.Alipays://seller_email=S&total_fee=1" + signed_, Refusal::MissingFields, "no partner"},
        {"Trevanos.Alipays://partner=P&seller_email=&total_fee=1" + signed_, Refusal::MissingFields, "an empty seller"},
        {"Trevanos.Alipays://partner=P&seller_email=S&total_fee=1", Refusal::MissingFields, "no server signature"},
        {"Trevanos.Alipays://partner=P&seller_email=S" + signed_, Refusal::BadAmount, "no amount"},
        {"Trevanos.Alipays://partner=P&seller_email=S&total_fee=0.00" + signed_, Refusal::BadAmount, "nothing to pay"},
        {"Trevanos.Alipays://partner=P&seller_email=S&total_fee=12.345" + signed_, Refusal::BadAmount,
         "fractions of a cent would be rounded"},
        {"Trevanos.Alipays://partner=P&seller_email=S&total_fee=1e3" + signed_, Refusal::BadAmount, "not decimal text"},
        {"Trevanos.Alipays://partner=P&seller_email=S&total_fee=-5" + signed_, Refusal::BadAmount, "a negative amount"},
        {"Trevanos.Alipays://partner=P%ZZ&seller_email=S&total_fee=1" + signed_, Refusal::NotAPayLink, "a broken escape"},
        {"Trevanos.Alipays:partner=P", Refusal::NotAPayLink, "no ://"},
    };
    for (const Case &c : cases) {
        const AlipayPayLogic::Reading reading = AlipayPayLogic::readPayLink(c.link);
        EXPECT_FALSE(reading.request.has_value()) << c.why;
        EXPECT_EQ(int(reading.refusal), int(c.refusal)) << c.why;
        EXPECT_FALSE(AlipayPayLogic::refusalMessage(c.refusal).isEmpty()) << c.why;
    }

    struct Amount
    {
        const char *text;
        std::optional<QString> amount;
    };
    const Amount amounts[] = {
        {"12.5", QStringLiteral("12.50")},   {"12", QStringLiteral("12.00")},  {"0.01", QStringLiteral("0.01")},
        {"300000.01", QStringLiteral("300000.01")}, {"1.", std::nullopt},      {".5", std::nullopt},
        {" 1", std::nullopt},                {"1,5", std::nullopt},            {"", std::nullopt},
    };
    for (const Amount &a : amounts)
        EXPECT_EQ(AlipayPayLogic::amountFromDecimalText(QString::fromLatin1(a.text)), a.amount) << a.text;
}

TEST(AlipayPayLogic, ReadsAlipaysResultAtTheFirstEqualsSign)
{
    const QString resultText = QStringLiteral(
        "partner=\"2088\"&out_trade_no=\"T1\"&return_url=\"https%3A%2F%2Fshop.example%2Fpaid\"&note=unquoted&"
        "memo=\"a&b\"&success=\"true\"&sign_type=\"RSA\"&sign=\"AbC+/de==\"");
    const QVariantMap result =
        AlipayPayLogic::resultDictionary({{QStringLiteral("resultStatus"), QStringLiteral("9000")},
                                          {QStringLiteral("result"), resultText}});
    EXPECT_EQ(result.value(QStringLiteral("partner")), QStringLiteral("2088"));
    EXPECT_EQ(result.value(QStringLiteral("success")), QStringLiteral("true"));
    EXPECT_EQ(result.value(QStringLiteral("sign")), QStringLiteral("AbC+/de==")) << "the Base64 padding survives";
    EXPECT_EQ(result.value(QStringLiteral("memo")), QStringLiteral("a&b")) << "an & inside quotes splits nothing";
    EXPECT_FALSE(result.contains(QStringLiteral("note"))) << "an unquoted value is left out";
    EXPECT_EQ(result.value(QStringLiteral("resultStatus")), QStringLiteral("9000"));
    EXPECT_EQ(result.value(QStringLiteral("result")), resultText);

    const QString address = AlipayPayLogic::returnAddress(result);
    EXPECT_TRUE(address.startsWith(QStringLiteral("https://shop.example/paid?trade_status=9000&partner=%222088%22&")))
        << address.toStdString();
    EXPECT_FALSE(address.contains(u'"'));
    EXPECT_TRUE(AlipayPayLogic::returnAddress({{QStringLiteral("return_url"), QStringLiteral("https://x.example/r?o=1")},
                                               {QStringLiteral("resultStatus"), QStringLiteral("6001")}})
                    .startsWith(QStringLiteral("https://x.example/r?o=1&trade_status=6001&")))
        << "an address with a query keeps it";
    EXPECT_TRUE(AlipayPayLogic::returnAddress({{QStringLiteral("resultStatus"), QStringLiteral("9000")}}).isEmpty());
}

TEST_F(PaymentTest, AlipayAsksToConfirmTheAmountBeforeTheKitPays)
{
    const QString order = QStringLiteral("partner=\"P\"&seller_id=\"S\"&total_fee=\"300000.01\"&service=\"mobile.securitypay.pay\"&"
                                         "payment_type=\"1\"&_input_charset=\"utf-8\"&it_b_pay=\"30m\"&return_url=\"R\"");
    const QString link = paymentAlipayLink(QStringLiteral("partner=P&seller_email=S&total_fee=300000.01&return_url=R"), order);
    QList<QVariantMap> results;
    AlipayHelper &helper = AlipayHelper::defaultHelper();

    // Cancelled: nothing is paid.
    ASSERT_TRUE(helper.paymentRequestHandler(link, [&](const QVariantMap &result) { results.append(result); }));
    ASSERT_NE(alert(), nullptr);
    EXPECT_TRUE(alert()->message().contains(QStringLiteral("¥300000.01"))) << alert()->message().toStdString();
    testing_support::renderToPng(*window, QStringLiteral("Shop/AlipayHelper-confirm"));
    tap(0);
    EXPECT_TRUE(alipay->orders.isEmpty());

    // Confirmed: the kit gets the signed order and the return scheme, and its answer arrives.
    ASSERT_TRUE(helper.paymentRequestHandler(link, [&](const QVariantMap &result) { results.append(result); }));
    tap(1);
    ASSERT_EQ(alipay->orders.size(), 1);
    EXPECT_TRUE(paymentSignatureHolds(alipay->orders.first()));
    EXPECT_EQ(alipay->schemes.first(), QStringLiteral("kr-pendari"));
    alipay->answer(QStringLiteral("9000"));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().value(QStringLiteral("resultStatus")), QStringLiteral("9000"));
    EXPECT_EQ(results.first().value(QStringLiteral("success")), QStringLiteral("true"));
    EXPECT_EQ(results.first().value(QStringLiteral("return_url")), QStringLiteral("R"));

    // A confirmation left standing is void once a newer request came.
    ASSERT_TRUE(helper.paymentRequestHandler(link, {}));
    platform::AlertController *stale = alert();
    ASSERT_TRUE(helper.paymentRequestHandler(link, {}));
    ASSERT_NE(alert(), stale);
    tap(1);
    EXPECT_EQ(alipay->orders.size(), 2);
    stale->actionButtons().at(1)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(alipay->orders.size(), 2) << "the older confirmation pays nothing";
}

TEST_F(PaymentTest, AlipayRefusalsAndAFailedStepShowAMessage)
{
    int completions = 0;
    AlipayHelper &helper = AlipayHelper::defaultHelper();
    const QString keyLink = QStringLiteral("Trevanos.Alipays://partner=P&seller_email=S&total_fee=1&private_key=MIICdQIBADANBg");
    EXPECT_FALSE(helper.paymentRequestHandler(keyLink, [&](const QVariantMap &) { ++completions; }));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), AlipayPayLogic::refusalMessage(AlipayPayLogic::Refusal::CarriesPrivateKey));
    dismissAlert();

    EXPECT_FALSE(helper.paymentRequestHandler(QStringLiteral("Trevanos.Alipays://partner=P&total_fee=1&sign=x"),
                                              [&](const QVariantMap &) { ++completions; }));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), QStringLiteral("缺少partner或者seller或者签名。"));
    dismissAlert();

    // Without the Alipay application (the kit's default here) the user is told so.
    platform::AlipayKit::setBackend(nullptr);
    const QString order = QStringLiteral("partner=\"P\"&seller_id=\"S\"&total_fee=\"1.00\"&service=\"mobile.securitypay.pay\"&"
                                         "payment_type=\"1\"&_input_charset=\"utf-8\"&it_b_pay=\"30m\"");
    EXPECT_FALSE(helper.paymentRequestHandler(paymentAlipayLink(QStringLiteral("partner=P&seller_email=S&total_fee=1"), order),
                                              [&](const QVariantMap &) { ++completions; }));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), QStringLiteral("未安装支付宝客户端，无法支付"));
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(alipay->orders.isEmpty());
}

TEST_F(PaymentTest, AlipaysAnswerThroughTheReturnSchemeReachesThePage)
{
    AlipayHelper &helper = AlipayHelper::defaultHelper();
    struct Case
    {
        const char *url;
        bool taken;
    };
    for (const Case &c : {Case{"kr-pendari://safepay/?%7B%22memo%22%7D", true}, Case{"kr-pendari://platformapi/auth", true},
                          Case{"kr-pendari://elsewhere/", false}})
        EXPECT_EQ(helper.paymentResponseHandler(QUrl(QString::fromLatin1(c.url))), c.taken) << c.url;
    EXPECT_EQ(alipay->paymentAnswers.size(), 1);
    EXPECT_EQ(alipay->authAnswers.size(), 1);

    // Started again during the payment: no completion, so the return address opens by itself.
    QStringList opened;
    InAppLinks::installRouter([&](const QString &link) {
        opened.append(link);
        return true;
    });
    alipay->standbyResult = QVariantMap{
        {QStringLiteral("resultStatus"), QStringLiteral("9000")},
        {QStringLiteral("result"), QStringLiteral("return_url=\"https%3A%2F%2Fwww.pendari.app%2Fstore%2Fpaid.htm\"&success=\"true\"")}};
    ASSERT_FALSE(helper.hasCompletion());
    EXPECT_TRUE(helper.paymentResponseHandler(QUrl(QStringLiteral("kr-pendari://safepay/?x"))));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QStringLiteral("https://www.pendari.app/store/paid.htm?trade_status=9000&return_url=%22https%3A%2F%2Fwww."
                                             "pendari.app%2Fstore%2Fpaid.htm%22&success=%22true%22"));

    // Nowhere to return to: the outcome is said, not swallowed.
    alipay->standbyResult = QVariantMap{{QStringLiteral("resultStatus"), QStringLiteral("6001")}, {QStringLiteral("result"), QString()}};
    EXPECT_TRUE(helper.paymentResponseHandler(QUrl(QStringLiteral("kr-pendari://safepay/?y"))));
    EXPECT_EQ(opened.size(), 1);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), QStringLiteral("支付未完成"));
}

TEST(WeChatPayLogic, ReadsTheServersPreparedRequestFromTheLink)
{
    const QString link = QStringLiteral(
        "trevanos.korvapays://korva_pay_type=2&partnerid=1900000109&prepayid=wx201410272009395522657a690389285100&"
        "package=Sign%3DWXPay&noncestr=5K8264ILTKCH16CQ2502SI8ZNMTM67VS&timestamp=1766200000&sign=C380BEC2BFD727A4B6845133519F3AD6&"
        "appid=wxffffffffffffffff&returnUrl=https%3A%2F%2Fwww.pendari.app%2Fstore%2Forder.htm%3Fid%3D7");
    const WeChatPayLogic::Request request = WeChatPayLogic::readPayLink(link);
    EXPECT_EQ(request.pay.partnerId, QStringLiteral("1900000109"));
    EXPECT_EQ(request.pay.prepayId, QStringLiteral("wx201410272009395522657a690389285100"));
    EXPECT_EQ(request.pay.package, QStringLiteral("Sign=WXPay"));
    EXPECT_EQ(request.pay.nonceStr, QStringLiteral("5K8264ILTKCH16CQ2502SI8ZNMTM67VS"));
    EXPECT_EQ(request.pay.timeStamp, 1766200000u);
    EXPECT_EQ(request.pay.sign, QStringLiteral("C380BEC2BFD727A4B6845133519F3AD6"));
    EXPECT_EQ(request.returnUrl, QStringLiteral("https://www.pendari.app/store/order.htm?id=7"));
    EXPECT_EQ(WeChatPayLogic::paidAddress(request.returnUrl), QStringLiteral("https://www.pendari.app/store/order.htm?id=7&result_code=0"));
    EXPECT_EQ(WeChatPayLogic::paidAddress(QStringLiteral("https://x.example/r")), QStringLiteral("https://x.example/r?result_code=0"));

    EXPECT_EQ(WeChatPayLogic::valueByKey(QStringLiteral("prepayid="), {QStringLiteral("prepayid=a-prepayid=b")}),
              QStringLiteral("a-prepayid=b")) << "what follows the first occurrence";
    EXPECT_EQ(WeChatPayLogic::valueByKey(QStringLiteral("noncestr="), {QStringLiteral("x=1")}), std::nullopt);
}

TEST_F(PaymentTest, WeChatsResponseCodesAreBroadcastAndSomeAreSaid)
{
    QList<int> broadcast;
    const platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<WechatPayNote>(
        [&](const WechatPayNote &note) { broadcast.append(note.code); });
    struct Case
    {
        int response;
        std::optional<int> code;
        const char *alert;
    };
    const Case cases[] = {
        {0, 6, nullptr}, {-1, 1, "普通错误类型"}, {-2, 2, nullptr}, {-4, 4, "授权失败"}, {-5, 5, "微信不支持"}, {-3, std::nullopt, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.response);
        broadcast.clear();
        EXPECT_TRUE(WeChatPayHelper::handleOpenURL(QUrl(QStringLiteral("%1://pay/?returnKey=&ret=%2").arg(kPaymentAppId).arg(c.response))));
        EXPECT_EQ(broadcast, c.code ? QList<int>{*c.code} : QList<int>{});
        if (c.alert) {
            ASSERT_NE(alert(), nullptr);
            EXPECT_EQ(alert()->title(), QStringLiteral("支付结果"));
            EXPECT_EQ(alert()->message(), QString::fromUtf8(c.alert));
            dismissAlert();
        } else {
            EXPECT_EQ(alert(), nullptr);
        }
    }
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

TEST_F(PaymentTest, WeChatPaysWithTheConfiguredAppIdAndCompletesOnceOnSuccess)
{
    const QString link = QStringLiteral("trevanos.korvapays://korva_pay_type=2&partnerid=19&prepayid=P1&package=Sign%3DWXPay&"
                                        "noncestr=n&timestamp=1766200000&sign=S&appid=wxffffffffffffffff&"
                                        "returnUrl=https%3A%2F%2Fwww.pendari.app%2Fstore%2Forder.htm");
    QStringList completed;
    const auto completion = [&](int code, const QString &address) { completed.append(QString::number(code) + u' ' + address); };

    ASSERT_TRUE(WeChatPayHelper::shareWeChatPayHelper().payWithUrl(link, completion));
    ASSERT_NE(alert(), nullptr);
    tap(0);
    EXPECT_TRUE(wechat->requests.isEmpty()) << "not confirmed, not sent";

    ASSERT_TRUE(WeChatPayHelper::shareWeChatPayHelper().payWithUrl(link, completion));
    tap(1);
    ASSERT_EQ(wechat->requests.size(), 1);
    EXPECT_EQ(wechat->registered, QStringList{kPaymentAppId}) << "the app id is the application's, not the link's";
    EXPECT_EQ(wechat->requests.first().prepayId, QStringLiteral("P1"));

    // Cancelled in WeChat: the page stays; tried again and paid: one completion.
    WeChatPayHelper::postPayResponse(-2);
    EXPECT_TRUE(completed.isEmpty());
    ASSERT_TRUE(WeChatPayHelper::shareWeChatPayHelper().payWithUrl(link, completion));
    tap(1);
    EXPECT_EQ(wechat->requests.size(), 2);
    WeChatPayHelper::postPayResponse(0);
    EXPECT_EQ(completed, QStringList{QStringLiteral("0 https://www.pendari.app/store/order.htm?result_code=0")});

    WeChatPayHelper::resetInstance();
    EXPECT_FALSE(WeChatPayHelper::hasInstance());
    EXPECT_FALSE(WeChatPayHelper::shareWeChatPayHelper().hasCompletion());
    WeChatPayHelper::postPayResponse(0);
    EXPECT_EQ(completed.size(), 1) << "the dropped helper hears nothing more";
}

TEST_F(PaymentTest, WeChatCannotPayWithoutItsApplicationOrAnAppId)
{
    const QString link = QStringLiteral("trevanos.korvapays://korva_pay_type=2&prepayid=P1&returnUrl=https%3A%2F%2Fx.example%2F");
    int completions = 0;
    struct Case
    {
        bool installed;
        bool supported;
        QString appId;
        const char *message;
    };
    const Case cases[] = {
        {false, true, kPaymentAppId, "未安装微信客户端"},
        {true, false, kPaymentAppId, "未安装微信客户端"},
        {true, true, QString(), "暂不支持微信支付"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        wechat->installed = c.installed;
        wechat->supported = c.supported;
        configureAppId(c.appId);
        EXPECT_FALSE(WeChatPayHelper::shareWeChatPayHelper().payWithUrl(link, [&](int, const QString &) { ++completions; }));
        ASSERT_NE(alert(), nullptr);
        EXPECT_EQ(alert()->message(), QString::fromUtf8(c.message));
        dismissAlert();
    }
    EXPECT_TRUE(wechat->requests.isEmpty());
    EXPECT_FALSE(WeChatPayHelper::shareWeChatPayHelper().hasCompletion());

    // WeChat there, but the request does not get through: said so.
    wechat->installed = wechat->supported = true;
    wechat->sends = false;
    configureAppId(kPaymentAppId);
    ASSERT_TRUE(WeChatPayHelper::shareWeChatPayHelper().payWithUrl(link, [&](int, const QString &) { ++completions; }));
    tap(1);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), QStringLiteral("无法打开微信，支付未完成"));
    EXPECT_EQ(completions, 0);
}

TEST_F(PaymentTest, OnlyTheMakersOwnPagesMayAskForAPayment)
{
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://www.pendari.app/"), kWebBaseUrlSetting);
    const QUrl link(QStringLiteral("trevanos.korvapays://pay?korva_pay_type=2&prepayid=P1"));
    for (const char *page : {"https://www.pendari.app:8443/store/cart.htm", "http://www.pendari.app/store/cart.htm", "https://evil.example/"}) {
        EXPECT_FALSE(WebStorePayment::payWebStoreOrder(root, link, QUrl(QString::fromLatin1(page)))) << page;
        ASSERT_NE(alert(), nullptr) << page;
        EXPECT_EQ(alert()->message(), QStringLiteral("此页面不能发起支付"));
        dismissAlert();
    }
    EXPECT_FALSE(WebStorePayment::payWebStoreOrder(root, QUrl(QStringLiteral("trevanos.korvapays://pay?korva_pay_type=7")),
                                                   QUrl(QStringLiteral("https://www.pendari.app/store/cart.htm"))));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), QStringLiteral("暂不支持该支付方式"));
    dismissAlert();
    EXPECT_TRUE(WebStorePayment::payWebStoreOrder(root, link, QUrl(QStringLiteral("https://www.pendari.app/store/cart.htm"))));
    EXPECT_TRUE(wechat->requests.isEmpty()) << "waits for the confirmation";
}

// The web store's page on the loopback server follows both pay links; the result address
// loads in the same page.
TEST_F(PaymentTest, AWebStorePagePaysThroughItsPayLinks)
{
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    platform::UserDefaults::standardUserDefaults().setObject(server.url(QStringLiteral("/web/")), kWebBaseUrlSetting);
    ShopRoutes::install();

    const QString paid = server.url(QStringLiteral("/web/paid"));
    const QString returnUrl = QString::fromLatin1(QUrl::toPercentEncoding(paid));
    const QString order = QStringLiteral("partner=\"2088\"&seller_id=\"shop@pendari.example\"&out_trade_no=\"T9\"&"
                                         "subject=\"%E6%88%B7%E5%A4%96+boots\"&total_fee=\"300000.01\"&"
                                         "service=\"mobile.securitypay.pay\"&payment_type=\"1\"&_input_charset=\"utf-8\"&"
                                         "it_b_pay=\"30m\"&return_url=\"")
                          + returnUrl + u'"';
    const QString alipayLink = paymentAlipayLink(
        QStringLiteral("partner=2088&seller_email=shop%40pendari.example&out_trade_no=T9&subject=%E6%88%B7%E5%A4%96%20boots&"
                       "total_fee=300000.01&return_url=")
            + returnUrl,
        order);
    const QString wechatLink = QStringLiteral("trevanos.korvapays://korva_pay_type=2&partnerid=19&prepayid=P7&package=Sign%3DWXPay&"
                                              "noncestr=n&timestamp=1766200000&sign=S&returnUrl=")
                               + QString::fromLatin1(QUrl::toPercentEncoding(server.url(QStringLiteral("/web/wxpaid"))));
    const QByteArray page = "<html><head><title>Checkout</title></head><body>"
                            "<a id='alipay' href='" + alipayLink.toHtmlEscaped().toUtf8() + "'>Alipay</a> "
                            "<a id='wechat' href='" + wechatLink.toHtmlEscaped().toUtf8() + "'>WeChat</a></body></html>";
    for (const char *path : {"/web/checkout", "/web/wxcheckout"})
        server.route("GET", QString::fromLatin1(path), [page](const auto &) { return HttpResponse::text(page, "text/html"); });
    for (const char *path : {"/web/paid", "/web/wxpaid"})
        server.route("GET", QString::fromLatin1(path), [](const auto &) {
            return HttpResponse::text("<html><head><title>Paid</title></head><body>ok</body></html>", "text/html");
        });
    const auto openCheckout = [&](const char *path) {
        auto *screen = QWebViewController::initWithUrl(server.url(QString::fromLatin1(path)), false);
        top()->presentViewController(NavigationBarConfit::initWithRootViewController(screen, true), false);
        EXPECT_TRUE(waitUntil([&] { return screen->title() == QStringLiteral("Checkout"); }, 30000)) << path;
        return screen;
    };

    QWebViewController *screen = openCheckout("/web/checkout");
    screen->webView()->evaluateJavaScript(QStringLiteral("document.getElementById('alipay').click()"), {});
    ASSERT_TRUE(waitUntil([&] { return alert() != nullptr; }, 20000));
    EXPECT_TRUE(alert()->message().contains(QStringLiteral("¥300000.01"))) << alert()->message().toStdString();
    testing_support::renderToPng(*window, QStringLiteral("Shop/WebStorePayment-confirm"));
    tap(1);
    ASSERT_EQ(alipay->orders.size(), 1);
    EXPECT_TRUE(alipay->orders.first().startsWith(order + QStringLiteral("&sign=\"")));
    EXPECT_TRUE(paymentSignatureHolds(alipay->orders.first())) << "what the page's server signed reaches Alipay";
    alipay->answer(QStringLiteral("9000"));
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo(QStringLiteral("/web/paid")).isEmpty(); }, 20000));
    const HttpRequestRecord back = server.requestsTo(QStringLiteral("/web/paid")).first();
    EXPECT_EQ(back.queryValue(QStringLiteral("trade_status")), QStringLiteral("9000"));
    EXPECT_EQ(back.queryValue(QStringLiteral("success")), QStringLiteral("\"true\""));
    EXPECT_EQ(back.queryValue(QStringLiteral("out_trade_no")), QStringLiteral("\"T9\""));

    ASSERT_TRUE(waitUntil([&] { return screen->title() == QStringLiteral("Paid"); }, 20000))
        << "in the same page " << screen->title().toStdString() << " " << server.requestsTo(QStringLiteral("/web/paid")).size();

    // Another checkout page pays with WeChat Pay.
    screen = openCheckout("/web/wxcheckout");
    screen->webView()->evaluateJavaScript(QStringLiteral("document.getElementById('wechat').click()"), {});
    ASSERT_TRUE(waitUntil([&] { return alert() != nullptr; }, 20000));
    tap(1);
    ASSERT_EQ(wechat->requests.size(), 1);
    EXPECT_EQ(wechat->requests.first().prepayId, QStringLiteral("P7"));
    EXPECT_EQ(wechat->requests.first().timeStamp, 1766200000u);
    EXPECT_TRUE(WeChatPayHelper::handleOpenURL(QUrl(kPaymentAppId + QStringLiteral("://pay/?returnKey=&ret=0"))));
    ASSERT_TRUE(waitUntil([&] { return !server.requestsTo(QStringLiteral("/web/wxpaid")).isEmpty(); }, 20000));
    EXPECT_EQ(server.requestsTo(QStringLiteral("/web/wxpaid")).first().queryValue(QStringLiteral("result_code")),
              QStringLiteral("0"));
    EXPECT_FALSE(WeChatPayHelper::hasInstance()) << "dropped after the payment";
    EXPECT_EQ(alert(), nullptr);
}
