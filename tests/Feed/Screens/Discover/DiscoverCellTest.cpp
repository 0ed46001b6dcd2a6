/*
 * Checks the discover feed's card cell, the logic behind its layout and texts, and the menu bar
 * with its three entries. Items start as dictionaries in the server's form, become FoundInfo
 * objects and are handed to a cell, whose labels, frames and button states are then read back.
 * Taps are simulated mouse clicks, and recording delegates collect what they report. The logic
 * tests need no widgets, while the cell tests share a fixture that starts a loopback server and
 * stores its address before the cell exists. The picture ids in the dictionaries match files on
 * that server once servePictures has run, so a test that waits for pictures has to call it first.
 */
#include "Core/Network/NetworkTestFixture.h"

#include "Feed/Screens/Discover/DiscoverActionButton.h"
#include "Feed/Screens/Discover/DiscoverTableViewCell.h"
#include "Feed/Logic/Discover/DiscoverTableViewCellLogic.h"
#include "Feed/Screens/Discover/NewDiscoverMenuView.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Dates/LocalCalendar.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Buttons/TouchButton.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Services/Model/FoundInfo.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ImageView.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QBuffer>
#include <QJsonDocument>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using testing_support::HttpRequestRecord;
using testing_support::waitUntil;
using Logic = DiscoverTableViewCellLogic;

namespace {

// The width that items are parsed for and the fixture's cell is laid out for. Many expected
// numbers hang on it: the card is 375 - 16 = 359 wide and the cover is half of that, 179.5 high.
constexpr double kDiscoverScreen = 375;

// The kind-specific part of an item travels as a JSON string inside the dictionary and not as a
// nested map, so the builders below pass it through here.
QString discoverJson(const QVariantMap &map)
{
    return QString::fromUtf8(QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact));
}

qint64 discoverMs(const QDateTime &time)
{
    return time.toMSecsSinceEpoch();
}

// Local wall-clock time of a day, as the outing's dates are counted.
QDateTime discoverLocal(int year, int month, int day, int hour, int minute)
{
    // Counts seconds from the start of the day, so 7:30 becomes 7 * 3600 + 30 * 60 = 27000 seconds
    // after it.
    return LocalCalendar::startOfDay(QDate(year, month, day)).addSecs(hour * 3600 + minute * 60);
}

// Builds an outing whose state, head count, limit and fee drive the badge and the price tag.
// Source 0 gives the publisher a numeric user id and the head a file id; another source gives a
// string id and a picture URL, which the head tap test relies on. The tests pass 2 for insurance
// when they want the insurance mark.
QVariantMap discoverOutingDict(int state, int joined, int limit, const QString &fee, int insurance = 0, int source = 0)
{
    QVariantMap initiator{{"userId", source == 0 ? QVariant(5001) : QVariant("qb-778")},
                          {"nickName", "山野老王"},
                          {"gender", 1},
                          {"sourceType", source}};
    // The dates run from 1 May to 3 May 2026, which the card is expected to write as "2026-05-01
    // 3天".
    QVariantMap outing{{"outingId", 9001},
                       {"outingName", "箭扣长城穿越"},
                       {"state", state},
                       {"sourceType", source},
                       {"startTime", discoverMs(discoverLocal(2026, 5, 1, 7, 30))},
                       {"endTime", discoverMs(discoverLocal(2026, 5, 3, 18, 0))},
                       {"maxJoinNum", limit},
                       {"currentJoinNum", joined},
                       {"cost", fee},
                       {"isInsurance", insurance},
                       {"initiatorInfo", initiator}};
    // An "isPraised" of 1 stands for not praised and 2 for praised, as the track builder below
    // spells out. The time is taken relative to the test clock, so the item is three hours old
    // whenever the test runs.
    return {{"type", 0},
            {"title", "箭扣长城穿越 · 五一三天两晚"},
            {"titlePicUrl", source == 0 ? QStringLiteral("1201") : QStringLiteral("http://127.0.0.1:1/a.png")},
            {"contentPicId", 1101},
            {"contentText", "从西栅子出发，经鹰飞倒仰到慕田峪，全程约 12 公里。"},
            {"time", discoverMs(platform::Clock::now().addSecs(-3 * 3600))},
            {"isPraised", 1},
            {"typeInfo", discoverJson({{"praiseNum", 36}, {"commentNum", 12}, {"outingInfo", outing}})}};
}

// The praise count goes to the left button and the download count to the right one. The level
// shows up in the title as " Lv7 ".
QVariantMap discoverTrackDict(bool praised = false)
{
    return {{"type", 1},
            {"title", "香山红叶环线"},
            {"titlePicUrl", "1202"},
            {"contentPicId", 1102},
            {"contentText", "秋天最好的一条线，红叶正当时。"},
            {"time", discoverMs(platform::Clock::now().addDays(-1))},
            {"level", 7},
            {"isPraised", praised ? 2 : 1},
            {"typeInfo", discoverJson({{"praiseNum", 128}, {"downNum", 54}, {"trackAuthorId", 6002}, {"trackId", 880}})}};
}

// Carries a view count where the other kinds have praises, and no publisher or author, so a tap on
// its head has no id to report.
QVariantMap discoverMallDict()
{
    return {{"type", 2},
            {"title", "轻量化登山杖 碳纤维三节"},
            {"titlePicUrl", "1203"},
            {"contentPicId", 1103},
            {"contentText", "每支仅重 190 克，双快锁，附赠泥托和雪托。"},
            {"time", discoverMs(platform::Clock::now().addDays(-5))},
            {"isPraised", 2},
            {"typeInfo", discoverJson({{"browseNum", 2048}, {"commentNum", 17}, {"url", "https://shop.example/1"}})}};
}

// Parses for the same width as the fixture's cell; a test that needs a cell of another width must
// not assume that these items were prepared for it.
FoundInfoPtr discoverItem(const QVariantMap &dict)
{
    return FoundInfo::initWithDict(dict, kDiscoverScreen);
}

// A picture as the file server gives it: a sky over two ranges of hills, tinted per file.
QByteArray discoverPicture(const QColor &sky, QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, sky);
    gradient.setColorAt(1, sky.lighter(160));
    p.fillRect(image.rect(), gradient);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(92, 124, 98));
    // Both ellipses reach past the image and are clipped by it, so just their upper arcs show as
    // hills. At 718 by 359 this one starts at x = -143.6 and y = 197.45 and runs on below the
    // bottom edge.
    p.drawEllipse(QRectF(-size.width() * 0.2, size.height() * 0.55, size.width() * 0.9, size.height()));
    p.setBrush(QColor(58, 92, 70));
    p.drawEllipse(QRectF(size.width() * 0.35, size.height() * 0.65, size.width() * 0.9, size.height()));
    // Painting has to end before the image is encoded, because the painter is still active on it
    // until then.
    p.end();
    QByteArray data;
    // The buffer writes straight into data, so the array holds the whole PNG once save returns.
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// Keeps the reports in the order they came. Numeric and string user ids go to separate lists, so a
// test can tell which callback the cell chose and not just which id it sent.
struct RecordedTaps : DiscoverTableViewCellDelegate
{
    QList<qint64> operates;
    QList<qint64> userIds;
    QStringList userIdStrings;
    void operateBtnClickWithType(DiscoverTableViewCell *, qint64 type) override { operates << type; }
    void headViewClickWithUserId(DiscoverTableViewCell *, qint64 userId) override { userIds << userId; }
    void quilboHeadViewClickWithUserIdString(DiscoverTableViewCell *, const QString &userId) override
    {
        userIdStrings << userId;
    }
};

struct RecordedMenu : NewDiscoverMenuViewDelegate
{
    QList<quint64> indexes;
    void didSelectedAtIndex(NewDiscoverMenuView *, quint64 index) override { indexes << index; }
};

// Clicks the centre unless a point is given. QPoint(0, 0) counts as null in Qt, so asking for the
// top left corner also clicks the centre.
void discoverClick(QWidget *widget, QPoint at = {})
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
}

} // namespace

// In these cases fullness matters in state 0 alone: 20 of 20 turns green into yellow with its own
// text, while a started outing with 20 of 20 stays red and keeps its state's name.
TEST(DiscoverCellLogicTest, BadgeFollowsStateAndFullness)
{
    struct Case
    {
        int state, joined, limit;
        Logic::BadgeKind kind;
        const char *text; // null: the state's own name
        const char *why;
    };
    const Case cases[] = {
        {0, 3, 20, Logic::BadgeKind::Green, nullptr, "recruiting with room"},
        {0, 20, 20, Logic::BadgeKind::Yellow, "已满员", "recruiting and full"},
        {1, 20, 20, Logic::BadgeKind::Red, nullptr, "started: its own plate, full or not"},
        {2, 3, 20, Logic::BadgeKind::Yellow, nullptr, "filing"},
        {3, 20, 20, Logic::BadgeKind::Gray, nullptr, "sign-up stopped"},
        {6, 1, 20, Logic::BadgeKind::Gray, nullptr, "closed"},
        {7, 1, 20, Logic::BadgeKind::None, "", "a state past the table shows nothing"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        KRActivityBaseInfo outing;
        outing.activityState = qint8(c.state);
        outing.memberJoinedCount = c.joined;
        outing.memberLimit = c.limit;
        const Logic::Badge badge = Logic::badgeForOuting(outing);
        EXPECT_EQ(badge.kind, c.kind);
        // A null text takes the expected name from the state table, so the test follows that table
        // instead of copying it. The empty text of state 7 is a real expectation and must not be
        // turned into null.
        const QString want = c.text ? QString::fromUtf8(c.text)
                                    : KRActivityBaseInfo::nameWithActivityState(qint8(c.state)).value_or(QString());
        EXPECT_EQ(badge.text, want);
    }
}

// A fee that starts with a positive number is wrapped as a price per person, so "120元起" becomes
// "¥120元起/人". Other texts, "0" and "-20" included, pass unchanged, and an empty fee gives no value
// at all, which is how the cell knows to hide the tag.
TEST(DiscoverCellLogicTest, PriceTextAndTagFrame)
{
    struct Case { const char *fee; std::optional<QString> text; const char *why; };
    const Case cases[] = {
        {"", std::nullopt, "no fee hides the tag"},
        {"0", QStringLiteral("0"), "a fee of 0 as it is"},
        {"AA", QStringLiteral("AA"), "a note on the cost"},
        {"免费", QStringLiteral("免费"), "free, in words"},
        {"-20", QStringLiteral("-20"), "not a positive number"},
        {"50", QStringLiteral("¥50/人"), "a price per person"},
        {"120元起", QStringLiteral("¥120元起/人"), "a text that starts with a price"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Logic::priceText(QString::fromUtf8(c.fee)), c.text) << c.why;

    // The tag's frame is counted from the band's own corner and not from the card's. For a text 40
    // wide it is 56 by 18 and sits at x = 359 - 20 - 56 = 283 and y = 55 - 20 - 18 = 17.
    const Logic::Layout l = Logic::layoutForScreenWidth(kDiscoverScreen);
    // 20 points from the band's right edge and from its bottom, 16 wider than the text.
    EXPECT_EQ(Logic::priceTagFrame(l.band, 40), QRectF(359 - 20 - 56, 55 - 20 - 18, 56, 18));
}

// Days come from the calendar dates and not from the hours between them. The first case lasts only
// 24 hours and 20 minutes and the second 64 hours, yet both touch the 1st, 2nd and 3rd and so give
// 3.
TEST(DiscoverCellLogicTest, DatesCountCalendarDaysBothEndsIncluded)
{
    struct Case { QDateTime start, end; int days; const char *why; };
    const Case cases[] = {
        {discoverLocal(2026, 5, 1, 23, 50), discoverLocal(2026, 5, 3, 0, 10), 3, "1st late to 3rd early"},
        {discoverLocal(2026, 5, 1, 6, 0), discoverLocal(2026, 5, 3, 22, 0), 3, "1st early to 3rd late"},
        {discoverLocal(2026, 5, 1, 8, 0), discoverLocal(2026, 5, 1, 17, 0), 1, "one day"},
        {discoverLocal(2026, 4, 30, 8, 0), discoverLocal(2026, 5, 2, 17, 0), 3, "across a month"},
    };
    for (const Case &c : cases) {
        KRActivityBaseInfo outing;
        outing.startTime = c.start;
        outing.endTime = c.end;
        EXPECT_EQ(Logic::datesText(outing),
                  QStringLiteral("%1 %2天").arg(DateUtility::timeDateFormatter(c.start, 3)).arg(c.days))
            << c.why;
    }
    // The loop takes its date text from DateUtility, so a change of format there would go
    // unnoticed; this literal pins the year-month-day form.
    KRActivityBaseInfo outing;
    outing.startTime = discoverLocal(2026, 5, 1, 8, 0);
    EXPECT_TRUE(Logic::datesText(outing).startsWith(QStringLiteral("2026-05-01 ")));
}

// Cards on the discover page's grey ground, the file server on loopback.
class DiscoverCellTest : public PendariTest
{
protected:
    // The order matters: the server has to listen before its URL can be stored, and the base URL
    // is in place before the cell is made, so that picture requests go to the loopback server.
    void SetUp() override
    {
        PendariTest::SetUp();
        platform::Clock::resume(); // the HTTP engine's time-outs run on the real clock
        ServerEnvironment::registerDefaultNetworkSetting();
        // If this fails, SetUp stops here and the test body is skipped. TearDown still runs, which
        // works because resetting an empty page does nothing.
        ASSERT_TRUE(server.listen());
        network_testing::serveDownloadsById(server);
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(server.url(QStringLiteral("/")), kBaseUrlSetting);
        page = std::make_unique<QWidget>();
        // The row height for this width is 322.5, and the cast cuts it to 322 for both the page
        // and the cell.
        page->resize(int(kDiscoverScreen), int(Logic::rowHeight(kDiscoverScreen)));
        page->setAutoFillBackground(true);
        QPalette ground = page->palette();
        ground.setColor(QPalette::Window, QColor(240, 239, 244));
        page->setPalette(ground);
        page->show();
        // The page is the cell's parent and owns it, so this plain pointer is valid only until
        // TearDown resets the page and must not be deleted by a test.
        cell = new DiscoverTableViewCell(DiscoverTableViewCell::kReuseIdentifier, kDiscoverScreen, page.get());
        cell->setBackgroundColor(Qt::transparent);
        cell->setGeometry(0, 0, int(kDiscoverScreen), int(Logic::rowHeight(kDiscoverScreen)));
        cell->show();
        cell->setDelegate(&taps);
    }
    void TearDown() override
    {
        // Destroys the page, and the cell with it, while the server and the recorder still exist.
        // Events already queued then get a turn before the base class tears down its own state.
        page.reset();
        QApplication::processEvents();
        PendariTest::TearDown();
    }

    // File ids count up from the number set, so the covers become 1101 to 1103 and the heads 1201
    // to 1203, in the order outing, track, shop that the dictionaries use. Adding a file in
    // between would shift the later ids. The covers are 718 by 359, twice the card's cover in each
    // direction.
    void servePictures()
    {
        server.setNextFileId(1101);
        server.addFile(discoverPicture(QColor(120, 170, 220), QSize(718, 359)), "image/png");
        server.addFile(discoverPicture(QColor(235, 170, 90), QSize(718, 359)), "image/png");
        server.addFile(discoverPicture(QColor(160, 160, 170), QSize(718, 359)), "image/png");
        server.setNextFileId(1201);
        server.addFile(discoverPicture(QColor(200, 120, 100), QSize(80, 80)), "image/png");
        server.addFile(discoverPicture(QColor(90, 140, 200), QSize(80, 80)), "image/png");
        server.addFile(discoverPicture(QColor(60, 160, 120), QSize(80, 80)), "image/png");
    }

    // Waits for the cover and the head to show their pictures, then writes the card.
    void renderLoaded(const QString &state)
    {
        // A cache key that differs from the placeholder's shows that a loaded picture has replaced
        // it. A time-out here leaves only this helper: the failure is recorded and the picture is
        // not written, but the calling test goes on with its next step.
        ASSERT_TRUE(waitUntil([this] {
            return cell->contentImageView()->image().cacheKey() != cell->contentImageView()->placeholderImage().cacheKey()
                   && !cell->contentImageView()->image().isNull()
                   && cell->headView()->shownImage().cacheKey() != cell->headView()->placeholderImage().cacheKey();
        }));
        QApplication::processEvents();
        testing_support::renderToPng(*page, QStringLiteral("Feed/Discover/DiscoverTableViewCell-") + state);
    }

    testing_support::LoopbackHttpServer server;
    std::unique_ptr<QWidget> page;
    DiscoverTableViewCell *cell = nullptr;
    // The cell holds a pointer to this recorder. Members are destroyed in reverse order, so the
    // recorder would go before the page if TearDown did not release the page first.
    RecordedTaps taps;
};

// One cell shows the three kinds in turn, so each case after the first also proves that parts of
// the previous kind are gone.
TEST_F(DiscoverCellTest, EachKindFillsItsParts)
{
    struct Case
    {
        const char *name;
        QVariantMap dict;
        const char *tag;
        bool band, badge, price;
        qint64 left, right;
        // A left button that is not tappable must let the mouse through to what lies under it,
        // which is checked by its widget attribute.
        bool leftSelected, leftTappable;
        qint64 profileType, gender;
    };
    const Case cases[] = {
        {"outing", discoverOutingDict(0, 8, 20, "50"), "活动", true, true, true, 36, 12, false, true, 0, 1},
        {"track", discoverTrackDict(true), "轨迹", false, false, false, 128, 54, true, true, 0, 0},
        // "isPraised" 2 on a shop item never shows as praised: its left button counts views.
        {"shop", discoverMallDict(), "装备", false, false, false, 2048, 17, false, false, 0, 0},
    };
    servePictures();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const FoundInfoPtr item = discoverItem(c.dict);
        cell->setFoundInfo(item);
        EXPECT_EQ(cell->foundInfo(), item);
        EXPECT_EQ(cell->typeTagBtn()->titleForState(KRButton::Normal), QString::fromUtf8(c.tag));
        EXPECT_EQ(cell->timeLb()->text(), DateUtility::referencedDateDescription(*item->time));
        // The label may cut a long text, so only the first six characters are compared.
        EXPECT_TRUE(cell->textLb()->text().startsWith(item->contentText.left(6)));
        EXPECT_EQ(cell->contentImageView()->fileId(), item->contentPicId);
        // isHidden reads a widget's own flag and not its parent's. The price tag lies inside the
        // band, so hiding the band is not enough for the check on the tag below; the cell has to
        // hide the tag too.
        EXPECT_EQ(cell->activityInfoView()->isHidden(), !c.band);
        EXPECT_EQ(cell->statusIcon()->isHidden(), !c.badge);
        EXPECT_EQ(cell->costLb()->isHidden(), !c.price);
        EXPECT_EQ(cell->leftBtn()->text(), QString::number(c.left));
        EXPECT_EQ(cell->rightBtn()->text(), QString::number(c.right));
        EXPECT_EQ(cell->leftBtn()->isSelected(), c.leftSelected);
        EXPECT_EQ(cell->leftBtn()->testAttribute(Qt::WA_TransparentForMouseEvents), !c.leftTappable);
        EXPECT_EQ(cell->headView()->profileType(), c.profileType);
        EXPECT_EQ(cell->headView()->gender(), c.gender);
        EXPECT_EQ(cell->headView()->imageID(), item->titlePicUrl.toLongLong());
        EXPECT_FALSE(cell->leftBtn()->inProgress());
        renderLoaded(QString::fromUtf8(c.name));
    }
}

// Uses a full outing so that the badge text, the price, the dates and the insurance mark are all
// present, then swaps in items that should change or clear them.
TEST_F(DiscoverCellTest, OutingShowsStatePriceDatesAndInsurance)
{
    const FoundInfoPtr item = discoverItem(discoverOutingDict(0, 20, 20, "50", 2));
    cell->setFoundInfo(item);
    EXPECT_EQ(cell->titleLb()->text(), item->title);
    EXPECT_EQ(cell->badgeKind(), Logic::BadgeKind::Yellow);
    EXPECT_EQ(cell->statusIconLb()->text(), QStringLiteral("已满员"));
    EXPECT_EQ(cell->costLb()->text(), QStringLiteral("¥50/人"));
    // QRect counts its right and bottom edges inclusively, hence the + 1 below. The tag should end
    // at 339 and 35, 20 short of the band's 359 by 55.
    const QRect tag = cell->costLb()->geometry();
    EXPECT_EQ(tag.right() + 1, 359 - 20);
    EXPECT_EQ(tag.bottom() + 1, 55 - 20);
    EXPECT_EQ(tag.height(), 18);
    // 16 is the tag's padding alone, so a greater width shows that the text was measured and
    // added.
    EXPECT_GT(tag.width(), 16);
    EXPECT_EQ(cell->activityTimeBtn()->titleForState(KRButton::Normal), QStringLiteral("2026-05-01 3天"));
    EXPECT_EQ(cell->activityMemberBtn()->titleForState(KRButton::Normal), QStringLiteral("20/20"));
    EXPECT_TRUE(cell->showsInsuranceMark());
    EXPECT_TRUE(cell->textLb()->text().contains(QStringLiteral("<img")));
    // What the text's frame cannot hold is cut, as a label of fixed height shows it.
    EXPECT_TRUE(cell->textLb()->text().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(cell->textLb()->text().contains(item->contentText.left(10)));
    QApplication::processEvents();
    testing_support::renderToPng(*page, QStringLiteral("Feed/Discover/DiscoverTableViewCell-outing-full"));
    // The fee is shown as given: a note on the cost is no price.
    cell->setFoundInfo(discoverItem(discoverOutingDict(1, 3, 20, "AA")));
    EXPECT_EQ(cell->costLb()->text(), QStringLiteral("AA"));
    EXPECT_EQ(cell->badgeKind(), Logic::BadgeKind::Red);
    // State 9 has no badge and an empty fee has no price text. The badge's image and label must be
    // emptied as well, or they would keep what the previous item left there.
    cell->setFoundInfo(discoverItem(discoverOutingDict(9, 3, 20, "")));
    EXPECT_TRUE(cell->costLb()->isHidden());
    EXPECT_EQ(cell->badgeKind(), Logic::BadgeKind::None);
    EXPECT_TRUE(cell->statusIcon()->image().isNull());
    EXPECT_TRUE(cell->statusIconLb()->text().isEmpty());
}

TEST_F(DiscoverCellTest, ServerTextNeverBecomesMarkup)
{
    // The insurance mark is an image tag in the label's text, so that text is read as markup and
    // the server's part of it has to be escaped first.
    QVariantMap dict = discoverOutingDict(0, 3, 20, "50", 2);
    dict["contentText"] = "<b>粗体</b> & <img src=x>";
    cell->setFoundInfo(discoverItem(dict));
    EXPECT_TRUE(cell->textLb()->text().contains(QStringLiteral("&lt;b&gt;粗体&lt;/b&gt; &amp; &lt;img src=x&gt;")));
    dict = discoverTrackDict();
    dict["title"] = "<i>线</i>";
    cell->setFoundInfo(discoverItem(dict));
    EXPECT_TRUE(cell->titleLb()->text().contains(QStringLiteral("&lt;i&gt;线&lt;/i&gt;")));
    EXPECT_TRUE(cell->titleLb()->text().contains(QStringLiteral(" Lv7 ")));
    // A shop item's text is shown as plain text, where Qt prints tags as typed, so the check is on
    // the label's format and not on escaped characters.
    dict = discoverMallDict();
    dict["contentText"] = "<b>x</b>";
    cell->setFoundInfo(discoverItem(dict));
    EXPECT_EQ(cell->textLb()->textFormat(), Qt::PlainText);
}

TEST_F(DiscoverCellTest, ReusingAnOutingCellForOtherKindsDropsItsParts)
{
    // The outing is set again before each other kind, so both replacements start from a card with
    // all its outing parts.
    for (const QVariantMap &next : {discoverTrackDict(), discoverMallDict()}) {
        cell->setFoundInfo(discoverItem(discoverOutingDict(0, 3, 20, "50", 2)));
        // These two checks guard the test itself: if the outing had not shown its band and mark,
        // the later checks would pass without anything having been dropped.
        ASSERT_FALSE(cell->activityInfoView()->isHidden());
        ASSERT_TRUE(cell->showsInsuranceMark());
        cell->setFoundInfo(discoverItem(next));
        EXPECT_TRUE(cell->activityInfoView()->isHidden());
        EXPECT_TRUE(cell->statusIcon()->isHidden());
        EXPECT_TRUE(cell->costLb()->isHidden());
        EXPECT_FALSE(cell->showsInsuranceMark());
        EXPECT_FALSE(cell->textLb()->text().contains(QStringLiteral("<img")));
        // The publisher's gender mark is not carried over to another kind's head.
        EXPECT_EQ(cell->headView()->gender(), 0);
    }
    // An item of a kind the card does not draw changes nothing shown.
    const QString before = cell->titleLb()->text();
    // Made by hand because the builders above cover only the kinds the card draws. Its title
    // differs from the shop title still on the card, so an unwanted update would be seen.
    auto post = std::make_shared<FoundInfo>();
    post->type = FoundTypeDynamic;
    post->title = QStringLiteral("另一行的动态");
    cell->setFoundInfo(post);
    EXPECT_EQ(cell->titleLb()->text(), before);
}

TEST_F(DiscoverCellTest, TapsReachTheDelegate)
{
    struct Case
    {
        const char *name;
        QVariantMap dict;
        // The lists add up within a case, since the recorder is cleared only at its start. For an
        // outing the left tap gives {1} and the right tap then makes it {1, 2}. A track's right
        // button reports 3, while the right button of an outing or a shop item reports 2.
        QList<qint64> left, right; // reports of a left tap, then of a right tap
        bool leftProgress, rightProgress;
    };
    const Case cases[] = {
        {"outing", discoverOutingDict(0, 3, 20, "50"), {1}, {1, 2}, true, false},
        {"track", discoverTrackDict(), {1}, {1, 3}, true, true},
        {"shop", discoverMallDict(), {}, {2}, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        taps.operates.clear();
        cell->setFoundInfo(discoverItem(c.dict));
        // The finger lands where the user sees the button; a view count lets it through.
        QWidget *left = cell->childAt(cell->leftBtn()->mapTo(cell, cell->leftBtn()->rect().center()));
        // childAt skips widgets that let the mouse through, so for a shop item it returns what
        // lies under the view count, or null when nothing does.
        if (left)
            discoverClick(left);
        EXPECT_EQ(taps.operates, c.left);
        // The look belongs to the tapped button and depends on the kind: praising and downloading
        // start it, while a tap on the comment count does not.
        EXPECT_EQ(cell->leftBtn()->inProgress(), c.leftProgress);
        discoverClick(cell->rightBtn());
        EXPECT_EQ(taps.operates, c.right);
        EXPECT_EQ(cell->rightBtn()->inProgress(), c.rightProgress);
        // A new item ends every in-progress look.
        cell->setFoundInfo(discoverItem(c.dict));
        EXPECT_FALSE(cell->leftBtn()->inProgress());
        EXPECT_FALSE(cell->rightBtn()->inProgress());
    }
    // The rest of the card is the row's own tap, for the table's selection; a shop item's view
    // count is part of that rest.
    QSignalSpy rowTaps(cell, &platform::TableViewCell::tapped);
    // The spy was created after the loop, so it counts only the three clicks below. The cell still
    // holds the shop item from the last case, which is why its left button can stand for the row
    // here.
    const QList<qint64> reported = taps.operates;
    for (QWidget *at : {static_cast<QWidget *>(cell->contentImageView()), static_cast<QWidget *>(cell->textLb()),
                        static_cast<QWidget *>(cell->leftBtn())}) {
        const QPoint point = at->mapTo(cell, at->rect().center());
        QWidget *target = cell->childAt(point);
        ASSERT_NE(target, nullptr);
        // The point is converted to the target's own coordinates, because the widget found there
        // need not be the one whose centre was taken.
        discoverClick(target, target->mapFrom(cell, point));
    }
    EXPECT_EQ(rowTaps.count(), 3);
    // A row tap must not reach the delegate as an operation as well, so the recorded list has to
    // be unchanged.
    EXPECT_EQ(taps.operates, reported);

    // Without a delegate a tap reports nothing and breaks nothing.
    cell->setDelegate(nullptr);
    cell->setFoundInfo(discoverItem(discoverTrackDict()));
    taps.operates.clear();
    discoverClick(cell->leftBtn());
    EXPECT_TRUE(taps.operates.isEmpty());
}

TEST_F(DiscoverCellTest, HeadTapNamesThePublisherOrAuthor)
{
    // The user id sits three levels deep inside a JSON string. The string is parsed, and because
    // toMap returns copies, each changed map has to be stored back from the innermost outwards
    // before the whole is written as JSON again.
    QVariantMap noUid = discoverOutingDict(0, 3, 20, "50");
    QVariantMap typeInfo = QJsonDocument::fromJson(noUid["typeInfo"].toString().toUtf8()).toVariant().toMap();
    QVariantMap outing = typeInfo["outingInfo"].toMap();
    QVariantMap initiator = outing["initiatorInfo"].toMap();
    initiator["userId"] = 0;
    outing["initiatorInfo"] = initiator;
    typeInfo["outingInfo"] = outing;
    noUid["typeInfo"] = discoverJson(typeInfo);

    cell->setFoundInfo(discoverItem(discoverOutingDict(0, 3, 20, "50")));
    discoverClick(cell->headView());
    // With source 1 the head takes its picture from the URL, and the gender stays 0 although the
    // dictionary gives 1.
    cell->setFoundInfo(discoverItem(discoverOutingDict(0, 3, 20, "50", 0, 1)));
    EXPECT_EQ(cell->headView()->profileType(), 1);
    EXPECT_EQ(cell->headView()->gender(), 0);
    EXPECT_EQ(cell->headView()->imageUrl(), QStringLiteral("http://127.0.0.1:1/a.png"));
    discoverClick(cell->headView());
    cell->setFoundInfo(discoverItem(discoverTrackDict()));
    discoverClick(cell->headView());
    cell->setFoundInfo(discoverItem(discoverMallDict()));
    discoverClick(cell->headView());
    cell->setFoundInfo(discoverItem(noUid));
    discoverClick(cell->headView());

    // Five heads were tapped but only three taps are reported: 5001 and 6002 as numbers and
    // "qb-778" as a string. The shop item and the publisher with user id 0 report nothing.
    EXPECT_EQ(taps.userIds, (QList<qint64>{5001, 6002}));
    EXPECT_EQ(taps.userIdStrings, QStringList{QStringLiteral("qb-778")});
}

// Walks through the steps of an operation: the tap starts the button's look, the success call
// changes the count in the item and on the button, and the finish call ends the look. The item is
// shared, so a changed count is seen by whoever else holds it.
TEST_F(DiscoverCellTest, AnswersChangeTheSharedItem)
{
    const FoundInfoPtr track = discoverItem(discoverTrackDict(true));
    cell->setFoundInfo(track);
    discoverClick(cell->leftBtn());
    cell->operateSuccessWithType(Logic::OperatePraise);
    // A praise counts even on an item praised already; the shared item holds it.
    EXPECT_EQ(track->payload<FoundTrackInfo>()->praiseNum, 129);
    EXPECT_EQ(cell->leftBtn()->text(), QStringLiteral("129"));
    EXPECT_TRUE(track->isPraised);
    EXPECT_TRUE(cell->leftBtn()->inProgress());
    cell->operateFinishWithType(Logic::OperatePraise);
    EXPECT_FALSE(cell->leftBtn()->inProgress());

    // The count changes without a tap before it, from 54 to 55, so the success call does not
    // depend on the button being in progress.
    cell->operateSuccessWithType(Logic::OperateDownload);
    EXPECT_EQ(track->payload<FoundTrackInfo>()->downloadNum, 55);
    EXPECT_EQ(cell->rightBtn()->text(), QStringLiteral("55"));

    const FoundInfoPtr outing = discoverItem(discoverOutingDict(0, 3, 20, "50"));
    cell->setFoundInfo(outing);
    EXPECT_FALSE(cell->leftBtn()->isSelected());
    // Marks the item as praised without counting: the button becomes selected, but the number
    // stays at 36.
    cell->foundInfoHasPraised();
    EXPECT_TRUE(cell->leftBtn()->isSelected());
    EXPECT_TRUE(outing->isPraised);
    EXPECT_EQ(outing->payload<FoundActivityInfo>()->praiseNum, 36);
    EXPECT_EQ(cell->leftBtn()->text(), QStringLiteral("36"));
    cell->operateSuccessWithType(Logic::OperateComment);
    EXPECT_EQ(outing->payload<FoundActivityInfo>()->commentNum, 13);
    EXPECT_EQ(cell->rightBtn()->text(), QStringLiteral("13"));

    // The download's look ends on its own answer and not on a praise's.
    cell->setFoundInfo(track);
    discoverClick(cell->rightBtn());
    cell->operateFinishWithType(Logic::OperatePraise);
    EXPECT_TRUE(cell->rightBtn()->inProgress());
    cell->operateFinishWithType(Logic::OperateDownload);
    EXPECT_FALSE(cell->rightBtn()->inProgress());

    // The fixture's shop item carries "isPraised" 2, which its card never shows or changes.
    const FoundInfoPtr mall = discoverItem(discoverMallDict());
    // Makes sure the item starts out praised; otherwise the check at the end, that it still is,
    // would prove nothing.
    ASSERT_TRUE(mall->isPraised);
    cell->setFoundInfo(mall);
    cell->operateSuccessWithType(Logic::OperatePraise);
    cell->operateSuccessWithType(Logic::OperateComment);
    cell->foundInfoHasPraised();
    EXPECT_EQ(mall->payload<FoundMallInfo>()->browseNum, 2048);
    EXPECT_EQ(mall->payload<FoundMallInfo>()->commentNum, 17);
    EXPECT_TRUE(mall->isPraised);
    EXPECT_FALSE(cell->leftBtn()->isSelected());
}

TEST_F(DiscoverCellTest, ViewsSitAtTheLayoutsFrames)
{
    const Logic::Layout &l = cell->cellLayout();
    // W = 375 - 16: the card ends where the row of S / 2 + 135 does.
    EXPECT_EQ(l.card, QRectF(8, 8, 359, 179.5 + 135));
    // The card starts at 8 and is 179.5 + 135 = 314.5 high, so it ends at 322.5, which has to
    // equal the row height the table reserves.
    EXPECT_DOUBLE_EQ(l.card.bottom(), Logic::rowHeight(kDiscoverScreen));
    EXPECT_DOUBLE_EQ(cell->titleLbW(), 359 - 134);
    EXPECT_EQ(l.actionRow, QRectF(0, 179.5 + 96, 359, 35));
    EXPECT_EQ(l.text, QRectF(8, 179.5 + 61, 343, 30));
    // The band's frame is in the cover's coordinates: it starts at 124.5 and ends at 179.5, the
    // cover's height.
    EXPECT_EQ(l.band, QRectF(0, 179.5 - 55, 359, 55));
    // The dates take the space left of the price tag less 30, so moving or widening the tag also
    // narrows them.
    EXPECT_DOUBLE_EQ(l.dates.width(), l.priceTag.x() - 30);

    cell->setFoundInfo(discoverItem(discoverOutingDict(0, 3, 20, "50")));
    const std::pair<QWidget *, QRectF> placed[] = {
        {cell->cellView(), l.card},           {cell->headView(), l.head},
        {cell->typeTagBtn(), l.typeTag},      {cell->titleLb(), l.title},
        {cell->timeLb(), l.time},             {cell->contentImageView(), l.cover},
        {cell->statusIcon(), l.badge},        {cell->statusIconLb(), l.badgeLabel},
        {cell->activityInfoView(), l.band},   {cell->activityTimeBtn(), l.dates},
        {cell->activityMemberBtn(), l.members}, {cell->textLb(), l.text},
        {cell->operateView(), l.actionRow},   {cell->leftBtn(), l.leftButton},
        {cell->rightBtn(), l.rightButton},
    };
    // Frames can fall on half points while widgets sit on whole pixels, so each frame is rounded
    // before it is compared.
    for (const auto &[view, frame] : placed)
        EXPECT_EQ(view->geometry(), frame.toRect()) << view->metaObject()->className();
    // The band lies over the cover's bottom edge.
    EXPECT_EQ(cell->activityInfoView()->parentWidget(), cell->contentImageView());
    EXPECT_EQ(cell->activityInfoView()->geometry().bottom() + 1, cell->contentImageView()->height());
    // A cell of another width is laid out for that width.
    DiscoverTableViewCell wide(DiscoverTableViewCell::kReuseIdentifier, 414);
    // 414 - 16 = 398, and half of that is 199, a whole number, so the cover needs no rounding
    // here.
    EXPECT_EQ(wide.cellLayout().card.width(), 398);
    EXPECT_EQ(wide.contentImageView()->geometry(), QRect(0, 56, 398, 199));
}

// The dots are created lazily: switching one off before it was ever on makes nothing, and the
// getter returns null until the first show. Callers therefore have to expect a null dot.
TEST(DiscoverMenuTest, RedPointsAreMadeOnFirstShow)
{
    NewDiscoverMenuView menu;
    menu.resize(375, 36);
    menu.setShowDynamicRedPoint(false);
    EXPECT_EQ(menu.dynamicRedPoint(), nullptr);
    EXPECT_FALSE(menu.showDynamicRedPoint());
    menu.setShowDynamicRedPoint(true);
    QWidget *dot = menu.dynamicRedPoint();
    ASSERT_NE(dot, nullptr);
    EXPECT_FALSE(dot->isHidden());
    menu.setShowDynamicRedPoint(true);
    // Showing it again reuses the same widget, which is a child of the menu and so is owned by it.
    // Switching it off hides the dot and keeps it for the next time.
    EXPECT_EQ(menu.dynamicRedPoint(), dot);
    EXPECT_EQ(menu.findChildren<QWidget *>().count(dot), 1);
    menu.setShowDynamicRedPoint(false);
    EXPECT_TRUE(dot->isHidden());
    EXPECT_EQ(menu.articleRedPoint(), nullptr);
    menu.setShowArticleRedPoint(true);
    EXPECT_TRUE(menu.showArticleRedPoint());
    ASSERT_NE(menu.articleRedPoint(), nullptr);
}

TEST(DiscoverMenuTest, EntriesAreCentredInThirdsWithTheirDots)
{
    QWidget page;
    page.resize(375, 36);
    page.setAutoFillBackground(true);
    auto *menu = new NewDiscoverMenuView(&page);
    menu->setGeometry(0, 0, 375, 36);
    menu->setAutoFillBackground(true);
    page.show();
    menu->setShowDynamicRedPoint(true);
    menu->setShowArticleRedPoint(true);
    // The dots get their place in a later layout pass, so the geometry checks wait until the first
    // one has its width of 8.
    ASSERT_TRUE(waitUntil([menu] { return menu->dynamicRedPoint()->geometry().width() == 8; }));

    EXPECT_EQ(menu->dynamicButton()->titleForState(KRButton::Normal), QStringLiteral(" 动态"));
    EXPECT_EQ(menu->communityButton()->titleForState(KRButton::Normal), QStringLiteral(" 社区"));
    EXPECT_EQ(menu->nearByButton()->titleForState(KRButton::Normal), QStringLiteral(" 周边轨迹"));
    TouchButton *buttons[] = {menu->dynamicButton(), menu->communityButton(), menu->nearByButton()};
    for (int i = 0; i < 3; ++i) {
        const QRect g = buttons[i]->geometry();
        // Each column is 375 / 3 = 125 wide, so the centres should be at 62.5, 187.5 and 312.5.
        // QRect::center gives whole numbers, so half a pixel is added and a tolerance of 1 takes
        // up the rest.
        EXPECT_NEAR(g.center().x() + 0.5, 125 * i + 62.5, 1) << i;
        EXPECT_NEAR(g.center().y() + 0.5, 18, 1) << i;
        // The touch area is stretched over the bar's full height by half of what the title leaves
        // free: a button 20 high would get (36 - 20) / 2 = 8. The left side is not widened.
        EXPECT_DOUBLE_EQ(buttons[i]->touchInset().top, (36 - buttons[i]->height()) / 2.0);
        EXPECT_DOUBLE_EQ(buttons[i]->touchInset().left, 0);
    }
    const QRect dot = menu->dynamicRedPoint()->geometry();
    // The + 1 turns QRect's inclusive right edge into the true one, and 2 is the gap between title
    // and dot.
    EXPECT_EQ(dot.left(), menu->dynamicButton()->geometry().right() + 1 + 2);
    EXPECT_EQ(dot.top(), menu->dynamicButton()->geometry().top());
    EXPECT_EQ(menu->articleRedPoint()->geometry().left(), menu->communityButton()->geometry().right() + 1 + 2);
    EXPECT_EQ(menu->line1View()->geometry().left(), 125);
    EXPECT_EQ(menu->line2View()->geometry().left(), 250);
    EXPECT_EQ(menu->line1View()->geometry().top(), 12);
    QApplication::processEvents();
    testing_support::renderToPng(page, QStringLiteral("Feed/Discover/NewDiscoverMenuView"));
}

TEST(DiscoverMenuTest, TapsAnywhereInAColumnsHeightReportItsIndex)
{
    QWidget page;
    page.resize(375, 36);
    auto *menu = new NewDiscoverMenuView(&page);
    menu->setGeometry(0, 0, 375, 36);
    page.show();
    RecordedMenu recorded;
    menu->setDelegate(&recorded);
    discoverClick(menu->dynamicButton());
    discoverClick(menu->communityButton());
    discoverClick(menu->nearByButton());
    // Above and below the titles, within the bar.
    const QRect community = menu->communityButton()->geometry();
    // These clicks go to the menu itself and not to a button, at y = 1 and y = 34 of a bar 36
    // high, and still have to give the index of the column they fall in.
    discoverClick(menu, QPoint(community.center().x(), 1));
    const QRect nearby = menu->nearByButton()->geometry();
    discoverClick(menu, QPoint(nearby.center().x(), 34));
    EXPECT_EQ(recorded.indexes, (QList<quint64>{0, 1, 2, 1, 2}));

    menu->setDelegate(nullptr);
    discoverClick(menu->dynamicButton());
    // The count stays at the five taps recorded before, so a tap without a delegate is simply
    // dropped.
    EXPECT_EQ(recorded.indexes.size(), 5);
}
