/*
 * Checks the frame arithmetic of feed posts by feeding hand-made posts to the layout models at a
 * fixed screen width and comparing the rectangles they return with worked numbers. Text heights
 * depend on the installed font, so expectations take them from the same text measurer and add the
 * fixed gaps around them. The first groups check pure geometry; later ones check batch layout on
 * worker threads, then real widgets placed from the models and driven by clicks and notifications.
 * Publishing state comes from one shared queue, so tests that add a task remove it again before
 * they end.
 */
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Images/PictureGridView.h"
#include "Controls/RichText/EmoticonLabel.h"
#include "Controls/Views/KRImageView.h"
#include "Account/Services/AccountManager.h"
#include "Core/Files/KorvaFileDto.h"
#include "Feed/Screens/Cards/DynamicTypeView.h"
#include "Feed/Screens/Comments/CommentLinkLabel.h"
#include "Feed/Services/Layouts/ArticleFrameModel.h"
#include "Feed/Screens/Layouts/DynamicDetailCellModel.h"
#include "Feed/Screens/Layouts/DynamicDetailInfoCell.h"
#include "Feed/Services/Layouts/DynamicLayout.h"
#include "Feed/Services/Layouts/DynamicListFrame.h"
#include "Feed/Screens/Layouts/DynamicPraiseUsersIconView.h"
#include "Feed/Services/Layouts/FeedLayoutQueue.h"
#include "Feed/Services/Layouts/FeedTextMeasure.h"
#include "Feed/Services/Model/FoundInfo.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Feed/FeedRoutes.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QThread>
#include <QTimeZone>

#include <cmath>

namespace {

// The expected numbers below derive from this width. A feed row has a card of 375 - 16 = 359 with
// a text column of 359 - 16 = 343, a time line row has 375 - 60 - 10 = 305 beside the day, and the
// detail head has 375 - 20 = 355.
constexpr double kLayoutsWidth = 375;

// Long enough to pass the 46 and 60 point limits of the time line, and it holds an emoticon code,
// so wrapping and emoticon replacement are measured together.
const QString kLayoutsLongText = QStringLiteral(
    "周末沿着山脊线走了一整天，从东边的垭口上去，翻过三座山头，傍晚在西边的村子下撤。路上风很大，"
    "但是视野极好，远处的雪山一直都看得见。[微笑] 下次还想再来一趟，带上更好的相机和更多的水。");

class FeedLayouts : public PendariTest
{
protected:
    // The default 800 by 600 size serves the cases where the aspect does not matter. The video
    // case passes type 2.
    static KorvaFileInfoPtr picture(qint64 width = 800, qint64 height = 600, qint32 type = 0)
    {
        // Counts on across tests in the same process, so no two files made here share an id.
        static qint64 nextId = 500;
        return KorvaFileDto::initWithDict(
            {{"fileId", ++nextId}, {"fileType", type}, {"width", width}, {"height", height}});
    }

    // The id decides whether a post counts as published: the default 88 does, and callers pass 0
    // for a post the server has not numbered yet.
    static DynamicInfoPtr post(qint8 type, const QString &text, int pictures, qint64 id = 88)
    {
        auto post = std::make_shared<DynamicInfo>();
        post->dynamicId = id;
        post->type = type;
        post->text = text;
        for (int i = 0; i < pictures; ++i)
            post->files.append(picture());
        // Made for normal posts too, so tests can set the comment count, the featured state or the
        // author without a null check.
        post->extInfo = std::make_shared<DynamicExtInfo>();
        // Attachment types get an empty track as their card, which is enough for the layouts to
        // reserve its place. A normal post keeps typeInfo unset.
        if (type != DynamicTypeNormal)
            post->extInfo->typeInfo = KorvaTrackInfo::create();
        // Built in local time and then converted, so the post falls on 5 March at 9:30 in whatever
        // time zone the test runs.
        post->issueTime = QDateTime(QDate(2026, 3, 5), QTime(9, 30), Qt::LocalTime).toUTC();
        return post;
    }

    // Uses font size 16 and returns the bare text height. Callers add the padding of the layout
    // under test: 4 in the time line, 3 in feed rows.
    static double textHeight(const QString &text, double width)
    {
        return FeedTextMeasure::emoticonTextSize(text, 16, width).height();
    }
};

// ---- text measuring

TEST_F(FeedLayouts, TextIsMeasuredAsTheEmoticonLabelDrawsIt)
{
    // The reason text goes to SCOPED_TRACE, so a failure inside the shared loop names the case it
    // came from.
    struct Case
    {
        QString text;
        double width;
        const char *why;
    };
    const QList<Case> cases{
        {QStringLiteral("Ridge walk"), 343, "one Latin line"},
        {kLayoutsLongText, 343, "several CJK lines with an emoticon"},
        {QStringLiteral("[微笑][微笑][微笑][微笑][微笑][微笑][微笑][微笑][微笑][微笑][微笑][微笑][微笑][微笑][微笑]"), 180,
         "a row of emoticons wraps like pictures"},
        {QStringLiteral("#山野# 第一次带队"), 120, "a tag and text in a narrow column"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The real label is the reference. If its font differed from the size given to the
        // measurer, the two heights would not be comparable.
        EmoticonLabel label;
        label.setFont(TextSizing::systemFontOfSize(16));
        label.setText(c.text);
        const QSizeF measured = FeedTextMeasure::emoticonTextSize(c.text, 16, c.width);
        // One point of slack is needed because heightForWidth takes and returns whole numbers,
        // while the measurer works in doubles.
        EXPECT_NEAR(measured.height(), label.heightForWidth(int(c.width)), 1.0);
        EXPECT_LE(measured.width(), c.width);
        // A height equal to its own ceiling is a whole number. The cell test further down relies
        // on this when it compares widget geometry, which is integral, with model frames.
        EXPECT_EQ(measured.height(), std::ceil(measured.height()));
    }
    // Empty text measures as zero in both directions, so the 3 and 4 point text frames expected
    // for posts without text are purely padding added by the layouts.
    EXPECT_EQ(FeedTextMeasure::emoticonTextSize(QString(), 16, 300), QSizeF(0, 0));
}

TEST_F(FeedLayouts, TextMeasuresTheSameOnAWorkerThread)
{
    // Measured on the main thread first, to give the worker's result something to be compared with
    // exactly.
    const QSizeF onMain = FeedTextMeasure::emoticonTextSize(kLayoutsLongText, 16, 305);
    QSizeF onWorker;
    bool done = false;
    // The lambda captures locals by reference, so the test has to stay in this scope until the
    // work has reported back.
    platform::Dispatch::async(platform::QueuePriority::High, [&] {
        onWorker = FeedTextMeasure::emoticonTextSize(kLayoutsLongText, 16, 305);
        // The flag is set on the main thread and after the size is written, so once the wait below
        // sees it, onWorker is complete and can be read.
        platform::Dispatch::asyncOnMain([&] { done = true; });
    });
    ASSERT_TRUE(testing_support::waitUntil([&] { return done; }));
    EXPECT_EQ(onWorker, onMain);
}

// ---- the user home time line (DynamicLayout)

TEST_F(FeedLayouts, TimeLineRowsOfEachKind)
{
    // 180 is the text column left beside two thumbnails: 375 - 185 - 10. One character fits on one
    // line there, so this is the height of a single line.
    const double oneLine = textHeight(QStringLiteral("短"), 180);
    struct Case
    {
        const char *why;
        DynamicInfoPtr post;
        bool showTime;
        // Each case brings its own assertions, since the kinds of row differ in which frames are
        // empty and not just in their numbers.
        std::function<void(const DynamicLayout &)> check;
    };
    // Starts without pictures and then gets one file of type 2, so the video is the post's sole
    // file.
    auto videoPost = post(DynamicTypeNormal, QStringLiteral("短"), 0);
    videoPost->files.append(picture(720, 1280, 2));
    auto noCard = post(DynamicTypeTrack, QStringLiteral("短"), 0);
    // Keeps the attachment type but drops the record that holds the card, to check that a type
    // alone reserves no card.
    noCard->extInfo.reset();
    const QList<Case> cases{
        {"the worked example: two pictures, W 375", post(DynamicTypeNormal, QStringLiteral("短"), 2), true,
         [&](const DynamicLayout &l) {
             EXPECT_EQ(l.timeFrame(), QRectF(0, 10, 60, 20));
             // Two 60-point thumbnails start right of the 60-point day column. The text then
             // begins at 60 + 120 + 5 = 185 and has 375 - 185 - 10 = 180 points left.
             EXPECT_EQ(l.imagesFrame(), QRectF(60, 10, 120, 60));
             EXPECT_EQ(l.textFrame().topLeft(), QPointF(185, 10));
             EXPECT_LE(l.textFrame().width(), 180);
             EXPECT_EQ(l.textFrame().height(), oneLine + 4);
             // The count sits at the foot of the 60-point block: 10 + 60 - 14 = 56.
             EXPECT_EQ(l.imageCountFrame(), QRectF(185, 56, 180, 14));
             // 10 above, 60 for the thumbnails and 10 below. The single text line is shorter than
             // the thumbnails, so it does not affect the height.
             EXPECT_EQ(l.cellHeght(), 80);
             EXPECT_EQ(l.backgroundFrame(), QRectF(60, 10, 305, 60));
             EXPECT_EQ(l.statusButtonFrame(), QRectF());
         }},
        {"one picture: a 60-point thumbnail, no count, long text cut at 46",
         post(DynamicTypeNormal, kLayoutsLongText, 1), true,
         [](const DynamicLayout &l) {
             EXPECT_EQ(l.imagesFrame(), QRectF(60, 10, 60, 60));
             EXPECT_EQ(l.textFrame().topLeft(), QPointF(125, 10));
             // 60 - 14 = 46, so the room of the count line stays free even though one picture
             // shows no count.
             EXPECT_EQ(l.textFrame().height(), 46);
             EXPECT_EQ(l.imageCountFrame(), QRectF());
             EXPECT_EQ(l.cellHeght(), 80);
         }},
        {"six pictures: the same two thumbnails and the count", post(DynamicTypeNormal, kLayoutsLongText, 6), false,
         [](const DynamicLayout &l) {
             EXPECT_EQ(l.imagesFrame(), QRectF(60, 0, 120, 60));
             EXPECT_EQ(l.imageCountFrame(), QRectF(185, 46, 180, 14));
             // Without the time the 10 points above the row go away, so it is 60 + 10 = 70 high
             // and the frames in it start at 0 instead of 10.
             EXPECT_EQ(l.cellHeght(), 70);
             // The time frame is still computed for a row that does not show the time. Its y
             // follows the row's top, so only isShowTime tells whether the time is wanted.
             EXPECT_EQ(l.timeFrame(), QRectF(0, 0, 60, 20));
         }},
        {"a video is one thumbnail", videoPost, true,
         [](const DynamicLayout &l) {
             // The file is 720 by 1280, so this also shows that the stored size does not change
             // the thumbnail.
             EXPECT_EQ(l.imagesFrame().width(), 60);
             EXPECT_EQ(l.cellHeght(), 80);
         }},
        {"text only: at most 60 high however long", post(DynamicTypeNormal, kLayoutsLongText, 0), true,
         [](const DynamicLayout &l) {
             EXPECT_EQ(l.textFrame().topLeft(), QPointF(60, 10));
             // With no thumbnail the text may use the full 60 points of the block, against 46
             // beside pictures, and the cell keeps the height of 80.
             EXPECT_EQ(l.textFrame().height(), 60);
             EXPECT_EQ(l.cellHeght(), 80);
             EXPECT_EQ(l.imagesFrame(), QRectF());
         }},
        {"no text and no tag: a 4-point text frame", post(DynamicTypeNormal, QString(), 0), false,
         [](const DynamicLayout &l) {
             EXPECT_EQ(l.textFrame(), QRectF(60, 0, 0, 4));
             // 4 points of padding plus the 10 below the row. The top gap is absent because the
             // time is not shown.
             EXPECT_EQ(l.cellHeght(), 14);
             EXPECT_EQ(l.backgroundFrame(), QRectF(60, 0, 305, 4));
         }},
        {"an attachment: the whole text, then the card", post(DynamicTypeTrack, kLayoutsLongText, 0), true,
         [](const DynamicLayout &l) {
             // With a card the 60-point limit no longer applies. The next check makes sure the
             // sample really exceeds 60, as otherwise the case would prove nothing.
             const double text = textHeight(kLayoutsLongText, 305) + 4;
             EXPECT_GT(text, 60);
             EXPECT_EQ(l.textFrame().height(), text);
             EXPECT_EQ(l.extInfoFrame(), QRectF(60, 10 + text + 5, 305, 80));
             // 10 above the text, 5 between text and card, 80 for the card with 5 after it, and 5
             // more at the end, so the row is the text height plus 105.
             EXPECT_EQ(l.cellHeght(), 10 + text + 5 + 85 + 5);
         }},
        {"an attachment type without its extension ends 10 below the text", noCard, false,
         [&](const DynamicLayout &l) {
             EXPECT_EQ(l.extInfoFrame(), QRectF());
             // bottom() of a QRectF is exactly y plus height, without the one-off of the integer
             // QRect, so sums like this one hold.
             EXPECT_EQ(l.cellHeght(), l.textFrame().bottom() + 10);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        auto layout = DynamicLayout::initWithDynamicInfo(c.post);
        // Creating the layout computes nothing. Frames stay empty until updateFrames is called,
        // which lets the caller set the inputs first.
        EXPECT_EQ(layout->cellHeght(), 0) << "made without computing";
        // Has to come before updateFrames, because the time setting moves every frame in the row
        // by 10 points.
        layout->setIsShowTime(c.showTime);
        layout->updateFrames(kLayoutsWidth, layout->isShowButton());
        c.check(*layout);
    }
}

TEST_F(FeedLayouts, TimeLineStateColumnFollowsThePublishingQueue)
{
    // The queue is shared by the whole process, so a task left behind by one case could change the
    // state seen by the next.
    auto &queue = QXDynamicIssueManager::shareDynamicIssueManager();
    struct Case
    {
        qint64 dynamicId;
        std::optional<qint64> taskState; // none: no task
        bool column;
        const char *why;
    };
    const QList<Case> cases{
        {0, std::nullopt, false, "no task and no server id: published, never left uploading"},
        {0, QXDynamicIssueTask::Waiting, true, "waiting"},
        {0, QXDynamicIssueTask::Uploading, true, "uploading"},
        {0, QXDynamicIssueTask::Failed, true, "failed"},
        {0, QXDynamicIssueTask::Published, false, "its task is published"},
        {77, QXDynamicIssueTask::Failed, false, "a server id wins over a task still there"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // A new post for each case keeps the cases apart, since the state is looked up for the
        // post being shown.
        auto shown = post(DynamicTypeNormal, QStringLiteral("短"), 0, c.dynamicId);
        QXDynamicIssueTaskPtr task;
        if (c.taskState) {
            task = QXDynamicIssueTask::initWithDynamic(shown);
            EXPECT_TRUE(queue.addNewDynamicTask(task)); // no login: the queue holds it unsent
            // The state is forced by hand after queueing, which covers waiting, uploading, failed
            // and published without any network.
            task->setIssueState(*c.taskState);
        }
        auto layout = DynamicLayout::initWithDynamicInfo(shown);
        layout->setIsShowTime(true);
        // The caller asks the layout whether the state column is due and passes the answer back
        // in, so the lookup in the queue and the arithmetic are separate steps.
        layout->updateFrames(kLayoutsWidth, layout->isShowButton());
        EXPECT_EQ(layout->isShowButton(), c.column);
        if (c.column) {
            // The column is 24 wide, right of the day, and as high as the row's content: the cell
            // height less the 10 points above and below.
            EXPECT_EQ(layout->statusButtonFrame(), QRectF(60, 10, 24, layout->cellHeght() - 20));
            EXPECT_EQ(layout->textFrame().x(), 84);
            // The background gives up the 24 points of the column: 375 - 60 - 24 - 10 = 281
            // instead of 305.
            EXPECT_EQ(layout->backgroundFrame().width(), 375 - 60 - 24 - 10);
        } else {
            EXPECT_EQ(layout->statusButtonFrame(), QRectF());
            EXPECT_EQ(layout->textFrame().x(), 60);
        }
        // The first case has no task, so there is nothing to take out of the queue.
        if (task)
            EXPECT_TRUE(queue.removeDynamicTask(task));
    }
}

TEST_F(FeedLayouts, DayTextIsTheDayThenTheMonth)
{
    const auto day = DynamicLayout::dayText(QDateTime(QDate(2026, 3, 5), QTime(23, 50)));
    ASSERT_TRUE(day);
    // Day 5 and month 3 are joined without a separator, so the string alone cannot be split again.
    EXPECT_EQ(day->text, QStringLiteral("53月"));
    // The digits that belong to the day. For 31 December the text is 3112月 and the length 2, which
    // marks off 31 from 12月.
    EXPECT_EQ(day->dayLength, 1);
    const auto later = DynamicLayout::dayText(QDateTime(QDate(2026, 12, 31), QTime(0, 5)));
    ASSERT_TRUE(later);
    EXPECT_EQ(later->text, QStringLiteral("3112月"));
    EXPECT_EQ(later->dayLength, 2);
    // An invalid date gives no value at all, so callers must test the result before using it.
    EXPECT_FALSE(DynamicLayout::dayText(QDateTime()));
    EXPECT_FALSE(DynamicLayout::initWithDynamicInfo(std::make_shared<DynamicInfo>())->timeString());
}

// ---- feed list and article rows (DynamicListFrame, ArticleFrameModel)

TEST_F(FeedLayouts, FeedRowOfTheWorkedExample)
{
    // A published text-only post without tag, place, likers or comments.
    const QString text = QStringLiteral("Ridge walk");
    // Measured at the card's inner width, 359 - 8 - 8 = 343.
    const double measured = textHeight(text, 343);
    DynamicListFrame frame;
    frame.setDynamicInfo(post(DynamicTypeNormal, text, 0), kLayoutsWidth);
    EXPECT_EQ(frame.contentFrame().topLeft(), QPointF(8, 8));
    EXPECT_EQ(frame.contentFrame().width(), 359);
    // The header is laid out from the card's right edge: the delete button takes 359 - 50 = 309
    // and the 20-point state button ends where it starts. These frames are relative to the card,
    // not to the cell.
    EXPECT_EQ(frame.statusBtnFrame(), QRectF(289, 0, 20, 40));
    EXPECT_EQ(frame.deleteBtnFrame(), QRectF(309, 0, 50, 40));
    EXPECT_EQ(frame.typeTagBtnFrame(), QRectF(289, 0, 70, 40));
    // The name runs from 56 to the state button at 289, which leaves 233 points.
    EXPECT_EQ(frame.nameFrame(), QRectF(56, 10, 233, 20));
    EXPECT_EQ(frame.timeFrame(), QRectF(56, 30, 233, 20));
    EXPECT_EQ(frame.textFrame().topLeft(), QPointF(8, 58));
    EXPECT_EQ(frame.textFrame().height(), measured + 3);
    const double textBottom = 58 + measured + 3;
    // Empty parts collapse to zero height at the bottom of the text without adding a gap, so the
    // parts below them move up.
    EXPECT_EQ(frame.picturesFrame(), QRectF(8, textBottom, 343, 0));
    EXPECT_EQ(frame.attachFrame(), QRectF(8, textBottom, 343, 0));
    // The buttons stand 8 below the content and are placed from the right in steps of 30: 351 - 30
    // = 321 for share, then 291 and 261.
    EXPECT_EQ(frame.shareBtnFrame(), QRectF(321, textBottom + 8, 30, 30));
    EXPECT_EQ(frame.commentBtnFrame(), QRectF(291, textBottom + 8, 30, 30));
    EXPECT_EQ(frame.praiseBtnFrame(), QRectF(261, textBottom + 8, 30, 30));
    // A missing place keeps a frame of zero height on the middle line of the 30-point buttons,
    // hence the 15.
    EXPECT_EQ(frame.locationFrame(), QRectF(8, textBottom + 8 + 15, 305, 0));
    EXPECT_EQ(frame.browseNumBtnFrame(), QRectF());
    EXPECT_EQ(frame.praiseUsersViewFrame(), QRectF(0, textBottom + 38, 359, 0));
    EXPECT_EQ(frame.commentsViewFrame(), QRectF(8, textBottom + 38, 343, 0));
    // The entry is 5 below the buttons, which end at the text's bottom + 38. With the text ending
    // at 61 + measured, the entry ends at 61 + 43 + 35 = 139 plus measured, and 13 + 8 more give
    // the 160 used next.
    EXPECT_EQ(frame.commentInputFrame(), QRectF(8, textBottom + 43, 343, 35));
    // With the Part's 20-point text this is 180; our font's line is `measured` high.
    EXPECT_EQ(frame.cellHeight(), 160 + measured);
    // The card starts 8 below the cell's top and reaches the cell's bottom, so its height is 8
    // less than the cell's.
    EXPECT_EQ(frame.contentFrame().height(), frame.cellHeight() - 8);
}

TEST_F(FeedLayouts, FeedRowsOfEachContent)
{
    const double t = 343;
    auto liked = post(DynamicTypeNormal, QStringLiteral("短"), 0);
    liked->zanUsers.append(std::make_shared<KorvaIMBaseUserInfo>());
    auto commented = post(DynamicTypeNormal, QStringLiteral("短"), 0);
    auto comment = std::make_shared<FeedCommentInfo>();
    comment->commentUser = std::make_shared<KorvaIMBaseUserInfo>();
    comment->commentUser->nickName = QStringLiteral("Bo");
    comment->commentContent = QStringLiteral("好美");
    // The same comment object appears twice. That is enough here, because the layout reads the
    // comments and their number rather than their identity.
    commented->comments = {comment, comment};
    commented->extInfo->commentNum = 2;
    auto tagged = post(DynamicTypeNormal, QStringLiteral("短"), 0);
    // Has a name but no tagId, so the row must be laid out as if the post had no tag.
    tagged->tagInfo = std::make_shared<TagInfo>();
    tagged->tagInfo->tagName = QStringLiteral("山野");
    auto placed = post(DynamicTypeNormal, QStringLiteral("短"), 0);
    placed->site = SiteInfo{QStringLiteral("黄山"), {}};
    auto wide = post(DynamicTypeNormal, QStringLiteral("短"), 0);
    // Twice as wide as high, so at 343 wide it must come out 171.5 high.
    wide->files = {picture(1000, 500)};
    auto featured = post(DynamicTypeNormal, QStringLiteral("短"), 0);
    featured->extInfo->wonderfulState = 1;

    struct Case
    {
        const char *why;
        DynamicInfoPtr post;
        std::function<void(const DynamicListFrame &)> check;
    };
    // The grid leaves 5 points between pictures. Four make two rows of (343 - 5) / 2 = 169 and a
    // gap, 343 in all; six make two rows of (343 - 10) / 3 = 111 and a gap, 227 in all, and a
    // seventh file does not add a row.
    const auto gridHeight = [](const DynamicListFrame &f) { return f.picturesFrame().height(); };
    const QList<Case> cases{
        {"no text and no tag: a 3-point text frame at 48, pictures 8 below", post(DynamicTypeNormal, QString(), 2),
         [&](const DynamicListFrame &f) {
             // Without text the frame starts at 48 rather than 58 but keeps its 3 points of
             // padding, so the pictures begin at 48 + 3 + 8 = 59.
             EXPECT_EQ(f.textFrame(), QRectF(8, 48, 0, 3));
             EXPECT_EQ(f.picturesFrame(), QRectF(8, 59, t, (t - 5) / 2));
         }},
        {"one wide picture keeps its aspect", wide,
         [&](const DynamicListFrame &f) { EXPECT_DOUBLE_EQ(gridHeight(f), t / 2); }},
        {"four pictures: a square", post(DynamicTypeNormal, QStringLiteral("短"), 4),
         [&](const DynamicListFrame &f) { EXPECT_DOUBLE_EQ(gridHeight(f), t); }},
        {"six pictures: two rows of three", post(DynamicTypeNormal, QStringLiteral("短"), 6),
         [&](const DynamicListFrame &f) { EXPECT_DOUBLE_EQ(gridHeight(f), 2 * (t - 10) / 3 + 5); }},
        {"seven files: still two rows", post(DynamicTypeNormal, QStringLiteral("短"), 7),
         [&](const DynamicListFrame &f) { EXPECT_DOUBLE_EQ(gridHeight(f), 2 * (t - 10) / 3 + 5); }},
        {"an attachment: an 80-point card 8 below", post(DynamicTypeTrack, QStringLiteral("短"), 0),
         [&](const DynamicListFrame &f) {
             EXPECT_EQ(f.attachFrame(), QRectF(8, f.picturesFrame().bottom() + 8, t, 80));
             // The card pushes the buttons down and the same gap of 8 follows it, as it does after
             // plain text.
             EXPECT_EQ(f.shareBtnFrame().y(), f.attachFrame().bottom() + 8);
         }},
        {"likers: a 22-point row across the card, comments 8 below",
         liked, [&](const DynamicListFrame &f) {
             EXPECT_EQ(f.praiseUsersViewFrame(), QRectF(0, f.shareBtnFrame().y() + 30, 359, 22));
             EXPECT_EQ(f.commentInputFrame().y(), f.praiseUsersViewFrame().bottom() + 5);
         }},
        {"two comments: their area 3 below the buttons, the entry 5 below it", commented,
         [&](const DynamicListFrame &f) {
             // The comments' height depends on the font, so just its presence is checked here, and
             // its position by the gaps around it.
             EXPECT_GT(f.commentsViewFrame().height(), 0);
             // With no likers their row has zero height, so its bottom equals the bottom of the
             // buttons and the 3 points are counted from there.
             EXPECT_EQ(f.commentsViewFrame().y(), f.praiseUsersViewFrame().bottom() + 3);
             EXPECT_EQ(f.commentInputFrame().y(), f.commentsViewFrame().bottom() + 5);
         }},
        {"a tag without a server id is not shown", tagged,
         [&](const DynamicListFrame &f) { EXPECT_EQ(f.textFrame().height(), textHeight(QStringLiteral("短"), t) + 3); }},
        {"a place: 20 high, centred on the buttons", placed,
         [&](const DynamicListFrame &f) {
             // 5 is half of what the 30-point buttons have over the 20-point place.
             EXPECT_EQ(f.locationFrame(), QRectF(8, f.shareBtnFrame().y() + 5, 305, 20));
         }},
        {"featured: the mark and a narrower type tag", featured,
         [&](const DynamicListFrame &f) {
             EXPECT_EQ(f.wonderfulLbFrame(), QRectF(321, 12, 28, 16));
             // The type tag ends at 276 + 45 = 321, where the featured mark begins.
             EXPECT_EQ(f.typeTagBtnFrame(), QRectF(276, 0, 45, 40));
         }},
        {"unpublished: a 30-point state button, the name 10 narrower", post(DynamicTypeNormal, QStringLiteral("短"), 0, 0),
         [&](const DynamicListFrame &f) {
             // The button widens to the left: its right edge stays at 309 and it starts at 279.
             // The name ends there too, so it has 279 - 56 = 223 points.
             EXPECT_EQ(f.statusBtnFrame(), QRectF(279, 0, 30, 40));
             EXPECT_EQ(f.nameFrame().width(), 223);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        DynamicListFrame frame;
        // Unlike the time line layout, this model computes its frames as soon as the post is set,
        // so they can be read straight away.
        frame.setDynamicInfo(c.post, kLayoutsWidth);
        c.check(frame);
        // Holds for every kind of content: 13 points of padding inside the card below the entry,
        // and 8 for the card's offset from the top of the cell.
        EXPECT_EQ(frame.cellHeight(), frame.commentInputFrame().bottom() + 13 + 8);
    }
}

TEST_F(FeedLayouts, SinglePictureHeights)
{
    struct Case
    {
        KorvaFileInfoPtr file;
        double want;
        const char *why;
    };
    const double t = 343;
    // A 100 by 200 picture would need 686 points at its own aspect and is cut to 0.6 of 343, which
    // is 205.8. The 1000 by 250 one needs 85.75 and stays under that limit.
    const QList<Case> cases{
        {picture(100, 200), 0.6 * t, "tall: at most 0.6 of the width"},
        {picture(1000, 250), t / 4, "a panorama at its aspect"},
        {picture(800, 0), 0, "no stored height: square grid"},
        {picture(0, 0), 0, "no stored size: square grid"},
        {std::make_shared<KorvaFileInfo>(), 0, "a file without a size record"},
        {picture(0, 300), 0.6 * t, "no stored width but a height: as tall as allowed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Zero means that no usable height is known, not that the picture is hidden.
        EXPECT_DOUBLE_EQ(DynamicListFrame::singlePictureHeight(c.file, t), c.want);
        auto one = post(DynamicTypeNormal, QString(), 0);
        one->files = {c.file};
        DynamicListFrame frame;
        frame.setDynamicInfo(one, kLayoutsWidth);
        // Checks how the row treats that zero: the lone picture then takes a square cell of the
        // full 343 points.
        EXPECT_DOUBLE_EQ(frame.picturesFrame().height(), c.want > 0 ? c.want : t);
    }
}

TEST_F(FeedLayouts, ArticleRowsFromTheDiscoverList)
{
    // The discover items carry their typeInfo as JSON text inside the item, so the nested map has
    // to be serialised first.
    const auto json = [](const QVariantMap &map) {
        return QString::fromUtf8(QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact));
    };
    const QVariantMap article{{"id", 5}, {"content", "Ridge walk"}, {"isWonderful", 1},
                              {"picUrls", QVariantList{"https://p/1.jpg", "https://p/2.jpg", "https://p/3.jpg"}},
                              {"zanUsers", QVariantList{QVariantMap{{"uid", 7}}}}};
    // The width goes in with the data because the item builds its frames while it is parsed.
    const FoundInfoPtr item = FoundInfo::initWithDict(
        {{"type", 9}, {"title", "山野"}, {"typeInfo", json({{"articleFoundInfo", article}})}}, kLayoutsWidth);
    const auto found = item->payload<FoundArticleInfo>();
    // Stops the test here, as the lines that follow dereference the frame model.
    ASSERT_TRUE(found && found->ArticleFrame);
    const ArticleFrameModel &frame = *found->ArticleFrame;
    const double t = 343;
    EXPECT_EQ(frame.wonderfulLbFrame(), QRectF(321, 12, 28, 16));
    EXPECT_EQ(frame.typeTagBtnFrame(), QRectF(276, 0, 45, 40));
    // The featured mark and the 45-point type tag take the right side from 276, so the name keeps
    // 276 - 56 = 220.
    EXPECT_EQ(frame.nameFrame(), QRectF(56, 10, 220, 20));
    EXPECT_EQ(frame.textFrame().y(), 58);
    // Three pictures form one row: (343 - 10) / 3 = 111 high, 8 below the text.
    EXPECT_EQ(frame.picturesFrame(), QRectF(8, frame.textFrame().bottom() + 8, t, (t - 10) / 3));
    const double actions = frame.picturesFrame().bottom() + 5;
    EXPECT_EQ(frame.browseNumBtnFrame(), QRectF(11, actions, 150, 30));
    // An article row has no share button, so the comment and praise buttons each move one 30-point
    // place to the right compared with a post.
    EXPECT_EQ(frame.commentBtnFrame(), QRectF(321, actions, 30, 30));
    EXPECT_EQ(frame.praiseBtnFrame(), QRectF(291, actions, 30, 30));
    EXPECT_EQ(frame.shareBtnFrame(), QRectF());
    EXPECT_EQ(frame.praiseUsersViewFrame(), QRectF(0, actions + 30, 359, 22));
    // The single liker adds the 22-point row between the buttons and the entry.
    EXPECT_EQ(frame.commentInputFrame(), QRectF(8, actions + 30 + 22 + 5, t, 35));
    EXPECT_EQ(frame.cellHeight(), frame.commentInputFrame().bottom() + 21);

    // A bare article: text at 48, 3 high; the entry 5 under the buttons.
    const ArticleFrameModelPtr bare = ArticleFrameModel::initWithFoundArticleInfo(FoundArticleInfo(), kLayoutsWidth);
    EXPECT_EQ(bare->textFrame(), QRectF(8, 48, 0, 3));
    EXPECT_EQ(bare->commentInputFrame().y(), bare->praiseBtnFrame().bottom() + 5);

    // The discover page's posts come laid out as feed rows.
    const FoundInfoPtr postItem = FoundInfo::initWithDict(
        {{"type", 3}, {"typeInfo", json({{"dynamicInfo", QVariantMap{{"baseInfo", QVariantMap{{"id", 9}, {"text", "hi"}}}}}})}},
        kLayoutsWidth);
    const auto foundPost = postItem->payload<FoundDynamicInfo>();
    ASSERT_TRUE(foundPost && foundPost->dynamicFrame);
    // The frame model refers to the same post object as the item, so a change to the post is seen
    // through both.
    EXPECT_EQ(foundPost->dynamicFrame->dynamicInfo(), foundPost->dynamicInfo);
    // The same sum as in the worked example above, since this post also has text and nothing else.
    EXPECT_EQ(foundPost->dynamicFrame->cellHeight(), 160 + textHeight(QStringLiteral("hi"), 343));
}

// ---- off the main thread

TEST_F(FeedLayouts, ABatchIsLaidOutOffTheMainThreadAndHandedBackOnIt)
{
    QList<DynamicInfoPtr> posts;
    // Mixes track and normal posts with 0 to 6 pictures. The ids start at 1, so each post counts
    // as published and none depends on the queue.
    for (int i = 0; i < 40; ++i)
        posts.append(post(qint8(i % 3 == 0 ? DynamicTypeTrack : DynamicTypeNormal), kLayoutsLongText, i % 7, i + 1));
    // The receiver for which the results are delivered. It has to outlive the waits below.
    QObject context;
    QList<DynamicListFramePtr> frames;
    bool onMain = false;
    FeedLayoutQueue::dynamicListFrames(posts, kLayoutsWidth, &context, [&](const QList<DynamicListFramePtr> &done) {
        onMain = QThread::currentThread() == qApp->thread();
        frames = done;
    });
    // The callback needs the main event loop, which has not run since the call, so a filled list
    // would mean that the work was done inside the call.
    EXPECT_TRUE(frames.isEmpty()) << "not computed on the caller's thread";
    ASSERT_TRUE(testing_support::waitUntil([&] { return !frames.isEmpty(); }));
    EXPECT_TRUE(onMain);
    // Sizes must agree before the loop pairs both lists by index; the loop then also proves that
    // the order of the posts is kept.
    ASSERT_EQ(frames.size(), posts.size());
    for (int i = 0; i < posts.size(); ++i) {
        // The same post laid out directly on the main thread is the reference for the worker's
        // result.
        DynamicListFrame direct;
        direct.setDynamicInfo(posts.at(i), kLayoutsWidth);
        EXPECT_EQ(frames.at(i)->dynamicInfo(), posts.at(i));
        EXPECT_EQ(frames.at(i)->cellHeight(), direct.cellHeight()) << i;
    }

    // The time line's state column is read from the queue before the work leaves.
    auto waiting = post(DynamicTypeNormal, QStringLiteral("短"), 0, 0);
    auto task = QXDynamicIssueTask::initWithDynamic(waiting);
    // With its task in the queue the post, which has no server id, counts as waiting, so its row
    // must get the state column.
    EXPECT_TRUE(QXDynamicIssueManager::shareDynamicIssueManager().addNewDynamicTask(task)); // no login: held unsent
    auto queued = DynamicLayout::initWithDynamicInfo(waiting);
    queued->setIsShowTime(true);
    bool laidOut = false;
    FeedLayoutQueue::dynamicLayouts({queued}, kLayoutsWidth, &context, [&](const QList<DynamicLayoutPtr> &) { laidOut = true; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return laidOut; }));
    // Taken out after the batch is finished, so the layout had the task available throughout.
    EXPECT_TRUE(QXDynamicIssueManager::shareDynamicIssueManager().removeDynamicTask(task));
    // 24 is the width of the state column. An empty frame here would mean that the batch lost the
    // state.
    EXPECT_EQ(queued->statusButtonFrame().width(), 24);

    // A list that went away hears nothing.
    bool heard = false;
    {
        // Destroyed at the end of the block, before the main loop has had a chance to deliver
        // anything.
        QObject gone;
        FeedLayoutQueue::dynamicListFrames(posts, kLayoutsWidth, &gone, [&](const QList<DynamicListFramePtr> &) { heard = true; });
    }
    // Without this wait the check at the end could pass just because the workers had not finished
    // yet.
    ASSERT_TRUE(platform::Dispatch::waitForGlobalQueues(5000));
    bool flushed = false;
    // A marker queued on the main thread after the workers are done. Once it has run, a result
    // posted earlier would have been delivered too.
    platform::Dispatch::asyncOnMain([&] { flushed = true; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return flushed; }));
    EXPECT_FALSE(heard);
}

// ---- the detail head cell (DynamicDetailCellModel, DynamicDetailInfoCell)

class FeedDetailHead : public FeedLayouts
{
protected:
    static constexpr qint64 kMe = 1001;
    static constexpr qint64 kAuthor = 2002;

    // Adds to the base set-up what the cell needs: the file directories, animations turned off so
    // that state changes show at once, and a fixed time.
    void SetUp() override
    {
        FeedLayouts::SetUp();
        LocalFileManager::initFileDirectories();
        platform::Animation::setEnabled(false);
        // Two and a half hours after the 9:30 at which the posts are issued, so the date label
        // must read 2小时前.
        platform::Clock::setNow(QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::LocalTime).toUTC());
    }

    // Not part of SetUp, because several tests need the state before a login, or have to queue a
    // task before it.
    static void logIn()
    {
        auto me = std::make_shared<KorvaIMPositionUserInfo>();
        me->uid = kMe;
        me->nickName = QStringLiteral("Me");
        AccountManager::setHasLoggedIn(true);
        AccountManager::saveLoggedUserInfo(me);
        LocalFileManager::createUserDirectoryForUser(kMe);
    }

    // Changes the given post and returns the same object. The post must have its extInfo, which
    // post() always makes.
    static DynamicInfoPtr authored(DynamicInfoPtr post, qint64 uid = kAuthor)
    {
        post->extInfo->creater = std::make_shared<KorvaIMBaseUserInfo>();
        post->extInfo->creater->uid = uid;
        post->extInfo->creater->nickName = QStringLiteral("山野行者");
        post->extInfo->creater->level = 6;
        return post;
    }
};

TEST_F(FeedDetailHead, TheAddFriendButtonOnlyForStrangersOfALoggedInUser)
{
    // Written by kAuthor, who is neither the user logged in below nor, until the last step, a
    // saved friend.
    const auto stranger = authored(post(DynamicTypeNormal, QStringLiteral("短"), 0));
    auto model = DynamicDetailCellModel::initWithDynamic(stranger);
    EXPECT_EQ(model->relationShipFrame(), QRectF()) << "nobody logged in";
    // With no add-friend button the state button takes the right edge: 345 + 20 = 365 = 375 - 10.
    EXPECT_EQ(model->statusBtnFrame(), QRectF(345, 15, 20, 40)) << "10 from the right edge";

    logIn();
    // The model is built anew after each change of login or friendship, as the frames checked
    // belong to the moment it was made.
    model = DynamicDetailCellModel::initWithDynamic(stranger);
    EXPECT_EQ(model->relationShipFrame(), QRectF(305, 20, 60, 30));
    // Moves left of the 60-point add-friend button with 10 between them: 305 - 10 - 20 = 275.
    EXPECT_EQ(model->statusBtnFrame(), QRectF(275, 15, 20, 40));
    EXPECT_EQ(model->nickNameLabelFrame().width(), 355 - 60 - 60);

    EXPECT_EQ(DynamicDetailCellModel::initWithDynamic(authored(post(DynamicTypeNormal, QString(), 0), kMe))->relationShipFrame(),
              QRectF())
        << "the user's own post";
    auto friendUser = std::make_shared<KorvaIMBaseUserInfo>();
    friendUser->uid = kAuthor;
    // Saving the author as a friend has to succeed, or the last check would fail for a reason that
    // has nothing to do with the layout.
    ASSERT_TRUE(ContactMananger::manager()->saveUserInfo(friendUser, true));
    EXPECT_EQ(DynamicDetailCellModel::initWithDynamic(stranger)->relationShipFrame(), QRectF()) << "a friend's post";
}

TEST_F(FeedDetailHead, FramesOfEachContent)
{
    const double column = 355;
    DynamicDetailCellModel::Context context;
    context.screenWidth = kLayoutsWidth;
    // Given from outside, so the frames do not depend on the clock.
    context.dateText = QStringLiteral("2小时前");
    auto placeOnly = post(DynamicTypeNormal, QString(), 0);
    placeOnly->site = SiteInfo{QStringLiteral("黄山"), {}};
    auto tall = post(DynamicTypeNormal, QString(), 0);
    tall->files = {picture(100, 200)};
    auto panorama = post(DynamicTypeNormal, QString(), 0);
    panorama->files = {picture(1000, 250)};
    // Nobody is logged in during this test, so the add-friend button stays away and the state
    // button keeps to the right edge.
    auto everything = authored(post(DynamicTypeTrack, kLayoutsLongText, 3, 0));
    everything->site = SiteInfo{QStringLiteral("黄山"), {}};
    struct Case
    {
        const char *why;
        DynamicInfoPtr post;
        std::function<void(const DynamicDetailCellModel &)> check;
    };
    const QList<Case> cases{
        {"only a place: 65 + 21", placeOnly,
         [&](const DynamicDetailCellModel &m) {
             // Unlike a feed row, the detail head gives missing text no frame and no padding, so
             // the next part moves up to 65.
             EXPECT_EQ(m.textFrame(), QRectF());
             EXPECT_EQ(m.locationFrame(), QRectF(10, 65, column, 11));
             EXPECT_EQ(m.height(), 86);
         }},
        {"a tall single picture is 0.6 of the column", tall,
         [&](const DynamicDetailCellModel &m) {
             // 0.6 * 355 = 213. Heights are rounded up to whole points here, so the panorama's
             // 88.75 becomes 89.
             EXPECT_EQ(m.picGridFrame(), QRectF(10, 65, column, std::ceil(0.6 * column)));
             EXPECT_EQ(m.height(), 65 + std::ceil(0.6 * column) + 10);
         }},
        {"a panorama at its aspect", panorama,
         [&](const DynamicDetailCellModel &m) { EXPECT_EQ(m.picGridFrame().height(), std::ceil(column / 4)); }},
        {"everything, unpublished", everything,
         [&](const DynamicDetailCellModel &m) {
             EXPECT_EQ(m.userProfileButtonFrame(), QRectF(10, 15, 40, 40));
             // An unpublished post gets the 30-point button instead of the 20-point one; its right
             // edge stays at 365.
             EXPECT_EQ(m.statusBtnFrame(), QRectF(335, 15, 30, 40));
             const QRectF name = m.nickNameLabelFrame();
             EXPECT_EQ(name.x(), 55);
             EXPECT_EQ(name.bottom(), 35) << "ends at the head's middle";
             EXPECT_EQ(m.dateFrame().topLeft(), QPointF(55, 37));
             EXPECT_GT(m.dateFrame().width(), 0);
             const double text = FeedTextMeasure::emoticonTextSize(kLayoutsLongText, 16, column).height() + 3;
             EXPECT_EQ(m.textFrame(), QRectF(10, 65, column, text));
             const double gridTop = 65 + text + 10;
             // The gaps are 2 points here, against 5 in a feed row, so a picture is (355 - 4) / 3
             // = 117 high.
             const double grid = (column - 4) / 3;
             EXPECT_EQ(m.picGridFrame(), QRectF(10, gridTop, column, grid));
             EXPECT_EQ(m.targetFrame(), QRectF(10, gridTop + grid + 10, column, 80));
             EXPECT_EQ(m.locationFrame(), QRectF(10, gridTop + grid + 10 + 90, column, 11));
             // The parts add up from the top: 90 is the 80-point card with its gap of 10, and 21
             // is the 11-point place with 10 below it.
             EXPECT_EQ(m.height(), gridTop + grid + 10 + 90 + 21);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        c.check(*DynamicDetailCellModel::initWithDynamic(c.post, context));
    }
}

TEST_F(FeedDetailHead, TheCellPlacesItsViewsAndRepublishesAFailedPost)
{
    auto shown = authored(post(DynamicTypeTrack, QStringLiteral("#山野# 周末的山脊线，风很大但是视野极好 https://pendari.example/trip"), 3, 0));
    shown->tagInfo = std::make_shared<TagInfo>();
    shown->tagInfo->tagId = 12;
    shown->tagInfo->tagName = QStringLiteral("山野");
    // Replaces the text given above. The topic no longer stands in the text itself, so a topic
    // link in the label has to come from tagInfo.
    shown->text = QStringLiteral("周末的山脊线，风很大但是视野极好 https://pendari.example/trip [微笑]");
    shown->site = SiteInfo{QStringLiteral("黄山 光明顶"), {}};
    auto &queue = QXDynamicIssueManager::shareDynamicIssueManager();
    // Queued before the login, so the queue never sends it here.
    const QXDynamicIssueTaskPtr task = QXDynamicIssueTask::initWithDynamic(shown);
    EXPECT_TRUE(queue.addNewDynamicTask(task));
    task->setIssueState(QXDynamicIssueTask::Failed);
    logIn();

    // A shown window is needed because isVisible is true only when the widget and its parents are
    // visible.
    platform::Window window;
    window.resize(375, 667);
    auto *screen = new platform::ViewController;
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
    auto *cell = new DynamicDetailInfoCell(QString(), screen->view());
    // The screen on which the cell presents its alert; the test looks for the alert there later.
    cell->setResponderVC(screen);
    int headTaps = 0;
    cell->setUserProButtonDidPressed([&] { ++headTaps; });
    // Built after the login, so the author is a stranger to a logged-in user and the add-friend
    // button gets a frame.
    const auto model = DynamicDetailCellModel::initWithDynamic(shown);
    cell->setCellModel(model);
    cell->setGeometry(0, 64, 375, int(model->height()));
    cell->show();
    // Lets pending layout and show events run before geometry and visibility are read.
    QApplication::processEvents();

    // Widget geometry is integral, so these comparisons need whole-number frames. The text height
    // is rounded up and three pictures are exactly 117 high, which gives that.
    EXPECT_EQ(QRectF(cell->headButton()->geometry()), model->userProfileButtonFrame());
    EXPECT_EQ(QRectF(cell->textLabel()->geometry()), model->textFrame());
    EXPECT_EQ(QRectF(cell->picGridView()->geometry()), model->picGridFrame());
    EXPECT_EQ(QRectF(cell->targetView()->geometry()), model->targetFrame());
    EXPECT_TRUE(cell->relationShipButton()->isVisible());
    EXPECT_TRUE(cell->locationButton()->isVisible());
    EXPECT_EQ(cell->dateLabel()->text(), QStringLiteral("2小时前"));
    EXPECT_EQ(cell->picGridView()->gridCells().size(), 3);
    QList<CommentLinkLabel::LinkKind> kinds;
    for (const CommentLinkLabel::Link &link : cell->textLabel()->links())
        kinds.append(link.kind);
    // The order matters too: the post's tag comes first, then the address found in the text.
    EXPECT_EQ(kinds, (QList<CommentLinkLabel::LinkKind>{CommentLinkLabel::Topic, CommentLinkLabel::WebLink}));
    EXPECT_EQ(cell->shownIssueState(), QXDynamicIssueTask::Failed);
    EXPECT_TRUE(cell->statusButton()->isVisible());
    cell->headButton()->click();
    EXPECT_EQ(headTaps, 1);
    // The topic link opens the post's own tag by its id; a web address is not a topic.
    QList<qint64> topics;
    // Replaces the real navigation with a recorder, so a tap is checked by the ids it asks for.
    FeedRoutes::shared().openFeedTopic.install([&](platform::ViewController *, qint64 id) { topics.append(id); });
    cell->linkTapped(CommentLinkLabel::Topic, QStringLiteral("#山野#"));
    EXPECT_EQ(topics, QList<qint64>{12});
    // The cell holds the same post object, so the change takes effect at the next tap without a
    // new model.
    shown->tagInfo->tagId = 0;
    cell->linkTapped(CommentLinkLabel::Topic, QStringLiteral("#山野#"));
    EXPECT_EQ(topics, QList<qint64>{12}) << "a tag without a server id opens nothing";
    testing_support::renderToPng(window, QStringLiteral("Feed/DynamicDetailInfoCell-failed"));

    // The queue's report for another post changes nothing; for this one the button follows.
    const QXDynamicIssueTaskPtr other = QXDynamicIssueTask::initWithDynamic(post(DynamicTypeNormal, QString(), 0, 0));
    other->setIssueState(QXDynamicIssueTask::Uploading);
    // The note names the other post's task. The cell has to compare it with its own post before it
    // changes anything.
    platform::NotificationCenter::defaultCenter().post(DynamicIssueStateChangedNote{other}, other.get());
    EXPECT_EQ(cell->shownIssueState(), QXDynamicIssueTask::Failed);

    // Republishing asks first; "确定" shows the uploading state at once.
    cell->statusBtnClick();
    QApplication::processEvents();
    // Gives null when nothing, or something other than an alert, was presented; the check that
    // follows then ends the test before the buttons are used.
    auto *alert = dynamic_cast<platform::AlertController *>(screen->presentedViewController());
    ASSERT_TRUE(alert);
    // Must be a stopping check, since the confirming button is fetched by index 1 below.
    ASSERT_EQ(alert->actionButtons().size(), 2);
    EXPECT_EQ(alert->actionButtons().at(1)->text(), QStringLiteral("确定"));
    alert->actionButtons().at(1)->click();
    QApplication::processEvents();
    EXPECT_EQ(cell->shownIssueState(), QXDynamicIssueTask::Uploading);

    // Once published the post is no longer the queue's: the button goes.
    shown->dynamicId = 501;
    // The task was never set to published here. The server id just given to the post decides, as
    // it does in the time line.
    platform::NotificationCenter::defaultCenter().post(DynamicIssueStateChangedNote{task}, task.get());
    EXPECT_EQ(cell->shownIssueState(), QXDynamicIssueTask::Published);
    EXPECT_FALSE(cell->statusButton()->isVisible());
    // The queue outlives this test, so the task must not stay in it.
    EXPECT_TRUE(queue.removeDynamicTask(task));
}

TEST_F(FeedDetailHead, APublishedPostShowsNoStateAndItsPicturesPNG)
{
    logIn();
    // Keeps the default id, so the post counts as published and needs no task in the queue.
    auto shown = authored(post(DynamicTypeNormal, QStringLiteral("从东边的垭口上去，翻过三座山头，傍晚在西边的村子下撤。[微笑]"), 4));
    shown->site = SiteInfo{QStringLiteral("黄山 光明顶"), {}};
    platform::Window window;
    window.resize(375, 667);
    auto *screen = new platform::ViewController;
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
    auto *cell = new DynamicDetailInfoCell(QString(), screen->view());
    const auto model = DynamicDetailCellModel::initWithDynamic(shown);
    cell->setCellModel(model);
    cell->setGeometry(0, 64, 375, int(model->height()));
    cell->show();
    QApplication::processEvents();
    // No queue entry exists for this post, so the state follows from its server id alone.
    EXPECT_EQ(cell->dynamicIssueState(), QXDynamicIssueTask::Published);
    EXPECT_FALSE(cell->statusButton()->isVisible());
    EXPECT_FALSE(cell->targetView()->isVisible()) << "no attachment";
    EXPECT_EQ(cell->picGridView()->gridCells().size(), 4);
    testing_support::renderToPng(window, QStringLiteral("Feed/DynamicDetailInfoCell"));
}

// ---- the likers row (DynamicPraiseUsersIconView)

TEST_F(FeedLayouts, LikersRowFitsItsHeadsAndCountsTheRest)
{
    // Gives each user an id of its own.
    const auto likers = [](int count) {
        QList<KorvaIMBaseUserInfoPtr> users;
        for (int i = 0; i < count; ++i) {
            auto user = std::make_shared<KorvaIMBaseUserInfo>();
            user->uid = 100 + i;
            user->setPicID(0);
            users.append(user);
        }
        return users;
    };
    struct Case
    {
        double width;
        int known;
        // The number of likers the server reports. It may exceed the known ones, and it is the
        // number shown in the text.
        qint64 total;
        // At 180 wide, (180 - 39) / 19 = 7.4 does not hold 8 heads, so the count is needed and
        // (180 - 144) / 19 = 1.9 leaves one. At 160, (160 - 39) / 19 = 6.4 still holds all 6.
        int heads;
        bool countShown;
        const char *why;
    };
    // Heart 14 wide at x 10: heads fit by (W - 24 - 120) / 19 with the count text, (W - 24 - 15) / 19 without.
    const QList<Case> cases{
        {359, 0, 0, 0, false, "no likers at all"},
        {359, 0, 3, 0, true, "a total without the likers"},
        {359, 6, 6, 6, false, "all of a small total fit"},
        {359, 10, 10, 10, false, "ten fit without the count text"},
        {359, 20, 25, 10, true, "25 in total, 20 known: ten heads and the count"},
        {2000, 40, 40, 10, true, "never more than ten, however wide"},
        {160, 6, 6, 6, false, "a narrow row with a small total"},
        {180, 8, 8, 1, true, "too narrow for every head: the count shows"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        DynamicPraiseUsersIconView row(QRectF(0, 0, c.width, 22));
        row.settingPraiseUserArray(likers(c.known), c.total);
        // Setting the users only schedules the layout, so callers must let events run before they
        // read the number of heads.
        EXPECT_EQ(row.shownHeadCount(), 0) << "laid out on the next pass";
        QApplication::processEvents();
        EXPECT_EQ(row.shownHeadCount(), c.heads);
        int visible = 0;
        // The row is never shown, so isVisible would be false for every head; isVisibleTo asks
        // whether a head would show along with the row.
        for (KRImageView *head : row.userIconViews())
            visible += head->isVisibleTo(&row) ? 1 : 0;
        EXPECT_EQ(visible, c.heads);
        EXPECT_EQ(row.countLb()->isVisibleTo(&row), c.countShown);
        if (c.countShown) {
            EXPECT_EQ(row.countLb()->text(), QStringLiteral("等%1人觉得很赞").arg(c.total));
        }
    }
}

TEST_F(FeedLayouts, LikersRowReusesItsHeadsPNG)
{
    QWidget window;
    window.resize(375, 60);
    window.setStyleSheet(QString());
    auto *row = new DynamicPraiseUsersIconView(QRectF(8, 19, 359, 22), &window);
    QList<KorvaIMBaseUserInfoPtr> users;
    for (int i = 0; i < 12; ++i)
        users.append(std::make_shared<KorvaIMBaseUserInfo>());
    row->settingPraiseUserArray(users, 25);
    window.show();
    QApplication::processEvents();
    // Twelve users are known, yet no more than ten views are made.
    ASSERT_EQ(row->userIconViews().size(), 10);
    // Kept to compare the pointers after the update, which tells reuse from views that were made
    // again.
    const QList<KRImageView *> made = row->userIconViews();
    EXPECT_EQ(made.at(1)->geometry().x() - made.at(0)->geometry().x(), 20) << "neighbours overlap by 2";
    testing_support::renderToPng(window, QStringLiteral("Feed/DynamicPraiseUsersIconView"));

    row->settingPraiseUserArray(users.mid(0, 3), 3);
    QApplication::processEvents();
    // The seven heads no longer needed stay in the list and are merely hidden, so a later, longer
    // list can use them again.
    EXPECT_EQ(row->userIconViews(), made) << "no view made or dropped";
    EXPECT_EQ(row->shownHeadCount(), 3);
    EXPECT_FALSE(row->countLb()->isVisibleTo(row));
}

} // namespace
