// The feed lists and the post actions they share: pages of fifteen with a failing second page,
// repeats across pages, a queued post across a restart, the notifications that keep rows in
// step with other screens, deleting queued and published posts, praise 12003, the comment
// bar's keep-text rule, blank comments and a comment the socket refused keeping its text.

#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Images/PictureGridView.h"
#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Lists/VBRefreshControl.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Views/KRImageView.h"
#include "Account/Services/AccountManager.h"
#include "Core/Files/KorvaFileDto.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Screens/Cards/DynamicTypeView.h"
#include "Feed/Screens/Comments/CommentLinkLabel.h"
#include "Feed/Screens/Detail/DynamicDetailViewController.h"
#include "Feed/Logic/FeedList/DynamicListLogic.h"
#include "Feed/Screens/FeedList/DynamicListViewController.h"
#include "Feed/Screens/Layouts/DynamicPraiseUsersIconView.h"
#include "Feed/Services/Posts/DynamicPostActions.h"
#include "Feed/Screens/ListActions/FeedCommentBar.h"
#include "Feed/Services/Network/DynamicBusinessHandler.h"
#include "Feed/Services/Network/DynamicSocketHelper.h"
#include "Feed/Screens/PostRows/DynamicRowActionButton.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Kit/Chat/Input/InputControl.h"
#include "Messaging/Screens/Chat/Input/ZBMessageTextView.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "Media/MediaRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Share/ShareRoutes.h"
#include "support/LoopbackSocketServer.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMap>

#include <atomic>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;
using testing_support::waitUntil;

namespace {

// Posts are dated id minutes before 08:00 UTC, so a smaller id is a newer post: post 15 carries
// 07:45. Id 0 is used throughout for a post that is not published yet. The extInfo is created here
// because the tests write praise and comment counts straight through it.
DynamicInfoPtr feedListPost(qint64 id, const QString &text = {})
{
    auto post = std::make_shared<DynamicInfo>();
    post->dynamicId = id;
    post->text = text.isEmpty() ? QStringLiteral("第%1条动态").arg(id) : text;
    post->issueTime = QDateTime(QDate(2026, 9, 1), QTime(8, 0), QTimeZone::utc()).addSecs(-id * 60);
    post->extInfo = std::make_shared<DynamicExtInfo>();
    return post;
}

KorvaIMBaseUserInfoPtr feedListUser(qint64 uid, const QString &name)
{
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = uid;
    user->nickName = name;
    return user;
}

// The type decides where the merge code puts the entry: type 1 is a praise and ends in zanUsers,
// type 0 is a written comment and ends in comments.
FeedCommentInfoPtr feedListComment(qint64 id, qint8 type, const KorvaIMBaseUserInfoPtr &user, const QString &text = {})
{
    auto comment = std::make_shared<FeedCommentInfo>();
    comment->commentId = id;
    comment->commentType = type;
    comment->commentUser = user;
    comment->commentContent = text;
    return comment;
}

// Ids in row order, so that one comparison checks order, gaps and repeats together. Posts without
// an id come out as 0, so two queued posts look alike here and need a pointer check as well.
QList<qint64> feedListIds(const QList<DynamicListFramePtr> &rows)
{
    QList<qint64> ids;
    for (const DynamicListFramePtr &row : rows)
        ids.append(row->dynamicInfo()->dynamicId);
    return ids;
}

// Each frame refers to the very post passed in, which is why a test can change rows through
// DynamicPostActions and then read the result from its own post pointer.
QList<DynamicListFramePtr> feedListRows(const QList<DynamicInfoPtr> &posts)
{
    QList<DynamicListFramePtr> rows;
    for (const DynamicInfoPtr &post : posts) {
        auto frame = std::make_shared<DynamicListFrame>();
        frame->setDynamicInfo(post, 375);
        rows.append(frame);
    }
    return rows;
}

} // namespace

// ---- rules without a screen

// Page 1 replaces the rows (the queue's posts first, only in the latest list), later pages add
// the posts no row shows yet, and a short page ends the list.
TEST(FeedListRowsTest, PagesReplaceOrExtendTheRowsWithoutRepeats)
{
    // Both queued posts have id 0, so nothing but the object itself tells them apart.
    const DynamicInfoPtr queuedFirst = feedListPost(0, QStringLiteral("先排队"));
    const DynamicInfoPtr queuedLast = feedListPost(0, QStringLiteral("后排队"));
    struct PageCase
    {
        qint64 listType;
        QList<qint64> page1;
        QList<qint64> page2;
        QList<qint64> rows; // after both pages
        bool endAfter2;
        const char *why;
    };
    QList<qint64> fifteen;
    for (qint64 id = 1; id <= 15; ++id)
        fifteen.append(id);
    // In the third case page 2 brings 1 to 15 while row 1 is already there: fourteen rows are
    // added, yet the list is not at its end, because the fifteen posts received count and not the
    // fourteen added.
    const PageCase cases[] = {
        {0, {1, 2}, {2, 3}, {0, 0, 1, 2, 3}, true, "latest: the queue leads, the repeated 2 once"},
        {1, {1, 2}, {3}, {1, 2, 3}, true, "friends: no queue rows after a refresh"},
        {7, {1}, fifteen, QList<qint64>{1} + fifteen.mid(1), false, "another kind is nearby; a full page leaves more"},
    };
    for (const PageCase &c : cases) {
        DynamicListLogic logic(c.listType);
        QList<DynamicInfoPtr> one;
        for (qint64 id : c.page1)
            one.append(feedListPost(id));
        QList<DynamicInfoPtr> two;
        for (qint64 id : c.page2)
            two.append(feedListPost(id));
        // Post 99 is a cached row that appears in none of the expected results, so a page 1 that
        // added to the rows instead of replacing them would fail every case.
        logic.seed({}, {feedListPost(99)});
        ASSERT_EQ(logic.refreshPage(), 1);
        // The queue is handed over newest first, and the rows must keep that order.
        logic.pageReplied(0, QString(), 1, one, {queuedLast, queuedFirst});
        ASSERT_EQ(logic.loadMorePage(), 2);
        // The queue is passed again with page 2, but the latest list still expects just two zeros:
        // a later page must not put the queued posts in a second time.
        const DynamicListLogic::PageOutcome outcome = logic.pageReplied(0, QString(), 2, two, {queuedLast, queuedFirst});
        EXPECT_EQ(feedListIds(logic.items()), c.rows) << c.why;
        // Comparing with a filled optional also fails when the outcome gives no verdict at all,
        // which is what a failed page does.
        EXPECT_EQ(outcome.loadedAll, std::optional<bool>(c.endAfter2)) << c.why;
        // The id list shows 0, 0 whichever queued post leads, so the order has to be checked on
        // the pointer.
        if (c.listType == 0) {
            EXPECT_EQ(logic.items().first()->dynamicInfo(), queuedLast) << "the task queued last on top, the very object";
        }
    }
}

// The cache never holds a post without an id, and seeding skips cached posts the queue shows.
TEST(FeedListRowsTest, TheCacheHoldsOnlyPublishedPostsAndSeedsAfterTheQueue)
{
    DynamicListLogic logic(0);
    const DynamicInfoPtr queued = feedListPost(0);
    // The queued post becomes a row but must not reach cachedPosts. If it did, a restart would
    // show it twice, once from the cache and once from the queue.
    logic.pageReplied(0, QString(), 1, {feedListPost(5), feedListPost(6)}, {queued});
    EXPECT_EQ(feedListIds(logic.items()), (QList<qint64>{0, 5, 6}));
    EXPECT_EQ(feedListIds(feedListRows(logic.cachedPosts())), (QList<qint64>{5, 6}));

    // A second logic object plays the restarted program: it knows nothing but what seed gives it.
    DynamicListLogic restarted(0);
    const DynamicInfoPtr oldUnpublishedCopy = feedListPost(0);
    // Five posts go in and three rows come out: the cached copy without an id is dropped, and so
    // is the second 5.
    restarted.seed({queued}, {oldUnpublishedCopy, feedListPost(5), feedListPost(6), feedListPost(5)});
    EXPECT_EQ(feedListIds(restarted.items()), (QList<qint64>{0, 5, 6})) << "the queued post once, each cached post once";
    EXPECT_EQ(restarted.items().first()->dynamicInfo(), queued);

    // An unknown kind such as 9 falls back to the nearby wording, as kind 7 does for its rows
    // above. Missing network wins over the kind, so type 0 gets the network title instead of its
    // own.
    for (const auto &[type, reachable, title] :
         {std::tuple{0, true, "暂无最新动态"}, {1, true, "暂无好友动态"}, {2, true, "附近暂无动态"}, {9, true, "附近暂无动态"},
          {0, false, "网络不给力"}})
        EXPECT_EQ(DynamicListLogic::emptyTitle(type, reachable), QString::fromUtf8(title)) << type;
}

// A failed load-more leaves the rows and the page counter so the same page is asked again.
TEST(FeedListRowsTest, AFailedLoadMoreAsksForTheSamePageAgain)
{
    DynamicListLogic logic(1);
    logic.refreshPage();
    logic.pageReplied(0, QString(), 1, {feedListPost(1)}, {});
    // The single post of page 1 already made it a short page, but loadMorePage still hands out 2:
    // the logic leaves it to its caller whether to ask.
    ASSERT_EQ(logic.loadMorePage(), 2);
    // The answer carries an error code with no text, so the logic has to supply its own message.
    // When the server sends a text, that text is shown instead, as the screen test with the
    // failing page checks.
    const DynamicListLogic::PageOutcome failed = logic.pageReplied(-10000, QString(), 2, {}, {});
    EXPECT_EQ(failed.message, std::optional<QString>(QStringLiteral("加载失败")));
    // No value is different from false: a failure says nothing about whether more posts exist, so
    // the footer has nothing new to take over.
    EXPECT_FALSE(failed.loadedAll.has_value());
    EXPECT_EQ(feedListIds(logic.items()), QList<qint64>{1});
    // The counter moves on with a successful answer, not with the request. Page 2 is handed out
    // twice, and 3 comes after page 2 has arrived.
    EXPECT_EQ(logic.loadMorePage(), 2);
    logic.pageReplied(0, QString(), 2, {feedListPost(2)}, {});
    EXPECT_EQ(logic.loadMorePage(), 3);
}

// The three notifications go into the first row of the post: a praise adds its liker, a
// comment goes first, pushed ones count up; a deletion by id, or by the very object for a
// queued post (an equal copy is another post).
TEST(FeedListRowsTest, NotificationsChangeTheFirstMatchingRow)
{
    const KorvaIMBaseUserInfoPtr ann = feedListUser(7, QStringLiteral("阿安"));
    const DynamicInfoPtr shown = feedListPost(11);
    const DynamicInfoPtr queued = feedListPost(0);
    // The order matters for the indexes used below: 0 is the queued post, 1 is post 11 and 2 is
    // post 12.
    const QList<DynamicListFramePtr> rows = feedListRows({queued, shown, feedListPost(12)});

    // Another screen's copy of post 11, praised there.
    const DynamicInfoPtr elsewhere = feedListPost(11);
    elsewhere->extInfo->isZan = true;
    elsewhere->extInfo->zanNum = 4;
    elsewhere->extInfo->commentNum = 2;
    // The height is kept from before the merge, because changing the post alone is not enough: the
    // frame has to lay itself out again, or the new likers line would have no room.
    const double before = rows.at(1)->cellHeight();
    // The counts of the other screen's copy replace the row's counts, they are not added. The copy
    // is merged three times in this test, and the praise count is still 4 when the first push
    // raises it to 5.
    ASSERT_TRUE(DynamicPostActions::mergePraised(rows, {elsewhere, feedListComment(1, 1, ann)}));
    EXPECT_TRUE(shown->extInfo->isZan);
    EXPECT_EQ(shown->extInfo->zanNum, 4);
    EXPECT_EQ(shown->extInfo->commentNum, 2);
    ASSERT_EQ(shown->zanUsers.size(), 1);
    EXPECT_EQ(shown->zanUsers.first()->uid, 7);
    EXPECT_GT(rows.at(1)->cellHeight(), before) << "the likers line is laid out";

    const FeedCommentInfoPtr said = feedListComment(2, 0, ann, QStringLiteral("好看"));
    // The same note is delivered twice on purpose. The comment must be recognised as already
    // present, or a repeated notification would double the line.
    DynamicPostActions::mergePraised(rows, {elsewhere, said});
    DynamicPostActions::mergePraised(rows, {elsewhere, said});
    EXPECT_EQ(shown->comments, QList<FeedCommentInfoPtr>{said}) << "one note goes in once";
    // The result tells the caller whether a row was touched; false means that there is nothing to
    // redraw.
    EXPECT_FALSE(DynamicPostActions::mergePraised(rows, {feedListPost(404), said})) << "no row of that post";

    struct PushCase
    {
        qint8 type;
        qint64 zanNum, commentNum;
        qsizetype likers, comments;
    };
    // The cases build on each other on the same post. The praise takes zanNum from 4 to 5 and the
    // likers from 1 to 2, the comment takes commentNum from 2 to 3 and the comments from 1 to 2,
    // and type 4 must leave all four as they are.
    const PushCase pushes[] = {{1, 5, 2, 2, 1}, {0, 5, 3, 2, 2}, {4, 5, 3, 2, 2}};
    for (const PushCase &p : pushes) {
        // Comment id and user id are derived from the type, so each push differs from the entries
        // already in the row and cannot be taken for a repeat. A push brings the post's id and no
        // counts, hence the counting up by one.
        DynamicPostActions::mergeReceived(rows, {11, feedListComment(20 + p.type, p.type, feedListUser(30 + p.type, "x"))});
        EXPECT_EQ(shown->extInfo->zanNum, p.zanNum) << int(p.type);
        EXPECT_EQ(shown->extInfo->commentNum, p.commentNum) << int(p.type);
        EXPECT_EQ(shown->zanUsers.size(), p.likers) << int(p.type);
        EXPECT_EQ(shown->comments.size(), p.comments) << int(p.type);
    }

    // The copy has the same content and the same id 0. Matching by id or by content would remove
    // the wrong queued post, so with id 0 the pointer decides.
    const DynamicInfoPtr copyOfQueued = queued->copyDynamic();
    EXPECT_EQ(DynamicPostActions::deletedRow(rows, {0, copyOfQueued}), -1);
    EXPECT_EQ(DynamicPostActions::deletedRow(rows, {0, queued}), 0);
    // With a real id no post object is needed; -1 is the answer when no row has the id.
    EXPECT_EQ(DynamicPostActions::deletedRow(rows, {12, nullptr}), 2);
    EXPECT_EQ(DynamicPostActions::deletedRow(rows, {13, nullptr}), -1);
}

// Code 0 adds one praise. Code 12003 with a text means the praise was already there: the post is
// marked and the count is raised to at least one, so 0 becomes 1 but 6 stays 6. Code 12003 without
// a text and other codes leave the post alone, and a text is handed back for display.
TEST(FeedListRowsTest, APraiseAnswerMarksThePost)
{
    struct PraiseCase
    {
        qint32 code;
        QString message;
        qint64 zanBefore;
        bool isZan;
        qint64 zanAfter;
        // Empty when the user is to be told nothing, as after a plain success.
        std::optional<QString> shown;
    };
    const PraiseCase cases[] = {
        {0, QString(), 3, true, 4, std::nullopt},
        {12003, QStringLiteral("已经赞过了"), 0, true, 1, QStringLiteral("已经赞过了")},
        {12003, QStringLiteral("已经赞过了"), 6, true, 6, QStringLiteral("已经赞过了")},
        {12003, QString(), 0, false, 0, std::nullopt},
        {5, QStringLiteral("太快了"), 2, false, 2, QStringLiteral("太快了")},
    };
    for (const PraiseCase &c : cases) {
        const DynamicInfoPtr post = feedListPost(1);
        post->extInfo->zanNum = c.zanBefore;
        EXPECT_EQ(DynamicPostActions::applyPraiseReply(*post, c.code, c.message), c.shown) << c.code;
        EXPECT_EQ(post->extInfo->isZan, c.isZan) << c.code << " " << c.zanBefore;
        EXPECT_EQ(post->extInfo->zanNum, c.zanAfter) << c.code << " " << c.zanBefore;
    }
}

// ---- the comment bar

namespace {

// A logged-in user and a host view for the bar.
class FeedListBarTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        // This switch, like the login below, holds for the whole process, so TearDown has to set
        // it back for the tests that follow.
        platform::Animation::setEnabled(false);
        account_testing::markLoggedIn(42, QStringLiteral("0a0b"), QStringLiteral("Walker"));
        host.resize(375, 667);
        bar = std::make_unique<FeedCommentBar>(&host);
        // The handler answers nothing by itself. It stores the callback, so a test can look at the
        // bar between sending and the answer and then play the server with pending(true) or
        // pending(false).
        bar->setSendHandler([this](const FeedCommentBar::Comment &comment, std::function<void(bool)> finished) {
            sent.append(comment);
            pending = std::move(finished);
        });
    }
    void TearDown() override
    {
        // The bar goes first, while the login and the host view it was built on still exist.
        bar.reset();
        AccountManager::setHasLoggedIn(false);
        platform::Animation::setEnabled(true);
        PendariTest::TearDown();
    }
    // Types text as the user does and sends it the way the bar's send key does.
    void typeAndSend(const QString &text)
    {
        // The new text is added to what the bar holds. Replacing it would wipe out the mention
        // that openFor has put in front.
        bar->inputControl()->setText(bar->inputControl()->text() + text);
        bar->inputControl()->sendText();
        QApplication::processEvents();
    }

    // Declared before the bar, so that it is destroyed after it; members go in reverse order.
    QWidget host;
    std::unique_ptr<FeedCommentBar> bar;
    QList<FeedCommentBar::Comment> sent;
    // Empty until the bar has sent something, and calling an empty std::function throws. Tests
    // therefore assert the number of sent comments before they use it.
    std::function<void(bool)> pending;
};

} // namespace

// Same post and no or the same answered user: the text stays; another post or another user:
// a fresh text, with that user's mention.
TEST_F(FeedListBarTest, UnsentTextStaysForTheSamePostAndTheSameAnsweredUser)
{
    // The bar takes its target as shared_ptr<void> and compares which object it is, so plain
    // integers can stand for posts.
    auto postA = std::make_shared<int>(1);
    auto postB = std::make_shared<int>(2);
    const KorvaIMBaseUserInfoPtr shan = feedListUser(5, QStringLiteral("阿山"));
    // A separate object with the same uid: if the bar compared pointers, the third case below
    // would lose the text.
    const KorvaIMBaseUserInfoPtr shanAgain = feedListUser(5, QStringLiteral("阿山"));
    const KorvaIMBaseUserInfoPtr yun = feedListUser(6, QStringLiteral("小云"));

    bar->openFor(postA, nullptr, 0);
    ASSERT_TRUE(bar->inputControl());
    EXPECT_TRUE(bar->isActive());
    EXPECT_FALSE(bar->inputControl()->isHidden());
    bar->inputControl()->setText(QStringLiteral("真美"));
    // Closing hides the control and keeps its text. The first case below depends on this.
    bar->setInputControlActive(false);
    EXPECT_TRUE(bar->inputControl()->isHidden());

    struct OpenCase
    {
        std::shared_ptr<void> target;
        KorvaIMBaseUserInfoPtr user;
        qint64 respondId;
        QString text;
        qint64 respondAfter;
        const char *why;
    };
    // The cases run in order on one bar. Answering 阿山 replaces 真美 and sets the answered comment to
    // 31. Reopening with 32 for the same user changes nothing, so 31 stays. 小云 starts over with
    // 33, and the other post clears both text and id.
    const OpenCase cases[] = {
        {postA, nullptr, 0, QStringLiteral("真美"), 0, "reopened on the same post"},
        {postA, shan, 31, QStringLiteral("@阿山 "), 31, "answering someone starts afresh"},
        {postA, shanAgain, 32, QStringLiteral("@阿山 "), 31, "the same user (by id) keeps text and answer"},
        {postA, nullptr, 0, QStringLiteral("@阿山 "), 31, "the post itself keeps it too"},
        {postA, yun, 33, QStringLiteral("@小云 "), 33, "another user"},
        {postB, nullptr, 0, QString(), 0, "another post, even an equal one"},
    };
    for (const OpenCase &c : cases) {
        bar->openFor(c.target, c.user, c.respondId);
        EXPECT_EQ(bar->inputControl()->text(), c.text) << c.why;
        EXPECT_EQ(bar->inputControl()->respondId(), c.respondAfter) << c.why;
        EXPECT_EQ(bar->target(), c.target) << c.why;
    }
    auto gone = std::make_shared<int>(3);
    bar->openFor(gone, nullptr, 0);
    // The bar does not own its target. Once the last outside owner lets go, target() is null, so a
    // bar left open cannot keep a removed post alive.
    gone.reset();
    EXPECT_FALSE(bar->target()) << "the target lapses with its row";
}

// Nothing after the mention but spaces: refused, nothing sent, the text is still there.
TEST_F(FeedListBarTest, ABlankAfterTheMentionIsRefused)
{
    auto post = std::make_shared<int>(1);
    // The second round types nothing. It reopens the same post for the same user, so by the
    // keep-text rule it goes on from the text that was refused in the first round.
    for (const QString &typed : {QStringLiteral("   "), QString()}) {
        bar->openFor(post, feedListUser(5, QStringLiteral("阿山")), 31);
        typeAndSend(typed);
        EXPECT_TRUE(sent.isEmpty()) << typed.size();
        EXPECT_TRUE(shownMessages(&host).contains(QStringLiteral("不能发送空白内容"))) << typed.size();
        // Compared by its start, because the typed spaces still follow the mention.
        EXPECT_TRUE(bar->inputControl()->text().startsWith(QStringLiteral("@阿山"))) << typed.size();
    }
    // The check works on the marked-up text, not on what the bar shows. What follows the closing
    // mark is trimmed and must not be empty; without a mention the whole text is judged, so a bare
    // 好 with spaces around it passes.
    for (const auto &[text, valid] : {std::pair{"<@>5_阿山</@>  ", false}, {"<@>5_阿山</@> 好", true}, {"  好 ", true},
                                      {"<@>5_阿山</@>", false}, {"", false}})
        EXPECT_EQ(FeedCommentBar::hasTextAfterMention(QString::fromUtf8(text)), valid) << text;
}

// The text with its markup goes to the host; a refusal puts text, mention and answer back;
// an acceptance leaves the bar empty.
TEST_F(FeedListBarTest, TheTextComesBackWhenTheServerRefusedIt)
{
    auto post = std::make_shared<int>(1);
    bar->openFor(post, feedListUser(5, QStringLiteral("阿山")), 31);
    typeAndSend(QStringLiteral("同去"));
    ASSERT_EQ(sent.size(), 1);
    // The shown "@阿山 " turns into markup with the uid, and the space after the name belongs to the
    // mention: "@阿山 同去" is sent without a space before 同去.
    EXPECT_EQ(sent.first().text, QStringLiteral("<@>5_阿山</@>同去"));
    EXPECT_EQ(sent.first().respondId, 31);
    EXPECT_EQ(sent.first().target, post);
    EXPECT_FALSE(bar->isActive()) << "the bar closes on sending";
    EXPECT_TRUE(bar->inputControl()->text().isEmpty()) << "gone while the server decides";
    // From here until the callback the bar is closed, empty and busy. The text now lives on solely
    // for a possible refusal.
    EXPECT_TRUE(bar->isSending());
    EXPECT_TRUE(ViewProgress::isLoading(&host));

    // The refusal has to restore three things together: the shown text, the answered comment and
    // the mentioned user. With the text alone, the next sending would be an ordinary comment that
    // merely looks like an answer.
    pending(false);
    QApplication::processEvents();
    EXPECT_EQ(bar->inputControl()->text(), QStringLiteral("@阿山 同去"));
    EXPECT_EQ(bar->inputControl()->respondId(), 31);
    ASSERT_TRUE(bar->inputControl()->atUser());
    EXPECT_EQ(bar->inputControl()->atUser()->uid, 5);

    // Sending the restored text once more shows that the mention is still a real one: it is turned
    // into markup again instead of going out as plain "@阿山".
    typeAndSend(QStringLiteral("!"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.last().text, QStringLiteral("<@>5_阿山</@>同去!")) << "sent again, mention and all";
    pending(true);
    QApplication::processEvents();
    EXPECT_TRUE(bar->inputControl()->text().isEmpty());
    // The answered comment is cleared along with the text, or the next comment on the post would
    // go out as an answer to 31.
    EXPECT_EQ(bar->inputControl()->respondId(), 0);
}

// ---- the screen over the loopback servers

namespace {

// Differs from the logged-in user's 42, so posts from the server belong to someone else.
constexpr qint64 kFeedListAuthor = 77;

// The logged-in user 42, an empty queue, the loopback API answering the three list kinds with
// the pages set (failing pages "服务器忙"), deletions and refused creates, the loopback message
// server answering comments and praises as set, and a window with a navigation stack.
class FeedListTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        // The queue is shared by the whole process. A task left by another test would appear as an
        // extra row with id 0 on top of the latest list.
        EXPECT_TRUE(queue().removeAllDynamicTask());
        QXDynamicIssueManager::setMessagePresenter([](const QString &) {});
        // The state of the network is fixed, because an empty list would otherwise show the
        // network title on a machine that is offline.
        InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWiFi; });
        for (const QString &path : {QStringLiteral("/dynamic/reqNewDynamicInfoList"),
                                    QStringLiteral("/dynamic/reqFriendsDynamicInfoList"),
                                    QStringLiteral("/dynamic/reqAroundDynamicInfoList")}) {
            // The path is captured by value, since the loop variable is gone by the time a request
            // arrives. One handler serves the three kinds and notes which of them was asked.
            server().route("*", path, [this, path](const HttpRequestRecord &request) {
                const qint64 page = request.parameter(QStringLiteral("currPageIndex")).value_or(QString()).toLongLong();
                // Noted before the failure check, so refused requests count too. The test of the
                // failing page relies on this to see page 2 asked twice.
                asked.append({path, page});
                EXPECT_EQ(request.parameter(QStringLiteral("pageSize")), std::optional<QString>(QStringLiteral("15")));
                EXPECT_EQ(request.parameter(QStringLiteral("showComment")), std::optional<QString>(QStringLiteral("3")));
                // The presence of the key counts, not its value. Tests make a page work again by
                // removing the entry.
                if (failing.contains(page))
                    return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 5}, {QStringLiteral("errMsg"), QStringLiteral("服务器忙")}});
                QVariantList posts;
                // A page that was not set gives a successful answer without posts, which is how
                // the empty list is produced.
                for (qint64 id : pages.value(page))
                    posts.append(serverPost(id));
                return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("dynamicInfos"), posts}});
            });
        }
        server().route("*", QStringLiteral("/dynamic/deleteDynamic"), [](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}});
        });
        // Creating a post is refused each time, so a queued post ends in the Failed state and
        // stays in the queue. That gives the tests a queued row that does not turn into a
        // published one while they look at it.
        server().route("*", QStringLiteral("/dynamic/createDynamic"), [](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 3}, {QStringLiteral("errMsg"), QStringLiteral("请稍后再试")}});
        });
        // Both routes record the uid instead of opening a screen; a missing user is recorded as 0.
        ProfileRoutes::shared().openUserHome.install([this](platform::ViewController *, qint64 uid) { homes.append(uid); });
        ProfileRoutes::shared().openUserHomeWithUser.install([this](platform::ViewController *, const KorvaIMBaseUserInfoPtr &user) { homes.append(user ? user->uid : 0); });
        showScreenStack();
    }
    void TearDown() override
    {
        // The screens close before the hooks below are removed, so no list is still on the stack
        // when its routes and overrides disappear.
        closeScreenStack();
        EXPECT_TRUE(queue().removeAllDynamicTask());
        QXDynamicIssueManager::setMessagePresenter({});
        InternetReachability::setStatusOverride({});
        ProfileRoutes::shared().openUserHome.install({});
        ProfileRoutes::shared().openUserHomeWithUser.install({});
        // Only a test that called connectSocket has a connection to close.
        if (m_socket)
            KorvaneIMSocketHandle::defaultHandler().closeSocket();
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
        // The loopback server goes last, after the client has closed its side and the base fixture
        // has cleaned up.
        m_socket.reset();
    }

    static QXDynamicIssueManager &queue() { return QXDynamicIssueManager::shareDynamicIssueManager(); }

    // Posts are ten minutes apart, so post 2 is dated 07:40. Each starts with one comment, the
    // base for the counts 1 and 2 expected further down.
    static QVariantMap serverPost(qint64 id)
    {
        const QVariantMap base{{QStringLiteral("dynamicId"), id},
                               {QStringLiteral("type"), 0},
                               {QStringLiteral("text"), QStringLiteral("第%1段山路，风很大").arg(id)},
                               {QStringLiteral("issueTime"), QDateTime(QDate(2026, 9, 1), QTime(8, 0)).addSecs(-id * 600).toMSecsSinceEpoch()}};
        const QVariantMap author{{QStringLiteral("userId"), kFeedListAuthor}, {QStringLiteral("nickName"), QStringLiteral("山友")}};
        // Post 1 alone starts without praise. The test of code 12003 needs this to see the count
        // go from 0 to 1; the others start with 2.
        return QVariantMap{{QStringLiteral("baseInfo"), base},
                           {QStringLiteral("extInfo"), QVariantMap{{QStringLiteral("zanNum"), id == 1 ? 0 : 2},
                                                                   {QStringLiteral("commentNum"), 1},
                                                                   {QStringLiteral("creater"), author}}}};
    }
    // Both ends are included, and the list is empty when from is greater than to.
    static QList<qint64> range(qint64 from, qint64 to)
    {
        QList<qint64> ids;
        for (qint64 id = from; id <= to; ++id)
            ids.append(id);
        return ids;
    }

    // A list of the kind pushed onto the stack, once its first answer has come.
    DynamicListViewController *open(qint64 kind, bool waitForAnswer = true)
    {
        // Other lists may have asked before, so the wait below is for one request more than there
        // were at this point.
        const qsizetype before = asked.size();
        auto *list = new DynamicListViewController;
        // The kind is set before the push, because showing the list starts the first request and
        // the kind decides its path.
        list->setDynamicListType(kind);
        list->setTitle(QStringLiteral("动态"));
        navigation->pushViewController(list, false);
        QApplication::processEvents();
        // Without the wait a test can look at the rows that come from cache and queue before any
        // answer has been handled.
        if (waitForAnswer)
            settle(list, before + 1);
        return list;
    }
    void settle(DynamicListViewController *list, qsizetype requests)
    {
        // The request count alone only shows that the server was asked. The other conditions show
        // that the list has dealt with the answer: refresh control at rest, progress gone and the
        // empty view attached.
        EXPECT_TRUE(waitUntil([&] {
            return asked.size() >= requests && list->refreshControl()->refreshState() != VBRefreshControl::Refreshing
                   && !ViewProgress::isLoading(list->view()) && list->isEmptyViewAttached();
        }));
        QApplication::processEvents();
    }
    void loadMore(DynamicListViewController *list)
    {
        const qsizetype before = asked.size();
        // Calls the control's callback directly, as a pull at the end of the list would. The wait
        // covers the request and not its answer, so callers still have to wait for the rows or the
        // message they expect.
        list->korvaneLoadMoreControlDidTriggerLoadMore(list->loadMoreControl());
        EXPECT_TRUE(waitUntil([&] { return asked.size() > before; }));
        QApplication::processEvents();
        QApplication::processEvents();
    }
    DynamicListTableViewCell *row(DynamicListViewController *list, int index)
    {
        // The row is scrolled into view first, so that the table has a cell for it. The cast gives
        // null for a missing cell, which is why tests assert the result before reading from it.
        list->tableView()->scrollToRowAtIndexPath({0, index}, platform::TableView::ScrollPosition::Top, false);
        QApplication::processEvents();
        return qobject_cast<DynamicListTableViewCell *>(list->tableView()->cellForRowAtIndexPath({0, index}));
    }
    QList<qint64> pagesAsked() const
    {
        QList<qint64> numbers;
        for (const auto &[path, page] : asked)
            numbers.append(page);
        return numbers;
    }
    platform::AlertController *shownAlert() const
    {
        // Follows the chain of presented screens to the topmost one. The result is null when that
        // one is not an alert.
        platform::ViewController *top = window->rootViewController();
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        return qobject_cast<platform::AlertController *>(top);
    }
    bool answerAlert(const QString &title)
    {
        platform::AlertController *alert = shownAlert();
        if (!alert)
            return false;
        // Actions and buttons are matched by their position. The actions are copied before the
        // click, because the click may close the alert.
        const QList<platform::AlertAction> actions = alert->actions();
        for (int i = 0; i < actions.size(); ++i) {
            if (actions.at(i).title == title) {
                // Called for its effect: the view has to exist before its buttons can be used.
                alert->view();
                alert->actionButtons().at(i)->click();
                QApplication::processEvents();
                return true;
            }
        }
        return false;
    }
    testing_support::LoopbackSocketServer &connectSocket()
    {
        m_socket = std::make_unique<testing_support::LoopbackSocketServer>();
        EXPECT_TRUE(m_socket->listen());
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        // Address and port are written before connecting, because the connection takes them from
        // these settings.
        defaults.setObject(QStringLiteral("127.0.0.1"), kSocketServerSetting);
        defaults.setObject(QString::number(m_socket->port()), kSocketPortSetting);
        // -1 means no answer yet, 0 failed and 1 opened. The value is shared with the callback, so
        // it stays valid even if the callback runs after this function has returned.
        auto outcome = std::make_shared<std::atomic<int>>(-1);
        AccountManager::saveAuthCode(QStringLiteral("00112233445566778899AABBCCDDEEFF"));
        AccountManager::installMessagingSession();
        KorvaneIMSocketHandle::defaultHandler().socketConnect([outcome](bool opened) { *outcome = opened ? 1 : 0; });
        EXPECT_TRUE(waitUntil([&] { return *outcome >= 0; }));
        EXPECT_EQ(int(*outcome), 1);
        // The client's success and the server's view of the connection are waited for separately,
        // since the two sides need not notice it at the same moment.
        EXPECT_TRUE(waitUntil([&] { return m_socket->connectionCount() > 0; }));
        return *m_socket;
    }
    // Comments and praises: code 0 with the new comment id, or a refusal.
    void answerComments(qint32 code, const QString &text)
    {
        // Praises and comments use the same command, so one route answers both. Setting it again
        // replaces the earlier answer, which lets a test go from refusing to accepting on one
        // connection.
        m_socket->route(DynamicSocketHelper::kCommentCommand, [this, code, text](const SocketPacketRecord &) {
            KorvaneIMPackageData reply;
            reply.addIntData(1);
            // The counter moves on with refused requests too, although only code 0 sends the id
            // back. Tests should not rely on ids without gaps.
            reply.addLongData(++nextCommentId);
            return std::optional<SocketReply>(SocketReply{code, text, code == 0 ? reply.data() : QByteArray()});
        });
    }

    // Page number to post ids, the same for the three kinds of list.
    QMap<qint64, QList<qint64>> pages;
    QMap<qint64, bool> failing;
    // Path and page of each list request in order of arrival, refused ones included.
    QList<QPair<QString, qint64>> asked;
    QList<qint64> homes;
    // Atomic, so the answering code need not run on the test's thread.
    std::atomic<qint64> nextCommentId{500};

private:
    // Null unless the test called connectSocket.
    std::unique_ptr<testing_support::LoopbackSocketServer> m_socket;
};

} // namespace

// Fifteen posts leave more to load; a failing second page keeps the rows and re-arms the
// footer; asked again it brings fourteen posts, two of them repeats, and the list is complete.
TEST_F(FeedListTest, AFailedSecondPageIsAskedAgainAndAShortPageEndsTheList)
{
    // Page 2 holds fourteen posts, 14 to 27, of which 14 and 15 are already shown. Twelve rows are
    // added to the fifteen, which makes 27.
    pages = {{1, range(1, 15)}, {2, range(14, 27)}};
    failing = {{2, true}};
    DynamicListViewController *list = open(1);
    EXPECT_EQ(list->items().size(), 15);
    EXPECT_FALSE(list->loadMoreControl()->isLoadedAll()) << "a page of exactly fifteen";
    EXPECT_EQ(list->composeButtonAlpha(), 1);
    // The scroll callbacks are called directly, the way the table reports a movement and its end.
    list->scrollViewDidScroll(list->tableView());
    EXPECT_EQ(list->composeButtonAlpha(), 0) << "out of the way while the list moves";
    list->scrollViewDidEndDecelerating(list->tableView());
    EXPECT_EQ(list->composeButtonAlpha(), 1) << "back once it rests";

    loadMore(list);
    ASSERT_TRUE(waitUntil([&] { return shownMessages(list->view()).contains(QStringLiteral("服务器忙")); }));
    EXPECT_EQ(list->items().size(), 15) << "the rows stay";
    EXPECT_FALSE(list->loadMoreControl()->isLoadedAll());
    // If the footer stayed in its loading state after the failure, the user could not ask for the
    // page again.
    EXPECT_FALSE(list->loadMoreControl()->korvaneLoadMoreControlIsLoading()) << "the footer is ready again";

    failing.clear();
    loadMore(list);
    // Waits for the rows and not for the request, because loadMore returns before the answer is
    // handled.
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 27; }));
    EXPECT_EQ(pagesAsked(), (QList<qint64>{1, 2, 2})) << "the failed page, not the one after it";
    EXPECT_EQ(feedListIds(list->items()), range(1, 27)) << "the repeated 14 and 15 show once";
    EXPECT_TRUE(waitUntil([&] { return list->loadMoreControl()->isLoadedAll(); })) << "fourteen posts: all loaded";
    EXPECT_EQ(asked.first().first, QStringLiteral("/dynamic/reqFriendsDynamicInfoList"));
    // Having loaded the friends list, the user must not be left with an unread mark for it.
    EXPECT_FALSE(DynamicBusinessHandler::sharedInstance().hasUnreadFriendsDynamic());
    renderToPng(*window, QStringLiteral("FeedPages/DynamicListViewController"));
}

// A post the queue could not publish is on top of the latest list, the cache leaves it out,
// and after a restart it shows once, in the queue's row.
TEST_F(FeedListTest, AQueuedPostShowsOnceAcrossARestart)
{
    pages = {{1, {1, 2}}};
    auto post = std::make_shared<DynamicInfo>();
    post->text = QStringLiteral("路上的花");
    post->issueTime = platform::Clock::now();
    const QXDynamicIssueTaskPtr task = queue().issueNewDynamic(post);
    // Waiting for the failure first keeps the row's state from changing while the list opens.
    ASSERT_TRUE(waitUntil([&] { return task->issueState() == QXDynamicIssueTask::Failed; }));

    DynamicListViewController *list = open(0);
    EXPECT_EQ(feedListIds(list->items()), (QList<qint64>{0, 1, 2}));
    EXPECT_EQ(list->items().first()->dynamicInfo(), post) << "the queue's own object";
    // A second logic object of the same kind reads what the list has stored, so the cache belongs
    // to the kind and not to one screen. The read is repeated until both posts are there, as
    // storing may finish after the rows appear.
    DynamicListLogic cache(0);
    ASSERT_TRUE(waitUntil([&] { return cache.loadCache().size() == 2; }));
    EXPECT_EQ(feedListIds(feedListRows(cache.loadCache())), (QList<qint64>{1, 2}));
    renderToPng(*window, QStringLiteral("FeedPages/DynamicListViewController-queued"));
    DynamicListTableViewCell *queuedRow = row(list, 0);
    ASSERT_TRUE(queuedRow);
    EXPECT_EQ(queuedRow->shownIssueState(), 2) << "failed";

    // The restart: a new queue from its archive and a new list from its cache.
    navigation->popViewController(false);
    QApplication::processEvents();
    // From here on the queue is a new object and the earlier post pointer is no longer the one it
    // holds. The row has to be compared with the restored post instead.
    QXDynamicIssueManager::resetSharedInstance();
    ASSERT_EQ(queue().allDynamicTask().size(), 1);
    const DynamicInfoPtr restored = queue().allDynamicTask().first()->dynamicInfo();
    // Page 1 now fails, so any published row in the new list can only come from the cache.
    failing = {{1, true}};
    DynamicListViewController *again = open(0, false);
    EXPECT_EQ(feedListIds(again->items()), (QList<qint64>{0, 1, 2})) << "at once, before any answer";
    EXPECT_EQ(again->items().first()->dynamicInfo(), restored);
    settle(again, asked.size());
    EXPECT_EQ(feedListIds(again->items()), (QList<qint64>{0, 1, 2})) << "a failed refresh keeps them";

    // A state-icon tap while the post is being published says so.
    again->rowActions()->operateDynamic(row(again, 0), restored, DynamicOperateIssuing);
    EXPECT_TRUE(shownMessages(again->view()).contains(QStringLiteral("正在发布中...")));
}

// A praise or comment made in another screen, a comment pushed by the server and a deletion
// elsewhere reach the rows of every list without asking the server.
TEST_F(FeedListTest, OtherScreensChangesReachTheRows)
{
    pages = {{1, {1, 2, 3}}};
    DynamicListViewController *latest = open(0);
    DynamicListViewController *friends = open(1);
    // Taken after both lists have their first answer, so that a request made later would show up
    // in the comparison at the end.
    const qsizetype requests = asked.size();

    const DynamicInfoPtr detailCopy = feedListPost(2);
    detailCopy->extInfo->isZan = true;
    // The server sent 2 praises; with the user's own it is 3. The comment count stays at the
    // server's 1.
    detailCopy->extInfo->zanNum = 3;
    detailCopy->extInfo->commentNum = 1;
    DynamicPostActions::postPraised(detailCopy, feedListComment(90, 1, feedListUser(42, QStringLiteral("Walker"))));
    for (DynamicListViewController *list : {latest, friends}) {
        const DynamicInfoPtr &shown = list->items().at(1)->dynamicInfo();
        // The row keeps its own object and takes over the values. Putting the other screen's
        // object into the row would tie the two screens together.
        EXPECT_NE(shown, detailCopy);
        EXPECT_TRUE(shown->extInfo->isZan);
        EXPECT_EQ(shown->extInfo->zanNum, 3);
        ASSERT_EQ(shown->zanUsers.size(), 1);
    }
    DynamicListTableViewCell *praisedRow = row(friends, 1);
    ASSERT_TRUE(praisedRow);
    EXPECT_TRUE(praisedRow->praiseBtn()->isSelected()) << "the row shows it";

    const FeedCommentInfoPtr pushed = feedListComment(91, 0, feedListUser(8, QStringLiteral("小云")), QStringLiteral("一起去"));
    // The note names just the post and the comment, so each list finds the row by id and raises
    // the count itself, here from 1 to 2.
    platform::NotificationCenter::defaultCenter().post(DidReceivedDynamicCommentNote{3, pushed});
    EXPECT_EQ(latest->items().at(2)->dynamicInfo()->comments.first(), pushed);
    EXPECT_EQ(latest->items().at(2)->dynamicInfo()->extInfo->commentNum, 2);

    // Both lists learn of the deletion through the announcement; neither of them was told
    // directly.
    DynamicDataManager::dynamicDidDelete(1);
    EXPECT_EQ(feedListIds(latest->items()), (QList<qint64>{2, 3}));
    EXPECT_EQ(feedListIds(friends->items()), (QList<qint64>{2, 3}));
    EXPECT_EQ(asked.size(), requests) << "nothing asked again";
}

// Deleting a queued post removes its task and sends nothing; a published one goes through
// the server, "动态已删除", and leaves every list.
TEST_F(FeedListTest, DeletingQueuedAndPublishedPosts)
{
    // Ids no other test deletes: a deletion is announced once per process.
    pages = {{1, {41, 42}}};
    auto post = std::make_shared<DynamicInfo>();
    post->text = QStringLiteral("待发布");
    const QXDynamicIssueTaskPtr task = queue().issueNewDynamic(post);
    ASSERT_TRUE(waitUntil([&] { return task->issueState() == QXDynamicIssueTask::Failed; }));
    DynamicListViewController *latest = open(0);
    DynamicListViewController *friends = open(1);
    ASSERT_EQ(feedListIds(latest->items()), (QList<qint64>{0, 41, 42}));

    // The action only opens the question. Nothing is removed until an answer is chosen, so the
    // same call is made twice, once for cancel and once for confirm.
    latest->rowActions()->operateDynamic(row(latest, 0), post, DynamicOperateDelete);
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->title(), QStringLiteral("确定要删除该动态吗？"));
    ASSERT_TRUE(answerAlert(QStringLiteral("取消")));
    EXPECT_EQ(latest->items().size(), 3) << "cancel keeps it";
    latest->rowActions()->operateDynamic(row(latest, 0), post, DynamicOperateDelete);
    ASSERT_TRUE(answerAlert(QStringLiteral("确定")));
    EXPECT_EQ(feedListIds(latest->items()), (QList<qint64>{41, 42}));
    EXPECT_FALSE(queue().taskByDynamic(post)) << "its task has gone";
    // The post has no id yet, so there is nothing the server could delete.
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/dynamic/deleteDynamic")).isEmpty());

    // With the queued row gone, index 0 is now post 41.
    const DynamicInfoPtr published = latest->items().first()->dynamicInfo();
    latest->rowActions()->operateDynamic(row(latest, 0), published, DynamicOperateDelete);
    ASSERT_TRUE(answerAlert(QStringLiteral("确定")));
    // Unlike the queued post, this row leaves after the server's answer, so the test has to wait
    // before it looks at the rows.
    ASSERT_TRUE(waitUntil([&] { return shownMessages(latest->view()).contains(QStringLiteral("动态已删除")); }));
    EXPECT_EQ(feedListIds(latest->items()), QList<qint64>{42});
    // The friends list took no part in the action and loses the row through the announcement
    // alone.
    EXPECT_EQ(feedListIds(friends->items()), QList<qint64>{42});
    const auto deletes = server().requestsTo(QStringLiteral("/dynamic/deleteDynamic"));
    ASSERT_EQ(deletes.size(), 1);
    EXPECT_EQ(deletes.first().parameter(QStringLiteral("dynamicIds[]")), std::optional<QString>(QStringLiteral("41")));
}

// 12003 on a post showing no praise: praised with one and the server's text. A comment the
// socket refused is back in the bar; an accepted one counts and comes first.
TEST_F(FeedListTest, APraiseAlreadyHeldAndACommentRefusedByTheSocket)
{
    pages = {{1, {1, 2}}};
    // Connected before the list opens, because praises and comments go over the socket and not
    // over the HTTP routes.
    auto &socket = connectSocket();
    answerComments(DynamicPostActions::kAlreadyPraisedCode, QStringLiteral("已经赞过了"));
    DynamicListViewController *list = open(0);
    DynamicListTableViewCell *first = row(list, 0);
    ASSERT_TRUE(first);
    const DynamicInfoPtr post = list->items().first()->dynamicInfo();
    // The rule under test raises a count of 0 to 1, so the starting value is made sure of first.
    ASSERT_EQ(post->extInfo->zanNum, 0);
    first->praiseBtnClick();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(list->view()).contains(QStringLiteral("已经赞过了")); }));
    EXPECT_TRUE(post->extInfo->isZan);
    EXPECT_EQ(post->extInfo->zanNum, 1);
    EXPECT_TRUE(row(list, 0)->praiseBtn()->isSelected());
    EXPECT_EQ(socket.requestsFor(DynamicSocketHelper::kCommentCommand).size(), 1);

    answerComments(5, QStringLiteral("评论太快了"));
    // No comment is passed along, so this comments on the post itself and the bar opens without a
    // mention.
    list->commentDynamicWithDynamicListFrame(list->items().first(), nullptr);
    FeedCommentBar *bar = list->commentBar();
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isActive());
    EXPECT_FALSE(row(list, 0)->commentInputBtn()->isVisibleTo(row(list, 0))) << "the entry hides while the bar is up";
    EXPECT_TRUE(bar->inputControl()->textView()->showsPlaceHolder());
    renderToPng(*window, QStringLiteral("FeedPages/DynamicListViewController-commenting"));
    bar->inputControl()->setText(QStringLiteral("好风景"));
    bar->inputControl()->sendText();
    // The message and the returned text are waited for one after the other, since one may appear
    // before the other.
    ASSERT_TRUE(waitUntil([&] { return shownMessages(list->view()).contains(QStringLiteral("评论太快了")); }));
    ASSERT_TRUE(waitUntil([&] { return bar->inputControl()->text() == QStringLiteral("好风景"); }))
        << "the refused text is back";
    // Still the server's 1: a refused comment must not be counted.
    EXPECT_EQ(post->extInfo->commentNum, 1);

    answerComments(0, QString());
    list->commentDynamicWithDynamicListFrame(list->items().first(), nullptr);
    EXPECT_EQ(bar->inputControl()->text(), QStringLiteral("好风景")) << "reopened on the same post";
    // Sent without typing again, which shows that the returned text is complete enough to send.
    bar->inputControl()->sendText();
    ASSERT_TRUE(waitUntil([&] { return post->extInfo->commentNum == 2; }));
    ASSERT_FALSE(post->comments.isEmpty());
    // The reply brings no more than a number and the new id, so text and author of the new row
    // come from the client's own data.
    EXPECT_EQ(post->comments.first()->commentContent, QStringLiteral("好风景"));
    EXPECT_EQ(post->comments.first()->commentUser->uid, 42);
    EXPECT_TRUE(bar->inputControl()->text().isEmpty());
}

// Taps: the author opens the home route; an unpublished post cannot be commented; the empty
// list of the nearby kind names itself once an answer came.
TEST_F(FeedListTest, TapsAndTheEmptyList)
{
    pages = {};
    DynamicListViewController *nearby = open(2);
    EXPECT_TRUE(nearby->items().isEmpty());
    EmptyDataSetView *empty = EmptyDataSetView::setViewInView(nearby->tableView());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->titleLabel()->text(), QStringLiteral("附近暂无动态"));
    // Kind 2 asks the nearby path.
    EXPECT_EQ(asked.first().first, QStringLiteral("/dynamic/reqAroundDynamicInfoList"));
    renderToPng(*window, QStringLiteral("FeedPages/DynamicListViewController-empty"));

    pages = {{1, {1}}};
    DynamicListViewController *latest = open(0);
    latest->rowActions()->didTapUser(row(latest, 0), feedListUser(kFeedListAuthor, QStringLiteral("山友")));
    EXPECT_EQ(homes, QList<qint64>{kFeedListAuthor});
    // This frame is not one of the list's rows. The refusal depends on the post having no id, not
    // on where it stands.
    auto frame = std::make_shared<DynamicListFrame>();
    frame->setDynamicInfo(feedListPost(0));
    latest->commentDynamicWithDynamicListFrame(frame, nullptr);
    EXPECT_TRUE(shownMessages(latest->view()).contains(QStringLiteral("未发布成功的动态无法评论，请稍候再试")));
    // The bar is not created until a comment is really allowed, so a refused attempt leaves none
    // behind.
    EXPECT_FALSE(latest->commentBar());
}

// A list's video opens the post's detail on the row's own post (the player is the detail's),
// a picture opens the browser, and a share opens the share list on the row's post; a post not
// yet published is not shared.
TEST_F(FeedListTest, VideosOpenThePostAndSharingTakesTheRowsPost)
{
    // The routes below write into these local lists by reference but belong to shared objects that
    // outlive the test. They are therefore uninstalled at the end.
    QList<int> browsed;
    QList<QUrl> played;
    QList<DynamicInfoPtr> shared;
    MediaRoutes::shared().openPhotoBrowser.install(
        [&](platform::ViewController *, const QList<MediaRoutes::PhotoBrowserPicture> &, int index) { browsed.append(index); });
    MediaRoutes::shared().presentVideoPlayer.install(
        [&](platform::ViewController *, const QUrl &video, const QImage &, qint64) { played.append(video); });
    ShareRoutes::shared().openPostShareList.install(
        [&](platform::ViewController *, const DynamicInfoPtr &post) { shared.append(post); });

    pages = {{1, {6}}};
    DynamicListViewController *latest = open(0);
    ASSERT_EQ(latest->items().size(), 1);
    const DynamicInfoPtr post = latest->items().first()->dynamicInfo();
    // The file type decides what a tap does: 1 is shown as a picture and 2 is handled as a video.
    const KorvaFileInfoPtr picture =
        KorvaFileDto::initWithDict({{QStringLiteral("fileId"), 2101}, {QStringLiteral("fileType"), 1}});
    auto video = KorvaFileDto::initWithDict({{QStringLiteral("fileId"), 2102}, {QStringLiteral("fileType"), 2}});
    const QList<KorvaFileInfoPtr> files{picture, video};

    latest->rowActions()->didTapPictureIndex(row(latest, 0), 0, files);
    EXPECT_EQ(browsed, QList<int>{0});
    // The same call with index 1 reaches the video and pushes the detail screen instead of opening
    // the browser.
    latest->rowActions()->didTapPictureIndex(row(latest, 0), 1, files);
    auto *detail = qobject_cast<DynamicDetailViewController *>(navigation->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->dynamic(), post) << "the row's own post object";
    EXPECT_TRUE(played.isEmpty());
    // Back to the list, so that the share actions below start from the screen on top.
    navigation->popViewController(false);
    QApplication::processEvents();
    ASSERT_EQ(navigation->topViewController(), latest);

    latest->rowActions()->operateDynamic(row(latest, 0), post, DynamicOperateShare);
    EXPECT_EQ(shared, QList<DynamicInfoPtr>{post});
    // The row is the published one, but the post handed over has no id. The post decides, so
    // nothing is added and the count stays at 1.
    latest->rowActions()->operateDynamic(row(latest, 0), feedListPost(0), DynamicOperateShare);
    EXPECT_EQ(shared.size(), 1);

    MediaRoutes::shared().openPhotoBrowser.install({});
    MediaRoutes::shared().presentVideoPlayer.install({});
    ShareRoutes::shared().openPostShareList.install({});
}
