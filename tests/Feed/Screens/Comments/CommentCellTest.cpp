/*
 * Fills a comment cell from a model built out of a dictionary and reads back what its child views
 * show: frames, link list, relative time, avatar and delegate calls. The fixture freezes the clock
 * before a test body runs, and the model helper dates comments backwards from that clock, so ages
 * come out exact. The avatar test instead lets real time run and fetches a picture from a loopback
 * server through an encrypted query. The last test renders one cell holding a mention, an emoticon
 * and a topic.
 */
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Base/Dates/StringTime.h"
#include "Controls/Style/Palette.h"
#include "Core/Network/DesUtility.h"
#include "Controls/Buttons/TouchButton.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Screens/Comments/CommentCell.h"
#include "Feed/Screens/Comments/CommentLinkLabel.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QBuffer>
#include <QImage>
#include <QTimeZone>
#include <QLabel>

#include <cmath>

namespace {

using testing_support::HttpRequestRecord;

// Keeps taps in arrival order as pairs of raw pointers. The tests compare them by identity, which
// shows both the row and the control that reported the tap.
struct RecordingTrackCommentDelegate : CommentCellDelegate
{
    void userButtonClick(CommentCell *cell, QAbstractButton *button) override { users.append({cell, button}); }
    void replyButtonClick(CommentCell *cell, TouchButton *button) override { replies.append({cell, button}); }
    QList<std::pair<CommentCell *, QAbstractButton *>> users;
    QList<std::pair<CommentCell *, TouchButton *>> replies;
};

class CommentCellTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // With now pinned, an age in seconds gives the same relative text on each run. Models must
        // be built after this point, because comment() reads the same clock.
        platform::Clock::setNow(QDateTime(QDate(2026, 6, 13), QTime(10, 0), QTimeZone::utc()));
    }
    void TearDown() override
    {
        // The clock is shared static state, so it has to run again before the next test begins.
        platform::Clock::resume();
        PendariTest::TearDown();
    }

    // Builds a comment that is secondsAgo old by the test clock: the default of 300 makes it five
    // minutes old. A picId of 0 stands for a commenter without a picture.
    static NSCommentModelPtr comment(const QString &content, qint64 secondsAgo = 300, qint64 picId = 0)
    {
        return NSCommentModel::initWithDictionary({
            {QStringLiteral("trackCommentId"), 31},
            {QStringLiteral("trackId"), 9001},
            {QStringLiteral("commentUserId"), 77},
            {QStringLiteral("commentPicId"), picId},
            {QStringLiteral("commentName"), QStringLiteral("山野老周")},
            {QStringLiteral("commentContent"), content},
            // The server sends milliseconds.
            {QStringLiteral("commentTime"), (platform::Clock::now().toSecsSinceEpoch() - secondsAgo) * 1000},
        });
    }
};

} // namespace

// One short text and one long text go through the same checks, so the fixed frames are shown not
// to depend on the content while the text frame follows the measured size.
TEST_F(CommentCellTest, FramesFollowTheRowWidthAndTheMeasuredText)
{
    for (const QString &content : {QStringLiteral("好"),
                                   QStringLiteral("这条线秋天走最好，第二段碎石多，建议带登山杖和足够的水[微笑]，"
                                                  "下山路口注意看路标")}) {
        SCOPED_TRACE(content.toStdString());
        const NSCommentModelPtr model = comment(content);
        CommentCell cell;
        cell.resize(375, int(model->contentHeight()));
        cell.setCommentModel(model);

        EXPECT_EQ(cell.userButton()->geometry(), QRect(10, 10, 40, 40));
        EXPECT_EQ(cell.userNameLabel()->text(), QStringLiteral("山野老周"));
        // The name starts at x 60 and is 90 narrower than the row. At 375 that is 285 wide, ending
        // at 345 and leaving 30 at the right edge.
        EXPECT_EQ(cell.userNameLabel()->geometry(), QRect(60, 10, 375 - 90, 20));
        const QRect time = cell.timeLabel()->geometry();
        EXPECT_EQ(time.topLeft(), QPoint(60, 30));
        EXPECT_EQ(time.width(), 375 - 90);
        EXPECT_GT(time.height(), 0);
        const QRect text = cell.emojiLabel()->geometry();
        // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap of 5.
        // A time label 15 high would end at row 44 and put the text at y 50.
        EXPECT_EQ(text.topLeft(), QPoint(60, time.bottom() + 1 + 5));
        // The measured size may be fractional; rounding it up keeps the last line and the last
        // glyph inside the label.
        EXPECT_EQ(text.size(), QSize(int(std::ceil(model->contentSize().width())),
                                     int(std::ceil(model->contentSize().height()))));
        // The label wraps its text within the frame the model measured.
        EXPECT_LE(cell.emojiLabel()->heightForWidth(text.width()), text.height());
        const QRect reply = cell.touchButton()->geometry();
        // QRect::right() is also inclusive, so a margin of 10 in a row of 375 puts the button's
        // last column at 364.
        EXPECT_EQ(reply.topRight(), QPoint(375 - 10 - 1, 10));
        EXPECT_GT(reply.width(), 0);
        EXPECT_EQ(cell.selectionStyle(), platform::TableViewCell::SelectionStyle::None);

        // A wider row moves the reply button and widens the name and time.
        cell.show(); // a hidden row gets its resize only when shown
        cell.resize(414, cell.height());
        EXPECT_EQ(cell.touchButton()->geometry().right(), 414 - 10 - 1);
        EXPECT_EQ(cell.userNameLabel()->width(), 414 - 90);
        // The text keeps the size its model measured, so a resize of the row alone leaves this
        // frame untouched.
        EXPECT_EQ(cell.emojiLabel()->geometry(), text);
    }
}

TEST_F(CommentCellTest, AReplyShowsItsTargetAsAGreenMention)
{
    CommentCell cell;
    cell.resize(375, 90);
    // The reply target arrives as an id and a name joined by an underscore inside the mention
    // marks. The label drops the marks and the id, puts @ in front and a space behind, so 123_Anna
    // reads as "@Anna ".
    cell.setCommentModel(comment(QStringLiteral("<@>123_Anna</@>thanks #秋色#")));
    const CommentLinkLabel &label = *cell.emojiLabel();
    EXPECT_EQ(label.displayText(), QStringLiteral("@Anna thanks #秋色#"));
    // This stops the test on a mismatch, since the next lines index the list. The mention comes
    // first because the links follow the text's order, and its text leaves out the @.
    ASSERT_EQ(label.links().size(), 2);
    EXPECT_EQ(label.links()[0].kind, CommentLinkLabel::Mention);
    EXPECT_EQ(label.links()[0].text, QStringLiteral("Anna"));
    EXPECT_EQ(label.links()[1].kind, CommentLinkLabel::Topic);

    // Reused for a plain comment: no mention is left over.
    cell.setCommentModel(comment(QStringLiteral("Anna 说得对")));
    EXPECT_EQ(cell.emojiLabel()->displayText(), QStringLiteral("Anna 说得对"));
    EXPECT_TRUE(cell.emojiLabel()->links().isEmpty());
}

TEST_F(CommentCellTest, TimeTextIsRelativeAndUpdateTimeRewritesIt)
{
    const NSCommentModelPtr model = comment(QStringLiteral("好"), 300);
    CommentCell cell;
    cell.resize(375, 80);
    cell.setCommentModel(model);
    const QString fiveMinutes = StringTime::stringOfCommentTime(model->time());
    EXPECT_EQ(cell.timeLabel()->text(), fiveMinutes);
    // The comparison above uses the same formatter on both sides, so this line pins the value
    // itself: 300 seconds must read as 5 of something.
    EXPECT_TRUE(fiveMinutes.startsWith(QStringLiteral("5"))) << fiveMinutes.toStdString();

    // The comment is now 7500 seconds old, a little over two hours, so its text has to differ once
    // updateTime() runs. Until then the label keeps the string it was given.
    platform::Clock::advance(2 * 3600);
    EXPECT_EQ(cell.timeLabel()->text(), fiveMinutes) << "nothing changes by itself";
    cell.updateTime();
    EXPECT_EQ(cell.timeLabel()->text(), StringTime::stringOfCommentTime(model->time()));
    EXPECT_NE(cell.timeLabel()->text(), fiveMinutes);
    EXPECT_EQ(cell.emojiLabel()->displayText(), QStringLiteral("好"));
}

TEST_F(CommentCellTest, AvatarAndReplyTapsReachTheDelegate)
{
    CommentCell cell;
    cell.resize(375, 80);
    cell.setCommentModel(comment(QStringLiteral("好")));
    // These two clicks must also leave nothing behind: the counts of one and two further down
    // would be higher if they were kept and delivered later.
    cell.userButton()->click(); // no delegate: nothing
    cell.touchButton()->click();

    RecordingTrackCommentDelegate delegate;
    cell.setDelegate(&delegate);
    cell.userButton()->click();
    cell.touchButton()->click();
    cell.touchButton()->click();
    ASSERT_EQ(delegate.users.size(), 1);
    EXPECT_EQ(delegate.users[0].first, &cell);
    EXPECT_EQ(delegate.users[0].second, cell.userButton());
    ASSERT_EQ(delegate.replies.size(), 2);
    EXPECT_EQ(delegate.replies[1].first, &cell);
    EXPECT_EQ(delegate.replies[1].second, cell.touchButton());
    // The small reply icon is easy to hit: its touch area reaches 10 beyond it.
    EXPECT_TRUE(cell.touchButton()->pointInside(QPointF(-9, -9)));
}

TEST_F(CommentCellTest, AvatarLoadsTheCommentersPictureByFileId)
{
    platform::Clock::resume(); // the loader's time-outs run on the real clock
    ServerEnvironment::registerDefaultNetworkSetting();
    testing_support::LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    QList<QString> asked;
    // Decrypts the query and returns the number before the first underscore, which tells the
    // server which added file to send. A missing or undecryptable parameter becomes an empty
    // string and so the id 0.
    server.serveDownloads(QStringLiteral("/f/dn1"), [&asked](const HttpRequestRecord &request) -> qint64 {
        const auto params = request.queryValue(QStringLiteral("downParams"));
        const QString plain = params ? DesUtility::decryptStr(*params).value_or(QString()) : QString();
        asked.append(plain);
        return plain.section(u'_', 0, 0).toLongLong();
    });
    // The address must point at the loopback server before the cell gets its model, because
    // filling the cell is what starts the download.
    platform::UserDefaults::standardUserDefaults().setObject(server.url(QStringLiteral("/f/dn1")),
                                                             kDownloadBaseUrlSetting);
    QImage face(8, 8, QImage::Format_RGB32);
    face.fill(QColor(10, 200, 10));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // PNG is lossless, so the colour can be compared exactly after the round trip.
    face.save(&buffer, "PNG");
    const qint64 fileId = server.addFile(png, "image/png");

    CommentCell cell;
    cell.resize(375, 80);
    // Taken before the fill, because the wait below recognises the loaded picture by its cache key
    // differing from this one.
    const QImage placeholder = cell.userButton()->shownImage();
    cell.setCommentModel(comment(QStringLiteral("好"), 300, fileId));
    EXPECT_EQ(cell.userButton()->imageID(), fileId);
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return cell.userButton()->shownImage().cacheKey() != placeholder.cacheKey(); }));
    const QImage shown = cell.userButton()->shownImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(10, 200, 10));
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last().section(u'_', 0, 0).toLongLong(), fileId);
    EXPECT_EQ(asked.last().section(u'_', 1, 1).toInt(), 21) << "the avatar size of the file service";

    // No picture id: the placeholder, nothing asked.
    const qsizetype before = asked.size();
    // The cell still shows the loaded face here, so this also checks that reuse resets the picture
    // id.
    cell.setCommentModel(comment(QStringLiteral("好"), 300, 0));
    EXPECT_EQ(cell.userButton()->imageID(), 0);
    EXPECT_EQ(asked.size(), before);
}

TEST_F(CommentCellTest, Picture)
{
    CommentCell cell;
    cell.setBackgroundColor(Palette::color(PaletteRole::Paper));
    const NSCommentModelPtr model =
        comment(QStringLiteral("<@>123_Anna</@>周六早上七点集合，带好头灯和雨衣[微笑]，#秋色# 路线见相册"), 4000);
    // Rounded up so that a fractional height does not cut the last line from the rendered picture.
    cell.resize(375, int(std::ceil(model->contentHeight())));
    cell.setCommentModel(model);
    EXPECT_FALSE(testing_support::renderToPng(cell, QStringLiteral("Feed/CommentCell")).isEmpty());
}
