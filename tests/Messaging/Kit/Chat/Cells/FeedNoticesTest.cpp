// The feed notices: pages and live reloads, what each row opens, and replies to a track, a post
// and an outing comment sent over the loopback message server.

#include "Controls/Overlays/ShownMessages.h"
#include "Platform/UI/UiTestSupport.h"
#include "Teams/Services/Network/TeamLoopbackServer.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Feed/Services/Network/DynamicBusinessHandler.h"
#include "Feed/Services/Network/DynamicSocketHelper.h"
#include "Feed/Services/Network/TribeBusinessHandler.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Feed/Services/Posts/DynamicPostActions.h"
#include "Feed/Kit/NoticeRows/TribeCommondMessageTableViewCell.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Screens/Chat/FeedNotices/TrackMessageViewController.h"
#include "Messaging/Kit/Chat/Input/InputControl.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Account/AccountRoutes.h"
#include "Feed/FeedRoutes.h"
#include "Messaging/MessagingRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Tracks/Services/Cloud/TrackCommentHelper.h"
#include "Outings/Services/Business/ActivityCommentHelper.h"
#include "Outings/Services/Records/CCommentInfo.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>

#include <iterator>

namespace {

using testing_support::SocketPacketRecord;
using testing_support::SocketReply;

// Local time, the given number of minutes after 08:00 on 1 December 2026: noticeTime(61) is 09:01.
// A higher minute is a newer notice and so stands further up in the list.
QDateTime noticeTime(int minute)
{
    return QDateTime(QDate(2026, 12, 1), QTime(8, 0)).addSecs(minute * 60);
}

// The uid is what routes and replies are checked against; the name becomes the mention, such as
// "@Ann ".
KorvaIMBaseUserInfoPtr person(qint64 uid, const QString &name)
{
    auto info = std::make_shared<KorvaIMUserInfo>();
    info->uid = uid;
    info->nickName = name;
    return info;
}

// Wraps a body into a finished message on the feed notice channel. The sender matters for post
// notices, where the header's senderID carries the post id.
KorvaIMMessagePtr feedNotice(quint16 type, const std::shared_ptr<KorvaIMMessageBody> &body, int minute, qint64 sender = 0)
{
    KorvaIMMessagePtr message = KorvaIMMessage::create();
    // A reference into the message, so the assignments below change the message itself.
    KorvaIMMessageHeader &header = message->messageHeader();
    header.senderID = sender;
    header.receiverID = TrackMessageViewController::kChatter;
    header.receiverType = KorvaIMMessage::NoticeReceiver;
    header.messageType = type;
    header.time = noticeTime(minute);
    message->setGoingStatus(KorvaIMMessage::Done);
    message->setBody(body);
    return message;
}

// Type 67. In the tests the kinds 0 and 4 open the track and 2 opens the album, while 1 is the
// comment that can be answered. 77 is the comment a reply has to name.
KorvaIMMessagePtr trackNotice(quint8 kind, int minute, qint64 target = 501)
{
    auto body = std::make_shared<MessageSubTrackComment>();
    body->type = kind;
    body->senderUser = person(2002, QStringLiteral("Ann"));
    body->comment = QStringLiteral("路线很棒");
    body->name = QStringLiteral("十里画廊");
    body->targetId = target;
    body->commentId = 77;
    return feedNotice(67, body, minute);
}

// Type 69. The post id is not part of the body; it goes into the header as the sender, which is
// where the screen finds the item to open.
KorvaIMMessagePtr postNotice(qint8 commentType, qint8 businessType, int minute, qint64 postId = 9001)
{
    auto body = std::make_shared<DynamicCommentInfo>();
    body->commentType = commentType;
    body->businessType = businessType;
    body->commentContent = QStringLiteral("拍得真好");
    body->commentUser = person(2003, QStringLiteral("Bo"));
    body->title = QStringLiteral("雪后香山");
    body->commentId = 88;
    return feedNotice(69, body, minute, postId);
}

// Both outing types, 393 for praise and 395 for a comment, get the same body, so differences in
// what a row does come from the type.
KorvaIMMessagePtr outingNotice(quint16 type, int minute)
{
    auto body = std::make_shared<MessageSubKRActivity>();
    body->activityID = 700;
    body->activityName = QStringLiteral("箭扣长城");
    body->operationUser = person(2004, QStringLiteral("Cy"));
    body->messageDescription = QStringLiteral("Cy评论了活动\n几点集合");
    CCommentInfo comment;
    comment.commentId = 12;
    comment.commentContent = QStringLiteral("几点集合");
    // The comment travels inside the body in encoded form; its id 12 has to come back out for the
    // reply payload.
    body->commentInfo = comment.encodeWithCoder();
    return feedNotice(type, body, minute);
}

// An empty screen that the outing route pushes, so that a detail is really on top of the list.
class PushedDetail : public KorvaViewController
{
};

// Replaces the routes out of the screen with ones that write into opened, and lets the server
// write each reply into sent. What the server answers is taken from code and answer, which a test
// sets before it sends.
class FeedNoticesTest : public TeamServerTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        TeamServerTest::SetUp();
        // Without animations a push or pop needs no waiting for its end.
        platform::Animation::setEnabled(false);
        // Two hours after the base time, so later than the notices used here, the newest being
        // minute 90. The stopped clock also makes the comment times in the payloads comparable.
        platform::Clock::setNow(noticeTime(120).toUTC());
        platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://web.example/"), kWebBaseUrlSetting);
        MessagingRoutes::install();
        TracksRoutes::shared().openCloudTrack.install([this](platform::ViewController *, qint64 id) { opened << QStringLiteral("track %1").arg(id); });
        TracksRoutes::shared().openTrackAlbum.install([this](platform::ViewController *, qint64 id) { opened << QStringLiteral("album %1").arg(id); });
        FeedRoutes::shared().openFeedPost.install([this](platform::ViewController *, qint64 id) { opened << QStringLiteral("post %1").arg(id); });
        ProfileRoutes::shared().openUserHome.install([this](platform::ViewController *, qint64 id) { opened << QStringLiteral("home %1").arg(id); });
        ProfileRoutes::shared().openUserHomeWithUser.install([this](platform::ViewController *, const KorvaIMBaseUserInfoPtr &user) { opened << QStringLiteral("user home %1").arg(user ? user->uid : 0); });
        OutingsRoutes::shared().openOutingComments.install([this](platform::ViewController *, qint64 id, qint64 source) {
            opened << QStringLiteral("comments %1 %2").arg(id).arg(source);
        });
        // Unlike the other recording routes this one pushes a screen as well, because the list's
        // guard against opening a detail twice depends on one being up.
        OutingsRoutes::shared().openOuting.install([this](platform::ViewController *from, qint64 id, qint8 source) {
            opened << QStringLiteral("outing %1/%2").arg(id).arg(source);
            from->navigationController()->pushViewController(new PushedDetail, false);
        });
        AccountRoutes::shared().presentPartnerBinding.install([this](platform::ViewController *) { opened << QStringLiteral("partner binding"); });
        server().route(TrackCommentHelper::kCommentCommand, [this](const SocketPacketRecord &request) {
            sent << qMakePair(TrackCommentHelper::kCommentCommand, request.payload);
            // code and answer are read when the request arrives, so one route serves the
            // successful and the refused replies.
            return std::optional<SocketReply>(SocketReply{code, answer, QByteArray::fromHex("2a00000000000000")});
        });
        server().route(DynamicSocketHelper::kCommentCommand, [this](const SocketPacketRecord &request) {
            sent << qMakePair(DynamicSocketHelper::kCommentCommand, request.payload);
            // The byte 2b is 43, the comment id that the stored post must show after a successful
            // reply.
            return std::optional<SocketReply>(SocketReply{code, answer, QByteArray::fromHex("010000002b00000000000000")});
        });
        server().route(ActivityCommentHelper::kCommentCommand, [this](const SocketPacketRecord &request) {
            sent << qMakePair(ActivityCommentHelper::kCommentCommand, request.payload);
            return std::optional<SocketReply>(SocketReply{code, answer, {}});
        });
        showScreenStack();
    }
    // Undoes what outlives the test object: the shared routes hold lambdas that capture this, and
    // clock and animation settings are global.
    void TearDown() override
    {
        // The screens go first, while the routes and the server they may use still exist.
        closeScreenStack();
        for (auto *route : {&MessagingRoutes::shared().openSystemMessages, &MessagingRoutes::shared().openFeedNotices})
            route->install({});
        TracksRoutes::shared().openCloudTrack.install({});
        TracksRoutes::shared().openTrackAlbum.install({});
        FeedRoutes::shared().openFeedPost.install({});
        ProfileRoutes::shared().openUserHome.install({});
        ProfileRoutes::shared().openUserHomeWithUser.install({});
        OutingsRoutes::shared().openOutingComments.install({});
        OutingsRoutes::shared().openOuting.install({});
        AccountRoutes::shared().presentPartnerBinding.install({});
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
        TeamServerTest::TearDown();
    }

    // Opens the list by way of its route, as the application does. Returns null when another
    // screen came up, so callers assert the result.
    TrackMessageViewController *open()
    {
        MessagingRoutes::shared().openFeedNotices(root, QStringLiteral("动态通知"));
        // Lets the push take place before the top screen is asked for.
        QApplication::processEvents();
        auto *screen = dynamic_cast<TrackMessageViewController *>(navigation->topViewController());
        if (screen)
            screen->view()->resize(window->size());
        // A second turn, so that the table is laid out for the new size before rows are looked up.
        QApplication::processEvents();
        return screen;
    }
    // Each notice is a section with a single row, hence row 0. The section is scrolled into view
    // first so that its cell is laid out; a cell of another class gives null.
    static TribeCommondMessageTableViewCell *row(TrackMessageViewController *screen, int section)
    {
        screen->tableView()->scrollToRowAtIndexPath({section, 0}, platform::TableView::ScrollPosition::Top, false);
        QApplication::processEvents();
        return qobject_cast<TribeCommondMessageTableViewCell *>(screen->tableView()->cellForRowAtIndexPath({section, 0}));
    }
    // The position in messageList is also the table section. Gives the first match, which is the
    // newest notice of that type, or -1.
    static int sectionOfType(TrackMessageViewController *screen, quint16 type)
    {
        for (int i = 0; i < screen->messageList().size(); ++i)
            if (screen->messageList().at(i)->messageHeader().messageType == type)
                return i;
        return -1;
    }
    // Types "谢谢" after the mention the bar put in and sends it as the bar's send key does.
    static void typeAndSend(TrackMessageViewController *screen, const QString &typed = QStringLiteral("谢谢"))
    {
        InputControl *bar = screen->inputControl();
        // ASSERT leaves only this helper, not the calling test, which goes on with the failure
        // recorded.
        ASSERT_TRUE(bar);
        // Appends, because the reply needs the mention the bar already contains: "@Ann " and "再试"
        // give "@Ann 再试".
        bar->setText(bar->text() + typed);
        bar->sendText();
    }
    // Waits in two stages: first for the request to reach the server, then for the loading display
    // to end. The second alone would not do, as nothing is loading before the request starts
    // either. sent must be empty beforehand, or the first stage passes on an older request.
    bool waitForAnswer(TrackMessageViewController *screen)
    {
        const bool asked = testing_support::waitUntil([&] { return !sent.isEmpty(); });
        return asked && testing_support::waitUntil([&] {
                   QApplication::processEvents();
                   return !ViewProgress::isLoading(screen->view());
               });
    }
    // Moves the stopped clock past the time a message stays up, so that the next
    // lastShownMessage() cannot find an old one.
    static void clearMessages()
    {
        platform::Clock::advance(ViewProgress::kMessageDuration + 1);
        QApplication::processEvents();
        // processEvents() leaves deferred deletions waiting, so they are sent explicitly to get
        // rid of the removed widgets now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // What the routes were asked to open, as a word and ids, in the order of the calls.
    QStringList opened;
    // Command and payload of the replies that reached the server.
    QList<QPair<quint16, QByteArray>> sent;
    // The server's result code; 0 is success.
    qint32 code = 0;
    QString answer;
};

// 25 notices come as 20 and 5, newest first, one section each; opening clears the unread
// count, and a notice heard from the dispatcher reloads the list from the newest.
TEST_F(FeedNoticesTest, PagesAndNewNoticesReloadFromTheTop)
{
    QList<KorvaIMMessagePtr> notices;
    // Minutes 0 to 24 with targets 500 to 524, so the newest is minute 24.
    for (int minute = 0; minute < 25; ++minute)
        notices << trackNotice(1, minute, 500 + minute);
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessages(notices));
    // Makes sure there is something unread, or the zero after opening would prove nothing.
    ASSERT_GT(LocalMessageManager::manager()->countOfUnreadMessageOfChatter(-24, KorvaIMMessage::NoticeReceiver), 0);

    TrackMessageViewController *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    EXPECT_EQ(screen->title(), QStringLiteral("动态通知"));
    EXPECT_EQ(LocalMessageManager::manager()->countOfUnreadMessageOfChatter(-24, KorvaIMMessage::NoticeReceiver), 0);
    ASSERT_EQ(screen->messageList().size(), 20);
    EXPECT_EQ(screen->tableView()->numberOfSections(), 20);
    EXPECT_EQ(screen->messageList().first()->messageHeader().time, noticeTime(24));
    EXPECT_FALSE(screen->loadMoreControl()->isLoadedAll());
    // The return value is the number of notices added: 20 are shown, 5 follow, and with 25 the end
    // is reached.
    EXPECT_EQ(screen->loadNextPage(), 5);
    EXPECT_EQ(screen->messageList().last()->messageHeader().time, noticeTime(0));
    EXPECT_TRUE(screen->loadMoreControl()->isLoadedAll());

    // Another channel's message changes nothing; this channel's reloads from the top.
    KorvaIMMessagePtr other = trackNotice(1, 61);
    // The same kind of notice, with just the receiver changed, so the screen must go by the
    // channel.
    other->messageHeader().receiverID = -7;
    // Handed straight to the screen, so its effect, or lack of one, can be checked at once.
    screen->messageHandlerDidReceiveMessage(other);
    EXPECT_EQ(screen->messageList().size(), 25) << "another channel's notice changes nothing";
    // This one goes through the dispatcher. Type 69 marks it among the track notices, and minute
    // 90 makes it the newest.
    MessageHandler::sharedInstance().silenceReceiveMessage(postNotice(0, 0, 90));
    // The reload comes by way of the event loop, hence the wait for the new notice to be first.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        QApplication::processEvents();
        return screen->messageList().first()->messageHeader().messageType == 69;
    }));
    EXPECT_EQ(screen->messageList().size(), 20) << "started again from the newest";
    EXPECT_EQ(sectionOfType(screen, 69), 0);
    testing_support::renderToPng(*window, QStringLiteral("Chat/TrackMessageViewController"));
}

// Rows open their item: tracks and albums by the track event, feed posts by the sender id,
// community posts their web page, outings their detail once while it is up; a row tap on an
// outing comment opens its comments, on a praise nothing (no bar), on a comment the bar.
TEST_F(FeedNoticesTest, RowsOpenTheirItems)
{
    // Newest first turns minute m into section 7 - m: the track praise of minute 1 is in section
    // 6, the outing comment of minute 7 in section 0.
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessages({trackNotice(0, 1, 501), trackNotice(2, 2, 601), trackNotice(4, 3, 502),
                                                  postNotice(0, 0, 4, 9001), postNotice(0, 1, 5, 9002), outingNotice(393, 6),
                                                  outingNotice(395, 7)}));
    TrackMessageViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->messageList().size(), 7);
    // Sections 2 and 0 are missing here because they end in a web page and a comment list, which
    // are checked further down.
    const struct
    {
        int section;
        QString opens;
    } items[] = {
        {6, QStringLiteral("track 501")}, {5, QStringLiteral("album 601")}, {4, QStringLiteral("track 502")},
        {3, QStringLiteral("post 9001")}, {1, QStringLiteral("outing 700/0")},
    };
    for (const auto &c : items) {
        SCOPED_TRACE(c.section);
        opened.clear();
        TribeCommondMessageTableViewCell *cell = row(screen, c.section);
        ASSERT_TRUE(cell);
        cell->tapMainTitleLabel();
        QApplication::processEvents();
        EXPECT_EQ(opened, QStringList{c.opens});
        // The outing route has pushed a screen; the list must be on top again for the next row.
        // For the other rows this changes nothing.
        navigation->popToViewController(screen, false);
        QApplication::processEvents();
        // Deletes the popped detail now, so that the list no longer takes one to be up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A community post without a linked outing: its web page with the post id.
    row(screen, 2)->tapMainTitleLabel();
    QApplication::processEvents();
    // No recording route stands for the web page, so it is recognised by the class of the top
    // screen.
    auto *page = dynamic_cast<QWebViewController *>(navigation->topViewController());
    ASSERT_TRUE(page);
    navigation->popToViewController(screen, false);
    QApplication::processEvents();
    EXPECT_EQ(TrackMessageViewController::postsDetailBaseUrlWithId(9002),
              QStringLiteral("https://web.example/community/gotohuatinfo.htm?id=9002"));

    // The outing praise row twice quickly: one detail.
    opened.clear();
    // The first call pushes PushedDetail; the second has to notice it and open nothing.
    screen->didSelectRowAtIndexPath(screen->tableView(), {1, 0});
    screen->didSelectRowAtIndexPath(screen->tableView(), {1, 0});
    QApplication::processEvents();
    EXPECT_EQ(opened, QStringList{QStringLiteral("outing 700/0")});
    navigation->popToViewController(screen, false);
    QApplication::processEvents();

    opened.clear();
    // Section 0 is the outing comment: a tap on the row leads to the comments of outing 700, while
    // a tap on the title would open the outing.
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 0});
    EXPECT_EQ(opened, QStringList{QStringLiteral("comments 700 0")});
    // Section 6 is the track praise of kind 0.
    screen->didSelectRowAtIndexPath(screen->tableView(), {6, 0});
    EXPECT_FALSE(screen->inputControl()) << "a praise cannot be answered";
    // The head button opens the home of the one who acted, uid 2002, and not the item of the
    // notice.
    row(screen, 6)->headBtn()->click();
    EXPECT_EQ(opened.last(), QStringLiteral("user home 2002"));

    // Section 3 is the feed post comment by 2003, which can be answered, so the bar comes up
    // addressed to that user.
    screen->didSelectRowAtIndexPath(screen->tableView(), {3, 0});
    ASSERT_TRUE(screen->inputControl());
    EXPECT_TRUE(screen->tapView());
    EXPECT_EQ(screen->selectedMessage(), screen->messageList().at(3));
    EXPECT_EQ(screen->inputControl()->atUser()->uid, 2003);

    // The table follows the bar: it ends where the bar's new frame begins.
    const QRect table = screen->tableView()->geometry();
    // The bar moves from y 600 to y 380. The table keeps its top and ends at 380, so a table
    // starting at y 40 would be 340 high.
    screen->inputControlPosition(screen->inputControl(), {QRectF(0, 600, 375, 44), QRectF(0, 380, 375, 44), 0.25});
    EXPECT_EQ(screen->tableView()->geometry(), QRect(table.x(), table.y(), table.width(), 380 - table.y()));
}

// A reply goes by the notice's kind: a track comment as T 5460 with the track and the comment
// answered, a post comment as D 2884 with the post, an outing comment as O 9039 with the
// outing and its comment. Success says "回复成功" and closes the bar; a replied feed post that
// is stored counts the comment.
TEST_F(FeedNoticesTest, RepliesGoOutByTheNoticesKind)
{
    // The stored post that the second notice is about, with 3 comments counted so far.
    auto post = std::make_shared<DynamicInfo>();
    post->dynamicId = 9001;
    post->text = QStringLiteral("雪后香山");
    post->issueTime = noticeTime(0);
    post->extInfo = std::make_shared<DynamicExtInfo>();
    post->extInfo->creater = person(1001, QStringLiteral("Me"));
    post->extInfo->commentNum = 3;
    ASSERT_TRUE(DynamicDataManager::manager()->saveDynamicInfo(post));
    int notes = 0;
    // Counts the announcements of a changed post. The observer refers to a local, so it is removed
    // at the end of the test.
    const platform::ObserverToken token = platform::NotificationCenter::defaultCenter().observe<DidPraisedAndCommentDynamicNote>(
        [&](const DidPraisedAndCommentDynamicNote &note) {
            EXPECT_EQ(note.post ? note.post->dynamicId : 0, 9001);
            ++notes;
        });

    EXPECT_TRUE(LocalMessageManager::manager()->saveMessages({trackNotice(1, 1), postNotice(0, 0, 2), outingNotice(395, 3)}));
    TrackMessageViewController *screen = open();
    ASSERT_TRUE(screen);
    // What the server must receive is the typed text with the mention turned into message format,
    // carrying the uid and name of the person answered.
    const QString trackText = TextMessageFormat::messageStringWithContent(QStringLiteral("谢谢"), 2002, QStringLiteral("Ann"));
    const QString postText = TextMessageFormat::messageStringWithContent(QStringLiteral("谢谢"), 2003, QStringLiteral("Bo"));
    const QString outingText = TextMessageFormat::messageStringWithContent(QStringLiteral("谢谢"), 2004, QStringLiteral("Cy"));
    // The comments are stamped with the clock's time, which the shown messages move on.
    auto payloadFor = [&](quint16 type) {
        if (type == 67)
            return TrackCommentHelper::commentPayload(501, trackText, 77);
        if (type == 69) {
            CCommentInfo postComment;
            postComment.commentType = 0;
            postComment.commentContent = postText;
            postComment.commentTime = platform::Clock::now();
            postComment.businessType = 0;
            postComment.commentId = 88; // a reply to the comment of the notice
            return DynamicSocketHelper::commentPayload(9001, postComment);
        }
        // Outing 700 and comment 12, as put into the notice by outingNotice().
        return ActivityCommentHelper::commentPayload(700, 12, 0, outingText);
    };
    const struct
    {
        quint16 type;
        quint16 command;
    } cases[] = {
        {67, TrackCommentHelper::kCommentCommand},
        {69, DynamicSocketHelper::kCommentCommand},
        {395, ActivityCommentHelper::kCommentCommand},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // waitForAnswer() relies on this being empty, and the size check below on counting one
        // reply.
        sent.clear();
        // Without this the "回复成功" of the previous case could pass for the answer to this one.
        clearMessages();
        QApplication::processEvents();
        // Looked up by type, so the cases do not depend on the order of the notices.
        const int section = sectionOfType(screen, c.type);
        ASSERT_GE(section, 0);
        row(screen, section)->tapReplayButton();
        typeAndSend(screen);
        ASSERT_TRUE(waitForAnswer(screen));
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent.first().first, c.command);
        EXPECT_EQ(sent.first().second, payloadFor(c.type));
        EXPECT_EQ(testing_support::lastShownMessage(screen->view()), QStringLiteral("回复成功"));
        EXPECT_FALSE(screen->tapView()) << "the bar is closed";
        EXPECT_TRUE(screen->inputControl()->text().isEmpty());
    }
    // Read again from the store, to show that the comment was saved there and not merely changed
    // on the screen.
    const DynamicInfoPtr stored = DynamicDataManager::manager()->dynamicInfoWithId(9001);
    ASSERT_TRUE(stored && stored->extInfo);
    // 3 before and one reply to the post make 4; the track and outing replies do not count here.
    EXPECT_EQ(stored->extInfo->commentNum, 4);
    ASSERT_EQ(stored->comments.size(), 1);
    // The id assigned in the server's answer, not the 88 of the comment that was answered.
    EXPECT_EQ(stored->comments.first()->commentId, 43);
    // Three replies were sent, yet just the one to the post is announced.
    EXPECT_EQ(notes, 1);
    platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// Comments pushed by the server (feed posts on D 13, community posts on A 13) keep what the
// wire record says: a community comment linked to an outing opens that outing (of this system
// or the partner community's), one without opens the post's web page, and a reply answers the
// comment of the notice.
TEST_F(FeedNoticesTest, PushedCommentsOpenWhatTheyAreAboutAndAreAnsweredAsReplies)
{
    // Both handlers must be ready before the server pushes, as they turn the pushes into stored
    // notices.
    DynamicBusinessHandler::sharedInstance().prepareForHandle();
    TribeBusinessHandler::sharedInstance().prepareForHandle();
    // A guard, so the handler is stopped even when an ASSERT leaves the test early.
    const auto stopHandlers = qScopeGuard([] { DynamicBusinessHandler::stopHandler(); });
    struct Pushed
    {
        quint8 module;
        qint64 postId;
        qint8 businessType;
        qint64 commentId;
        qint64 dataId;
        qint8 subType;
        QString opens; // empty: the community web page
    };
    // A community comment (business type 1) opens an outing when it has a data id and a sub type
    // of 0 or 1: 700 with 1 gives "outing 700/1". Data id 0, or 702 with sub type -1, leads to the
    // web page. Business type 0 opens the feed post itself.
    const Pushed pushes[] = {
        {DynamicBusinessHandler::kModuleLetter, 9101, 1, 55, 700, 1, QStringLiteral("outing 700/1")},
        {TribeBusinessHandler::kModuleLetter, 9102, 1, 56, 701, 0, QStringLiteral("outing 701/0")},
        {TribeBusinessHandler::kModuleLetter, 9103, 1, 57, 0, 0, QString()},
        {DynamicBusinessHandler::kModuleLetter, 9104, 1, 58, 702, -1, QString()},
        {DynamicBusinessHandler::kModuleLetter, 9105, 0, 59, 0, -1, QStringLiteral("post 9105")},
    };
    int minute = 10;
    for (const Pushed &p : pushes) {
        FeedCommentInfo comment;
        comment.commentUser = person(2003, QStringLiteral("Bo"));
        comment.commentId = p.commentId;
        comment.commentType = 0;
        comment.commentContent = QStringLiteral("拍得真好");
        comment.commentTime = noticeTime(minute++);
        comment.businessType = p.businessType;
        comment.dataId = p.dataId;
        comment.subType = p.subType;
        comment.title = QStringLiteral("雪后香山");
        KorvaneIMPackageData data;
        // The push body is the post id followed by the comment's record, in this order.
        data.addLongData(p.postId);
        data.addRawData(comment.makeData());
        // The module letter is the low byte of the type and the push number the high byte, so
        // letter 68 with push 13 would be 68 + 13 × 256 = 3396.
        server().push(quint16(p.module | (DynamicBusinessHandler::kCommentPush << 8)), data.data());
    }
    const auto store = LocalMessageManager::manager();
    // Opens the list only after all the pushes are stored, so that its sections do not shift
    // during the checks.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        QApplication::processEvents();
        return store->countOfMessageOfChatter(TrackMessageViewController::kChatter, KorvaIMMessage::NoticeReceiver)
               == qint64(std::size(pushes));
    }));

    TrackMessageViewController *screen = open();
    ASSERT_TRUE(screen);
    // Finds the section by post id, which the stored notice carries as its senderID.
    auto sectionOfPost = [&](qint64 postId) {
        for (int i = 0; i < screen->messageList().size(); ++i)
            if (screen->messageList().at(i)->messageHeader().senderID == postId)
                return i;
        return -1;
    };
    for (const Pushed &p : pushes) {
        SCOPED_TRACE(p.postId);
        const int section = sectionOfPost(p.postId);
        ASSERT_GE(section, 0);
        opened.clear();
        TribeCommondMessageTableViewCell *cell = row(screen, section);
        ASSERT_TRUE(cell);
        cell->tapMainTitleLabel();
        QApplication::processEvents();
        // For the web page no route may be noted; the proof is the page on top of the stack.
        if (p.opens.isEmpty()) {
            EXPECT_TRUE(opened.isEmpty());
            auto *page = dynamic_cast<QWebViewController *>(navigation->topViewController());
            ASSERT_TRUE(page) << "the community page of the post";
        } else {
            EXPECT_EQ(opened, QStringList{p.opens});
        }
        // Needed before the next round, where a web page left on top would pass for the one
        // expected.
        navigation->popToViewController(screen, false);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The reply to the linked community comment answers comment 55 of post 9101.
    row(screen, sectionOfPost(9101))->tapReplayButton();
    typeAndSend(screen);
    ASSERT_TRUE(waitForAnswer(screen));
    // The first reply of this test, so sent needed no clearing; more than one entry would mean a
    // reply sent twice.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().first, DynamicSocketHelper::kCommentCommand);
    CCommentInfo reply;
    reply.commentType = 0;
    reply.commentContent = TextMessageFormat::messageStringWithContent(QStringLiteral("谢谢"), 2003, QStringLiteral("Bo"));
    reply.commentTime = platform::Clock::now();
    // Taken over from the pushed record, as is the comment id 55.
    reply.businessType = 1;
    reply.commentId = 55;
    EXPECT_EQ(sent.first().second, DynamicSocketHelper::commentPayload(9101, reply));
    EXPECT_EQ(testing_support::lastShownMessage(screen->view()), QStringLiteral("回复成功"));
}

// A refused reply shows the server's text and brings the bar back with what was typed on the
// same notice; 11023 on an outing reply offers the partner binding instead; a mention with
// blanks only is refused before anything is sent.
TEST_F(FeedNoticesTest, FailedAndBlankRepliesKeepTheText)
{
    // Minute 2 puts the outing comment in section 0 and the track comment in section 1.
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessages({trackNotice(1, 1), outingNotice(395, 2)}));
    TrackMessageViewController *screen = open();
    ASSERT_TRUE(screen);

    // From here on the server refuses; its text is what the user should see.
    code = 5;
    answer = QStringLiteral("评论失败");
    row(screen, 1)->tapReplayButton();
    typeAndSend(screen, QStringLiteral("再试"));
    ASSERT_TRUE(waitForAnswer(screen));
    EXPECT_EQ(testing_support::lastShownMessage(screen->view()), QStringLiteral("评论失败"));
    EXPECT_TRUE(screen->inputControl()->isVisible());
    // The mention and the typed text are both back, so sending again needs no typing.
    EXPECT_EQ(screen->inputControl()->text(), QStringLiteral("@Ann 再试"));
    EXPECT_EQ(screen->selectedMessage(), screen->messageList().at(1));
    EXPECT_EQ(screen->inputControl()->atUser()->uid, 2002);
    // Closes the restored bar, so the next reply starts from a new mention.
    screen->dismissInputControl();

    sent.clear();
    clearMessages();
    // answer still holds "评论失败", which must not be shown for this code; the empty message check
    // below depends on it.
    code = TrackMessageViewController::kNeedsPartnerAccountCode;
    row(screen, 0)->tapReplayButton();
    typeAndSend(screen);
    ASSERT_TRUE(waitForAnswer(screen));
    // Presented screens form a chain, and the alert is at its end, so the chain is followed from
    // the root.
    platform::ViewController *top = window->rootViewController();
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    auto *alert = dynamic_cast<platform::AlertController *>(top);
    ASSERT_TRUE(alert) << "the partner binding is asked for";
    // Title and message are joined, so the check holds whichever of the two carries the words.
    EXPECT_EQ(alert->title() + alert->message(), QStringLiteral("需要绑定栖原的账号才能评论,是否绑定栖园账号?"));
    ASSERT_EQ(alert->actionButtons().size(), 2);
    // The second button agrees; it must lead to the partner binding route.
    alert->actionButtons()[1]->click();
    QApplication::processEvents();
    EXPECT_EQ(opened, QStringList{QStringLiteral("partner binding")});
    EXPECT_TRUE(testing_support::lastShownMessage(screen->view()).isEmpty());
    screen->dismissInputControl();

    sent.clear();
    row(screen, 0)->tapReplayButton();
    // The text is the mention plus three blanks, so the bar is not empty and the screen has to
    // look past the mention to refuse it.
    typeAndSend(screen, QStringLiteral("   "));
    QApplication::processEvents();
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_FALSE(screen->tapView()) << "the bar is closed";
    // The user must be told something; the wording is left open.
    EXPECT_FALSE(testing_support::lastShownMessage(screen->view()).isEmpty());
}

} // namespace
