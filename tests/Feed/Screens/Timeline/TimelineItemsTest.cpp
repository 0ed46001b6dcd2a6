/*
 * Checks how one server element becomes a time-line record, and how that record supplies title,
 * logo, day text and row frames. The helpers below build elements of kind 0 (outing), 1 (track)
 * and 2 (album), and the tests read them back through the getters and layouts. Title and layout
 * are made on first use and then kept by the record, so the first width asked for decides. The
 * picture test feeds the same frames into painted rows. The last two tests send the user-activity
 * request to a routed local reply and wait for its completion, which arrives later than the call.
 */
#include "Feed/Services/Model/FeedServiceFixture.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Feed/Services/Network/DynamicHttpHelper.h"
#include "Feed/Services/Timeline/DynamciTimelineLayout.h"
#include "Feed/Screens/Timeline/DynamicTrackCell.h"
#include "Feed/Services/Timeline/UserDymanicInfo.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

using testing_support::HttpRequestRecord;

namespace {

// Wraps a body the way the reply carries it: the kind is a plain number in the outer map, while
// the body is JSON text that has to be parsed a second time. That is why a bad body can still
// arrive with a usable kind.
QVariantMap timelineElement(int type, const QVariantMap &body)
{
    return {{QStringLiteral("dymanicType"), type},
            {QStringLiteral("dymanicData"), QString::fromUtf8(QJsonDocument::fromVariant(body).toJson())}};
}

// A sportId other than 0 turns the same kind 1 record into a sport row, with its own logo and
// layout.
UserDymanicInfoPtr timelineTrack(const QString &name, qint64 sportId = 0)
{
    auto info = UserDymanicInfo::initWithDictionary(timelineElement(
        1, {{QStringLiteral("name"), name}, {QStringLiteral("trackTypeId"), 2}, {QStringLiteral("totalMileage"), 23400},
            {QStringLiteral("thumbnail"), 0}, {QStringLiteral("recordTime"), 1709600000000LL},
            {QStringLiteral("startPosName"), QStringLiteral("北京市海淀区香山公园东门")},
            {QStringLiteral("timeUsed"), 9000}}));
    // Set on the finished record because the body above carries no sport id. It must happen before
    // the first title or layout is asked for, as those are kept once made.
    info->track()->setSportId(sportId);
    return info;
}

UserDymanicInfoPtr timelineOuting(const QString &name)
{
    return UserDymanicInfo::initWithDictionary(timelineElement(
        0, {{QStringLiteral("outingName"), name}, {QStringLiteral("startAddress"), QStringLiteral("北京-海淀")},
            {QStringLiteral("destination"), QStringLiteral("香山,八大处")},
            {QStringLiteral("issueTime"), 1709600000000LL}}));
}

UserDymanicInfoPtr timelineAlbum(const QString &name)
{
    // createTime is in seconds here, while the track and outing bodies give milliseconds;
    // timeString() has to cope with both.
    return UserDymanicInfo::initWithDictionary(timelineElement(
        2, {{QStringLiteral("name"), name}, {QStringLiteral("trackCount"), 6}, {QStringLiteral("privacy"), 1},
            {QStringLiteral("createTime"), 1709600000}}));
}

// 37 characters, more than the 21 a title keeps at width 375, so it fills its lines and pushes
// down whatever stands below it.
QString longTitle() { return QStringLiteral("从香山到八大处再到植物园的秋日长线穿越，一路红叶与溪谷相伴，日落前回到起点"); }

} // namespace

using TimelineItems = PendariTest;

// n = (2 × (W − 190) − 50) / 15: 14, 21 and 26 characters at the three phone widths; a title
// of n characters is whole, one more is cut to n followed by "...".
TEST_F(TimelineItems, TitlesAreCutAtTheCharactersTwoLinesHold)
{
    struct Case
    {
        double width;
        int limit;
    };
    // The division drops its fraction: at 375 it is (2 × 185 − 50) / 15 = 320 / 15 = 21.3, so 21;
    // at 414 it is 398 / 15 = 26.5, so 26.
    for (const Case c : {Case{320, 14}, Case{375, 21}, Case{414, 26}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(UserDymanicInfo::titleCharacterLimit(c.width), c.limit);
        const QString exact(c.limit, QChar(u'山'));
        EXPECT_EQ(UserDymanicInfo::titleForShow(exact, c.width), exact);
        // One character over the limit is replaced by three dots, so the shown text is longer than
        // the limit itself: 14 characters become 14 + 3.
        EXPECT_EQ(UserDymanicInfo::titleForShow(exact + QStringLiteral("峰"), c.width), exact + QStringLiteral("..."));
    }
    // A cut never splits a character made of two UTF-16 units.
    const QString pairs = QString(13, QChar(u'a')) + QStringLiteral("🏔🏔");
    // The text has 13 + 2 × 2 = 17 units and the limit at 320 is 14. Unit 14 is the first half of
    // the first mountain, so the cut moves back to 13 and drops both mountains whole.
    EXPECT_EQ(UserDymanicInfo::titleForShow(pairs, 320), QString(13, QChar(u'a')) + QStringLiteral("..."));
}

TEST_F(TimelineItems, ItemsOfEachKind)
{
    struct Case
    {
        UserDymanicInfoPtr item;
        QString title;
        // Optional so that it compares directly with logo(), which is empty for a kind without a
        // mark.
        std::optional<IconId> logo;
        bool privacy;
        const char *why;
    };
    const QList<Case> cases = {
        {timelineOuting(QStringLiteral("香山红叶")), QStringLiteral("香山红叶"), IconId::TimelineOutingMark, false, "outing"},
        {timelineTrack(QStringLiteral("夜骑")), QStringLiteral("夜骑"), IconId::TimelineTrackMark, false, "track"},
        {timelineTrack(QStringLiteral("晨跑"), 3), QStringLiteral("晨跑"), IconId::TimelineSportMark, false, "sport record"},
        {timelineAlbum(QStringLiteral("秋天")), QStringLiteral("秋天"), IconId::TimelineAlbumMark, true, "private album"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.item->title(), c.title);
        EXPECT_EQ(c.item->logo(), c.logo);
        EXPECT_EQ(c.item->isPrivacy(), c.privacy);
        // Held by reference, since the check on the second width compares addresses and a copy
        // would make it fail.
        const UserDymanicTitle &title = c.item->attributedTitle(375);
        // The title ends in one blank, which keeps the text apart from the logo drawn after it.
        EXPECT_EQ(title.text.string(), c.title + QLatin1Char(' '));
        EXPECT_EQ(title.logo, c.logo);
        // Built once: a later width changes nothing.
        EXPECT_EQ(&c.item->attributedTitle(320), &title);
        EXPECT_TRUE(c.item->timeString());
    }

    // Another kind has nothing but the plain row height.
    const auto other = UserDymanicInfo::initWithDictionary(timelineElement(7, {{QStringLiteral("name"), QStringLiteral("x")}}));
    // Kind 7 fills none of the body alternatives, so each getter has to answer without a track,
    // outing or album to read from.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(other->dynamicBody));
    EXPECT_TRUE(other->title().isEmpty());
    EXPECT_FALSE(other->logo());
    EXPECT_FALSE(other->timeString());
    EXPECT_EQ(other->cellHeight(375), 44);

    // A body that is no JSON still makes the record of its kind.
    const auto broken = UserDymanicInfo::initWithDictionary(
        {{QStringLiteral("dymanicType"), 1}, {QStringLiteral("dymanicData"), QStringLiteral("{not json")}});
    // Stops the test here if no track was made, because title() is only of interest on a record
    // that has its body.
    ASSERT_TRUE(broken->track());
    EXPECT_TRUE(broken->title().isEmpty());
    const auto missing = UserDymanicInfo::initWithDictionary({{QStringLiteral("dymanicType"), 2}});
    // With no body text at all, the kind alone still creates the album.
    EXPECT_TRUE(missing->album());
}

// Stores the same moment once as about 1.7 × 10^12 milliseconds and once as about 1.7 × 10^9
// seconds. Both must give the same day; a seconds value read as milliseconds would land in January
// 1970.
TEST_F(TimelineItems, DayTextIsTheSameForMillisecondsAndSeconds)
{
    // Local time in the middle of the morning, so the expected day does not depend on the time
    // zone of the machine.
    const QDateTime when(QDate(2024, 3, 5), QTime(9, 30));
    const auto inMs = timelineTrack(QStringLiteral("a"));
    CloudTrackInfo::setRecordTime(*inMs->track(), when.toMSecsSinceEpoch());
    const auto inSeconds = timelineTrack(QStringLiteral("b"));
    CloudTrackInfo::setRecordTime(*inSeconds->track(), when.toSecsSinceEpoch());
    const std::optional<AttributedText> a = inMs->timeString();
    const std::optional<AttributedText> b = inSeconds->timeString();
    // Both are dereferenced below, so an empty one has to end the test first.
    ASSERT_TRUE(a && b);
    // Written as two parts because they are two runs: the day in 20 pixels, then the month in 10,
    // neither with a leading zero.
    EXPECT_EQ(a->string(), QStringLiteral("5") + QStringLiteral("3月"));
    EXPECT_EQ(b->string(), a->string());
    // Guards the indexing of runs[0] and runs[1].
    ASSERT_EQ(a->runs.size(), 2);
    EXPECT_EQ(a->runs[0].font.pixelSize(), 20);
    EXPECT_EQ(a->runs[1].font.pixelSize(), 10);
    EXPECT_EQ(a->runs[0].color, Palette::color(PaletteRole::Text));
}

// The worked example and the rows' rules at W = 375: the track's rows end at the cover's
// bottom until a long title pushes them down; the outing is never below 100; the album is 100.
TEST_F(TimelineItems, LayoutsOfTheRows)
{
    const double W = 375;
    const auto shortTrack = timelineTrack(QStringLiteral("夜骑"));
    // The layout is reached by reference, so the record stays in a named variable for as long as
    // the layout is used.
    const DynamciTrackLayout &track = shortTrack->trackLayout(W);
    const QRectF title = track.titleFrame();
    // The columns add up across the row: time from 15 to 60, cover from 60 to 180, a gap of 5,
    // then texts from 185 to 370. The text width is W − 190 = 185, the same 190 as in the title
    // limit.
    EXPECT_EQ(track.timeFrame(), QRectF(15, 10, 45, 20));
    EXPECT_EQ(track.coverFrame(), QRectF(60, 10, 120, 80));
    EXPECT_EQ(title.topLeft(), QPointF(185, 5));
    // A one-line title ends above 48, so the rows below keep their fixed places.
    EXPECT_LT(title.bottom(), 48);
    // Three rows of 14 points: 48, 62 and 76, the last ending at 90. That is the cover's bottom,
    // 10 + 80, and 10 points of margin make the height 100.
    EXPECT_EQ(track.typeFrame(), QRectF(185, 48, 185, 14));
    EXPECT_EQ(track.distanceFrame(), QRectF(185, 62, 185, 14));
    EXPECT_EQ(track.useTimeFrame(), QRectF(185, 76, 185, 14));
    EXPECT_EQ(track.cellHeight(), 100);
    EXPECT_EQ(shortTrack->cellHeight(W), 100);
    EXPECT_EQ(track.dymanicInfo(), shortTrack);

    const auto longTrack = timelineTrack(longTitle());
    const DynamciTrackLayout &pushed = longTrack->trackLayout(W);
    EXPECT_GT(pushed.titleFrame().bottom(), 48);
    // Once the title passes 48 the type row starts exactly at its bottom, with no gap added.
    EXPECT_EQ(pushed.typeFrame().top(), pushed.titleFrame().bottom());
    // The expected sum is narrowed to float like the height it is compared with; a fractional
    // title height left in double could differ in its last digits.
    EXPECT_EQ(pushed.cellHeight(), float(std::max(100.0, pushed.useTimeFrame().bottom() + 10)));

    // The same rules are checked with a title that leaves the rows in place and with one that
    // pushes them.
    for (const QString &name : {QStringLiteral("香山"), longTitle()}) {
        SCOPED_TRACE(name.toStdString());
        const auto outing = timelineOuting(name);
        const DynamciOutingLayout &layout = outing->outingLayout(W);
        const double h = layout.distanceFrame().height();
        EXPECT_GT(h, 0);
        // The route text grows upwards from 75: with a short title its bottom stays at 75 whatever
        // its height h. A longer title wins as soon as its bottom + 2 is below 75 − h, and the
        // text then hangs from the title.
        EXPECT_EQ(layout.distanceFrame().top(), std::max(75 - h, layout.titleFrame().bottom() + 2));
        EXPECT_EQ(layout.startTimeFrame(), QRectF(185, layout.distanceFrame().bottom(), 185, 20));
        // In the unpushed case the start time runs from 75 to 95, so the height is 95 + 10 = 105,
        // already over the minimum.
        EXPECT_EQ(layout.cellHeight(), float(std::max(100.0, layout.startTimeFrame().bottom() + 10)));
        EXPECT_GE(layout.cellHeight(), 100);
    }

    for (const QString &name : {QStringLiteral("秋"), longTitle()}) {
        const auto item = timelineAlbum(name);
        const DynamciAlubmLayout &album = item->albumLayout(W);
        // The count keeps its place for both titles, unlike the track and outing rows. It ends at
        // 75 + 15 = 90, which with the margin of 10 gives the fixed height of 100.
        EXPECT_EQ(album.countFrame(), QRectF(185, 75, 185, 15));
        EXPECT_EQ(album.cellHeight(), 100);
    }

    // A sport row is as high as its texts, its cover 10 points inside it, no minimum.
    const auto sport = timelineTrack(QStringLiteral("晨跑"), 3);
    const DynamciSportLayout &run = sport->sportLayout(W);
    EXPECT_EQ(run.useTimeFrame().top(), run.titleFrame().bottom() + 10);
    // Time and calories share one line, and the next check keeps them from overlapping.
    EXPECT_EQ(run.useCalorieFrame().top(), run.useTimeFrame().top());
    EXPECT_LE(run.useTimeFrame().right(), run.useCalorieFrame().left());
    EXPECT_EQ(run.startLocationFrame().top(), run.useTimeFrame().bottom());
    EXPECT_EQ(run.cellHeight(), float(run.startLocationFrame().bottom() + 10));
    EXPECT_LT(run.cellHeight(), 100);
    // The cover follows the row, not the other way round: 10 points are left above and below, so a
    // row of 90 would have a cover of 70.
    EXPECT_EQ(run.coverFrame(), QRectF(60, 10, 120, run.cellHeight() - 20));
    // Placed 10 points in from the cover's top left corner at (60, 10).
    EXPECT_EQ(run.typeFrame(), QRectF(70, 20, 30, 30));
    // The texts stand beside the cover, never over it.
    EXPECT_GE(run.titleFrame().left(), run.coverFrame().right());
    // cellHeight() has to pick the sport layout here although the record is of the track kind; the
    // sport id decides.
    EXPECT_EQ(sport->cellHeight(W), run.cellHeight());
}

// A layout can lead back to its record through dymanicInfo(). If it did so with an owning pointer,
// record and layout would keep each other alive and neither would be released.
TEST_F(TimelineItems, LayoutsAreMadeOnceAndDoNotKeepTheirItem)
{
    auto item = timelineTrack(QStringLiteral("夜骑"));
    const DynamciTrackLayout *first = &item->trackLayout(375);
    // Asking with 320 returns the layout made for 375. Code that needs another width has to start
    // from a new record.
    EXPECT_EQ(&item->trackLayout(320), first);
    EXPECT_EQ(first->screenWidth(), 375);
    // The weak pointer watches the record without owning it, so after reset() it is expired only
    // if the layout holds no ownership. The raw pointer above must not be used from then on.
    std::weak_ptr<UserDymanicInfo> weak = item;
    item.reset();
    EXPECT_TRUE(weak.expired());
}

namespace {

// What a time-line row of each kind shows at its layout's frames; the track kind is its own
// row, the others are drawn from their frames here, as their rows of the feed screens will.
class TimelineFramesPicture : public QWidget
{
public:
    // texts and frames belong together by position. The layout is not copied, so the caller keeps
    // it and its record alive until the picture is drawn.
    TimelineFramesPicture(const UserDymanicInfoPtr &item, const DynamciTimelineLayout &layout, QStringList texts,
                          QList<QRectF> frames)
        : m_item(item), m_layout(layout), m_texts(std::move(texts)), m_frames(std::move(frames))
    {
        // Takes the full height from the layout, so a frame reaching past the row's bottom would
        // be visibly cut off in the picture.
        resize(375, int(layout.cellHeight()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.fillRect(m_layout.coverFrame(), Palette::color(PaletteRole::Paper));
        if (const auto day = m_item->timeString()) {
            double x = m_layout.timeFrame().left();
            // Each run has its own font, so x moves on by the width measured in that font; one
            // width for the whole text would misplace the month.
            for (const TextRun &run : day->runs) {
                p.setFont(run.font);
                p.setPen(run.color.value_or(Qt::black));
                // Drawing at a point puts the baseline there, not the top of the text, hence a
                // place just above the frame's bottom.
                p.drawText(QPointF(x, m_layout.timeFrame().bottom() - 2), run.text);
                x += QFontMetricsF(run.font).horizontalAdvance(run.text);
            }
        }
        const UserDymanicTitle &title = m_item->attributedTitle(375);
        // value(0) gives a default run if the title has none, where indexing would fail.
        p.setFont(title.text.runs.value(0).font);
        p.setPen(Palette::color(PaletteRole::Text));
        QRectF drawn;
        // Qt reports the area the wrapped text really took in drawn, which is usually smaller than
        // the frame. The logo is placed from it, so the text must be drawn first.
        p.drawText(m_layout.titleFrame(), Qt::TextWordWrap, title.text.string(), &drawn);
        if (title.logo)
            p.drawImage(QRectF(drawn.right() + 2, drawn.bottom() - 16, 15, 15), Icons::image(*title.logo, 15));
        // Returns to the default font, otherwise the remaining texts would take over the title's.
        p.setFont(QFont());
        for (qsizetype i = 0; i < m_frames.size(); ++i) {
            p.setPen(Palette::color(PaletteRole::TertiaryText));
            // A frame without a text gets an empty string from value(i), and its outline is still
            // drawn, so the place stays visible.
            p.drawText(m_frames[i], Qt::TextWordWrap, m_texts.value(i));
            p.setPen(Palette::color(PaletteRole::Separator));
            p.drawRect(m_frames[i]);
        }
    }

private:
    UserDymanicInfoPtr m_item;
    // A reference to the caller's layout, not a copy.
    const DynamciTimelineLayout &m_layout;
    QStringList m_texts;
    QList<QRectF> m_frames;
};

} // namespace

TEST_F(TimelineItems, Pictures)
{
    const auto track = timelineTrack(QStringLiteral("周末香山夜骑"));
    DynamicTrackCell cell;
    cell.setUserDymanicInfo(track);
    cell.resize(375, int(track->cellHeight()));
    // trackLayout() without a width returns the layout already made for this record. Only the
    // corner and height are compared, so the label's width may differ from the frame's.
    EXPECT_EQ(cell.titleLabel()->geometry().topLeft(), track->trackLayout().titleFrame().toRect().topLeft());
    EXPECT_EQ(cell.titleLabel()->height(), track->trackLayout().titleFrame().toRect().height());
    EXPECT_EQ(cell.typeButton()->text(), track->track()->trackTypeName());
    EXPECT_EQ(cell.distanceButton()->geometry(), track->trackLayout().distanceFrame().toRect());
    EXPECT_FALSE(cell.timeLabel()->text().isEmpty());
    // Only a non-empty result is required; the picture itself is not compared with a stored one.
    EXPECT_FALSE(testing_support::renderToPng(cell, QStringLiteral("Feed/DynamicTrackCell")).isEmpty());

    const auto outing = timelineOuting(QStringLiteral("香山红叶季，一起走"));
    const DynamciOutingLayout &o = outing->outingLayout(375);
    TimelineFramesPicture outingPicture(outing, o, {DynamciOutingLayout::routeText(*outing), QStringLiteral("3月5日 08:00")},
                                        {o.distanceFrame(), o.startTimeFrame()});
    EXPECT_FALSE(testing_support::renderToPng(outingPicture, QStringLiteral("Feed/TimelineItem-outing")).isEmpty());

    const auto sport = timelineTrack(QStringLiteral("晨跑五公里"), 3);
    const DynamciSportLayout &s = sport->sportLayout(375);
    // The first text is empty because the type frame holds an icon, so just its outline appears.
    TimelineFramesPicture sportPicture(sport, s, {QString(), QStringLiteral("00:32:10"), QStringLiteral("320千卡"),
                                                  sport->track()->startPosName()},
                                       {s.typeFrame(), s.useTimeFrame(), s.useCalorieFrame(), s.startLocationFrame()});
    EXPECT_FALSE(testing_support::renderToPng(sportPicture, QStringLiteral("Feed/TimelineItem-sport")).isEmpty());

    const auto album = timelineAlbum(QStringLiteral("秋天的山"));
    const DynamciAlubmLayout &a = album->albumLayout(375);
    TimelineFramesPicture albumPicture(album, a, {QStringLiteral("6条轨迹")}, {a.countFrame()});
    EXPECT_FALSE(testing_support::renderToPng(albumPicture, QStringLiteral("Feed/TimelineItem-album")).isEmpty());
}

// ---- the user-activity request

using TimelineRequest = FeedServiceTest;

// The reply lists kinds 2, 0 and 1, an order that no sorting by kind would give, so the checks
// below notice any reordering.
TEST_F(TimelineRequest, ItemsComeInReplyOrderWithThePageAsked)
{
    http().routeJson("*", QStringLiteral("/customerDynamic"),
                     QVariantMap{{QStringLiteral("errCode"), 0},
                                 {QStringLiteral("userDynamics"),
                                  QVariantList{timelineElement(2, {{QStringLiteral("name"), QStringLiteral("秋")}}),
                                               timelineElement(0, {{QStringLiteral("outingName"), QStringLiteral("山")}}),
                                               timelineElement(1, {{QStringLiteral("name"), QStringLiteral("骑")}})}}});
    std::optional<QList<UserDymanicInfoPtr>> items;
    quint64 page = 0;
    bool done = false;
    // The id is 2^32 + 1. Cut to 32 bits it would become 1, and the parameter check at the end
    // would fail.
    DynamicHttpHelper::dynamicCustomerDynamic(4294967297LL, 3, 20,
                                              [&](qint32 code, const QString &, quint64 pageIndex, const auto &list) {
                                                  EXPECT_EQ(code, 0);
                                                  page = pageIndex;
                                                  items = list;
                                                  done = true;
                                              });
    // The completion writes to locals of this test, so the test has to wait for it before reading
    // them or returning.
    ASSERT_TRUE(testing_support::waitUntil([&] { return done; }));
    EXPECT_EQ(page, 3u);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 3);
    EXPECT_EQ((*items)[0]->type, 2u);
    EXPECT_EQ((*items)[1]->title(), QStringLiteral("山"));
    EXPECT_EQ((*items)[2]->title(), QStringLiteral("骑"));
    const QList<HttpRequestRecord> sent = http().requestsTo(QStringLiteral("/customerDynamic"));
    // Exactly one request, which also makes sent[0] valid for the parameter checks.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].parameter(QStringLiteral("customerId")), QStringLiteral("4294967297"));
    EXPECT_EQ(sent[0].parameter(QStringLiteral("currPageIndex")), QStringLiteral("3"));
    EXPECT_EQ(sent[0].parameter(QStringLiteral("pageSize")), QStringLiteral("20"));
}

TEST_F(TimelineRequest, EmptyErrorAndNoReply)
{
    http().routeJson("*", QStringLiteral("/customerDynamic"),
                     QVariantMap{{QStringLiteral("errCode"), 31}, {QStringLiteral("errMsg"), QStringLiteral("用户不存在")},
                                 {QStringLiteral("userDynamics"), QVariantList{}}});
    struct Answer
    {
        // Starts at 1, a code that none of the cases below expects, so an untouched answer cannot
        // pass for a real one.
        qint32 code = 1;
        QString text;
        std::optional<QList<UserDymanicInfoPtr>> items;
        bool done = false;
    };
    // Sends one request and blocks until its completion has filled the answer; false means that it
    // did not come in time.
    const auto ask = [](Answer &answer) {
        DynamicHttpHelper::dynamicCustomerDynamic(8, 1, 20, [&answer](qint32 code, const QString &text, quint64,
                                                                      const auto &list) {
            answer = {code, text, list, true};
        });
        return testing_support::waitUntil([&answer] { return answer.done; });
    };
    Answer refused;
    ASSERT_TRUE(ask(refused));
    EXPECT_EQ(refused.code, 31);
    EXPECT_EQ(refused.text, QStringLiteral("用户不存在"));
    // The reply did contain an empty list, yet an error code leaves the items unset. Callers can
    // so tell a refusal from a user without activity.
    EXPECT_FALSE(refused.items);

    // Sent without a completion too.
    DynamicHttpHelper::dynamicCustomerDynamic(8, 2, 20, {});
    // Two requests: the refused one and this one. With no completion to wait for, the count is the
    // only sign that it was sent.
    ASSERT_TRUE(testing_support::waitUntil([&] { return http().requestsTo(QStringLiteral("/customerDynamic")).size() == 2; }));

    // Set only after the second request has been seen, so the earlier requests are still answered
    // by the JSON route.
    http().route("*", QStringLiteral("/customerDynamic"),
                 [](const HttpRequestRecord &) { return testing_support::HttpResponse::text("", "text/plain", 503); });
    Answer lost;
    ASSERT_TRUE(ask(lost));
    // A 503 without a usable body is reported with the client's own code and no text, not with the
    // HTTP status.
    EXPECT_EQ(lost.code, -10000);
    EXPECT_TRUE(lost.text.isEmpty());
    EXPECT_FALSE(lost.items);
}
