#include "Messaging/Services/Socket/SocketSessionFixture.h"

#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Services/Location/LocationHelper.h"
#include "Messaging/Services/Socket/KorvaIMPosInfo.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"

#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"

#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

using testing_support::SocketPacketRecord;
using testing_support::SocketReply;
using testing_support::waitUntil;

// The automatic report over the loopback message server, one heartbeat tick at a time.
class PositionReportTest : public SocketSessionTest
{
protected:
    void SetUp() override
    {
        SocketSessionTest::SetUp();
        server().route(LocationHelper::kUpdateMyLocationCommand, [this](const SocketPacketRecord &) {
            return SocketReply{m_replyCode, {}, {}};
        });
        ASSERT_TRUE(connectSession());
        KRLocationService &service = KRLocationService::sharedService();
        service.userLocation()->setLocation(platform::Location({30, 120}, 100, 5, 3, 90, -1, QDateTime::currentDateTimeUtc()));
        service.setStatus(0);
    }

    int reports() { return int(server().requestsFor(LocationHelper::kUpdateMyLocationCommand).size()); }

    // Runs ticks; a tick that sent a report waits for the server and the answer, as the
    // second between two heartbeat ticks would.
    void tick(int count)
    {
        for (int i = 0; i < count; ++i) {
            const qint32 before = LocationHelper::reportCounter();
            const int sent = reports();
            LocationHelper::autoUpdateMylocationToServer();
            if (LocationHelper::reportCounter() > before)
                continue;
            ASSERT_TRUE(waitUntil([&] { return reports() > sent; }));
            if (m_replyCode == 0) {
                ASSERT_TRUE(waitUntil([] { return LocationHelper::reportCounter() == 0; }));
            } else {
                spin(20);
            }
        }
    }

    qint32 m_replyCode = 0;
};

TEST_F(PositionReportTest, FirstReportAtTick1800ThenEvery1800AfterSuccess)
{
    tick(1799);
    EXPECT_EQ(reports(), 0);
    tick(1);
    ASSERT_EQ(reports(), 1);

    // The record: locating type 0, a speed of -1 sent as 0.
    KorvaneIMPackageData payload(server().requestsFor(LocationHelper::kUpdateMyLocationCommand).first().payload);
    const KorvaIMPosInfo sent = KorvaIMPosInfo::initByExtractingDataFromData(payload);
    EXPECT_EQ(sent.locatingType, 0);
    EXPECT_EQ(sent.speed, 0.0f);
    EXPECT_EQ(sent.coordinate.longitude, 120.0);

    tick(1799);
    EXPECT_EQ(reports(), 1);
    tick(1);
    EXPECT_EQ(reports(), 2);
}

TEST_F(PositionReportTest, FailedReportIsRetriedSixtyTicksLater)
{
    m_replyCode = 1;
    tick(1800);
    ASSERT_EQ(reports(), 1);
    tick(59);
    EXPECT_EQ(reports(), 1);
    tick(1);
    EXPECT_EQ(reports(), 2);
}

TEST_F(PositionReportTest, NoFixWaitsAndReportsOnTheFirstTickWithOne)
{
    KRLocationService::sharedService().setStatus(1);
    tick(2399);
    EXPECT_EQ(reports(), 0);
    KRLocationService::sharedService().setStatus(0);
    tick(1);
    EXPECT_EQ(reports(), 1);
}

TEST_F(PositionReportTest, AltitudesOfSeveralCoordinatesInOneRequest)
{
    testing_support::LoopbackHttpServer http;
    ASSERT_TRUE(http.listen());
    platform::UserDefaults::standardUserDefaults().setObject(http.url(QStringLiteral("/")), kBaseUrlSetting);
    http.routeJson("POST", QStringLiteral("/getBatchAltitudeByLatlngs"),
                   QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("altitudes"), QVariantList{1.5, 2.5, 3.5}}});
    std::optional<QVariant> altitudes;
    LocationHelper::elevationCorrectionGetBatchAltitudeByLatlngs({{30, 120}, {31, 121}, {32, 122}}, 3,
                                                               [&](qint32 code, const QString &, const QVariant &value) {
                                                                   EXPECT_EQ(code, 0);
                                                                   altitudes = value;
                                                               });
    ASSERT_TRUE(waitUntil([&] { return altitudes.has_value(); }));
    EXPECT_EQ(altitudes->toList().size(), 3);
    const QVariantList latlngs =
        http.requestsTo(QStringLiteral("/getBatchAltitudeByLatlngs")).first().json().toMap().value(QStringLiteral("latlngs")).toList();
    ASSERT_EQ(latlngs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(latlngs[i].toMap().value(QStringLiteral("lat")).toDouble(), 30.0 + i);
        EXPECT_EQ(latlngs[i].toMap().value(QStringLiteral("lng")).toDouble(), 120.0 + i);
    }

    http.route("POST", QStringLiteral("/getBatchAltitudeByLatlngs"), [](const testing_support::HttpRequestRecord &) {
        return testing_support::HttpResponse::text("down", "text/plain", 502);
    });
    std::optional<qint32> failure;
    QString message;
    LocationHelper::elevationCorrectionGetBatchAltitudeByCoordinate({30, 120}, [&](qint32 code, const QString &text, const QVariant &) {
        failure = code;
        message = text;
    });
    ASSERT_TRUE(waitUntil([&] { return failure.has_value(); }));
    EXPECT_EQ(*failure, -10000);
    EXPECT_EQ(message, QStringLiteral("网络错误，请检查网络"));
}
