// The comment list of an outing and of a cloud track: pages of 15 and 20 with a failed
// load-more asked again, the empty list, a comment waiting for the server and a refused one
// keeping its text, replies, what is refused before sending, the partner-account answer,
// reports, the cells' links, the way back to the outing, and the routes that open the list
// (the cloud track detail's comment item among them).

#include "Outings/Services/Business/CommentsFixture.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Lists/VBRefreshControl.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Views/BottomClickView.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Account/Screens/Views/QuelboBindWebViewController.h"
#include "Feed/Kit/Comments/KRCommentCell.h"
#include "Messaging/Kit/Chat/Input/InputControl.h"
#include "Messaging/Screens/Chat/Input/ZBMessageTextView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Account/AccountRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Tracks/Screens/CloudViews/NewCloudTrackDetailViewController.h"
#include "Outings/Services/Business/ActivityCommentHelper.h"
#include "Outings/Screens/Comments/KRCommentViewController.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QApplication>

using testing_support::LoopbackSocketServer;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::SocketReply;
using testing_support::waitUntil;

namespace fake {
// Stands for the outing detail on the stack: the list finds it by its class name.
class QXOutingActiveDetailViewController : public platform::ViewController
{
};
} // namespace fake

namespace {

// Fixture for driving the comment list. A test sets the scripted answers (pageSizes, failingPages,
// holdPages, the socket reply) and then calls a push helper, because the push itself makes the
// screen ask for page 1. What was asked or sent is read back from records such as askedPages,
// outingComments and reports.
class CommentListTest : public CommentsTest
{
protected:
    KRCommentViewController *pushOuting(qint8 source = 0)
    {
        auto *screen = KRCommentViewController::initWithActivityID(kOuting, source, KRCommentListLogic::kOutingComments);
        screen->setTitle(QStringLiteral("活动评论"));
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        return screen;
    }
    KRCommentViewController *pushTrack()
    {
        auto *screen = KRCommentViewController::initWithTrackID(kTrack, KRCommentListLogic::kTrackComments);
        screen->setTitle(QStringLiteral("轨迹评论"));
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        return screen;
    }
    // Until the pages asked so far have answered.
    bool settled(KRCommentViewController *screen, int pages)
    {
        // Both halves are needed. askedPages grows when a request is asked, while isLoadingPage()
        // drops when the screen has dealt with the answer, so the count alone could pass too
        // early. The count runs on through a test: a second screen in the same test waits for the
        // earlier total plus one.
        return waitUntil([&] { return askedPages.size() >= pages && !screen->isLoadingPage(); });
    }
    // Goes through the bar as a user would. The new text is appended to what the bar already
    // holds, so a mention placed by a reply, or text handed back after a refusal, is sent in front
    // of it.
    static void typeAndSend(KRCommentViewController *screen, const QString &text)
    {
        InputControl *bar = screen->inputControl();
        bar->setText(bar->text() + text);
        bar->sendText();
        QApplication::processEvents();
    }
    // Null both when nothing is presented and when the presented controller is something other
    // than an alert, so callers can poll it with waitUntil.
    platform::AlertController *shownAlert() const
    {
        return dynamic_cast<platform::AlertController *>(navigation->presentedViewController());
    }
    // Buttons count from 0; in the questions used here 0 declines and 1 agrees. A failing ASSERT
    // inside this helper leaves the helper but not the calling test, which goes on with its own
    // checks.
    void answerAlert(int button)
    {
        platform::AlertController *alert = shownAlert();
        ASSERT_TRUE(alert);
        ASSERT_GT(alert->actionButtons().size(), button);
        alert->actionButtons().at(button)->click();
        QApplication::processEvents();
    }
    // Looks for a visible overlay, since a hidden one may still be a child of the table. Qt
    // reports a widget as visible only when its ancestors are visible too, so the answer also
    // depends on the screen being shown.
    static EmptyDataSetView *emptyOverlay(KRCommentViewController *screen)
    {
        const auto views = screen->tableView()->findChildren<EmptyDataSetView *>();
        for (EmptyDataSetView *view : views) {
            if (view->isVisible())
                return view;
        }
        return nullptr;
    }
    // The message shown for a localized key.
    static QString text(const char *key) { return KRLocalizedString(QString::fromUtf8(key)); }
};

} // namespace

// ---- pages

TEST_F(CommentListTest, OutingCommentsComeInPagesOf15AndAFailedLoadMoreKeepsItsPage)
{
    // Must be set before the push: page 1 then hangs at the server, and the state before the first
    // answer can be examined.
    holdPages = true;
    pageSizes = {{1, 15}, {2, 7}};
    // Page number and how often it fails: page 2 fails once, then answers with its 7 comments.
    failingPages = {{2, 1}};
    KRCommentViewController *screen = pushOuting();
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    ASSERT_TRUE(screen->navigationItem()->rightBarButtonItem());
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("活动详情"));
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    EXPECT_FALSE(screen->inputControl()->isEnabled()) << "no writing before the first page answers";
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    // The table ends above the input bar, so its last row is not covered.
    EXPECT_EQ(screen->tableView()->height() + KRCommentViewController::kInputBarRoom, screen->view()->height());

    // Holding is switched off before the release, so the load-more requests further down are
    // answered without another release.
    holdPages = false;
    server().releaseHeld();
    ASSERT_TRUE(settled(screen, 1));
    EXPECT_TRUE(screen->inputControl()->isEnabled());
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 15);
    EXPECT_EQ(screen->cellDataArr().constFirst()->commentId, 101) << "in the server's order";
    EXPECT_EQ(askedPageSizes.constFirst(), 15);
    EXPECT_FALSE(screen->loadMoreControl()->isLoadedAll()) << "a full page leaves more to load";
    EXPECT_EQ(screen->inputControl()->textView()->placeHolder(), KRCommentViewController::placeHolderText());
    EXPECT_FALSE(emptyOverlay(screen));
    QApplication::processEvents();
    renderToPng(*navigation->view(), "Outing/KRCommentViewController");

    // Calls the control's callback directly instead of dragging the table, which leaves the
    // control's own state out of this step.
    screen->korvaneLoadMoreControlDidTriggerLoadMore(screen->loadMoreControl());
    ASSERT_TRUE(settled(screen, 2));
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(QStringLiteral("评论加载失败")); }));
    EXPECT_EQ(screen->cellDataArr().size(), 15) << "the list is kept";
    EXPECT_EQ(screen->currentPageIndex(), 1) << "the failed page is not counted as read";

    // currentPageIndex() stayed at 1, so the next load-more asks for page 2 again instead of page
    // 3, which is why the requests read 1, 2, 2. The 7 new comments follow the first 15: 22 in
    // all, with id 201 at index 15.
    screen->korvaneLoadMoreControlDidTriggerLoadMore(screen->loadMoreControl());
    ASSERT_TRUE(settled(screen, 3));
    ASSERT_EQ(screen->cellDataArr().size(), 22);
    EXPECT_EQ(screen->cellDataArr().at(15)->commentId, 201) << "the second page below the first";
    EXPECT_TRUE(waitUntil([&] { return screen->loadMoreControl()->isLoadedAll(); })) << "a page of 7 is the last";
    EXPECT_EQ(askedPages, (QList<int>{1, 2, 2}));

    // A pull starts at page 1 again and replaces the list.
    pageSizes = {{1, 3}};
    screen->refreshControlDidTriggerRefresh(screen->refreshControl());
    ASSERT_TRUE(settled(screen, 4));
    EXPECT_EQ(screen->cellDataArr().size(), 3);
    EXPECT_EQ(askedPages.last(), 1);
}

TEST_F(CommentListTest, AnEmptyListShowsItsOverlayAndAFailedFirstPageStillOpensTheBar)
{
    // No page sizes are set, so page 1 answers successfully with no comments. That is a different
    // case from the failed page 1 further down.
    KRCommentViewController *screen = pushOuting();
    ASSERT_TRUE(settled(screen, 1));
    EmptyDataSetView *empty = emptyOverlay(screen);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), QStringLiteral("还没有相关评论哦！"));
    EXPECT_FALSE(empty->image().isNull());
    EXPECT_TRUE(screen->loadMoreControl()->isLoadedAll());
    EXPECT_TRUE(screen->inputControl()->isEnabled());
    QApplication::processEvents();
    renderToPng(*navigation->view(), "Outing/KRCommentViewController-empty");

    // The first comment removes the overlay.
    pageSizes = {{1, 1}};
    // Reloads the way an accepted comment does, without sending one.
    screen->refreshAfterComment();
    ASSERT_TRUE(settled(screen, 2));
    EXPECT_FALSE(emptyOverlay(screen));
    EXPECT_EQ(screen->cellDataArr().size(), 1);
    navigation->popViewController(false);
    QApplication::processEvents();

    // pageSizes still gives page 1 one comment, so the empty list seen below comes from the
    // failure. The new screen's request is the third of this test, hence the wait for 3.
    failingPages = {{1, 1}};
    screen = pushOuting();
    ASSERT_TRUE(settled(screen, 3));
    EXPECT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(QStringLiteral("评论加载失败")); }));
    EXPECT_TRUE(screen->inputControl()->isEnabled()) << "any answer to page 1 opens the bar";
    EXPECT_FALSE(emptyOverlay(screen)) << "a failure is not an empty list";
    EXPECT_TRUE(screen->cellDataArr().isEmpty());
}

TEST_F(CommentListTest, APullDuringALoadMoreWinsAndTheOlderPageIsDropped)
{
    pageSizes = {{1, 15}, {2, 15}};
    KRCommentViewController *screen = pushOuting();
    ASSERT_TRUE(settled(screen, 1));
    // Set after page 1 has settled, so page 2 is the request that hangs.
    holdPages = true;
    screen->korvaneLoadMoreControlDidTriggerLoadMore(screen->loadMoreControl());
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));

    // The order matters. With holding off, the pull's page 1 is answered while the old page 2
    // still hangs; releasing page 2 afterwards makes the older answer arrive last.
    holdPages = false;
    pageSizes = {{1, 4}, {2, 15}};
    screen->refreshControlDidTriggerRefresh(screen->refreshControl());
    ASSERT_TRUE(waitUntil([&] { return askedPages.size() == 3 && !screen->isLoadingPage(); }));
    server().releaseHeld();
    // There is no event to wait for when an answer is to be ignored. These turns of the event loop
    // give the late page a chance to arrive before the list is checked.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    // Appending the old page would have given 4 + 15 = 19.
    EXPECT_EQ(screen->cellDataArr().size(), 4) << "page 2 of the old list is not appended to the new one";
    EXPECT_EQ(screen->currentPageIndex(), 1);
    EXPECT_TRUE(shownMessages(screen->view()).isEmpty()) << "a superseded page reports nothing";
}

// The footer and the pull started by their own controls, one replacing the other's page in
// either order: once the live page answers, neither control is left turning.
TEST_F(CommentListTest, ARefreshAndALoadMoreThatReplaceEachOtherEndBothControls)
{
    for (const bool refreshFirst : {false, true}) {
        SCOPED_TRACE(refreshFirst ? "a load-more over a refresh" : "a refresh over a load-more");
        pageSizes = {{1, 15}, {2, 15}};
        // Cleared for each order, so that settled(screen, 1) waits for the new screen's own first
        // page instead of passing on the previous round's requests.
        askedPages.clear();
        KRCommentViewController *screen = pushOuting();
        ASSERT_TRUE(settled(screen, 1));
        KorvaneLoadMoreControl *footer = screen->loadMoreControl();
        VBRefreshControl *pull = screen->refreshControl();
        ASSERT_TRUE(footer && pull);
        // Starts the load through the footer's own state, not the screen's callback, so that the
        // footer really is loading and its return to rest can be checked. Counting from the
        // current size lets it run while another request hangs.
        const auto startLoadMore = [&] {
            const int asked = int(askedPages.size());
            footer->setState(KorvaneLoadMoreControl::AboutToLoad); // what a drag near the end does
            ASSERT_TRUE(waitUntil([&] { return askedPages.size() == asked + 1; }));
            EXPECT_TRUE(footer->isLoading());
        };
        // The counterpart for the pull: the control is started itself and has to reach Refreshing,
        // otherwise the final check that it stopped would prove nothing.
        const auto startRefresh = [&] {
            const int asked = int(askedPages.size());
            pull->refreshControlDidStartLoading(screen->tableView());
            ASSERT_TRUE(waitUntil([&] { return askedPages.size() == asked + 1; }));
            EXPECT_EQ(pull->refreshState(), unsigned(VBRefreshControl::Refreshing));
        };
        // Both requests hang, so the second load starts while the first is still under way and has
        // to replace it.
        holdPages = true;
        if (refreshFirst) {
            startRefresh();
            startLoadMore();
        } else {
            startLoadMore();
            startRefresh();
        }
        holdPages = false;
        // The wait ends when the page, the footer and the pull are all at rest. A control whose
        // load was replaced gets no answer of its own to act on, so the live page's answer has to
        // end both. The release is repeated at each poll until then.
        ASSERT_TRUE(waitUntil([&] {
            server().releaseHeld();
            return !screen->isLoadingPage() && !footer->isLoading() &&
                   pull->refreshState() != unsigned(VBRefreshControl::Refreshing);
        })) << "loading " << footer->isLoading() << " pull " << pull->refreshState();
        EXPECT_TRUE(shownMessages(screen->view()).isEmpty()) << "the replaced page reports nothing";
        // A load-more over a refresh keeps the first 15 rows and adds page 2, giving 30. A refresh
        // over a load-more replaces the list with page 1 and leaves 15.
        EXPECT_EQ(screen->cellDataArr().size(), refreshFirst ? 30 : 15);
        navigation->popViewController(false);
        QApplication::processEvents();
    }
}

TEST_F(CommentListTest, TrackCommentsComeInPagesOf20)
{
    // The sizes sit on both sides of the limit: 20 is a full page and leaves more to load, 19 is
    // one short and ends the list, with 20 + 19 = 39 rows.
    pageSizes = {{1, 20}, {2, 19}};
    KRCommentViewController *screen = pushTrack();
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem()) << "no outing to show";
    ASSERT_TRUE(settled(screen, 1));
    EXPECT_EQ(screen->cellDataArr().size(), 20);
    EXPECT_FALSE(screen->loadMoreControl()->isLoadedAll());
    // The track list has its own path and names its track by trackId; the page size of 20 is sent
    // with the request as well.
    const auto requests = server().requestsTo(kTrackPath);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.constFirst().queryValue("trackId"), QString::number(kTrack));
    EXPECT_EQ(askedPageSizes.constFirst(), 20);
    QApplication::processEvents();
    renderToPng(*navigation->view(), "Outing/KRCommentViewController-track");

    screen->korvaneLoadMoreControlDidTriggerLoadMore(screen->loadMoreControl());
    ASSERT_TRUE(settled(screen, 2));
    EXPECT_EQ(screen->cellDataArr().size(), 39);
    EXPECT_TRUE(waitUntil([&] { return screen->loadMoreControl()->isLoadedAll(); }));
}

// ---- sending

TEST_F(CommentListTest, ACommentWaitsForTheServerAndARefusedOneKeepsItsText)
{
    pageSizes = {{1, 2}};
    KRCommentViewController *screen = pushOuting();
    ASSERT_TRUE(settled(screen, 1));

    // Keeps the comment unanswered, so the state between sending and the server's decision can be
    // examined.
    holdSocket = true;
    typeAndSend(screen, QStringLiteral("我也想去"));
    ASSERT_TRUE(waitUntil([&] { return outingComments.size() == 1; }));
    EXPECT_TRUE(screen->isSending());
    EXPECT_TRUE(ViewControllerProgress::isLoading(screen)) << "the loading overlay while the server decides";
    EXPECT_EQ(screen->cellDataArr().size(), 2) << "nothing is shown as sent before the answer";
    const SentComment sent = readComment(outingComments.constFirst());
    EXPECT_EQ(sent.activityId, kOuting);
    EXPECT_EQ(sent.commentId, 0);
    EXPECT_EQ(sent.type, 0);
    EXPECT_EQ(sent.content, QStringLiteral("我也想去"));

    // The held comment is answered by hand. The reply frame carries the index of the request it
    // belongs to, so the index is read from the recorded request. Code 5 with a text stands for a
    // refusal here, and the screen shows that text.
    const auto request = socket().requestsFor(ActivityCommentHelper::kCommentCommand).constLast();
    socket().sendRaw(LoopbackSocketServer::frame('O', 36, request.index, 2,
                                                 LoopbackSocketServer::responseBody(SocketReply{5, QStringLiteral("评论太频繁"), {}})));
    ASSERT_TRUE(waitUntil([&] { return !screen->isSending(); }));
    EXPECT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(QStringLiteral("评论太频繁")); }));
    EXPECT_EQ(screen->inputControl()->text(), QStringLiteral("我也想去")) << "the text comes back to the bar";
    EXPECT_EQ(askedPages.size(), 1) << "a refusal reloads nothing";

    holdSocket = false;
    // Sends what the refusal put back, with no typing in between; typeAndSend would append to it.
    // The second recorded comment therefore proves that the restored text is complete.
    screen->inputControl()->sendText();
    // Two comments but one reload: the refused one left askedPages at 1, and the accepted one
    // brings it to 2.
    ASSERT_TRUE(waitUntil([&] { return outingComments.size() == 2 && askedPages.size() == 2; }));
    EXPECT_EQ(askedPages.last(), 1) << "the accepted comment reloads page 1";
    EXPECT_TRUE(screen->inputControl()->text().isEmpty());
    EXPECT_EQ(readComment(outingComments.constLast()).content, QStringLiteral("我也想去"));
}

TEST_F(CommentListTest, AReplyNamesTheRepliedCommentUntilItsAnswer)
{
    pageSizes = {{1, 3}};
    KRCommentViewController *screen = pushOuting();
    ASSERT_TRUE(settled(screen, 1));

    // Section 0, row 1, the second comment. Selecting a row starts a reply: it sets the comment id
    // to answer, the placeholder and the mention in the bar.
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 1});
    // Kept from before the sends, because an accepted comment reloads page 1 and the rows may then
    // be other objects.
    const KRCommentModelPtr replied = screen->cellDataArr().at(1);
    EXPECT_EQ(screen->selectedCommentId(), replied->commentId);
    EXPECT_EQ(screen->inputControl()->textView()->placeHolder(),
              QStringLiteral("%1:%2").arg(text("reply"), replied->nickName));
    EXPECT_TRUE(screen->inputControl()->text().contains(replied->userInfo->displayName())) << "the mention is in the bar";
    QApplication::processEvents();
    renderToPng(*navigation->view(), "Outing/KRCommentViewController-reply");

    // Refused: the text and its reply target stay together.
    socketCode = 5;
    socketText = QStringLiteral("评论太频繁");
    // The text lands behind the mention already in the bar, so the later checks look at how the
    // text starts and ends instead of comparing the whole.
    typeAndSend(screen, QStringLiteral("几点出发？"));
    ASSERT_TRUE(waitUntil([&] { return outingComments.size() == 1 && !screen->isSending(); }));
    EXPECT_EQ(readComment(outingComments.constLast()).commentId, replied->commentId);
    ASSERT_TRUE(waitUntil([&] { return screen->inputControl()->text().endsWith(QStringLiteral("几点出发？")); }));
    EXPECT_EQ(screen->selectedCommentId(), replied->commentId);

    socketCode = 0;
    socketText.clear();
    // Sent again without selecting the row again: both the mention and the reply id have to have
    // survived the refusal.
    screen->inputControl()->sendText();
    ASSERT_TRUE(waitUntil([&] { return outingComments.size() == 2 && !screen->isSending(); }));
    const SentComment reply = readComment(outingComments.constLast());
    EXPECT_EQ(reply.commentId, replied->commentId);
    // The bar shows the display name, but what goes to the server is a marker with the user's uid,
    // so the mention is turned back into markup on sending.
    EXPECT_TRUE(reply.content.startsWith(QStringLiteral("<@>%1_").arg(replied->userInfo->uid))) << "the markup is sent";
    EXPECT_TRUE(reply.content.endsWith(QStringLiteral("几点出发？")));
    EXPECT_EQ(screen->selectedCommentId(), 0) << "the answer ends the reply";

    // The same bar and screen after a finished reply. A leftover id would attach this comment to
    // the earlier one.
    typeAndSend(screen, QStringLiteral("收到"));
    ASSERT_TRUE(waitUntil([&] { return outingComments.size() == 3; }));
    EXPECT_EQ(readComment(outingComments.constLast()).commentId, 0) << "the next comment replies to nothing";
}

TEST_F(CommentListTest, ATrackReplyGoesByItsMentionOnly)
{
    pageSizes = {{1, 2}};
    KRCommentViewController *screen = pushTrack();
    ASSERT_TRUE(settled(screen, 1));
    // The other way into a reply, by naming a row instead of selecting it. On a track it adds the
    // mention but no reply id to what is sent.
    screen->atAnybodyWithIndexPath({0, 0});
    const KRCommentModelPtr replied = screen->cellDataArr().at(0);
    typeAndSend(screen, QStringLiteral("同去"));
    ASSERT_TRUE(waitUntil([&] { return trackComments.size() == 1 && askedPages.size() == 2; }));
    QByteArray payload = trackComments.constFirst();
    // The track id is the first 8 bytes, lowest byte first: 70 03 is 0x0370, which is 880.
    EXPECT_EQ(payload.left(8), QByteArray::fromHex("7003000000000000")) << "track 880";
    EXPECT_EQ(payload.right(8), QByteArray::fromHex("0000000000000000")) << "reply id 0";
    // The text lies between 10 leading bytes (the 8 of the track id and 2 more) and the 8 of the
    // reply id at the end, so its length is the payload size less 18.
    EXPECT_TRUE(QString::fromUtf8(payload.mid(10, payload.size() - 18)).startsWith(QStringLiteral("<@>%1_").arg(replied->userInfo->uid)));
    EXPECT_TRUE(outingComments.isEmpty());
}

TEST_F(CommentListTest, WhatIsRefusedBeforeSending)
{
    pageSizes = {{1, 1}};
    KRCommentViewController *screen = pushOuting();
    ASSERT_TRUE(settled(screen, 1));

    // A mention with nothing but spaces behind it.
    screen->atAnybodyWithIndexPath({0, 0});
    // Taken before the spaces are typed, so the logged-out part below can start from the same bare
    // mention.
    const QString onlyMention = screen->inputControl()->text();
    typeAndSend(screen, QStringLiteral("   "));
    EXPECT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(text("can_not_send_null_message")); }));
    EXPECT_TRUE(outingComments.isEmpty());
    EXPECT_TRUE(waitUntil([&] { return !screen->inputControl()->text().isEmpty(); })) << "what was typed stays";

    // Logged out: the log-in question comes first, whatever the text.
    AccountManager::setHasLoggedIn(false);
    screen->inputControl()->setText(onlyMention);
    // The same blank comment that was refused above. Now it raises the log-in question, which
    // shows that the login is checked before the text.
    typeAndSend(screen, QStringLiteral("   "));
    EXPECT_EQ(loginAsked.size(), 1);
    // A text that would otherwise be sendable, so the missing login is the one reason left for
    // stopping it.
    typeAndSend(screen, QStringLiteral("好"));
    EXPECT_EQ(loginAsked.size(), 2);
    // Gives a comment sent by mistake the time to reach the server's record before the record is
    // checked for being empty.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(outingComments.isEmpty()) << "nothing is sent without a login";
}

TEST_F(CommentListTest, APartnerAccountAnswerOffersTheBinding)
{
    pageSizes = {{1, 1}};
    KRCommentViewController *screen = pushOuting();
    ASSERT_TRUE(settled(screen, 1));
    socketCode = KRCommentListLogic::kNeedsPartnerAccountCode;
    socketText = QStringLiteral("需要绑定");
    // "No" comes first, so its count can be checked before "yes" raises it.
    for (int button : {0, 1}) {
        SCOPED_TRACE(button);
        typeAndSend(screen, QStringLiteral("报名"));
        ASSERT_TRUE(waitUntil([&] { return shownAlert() != nullptr; }));
        EXPECT_EQ(shownAlert()->title(), QStringLiteral("需要绑定栖原的账号才能评论,是否绑定栖园账号?"));
        EXPECT_FALSE(shownMessages(screen->view()).contains(socketText)) << "the question instead of the message";
        answerAlert(button);
        // partnerBindings runs on through both rounds: 0 after button 0, then 1 after button 1, so
        // it equals the button's number each time.
        EXPECT_EQ(partnerBindings, button) << "only \"是\" opens the binding";
        // A refused text can come back to the bar, and typeAndSend appends. Without clearing, the
        // second round could send the word twice.
        screen->inputControl()->setText(QString());
    }
}

// ---- reports, cells and the outing

TEST_F(CommentListTest, ALongPressReportsTheCommentWithTheTypeOfItsKind)
{
    struct Case
    {
        const char *why;
        bool track;
        qint64 targetId;
        quint64 type;
    };
    // Both targets are the id of the first comment on page 1, 101, and not the id of the outing or
    // track; the type tells the two kinds apart, 51 against 53.
    const Case cases[] = {{"an outing comment", false, 101, 51}, {"a track comment, by its own id", true, 101, 53}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        reports.clear();
        pageSizes = {{1, 2}};
        // The request count carries over from the first case, so the second screen is settled at
        // one more than the count taken here.
        const int asked = int(askedPages.size());
        KRCommentViewController *screen = c.track ? pushTrack() : pushOuting();
        ASSERT_TRUE(settled(screen, asked + 1));
        ASSERT_EQ(screen->cellDataArr().size(), 2);
        screen->longPressedAtIndexPath({0, 0});
        ASSERT_TRUE(shownAlert());
        EXPECT_EQ(shownAlert()->message(), QStringLiteral("确定举报该评论"));
        answerAlert(0);
        EXPECT_TRUE(reports.isEmpty()) << "\"取消\" reports nothing";
        // Declining closed the question, so the press is repeated to get a new one for the "yes"
        // button.
        screen->longPressedAtIndexPath({0, 0});
        answerAlert(1);
        ASSERT_EQ(reports.size(), 1);
        EXPECT_EQ(reports.constFirst().targetId, c.targetId);
        EXPECT_EQ(reports.constFirst().targetType, c.type);
        EXPECT_EQ(reports.constFirst().userId, screen->cellDataArr().constFirst()->userInfo->uid);
        // Guards the comparison above, which would also hold if both user ids were 0.
        EXPECT_GT(reports.constFirst().userId, 0);
        navigation->popViewController(false);
        QApplication::processEvents();
    }
}

TEST_F(CommentListTest, TheCellsOpenHomesRepliesAndWebPages)
{
    pageSizes = {{1, 2}};
    KRCommentViewController *screen = pushOuting();
    ASSERT_TRUE(settled(screen, 1));
    // The cell is asked for directly instead of being taken from the table, so it may have no
    // parent; the end of the test deals with that.
    auto *cell = static_cast<KRCommentCell *>(screen->cellForRowAtIndexPath(screen->tableView(), {0, 1}));
    ASSERT_TRUE(cell);

    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = 305;
    user->uidString = QStringLiteral("qy8812");
    // The last argument selects the kind of home: 0 opens one by the numeric uid, 1 the partner's
    // by uidString. After the three clicks each list holds a single entry, so 2 opened neither.
    screen->atUserLabelDidClickedWithUid(cell, user, 0);
    screen->atUserLabelDidClickedWithUid(cell, user, 1);
    screen->atUserLabelDidClickedWithUid(cell, user, 2);
    EXPECT_EQ(homes, QList<qint64>{305});
    EXPECT_EQ(partnerHomes, QStringList{QStringLiteral("qy8812")});
    // The screen has to find the row from the cell here, since no user is given: the cell was made
    // for row 1, and the second comment becomes the reply target.
    screen->atUserLabelDidClickedWithUid(cell, nullptr, 0);
    EXPECT_EQ(screen->selectedCommentId(), screen->cellDataArr().at(1)->commentId) << "no user: a reply to the row";

    // A link of another scheme leaves the stack as it was, with the comment list still on top.
    screen->didTappedUrl(cell, QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(navigation->topViewController(), screen) << "only web pages open";
    screen->didTappedUrl(cell, QStringLiteral("https://example.org/route"));
    auto *page = dynamic_cast<QWebViewController *>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->auth()) << "who the user is goes to the maker's own pages only";
    EXPECT_EQ(page->originalUrl(), QStringLiteral("https://example.org/route"));
    // A cell without a parent has no one else to delete it. With a parent, Qt deletes it together
    // with that parent, and deleting it here as well would leave its owner out of the decision.
    if (cell->parent() == nullptr)
        delete cell;
}

TEST_F(CommentListTest, OutingDetailsReturnsToTheDetailBelowOrOpensIt)
{
    pageSizes = {{1, 1}};
    KRCommentViewController *screen = pushOuting(1);
    ASSERT_TRUE(settled(screen, 1));
    // No detail lies below in this half, so the outing has to be opened, with its source of 1
    // passed along with its id.
    screen->enterActivity();
    EXPECT_EQ(outingsOpened, (QList<std::pair<qint64, int>>{{kOuting, 1}})) << "the partner outing of the comments";
    navigation->popViewController(false);
    QApplication::processEvents();

    auto *detail = new fake::QXOutingActiveDetailViewController;
    // Pushed before the comment list, so that it lies below it on the stack, where the list
    // searches.
    navigation->pushViewController(detail, false);
    screen = pushOuting();
    ASSERT_TRUE(settled(screen, 2));
    screen->enterActivity();
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), detail) << "back to the detail it came from";
    // The one entry is from the first half of the test; going back to the detail must not add
    // another.
    EXPECT_EQ(outingsOpened.size(), 1) << "no second detail";
}

// ---- routes

TEST_F(CommentListTest, TheRoutesOpenEachKindAndTheTrackDetailsCommentItemOpensTrackComments)
{
    // Installed first, because the test opens the screens through the shared routes.
    AccountRoutes::install();
    OutingsRoutes::install();
    pageSizes = {{1, 2}};
    OutingsRoutes::shared().openOutingComments(root, kOuting, 3);
    auto *outing = dynamic_cast<KRCommentViewController *>(navigation->topViewController());
    ASSERT_TRUE(outing);
    EXPECT_EQ(outing->title(), QStringLiteral("活动评论"));
    EXPECT_EQ(outing->commentType(), KRCommentListLogic::kOutingComments);
    EXPECT_EQ(outing->activityID(), kOuting);
    EXPECT_EQ(outing->activitySource(), 3);
    ASSERT_TRUE(settled(outing, 1));
    // The source given to the route has to reach the server's query as well as the screen.
    EXPECT_EQ(server().requestsTo(kOutingPath).constFirst().queryValue("source"), QStringLiteral("3"));
    navigation->popViewController(false);
    QApplication::processEvents();

    auto *track = new NewCloudTrackDetailViewController;
    // Set before the push, so the page knows its track when it is shown; the comment list opened
    // from it takes over the same id.
    track->setTrackId(kTrack);
    navigation->pushViewController(track, false);
    QApplication::processEvents();
    ASSERT_TRUE(track->bottomView());
    EXPECT_TRUE(track->bottomView()->buttontAtIndex(1)->isEnabled()) << "the comment item is live";
    track->bottomClickView(track->bottomView(), 1);
    QApplication::processEvents();
    auto *comments = dynamic_cast<KRCommentViewController *>(navigation->topViewController());
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->title(), QStringLiteral("轨迹评论"));
    EXPECT_EQ(comments->commentType(), KRCommentListLogic::kTrackComments);
    EXPECT_EQ(comments->trackID(), kTrack);
    // Shows that the list opened from the item loads its comments by itself, like one pushed
    // directly.
    ASSERT_TRUE(waitUntil([&] { return !server().requestsTo(kTrackPath).isEmpty(); }));

    // Nobody logged in: the item asks for the log-in and opens nothing.
    navigation->popViewController(false);
    QApplication::processEvents();
    AccountManager::setHasLoggedIn(false);
    // The same tap on the same page as before, with the login as the one difference. The track
    // detail has to stay on top of the stack.
    track->bottomClickView(track->bottomView(), 1);
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), track);
    EXPECT_FALSE(loginAsked.isEmpty());
}

TEST_F(CommentListTest, ThePartnerBindingRoutePresentsTheBindingPage)
{
    AccountRoutes::install();
    OutingsRoutes::install();
    AccountRoutes::shared().presentPartnerBinding(root);
    QApplication::processEvents();
    // The page is presented over the navigation instead of being pushed onto it, so it is looked
    // for as the presented controller and then at the top of that stack.
    auto *stack = dynamic_cast<platform::NavigationController *>(navigation->presentedViewController());
    ASSERT_TRUE(stack) << "in a stack of its own";
    EXPECT_TRUE(dynamic_cast<QuelboBindWebViewController *>(stack->topViewController()));
}
