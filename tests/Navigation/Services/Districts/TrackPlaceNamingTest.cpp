/*
 * Checks how a track's two ends get place names and district ids from a geocoder that the fixture
 * scripts on the loopback server. The route handler looks up each request's location text in
 * m_names, m_fail and m_hold, so a test steers answers by filling these before the request
 * arrives. Some tests drive AddressParseHelper for a single track, others the shared
 * BatchAddressParseHelper, which runs a limited number at once and queues the rest. Outcomes are
 * read from completion counts, request counts and the names left on the tracks.
 */
#include "Navigation/Services/Engine/NavigationTestSupport.h"

#include "Navigation/Services/Districts/KRDistrict.h"
#include "Navigation/Services/Geocoding/BatchAddressParseHelper.h"

#include "Platform/Foundation/Clock.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <set>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

QGeoPositionInfo position(double latitude, double longitude)
{
    return QGeoPositionInfo(QGeoCoordinate(latitude, longitude), QDateTime::currentDateTimeUtc());
}

// The bundled area table names 湖北省 武汉市 武昌区.
QVariantMap reply(const QString &placeName, const QString &county = QStringLiteral("武昌区"))
{
    QVariantList pois;
    // The test is for null, not empty: QString() sends no place at all, while an empty but
    // non-null name would still send a place with an empty name.
    if (!placeName.isNull())
        pois << QVariantMap{{"name", placeName}, {"distance", 5}, {"point", QVariantMap{{"x", 114.3}, {"y", 30.5}}}};
    return {{"status", 0},
            {"result", QVariantMap{{"formatted_address", "武汉市武昌区中山路"},
                                   {"addressComponent", QVariantMap{{"province", "湖北省"}, {"city", "武汉市"},
                                                                    {"district", county}}},
                                   {"pois", pois}}}};
}

} // namespace

class TrackPlaceNamingTest : public NavigationTest
{
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        m_store = TrackDataManager::manager();
        ASSERT_TRUE(m_store);
        // The handler reads the fixture's sets on every request, so a test may change them
        // halfway. Failure is checked first: a location in both m_fail and m_hold fails at once
        // and is not held.
        server().route("GET", QStringLiteral("/geocoder/v2/"), [this](const HttpRequestRecord &request) {
            const QString location = request.queryValue("location").value_or(QString());
            if (m_fail.contains(location))
                return HttpResponse::json(QVariantMap{{"status", 1}, {"msg", "fail"}});
            const QString name = m_names.value(location, QStringLiteral("某地"));
            HttpResponse response = HttpResponse::json(reply(name));
            return m_hold.contains(location) ? response.held() : response;
        });
        // These are the same three names that reply() sends, so a district id taken from an answer
        // must equal this index.
        m_district = KRDistrict::initWithProvince(QStringLiteral("湖北省"), QStringLiteral("武汉市"), QStringLiteral("武昌区"))
                         .districtIndex();
        ASSERT_NE(m_district, 0);
    }
    void TearDown() override
    {
        // Gives up the fixture's share of the store before the base class tears down.
        m_store.reset();
        NavigationTest::TearDown();
    }

    // The info's end position and the data's last point differ on purpose: for latitude 30.0 the
    // end position is 30.1, 114.4 and the last point 30.2, 114.5. The requested location thus
    // shows which of the two was used. Without stored, the info never reaches the store and there
    // is no point data to fall back on.
    KorvaTrackInfoPtr track(bool stored, double latitude = 30.5)
    {
        KorvaTrackInfoPtr info = KorvaTrackInfo::create();
        info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
        info->setStartPos(position(latitude, 114.3));
        info->setEndPos(position(latitude + 0.1, 114.4));
        if (stored) {
            TrackPointRecord a, b;
            a.latitude = latitude;
            a.longitude = 114.3;
            b.latitude = latitude + 0.2;
            b.longitude = 114.5;
            const QList<TrackPointRecord> points{a, b};
            EXPECT_TRUE(m_store->saveTrackData(
                KorvaTrackData::create({TrackSegment(points.constData(), 2)}, std::nullopt, info)));
        }
        return info;
    }
    // Latitude comes first with six decimals, as in "30.500000,114.300000". The sets are searched
    // by exact text, so this must match what the helper sends in its location parameter.
    static QString key(double latitude, double longitude) { return QString::asprintf("%f,%f", latitude, longitude); }
    int requests() { return int(server().requestsTo(QStringLiteral("/geocoder/v2/")).size()); }

    std::shared_ptr<TrackDataManager> m_store;
    QHash<QString, QString> m_names;
    QSet<QString> m_fail;
    QSet<QString> m_hold;
    qint64 m_district = 0;
};

TEST_F(TrackPlaceNamingTest, BothEndsAreNamedOneAfterTheOtherAndSaved)
{
    const KorvaTrackInfoPtr info = track(true);
    m_names.insert(key(30.5, 114.3), QStringLiteral("起点广场"));
    m_names.insert(key(30.6, 114.4), QString()); // an empty first place: the address names it
    int calls = 0;
    AddressParseHelper helper;
    helper.parseAddressWithCoordinate(info, [&](const KorvaTrackInfoPtr &) { ++calls; });
    // The completion stands for the whole track, not for one end: two requests, one call.
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
    EXPECT_EQ(requests(), 2);
    EXPECT_EQ(info->startPosName(), QStringLiteral("起点广场"));
    EXPECT_EQ(info->endPosName(), QStringLiteral("武汉市武昌区中山路"));
    EXPECT_EQ(info->startDistrictId(), m_district);
    EXPECT_EQ(info->endDistrictId(), m_district);
    // Fetches the track by its store id to show that the names were saved and not just set on the
    // object at hand.
    const KorvaTrackInfoPtr stored = m_store->trackFromURIRepresentation(info->storeID());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->endPosName(), info->endPosName());
}

TEST_F(TrackPlaceNamingTest, OnlyTheUnresolvedEndIsAsked)
{
    struct Case { bool startDone, endDone; int requests; const char *why; };
    const Case cases[] = {
        {true, false, 1, "start named: only the end"},
        {false, true, 1, "end named: only the start"},
        {true, true, 0, "both named: nothing to ask"},
    };
    for (const Case &c : cases) {
        // The server keeps its record across cases, so it is emptied here to make the count belong
        // to one case.
        server().clearRequests();
        const KorvaTrackInfoPtr info = track(false);
        // An end is set up as done with both its name and its district id.
        if (c.startDone) {
            info->setStartPosName(QStringLiteral("有名"));
            info->setStartDistrictId(qint32(m_district));
        }
        if (c.endDone) {
            info->setEndPosName(QStringLiteral("有名"));
            info->setEndDistrictId(qint32(m_district));
        }
        int calls = 0;
        AddressParseHelper helper;
        helper.parseAddressWithCoordinate(info, [&](const KorvaTrackInfoPtr &) { ++calls; });
        ASSERT_TRUE(waitUntil([&] { return calls == 1; })) << c.why;
        // The condition is never true, so this waits out its whole time. A surplus request or a
        // second completion gets the chance to appear before the counts are checked.
        waitUntil([] { return false; }, 100);
        EXPECT_EQ(requests(), c.requests) << c.why;
        EXPECT_EQ(calls, 1) << c.why;
        EXPECT_TRUE(info->storeID().isEmpty()) << "a track not in the store is only named in memory";
    }
}

TEST_F(TrackPlaceNamingTest, MissingEndPositionUsesTheLastPointAndFailuresStillFinish)
{
    const KorvaTrackInfoPtr info = track(true, 30.0);
    // Leaves only the stored points to tell where the track ends, while the failing start shows
    // that the end is still asked afterwards.
    info->setEndPos(std::nullopt);
    m_fail.insert(key(30.0, 114.3));
    int calls = 0;
    AddressParseHelper helper;
    helper.parseAddressWithCoordinate(info, [&](const KorvaTrackInfoPtr &) { ++calls; });
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
    const auto sent = server().requestsTo(QStringLiteral("/geocoder/v2/"));
    // Must stop the test on a mismatch, because the second request is indexed next. The start is
    // asked first, so index 1 is the end.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].queryValue("location"), key(30.2, 114.5)) << "the last point of the track's data";
    EXPECT_TRUE(info->startPosName().isEmpty());
    EXPECT_FALSE(info->endPosName().isEmpty());

    m_fail.insert(key(30.2, 114.5));
    // The first round named this end, and a named end would not be asked again. Cleared, it is
    // requested once more and now fails like the start.
    info->setEndPosName({});
    calls = 0;
    AddressParseHelper again;
    again.parseAddressWithCoordinate(info, [&](const KorvaTrackInfoPtr &) { ++calls; });
    ASSERT_TRUE(waitUntil([&] { return calls == 1; })) << "a failed end still ends the naming";
}

TEST_F(TrackPlaceNamingTest, BatchRunsElevenAtOnceAndHandsTheFreedPlaceToTheNext)
{
    QList<KorvaTrackInfoPtr> tracks;
    for (int i = 0; i < 12; ++i)
        tracks << track(false, 30.0 + i * 0.01);
    QList<KorvaTrackInfoPtr> completed;
    QList<QPair<qsizetype, qsizetype>> queueAtCompletion; // in progress, waiting
    // Looks at the queue from inside the completion, which shows whether a finished track has left
    // its place and whether the next one has already moved up.
    const auto block = [&](const KorvaTrackInfoPtr &t) {
        completed << t;
        const auto &batch = BatchAddressParseHelper::shareBatchAddressParseHelper();
        queueAtCompletion << qMakePair(batch.parseArr().size(), batch.waitArr() ? batch.waitArr()->size() : 0);
    };
    auto &batch = BatchAddressParseHelper::shareBatchAddressParseHelper();
    for (const auto &t : tracks)
        batch.batchParseWithTrackInfo(t, block);
    // A track already in progress and a null track are both ignored: the counts below stay at 11
    // running and 1 waiting, as twelve distinct tracks give.
    batch.batchParseWithTrackInfo(tracks.at(1), block);
    batch.batchParseWithTrackInfo(nullptr, block);
    EXPECT_EQ(batch.parseArr().size(), 11) << "11, not 10";
    EXPECT_EQ(batch.waitArr()->size(), 1);

    ASSERT_TRUE(waitUntil([&] { return completed.size() == 12; }));
    ASSERT_GE(queueAtCompletion.size(), 2);
    // The finished track is out, 11 - 1 = 10, but the twelfth still waits: the completion runs
    // before the freed place is filled.
    EXPECT_EQ(queueAtCompletion[0], qMakePair(qsizetype(10), qsizetype(1)));
    // The twelfth has moved up to make 11 again, and this completion takes one off: 10 running,
    // none waiting.
    EXPECT_EQ(queueAtCompletion[1], qMakePair(qsizetype(10), qsizetype(0))) << "the twelfth took the freed place";
    EXPECT_TRUE(completed.contains(tracks.last())) << "the waiting track reports to its caller";
    // Twelve tracks with two ends each; the repeated and the null submission add nothing.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/geocoder/v2/")).size(), 24);
    EXPECT_FALSE(BatchAddressParseHelper::hasSharedInstance()) << "a drained batch is dropped";
    BatchAddressParseHelper::shareBatchAddressParseHelper();
    EXPECT_TRUE(BatchAddressParseHelper::hasSharedInstance());
}

// Each caller hears of its own tracks, also of those that waited behind others': a sub-folder
// opened while the top folder's names resolve, and a list behind split parts queued without a
// completion, are told.
TEST_F(TrackPlaceNamingTest, AWaitingTrackKeepsItsOwnCallersCompletion)
{
    enum class Ahead { AnotherList, SplitParts };
    for (const Ahead ahead : {Ahead::AnotherList, Ahead::SplitParts}) {
        SCOPED_TRACE(ahead == Ahead::AnotherList ? "behind another list" : "behind split parts");
        // Requests pile up over both rounds of the loop, so each round counts from its own start.
        const int before = requests();
        QList<KorvaTrackInfoPtr> top, sub;
        // Takes every place in the batch, which forces both tracks of the second list to wait.
        for (int i = 0; i < BatchAddressParseHelper::kMaxParsing; ++i)
            top << track(false, 30.0 + i * 0.01);
        sub << track(false, 31.0) << track(false, 31.5);
        QList<KorvaTrackInfoPtr> toldTop, toldSub;
        auto &batch = BatchAddressParseHelper::shareBatchAddressParseHelper();
        for (const auto &t : top) {
            if (ahead == Ahead::AnotherList)
                batch.batchParseWithTrackInfo(t, [&](const KorvaTrackInfoPtr &named) { toldTop << named; });
            else
                batch.batchParseWithTrackInfo(t, {});
        }
        for (const auto &t : sub)
            batch.batchParseWithTrackInfo(t, [&](const KorvaTrackInfoPtr &named) { toldSub << named; });
        ASSERT_EQ(batch.waitArr()->size(), 2);

        ASSERT_TRUE(waitUntil([&] { return toldSub.size() == 2; }));
        // Compared as sets of pointers, since the order in which tracks finish is not part of the
        // rule.
        EXPECT_EQ(std::set<KorvaTrackInfoPtr>(toldSub.cbegin(), toldSub.cend()), std::set<KorvaTrackInfoPtr>(sub.cbegin(), sub.cend()));
        // The second list may be told while tracks of the first are still running. The batch has
        // to drain before the totals are compared, and before the lists that the completions
        // capture by reference go out of scope.
        ASSERT_TRUE(waitUntil([] { return !BatchAddressParseHelper::hasSharedInstance(); }));
        if (ahead == Ahead::AnotherList)
            EXPECT_EQ(std::set<KorvaTrackInfoPtr>(toldTop.cbegin(), toldTop.cend()), std::set<KorvaTrackInfoPtr>(top.cbegin(), top.cend()))
                << "the top folder hears of its own tracks only";
        EXPECT_EQ(requests() - before, 2 * (BatchAddressParseHelper::kMaxParsing + 2)) << "each track is named once";
        for (const auto &t : sub)
            EXPECT_FALSE(t->startPosName().isEmpty());
    }
}

TEST_F(TrackPlaceNamingTest, ALateAnswerForAnEarlierTrackNamesNothing)
{
    const KorvaTrackInfoPtr first = track(false, 30.0);
    const KorvaTrackInfoPtr second = track(false, 31.0);
    m_hold.insert(key(30.0, 114.3)); // the first track's start answers late
    m_names.insert(key(30.0, 114.3), QStringLiteral("旧的起点"));
    m_names.insert(key(31.0, 114.3), QStringLiteral("新的起点"));
    int calls = 0;
    AddressParseHelper helper;
    helper.parseAddressWithCoordinate(first, [&](const KorvaTrackInfoPtr &) { ++calls; });
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));

    QList<KorvaTrackInfoPtr> named;
    // Reuses the same helper while the first track's start is still unanswered, which gives up the
    // first track.
    helper.parseAddressWithCoordinate(second, [&](const KorvaTrackInfoPtr &t) { named << t; });
    ASSERT_TRUE(waitUntil([&] { return named.size() == 1; }));
    EXPECT_EQ(second->startPosName(), QStringLiteral("新的起点"));

    server().releaseHeld();
    waitUntil([] { return false; }, 300); // time for the late answer to arrive
    // One request for the first track's start and two for the second track. Had the late answer
    // been taken up, the first track's end would have made it four.
    EXPECT_EQ(requests(), 3) << "the late answer asks nothing more";
    EXPECT_EQ(second->startPosName(), QStringLiteral("新的起点"));
    EXPECT_EQ(named.size(), 1) << "the late answer does not finish the naming again";
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(first->startPosName().isEmpty()) << "the track given up is not named behind the caller's back";
}

TEST_F(TrackPlaceNamingTest, ATrackThatStaysUnnamedIsNotAskedAgainOnEveryDisplay)
{
    // Stops the clock, so the time between two displays is exactly what the test advances.
    platform::Clock::setNow(platform::Clock::now());
    const KorvaTrackInfoPtr info = track(true, 30.0);
    m_fail.insert(key(30.0, 114.3));
    m_fail.insert(key(30.1, 114.4));
    // Returns how often the completion ran: 1 when the track was tried, 0 when it was turned away.
    // It has to wait for the batch to empty, because the completion writes to a local of this
    // lambda.
    const auto display = [&](const KorvaTrackInfoPtr &shown) {
        int calls = 0;
        BatchAddressParseHelper::shareBatchAddressParseHelper().batchParseWithTrackInfo(
            shown, [&calls](const KorvaTrackInfoPtr &) { ++calls; });
        // Works after the batch was dropped too: asking for the shared helper creates a new one,
        // whose list is empty.
        EXPECT_TRUE(waitUntil([] { return BatchAddressParseHelper::shareBatchAddressParseHelper().parseArr().isEmpty(); }));
        return calls;
    };
    EXPECT_EQ(display(info), 1);
    EXPECT_EQ(requests(), 2);

    // The list shows the track again, read afresh from the store.
    EXPECT_EQ(display(m_store->trackFromURIRepresentation(info->storeID())), 0);
    EXPECT_EQ(requests(), 2) << "the same track is not geocoded on every display";

    // Advances by exactly the retry time, so the limit itself already counts as elapsed.
    platform::Clock::advance(BatchAddressParseHelper::kRetryAfterSeconds);
    m_fail.clear();
    EXPECT_EQ(display(info), 1) << "it is tried again later";
    EXPECT_EQ(requests(), 4);
    EXPECT_TRUE(AddressParseHelper::isEndResolved(*info));
    // Lets time run again, so that the stopped clock does not carry over into later tests.
    platform::Clock::resume();
}
