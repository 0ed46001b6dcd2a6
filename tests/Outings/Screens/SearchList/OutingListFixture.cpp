/*
 * Backs the outing list tests with canned HTTP replies and recorded navigation. SetUp registers
 * handlers that read the fixture's members at request time, so a test can change pages, failures
 * or holding between requests. List replies are built from those members, and the queries that
 * arrived can be read back afterwards. The user position and the stored location name outlive a
 * single fixture, so they are cleared both before and after each test.
 */
#include "Outings/Kit/SearchList/OutingListFixture.h"

#include "Core/Setting/WebServiceSettings.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Navigation/NavigationRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Outings/Screens/SearchList/DiscoverActivityViewController.h"
#include "support/LoopbackHttpServer.h"

#include <QUrlQuery>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;

// Everything that varies is derived from the id, so a test can predict it. Id 3 starts three days
// after the base time, ends two days later and has initiator 503. The source type is 1 only for
// ids in partnerOutings when the reply is built.
QVariantMap OutingListTest::outing(qint64 id, const QString &name)
{
    return {{"outingId", id},
            {"sourceType", partnerOutings.contains(id) ? 1 : 0},
            {"outingName", name},
            {"startTime", qint64(1'767'000'000'000) + id * 86'400'000},
            {"endTime", qint64(1'767'000'000'000) + id * 86'400'000 + 2 * 86'400'000},
            {"destination", QStringLiteral("莫干山,德清")},
            {"cost", QStringLiteral("AA")},
            {"signUpNum", 6},
            {"maxJoinNum", 20},
            {"initiatorInfo", QVariantMap{{"userId", 500 + id}, {"nickName", QStringLiteral("领队%1").arg(id)},
                                        {"userName", QStringLiteral("leader%1").arg(id)}}}};
}

QVariantMap OutingListTest::page(qint64 firstId, int count)
{
    static const QStringList kNames{QStringLiteral("莫干山竹海徒步"), QStringLiteral("西湖群山环线"),
                                    QStringLiteral("天目山两日营地"), QStringLiteral("九溪十八涧溯溪")};
    QVariantList infos;
    // Names cycle by id, not by position: ids 1 to 4 take names 1, 2, 3, 0, so an outing keeps its
    // name whichever page carries it.
    for (int i = 0; i < count; ++i)
        infos.append(outing(firstId + i, kNames.at(int((firstId + i) % kNames.size()))));
    return {{"errCode", 0}, {"outingBriefInfos", infos}};
}

QList<QMap<QString, QString>> OutingListTest::listQueries() const
{
    QList<QMap<QString, QString>> queries;
    for (const HttpRequestRecord &request : const_cast<OutingListTest *>(this)->server().requestsTo(kListPath)) {
        QMap<QString, QString> query;
        // A key without a value is stored as an empty string, so it still shows up as sent.
        for (const QString &key : request.queryKeys())
            query.insert(key, request.queryValue(key).value_or(QString()));
        queries.append(query);
    }
    return queries;
}

void OutingListTest::setUserPosition(double latitude, double longitude)
{
    KRUserLocation *user = KRLocationService::sharedService().userLocation();
    // Exactly 0, 0 means no position at all; a single zero coordinate still counts as a real one.
    if (latitude == 0 && longitude == 0)
        user->setLocation(std::nullopt);
    else
        user->setLocation(platform::Location(latitude, longitude));
}

void OutingListTest::SetUp()
{
    // Must run first, since the routes and the geocoder address below need the server.
    LoggedInTest::SetUp();
    partnerOutings.clear();
    platform::Animation::setEnabled(false);
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(DiscoverActivityViewController::kLocationNameKey);
    setUserPosition(0, 0);
    WebServiceSettings::setWebGeocoderBaseUrl(server().url(QStringLiteral("/")));
    WebServiceSettings::setWebGeocoderAccessKey(QStringLiteral("testAccessKey0123456789ab"));
    server().route("GET", kListPath, [this](const HttpRequestRecord &request) {
        const int index = request.queryValue("currPageIndex").value_or(QString()).toInt();
        // The count is used up per request: a value of 2 fails that page twice, then the third
        // request succeeds.
        if (failingPages.value(index) > 0) {
            --failingPages[index];
            return HttpResponse::json(QVariantMap{}, 500);
        }
        // A page the test has not set comes back as a successful, empty list.
        const QPair<qint64, int> set = pages.value(index, {1, 0});
        HttpResponse reply = HttpResponse::json(page(set.first, set.second));
        return holdList ? reply.held() : reply;
    });
    server().route("GET", kGeocoderPath, [this](const HttpRequestRecord &) {
        if (geocoderFails)
            return HttpResponse::json(QVariantMap{}, 500);
        return HttpResponse::json(QVariantMap{
            {"status", 0},
            {"result", QVariantMap{{"addressComponent", QVariantMap{{"province", "浙江省"}, {"city", "杭州市"}}}}}});
    });
    // The real screens first, then the ones recorded instead.
    NavigationRoutes::install();
    OutingsRoutes::install();
    OutingsRoutes::shared().openOuting.install([this](platform::ViewController *from, qint64 id, qint8 source) {
        outingsOpened.append({id, source});
        if (from && from->navigationController())
            from->navigationController()->pushViewController(new platform::ViewController, false);
    });
    ProfileRoutes::shared().openUserHome.install([this](platform::ViewController *, qint64 uid) { homes.append(uid); });
    showScreenStack();
}

void OutingListTest::TearDown()
{
    // Screens close before the state they may use is reset and before the base class tears down.
    closeScreenStack();
    setUserPosition(0, 0);
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(DiscoverActivityViewController::kLocationNameKey);
    LoggedInTest::TearDown();
}
