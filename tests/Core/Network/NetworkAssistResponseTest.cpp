/*
 * Table-driven checks of two separate helpers: one turns a decoded reply and a transport flag into
 * an optional KRError, the other shortens a URL to a path for logging. In the table a reply has no
 * error when the flag is set, the value is a map and its errCode reads as 0. A server error still
 * comes with the flag set, so callers have to look at both.
 */
#include "Core/Network/NetworkAssistResponse.h"
#include "Core/Network/NetworkLogging.h"

#include <gtest/gtest.h>

#include <QVariantMap>

TEST(NetworkAssistResponseTest, RepliesAreReadThroughTheEnvelope)
{
    const KRError network = KRError::networkError();
    EXPECT_EQ(network.code(), -10000);
    EXPECT_EQ(network.message(), QStringLiteral("网络异常"));

    // want is optional so that the absence of an error stays distinct from an error that carries
    // some code.
    struct Case { QVariant reply; bool success; std::optional<KRError> want; const char *why; };
    const Case cases[] = {
        {QVariantMap{{QStringLiteral("errCode"), 0}}, true, std::nullopt, "errCode 0 without errMsg"},
        {QVariantMap{{QStringLiteral("list"), QVariantList{}}}, true, std::nullopt, "no errCode reads as 0"},
        {QVariantMap{{QStringLiteral("errCode"), 1113}, {QStringLiteral("errMsg"), QStringLiteral("密码错误")}}, true,
         KRError(1113, QStringLiteral("密码错误")), "a server error"},
        {QVariantMap{{QStringLiteral("errCode"), QStringLiteral("1113")}}, true, KRError(1113, QString()),
         "errCode as text"},
        {QVariantMap{{QStringLiteral("errCode"), 1.0}}, true, KRError(1, QString()), "errCode as a double"},
        {QVariant(), false, network, "transport failure"},
        {QVariant(QByteArray("<html>502</html>")), true, network, "an HTML page is not a reply"},
        {QVariant(), true, network, "an empty body is not a reply"},
        {QVariantList{1}, true, network, "a list is not the envelope"},
    };
    for (const Case &c : cases) {
        const NetworkAssistResponse response = NetworkAssistResponse::responseForReply(c.reply, c.success);
        EXPECT_EQ(response.error(), c.want) << c.why;
        // For other shapes the table makes no statement about jsonObject().
        if (c.success && c.reply.typeId() == QMetaType::QVariantMap) {
            EXPECT_EQ(response.jsonObject(), c.reply) << c.why;
        }
    }
}

TEST(NetworkLoggingTest, LoggedPathsStopBeforePositionsAndIds)
{
    struct Case { const char *url; const char *want; };
    // A digit alone does not end a path: v2 and dn1 stay, while 14, u20461931 and 30.5,114.3 are
    // cut. What follows the cut goes as well, as avatar shows. The ellipsis marks cut segments; a
    // query is dropped without a mark.
    const Case cases[] = {
        {"https://mt.example/vt/lyrs=y&hl=zh-CN&x=13489&y=6207&z=14", "/vt/…"},
        {"https://tiles.example/tiles/14/13489/6207.png", "/tiles/…"},
        {"https://api.example/geocoder/v2/?location=30.5,114.3", "/geocoder/v2/"},
        {"https://api.example/geocoder/v2/30.5,114.3/", "/geocoder/v2/…"},
        {"https://api.example/f/dn1/8f3e2c1d9a77/photo.jpg", "/f/dn1/…"},
        {"https://api.example/users/u20461931/avatar", "/users/…"},
        {"https://api.example/reqmytracks?authCode=secret", "/reqmytracks"},
        {"https://api.example/", "/"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(loggablePath(QUrl(QString::fromUtf8(c.url))), QString::fromUtf8(c.want)) << c.url;
}
