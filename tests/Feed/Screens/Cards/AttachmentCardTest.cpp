/*
 * Fills real attachment cards through setExtInfo() and checks what they show, where their parts
 * lie, which requests they send and who receives a tap. Posts come either from JSON text parsed by
 * DynamicInfo or from a model object placed straight into a DynamicExtInfo, which keeps the object
 * at hand for later checks. The fixture supplies the page that owns the cards and a loopback
 * server, whose address must be stored before a card is filled, because filling can send a
 * request. Some answers are held back, on the server or in a list, so that a test chooses when
 * they arrive.
 */
#include "Core/Network/NetworkTestFixture.h"

#include "Feed/Screens/Cards/DynamicTypeView.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Points/Services/Model/InterestPointAddressQueue.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QBuffer>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// Used both to stub the answer and to count the requests, so the counts cover exactly the path
// that is answered.
const QString kCardThumbnailsPath = QStringLiteral("/reqThumbnailsByTrackId");

// One flat colour fills the picture, so a single pixel read from a cover tells which file was
// loaded into it.
QByteArray attachmentCardPng(const QColor &color)
{
    QImage image(68, 68, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// A post as the feed lists receive it: the attached object's dictionary as JSON text.
DynamicExtInfoPtr cardServerPost(qint8 type, const QVariantMap &data, qint8 targetStatus = 0)
{
    // The dictionary travels as a JSON string inside the outer map, not as a nested map, so the
    // card's object has to come out of a second parse. The post's id is derived from its type:
    // type 3 gives 503.
    const QVariantMap ext{{"data", QString::fromUtf8(QJsonDocument::fromVariant(data).toJson(QJsonDocument::Compact))},
                          {"targetStatus", targetStatus}};
    const DynamicInfoPtr post = DynamicInfo::initWithDictionary(
        {{"baseInfo", QVariantMap{{"id", 500 + type}, {"type", type}, {"text", "周末"}}}, {"extInfo", ext}});
    return post->extInfo;
}

// Skips the parsing of cardServerPost(). The payload shares the caller's object, so a test can
// change or inspect that object after the card has been filled with it.
DynamicExtInfoPtr cardPostOf(const DynamicPayload &payload, qint8 targetStatus = 0)
{
    auto ext = std::make_shared<DynamicExtInfo>();
    ext->typeInfo = payload;
    ext->dynamicTargetStatus = targetStatus;
    return ext;
}

// std::get throws std::bad_variant_access when the post holds something other than a track, so
// this is for track posts alone.
std::shared_ptr<KorvaTrackInfo> cardTrackOf(const DynamicExtInfoPtr &ext)
{
    return std::get<std::shared_ptr<KorvaTrackInfo>>(ext->typeInfo);
}

// Without an address the location text is left unset, which is the state that makes a card look
// the address up.
InterestPointDataPtr cardPointAt(const QString &name, double latitude, double longitude, const QString &address = {})
{
    auto point = InterestPointData::create();
    point->setName(name);
    point->setCoordinate(latitude, longitude);
    if (!address.isEmpty())
        point->setLocationInfo(address);
    return point;
}

// A tap in the middle of the card, given to the widget the user's finger lands on.
void cardTap(QWidget *card)
{
    // childAt() yields the innermost visible child at the point, or null where the card itself is
    // hit. The position is then mapped into the chosen widget, since mouseClick() expects the
    // target's own coordinates.
    const QPoint at(card->width() / 2, card->height() / 2);
    QWidget *target = card->childAt(at);
    if (!target)
        target = card;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(card, at));
}

// The marker keeps a hidden line apart from one that is shown with an empty text; the address
// tests depend on that difference.
QString cardLineText(KRButton *line)
{
    return line->isHidden() ? QStringLiteral("<hidden>") : line->titleForState(KRButton::Normal);
}

} // namespace

// Cards on a white page, the API and file servers on loopback.
class AttachmentCardTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        platform::Clock::resume(); // the HTTP engine's time-outs run on the real clock
        ServerEnvironment::registerDefaultNetworkSetting();
        // The server has to be listening before its URL is stored below, and a failed listen ends
        // the set-up here.
        ASSERT_TRUE(server.listen());
        network_testing::serveDownloadsById(server);
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(server.url(QStringLiteral("/")), kBaseUrlSetting);
        page = std::make_unique<QWidget>();
        page->resize(375, 100);
        page->setAutoFillBackground(true);
        page->show();
    }
    // Deleting the page deletes its child cards while the server member still exists. The events
    // are then processed so that deferred deletions and late replies run before the base class
    // tears down.
    void TearDown() override
    {
        page.reset();
        QApplication::processEvents();
        PendariTest::TearDown();
    }

    // The page owns the card through Qt's parent link, so callers keep a plain pointer. Rows are
    // 90 pixels apart: row 0 starts at y 10, row 1 at y 100 and row 3 at y 280, so cards do not
    // overlap.
    DynamicTypeView *makeCard(int row = 0)
    {
        auto *card = new DynamicTypeView(page.get());
        card->setGeometry(10, 10 + row * 90, 355, DynamicTypeViewBase::kHeight);
        card->show();
        return card;
    }

    testing_support::LoopbackHttpServer server;
    std::unique_ptr<QWidget> page;
};

TEST_F(AttachmentCardTest, EachKindShowsItsBadgeNameAndLines)
{
    struct Case
    {
        const char *name;
        DynamicExtInfoPtr post;
        QString badge, title, line1, line2, line3;
    };
    // The mileage is in metres: 12345.0 is expected as "12.3公里". The two times lie 11,100,000 ms
    // apart, which is 3 hours and 5 minutes. A thumbnail of 0 means none is known, so filling the
    // card asks the server.
    const QVariantMap track{{"trackid", 77}, {"name", "香山红叶"}, {"trackTypeId", 3}, {"totalMileage", 12345.0},
                            {"beginTime", 1700000000000LL}, {"endTime", 1700011100000LL}, {"thumbnail", 0}};
    // The team is built as an object and not as JSON; its member count of 23 is what the second
    // line must show.
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = 8;
    team->teamName = QStringLiteral("周末徒步队");
    team->memberCount = 23;
    const QList<Case> cases = {
        {"track", cardServerPost(1, track), "轨迹", "香山红叶", "x", "12.3公里", "x"},
        {"outing", cardServerPost(3, {{"outingId", 9}, {"outingName", "箭扣长城"}, {"startAddress", "北京-怀柔"},
                                  {"destination", "箭扣"}, {"startTime", 1717200000000LL}, {"endTime", 1717372800000LL}}),
         "活动", "箭扣长城", " 北京-怀柔--箭扣", "x", "<hidden>"},
        {"team", cardPostOf(team), "队伍", "周末徒步队", "<hidden>", " 23", "<hidden>"},
        {"album", cardServerPost(5, {{"albumId", 31}, {"name", "京西古道"}, {"trackCount", 12}}), "专辑", "京西古道",
         "<hidden>", " 12", "<hidden>"},
        {"point", cardPostOf(cardPointAt("灵山主峰", 40.0395, 115.4731, "北京市门头沟区")), "兴趣点", "灵山主峰",
         " 北京市门头沟区", "x", "<hidden>"},
    };
    // The thumbnail of the track is asked for; answered with nothing, the placeholder stays.
    server.routeJson("GET", kCardThumbnailsPath, QVariantMap{{"errCode", 0}});
    // One card serves the whole table, so a case also proves that its content replaces that of the
    // case before.
    DynamicTypeView *card = makeCard();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        card->setExtInfo(c.post);
        EXPECT_EQ(card->logo()->titleForState(KRButton::Normal), c.badge);
        EXPECT_EQ(card->titleLabel()->text(), c.title);
        // "x": shown, with a text the case checks below.
        const std::pair<KRButton *, QString> lines[] = {
            {card->button1(), c.line1}, {card->button2(), c.line2}, {card->button3(), c.line3}};
        for (const auto &[line, want] : lines) {
            if (want == QLatin1String("x"))
                EXPECT_FALSE(line->isHidden());
            else
                EXPECT_EQ(cardLineText(line), want);
        }
        // None of these posts carries a target status, so no cover may lie over the content.
        EXPECT_FALSE(card->shownErrorCover());
        // The frames of the card: a square cover, the badge at the title's end, the second line
        // on the bottom margin and the first line above it.
        EXPECT_EQ(card->coverImageView()->geometry(), QRect(5, 5, 70, 70));
        // QRect::right() is left + width - 1, so right() + 1 means that the badge touches the
        // title without a gap.
        EXPECT_EQ(card->logo()->geometry().left(), card->titleLabel()->geometry().right() + 1);
        // In a card 355 wide with a margin of 5, the last pixel column of the badge is 349.
        EXPECT_EQ(card->logo()->geometry().right(), 355 - 5 - 1);
        // The card is 80 high, so the last pixel row above the bottom margin is 74.
        EXPECT_EQ(card->button2()->geometry().bottom(), 80 - 5 - 1);
        // The cover takes x 5 to 74; the text column starts 10 pixels after it, at 85.
        EXPECT_EQ(card->button2()->geometry().left(), 85);
        if (!card->button1()->isHidden()) {
            // The extra 1 comes from the inclusive bottom(): five free pixel rows lie between the
            // two lines.
            EXPECT_EQ(card->button1()->geometry().bottom(), card->button2()->geometry().top() - 5 - 1);
        }
        QApplication::processEvents();
        testing_support::renderToPng(*card, QStringLiteral("Feed/DynamicTypeView-%1").arg(QLatin1String(c.name)));
    }

    // The texts the table leaves to the fill: the track's type, distance and duration, the
    // outing's days, the point's coordinate in the user's style.
    card->setExtInfo(cases[0].post);
    // The expected text is read from the parsed track itself, so the check does not depend on the
    // wording of the type's name.
    EXPECT_EQ(cardLineText(card->button1()), cardTrackOf(cases[0].post)->trackTypeName());
    EXPECT_FALSE(card->button3()->isHidden());
    EXPECT_FALSE(cardLineText(card->button3()).isEmpty());
    card->setExtInfo(cases[1].post);
    // The start is 1 June 2024, 00:00 UTC, and the end is 172,800,000 ms later, exactly two days,
    // hence 06.01 to 06.03.
    EXPECT_TRUE(cardLineText(card->button2()).contains(QStringLiteral("06.01-06.03"))) << cardLineText(card->button2()).toStdString();
    card->setExtInfo(cases[4].post);
    // The point was made with latitude 40.0395 first, but the line puts the longitude in front and
    // gives both with six decimals.
    EXPECT_EQ(cardLineText(card->button2()).toStdString(), " 115.473100°E, 40.039500°N") << "longitude first";
}

TEST_F(AttachmentCardTest, AnUnavailableObjectIsCoveredAndTheCoverTakesTheTap)
{
    struct Case
    {
        const char *name;
        DynamicExtInfoPtr post;
        QString text;
    };
    // A sport record uses the same class as a track and differs by its store mark, which decides
    // between "该运动" and "该轨迹" in the cover's text.
    auto sport = KorvaTrackInfo::create();
    sport->setTrackName(QStringLiteral("晨跑"));
    sport->setStoreMark(KorvaTrackInfo::StoreMarkSport);
    // A non-zero id counts as a known thumbnail, so this card has no need to ask for one.
    CloudTrackInfo::setThumbnail(*sport, 4);
    const QList<Case> cases = {
        {"sport record deleted", cardPostOf(sport, DynamicTargetDeleted), "该运动已被删除"},
        {"track with bad data", cardServerPost(1, {{"trackid", 5}, {"name", "坏轨迹"}, {"thumbnail", 4}}, DynamicTargetBadData),
         "该轨迹数据有异常"},
        {"private album", cardServerPost(5, {{"albumId", 3}, {"name", "私藏"}}, DynamicTargetPrivate), "该专辑已被设为私有"},
        {"closed outing", cardServerPost(3, {{"outingId", 3}, {"outingName", "夜爬"}}, DynamicTargetClosed), "该活动已被关闭"},
    };
    DynamicTypeView *card = makeCard();
    int taps = 0;
    // Stands in for the host screen, which listens to the card's own clicked signal. The counter
    // runs on through the four cases, so one leaked tap would fail the later ones too.
    QObject::connect(card, &QAbstractButton::clicked, [&] { ++taps; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        card->setExtInfo(c.post);
        // Asserted and not merely expected, because the next lines dereference the cover.
        ASSERT_TRUE(card->shownErrorCover());
        EXPECT_TRUE(card->shownErrorCover()->isVisible());
        EXPECT_EQ(card->shownErrorCover()->titleForState(KRButton::Normal), c.text);
        EXPECT_EQ(card->shownErrorCover()->geometry(), card->rect());
        cardTap(card);
        EXPECT_EQ(taps, 0) << "the host's action is not reached";
    }
    EXPECT_EQ(card->logo()->titleForState(KRButton::Normal), QStringLiteral("活动"));
    card->setExtInfo(cases[0].post);
    EXPECT_EQ(card->logo()->titleForState(KRButton::Normal), QStringLiteral("轨迹")) << "a sport record is a track card";
    testing_support::renderToPng(*card, QStringLiteral("Feed/DynamicTypeView-unavailable"));

    // Available again: the cover goes, and the tap reaches the host.
    QPointer<KRButton> old = card->shownErrorCover();
    card->setExtInfo(cardPostOf(sport));
    EXPECT_FALSE(card->shownErrorCover());
    ASSERT_TRUE(waitUntil([&] { return old.isNull(); })) << "taken out of the card";
    cardTap(card);
    EXPECT_EQ(taps, 1);
}

// The order of the fills matters: the point shows a first line, the album has none, so a line that
// is not reset would still carry the address here.
TEST_F(AttachmentCardTest, LinesOfThePreviousObjectDoNotStay)
{
    auto point = cardPointAt("灵山", 40.0, 115.0, "门头沟");
    auto album = TrackAlbumData::create();
    album->name = QStringLiteral("古道");
    album->trackCount = 4;
    DynamicTypeView *card = makeCard();
    card->setExtInfo(cardPostOf(point));
    ASSERT_FALSE(card->button1()->isHidden());
    card->setExtInfo(cardPostOf(album));
    EXPECT_TRUE(card->button1()->isHidden());
    EXPECT_TRUE(card->button3()->isHidden());
    EXPECT_EQ(cardLineText(card->button2()), QStringLiteral(" 4"));
    // A default-constructed payload stands for a post without an attached object, and it must hide
    // the count left by the album as well.
    card->setExtInfo(cardPostOf(DynamicPayload()));
    EXPECT_TRUE(card->button1()->isHidden() && card->button2()->isHidden() && card->button3()->isHidden())
        << "nothing attached: no lines";
}

// Several cards asking at once are all answered (no request cancels another), each card
// asks once for its track however often it is filled, and a late answer for a track the
// card no longer shows changes neither that track nor the cover.
TEST_F(AttachmentCardTest, EachCardFetchesTheThumbnailOfItsOwnTrackOnce)
{
    const qint64 red = server.addFile(attachmentCardPng(Qt::red), "image/png");
    const qint64 blue = server.addFile(attachmentCardPng(Qt::blue), "image/png");
    // Covers both id fields of the reply: track 1 gets its picture as noMapThumbnailId with the
    // other field 0, while tracks 2 and 3 get theirs as hasMapThumbnailId with the first field 0.
    server.route("GET", kCardThumbnailsPath, [red, blue](const HttpRequestRecord &request) {
        const qint64 trackId = request.queryValue(QStringLiteral("trackId")).value_or(QString()).toLongLong();
        const QVariantMap reply{{"errCode", 0}, {"noMapThumbnailId", trackId == 1 ? red : 0},
                                {"hasMapThumbnailId", trackId == 2 ? blue : (trackId == 1 ? 0 : blue)}};
        // A held reply leaves the request open, so the questions of both cards are out at the same
        // time.
        return HttpResponse::json(reply).held();
    });
    const DynamicExtInfoPtr first = cardServerPost(1, {{"trackid", 1}, {"name", "一号"}});
    const DynamicExtInfoPtr second = cardServerPost(1, {{"trackid", 2}, {"name", "二号"}});
    const DynamicExtInfoPtr third = cardServerPost(1, {{"trackid", 3}, {"name", "三号"}});
    DynamicTypeView *a = makeCard(0);
    DynamicTypeView *b = makeCard(1);
    a->setExtInfo(first);
    b->setExtInfo(second);
    a->setExtInfo(first); // a row filled again while its question is out
    // The requests may reach the server at different moments, so each poll releases whatever is
    // held by then instead of releasing once.
    ASSERT_TRUE(waitUntil([&] {
        server.releaseHeld();
        return CloudTrackInfo::thumbnail(*cardTrackOf(first)) == red && CloudTrackInfo::thumbnail(*cardTrackOf(second)) == blue;
    })) << "both cards are answered";
    // Three fills led to two requests: the second fill of the first card found its question still
    // out.
    EXPECT_EQ(server.requestsTo(kCardThumbnailsPath).size(), 2) << "one question per card";
    ASSERT_TRUE(waitUntil([&] { return a->coverImageView()->image().pixelColor(10, 10) == QColor(Qt::red); }));
    ASSERT_TRUE(waitUntil([&] { return b->coverImageView()->image().pixelColor(10, 10) == QColor(Qt::blue); }));
    EXPECT_EQ(a->coverImageView()->fileId(), red);

    // Filled again: the id kept in the track is loaded at once, nothing is asked.
    a->setExtInfo(first);
    EXPECT_EQ(a->coverImageView()->fileId(), red);
    EXPECT_EQ(server.requestsTo(kCardThumbnailsPath).size(), 2);

    // A question whose card meanwhile shows another object: the answer is dropped.
    server.clearRequests();
    b->setExtInfo(third);
    // Makes sure the question is really out before the card moves on to the album.
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() == 1; }));
    b->setExtInfo(cardPostOf(TrackAlbumData::create()));
    const qint64 albumCover = b->coverImageView()->fileId();
    // The answer is delivered by calling the handler directly while the server's own reply stays
    // held, so it arrives at a known point, after the album has been shown.
    b->reqThumbnailsByTrackIdResponse(cardTrackOf(third), 0, 0, blue);
    EXPECT_EQ(CloudTrackInfo::thumbnail(*cardTrackOf(third)), 0);
    EXPECT_EQ(b->coverImageView()->fileId(), albumCover);
    // The card shows the asked track again, so it is the error code 1 that must keep the id at 0,
    // and no longer a mismatch of tracks.
    b->setExtInfo(third);
    b->reqThumbnailsByTrackIdResponse(cardTrackOf(third), 1, 0, blue);
    EXPECT_EQ(CloudTrackInfo::thumbnail(*cardTrackOf(third)), 0) << "an error code keeps the placeholder";
    // Lets the held reply go, so that no request is left waiting when the fixture is torn down.
    server.releaseHeld();
}

// Addresses are looked up through the shared queue: one lookup at a time however many cards
// ask, one lookup for cards of the same point, and an answer for a point the card no longer
// shows leaves the card alone.
TEST_F(AttachmentCardTest, AddressLookupsAreThrottledAndLateAnswersAreDropped)
{
    // Replaces the real time resumed in SetUp; from here the test moves the queue's waiting times
    // with advance().
    platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
    struct Lookup
    {
        double latitude, longitude;
        std::function<void(const std::optional<QString> &)> done;
    };
    QList<Lookup> lookups;
    // The fake geocoder records the question and keeps its callback, so a lookup stays unanswered
    // until the test calls `done`.
    InterestPointAddressQueue::sharedQueue().setGeocoder(
        [&](double latitude, double longitude, std::function<void(const std::optional<QString> &)> done) {
            lookups.append({latitude, longitude, std::move(done)});
        });
    auto summit = cardPointAt("主峰", 40.0395, 115.4731);
    auto lake = cardPointAt("湖边", 39.9, 116.3);
    auto pass = cardPointAt("垭口", 39.8, 116.1);
    DynamicTypeView *a = makeCard(0);
    DynamicTypeView *b = makeCard(1);
    DynamicTypeView *c = makeCard(2);
    a->setExtInfo(cardPostOf(summit));
    b->setExtInfo(cardPostOf(summit));
    c->setExtInfo(cardPostOf(lake));
    EXPECT_EQ(cardLineText(a->button1()), QString()) << "the pin without text while the address is out";
    EXPECT_FALSE(a->button1()->icon().isNull());
    platform::Clock::advance(0.1);
    // Three cards ask about two points, yet one lookup has started.
    ASSERT_EQ(lookups.size(), 1);
    platform::Clock::advance(5);
    EXPECT_EQ(lookups.size(), 1) << "the next lookup waits for the answer";

    c->setExtInfo(cardPostOf(pass)); // the lake's answer will come for a card that moved on
    // Taking the entry out empties the list, so a lookup found there later must be a new one.
    lookups.takeFirst().done(QStringLiteral("北京市门头沟区灵山"));
    platform::Clock::advance(0.1);
    EXPECT_EQ(summit->locationInfo(), QStringLiteral("北京市门头沟区灵山"));
    EXPECT_EQ(cardLineText(a->button1()), QStringLiteral(" 北京市门头沟区灵山"));
    EXPECT_EQ(cardLineText(b->button1()), QStringLiteral(" 北京市门头沟区灵山")) << "one lookup for both cards";
    EXPECT_TRUE(lookups.isEmpty()) << "at most one lookup a second";
    // The pause counts from the answer: the first lookup began over five seconds ago, yet none
    // followed 0.1 s after its answer, and one does after another second.
    platform::Clock::advance(1.0);
    ASSERT_EQ(lookups.size(), 1);
    // The lake keeps its turn in the queue although no card shows it any more, so this answer is
    // the lake's and the pass comes next.
    lookups.takeFirst().done(QStringLiteral("颐和园昆明湖"));
    platform::Clock::advance(0.1);
    EXPECT_EQ(lake->locationInfo(), QStringLiteral("颐和园昆明湖")) << "the point keeps what was found";
    EXPECT_EQ(cardLineText(c->button1()), QString()) << "the card shows the pass now";
    platform::Clock::advance(1.0);
    ASSERT_EQ(lookups.size(), 1);
    // An empty optional is how the geocoder reports a failed lookup.
    lookups.takeFirst().done(std::nullopt);
    platform::Clock::advance(0.1);
    EXPECT_EQ(cardLineText(c->button1()), QString()) << "a failure leaves the line without text";

    // Another card of the found point shows the address at once and asks nothing.
    DynamicTypeView *d = makeCard(3);
    d->setExtInfo(cardPostOf(summit));
    EXPECT_EQ(cardLineText(d->button1()), QStringLiteral(" 北京市门头沟区灵山"));
    // Two seconds exceed the pause between lookups, so a question from the new card would have
    // shown up by now.
    platform::Clock::advance(2.0);
    EXPECT_TRUE(lookups.isEmpty());
    // The failed point asks again when it is filled again.
    c->setExtInfo(cardPostOf(pass));
    platform::Clock::advance(1.0);
    EXPECT_EQ(lookups.size(), 1);
    // The queue is shared and outlives this test, while the geocoder refers to the local
    // `lookups`; it has to be taken out before that list goes.
    InterestPointAddressQueue::sharedQueue().setGeocoder({});
}
