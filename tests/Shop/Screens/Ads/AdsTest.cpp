// The splash advertisement at launch (what is due, the countdown, taps, the query for the next
// one with or without a fix, the memory warning) and the pop-up advertisements over the main
// screens (which screen shows which, once per device, a picture that arrives too late, taps).

#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Base/Navigation/InAppLinks.h"
#include "Controls/Views/ImageViewRemoteImage.h"
#include "Core/Network/NSParameterHelper.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Network/HttpClientEngine.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Shop/Logic/Ads/AdPopupLogic.h"
#include "Shop/Screens/Ads/AdPopupManager.h"
#include "Shop/Screens/Ads/AdPopupView.h"
#include "Shop/Screens/Ads/AdvertisementManager.h"
#include "Shop/Screens/Ads/AdvertisementView.h"
#include "Shop/Services/Ads/CoreDataAdvertisement.h"
#include "Shop/Services/Ads/NSAdvertisement.h"
#include "Shop/Logic/Ads/PopInfo.h"
#include "Core/Files/LocalFileManager.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

using platform::Clock;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// One frozen instant serves the whole suite: both fixtures hand it to the clock. The two derived
// forms exist because the splash advertisement stores its times in seconds, while the pop-ups
// compare in milliseconds. They must stay below this constant, since constants of one file are
// initialised from top to bottom.
const QDateTime kAdsNow(QDate(2026, 10, 2), QTime(7, 30), Qt::UTC);
const qint64 kAdsNowSeconds = kAdsNow.toSecsSinceEpoch();
const qint64 kAdsNowMs = kAdsNow.toMSecsSinceEpoch();

// An advertising picture that looks like one: a dawn sky over ridges with a headline.
QImage adsPicture(QSize size, const QString &headline)
{
    // A new QImage holds undefined pixels. That does no harm here because the opaque gradient is
    // painted over the full rectangle before anything else.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(255, 170, 110));
    sky.setColorAt(0.55, QColor(250, 220, 170));
    sky.setColorAt(1, QColor(120, 160, 120));
    p.fillRect(image.rect(), sky);
    // Points are given as fractions of the size, so one drawing serves both the tall 750 x 1334
    // splash and the square 640 x 640 pop-up.
    const double w = size.width(), h = size.height();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 110, 90));
    p.drawPolygon(QPolygonF({QPointF(0, h), QPointF(0, 0.62 * h), QPointF(0.3 * w, 0.45 * h), QPointF(0.55 * w, 0.6 * h),
                             QPointF(0.8 * w, 0.4 * h), QPointF(w, 0.55 * h), QPointF(w, h)}));
    p.setBrush(QColor(40, 80, 60));
    // The nearer ridge is painted second and starts lower, at 0.8 of the height on the left edge
    // against 0.62, so it covers the foot of the far one and leaves its crest visible.
    p.drawPolygon(QPolygonF({QPointF(0, h), QPointF(0, 0.8 * h), QPointF(0.4 * w, 0.66 * h), QPointF(0.7 * w, 0.78 * h),
                             QPointF(w, 0.7 * h), QPointF(w, h)}));
    QFont font = p.font();
    // The headline scales with the width and the cast drops the fraction: 750 / 11 gives 68
    // pixels, 640 / 11 gives 58.
    font.setPixelSize(int(w / 11));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0.12 * h, w, 0.2 * h), Qt::AlignHCenter | Qt::AlignTop, headline);
    return image;
}

// Encodes in memory, so the fake server can serve the picture without a file on disk. The format
// has to be named, as there is no file name whose ending could tell it.
QByteArray adsPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What the launch's completion was given.
struct LaunchCompletion
{
    // The count is needed beside the link: a completion that has not run and one that ran with
    // nothing both leave the link empty.
    int calls = 0;
    std::optional<QString> link;

    // The callback holds a bare pointer to this object, so the object must neither move nor die
    // before the launch has completed. Tests that pass a recorder therefore see the splash closed
    // before their local goes out of scope.
    AdvertisementManager::Completion recorder()
    {
        return [this](const std::optional<QString> &given) {
            ++calls;
            link = given;
        };
    }
};

// Takes the end before the start, and 0 for either means not set. The record is dated one day
// back, and its count of 1 lets a showing be seen as a drop to 0.
NSAdvertisement adsStored(qint64 imgId, const QString &link, qint64 endTime = 0, qint64 startTime = 0)
{
    NSAdvertisement ad;
    ad.imgId = imgId;
    ad.imgURL = link;
    ad.time = kAdsNowSeconds - 86400;
    ad.startTime = startTime;
    ad.endTime = endTime;
    ad.broadcastCount = 1;
    return ad;
}

} // namespace

// ---- the splash advertisement: rules

TEST(SplashAdvertisementRules, AnAdvertisementIsDueWhenItHasNotEndedAndItsPictureIsCached)
{
    // The rule receives the time and the state of the picture as arguments, so these cases need
    // neither a clock nor a file in the cache.
    struct Case { qint64 startTime, endTime; bool cached, due; const char *why; };
    const Case cases[] = {
        {0, 0, true, true, "no end: shown as long as its picture is cached"},
        {0, kAdsNowSeconds + 60, true, true, "ends later"},
        {0, kAdsNowSeconds - 60, true, false, "ended"},
        {0, kAdsNowSeconds, true, false, "ends this very second"},
        {0, 0, false, false, "picture not cached"},
        {kAdsNowSeconds + 86400, 0, true, true, "a start in the future is not looked at"},
    };
    for (const Case &c : cases) {
        // The helper wants the end first, the reverse of the order in the case table.
        NSAdvertisement ad = adsStored(9, QString(), c.endTime, c.startTime);
        EXPECT_EQ(ad.isDueAt(kAdsNowSeconds, c.cached), c.due) << c.why;
    }
    NSAdvertisement ad;
    ad.broadcastCount = 1;
    // The count is unsigned here, so taking 1 from 0 would wrap round to a huge number; the second
    // check below pins that it stops at 0 instead.
    EXPECT_EQ(ad.countAfterShowing(), 0u);
    ad.broadcastCount = 0;
    EXPECT_EQ(ad.countAfterShowing(), 0u) << "never below 0";
}

TEST(SplashAdvertisementRules, AReplyBecomesTheAdvertisementOfTheNextLaunch)
{
    // Numbers may arrive as numbers or as text: imgId appears as 501 and as "501", an end time as
    // "1791000000". The expected times are in seconds, so 1790000000000 must come out as
    // 1790000000 while 1790000000 is left alone.
    struct Case { QVariantMap reply; QString link; qint64 startTime, endTime; const char *why; };
    const Case cases[] = {
        {{{"imgId", 501}, {"imgURL", "https://shop.example/autumn"}, {"extInfo", QVariantMap{{"ios_content", "x"}}}},
         QStringLiteral("https://shop.example/autumn"), 0, 0, "the link of the reply wins"},
        {{{"imgId", "501"}, {"imgURL", ""}, {"extInfo", QVariantMap{{"ios_content", "Trevanos.openDetail://type=8&id=7"}}}},
         QStringLiteral("Trevanos.openDetail://type=8&id=7"), 0, 0, "an empty link gives way to ios_content"},
        {{{"imgId", 501}, {"extInfo", QVariantMap{{"start_time", 1790000000000LL}, {"end_time", 1791000000000LL}}}},
         QString(), 1790000000, 1791000000, "times in milliseconds are divided by 1000"},
        {{{"imgId", 501}, {"extInfo", QVariantMap{{"start_time", 1790000000}, {"end_time", "1791000000"}}}}, QString(),
         1790000000, 1791000000, "times in seconds stay"},
    };
    for (const Case &c : cases) {
        const NSAdvertisement ad = NSAdvertisement::fromSplashReply(c.reply, kAdsNowSeconds);
        EXPECT_EQ(ad.imgId, 501) << c.why;
        EXPECT_EQ(ad.imgURL, c.link) << c.why;
        EXPECT_EQ(ad.startTime, c.startTime) << c.why;
        EXPECT_EQ(ad.endTime, c.endTime) << c.why;
        // The date of the record is the moment passed in by the caller; the replies carry no such
        // field.
        EXPECT_EQ(ad.time, kAdsNowSeconds) << c.why;
        EXPECT_EQ(ad.broadcastCount, 1u) << c.why;
    }
}

// ---- the splash advertisement: the launch

class SplashAdvertisementTest : public NetworkTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        // The base goes first because the route below needs its server. The clock is frozen before
        // any manager is created, so that waits and countdowns are measured from the known
        // instant.
        NetworkTest::SetUp();
        account_testing::installAccountWiring();
        // Without animations a view reaches its final state at once, and the checks need not wait
        // for a fade or a slide.
        platform::Animation::setEnabled(false);
        Clock::setNow(kAdsNow);
        // The handler reads the member at the time of each request, so a test may change the reply
        // between two queries.
        server().route("GET", QStringLiteral("/getSplash"), [this](const HttpRequestRecord &) { return splashReply; });
        showScreenStack();
    }

    void TearDown() override
    {
        // Screens go first, then background work gets up to 5 seconds to finish, so that nothing
        // still running reaches a server or store the base has already taken down. The animation
        // switch is static and has to be set back for the tests that follow.
        closeScreenStack();
        platform::Dispatch::waitForGlobalQueues(5000);
        platform::Animation::setEnabled(true);
        NetworkTest::TearDown();
    }

    // A failed ASSERT leaves just this helper, not the calling test; the failure is still
    // recorded.
    static void store(const NSAdvertisement &ad) { ASSERT_TRUE(CoreDataAdvertisement::manager()->insertItem(ad)); }
    // Saves under the same image spec the splash looks up, then reads the picture back. Without
    // that check a failed save would look like a splash that wrongly stayed away.
    static void cachePicture(qint64 imgId, const QString &headline = QStringLiteral("秋季徒步装备节"))
    {
        EXPECT_TRUE(LocalFileManager::saveImage(adsPicture(QSize(750, 1334), headline), imgId, NSAdvertisement::kImageSpec));
        ASSERT_FALSE(LocalFileManager::imageOfID(imgId, NSAdvertisement::kImageSpec).isNull());
    }
    static std::optional<NSAdvertisement> stored() { return CoreDataAdvertisement::manager()->newestAdvertisement(); }
    // Asks whether the manager exists before going through its accessor, so null covers both
    // cases: no manager at all, or a manager without a splash.
    static AdvertisementView *splash()
    {
        return platform::Shared<AdvertisementManager>::exists()
                   ? AdvertisementManager::shareAdvertisementManager().advertisementView()
                   : nullptr;
    }
    QList<HttpRequestRecord> queries() { return server().requestsTo(QStringLiteral("/getSplash")); }
    // Zero means either that no query has started or that its reply has been dealt with. Combine
    // it with the number of requests the server saw to tell the two apart.
    static int queriesUnderWay()
    {
        return AdvertisementManager::shareAdvertisementManager().userInfoAssistObject().pendingRequestCount();
    }

    // Sends the tap to the window rather than to a view, so whatever lies on top at that point
    // receives it.
    void tapSplashAt(const QPointF &point) { ui_testing::tap(window.get(), point); }

    // By default the service answers with an error code, which leaves the store as the test filled
    // it. Tests about fetching replace this member.
    HttpResponse splashReply = HttpResponse::json(QVariantMap{{"errCode", 7}, {"errMsg", "无广告"}});
};

TEST_F(SplashAdvertisementTest, WithNothingStoredTheLaunchGoesOnAtOnceAndTheNextAdvertisementIsFetchedAhead)
{
    // The server assigns the id, and the same id goes into the reply as imgId, so the later
    // download really finds this file.
    const qint64 picture = server().addFile(adsPng(adsPicture(QSize(750, 1334), QStringLiteral("新品"))), "image/png");
    splashReply = HttpResponse::json(QVariantMap{
        {"errCode", 0}, {"imgId", picture}, {"imgURL", "https://shop.example/new"},
        {"extInfo", QVariantMap{{"start_time", kAdsNowMs}, {"end_time", kAdsNowMs + 7 * 86400000LL}}}});
    LaunchCompletion launch;
    AdvertisementManager::checkToShowAdViewWithCompletionBlock(launch.recorder());
    // No time has passed and no events have run in between: with nothing to show, the completion
    // is called within the call itself.
    EXPECT_EQ(launch.calls, 1) << "the main screens start at once";
    EXPECT_EQ(launch.link, std::nullopt);
    EXPECT_EQ(splash(), nullptr);

    // No fix comes: after 5 s the query goes out with 0, 0.
    Clock::advance(4.9);
    EXPECT_EQ(queriesUnderWay(), 0) << "it waits for a fix first";
    // Together with the 4.9 above this makes exactly 5 seconds, so the two checks stand on either
    // side of the limit.
    Clock::advance(0.1);
    ASSERT_TRUE(waitUntil([&] { return queries().size() == 1; }));
    const HttpRequestRecord query = queries().first();
    EXPECT_EQ(query.queryValue(QStringLiteral("longitude")).value_or(QString()).toDouble(), 0.0);
    EXPECT_EQ(query.queryValue(QStringLiteral("latitude")).value_or(QString()).toDouble(), 0.0);
    EXPECT_EQ(query.queryValue(QStringLiteral("osType")), QStringLiteral("1"));
    EXPECT_EQ(query.queryValue(QStringLiteral("version")), QStringLiteral("2"));
    EXPECT_EQ(query.queryValue(QStringLiteral("authCode")), std::nullopt);

    // The reply is stored with its picture downloaded, for the next launch.
    ASSERT_TRUE(waitUntil([&] { return stored().has_value(); }));
    EXPECT_EQ(stored()->imgId, picture);
    EXPECT_EQ(stored()->imgURL, QStringLiteral("https://shop.example/new"));
    // The reply gave milliseconds and the store holds seconds: 7 * 86400000 ms has become 7 *
    // 86400 s, that is 604800 s after the start.
    EXPECT_EQ(stored()->endTime, kAdsNowSeconds + 7 * 86400);
    EXPECT_EQ(stored()->time, kAdsNowSeconds + 5) << "when it arrived";
    EXPECT_EQ(stored()->broadcastCount, 1u);
    // The record and its picture are waited for separately, because the record can be in the store
    // before the download has finished.
    EXPECT_TRUE(waitUntil([&] { return !LocalFileManager::imageOfID(picture, NSAdvertisement::kImageSpec).isNull(); }))
        << "the picture is in the image cache before the next launch";

    // A second reply replaces the first: one advertisement stays, the last.
    const qint64 next = server().addFile(adsPng(adsPicture(QSize(750, 1334), QStringLiteral("冬季"))), "image/png");
    splashReply = HttpResponse::json(QVariantMap{{"errCode", 0}, {"imgId", next}, {"imgURL", "https://shop.example/b"}});
    // Queries directly, past the launch and its wait for a fix, so the second reply arrives
    // without moving the clock.
    AdvertisementManager::shareAdvertisementManager().userInfoAssistObject().getAdvertisement(0, 0);
    ASSERT_TRUE(waitUntil([&] { return stored() && stored()->imgId == next; }));
    auto manager = CoreDataAdvertisement::manager();
    EXPECT_FALSE(manager->hasItemWithImgId(picture));
    // Counts the rows themselves. Reading the newest advertisement would not reveal an older one
    // left behind.
    EXPECT_EQ(manager->context()->countForFetchRequest(platform::FetchRequest(DBAdvertisement::kEntity)), 1);
    EXPECT_TRUE(waitUntil([&] { return !LocalFileManager::imageOfID(next, NSAdvertisement::kImageSpec).isNull(); }));
}

TEST_F(SplashAdvertisementTest, AFixWithinTheWaitSendsItsPositionOnce)
{
    // An empty completion is accepted; tests that do not look at the start of the main screens
    // pass one.
    AdvertisementManager::checkToShowAdViewWithCompletionBlock({});
    ASSERT_TRUE(AdvertisementManager::shareAdvertisementManager().isWaitingForLocation());
    // Two seconds lie well inside the wait of five, so the query that follows can come from the
    // fix alone and not from the end of the wait.
    Clock::advance(2);
    platform::NotificationCenter::defaultCenter().post(LocationDidUpdateNote{platform::Location(30.5, 104.25)});
    ASSERT_TRUE(waitUntil([&] { return queries().size() == 1; }));
    // The location is built with latitude first, so 104.25 must turn up as longitude and 30.5 as
    // latitude. The two values differ so that a swap would be noticed.
    EXPECT_EQ(queries().first().queryValue(QStringLiteral("longitude")).value_or(QString()).toDouble(), 104.25);
    EXPECT_EQ(queries().first().queryValue(QStringLiteral("latitude")).value_or(QString()).toDouble(), 30.5);
    EXPECT_FALSE(AdvertisementManager::shareAdvertisementManager().isWaitingForLocation());

    // Neither a later fix nor the end of the wait asks again.
    ASSERT_TRUE(waitUntil([] { return queriesUnderWay() == 0; }));
    platform::NotificationCenter::defaultCenter().post(LocationDidUpdateNote{platform::Location(31, 105)});
    // The clock goes from 2 to 7 seconds, past the original limit of 5, so a timer left running
    // after the first fix would send a second query here.
    Clock::advance(5);
    EXPECT_EQ(queriesUnderWay(), 0);
    EXPECT_EQ(queries().size(), 1);
}

TEST_F(SplashAdvertisementTest, AFailedQueryKeepsTheStoredAdvertisement)
{
    store(adsStored(31, QStringLiteral("https://shop.example/kept")));
    // No picture is cached for this advertisement, so no splash appears. The query for the next
    // one goes out all the same.
    AdvertisementManager::checkToShowAdViewWithCompletionBlock({});
    Clock::advance(5);
    // Both conditions matter: the request must have reached the server and its reply must have
    // been handled. Checking the store earlier would prove nothing about the failure.
    ASSERT_TRUE(waitUntil([&] { return queries().size() == 1 && queriesUnderWay() == 0; }));
    ASSERT_TRUE(stored().has_value());
    EXPECT_EQ(stored()->imgId, 31) << "an errCode other than 0 changes nothing";
}

TEST_F(SplashAdvertisementTest, OnlyADueAdvertisementWithACachedPictureIsShown)
{
    struct Case { NSAdvertisement ad; bool cached, shown; const char *why; };
    const Case cases[] = {
        {adsStored(41, QString(), 0, kAdsNowSeconds + 3600), true, true, "no end and a start still to come"},
        {adsStored(42, QString(), kAdsNowSeconds - 1), true, false, "ended a second ago"},
        {adsStored(43, QString()), false, false, "its picture was never downloaded"},
    };
    for (const Case &c : cases) {
        // Each stored record bears the same date, so one left over from the previous case could be
        // picked as the newest in place of the current one.
        ASSERT_TRUE(CoreDataAdvertisement::manager()->deleteAllItems());
        store(c.ad);
        if (c.cached)
            cachePicture(c.ad.imgId);
        LaunchCompletion launch;
        AdvertisementManager::checkToShowAdViewWithCompletionBlock(launch.recorder());
        EXPECT_EQ(splash() != nullptr, c.shown) << c.why;
        // The completion runs either at once, when nothing is shown, or after the splash has
        // closed, so right after the launch the count is the opposite of being shown.
        EXPECT_EQ(launch.calls, c.shown ? 0 : 1) << c.why;
        if (c.shown) {
            ASSERT_TRUE(splash()->isVisible()) << c.why;
            splash()->skip();
            EXPECT_EQ(launch.calls, 1) << c.why;
        }
        // Dropping the shared manager lets the next case go through a launch of its own, without
        // the state of this one.
        AdvertisementManager::releaseSharedInstance();
    }
}

TEST_F(SplashAdvertisementTest, TheCountdownShowsThreeTwoOneAndClosesOnTheFourthTick)
{
    store(adsStored(51, QStringLiteral("https://shop.example/autumn")));
    cachePicture(51);
    LaunchCompletion launch;
    AdvertisementManager::checkToShowAdViewWithCompletionBlock(launch.recorder());
    // A QPointer turns null when its widget is destroyed, which is how the end of this test sees
    // the view go.
    QPointer<AdvertisementView> view = splash();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->geometry(), window->rect()) << "the splash covers the window";
    EXPECT_FALSE(view->pictureView()->image().isNull()) << "it shows the cached picture";
    // The count falls from 1 to 0 when the splash comes up, not when it closes, so a launch cut
    // short has already used up the showing.
    EXPECT_EQ(stored()->broadcastCount, 0u) << "the showing is counted in the store";

    // The label is read once before the first tick and once after each of three ticks. The count
    // goes 3, 2, 1, 0, but the label does not follow it down to 0, which gives 3, 2, 1, 1.
    QStringList labels{view->countdownLabel()->text()};
    for (int tick = 1; tick <= 3; ++tick) {
        Clock::advance(1);
        labels.append(view->countdownLabel()->text());
    }
    EXPECT_EQ(labels, (QStringList{"3", "2", "1", "1"})) << "the label stays at 1 while the count reaches 0";
    EXPECT_EQ(launch.calls, 0) << "the main screens wait for the splash";
    // This is the fourth tick. The splash thus stays for four seconds although it counts from 3.
    Clock::advance(1);
    EXPECT_EQ(launch.calls, 1);
    EXPECT_EQ(launch.link, std::nullopt) << "closing by itself opens nothing";
    // The completion has run by now, but the widget may be destroyed later, when events are
    // processed, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return view.isNull(); })) << "the view leaves the screen";
}

TEST_F(SplashAdvertisementTest, ATapClosesTheSplashWithItsLinkOnlyWhenTheLinkIsValid)
{
    // The field callsAfter is the number of completion calls right after the tap: 0 means the
    // splash must still be up and counting.
    struct Case { QString link; bool skip; int callsAfter; std::optional<QString> given; const char *why; };
    const Case cases[] = {
        {QStringLiteral("   "), false, 0, std::nullopt, "a link of spaces only: the tap does nothing"},
        {QString(), false, 0, std::nullopt, "no link: the tap does nothing"},
        {QStringLiteral("https://shop.example/autumn"), false, 1, QStringLiteral("https://shop.example/autumn"),
         "a valid link goes to the launch"},
        {QStringLiteral("https://shop.example/autumn"), true, 1, std::nullopt, "skip opens nothing"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(CoreDataAdvertisement::manager()->deleteAllItems());
        store(adsStored(61, c.link));
        cachePicture(61);
        LaunchCompletion launch;
        AdvertisementManager::checkToShowAdViewWithCompletionBlock(launch.recorder());
        AdvertisementView *view = splash();
        ASSERT_NE(view, nullptr) << c.why;
        // Skip and picture are hit through window coordinates. The point (187, 400) lies on the
        // picture, well below the skip button near the top edge.
        if (c.skip)
            tapSplashAt(ui_testing::centreInWindow(view->skipButton()));
        else
            tapSplashAt(QPointF(187, 400));
        EXPECT_EQ(launch.calls, c.callsAfter) << c.why;
        EXPECT_EQ(launch.link, c.given) << c.why;
        if (c.callsAfter == 0) {
            // A tap that does nothing must not disturb the countdown: it still stands at 3, and
            // one tick later the label reads 2.
            EXPECT_EQ(view->currentTime(), 3) << c.why;
            Clock::advance(1);
            EXPECT_EQ(view->countdownLabel()->text(), QStringLiteral("2")) << "the countdown goes on: " << c.why;
            // Closes the splash while the recorder is still alive, since the completion points
            // into a local of this loop.
            view->skip();
        }
        AdvertisementManager::releaseSharedInstance();
    }
}

TEST_F(SplashAdvertisementTest, AMemoryWarningDuringTheSplashStillStartsTheMainScreens)
{
    store(adsStored(71, QStringLiteral("https://shop.example/autumn")));
    cachePicture(71);
    LaunchCompletion launch;
    AdvertisementManager::checkToShowAdViewWithCompletionBlock(launch.recorder());
    ASSERT_NE(splash(), nullptr);
    // The manager owns the way back to the launch while the splash is up. If the warning released
    // it here, the completion would be lost and the main screens would not start.
    platform::Application::sharedApplication().simulateMemoryWarning();
    EXPECT_TRUE(platform::Shared<AdvertisementManager>::exists()) << "kept while its splash is up";

    // One step of four seconds has to deliver all four ticks, the last of which closes the splash.
    Clock::advance(4);
    EXPECT_EQ(launch.calls, 1) << "the completion survived the warning";
    // The release asked for by the warning is put off rather than ignored: it takes place when the
    // splash closes.
    EXPECT_FALSE(platform::Shared<AdvertisementManager>::exists()) << "and the manager goes once the splash has closed";

    // Without a splash on screen a warning drops the manager at once.
    ASSERT_TRUE(CoreDataAdvertisement::manager()->deleteAllItems());
    AdvertisementManager::checkToShowAdViewWithCompletionBlock({});
    ASSERT_EQ(splash(), nullptr);
    ASSERT_TRUE(platform::Shared<AdvertisementManager>::exists());
    platform::Application::sharedApplication().simulateMemoryWarning();
    EXPECT_FALSE(platform::Shared<AdvertisementManager>::exists());
}

TEST_F(SplashAdvertisementTest, SplashPicture)
{
    auto *screen = new platform::ViewController;
    screen->view()->setStyleSheet(QStringLiteral("background: white;"));
    navigation->pushViewController(screen, false);
    store(adsStored(81, QStringLiteral("https://shop.example/autumn")));
    cachePicture(81, QStringLiteral("秋季徒步装备节"));
    AdvertisementManager::checkToShowAdViewWithCompletionBlock({});
    AdvertisementView *view = splash();
    ASSERT_NE(view, nullptr);
    // One tick brings the label from 3 to 2, so the rendered picture shows a countdown in
    // progress.
    Clock::advance(1);
    // Gives pending layout and paint events a chance to run before positions are read.
    QApplication::processEvents();
    EXPECT_EQ(view->countdownLabel()->text(), QStringLiteral("2"));
    EXPECT_TRUE(view->skipButton()->isVisible());
    EXPECT_LT(view->countdownLabel()->geometry().right(), view->skipButton()->geometry().left());
    EXPECT_EQ(view->skipButton()->geometry().top(), 25);
    // QRect::right() is the last pixel inside the rectangle, one less than left plus width, hence
    // the extra 1. In a window 400 wide, a button ending at pixel 389 gives 400 - 389 - 1 = 10.
    EXPECT_EQ(window->width() - view->skipButton()->geometry().right() - 1, 10);
    EXPECT_FALSE(renderToPng(*window, QStringLiteral("Shop/AdvertisementView")).isEmpty());
}

// ---- pop-up advertisements: rules

TEST(AdPopupRules, ScreensMapToPageTypes)
{
    using namespace AdPopupLogic;
    // The whole class name has to match: the search screen shares the start of its name with the
    // shop screen and still counts as other, as does an empty name.
    const std::pair<const char *, PageType> cases[] = {
        {"TrackMainViewController", PageTypeMap},         {"ActivityMainViewController", PageTypeOutings},
        {"NewDiscoverViewController", PageTypeDiscover},   {"QXEquipmentViewController", PageTypeShop},
        {"MeViewController", PageTypeMe},                  {"QXEquipmentSearchViewController", PageTypeOther},
        {"", PageTypeOther},
    };
    for (const auto &[name, type] : cases)
        EXPECT_EQ(pageTypeForInterface(QLatin1String(name)), type) << name;
}

TEST(AdPopupRules, AnAdvertisementIsValidWhileNotShownAndStrictlyWithinItsTime)
{
    // With an end set, the present must lie strictly between start and end, so equality on either
    // side is refused. An end of 0 turns off the check of both, which is why a start one hour
    // ahead passes.
    struct Case { qint64 start, end; QList<qint64> shown; bool valid; const char *why; };
    const Case cases[] = {
        {kAdsNowMs + 3600000, 0, {}, true, "no end: the start is not looked at"},
        {kAdsNowMs - 1000, kAdsNowMs + 1000, {}, true, "within its time"},
        {kAdsNowMs - 2000, kAdsNowMs - 1000, {}, false, "ended"},
        {kAdsNowMs, kAdsNowMs + 1000, {}, false, "starting this very millisecond is not yet"},
        {kAdsNowMs - 1000, kAdsNowMs, {}, false, "ending this very millisecond is over"},
        {0, 0, {5, 9}, false, "shown on this device before"},
    };
    for (const Case &c : cases) {
        PopInfo info;
        // Id 9 is in the shown list of the last case alone, so there it is the list that decides
        // and not the time.
        info.Id = 9;
        info.start_time = c.start;
        info.end_time = c.end;
        EXPECT_EQ(AdPopupLogic::isValidPopInfo(info, c.shown, kAdsNowMs), c.valid) << c.why;
    }
}

TEST(AdPopupRules, ATapOpensTheLinkOfItsOpenType)
{
    // The first case has an address as well and must ignore it in favour of the detail link. The
    // type 3 case has a target id and must ignore that. The last address consists of two spaces
    // and counts as empty.
    struct Case { qint8 openType; qint64 targetId; qint8 source; QString targetUrl; QString link; const char *why; };
    const Case cases[] = {
        {8, 77, 3, QStringLiteral("https://x.example"), QStringLiteral("Trevanos.openDetail://type=8&id=77&source=3"),
         "an outing with its source"},
        {4, 12, 0, QString(), QStringLiteral("Trevanos.openDetail://type=4&id=12"), "a track album"},
        {5, 13, 0, QString(), QStringLiteral("Trevanos.openDetail://type=5&id=13"), "a cloud interest point"},
        {6, 14, 0, QString(), QStringLiteral("Trevanos.openDetail://type=6&id=14"), "a team"},
        {3, 15, 0, QStringLiteral("https://x.example/3"), QStringLiteral("https://x.example/3"),
         "type 3 has no detail screen: its address"},
        {7, 16, 0, QStringLiteral("https://x.example/7"), QStringLiteral("https://x.example/7"), "any other: its address"},
        {7, 16, 0, QStringLiteral("  "), QString(), "an empty address opens nothing"},
    };
    for (const Case &c : cases) {
        PopInfo info;
        info.open_type = c.openType;
        info.target_id = c.targetId;
        info.source = c.source;
        info.target_url = c.targetUrl;
        EXPECT_EQ(AdPopupLogic::targetLink(info), c.link) << c.why;
    }
}

TEST(AdPopupRules, RecordsAndShownIdsReadAsStored)
{
    // Neither an empty map nor a value that is no map yields a record, so callers have to be ready
    // for nothing.
    EXPECT_FALSE(PopInfo::initWithDict(QVariantMap()).has_value());
    EXPECT_FALSE(PopInfo::initWithDict(QVariant(QStringLiteral("id=3"))).has_value());
    // Numbers are again mixed with text: id, page_type and end_time arrive as strings and must be
    // read as 12, 4 and 2.
    const auto info = PopInfo::initWithDict(QVariantMap{{"id", "12"}, {"open_type", 8}, {"page_type", "4"},
                                                        {"pic_id", 900}, {"target_id", 77}, {"source", 2},
                                                        {"start_time", 1}, {"end_time", "2"}, {"name", "秋"}});
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->Id, 12);
    EXPECT_EQ(info->page_type, 4);
    EXPECT_EQ(info->source, 2);
    EXPECT_EQ(info->end_time, 2);
    // Bad entries are dropped one by one and do not spoil the list: of three, the text and the
    // empty map go and one record remains.
    EXPECT_EQ(PopInfo::createWithData(QVariantList{QVariantMap{{"id", 1}}, "broken", QVariantMap()}).size(), 1);

    // Builds consecutive ids, oldest first, in the shape the defaults store them.
    auto ids = [](int from, int count) {
        QVariantList list;
        for (int i = 0; i < count; ++i)
            list.append(qint64(from + i));
        return list;
    };
    // Ids 1 to 71 are one more than the limit of 70, so 1 to 20 are cut and 21 to 71 remain, 71 -
    // 20 = 51 ids. Trimming by 20 leaves room for further ids before the next cut.
    const QList<qint64> trimmed = AdPopupLogic::shownIdsFromDefaults(ids(1, 71));
    EXPECT_EQ(trimmed.size(), 51) << "past 70 the 20 oldest go";
    EXPECT_EQ(trimmed.first(), 21);
    EXPECT_EQ(trimmed.last(), 71);
    EXPECT_EQ(AdPopupLogic::shownIdsFromDefaults(ids(1, 70)).size(), 70) << "70 all stay";
    EXPECT_TRUE(AdPopupLogic::shownIdsFromDefaults(QVariant()).isEmpty());
}

// ---- pop-up advertisements over the screens

class AdPopupTest : public NetworkTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        account_testing::installAccountWiring();
        // The fetch is checked against this user id and session code, so the values here and there
        // have to agree.
        account_testing::markLoggedIn(42, QStringLiteral("0a0b"));
        platform::Animation::setEnabled(false);
        Clock::setNow(kAdsNow);
        // Stands in for the app's link handling: links are noted instead of opened, and true
        // reports them as handled.
        InAppLinks::installRouter([this](const QString &link) {
            opened.append(link);
            return true;
        });
        // The list is read when the request comes in, so a test fills popInfos after SetUp and
        // before it starts the manager.
        server().route("GET", QStringLiteral("/getPopInfo"), [this](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"popInfos", popInfos}});
        });
        showScreenStack();
    }

    void TearDown() override
    {
        closeScreenStack();
        platform::Dispatch::waitForGlobalQueues(5000);
        platform::Animation::setEnabled(true);
        NetworkTest::TearDown();
    }

    // An advertisement of the reply, its picture cached unless told otherwise.
    QVariantMap ad(qint64 id, int pageType, int openType = 7, const QString &targetUrl = {}, bool cached = true)
    {
        // The picture id follows from the advertisement's id, 21 giving 9021, so a test can name
        // the picture without looking into the reply.
        const qint64 picture = 9000 + id;
        if (cached)
            ImageViewRemoteImage::loader().cacheImage(adsPicture(QSize(640, 640), QStringLiteral("露营季 %1").arg(id)),
                                                      NSParameterHelper::fileRequestForID(picture, 92));
        // Started a second ago and without an end, so it is valid as it stands; tests change
        // single fields for other cases. Target 77 and source 3 return in the links a tap opens.
        return {{"id", id},         {"name", QStringLiteral("ad %1").arg(id)}, {"open_type", openType},
                {"page_type", pageType}, {"pic_id", picture}, {"target_url", targetUrl},
                {"target_id", 77},  {"source", 3}, {"start_time", kAdsNowMs - 1000}, {"end_time", 0}};
    }

    AdPopupManager &manager() { return AdPopupManager::sharedManager(); }
    // Fetches; with expectPending, until the reply has left advertisements pending.
    void start(bool expectPending = true)
    {
        // Asks for the shared manager through the accessor each time, so after a reset the new
        // instance is used and not a stale reference.
        manager().start();
        ASSERT_TRUE(waitUntil([&] { return !server().requestsTo(QStringLiteral("/getPopInfo")).isEmpty(); }));
        if (expectPending) {
            ASSERT_TRUE(waitUntil([&] { return !manager().popInfoArr().isEmpty(); }));
        }
        // Waits for the network to fall idle as well, so that even without pending advertisements
        // the reply is no longer under way when the checks begin.
        ASSERT_TRUE(waitUntil([] { return HttpClientEngine::shareClientEngine().apiOperationCount() == 0; }));
    }
    // A screen comes into view; the matching and the picture's report have run when it returns.
    void appear(const QString &screenClass)
    {
        manager().checkAdWithInterface(screenClass);
        // Work may pass from a background queue to the main thread and from there start another
        // step. Each round lets the queues finish and then runs the main thread's events, so four
        // rounds carry a chain of several such hops.
        for (int round = 0; round < 4; ++round) {
            platform::Dispatch::waitForGlobalQueues(2000);
            QCoreApplication::processEvents();
        }
    }
    // The pop-up on screen and its advertisement, or nothing.
    std::optional<qint64> shownId()
    {
        // A view the manager still holds is not enough: it must be visible and sit directly in the
        // window, otherwise it counts as not shown.
        AdPopupView *view = manager().adPopupView();
        if (!view || !view->isVisible() || view->parentWidget() != window.get())
            return std::nullopt;
        return view->popInfo().Id;
    }
    QList<qint64> pendingIds()
    {
        QList<qint64> ids;
        for (const PopInfo &info : manager().popInfoArr())
            ids.append(info.Id);
        return ids;
    }
    static QVariantList storedShownIds()
    {
        // Reads the defaults themselves and not a copy in the manager, because this is what must
        // survive to the next launch.
        return platform::UserDefaults::standardUserDefaults().arrayForKey(AdPopupManager::kShownIdsKey);
    }

    QVariantList popInfos;
    QStringList opened;
};

TEST_F(AdPopupTest, TheFetchCarriesTheSessionCodeInAHeaderAndLeavesShownAdvertisementsOut)
{
    // Has to be stored before the fetch starts, as the shown ids filter the reply when it arrives.
    platform::UserDefaults::standardUserDefaults().setObject(QVariantList{qint64(7)}, AdPopupManager::kShownIdsKey);
    popInfos = {ad(7, 4), "broken", ad(8, 4)};
    start();
    const HttpRequestRecord request = server().requestsTo(QStringLiteral("/getPopInfo")).first();
    EXPECT_EQ(request.header("authCode"), QByteArray("0a0b"));
    EXPECT_EQ(request.queryValue(QStringLiteral("authCode")), std::nullopt) << "never in the URL";
    EXPECT_EQ(request.queryValue(QStringLiteral("userId")), QStringLiteral("42"));
    EXPECT_EQ(request.queryValue(QStringLiteral("authType")), QStringLiteral("1"));
    EXPECT_EQ(pendingIds(), QList<qint64>{8}) << "shown before, and unreadable, are left out";
}

TEST_F(AdPopupTest, EachScreenShowsItsOwnAdvertisementsOneAppearanceAtATime)
{
    // A millisecond past its end, but otherwise like the others and first in the list, so it would
    // be chosen if its time were not checked.
    QVariantMap ended = ad(3, 4);
    ended["end_time"] = kAdsNowMs - 1;
    popInfos = {ended, ad(4, 4), ad(5, 4)};
    start();
    // The ended one is still pending: the fetch leaves out shown and unreadable entries, while the
    // time is checked when a screen appears.
    ASSERT_EQ(pendingIds(), (QList<qint64>{3, 4, 5}));

    appear(QStringLiteral("QXEquipmentSearchViewController"));
    EXPECT_EQ(shownId(), std::nullopt) << "not a main screen";
    appear(QStringLiteral("TrackMainViewController"));
    EXPECT_EQ(shownId(), std::nullopt) << "the map has no advertisement of its own";

    appear(QStringLiteral("QXEquipmentViewController"));
    EXPECT_EQ(shownId(), 4) << "the first valid one of the shop, in reply order";
    EXPECT_EQ(storedShownIds(), QVariantList{qint64(4)});
    // Showing moves an id from the pending list to the stored one. The ended advertisement was
    // passed over, not removed.
    EXPECT_EQ(pendingIds(), (QList<qint64>{3, 5}));

    appear(QStringLiteral("QXEquipmentViewController"));
    EXPECT_EQ(shownId(), 5) << "the next one at the next appearance";
    EXPECT_EQ(storedShownIds(), (QVariantList{qint64(4), qint64(5)}));
    EXPECT_EQ(window->findChildren<AdPopupView *>().size(), 1) << "the earlier pop-up gave way";

    appear(QStringLiteral("QXEquipmentViewController"));
    // An appearance that finds nothing to show leaves the pop-up already on screen alone.
    EXPECT_EQ(shownId(), 5) << "nothing more for the shop: the ended one is never shown";
}

TEST_F(AdPopupTest, AnAdvertisementForAnyMainScreenShowsOnTheFirstOneAndOncePerDevice)
{
    // Page type 0 fits each main screen, though not a screen that maps to no page type, as the
    // first appearance below shows.
    popInfos = {ad(11, 0)};
    start();
    appear(QStringLiteral("platform::ViewController"));
    EXPECT_EQ(shownId(), std::nullopt);
    appear(QStringLiteral("MeViewController"));
    EXPECT_EQ(shownId(), 11);

    // The next launch fetches the same list; the shown one stays shown.
    platform::Shared<AdPopupManager>::reset();
    // The manager is new but the defaults remain, so the only entry is filtered out. Waiting for a
    // pending one would run into the timeout, hence false.
    start(false);
    EXPECT_TRUE(pendingIds().isEmpty());
    // The map would match page type 0 too, so it is the stored id that keeps the advertisement
    // away.
    appear(QStringLiteral("TrackMainViewController"));
    EXPECT_EQ(shownId(), std::nullopt);
    EXPECT_EQ(storedShownIds(), QVariantList{qint64(11)});
}

TEST_F(AdPopupTest, APictureThatArrivesAfterTheUserLeftKeepsItsAdvertisementPending)
{
    // The reply is held back until the test releases it, which fixes the order: the user leaves
    // first, the picture arrives afterwards.
    server().route("GET", QStringLiteral("/f/dn1"), [](const HttpRequestRecord &) {
        return HttpResponse::text(adsPng(adsPicture(QSize(640, 640), QStringLiteral("慢"))), "image/png").held();
    });
    popInfos = {ad(21, 4, 7, QString(), false)};
    start();
    // Called directly instead of through the helper, because the point to wait for is the picture
    // request reaching the server.
    manager().checkAdWithInterface(QStringLiteral("QXEquipmentViewController"));
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; })) << "the picture is on its way";
    appear(QStringLiteral("TrackMainViewController"));
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] {
        return !ImageViewRemoteImage::loader().cachedImageForRequest(NSParameterHelper::fileRequestForID(9021, 92)).isNull();
    }));
    // Repeating the appearance gives the late picture's report time to run while the map is still
    // the current screen.
    appear(QStringLiteral("TrackMainViewController"));
    EXPECT_EQ(shownId(), std::nullopt) << "not over the map";
    // An advertisement counts as shown when it is put on screen, not when it is chosen. It
    // therefore stays pending and its id is not stored, or it would be lost without having been
    // seen.
    EXPECT_EQ(pendingIds(), QList<qint64>{21});
    EXPECT_TRUE(storedShownIds().isEmpty());

    appear(QStringLiteral("QXEquipmentViewController"));
    EXPECT_EQ(shownId(), 21) << "shown when the shop is back";
}

TEST_F(AdPopupTest, ATapOnThePictureOpensTheTargetThroughTheLinkRoutesAndCloses)
{
    // All four belong to the same screen and are shown one per appearance in this order, so the
    // expected links below must keep the same order. The last has no address: its tap opens
    // nothing and still closes the pop-up.
    popInfos = {ad(31, 2, 8), ad(32, 2, 7, QStringLiteral("https://partner.example/camp")),
                ad(33, 2, 3, QStringLiteral("https://partner.example/three")), ad(34, 2, 7, QString())};
    start();
    const QStringList expected[] = {
        {QStringLiteral("Trevanos.openDetail://type=8&id=77&source=3")},
        {QStringLiteral("https://partner.example/camp")},
        {QStringLiteral("https://partner.example/three")},
        {},
    };
    for (const QStringList &links : expected) {
        // The router adds to the list, so links of the previous round have to be cleared before
        // comparing.
        opened.clear();
        appear(QStringLiteral("ActivityMainViewController"));
        ASSERT_TRUE(shownId().has_value());
        // Taken before the tap, because afterwards the view is gone and the id could no longer be
        // read for the messages.
        const qint64 id = *shownId();
        QPointer<AdPopupView> view = manager().adPopupView();
        ui_testing::tap(window.get(), ui_testing::centreInWindow(view->pictureView()));
        EXPECT_EQ(opened, links) << "advertisement " << id;
        EXPECT_TRUE(waitUntil([&] { return view.isNull(); })) << "closed after the tap, advertisement " << id;
        EXPECT_EQ(manager().adPopupView(), nullptr);
    }
}

TEST_F(AdPopupTest, TheVeilAndTheCloseButtonCloseWithoutOpening)
{
    popInfos = {ad(41, 5, 7, QStringLiteral("https://partner.example/a")),
                ad(42, 5, 7, QStringLiteral("https://partner.example/b"))};
    start();
    appear(QStringLiteral("MeViewController"));
    QPointer<AdPopupView> first = manager().adPopupView();
    ASSERT_EQ(shownId(), 41);
    // A point near the top left corner, beside the picture, so the veil receives the tap.
    ui_testing::tap(window.get(), QPointF(20, 60));
    EXPECT_TRUE(waitUntil([&] { return first.isNull(); }));

    appear(QStringLiteral("MeViewController"));
    QPointer<AdPopupView> second = manager().adPopupView();
    ASSERT_EQ(shownId(), 42);
    // Geometry is copied while the view is alive; the tap on the close button further down
    // destroys it.
    const QRect picture = second->pictureView()->geometry();
    const QRect close = second->closeButton()->geometry();
    EXPECT_EQ(picture.width(), window->width() - 80);
    EXPECT_EQ(picture.width(), picture.height());
    // Written with top plus height because QRect::bottom() is one pixel less: a picture at 100
    // with height 300 puts the button at 405.
    EXPECT_EQ(close.top(), picture.top() + picture.height() + 5);
    // Widget positions are whole pixels, so centring an odd width against an even one can be off
    // by half a pixel; the tolerance allows for that.
    EXPECT_NEAR(QRectF(close).center().x(), QRectF(picture).center().x(), 1.0) << "centred under the picture";
    EXPECT_FALSE(renderToPng(*window, QStringLiteral("Shop/AdPopupView")).isEmpty());
    ui_testing::tap(window.get(), ui_testing::centreInWindow(second->closeButton()));
    EXPECT_TRUE(waitUntil([&] { return second.isNull(); }));
    // Both advertisements have an address, so an empty list shows that closing was the reason
    // nothing opened.
    EXPECT_TRUE(opened.isEmpty());
}
