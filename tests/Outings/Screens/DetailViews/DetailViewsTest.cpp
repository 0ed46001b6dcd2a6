/*
 * Checks the views that make up an outing's detail: the header, the places row with its computed
 * layout, the track row, and the members row with its avatar strip. Small builders make records,
 * which go either to the static text functions or to a view, and the tests read back texts, frames
 * and hidden flags. The layout tests work out the expected frames on their own, while the places
 * cell is compared with the layout kept for its outing, so the cell tests rest on the layout
 * tests. Most geometry assumes a width of 375. The fixture supplies a key window, whose size also
 * decides the header's font, and a loopback server for file addresses.
 */
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Base/Text/TextSizing.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Base/Dates/LocalZone.h"
#include "Outings/Logic/PublishEditors/OutingEditorsLogic.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Screens/DetailViews/KRActivityInfoLayout.h"
#include "Outings/Screens/DetailViews/MemberPhotoView.h"
#include "Outings/Screens/DetailViews/QXOutingActiveDetailHeaderView.h"
#include "Outings/Screens/DetailViews/QXOutingLocationCell.h"
#include "Outings/Screens/DetailViews/QXOutingMemberCell.h"
#include "Outings/Screens/DetailViews/QXOutingTrackCell.h"
#include "Outings/Kit/Rows/StarRateAndCommentNumView.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// A gather time as the publisher stores it: a clock time of the outing's zone.
qint64 gatherMs(int hour, int minute = 0)
{
    return OutingGatherTime::millisecondsOf(QTime(hour, minute));
}

// A time of 0 stands for no gather time: the tests expect "Gate" for it and not "Gate(00:00)".
KRActivityGatherSitePtr site(const QString &name, qint64 time)
{
    auto s = std::make_shared<KRActivityGatherSite>();
    s->name = name;
    s->time = time;
    return s;
}

// The gender follows from the uid, 1 for even and 2 for odd, so a strip of members with
// consecutive ids mixes both without further arguments.
KRActivityMemberBriefInfoPtr member(qint64 uid, qint8 role, const QString &nick = {})
{
    auto m = std::make_shared<KRActivityMemberBriefInfo>();
    m->uid = uid;
    m->memberRole = role;
    m->nickName = nick;
    m->setGender(int(uid % 2) + 1);
    return m;
}

// A source of 0 is the service's own outing, while the tests use 1 and 2 for partner outings. The
// id is the same for every record made here, so tests with two outings tell them apart by object
// and not by id. The start address has three parts, of which the places cell shows the last.
KRActivityInfoPtr outing(const QString &destination, QList<int> types, QList<KRActivityGatherSitePtr> sites,
                         qint8 source = 0)
{
    auto a = std::make_shared<KRActivityInfo>();
    a->activityID = 7001;
    a->activityName = QStringLiteral("Two days along the ridge");
    a->startAddress = QStringLiteral("Zhejiang-Hangzhou-Xihu");
    a->destination = destination;
    a->activityTypes = types;
    a->gatherSites = sites;
    a->source = source;
    return a;
}

// Animations off, the clock frozen, a phone-sized key window, the file server on loopback.
class DetailViewsTest : public PendariTest
{
protected:
    // The server has to listen before its address can be written into the settings, and the
    // defaults are registered before two of them are replaced. If listening fails, the assertion
    // leaves SetUp at once and no window is made.
    void SetUp() override
    {
        PendariTest::SetUp();
        platform::Animation::setEnabled(false);
        platform::Clock::setNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
        ServerEnvironment::registerDefaultNetworkSetting();
        server = std::make_unique<testing_support::LoopbackHttpServer>();
        ASSERT_TRUE(server->listen());
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        // Upload and download both point to the loopback server, so addresses built from a file
        // id, such as those of avatars or track pictures, lead to this process and not to a real
        // host.
        defaults.setObject(server->url(QStringLiteral("/f/")), kUploadBaseUrlSetting);
        defaults.setObject(server->url(QStringLiteral("/f/dn1")), kDownloadBaseUrlSetting);
        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        window->makeKeyAndVisible();
    }
    // The window goes before the server, so nothing it shows can ask for a file from a server that
    // is already gone. Clock and animation are global and are restored for the tests that follow.
    void TearDown() override
    {
        window.reset();
        server.reset();
        PendariTest::TearDown();
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
    }

    std::unique_ptr<testing_support::LoopbackHttpServer> server;
    std::unique_ptr<platform::Window> window;
};

// ---- the places row's geometry

struct LayoutCase
{
    // Shown by SCOPED_TRACE when a check fails, since the cases share the same expectations.
    const char *name;
    QString destination;
    QList<int> types;
    QList<KRActivityGatherSitePtr> sites;
    qint8 source;
};

// Recomputes the chain of frames from top to bottom: start and tags, then the destination, then
// one row per gather site. Each block is placed from the bottom of the one before, so a wrong
// height early on shows up in the later checks too.
TEST_F(DetailViewsTest, PlaceRowLayoutFollowsTagsDestinationAndGatherSites)
{
    const QString longName = QStringLiteral("West gate of the national forest park, beside the big car park "
                                            "and the visitor centre");
    const QList<LayoutCase> cases = {
        {"no types, no sites", QStringLiteral("Moganshan"), {}, {}, 0},
        {"one site", QStringLiteral("Moganshan"), {0, 1}, {site(QStringLiteral("Metro exit B"), gatherMs(7, 30))}, 0},
        {"three sites, long names", QStringLiteral("Moganshan, Anji bamboo sea, Tianmu mountain and the long valley"),
         {0, 1, 2, 3, 4, 5, 6, 7},
         {site(longName, gatherMs(7)), site(QString(), gatherMs(8, 15)), site(longName, 0)}, 0},
        {"partner outing", QStringLiteral("Moganshan"), {2}, {site(longName, gatherMs(7)), site(longName, 0)}, 1},
    };
    const double W = 375;
    const QFont place = KRActivityInfoLayout::placeFont();
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        const KRActivityInfoPtr a = outing(c.destination, c.types, c.sites, c.source);
        const KRActivityInfoLayout layout(a, W);

        EXPECT_EQ(layout.promptFromFrame(), QRectF(15, 20, 65, 20));
        // The caption covers 15 to 80, so the start's text begins right at its edge. The tags take
        // what is left after a gap of 10 and end 5 before the row's edge, at 370.
        EXPECT_EQ(layout.fromFrame().x(), 80);
        EXPECT_EQ(layout.tagFrame().x(), layout.fromFrame().right() + 10);
        EXPECT_DOUBLE_EQ(layout.tagFrame().right(), W - 5);
        EXPECT_EQ(layout.tagsFrame().size(), c.types.size());
        double lastBottom = 0;
        for (const QRectF &tag : layout.tagsFrame()) {
            // Tag frames are relative to the tag area, not to the row, so they are compared with
            // its width. The small allowance absorbs rounding in the sums.
            EXPECT_LE(tag.right(), layout.tagFrame().width() + 0.001) << "a tag overflows its area";
            lastBottom = std::max(lastBottom, tag.bottom());
        }
        // Without tags the area keeps the height of one line, 20. With tags it ends 5 below the
        // lowest one, but is not lower than 20.
        EXPECT_DOUBLE_EQ(layout.tagFrame().height(), c.types.isEmpty() ? 20 : std::max(lastBottom + 5, 20.0));
        EXPECT_EQ(layout.promptToFrame(), QRectF(15, layout.tagFrame().bottom() + 5, 65, 20));

        // The destination is measured at 375 - 90 = 285. Text taller than one line of 20 starts 2
        // points below its caption's top, while a single line starts level with it and keeps the
        // height of 20.
        const double destHeight = TextSizing::heightWithFont(c.destination, place, W - 90);
        EXPECT_DOUBLE_EQ(layout.toFrame().y(), layout.promptToFrame().y() + (destHeight > 20 ? 2 : 0));
        EXPECT_DOUBLE_EQ(layout.toFrame().height(), std::max(destHeight, 20.0));

        ASSERT_EQ(layout.promptLocationFrames().size(), c.sites.size());
        ASSERT_EQ(layout.locationFrames().size(), c.sites.size());
        ASSERT_EQ(layout.navigateFrames().size(), c.sites.size());
        // The running top of the next gather row. It starts 5 below the destination and moves on
        // by the lower of the text's and the button's bottom plus 10. Both must be considered
        // because the button is centred on the text and can reach further down.
        double y = layout.toFrame().bottom() + 5;
        for (qsizetype i = 0; i < c.sites.size(); ++i) {
            const QRectF text = layout.locationFrames().at(i);
            const QRectF nav = layout.navigateFrames().at(i);
            EXPECT_DOUBLE_EQ(layout.promptLocationFrames().at(i).y(), y) << "row " << i;
            EXPECT_DOUBLE_EQ(text.y(), y);
            EXPECT_GE(text.height(), 25);
            EXPECT_DOUBLE_EQ(nav.x(), text.right() + 5);
            EXPECT_DOUBLE_EQ(nav.center().y(), text.center().y());
            EXPECT_LE(nav.right(), W);
            y = std::max(text.bottom(), nav.bottom()) + 10;
        }
        // With no sites y is still the destination's bottom + 5, so the row ends 25 below it. The
        // wrapping test relies on that same sum.
        EXPECT_FLOAT_EQ(layout.contentHeight(), float(y + 20));
    }
}

TEST_F(DetailViewsTest, PlaceRowLayoutWrapsTagsAndLongTextsGrowTheRow)
{
    const KRActivityInfoPtr a = outing(QStringLiteral("Moganshan"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {});
    const KRActivityInfoLayout layout(a, 375);
    const QList<QRectF> tags = layout.tagsFrame();
    ASSERT_EQ(tags.size(), 10);
    EXPECT_EQ(tags.first().topLeft(), QPointF(0, 0));
    // The first tag starts at the origin of the area, so a last tag with y above 0 proves that a
    // second line was begun.
    EXPECT_GT(tags.last().y(), 0) << "ten tags do not fit one line";
    EXPECT_DOUBLE_EQ(layout.tagFrame().height(), tags.last().bottom() + 5);
    EXPECT_FLOAT_EQ(layout.contentHeight(), float(layout.toFrame().bottom() + 25));

    // A long gather site wraps in its column and pushes the row down.
    const QString longName = QStringLiteral("North square of the railway station, under the clock tower, by the "
                                            "third lamp post from the left");
    // Both rows have the same destination, no tags and no time, so the site's name is the only
    // cause of a difference in height.
    const KRActivityInfoLayout shortRow(outing(QStringLiteral("Moganshan"), {}, {site(QStringLiteral("Gate"), 0)}), 375);
    const KRActivityInfoLayout longRow(outing(QStringLiteral("Moganshan"), {}, {site(longName, 0)}), 375);
    EXPECT_GT(longRow.locationFrames().first().height(), 25);
    EXPECT_GT(longRow.contentHeight(), shortRow.contentHeight());
    // A partner outing's site name is never measured, so its row stays as low as an empty one.
    const KRActivityInfoLayout partnerRow(outing(QStringLiteral("Moganshan"), {}, {site(longName, 0)}, 1), 375);
    // 25 is the least height of a gather row. The same long name made the row of an own outing
    // taller than that just above.
    EXPECT_DOUBLE_EQ(partnerRow.locationFrames().first().height(), 25);
}

// Its renewal on an edit is the publishing form's and the detail's, tested with them.
TEST_F(DetailViewsTest, LayoutIsKeptBesideTheOutingAndLetGoWithIt)
{
    // An empty destination gives no layout. The second request must give null again, and once the
    // destination is set the same record must get a real layout, so the earlier miss may not be
    // remembered.
    KRActivityInfoPtr a = outing(QString(), {}, {});
    EXPECT_EQ(KRActivityInfoLayout::layoutOf(a), nullptr);
    EXPECT_EQ(KRActivityInfoLayout::layoutOf(a), nullptr) << "nothing was stored for an empty destination";

    a->destination = QStringLiteral("Moganshan");
    KRActivityInfoLayoutPtr first = KRActivityInfoLayout::layoutOf(a);
    ASSERT_NE(first, nullptr);
    // The same object comes back while the outing lives. The cell and whoever sizes its row can
    // therefore both ask for the layout and work with identical frames.
    EXPECT_EQ(KRActivityInfoLayout::layoutOf(a), first);
    EXPECT_EQ(first->activityInfo(), a);

    // The layout never keeps its outing alive, and is let go with it.
    std::weak_ptr<KRActivityInfo> goneOuting = a;
    std::weak_ptr<KRActivityInfoLayout> goneLayout = first;
    // The test's own strong references go first, so what the weak pointers report depends on the
    // store alone. If the layout held its outing strongly, the outing would survive a.reset().
    first.reset();
    a.reset();
    EXPECT_TRUE(goneOuting.expired());
    // The outing must be gone at once, but its layout is checked only after the next request to
    // layoutOf(). A stored layout may stay until then, so code must not count on it disappearing
    // together with the outing.
    const KRActivityInfoPtr other = outing(QStringLiteral("Elsewhere"), {}, {});
    EXPECT_NE(KRActivityInfoLayout::layoutOf(other), nullptr);
    EXPECT_TRUE(goneLayout.expired());
}

// Gather times are the publisher's clock times: a phone in another zone shows them unchanged.
TEST_F(DetailViewsTest, GatherSiteTextShowsNameOnlyForOwnOutingsAndTimeInBrackets)
{
    // New York is behind UTC, so a time converted through the phone's zone would no longer read
    // 07:05.
    const LocalZone westOfUtc("America/New_York");
    struct Case { const char *name; QString site; qint64 time; qint8 source; QString expected; };
    // The name is left out for both partner sources, 1 and 2, and the time alone goes in brackets.
    // A partner site without a time has nothing left to show, so its text is empty.
    const QList<Case> cases = {
        {"name and time", QStringLiteral("Metro exit B"), gatherMs(7, 5), 0, QStringLiteral("Metro exit B(07:05)")},
        {"time only", QString(), gatherMs(18, 40), 0, QStringLiteral("(18:40)")},
        {"name only", QStringLiteral("Gate"), 0, 0, QStringLiteral("Gate")},
        {"partner outing", QStringLiteral("Gate"), gatherMs(9), 2, QStringLiteral("(09:00)")},
        {"partner, no time", QStringLiteral("Gate"), 0, 1, QString()},
    };
    for (const Case &c : cases) {
        KRActivityBaseInfo a;
        a.source = c.source;
        EXPECT_EQ(QXOutingLocationCell::togatherPlaceTimeStringForActivity(a, *site(c.site, c.time)), c.expected) << c.name;
    }
}

// ---- the places cell

TEST_F(DetailViewsTest, LocationCellShowsPlacesAndRebuildsGatherRows)
{
    const QString longName = QStringLiteral("North square of the railway station, under the clock tower");
    const KRActivityInfoPtr a = outing(QStringLiteral("Moganshan, Anji bamboo sea"), {0, 3, 5},
                                       {site(QStringLiteral("Metro exit B"), gatherMs(7, 30)),
                                        site(longName, gatherMs(8)), site(QString(), gatherMs(8, 30))});
    QXOutingLocationCell cell;
    cell.setBackgroundStyle(QXOutingBaseCell::Only);
    cell.setActivityInfo(a);
    const KRActivityInfoLayoutPtr layout = KRActivityInfoLayout::layoutOf(a);
    // The layout belongs to the record and was made for the cell's width of 375. The fraction of
    // the height is dropped here, and the card's expected height below uses the same whole number.
    cell.resize(375, int(layout->contentHeight()));

    // The last part of "Zhejiang-Hangzhou-Xihu".
    EXPECT_EQ(cell.fromLabel()->text(), QStringLiteral("Xihu"));
    EXPECT_EQ(cell.toLabel()->text(), a->destination);
    EXPECT_EQ(cell.tagView()->tags().size(), 3);
    EXPECT_EQ(cell.tagView()->tagsFrame(), layout->tagsFrame());
    // Layout frames are fractional while widget geometry is in whole pixels. toAlignedRect()
    // rounds outwards, so no text loses part of a pixel at its edge.
    EXPECT_EQ(cell.tagView()->geometry(), layout->tagFrame().toAlignedRect());
    // The card leaves 5 at the left, right and bottom and 10 at the top: 375 - 10 = 365 in width,
    // and 10 + 5 = 15 off the height.
    EXPECT_EQ(cell.card()->geometry(), QRect(5, 10, 365, int(layout->contentHeight()) - 15));

    ASSERT_EQ(cell.gatherLabels().size(), 3);
    const QStringList captions = {QStringLiteral("集合点1:"), QStringLiteral("集合点2:"), QStringLiteral("集合点3:")};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cell.gatherTitleLabels().at(i)->text(), captions.at(i));
        EXPECT_EQ(cell.gatherLabels().at(i)->text(),
                  QXOutingLocationCell::togatherPlaceTimeStringForActivity(*a, *a->gatherSites.at(i)));
        EXPECT_EQ(cell.gatherLabels().at(i)->geometry(), layout->locationFrames().at(i).toAlignedRect());
        // The tag is the index of the gather site. A tap handler receives just the button, so this
        // number is how it finds the site that was meant.
        EXPECT_EQ(QXOutingLocationCell::buttonTag(cell.gatherLabelsNaviButtons().at(i)), i);
        EXPECT_FALSE(cell.gatherLabelsNaviButtons().at(i)->isHidden());
    }
    EXPECT_FALSE(renderToPng(cell, QStringLiteral("Outing/DetailViews/QXOutingLocationCell-three-sites")).isEmpty());

    // A partner outing hides the further rows' buttons, never the first.
    const KRActivityInfoPtr partner =
        outing(QStringLiteral("Moganshan"), {}, {site(QStringLiteral("A"), 0), site(QStringLiteral("B"), 0),
                                                 site(QStringLiteral("C"), 0)}, 1);
    cell.setActivityInfo(partner);
    ASSERT_EQ(cell.gatherLabelsNaviButtons().size(), 3);
    EXPECT_FALSE(cell.gatherLabelsNaviButtons().at(0)->isHidden());
    EXPECT_TRUE(cell.gatherLabelsNaviButtons().at(1)->isHidden());
    EXPECT_TRUE(cell.gatherLabelsNaviButtons().at(2)->isHidden());

    // Fewer sites remove the earlier record's extra rows from the cell.
    QPointer<QLabel> extra = cell.gatherLabels().at(2);
    cell.setActivityInfo(outing(QStringLiteral("Moganshan"), {}, {site(QStringLiteral("Gate"), 0)}));
    EXPECT_EQ(cell.gatherLabels().size(), 1);
    EXPECT_EQ(cell.gatherLabelsNaviButtons().size(), 1);
    EXPECT_TRUE(waitUntil([&] { return extra.isNull(); }));
    EXPECT_EQ(cell.findChildren<QPushButton *>().size(), 1);

    // No gather site: no empty first row.
    cell.setActivityInfo(outing(QStringLiteral("Moganshan"), {}, {}));
    // The first row's widgets stay in the lists and are hidden, so first() remains valid for a
    // record without sites.
    EXPECT_TRUE(cell.gatherLabels().first()->isHidden());
    EXPECT_TRUE(cell.gatherLabelsNaviButtons().first()->isHidden());
}

// The target is a lifetime guard for the callback: a tap is queued, and it is dropped if the
// target has been destroyed by the time it would be delivered.
TEST_F(DetailViewsTest, LocationCellReportsNavigateTapsOnTheNextTurnWhileTheTargetLives)
{
    const KRActivityInfoPtr a = outing(QStringLiteral("Moganshan"), {},
                                       {site(QStringLiteral("A"), 0), site(QStringLiteral("B"), 0)});
    QXOutingLocationCell cell;
    cell.setActivityInfo(a);
    cell.resize(375, int(KRActivityInfoLayout::layoutOf(a)->contentHeight()));
    auto target = std::make_unique<QObject>();
    QList<int> tapped;
    cell.setNavigateTarget(target.get(), [&](QAbstractButton *button) { tapped.append(QXOutingLocationCell::buttonTag(button)); });

    // The second row's button, whose tag is 1. An empty list right after click() shows that the
    // callback did not run within the tap, so it may safely replace the cell's rows.
    cell.gatherLabelsNaviButtons().at(1)->click();
    EXPECT_TRUE(tapped.isEmpty()) << "delivered on the next turn, not inside the tap";
    EXPECT_TRUE(waitUntil([&] { return !tapped.isEmpty(); }));
    EXPECT_EQ(tapped, QList<int>{1});

    cell.gatherLabelsNaviButtons().at(0)->click();
    // Destroyed between the tap and its delivery. The two calls below give a queued callback its
    // chance to run; without them the check would pass just because nothing had been delivered
    // yet.
    target.reset();
    QCoreApplication::processEvents();
    QTest::qWait(1);
    EXPECT_EQ(tapped, QList<int>{1}) << "the target went away before the tap was delivered";
}

// ---- the track cell

TEST_F(DetailViewsTest, TrackTextsFollowDistanceAndDurationScales)
{
    struct Distance { double metres; QString text; };
    // Below 1000 the text is in metres, from there in kilometres, both with one decimal. From
    // 100000 metres the decimal is dropped. The scale is chosen before rounding, so 99999 metres
    // still counts as the middle range and reads 100.0. Values that are not finite give an empty
    // text.
    const QList<Distance> distances = {
        {0, QStringLiteral("0.0米")},          {999.9, QStringLiteral("999.9米")},
        {1000, QStringLiteral("1.0公里")},     {12345, QStringLiteral("12.3公里")},
        {99999, QStringLiteral("100.0公里")},  {100000, QStringLiteral("100公里")},
        {123456, QStringLiteral("123公里")},   {std::nan(""), QString()},
        {INFINITY, QString()},
    };
    for (const Distance &d : distances) {
        KRActivityTrackInfo t;
        t.totalMileage = d.metres;
        EXPECT_EQ(QXOutingTrackCell::distanceStringForTrackInfo(t), d.text) << d.metres;
    }
    struct Duration { double seconds; QString text; };
    // Durations above 0 but under a minute count as one minute, while other remainders are cut:
    // 125.9 seconds gives 2 minutes. Days are 86400 seconds and months 30 days, 2592000 seconds.
    // Small units disappear beside large ones, so 31 days and 2 hours reads as one month and one
    // day.
    const QList<Duration> durations = {
        {0, QStringLiteral("0小时0分")},           {0.5, QStringLiteral("1分钟")},
        {59, QStringLiteral("1分钟")},             {125.9, QStringLiteral("2分钟")},
        {3600, QStringLiteral("1小时")},           {3660, QStringLiteral("1小时1分钟")},
        {86400, QStringLiteral("1天")},            {86459, QStringLiteral("1天")},
        {90000, QStringLiteral("1天1小时")},       {2592000, QStringLiteral("1个月")},
        {31 * 86400.0, QStringLiteral("1个月1天")}, {31 * 86400.0 + 7200, QStringLiteral("1个月1天")},
    };
    for (const Duration &d : durations) {
        KRActivityTrackInfo t;
        t.totalTime = d.seconds;
        EXPECT_EQ(QXOutingTrackCell::durationStringForTrackInfo(t), d.text) << d.seconds;
    }
}

TEST_F(DetailViewsTest, TrackCellShowsNameAndDetailLineAndSizesItsRow)
{
    EXPECT_EQ(QXOutingTrackCell::cellHeightForTrackTitle(QString(), 375), 60);
    const QString shortName = QStringLiteral("Ridge walk");
    const QString longName = QStringLiteral("From the west gate over the three peaks to the old tea village and back "
                                            "down along the stream, the long way round");
    const double oneLine = QXOutingTrackCell::cellHeightForTrackTitle(shortName, 375);
    // The title is measured at size 16 in a width of 375 - 45 = 330 and rounded up to whole
    // points. Another 45 is added for the rest of the row. An empty title gets the fixed height of
    // 60 instead.
    EXPECT_EQ(oneLine, std::ceil(TextSizing::heightWithFont(shortName, TextSizing::systemFontOfSize(16), 330)) + 45);
    EXPECT_GT(QXOutingTrackCell::cellHeightForTrackTitle(longName, 375), oneLine);

    auto track = std::make_shared<KRActivityTrackInfo>();
    track->trackName = longName;
    track->totalMileage = 15230;
    // 3 x 3600 + 20 x 60 = 12000 seconds, shown as 3 hours and 20 minutes. The 15230 metres are
    // shown as 15.2 kilometres.
    track->totalTime = 3 * 3600 + 20 * 60;
    track->pointNum = 12;
    QXOutingTrackCell cell;
    cell.setBackgroundStyle(QXOutingBaseCell::Last);
    cell.resize(375, int(QXOutingTrackCell::cellHeightForTrackTitle(longName, 375)));
    cell.setTrackInfo(track);
    EXPECT_EQ(cell.trackTitleLabel()->text(), longName);
    EXPECT_EQ(cell.trackDetailLabel()->text(), QStringLiteral("15.2公里,3小时20分钟,12标注点"));
    // The cell and the static height function must agree on the title's height. If they measured
    // differently, the detail line would be cut off or leave a gap in a row sized by the table.
    EXPECT_DOUBLE_EQ(cell.titleLabelHeight(),
                     QXOutingTrackCell::cellHeightForTrackTitle(longName, 375) - 45);
    EXPECT_LE(cell.trackDetailLabel()->geometry().bottom(), cell.height());
    EXPECT_FALSE(renderToPng(cell, QStringLiteral("Outing/DetailViews/QXOutingTrackCell")).isEmpty());
}

// ---- the header

KRActivityInfoPtr headerOuting()
{
    auto a = std::make_shared<KRActivityInfo>();
    a->activityID = 7002;
    a->activityName = QStringLiteral("Three peaks in two days, with a night at the tea village");
    a->createrInfo = member(501, KRActivityRolePublisher, QStringLiteral("Hillwalker"));
    a->createrInfo->level = 4;
    a->memberJoinedCount = 8;
    a->memberLimit = 20;
    a->activtyFee = QStringLiteral("88");
    a->startTime = OutingTripDays::instantOfDay(QDate(2024, 5, 3));
    a->endTime = OutingTripDays::instantOfDay(QDate(2024, 5, 4));
    a->activityNumForCeater = 6;
    // The reserved .invalid ending never resolves, so no real picture can arrive during a test.
    // The tests compare the address that was chosen and not the image.
    a->setCoverPicUrl(QStringLiteral("https://img.example.invalid/cover.jpg"));
    return a;
}

// Trip days travel as UTC midnights of the days picked: every zone shows those days.
TEST_F(DetailViewsTest, HeaderDateAndFeeTexts)
{
    // The text is optional because an outing without dates has no date text at all, which differs
    // from an empty one. With just a start the dash stays at the end; with just an end there is no
    // dash.
    struct Case { const char *name; QDateTime start; QDateTime end; std::optional<QString> text; };
    const QDate d1(2024, 5, 3);
    const auto day = [](const QDate &d) { return OutingTripDays::instantOfDay(d); };
    const QList<Case> cases = {
        {"none", {}, {}, std::nullopt},
        {"start only", day(d1), {}, QStringLiteral("2024.05.03-")},
        {"end only", {}, day(d1), QStringLiteral("2024.05.03")},
        {"same day", day(d1), day(d1), QStringLiteral("2024.05.03-2024.05.03 共1天")},
        {"over a month end", day(QDate(2024, 4, 29)), day(d1), QStringLiteral("2024.04.29-2024.05.03 共5天")},
    };
    // Los Angeles lies behind UTC and Shanghai ahead of it. Midnight UTC is still the day before
    // in Los Angeles, so a conversion to local time would show 2 May in place of 3 May.
    for (const char *zone : {"America/Los_Angeles", "Asia/Shanghai", "UTC"}) {
        const LocalZone pinned(zone);
        for (const Case &c : cases) {
            KRActivityBaseInfo a;
            a.startTime = c.start;
            a.endTime = c.end;
            EXPECT_EQ(QXOutingActiveDetailHeaderView::timeStringForActivity(a), c.text) << zone << ": " << c.name;
        }
    }
    // A number other than 0 gets the currency sign and "per person". The text "0", words and an
    // empty fee pass through unchanged.
    const QList<std::pair<QString, QString>> fees = {
        {QStringLiteral("0"), QStringLiteral("0")}, {QStringLiteral("88"), QStringLiteral("¥88/人")},
        {QStringLiteral("AA"), QStringLiteral("AA")}, {QStringLiteral("免费"), QStringLiteral("免费")}, {QString(), QString()}};
    for (const auto &[fee, text] : fees) {
        KRActivityBaseInfo a;
        a.activtyFee = fee;
        EXPECT_EQ(QXOutingActiveDetailHeaderView::feeStringForActivity(a), text) << fee.toStdString();
    }
}

TEST_F(DetailViewsTest, HeaderShowsPublisherRatingOrOutingCountAndTheTrackPicture)
{
    QXOutingActiveDetailHeaderView header;
    header.resize(375, QXOutingActiveDetailHeaderView::kDefaultHeight);
    // The signal is connected before the first record is set, since that call is what reports the
    // new height. A later connection would miss it.
    QList<double> heights;
    QObject::connect(&header, &QXOutingActiveDetailHeaderView::titleHeightChanged, [&](double h) { heights.append(h); });
    KRActivityInfoPtr a = headerOuting();
    header.setActivityInfo(a);
    // The two-line name makes the header taller; the detail follows the signal.
    ASSERT_EQ(heights.size(), 1);
    EXPECT_GT(heights.first(), 30);
    EXPECT_GT(header.preferredHeight(), QXOutingActiveDetailHeaderView::kDefaultHeight);
    // The header does not resize itself; its owner does so after the signal. The cost label is the
    // lowest text checked, and it fits once the preferred height is applied.
    header.resize(375, header.preferredHeight());
    EXPECT_LE(header.costLabel()->geometry().bottom(), header.height());
    EXPECT_EQ(header.contentTitleLabel()->text(), a->activityName);
    EXPECT_EQ(header.memberCountLabel()->text(), QStringLiteral("8/20"));
    EXPECT_EQ(header.dateLabel()->text(), QStringLiteral("2024.05.03-2024.05.04 共2天"));
    EXPECT_EQ(header.costLabel()->text(), QStringLiteral("¥88/人"));
    EXPECT_TRUE(header.userNameLabel()->text().contains(QStringLiteral("Hillwalker")));
    EXPECT_FALSE(header.userSubTitleLabel()->isHidden());
    EXPECT_TRUE(header.rateView()->isHidden());
    EXPECT_EQ(header.userSubTitleLabel()->text(), QStringLiteral("发布6次活动"));
    // Without a track the address comes from the outing's own cover.
    EXPECT_EQ(header.loadedCoverUrl(), a->coverPicUrl());
    EXPECT_GE(header.titleHeight(), 30);
    EXPECT_LE(header.titleHeight(), 50);
    EXPECT_FALSE(renderToPng(header, QStringLiteral("Outing/DetailViews/HeaderView-outing-count")).isEmpty());

    // The same record again is not shown again, even when it changed meanwhile.
    a->activityName = QStringLiteral("Renamed");
    // The header recognises the record by identity, so a change made in place stays invisible. A
    // caller that wants an edit shown has to pass a new record, as the following steps do.
    header.setActivityInfo(a);
    EXPECT_NE(header.contentTitleLabel()->text(), QStringLiteral("Renamed"));

    // A rated publisher: centred stars, no outing count; the first track's picture is the cover.
    KRActivityInfoPtr rated = headerOuting();
    rated->guideAppraiseBaseInfo = std::make_shared<KRAppraiseBaseInfo>();
    rated->guideAppraiseBaseInfo->score = 4.5;
    rated->guideAppraiseBaseInfo->appraiseNum = 31;
    auto track = std::make_shared<KRActivityTrackInfo>();
    // headerOuting() still sets a cover address here, so this also shows that the first track's
    // picture takes precedence over it.
    track->picID = 8812;
    rated->trackInfos = {track};
    rated->activtyFee = QStringLiteral("0");
    header.setActivityInfo(rated);
    EXPECT_TRUE(header.userSubTitleLabel()->isHidden());
    EXPECT_FALSE(header.rateView()->isHidden());
    EXPECT_TRUE(header.rateView()->isAlignmentCenter());
    EXPECT_DOUBLE_EQ(header.rateView()->starLevel(), 4.5);
    EXPECT_EQ(header.rateView()->commenterNum(), 31);
    EXPECT_EQ(header.loadedCoverUrl(), NSParameterHelper::urlForFileID(8812, 92));
    EXPECT_EQ(header.costLabel()->text(), QStringLiteral("0"));
    EXPECT_FALSE(renderToPng(header, QStringLiteral("Outing/DetailViews/HeaderView-rated")).isEmpty());

    // A partner outing without rating: an empty subtitle; no picture keeps the cover shown.
    KRActivityInfoPtr partner = headerOuting();
    partner->source = 1;
    partner->createrInfo->memberSource = 1;
    partner->setCoverPicUrl(QString());
    header.setActivityInfo(partner);
    EXPECT_FALSE(header.userSubTitleLabel()->isHidden());
    // The count of 6 published outings is still in the record but is not shown for a partner's
    // publisher. The label stays visible with an empty text.
    EXPECT_EQ(header.userSubTitleLabel()->text(), QString());
    EXPECT_EQ(header.loadedCoverUrl(), NSParameterHelper::urlForFileID(8812, 92)) << "an empty URL leaves the picture";
    EXPECT_EQ(header.userAvaterButton()->profileType(), 1);

    // A name of many lines keeps the name label at 50 points.
    KRActivityInfoPtr wordy = headerOuting();
    // Eight repetitions need far more than two lines at this width, so the upper limit of 50 takes
    // effect and not the measured height.
    wordy->activityName = QStringLiteral("A very long outing name ").repeated(8);
    header.setActivityInfo(wordy);
    EXPECT_DOUBLE_EQ(header.titleHeight(), 50);
}

TEST_F(DetailViewsTest, HeaderTapsScrollAndSmallScreenFonts)
{
    QXOutingActiveDetailHeaderView header;
    header.resize(375, QXOutingActiveDetailHeaderView::kDefaultHeight);
    header.setActivityInfo(headerOuting());
    int pictureTaps = 0;
    int avatarTaps = 0;
    header.setHeaderDidHandleTap([&] { ++pictureTaps; });
    header.setUserProfileButtonDidPressed([&] { ++avatarTaps; });
    // A point inside the picture, followed by one near the lower edge of the header, where the
    // picture has ended. The avatar's own click must reach its own callback and leave the count of
    // picture taps at 1.
    QTest::mouseClick(&header, Qt::LeftButton, {}, QPoint(200, 60));
    EXPECT_EQ(pictureTaps, 1);
    QTest::mouseClick(&header, Qt::LeftButton, {}, QPoint(200, header.height() - 5));
    EXPECT_EQ(pictureTaps, 1) << "below the picture";
    header.userAvaterButton()->click();
    EXPECT_EQ(avatarTaps, 1);
    EXPECT_EQ(pictureTaps, 1);

    const QRect rest = header.backgroundImageView()->geometry();
    // At rest the offset equals the negated inset, -64 for 64. Only a pull beyond that stretches
    // the picture: at -124 it is 124 - 64 = 60 past rest, so the top moves to -60 while the bottom
    // stays. Offsets in the other direction leave it at its resting frame.
    header.headerViewDidScroll(-64, 64);
    header.headerViewDidScroll(30, 64);
    EXPECT_EQ(header.backgroundImageView()->geometry(), rest) << "a push up changes nothing";
    header.headerViewDidScroll(-124, 64);
    EXPECT_DOUBLE_EQ(header.backgroundTop(), -60);
    EXPECT_DOUBLE_EQ(header.maskTop(), -60);
    EXPECT_EQ(header.backgroundImageView()->geometry().top(), -60);
    EXPECT_EQ(header.backgroundImageView()->geometry().bottom(), rest.bottom()) << "grows upward only";

    EXPECT_EQ(header.dateLabel()->font(), TextSizing::systemFontOfSize(12));
    window->resize(320, 568);
    // A second header is built after the window has shrunk to a width of 320, because the font
    // size depends on the window. At the earlier size the date used 12 points.
    QXOutingActiveDetailHeaderView small;
    for (QLabel *label : {small.memberCountLabel(), small.dateLabel(), small.costLabel()})
        EXPECT_EQ(label->font(), TextSizing::systemFontOfSize(10));
}

// ---- members

TEST_F(DetailViewsTest, MemberPhotoStripShowsFiveAvatarsWithRoleMarks)
{
    MemberPhotoView strip;
    strip.resize(300, 60);
    QList<KRActivityMemberBriefInfoPtr> seven;
    for (int i = 0; i < 7; ++i)
        seven.append(member(100 + i, KRActivityRoleMember));
    // The marks depend on role and place together: the publisher at the front gets a picture, and
    // staff get one in the second place but not in the third. Index 2 is chosen to show a mark
    // that is visible yet has no picture.
    seven[0]->memberRole = KRActivityRolePublisher;
    seven[2]->memberRole = KRActivityRoleStaff;
    strip.setMember(seven);
    ASSERT_EQ(strip.buttons().size(), 5);
    ASSERT_EQ(strip.marks().size(), 5);
    // Avatars are 50 wide with gaps of 8, so each starts 58 after the last: 10, 68, 126, 184, 242.
    // The fifth ends at 292 in a strip of 300, which leaves no room for the other two members.
    const QList<int> xs = {10, 68, 126, 184, 242};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(strip.buttons().at(i)->geometry(), QRect(xs.at(i), 5, 50, 50));
        EXPECT_EQ(MemberPhotoView::markTag(strip.marks().at(i)), 408 + i);
        // The mark sits at the avatar's lower right corner. It ends level with the bottom, at 55,
        // and reaches 5 beyond the right edge, since 30 + 25 = 55 is more than 50.
        EXPECT_EQ(strip.marks().at(i)->geometry(), QRect(xs.at(i) + 30, 30, 25, 25));
    }
    EXPECT_FALSE(strip.marks().at(0)->isHidden());
    EXPECT_FALSE(strip.marks().at(0)->image().isNull()) << "the owner mark";
    EXPECT_TRUE(strip.marks().at(1)->isHidden());
    EXPECT_FALSE(strip.marks().at(2)->isHidden()) << "staff earn a mark";
    EXPECT_TRUE(strip.marks().at(2)->image().isNull()) << "but the third place has no picture";
    EXPECT_FALSE(renderToPng(strip, QStringLiteral("Outing/DetailViews/MemberPhotoView-seven")).isEmpty());

    // An equal list (new but equal records) is not reloaded.
    const int reloads = strip.reloadCount();
    QList<KRActivityMemberBriefInfoPtr> same;
    for (const KRActivityMemberBriefInfoPtr &m : seven) {
        auto copy = std::make_shared<KRActivityMemberBriefInfo>(*m);
        same.append(copy);
    }
    strip.setMember(same);
    EXPECT_EQ(strip.reloadCount(), reloads);

    // Role 2 first shows no mark; three to one leaves one avatar and one mark.
    strip.setMember({member(1, KRActivityRoleMember), member(2, KRActivityRoleStaff), member(3, KRActivityRoleStayBehind)});
    EXPECT_EQ(strip.buttons().size(), 3);
    EXPECT_TRUE(strip.marks().at(0)->isHidden());
    EXPECT_FALSE(strip.marks().at(1)->isHidden());
    EXPECT_FALSE(strip.marks().at(1)->image().isNull()) << "the admin mark";
    strip.setMember({member(1, KRActivityRolePublisher)});
    EXPECT_EQ(strip.buttons().size(), 1);
    EXPECT_EQ(strip.marks().size(), 1);
    // Counted right after the call without waiting, so removed avatars and marks have to leave the
    // strip at once. The search for marks is limited to direct children, which keeps image views
    // nested inside other widgets out of the count.
    EXPECT_EQ(strip.findChildren<KorvaIMProfileButton *>().size(), 1);
    EXPECT_EQ(strip.findChildren<platform::ImageView *>(Qt::FindDirectChildrenOnly).size(), 1);

    strip.setMember({});
    EXPECT_TRUE(strip.buttons().isEmpty());
    EXPECT_TRUE(strip.findChildren<platform::ImageView *>(Qt::FindDirectChildrenOnly).isEmpty());
}

TEST_F(DetailViewsTest, MemberCellShowsFrontMembersAndCounts)
{
    QXOutingMemberCell cell;
    cell.setBackgroundStyle(QXOutingBaseCell::Only);
    cell.resize(375, int(QXOutingMemberCell::kRowHeight));
    // A record with nothing filled in must show zeros and no avatars, not blank labels.
    auto a = std::make_shared<KRActivityInfo>();
    cell.setActivityInfo(a);
    EXPECT_EQ(cell.signUpLabel()->text(), QStringLiteral("0人报名"));
    EXPECT_EQ(cell.confirmedLabel()->text(), QStringLiteral("0人确认"));
    EXPECT_TRUE(cell.photoView()->buttons().isEmpty());

    a = std::make_shared<KRActivityInfo>();
    // The counts come from their own fields and not from the length of the member list, which
    // holds just the front members: 14 signed up and 9 confirmed beside three avatars.
    a->signUpNum = 14;
    a->memberJoinedCount = 9;
    a->frontMembers = {member(1, KRActivityRolePublisher), member(2, KRActivityRoleStaff), member(3, KRActivityRoleMember)};
    cell.setActivityInfo(a);
    EXPECT_EQ(cell.signUpLabel()->text(), QStringLiteral("14人报名"));
    EXPECT_EQ(cell.confirmedLabel()->text(), QStringLiteral("9人确认"));
    EXPECT_EQ(cell.photoView()->buttons().size(), 3);
    EXPECT_EQ(cell.photoView()->member(), a->frontMembers);
    EXPECT_FALSE(renderToPng(cell, QStringLiteral("Outing/DetailViews/QXOutingMemberCell")).isEmpty());
}

} // namespace
