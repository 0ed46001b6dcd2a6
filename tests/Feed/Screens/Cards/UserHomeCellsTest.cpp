// The user home's post rows (DynamicCell) from their layouts, the typed activity rows and the
// more-pictures badge of the picture grid.

#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Buttons/TouchButton.h"
#include "Controls/Images/MorePicCountView.h"
#include "Controls/Images/PictureGridView.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Files/KorvaFileDto.h"
#include "Feed/Screens/Cards/DynamicTypeView.h"
#include "Feed/Screens/Comments/CommentLinkLabel.h"
#include "Feed/Services/Layouts/DynamicLayout.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Feed/Services/Timeline/DynamciTimelineLayout.h"
#include "Feed/Kit/Timeline/DynamicCell.h"
#include "Feed/Screens/Timeline/DynamicTimelineCells.h"
#include "Feed/Services/Timeline/UserDymanicInfo.h"
#include "Feed/FeedRoutes.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Used both to compute the layouts and to size the windows, so the frames and the widgets share
// one width. It is a whole number, so the int() casts lose nothing.
constexpr double kUserHomeCellsWidth = 375;

// Builds the file from a dictionary, as server data would arrive. For a video (type 2 in these
// tests) firstPicId names the cover picture, and the row shows that id instead of fileId.
KorvaFileInfoPtr userHomeCellsPicture(qint64 fileId, qint32 type = 0, qint64 firstPicId = 0)
{
    return KorvaFileDto::initWithDict({{"fileId", fileId}, {"fileType", type}, {"firstPicId", firstPicId},
                                       {"width", 800}, {"height", 600}});
}

// Builds a post whose pictures have the ids 900, 901 and so on, which lets a test tell the first
// thumbnail from the second. An id of 0 stands for a post the server has not numbered yet, and the
// publishing tests depend on it.
DynamicInfoPtr userHomeCellsPost(qint8 type, const QString &text, int pictures, qint64 id = 88, int day = 5)
{
    auto post = std::make_shared<DynamicInfo>();
    post->dynamicId = id;
    post->type = type;
    post->text = text;
    for (int i = 0; i < pictures; ++i)
        post->files.append(userHomeCellsPicture(900 + i));
    post->extInfo = std::make_shared<DynamicExtInfo>();
    // Any type but the normal one gets a track as its attachment, so a new test for another
    // attachment type has to replace typeInfo itself.
    if (type != DynamicTypeNormal) {
        auto track = KorvaTrackInfo::create();
        track->setTrackName(QStringLiteral("香山环线"));
        track->setTrackType(2);
        post->extInfo->typeInfo = track;
    }
    // The month is fixed at March 2026 and only the day varies; the expected day and month texts
    // depend on this.
    post->issueTime = QDateTime(QDate(2026, 3, day), QTime(9, 30));
    return post;
}

// Prepares a layout as a host would before handing it to a cell. The time flag is set before
// updateFrames, so that the frames are computed with the flag in place.
DynamicLayoutPtr userHomeCellsLayout(const DynamicInfoPtr &post, bool showTime)
{
    auto layout = DynamicLayout::initWithDynamicInfo(post);
    layout->setIsShowTime(showTime);
    layout->updateFrames(kUserHomeCellsWidth, layout->isShowButton());
    return layout;
}

// Records each callback in a list of its own, so a test can check both that a tap reached the
// right callback and that it did not reach another one.
class UserHomeCellsDelegate : public DynamicCellDelegate
{
public:
    void cellDidSelectExtWithDynamicInfo(DynamicCell *, const DynamicInfoPtr &post) override { cards.append(post); }
    void cellDidSelectWithDynamicInfo(DynamicCell *, const DynamicInfoPtr &post) override { rows.append(post); }
    void cellDidReUploadDynamicInfo(DynamicCell *, const DynamicInfoPtr &post) override { republish.append(post); }
    void cellDidSelectLink(DynamicCell *, QWidget *, const QString &link, unsigned kind) override
    {
        links.append({link, kind});
    }

    QList<DynamicInfoPtr> cards, rows, republish;
    QList<std::pair<QString, unsigned>> links;
};

// The body goes in as JSON text under its own key, not as a nested map, so initWithDictionary has
// to parse it a second time.
QVariantMap userHomeCellsElement(int type, const QVariantMap &body)
{
    return {{QStringLiteral("dymanicType"), type},
            {QStringLiteral("dymanicData"), QString::fromUtf8(QJsonDocument::fromVariant(body).toJson())}};
}

// A view placed at a layout frame, to the whole point its rounding allows.
::testing::AssertionResult userHomeCellsPlacedAt(const QRect &placed, const QRectF &frame)
{
    // As a QRectF the right edge is left plus width, while QRect::right() is one less. Converting
    // first makes the edges comparable: a frame from 10.4 to 50.6 placed at 10 with width 41 ends
    // at 51, which is 0.4 off and passes.
    const QRectF shown(placed);
    const bool near = std::abs(shown.left() - frame.left()) <= 1 && std::abs(shown.top() - frame.top()) <= 1 &&
                      std::abs(shown.right() - frame.right()) <= 1 && std::abs(shown.bottom() - frame.bottom()) <= 1;
    if (near)
        return ::testing::AssertionSuccess();
    // Gives both rectangles in the failure text, since EXPECT_TRUE alone would only report false.
    return ::testing::AssertionFailure() << "placed at (" << shown.x() << ", " << shown.y() << ", " << shown.width()
                                         << ", " << shown.height() << "), frame (" << frame.x() << ", " << frame.y()
                                         << ", " << frame.width() << ", " << frame.height() << ")";
}

} // namespace

// Supplies a recording delegate, recording routes and a window for tests that need real taps.
// Tests that only read the state of a row create a DynamicCell on the stack without a window.
class UserHomeCells : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // The handlers capture this fixture while the routes object is shared by all tests, so
        // TearDown has to take them out again before the fixture is destroyed.
        FeedRoutes::shared().openFeedTopic.install([this](platform::ViewController *, qint64 id) { topics.append(id); });
        FeedRoutes::shared().openFeedPost.install([this](platform::ViewController *, qint64 id) { details.append(id); });
    }
    void TearDown() override
    {
        // Empty handlers replace the ones holding this fixture; otherwise a later call to a route
        // would write into lists that no longer exist.
        FeedRoutes::shared().openFeedTopic.install({});
        FeedRoutes::shared().openFeedPost.install({});
        PendariTest::TearDown();
    }

    // A row in a window of the phone's width, as a list shows it.
    DynamicCell *shownCell(const DynamicLayoutPtr &layout)
    {
        // A second call destroys the earlier window together with its cell, so a pointer returned
        // before is no longer valid after it.
        window = std::make_unique<QWidget>();
        window->resize(int(kUserHomeCellsWidth), 300);
        // The window is the parent and deletes the cell; callers must not delete it.
        auto *cell = new DynamicCell(DynamicCell::kReuseIdentifier, window.get());
        cell->setDelegate(&delegate);
        cell->setLayout(layout);
        cell->setGeometry(0, 0, int(kUserHomeCellsWidth), int(layout->cellHeght()));
        // isVisible() is true only once the window itself is shown, and the pending events are
        // handled here so that the row is laid out before a test clicks on it.
        window->show();
        QApplication::processEvents();
        return cell;
    }

    // Keeps the row from shownCell alive until the test ends or the next row is asked for.
    std::unique_ptr<QWidget> window;
    UserHomeCellsDelegate delegate;
    QList<qint64> topics;
    QList<qint64> details;
};

// The hosts show the day on the first post of a day only: the second of the same day keeps an
// empty time column.
TEST_F(UserHomeCells, TheFirstPostOfADayShowsTheDayAndMonth)
{
    // These cells are never shown, so isVisible() would be false for both labels. isHidden() tells
    // whether the label itself was hidden.
    DynamicCell first, second;
    const auto firstLayout = userHomeCellsLayout(userHomeCellsPost(DynamicTypeNormal, QStringLiteral("清晨出发"), 0), true);
    first.setLayout(firstLayout);
    second.setLayout(userHomeCellsLayout(userHomeCellsPost(DynamicTypeNormal, QStringLiteral("下午到顶"), 0), false));
    EXPECT_FALSE(first.timeLabel()->isHidden());
    EXPECT_TRUE(second.timeLabel()->isHidden());
    // The label holds rich text with the day and the month in two font sizes. Stripping the tags
    // joins them without a separator, so 5 March reads as "53月".
    const QString shown = QTextDocumentFragment::fromHtml(first.timeLabel()->text()).toPlainText();
    EXPECT_EQ(shown, QStringLiteral("5") + QStringLiteral("3月"));
    EXPECT_TRUE(first.timeLabel()->text().contains(QStringLiteral("font-size:20px")));
    EXPECT_TRUE(first.timeLabel()->text().contains(QStringLiteral("font-size:10px")));
    EXPECT_EQ(QRectF(first.timeLabel()->geometry()), firstLayout->timeFrame());
    EXPECT_EQ(first.emojiLabel()->pos(), firstLayout->textFrame().topLeft().toPoint());
    // The label takes whole points, so a fractional text height is rounded up: 33.2 would give 34,
    // and the last line is not cut.
    EXPECT_EQ(first.emojiLabel()->height(), int(std::ceil(firstLayout->textFrame().height())));
    EXPECT_EQ(QRectF(first.backgroundButton()->geometry()), firstLayout->backgroundFrame());
}

// Walks the picture counts at which the row changes: none, one, two, and more than it can show.
TEST_F(UserHomeCells, PlainPostsShowUpToTwoThumbnailsAndTheCount)
{
    struct Case
    {
        int pictures;
        // Whether the second thumbnail is expected.
        bool second;
        // Empty means the count label must be hidden.
        QString count;
    };
    // One picture shows no count; the label starts at two. With nine pictures still only two
    // thumbnails appear, but the label gives the full total.
    for (const Case &c : {Case{0, false, {}}, Case{1, false, {}}, Case{2, true, QStringLiteral("共2张")},
                          Case{9, true, QStringLiteral("共9张")}}) {
        SCOPED_TRACE(c.pictures);
        const auto layout = userHomeCellsLayout(userHomeCellsPost(DynamicTypeNormal, QStringLiteral("山顶的云海"), c.pictures), true);
        DynamicCell cell;
        cell.setLayout(layout);
        EXPECT_EQ(!cell.coverImageView1()->isHidden(), c.pictures > 0);
        EXPECT_EQ(!cell.coverImageView2()->isHidden(), c.second);
        EXPECT_EQ(!cell.imgCountLabel()->isHidden(), !c.count.isEmpty());
        EXPECT_TRUE(cell.typeView()->isHidden());
        // Without pictures the views are hidden, so their ids and positions mean nothing.
        if (c.pictures == 0)
            continue;
        EXPECT_EQ(cell.coverImageView1()->size(), QSize(60, 60));
        EXPECT_EQ(cell.coverImageView1()->fileId(), 900);
        EXPECT_EQ(cell.coverImageView1()->pos(), layout->imagesFrame().topLeft().toPoint());
        if (c.second) {
            // QRect::right() is left plus width minus 1, so adding 1 puts the second thumbnail
            // directly against the first: one at x 70 with width 60 has right() 129, and the next
            // starts at 130.
            EXPECT_EQ(cell.coverImageView2()->geometry(), QRect(cell.coverImageView1()->geometry().right() + 1,
                                                                 cell.coverImageView1()->y(), 60, 60));
            EXPECT_EQ(cell.coverImageView2()->fileId(), 901);
            EXPECT_EQ(cell.imgCountLabel()->text(), c.count);
            EXPECT_EQ(QRectF(cell.imgCountLabel()->geometry()), layout->imageCountFrame());
        }
    }

    // Reused for a text-only post, the row hides what the previous post showed.
    DynamicCell reused;
    // Three pictures first make both thumbnails and the count visible, so the second layout has
    // something to hide.
    reused.setLayout(userHomeCellsLayout(userHomeCellsPost(DynamicTypeNormal, QStringLiteral("a"), 3), true));
    reused.setLayout(userHomeCellsLayout(userHomeCellsPost(DynamicTypeNormal, QStringLiteral("b"), 0), true));
    EXPECT_TRUE(reused.coverImageView1()->isHidden());
    EXPECT_TRUE(reused.coverImageView2()->isHidden());
    EXPECT_TRUE(reused.imgCountLabel()->isHidden());
}

// Before the server has the files, a post being published shows what it was composed with;
// a video shows its mark and its cover picture.
TEST_F(UserHomeCells, PicturesOfAPostBeingPublishedAndOfAVideo)
{
    const QString local = home() + QStringLiteral("/compose.png");
    // 64 by 48 differs from the 60 by 60 thumbnail view, so the size check below shows that the
    // view holds the picture at its own size and not a copy scaled to the view.
    QImage composed(64, 48, QImage::Format_RGB32);
    composed.fill(Qt::darkGreen);
    ASSERT_TRUE(composed.save(local));
    auto post = userHomeCellsPost(DynamicTypeNormal, QStringLiteral("刚拍的"), 0, 0);
    // Replaces the files of the post with one known only by its path and one video. Both have the
    // file id 0, so the row must fall back on the local file for the first and on firstPicId for
    // the second.
    post->files = {KorvaFileInfo::initWithFileAtPath(local, 0), userHomeCellsPicture(0, 2, 4321)};
    DynamicCell cell;
    cell.setLayout(userHomeCellsLayout(post, true));
    EXPECT_EQ(cell.coverImageView1()->fileId(), 0);
    EXPECT_EQ(cell.coverImageView1()->image().size(), composed.size());
    // The getter says whether the mark is hidden, so true is the answer for a plain picture and
    // false for the video.
    EXPECT_TRUE(cell.coverImageView1()->hiddenVideoStartImage());
    EXPECT_FALSE(cell.coverImageView2()->hiddenVideoStartImage());
    EXPECT_EQ(cell.coverImageView2()->fileId(), 4321);
}

// The icon depends on the post's id and on its task in the shared queue; each case sets up one
// combination and reads the icon's visibility and whether it takes taps.
TEST_F(UserHomeCells, TheStateIconFollowsThePublishingQueue)
{
    auto &queue = QXDynamicIssueManager::shareDynamicIssueManager();
    struct Case
    {
        qint64 dynamicId;
        // Without a value no task is added to the queue at all, which is a different case from a
        // task in the published state.
        std::optional<qint64> taskState;
        bool shown;
        // Checked also where the icon is hidden: a hidden icon is expected to be disabled too.
        bool takesTaps;
        const char *why;
    };
    // Only a failed task gives an icon that can be tapped; an uploading one is shown but disabled.
    // The last case pairs a failed task with the id 77, and the id decides: no icon.
    const QList<Case> cases{
        {0, std::nullopt, false, false, "no task: the queue let it go, so it is published"},
        {0, QXDynamicIssueTask::Uploading, true, false, "uploading"},
        {0, QXDynamicIssueTask::Failed, true, true, "failed"},
        {0, QXDynamicIssueTask::Published, false, false, "published task"},
        {77, QXDynamicIssueTask::Failed, false, false, "a server id wins"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        auto post = userHomeCellsPost(DynamicTypeNormal, QStringLiteral("排队中"), 1, c.dynamicId);
        QXDynamicIssueTaskPtr task;
        if (c.taskState) {
            task = QXDynamicIssueTask::initWithDynamic(post);
            EXPECT_TRUE(queue.addNewDynamicTask(task)); // no login: the queue holds it unsent
            // The state is set before the cell gets its layout, so this checks what the row finds
            // when it is filled. A change under a row already filled is checked in the next test.
            task->setIssueState(*c.taskState);
        }
        const auto layout = userHomeCellsLayout(post, true);
        DynamicCell cell;
        cell.setLayout(layout);
        EXPECT_EQ(!cell.statusButton()->isHidden(), c.shown);
        EXPECT_EQ(cell.statusButton()->isEnabled(), c.takesTaps);
        if (c.shown) {
            // Only the centres are compared, so the button may differ in size from its frame as
            // long as it sits in the middle of it.
            EXPECT_EQ(QRectF(cell.statusButton()->geometry()).center(), layout->statusButtonFrame().center());
        }
        // The queue is shared by the whole process, so a task left behind would still be there for
        // later cases and tests.
        if (task)
            EXPECT_TRUE(queue.removeDynamicTask(task));
    }
}

// The failed icon answers a finger beside it and above it; the queue's later report for the
// post is followed by the row itself.
TEST_F(UserHomeCells, AFailedPostsIconAsksToPublishAgainFromALargerArea)
{
    auto &queue = QXDynamicIssueManager::shareDynamicIssueManager();
    auto post = userHomeCellsPost(DynamicTypeNormal, QStringLiteral("没发出去"), 2, 0);
    const QXDynamicIssueTaskPtr task = QXDynamicIssueTask::initWithDynamic(post);
    EXPECT_TRUE(queue.addNewDynamicTask(task));
    task->setIssueState(QXDynamicIssueTask::Failed);
    DynamicCell *cell = shownCell(userHomeCellsLayout(post, true));
    TouchButton *icon = cell->statusButton();
    ASSERT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->size(), QSize(20, 20));
    // The insets widen the touch area beyond the 20 by 20 icon: 20 points upwards but only 2 to
    // the left. The tap below, 15 points above, falls inside.
    EXPECT_EQ(icon->touchInset().top, 20);
    EXPECT_EQ(icon->touchInset().left, 2);

    // 15 points above the icon, over the row's background: the icon takes it, not the row.
    const QPoint above = icon->mapTo(cell->contentView(), QPoint(10, -15));
    // QTest sends the click to the widget it is given, here the background button and not the
    // icon. A republish entry with no row entry therefore shows that the tap was passed on to the
    // icon.
    QTest::mouseClick(cell->backgroundButton(), Qt::LeftButton, {}, cell->backgroundButton()->mapFrom(cell->contentView(), above));
    ASSERT_EQ(delegate.republish.size(), 1);
    EXPECT_EQ(delegate.republish.first(), post);
    EXPECT_TRUE(delegate.rows.isEmpty());

    // No new layout is set here, so the icon can only become disabled because the row follows the
    // state of the task.
    task->setIssueState(QXDynamicIssueTask::Uploading);
    EXPECT_FALSE(icon->isEnabled());
    QTest::mouseClick(icon, Qt::LeftButton);
    EXPECT_EQ(delegate.republish.size(), 1) << "an uploading post takes no taps";
    EXPECT_TRUE(queue.removeDynamicTask(task));
}

// Each target has its own way out: the background and the card go to the delegate, a topic and
// plain text go to the routes, and a web link goes to the delegate with its kind.
TEST_F(UserHomeCells, TapsOfTheRowTheCardAndTheText)
{
    // A track post that also has two pictures, to check which of the two the row shows. The tag
    // gets a name but no id at first.
    auto post = userHomeCellsPost(DynamicTypeTrack, QStringLiteral("一起走 https://pendari.example/trip"), 2, 501);
    post->tagInfo = std::make_shared<TagInfo>();
    post->tagInfo->tagName = QStringLiteral("山野");
    DynamicCell *cell = shownCell(userHomeCellsLayout(post, true));

    // An attachment post with files shows only its card.
    EXPECT_TRUE(cell->coverImageView1()->isHidden());
    EXPECT_TRUE(cell->imgCountLabel()->isHidden());
    EXPECT_TRUE(cell->typeView()->isVisible());
    // The tag's text shows whatever its id.
    EXPECT_TRUE(cell->emojiLabel()->text().startsWith(QStringLiteral("#山野# 一起走")));

    cell->backgroundButton()->click();
    cell->typeView()->click();
    // Two clicks were made and each list holds the post once, so neither tap also triggers the
    // other callback.
    EXPECT_EQ(delegate.rows, QList<DynamicInfoPtr>{post});
    EXPECT_EQ(delegate.cards, QList<DynamicInfoPtr>{post});

    cell->linkTapped(CommentLinkLabel::Topic, QStringLiteral("#山野#"));
    EXPECT_TRUE(topics.isEmpty()) << "a tag with id 0 opens nothing";
    // The layout shares this post with the test, so the new id counts without setting the layout
    // again. The same link text now opens topic 12, which shows that the id comes from the post's
    // tag and not from the text.
    post->tagInfo->tagId = 12;
    cell->linkTapped(CommentLinkLabel::Topic, QStringLiteral("#山野#"));
    EXPECT_EQ(topics, QList<qint64>{12});

    cell->linkTapped(CommentLinkLabel::WebLink, QStringLiteral("https://pendari.example/trip"));
    // One entry after three link taps: the topic taps above never reached the delegate.
    ASSERT_EQ(delegate.links.size(), 1);
    EXPECT_EQ(delegate.links.first(), std::make_pair(QStringLiteral("https://pendari.example/trip"), 1u));

    // Emits the label's signal directly, so no point of the text outside a link has to be found
    // for a real click.
    emit cell->emojiLabel()->plainTextTapped();
    EXPECT_EQ(details, QList<qint64>{501});
    // The id is read at the moment of the tap, so changing it on the shared post is enough to turn
    // the row into a queued one.
    post->dynamicId = 0;
    emit cell->emojiLabel()->plainTextTapped();
    EXPECT_EQ(details, QList<qint64>{501}) << "a queued post has no detail to open yet";
}

// Draws four different rows under each other into one picture. Apart from the queue calls it
// checks only that the picture is not empty, not how the rows look.
TEST_F(UserHomeCells, PictureOfATimeLine)
{
    auto &queue = QXDynamicIssueManager::shareDynamicIssueManager();
    auto failed = userHomeCellsPost(DynamicTypeNormal, QStringLiteral("晚霞太好看了，可惜没发出去"), 1, 0, 6);
    const QXDynamicIssueTaskPtr task = QXDynamicIssueTask::initWithDynamic(failed);
    EXPECT_TRUE(queue.addNewDynamicTask(task));
    task->setIssueState(QXDynamicIssueTask::Failed);
    auto tagged = userHomeCellsPost(DynamicTypeNormal, QStringLiteral("从东边的垭口上去，翻过三座山头，傍晚在西边的村子下撤。"), 4, 70, 5);
    tagged->tagInfo = std::make_shared<TagInfo>();
    tagged->tagInfo->tagId = 3;
    tagged->tagInfo->tagName = QStringLiteral("徒步");
    // The days run 6, 5, 5, 4, newest first. The third row shares its day with the second, so it
    // is the only one built without the time column.
    const QList<DynamicLayoutPtr> layouts = {
        userHomeCellsLayout(failed, true),
        userHomeCellsLayout(tagged, true),
        userHomeCellsLayout(userHomeCellsPost(DynamicTypeNormal, QStringLiteral("下山路上遇到一群猴子 [微笑]"), 0, 71, 5), false),
        userHomeCellsLayout(userHomeCellsPost(DynamicTypeTrack, QStringLiteral("今天的轨迹"), 0, 72, 4), true),
    };
    QWidget page;
    page.setAutoFillBackground(true);
    // A fixed white background keeps the picture independent of the platform's window colour.
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, Qt::white);
    page.setPalette(palette);
    int y = 0;
    for (const DynamicLayoutPtr &layout : layouts) {
        auto *cell = new DynamicCell(DynamicCell::kReuseIdentifier, &page);
        cell->setLayout(layout);
        cell->setGeometry(0, y, int(kUserHomeCellsWidth), int(layout->cellHeght()));
        // Adds the same truncated height the row was given, so the rows touch: a height of 90.6
        // makes a row of 90 and the next one starts at 90.
        y += int(layout->cellHeght());
    }
    page.resize(int(kUserHomeCellsWidth), y);
    page.show();
    QApplication::processEvents();
    EXPECT_FALSE(testing_support::renderToPng(page, QStringLiteral("Feed/Timeline/DynamicCell")).isEmpty());
    // The task stays queued until the picture is drawn, because the failed icon of the first row
    // depends on it.
    EXPECT_TRUE(queue.removeDynamicTask(task));
}

// ---- the typed activity rows

TEST_F(UserHomeCells, SportRecordsShowTheMovingTimeAndTheCalories)
{
    auto track = KorvaTrackInfo::create();
    const QDateTime start(QDate(2026, 3, 5), QTime(7, 0));
    track->setStartTime(start);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Less the 125 paused seconds they come to
    // 3600, exactly one hour.
    track->setEndTime(start.addSecs(3725));
    track->setPausedTime(125);
    EXPECT_EQ(DynamicSportCell::timeStringFormTimestamp(*track), QStringLiteral("01:00:00"));
    track->setPausedTime(0);
    EXPECT_EQ(DynamicSportCell::timeStringFormTimestamp(*track), QStringLiteral("01:02:05"));
    // A pause longer than the whole record would give 3725 - 9000 = -5275 seconds; the text stops
    // at zero instead.
    track->setPausedTime(9000);
    EXPECT_EQ(DynamicSportCell::timeStringFormTimestamp(*track), QStringLiteral("00:00:00")) << "never negative";

    struct Case
    {
        double kilocalories;
        QString shown;
    };
    // Fractions are cut off, not rounded: 320.7 gives 320. 99999 is still written out in full,
    // while 150000 is given in units of ten thousand, as 15w.
    for (const Case &c : {Case{0, QStringLiteral("0千卡")}, Case{320.7, QStringLiteral("320千卡")},
                          Case{99999, QStringLiteral("99999千卡")}, Case{150000, QStringLiteral("15w千卡")}}) {
        SCOPED_TRACE(c.kilocalories);
        EXPECT_EQ(DynamicSportCell::stringForCalory(c.kilocalories), c.shown);
    }
}

// Fills one row of each kind from a dictionary and compares the placed views with the frames of
// that item's own layout, so the expected positions are not repeated here as numbers.
TEST_F(UserHomeCells, ItemRowsTakeTheirFramesFromTheItemsLayouts)
{
    const auto outing = UserDymanicInfo::initWithDictionary(userHomeCellsElement(
        0, {{"outingName", QStringLiteral("香山红叶季，一起走")}, {"startAddress", QStringLiteral("北京-海淀")},
            {"destination", QStringLiteral("香山,八大处")}, {"issueTime", 1772668800000LL},
            {"startTime", 1772668800000LL}, {"endTime", 1772841600000LL}}));
    ASSERT_TRUE(outing->outing());
    // Replaces the parsed times with local ones. The timestamps are midnight UTC, so west of
    // Greenwich they would fall on the day before and the expected 03.05-03.07 would depend on the
    // machine's time zone.
    outing->outing()->startTime = QDateTime(QDate(2026, 3, 5), QTime(8, 0));
    outing->outing()->endTime = QDateTime(QDate(2026, 3, 7), QTime(18, 0));
    DynamicOutingCell outingCell;
    outingCell.setUserDymanicInfo(outing);
    const DynamciOutingLayout &o = outing->outingLayout();
    EXPECT_TRUE(userHomeCellsPlacedAt(outingCell.coverImageView()->geometry(), o.coverFrame()));
    EXPECT_TRUE(userHomeCellsPlacedAt(outingCell.fromToButton()->geometry(), o.distanceFrame()));
    EXPECT_EQ(outingCell.fromToButton()->currentTitle(), DynamciOutingLayout::routeText(*outing));
    EXPECT_EQ(outingCell.timeButton()->currentTitle(), QStringLiteral("时间:03.05-03.07"));
    EXPECT_TRUE(userHomeCellsPlacedAt(outingCell.timeButton()->geometry(), o.startTimeFrame()));
    // The button only displays the time; mouse events pass through it to what lies underneath.
    EXPECT_TRUE(outingCell.timeButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(outingCell.timeLabel()->text().isEmpty());

    const auto album = UserDymanicInfo::initWithDictionary(
        userHomeCellsElement(2, {{"name", QStringLiteral("秋天的山")}, {"trackCount", 6}, {"cover", 345}, {"createTime", 1772668800}}));
    ASSERT_TRUE(album->album());
    DynamicAlbumCell albumCell;
    albumCell.setUserDymanicInfo(album);
    EXPECT_EQ(albumCell.countButton()->currentTitle(), QStringLiteral("6"));
    EXPECT_TRUE(userHomeCellsPlacedAt(albumCell.countButton()->geometry(), album->albumLayout().countFrame()));
    EXPECT_EQ(albumCell.coverImageView()->fileId(), album->album()->cover);

    // Begin and end are 2000 seconds apart, but 1930 were used. The row must show the used time,
    // 00:32:10, and not 00:33:20.
    const auto sport = UserDymanicInfo::initWithDictionary(userHomeCellsElement(
        1, {{"name", QStringLiteral("晨跑五公里")}, {"trackTypeId", 8}, {"thumbnail", 456}, {"recordTime", 1772668800000LL},
            {"startPosName", QStringLiteral("奥林匹克森林公园南门")}, {"beginTime", 1772668800000LL},
            {"endTime", 1772668800000LL + 2000000}, {"sportTimeUsed", 1930}}));
    // The dictionary has no sport id, sport type or calories, so they are set on the track before
    // isSport() is asserted and before the cell reads them.
    sport->track()->setSportId(3);
    sport->track()->setSportType(0);
    sport->track()->setCaloriesExhausted(320);
    ASSERT_TRUE(sport->isSport());
    DynamicSportCell sportCell;
    sportCell.setUserDymanicInfo(sport);
    const DynamciSportLayout &s = sport->sportLayout();
    EXPECT_EQ(sportCell.userTimeButton()->currentTitle(), QStringLiteral("00:32:10"));
    EXPECT_EQ(sportCell.calorieButton()->currentTitle(), QStringLiteral("320千卡"));
    EXPECT_EQ(sportCell.startLocationButton()->currentTitle(), QStringLiteral("奥林匹克森林公园南门"));
    EXPECT_TRUE(userHomeCellsPlacedAt(sportCell.typeButton()->geometry(), s.typeFrame()));
    EXPECT_TRUE(userHomeCellsPlacedAt(sportCell.userTimeButton()->geometry(), s.useTimeFrame()));
    EXPECT_TRUE(userHomeCellsPlacedAt(sportCell.calorieButton()->geometry(), s.useCalorieFrame()));
    EXPECT_TRUE(userHomeCellsPlacedAt(sportCell.startLocationButton()->geometry(), s.startLocationFrame()));
    EXPECT_EQ(sportCell.coverImageView()->fileId(), 456);

    // Gives the cell its item's full height before drawing, so that the picture covers the whole
    // row. The cells have no parent, so show() makes each a window of its own.
    const auto render = [](QWidget &cell, double height, const QString &name) {
        cell.resize(int(kUserHomeCellsWidth), int(height));
        cell.show();
        QApplication::processEvents();
        EXPECT_FALSE(testing_support::renderToPng(cell, name).isEmpty());
    };
    render(outingCell, outing->cellHeight(), QStringLiteral("Feed/Timeline/DynamicOutingCell"));
    render(albumCell, album->cellHeight(), QStringLiteral("Feed/Timeline/DynamicAlbumCell"));
    render(sportCell, sport->cellHeight(), QStringLiteral("Feed/Timeline/DynamicSportCell"));
}

// ---- the more-pictures badge

TEST_F(UserHomeCells, TheBadgeDrawsTheTotalInGreenWithOneRoundCorner)
{
    MorePicCountView badge;
    badge.resize(50, 20);
    // Rendering without the window background flag leaves every pixel the badge does not paint
    // transparent, so the alpha checks below can tell painted from unpainted.
    const auto drawn = [&badge] {
        QImage image(badge.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        badge.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    };
    badge.setPicsCount(0);
    const QImage none = drawn();
    EXPECT_EQ(none.pixelColor(25, 10).alpha(), 0) << "nothing for a count of 0";

    badge.setPicsCount(9);
    EXPECT_EQ(badge.text(), QStringLiteral("共9张"));
    const QImage nine = drawn();
    // One point in from the corner still lies outside the curve, so it stays transparent; the same
    // distance from the top-right and bottom-left corners is filled.
    EXPECT_EQ(nine.pixelColor(1, 1).alpha(), 0) << "the top-left corner is round";
    EXPECT_EQ(nine.pixelColor(48, 1), Palette::color(PaletteRole::Brand)) << "the top-right corner is square";
    EXPECT_EQ(nine.pixelColor(1, 18), Palette::color(PaletteRole::Brand));

    // The grid gives it the total past six pictures and hides it at six.
    QList<KorvaFileInfoPtr> pictures;
    for (int i = 0; i < 9; ++i)
        pictures.append(userHomeCellsPicture(700 + i));
    PictureGridView grid;
    grid.resize(300, 200);
    grid.setPictures(pictures);
    // The grid creates the badge itself, so it is looked up by type. The assertion stops the test
    // before the next lines use a null pointer.
    ASSERT_NE(grid.findChild<MorePicCountView *>(), nullptr);
    EXPECT_EQ(grid.findChild<MorePicCountView *>()->picsCount(), 9);
    // The same grid goes from nine pictures to six, so the badge it has just shown must be hidden
    // again.
    grid.setPictures(pictures.mid(0, 6));
    EXPECT_TRUE(grid.findChild<MorePicCountView *>()->isHidden());

    badge.setPicsCount(12);
    badge.resize(50, 20);
    EXPECT_FALSE(testing_support::renderToPng(badge, QStringLiteral("Feed/Timeline/MorePicCountView")).isEmpty());
}
