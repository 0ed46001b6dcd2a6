/*
 * Compares parameter dictionaries, query strings and download addresses with literal expected
 * values. The session is read through NetworkSession's provider, which logIn replaces, while the
 * application version and the server bases are process-wide values put in place by SetUp. A test
 * that wants a user therefore has to install a provider before it builds a dictionary. The
 * download test also goes from a URL back to its file id, and that answer depends on the download
 * base in force at the moment of the call.
 */
#include "Core/Network/DesUtility.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/MutableDictionaryHttp.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/NetworkSession.h"
#include "Core/Network/ServerEnvironment.h"

#include "Platform/Foundation/UserDefaults.h"
#include "support/PendariTest.h"

#include "Base/Helpers/Helper.h"

#include <QCoreApplication>
#include <QUuid>

namespace {

// A nullptr wrapped in a QVariant is valid but null, so a map can hold the key with an explicit
// null, which is different from not having the key.
const QVariant kNull = QVariant::fromValue(nullptr);

// The provider is kept and called after this function has returned, so the lambda captures by
// value; a captured reference to authCode could outlive the string it refers to.
void logIn(qint64 userId, const QString &authCode)
{
    NetworkSession::setProvider([=] {
        NetworkSessionState state;
        state.hasLoggedIn = true;
        state.storedUserId = userId;
        state.authCode = authCode;
        return state;
    });
}

} // namespace

class NSParameterHelperTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // The version is process-wide state of QCoreApplication. Fixing it here lets the tests
        // expect the literal 2.7.1 under p_appVersion and version.
        QCoreApplication::setApplicationVersion(QStringLiteral("2.7.1"));
        ServerEnvironment::registerDefaultNetworkSetting();
    }
    void TearDown() override
    {
        // Cleared so that 2.7.1 does not stay behind for other tests in the same process.
        QCoreApplication::setApplicationVersion(QString());
        PendariTest::TearDown();
    }
};

TEST_F(NSParameterHelperTest, LoggedOutBlocksCarryUserZeroAndANullAuthCode)
{
    // With false the three session entries are left out: four keys here, against seven for the
    // block with authentication below.
    const QVariantMap publicBlock = NSParameterHelper::basicParameterWithAuthInfo(false);
    EXPECT_EQ(publicBlock, (QVariantMap{{QStringLiteral("p_userId"), 0}, {QStringLiteral("p_productType"), 0},
                                        {QStringLiteral("p_terminalType"), QStringLiteral("3")},
                                        {QStringLiteral("p_appVersion"), QStringLiteral("2.7.1")}}));
    // Pins the type as well as the value: the terminal type travels as text, while p_productType
    // is compared with a number.
    EXPECT_EQ(publicBlock.value(QStringLiteral("p_terminalType")).typeId(), QMetaType::QString);

    const QVariantMap withAuth = NSParameterHelper::basicParameterWithAuthInfo(true);
    EXPECT_EQ(withAuth.size(), 7);
    EXPECT_EQ(withAuth.value(QStringLiteral("userId")), 0);
    // isNull() is also true for a key that is missing, so this says something about a stored null
    // only together with the count of seven above.
    EXPECT_TRUE(withAuth.value(QStringLiteral("authCode")).isNull());
    EXPECT_EQ(withAuth.value(QStringLiteral("authType")), QStringLiteral("1"));
    // Without a login the login-dependent form comes down to the public block, with no userId or
    // authCode in it.
    EXPECT_EQ(NSParameterHelper::basicParameterDependencyLoginStatus(), publicBlock);
    // Keys are written in ascending order and a null value as its bare key, so the string begins
    // with authCode and no equals sign.
    EXPECT_EQ(HttpClientEngine::queryStringFromParameters(NSParameterHelper::baseParameter()),
              QStringLiteral("authCode&authType=1&userId=0"));

    QVariantMap direct;
    // The direct extension leaves the caller's map untouched here, whereas
    // basicParameterWithAuthInfo(true) still writes user 0 and a null code.
    MutableDictionaryHttp::addAuthParameters(direct);
    EXPECT_TRUE(direct.isEmpty()) << "nothing without a stored user and code";
}

TEST_F(NSParameterHelperTest, LoggedInBlocksCarryTheSession)
{
    // The id is larger than 2^32: narrowed to 32 bits, 5000000123 would arrive as 705032827 and
    // the comparisons below would fail.
    logIn(5000000123, QStringLiteral("c0de"));
    const QVariantMap params = NSParameterHelper::basicParameterDependencyLoginStatus();
    EXPECT_EQ(params.value(QStringLiteral("p_userId")), 5000000123LL);
    EXPECT_EQ(params.value(QStringLiteral("userId")), 5000000123LL);
    EXPECT_EQ(params.value(QStringLiteral("authCode")), QStringLiteral("c0de"));

    // A stored record with the login flag off: the direct extension still uses its id.
    NetworkSession::setProvider([] {
        NetworkSessionState state;
        state.storedUserId = 77;
        state.authCode = QStringLiteral("k");
        return state;
    });
    // The helper goes by the login flag and answers 0 although the record holds 77. The direct
    // extension below goes by the record, so the two can disagree about the same session.
    EXPECT_EQ(NSParameterHelper::basicParameterWithAuthInfo(false).value(QStringLiteral("p_userId")), 0);
    QVariantMap direct;
    MutableDictionaryHttp::addPublicParameters(direct);
    MutableDictionaryHttp::addAuthParameters(direct);
    EXPECT_EQ(direct.value(QStringLiteral("p_userId")), 77);
    EXPECT_EQ(direct.value(QStringLiteral("userId")), 77);
    EXPECT_EQ(direct.value(QStringLiteral("authType")), QStringLiteral("1"));
}

TEST_F(NSParameterHelperTest, QueryStringsFollowTheClientsForm)
{
    // parameters is a QVariant and not a map, so that the last row can pass a list, for which the
    // query string is empty.
    struct Case { QVariant parameters; QString want; const char *why; };
    // In the nested row, m holds x = true and y = 2; the inner keys go in brackets after the outer
    // one and true is written as 1, giving m[x]=1&m[y]=2. Brackets that belong to the key syntax
    // stay raw, while brackets inside a value become %5B and %5D. A list repeats ids[] for its
    // elements in their own order, unsorted.
    const Case cases[] = {
        {QVariantMap{{QStringLiteral("b"), 1}, {QStringLiteral("a"), kNull}}, QStringLiteral("a&b=1"),
         "keys ascending; null is the bare key"},
        {QVariantMap{{QStringLiteral("q"), QStringLiteral("a b:/?&=;+!@#$()',*")}},
         QStringLiteral("q=a%20b%3A%2F%3F%26%3D%3B%2B%21%40%23%24%28%29%27%2C%2A"), "reserved characters escaped"},
        {QVariantMap{{QStringLiteral("name"), QStringLiteral("路线")}}, QStringLiteral("name=%E8%B7%AF%E7%BA%BF"),
         "UTF-8"},
        {QVariantMap{{QStringLiteral("m"), QVariantMap{{QStringLiteral("y"), 2}, {QStringLiteral("x"), true}}}},
         QStringLiteral("m[x]=1&m[y]=2"), "nested dictionary"},
        {QVariantMap{{QStringLiteral("ids"), QVariantList{3, 1}}}, QStringLiteral("ids[]=3&ids[]=1"), "list keeps order"},
        {QVariantMap{{QStringLiteral("v"), QStringLiteral("[x]")}}, QStringLiteral("v=%5Bx%5D"), "brackets in values"},
        {QVariantMap{{QStringLiteral("d"), 2.5}}, QStringLiteral("d=2.5"), "decimal number"},
        {QVariantList{1, 2}, QString(), "not a dictionary"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HttpClientEngine::queryStringFromParameters(c.parameters), c.want) << c.why;
}

TEST_F(NSParameterHelperTest, FileUrlsCarryTheirFileIdUnderTheCurrentDownloadBase)
{
    // 2^32 + 5 is 4294967301; an id cut to 32 bits on the way into or out of the URL would come
    // back as 5.
    const qint64 bigId = (qint64(1) << 32) + 5;
    const QString url = NSParameterHelper::urlForFileID(bigId, 21);
    ASSERT_TRUE(url.startsWith(ServerEnvironment::downloadBaseUrl() + QLatin1Char('?')));
    const QUrl parsed = NSParameterHelper::fileRequestForID(bigId, 21).url();
    EXPECT_EQ(parsed.query(QUrl::FullyEncoded).section(u'=', 0, 0), QStringLiteral("downParams"));
    // Splits the query while it is still encoded, so that an escaped & or = inside the enciphered
    // value is not taken for a separator.
    const QStringList keys = [&] {
        QStringList out;
        for (const QString &pair : parsed.query(QUrl::FullyEncoded).split(u'&'))
            out << pair.section(u'=', 0, 0);
        return out;
    }();
    EXPECT_EQ(keys, (QStringList{"downParams", "p_appVersion", "p_productType", "p_terminalType", "p_userId"}));
    // The way back: the id is recovered from the enciphered downParams, not from a readable part
    // of the address.
    EXPECT_EQ(NSParameterHelper::fileIdFromUrl(url), bigId);
    EXPECT_EQ(NSParameterHelper::urlForFileID(bigId, 21), url) << "the same id and spec give the same URL";

    struct Case { QString url; const char *why; };
    const QString base = ServerEnvironment::downloadBaseUrl();
    // The result 0 stands for a URL without a readable id. The last row holds properly enciphered
    // text, so it gets as far as the split and is refused for its three parts, 1, 2 and 3.
    const Case unreadable[] = {
        {QStringLiteral("https://elsewhere.example/f/dn1?downParams=x"), "another base"},
        {base + QStringLiteral("?p_userId=0"), "no downParams"},
        {base + QStringLiteral("?downParams=bm90IGRlcw%3D%3D"), "downParams that do not decipher"},
        {base + QStringLiteral("?downParams=") +
             QString::fromLatin1(QUrl::toPercentEncoding(DesUtility::encryptStr(QStringLiteral("1_2_3")))),
         "more than one underscore"},
    };
    for (const Case &c : unreadable)
        EXPECT_EQ(NSParameterHelper::fileIdFromUrl(c.url), 0) << c.why;

    // Moves the setting and leaves the URL as it was. fileIdFromUrl compares with the current
    // base, so an address built earlier stops being readable once the base changes. This has to
    // come last, since the checks above rely on the first base.
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("http://127.0.0.1:9/f/dn1"),
                                                             kDownloadBaseUrlSetting);
    EXPECT_EQ(NSParameterHelper::fileIdFromUrl(url), 0) << "after the base changed";
}

TEST_F(NSParameterHelperTest, AccountParameterSetsUseTheServersNamesAndTypes)
{
    const QVariantMap modify = NSParameterHelper::parameterForModifyUserProperty(QStringLiteral("v"));
    EXPECT_EQ(modify.value(QStringLiteral("authType")).typeId(), QMetaType::Int) << "a number, not the text \"1\"";

    // The second argument ends up under oldPwd and the third under authCode, with authType 3.
    // Comparing the whole map also shows that no userId or other entry is added.
    const QVariantMap edit = NSParameterHelper::parameterForEditPassword(QStringLiteral("new"), QStringLiteral("9876"),
                                                                         QStringLiteral("13800000000"));
    EXPECT_EQ(edit, (QVariantMap{{QStringLiteral("authType"), 3}, {QStringLiteral("authCode"), QStringLiteral("13800000000")},
                                 {QStringLiteral("oldPwd"), QStringLiteral("9876")}, {QStringLiteral("newPwd"), QStringLiteral("new")}}));

    // The two absent values are treated differently: the empty password is stored as null, while a
    // token that was not given gets no key.
    const QVariantMap login = NSParameterHelper::parameterForLogin(QStringLiteral("u"), QString(), 2);
    EXPECT_TRUE(login.value(QStringLiteral("password")).isNull()) << "empty text is stored as null";
    EXPECT_FALSE(login.contains(QStringLiteral("openApiToken")));
    EXPECT_EQ(login.value(QStringLiteral("accountType")), 2);

    const QVariantMap check = NSParameterHelper::parameterForCheckValidateCode(QStringLiteral("1234"), QStringLiteral("138"), true);
    EXPECT_EQ(check.value(QStringLiteral("requestUserInfo")), 1);
    // This test logs nobody in, hence user 0. The logout set is the base block and nothing more.
    EXPECT_EQ(NSParameterHelper::parameterForValidatecode(QStringLiteral("138"), 1).value(QStringLiteral("userId")), 0);
    EXPECT_EQ(NSParameterHelper::parameterForLogout(), NSParameterHelper::baseParameter());

    // Starting from an empty map lets the comparison show that just these two keys are added.
    QVariantMap page;
    MutableDictionaryPageInfo::addParametersFromPageInfo(page, PageInfo{3, 20});
    EXPECT_EQ(page, (QVariantMap{{QStringLiteral("currPageIndex"), 3}, {QStringLiteral("pageSize"), 20}}));
}

TEST_F(NSParameterHelperTest, DeviceDataNamesTheInstallationAndTheClient)
{
    const QVariantMap device = NSParameterHelper::parameterForDeviceData();
    EXPECT_EQ(device.value("p_userId").toLongLong(), 0);
    EXPECT_EQ(device.value("p_appVersion").toString(), QStringLiteral("2.7.1"));
    EXPECT_FALSE(device.contains("authCode")) << "registration needs no login";
    EXPECT_EQ(device.value("version").toString(), QStringLiteral("2.7.1"));
    EXPECT_EQ(device.value("channel").toString(), QStringLiteral("app store"));
    EXPECT_EQ(device.value("type").toInt(), 3);
    // The type is checked by itself because toBool() is false for a missing entry too.
    EXPECT_EQ(device.value("isOpenSimulate").typeId(), QMetaType::Bool);
    EXPECT_FALSE(device.value("isOpenSimulate").toBool());
    EXPECT_EQ(device.value("posType").toInt(), 0);
    EXPECT_EQ(device.value("productType").toInt(), 0);
    // The value depends on the machine running the test, so one of three texts is accepted.
    EXPECT_TRUE(QStringList({"WiFi", "Cellular", "No Connection"}).contains(device.value("netType").toString()));

    // The vendor identifier twice, and a separate advertising identifier, both kept per installation.
    const QString vendor = device.value("imsi").toString();
    // QUuid::fromString gives the null UUID for text it cannot parse, so this refuses an empty or
    // malformed identifier.
    EXPECT_FALSE(QUuid::fromString(vendor).isNull());
    EXPECT_EQ(device.value("imei").toString(), vendor);
    const QString idfa = device.value("idfa").toString();
    EXPECT_FALSE(QUuid::fromString(idfa).isNull());
    EXPECT_NE(idfa, vendor);
    // Identifiers made afresh for every call would pass the checks above and fail here.
    const QVariantMap again = NSParameterHelper::parameterForDeviceData();
    EXPECT_EQ(again.value("idfa").toString(), idfa);
    EXPECT_EQ(again.value("imsi").toString(), vendor);

    // The analytics key comes from the open-platform records; an empty one travels as null.
    ASSERT_TRUE(device.contains("umAppKey"));
    // A missing record and an empty appkey both lead to the null branch. The assertion before it
    // makes sure that null there means a stored null and not a missing key.
    const auto analytics = Helper::shareInfoForOpenPlatform(Helper::UM);
    const QString key = analytics ? analytics->value("appkey").toString() : QString();
    if (key.isEmpty())
        EXPECT_TRUE(device.value("umAppKey").isNull());
    else
        EXPECT_EQ(device.value("umAppKey").toString(), key);
}
