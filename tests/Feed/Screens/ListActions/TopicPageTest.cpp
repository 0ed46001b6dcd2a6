// The topic page: opened by id or with a tag record, pages of 10 with repeats dropped and a
// failing second page asked again, the subject header and its page, topic links, posts
// published in the topic, the notifications of other screens and the empty list. (The link
// of type 14 is followed in tests/AppShell/Import/LinkRoutingTest.cpp.)

#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Base/Navigation/AppNavigation.h"
#include "Base/Network/InternetReachability.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Views/KRImageView.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Core/Files/KorvaFileDto.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Services/Posts/DynamicPostActions.h"
#include "Feed/Screens/ListActions/FeedCommentBar.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Feed/Services/Network/DynamicSocketHelper.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Feed/Logic/Topic/QXDynamicTagSubjectLogic.h"
#include "Feed/Screens/TopicPage/QXDynamicTagSubjectViewController.h"
#include "Messaging/Kit/Chat/Input/InputControl.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Feed/FeedRoutes.h"
#include "Media/MediaRoutes.h"
#include "Share/ShareRoutes.h"
#include "support/LoopbackSocketServer.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QBuffer>
#include <QAbstractButton>
#include <QLabel>

#include <atomic>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;
using testing_support::shownMessages;
using testing_support::waitUntil;

namespace {

// With a tagId of 0 or below, tagInfo stays null rather than pointing to an empty record, so the
// result stands for a post without a topic. extInfo is left unset too; a test that needs counts
// adds it.
DynamicInfoPtr topicPagePost(qint64 id, qint64 tagId = 0)
{
    auto post = std::make_shared<DynamicInfo>();
    post->dynamicId = id;
    post->text = QStringLiteral("post %1").arg(id);
    if (tagId > 0) {
        post->tagInfo = std::make_shared<TagInfo>();
        post->tagInfo->tagId = tagId;
        post->tagInfo->tagName = QStringLiteral("tag %1").arg(tagId);
    }
    return post;
}

// Keeps the order of the rows, so a comparison with a list of ids checks order and repeats at
// once.
QList<qint64> topicPageIds(const QList<DynamicListFramePtr> &rows)
{
    QList<qint64> ids;
    for (const DynamicListFramePtr &row : rows)
        ids.append(row->dynamicInfo()->dynamicId);
    return ids;
}

// Both ends are included: 9 to 12 gives four posts. A first id above the last gives an empty list.
QList<DynamicInfoPtr> topicPagePosts(qint64 first, qint64 last)
{
    QList<DynamicInfoPtr> posts;
    for (qint64 id = first; id <= last; ++id)
        posts.append(topicPagePost(id));
    return posts;
}

} // namespace

// ---- the rules without widgets

TEST(TopicPageLogicTest, PagesKeepTheServersOrderOnceEachAndAFailedLoadMoreIsAskedAgain)
{
    // One logic object goes through the whole sequence, so each step depends on the page number
    // and the rows the step before it left.
    QXDynamicTagSubjectLogic logic(77);
    EXPECT_EQ(logic.refreshPage(), 1);
    // The arguments are the error code, the server's text, the page that was asked and its posts.
    // The page is passed back in so that the reply can be matched to its request.
    auto outcome = logic.pageReplied(0, {}, 1, topicPagePosts(1, 10));
    EXPECT_EQ(outcome.loadedAll, std::optional<bool>(false)) << "exactly 10: there may be more";

    EXPECT_EQ(logic.loadMorePage(), 2);
    outcome = logic.pageReplied(-10000, QString(), 2, {});
    EXPECT_FALSE(outcome.changed);
    EXPECT_EQ(outcome.loadedAll, std::nullopt) << "the footer is re-armed, not closed";
    EXPECT_EQ(outcome.message, std::optional<QString>(QString::fromUtf8("加载失败"))) << "no text of the server's";
    EXPECT_EQ(logic.items().size(), 10) << "the rows stay";
    // Asking again after the failure gives 2 once more: the page number moved on by the request
    // was taken back by the failed reply.
    EXPECT_EQ(logic.loadMorePage(), 2) << "the failed page again, none skipped";

    // The list moved down under new posts: 9 and 10 come again.
    QList<DynamicInfoPtr> second = topicPagePosts(9, 12);
    outcome = logic.pageReplied(0, {}, 2, second);
    EXPECT_EQ(topicPageIds(logic.items()), (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Of 9, 10, 11 and 12 the first two are dropped, so 11 lands at index 10. It is the third
    // object of the reply, at index 2.
    EXPECT_EQ(logic.items().at(10)->dynamicInfo(), second.at(2)) << "the reply's own object";
    // The reply had four posts, fewer than ten, and so ends the list.
    EXPECT_EQ(outcome.loadedAll, std::optional<bool>(true));

    // A failed refresh keeps the rows and leaves no page to repeat.
    EXPECT_EQ(logic.refreshPage(), 1);
    outcome = logic.pageReplied(3, QString::fromUtf8("服务器忙"), 1, {});
    EXPECT_EQ(outcome.message, std::optional<QString>(QString::fromUtf8("服务器忙")));
    // All twelve rows stay, although the refresh has already set the page back.
    EXPECT_EQ(logic.items().size(), 12);
    // Page 2 had been loaded before, so without the refresh this would be 3. The refresh returned
    // the count to 1 even though it failed.
    EXPECT_EQ(logic.loadMorePage(), 2);
    // A good refresh replaces them; an empty next page closes the list.
    logic.refreshPage();
    logic.pageReplied(0, {}, 1, topicPagePosts(20, 29));
    EXPECT_EQ(logic.items().first()->dynamicInfo()->dynamicId, 20);
    // loadMorePage is called inside the argument list, so the empty reply belongs to the page just
    // asked for.
    EXPECT_EQ(logic.pageReplied(0, {}, logic.loadMorePage(), {}).loadedAll, std::optional<bool>(true));
    EXPECT_EQ(logic.items().size(), 10);
}

// Checks the rules that need no page state: when the header shows, which title a subject gives,
// which topic link leads away, which published post calls for a refresh, and where the back-to-top
// button begins.
TEST(TopicPageLogicTest, TheSubjectTheTopicLinksAndThePublishedPosts)
{
    // screenTitle without a value means that the subject has no say in the title; it is not the
    // same as an empty title.
    struct SubjectCase
    {
        qint64 picId;
        const char *content;
        const char *title;
        bool header;
        std::optional<QString> screenTitle;
    };
    // The header needs both a picture id above 0 and a text, while the title depends on neither.
    // The second case shows it: no header for want of a text, but still a title.
    const SubjectCase subjects[] = {
        {5, "山野之间", "穿越", true, QString::fromUtf8("穿越")},
        {5, "", "穿越", false, QString::fromUtf8("穿越")},
        {0, "山野之间", "", false, std::nullopt},
        {-1, "山野之间", "", false, std::nullopt},
    };
    for (const SubjectCase &c : subjects) {
        auto subject = std::make_shared<TagSubject>();
        subject->picId = c.picId;
        subject->content = QString::fromUtf8(c.content);
        subject->title = QString::fromUtf8(c.title);
        EXPECT_EQ(QXDynamicTagSubjectLogic::showsHeader(subject), c.header) << c.picId << c.content;
        EXPECT_EQ(QXDynamicTagSubjectLogic::titleFromSubject(subject), c.screenTitle) << c.title;
    }
    EXPECT_FALSE(QXDynamicTagSubjectLogic::showsHeader(nullptr)) << "a failed request";
    // Two fifths of the width for the picture and 50 for the text: 2 * 320 / 5 + 50 = 178.
    EXPECT_DOUBLE_EQ(QXDynamicTagSubjectLogic::headerHeight(320), 178);

    // The logic stands for topic 77, so a link leads somewhere just when the post's tag has
    // another id.
    const QXDynamicTagSubjectLogic logic(77);
    struct LinkCase
    {
        DynamicInfoPtr post;
        qint64 opens; // 0: nothing
        const char *why;
    };
    const LinkCase links[] = {
        {topicPagePost(1, 88), 88, "another topic"},
        {topicPagePost(2, 77), 0, "this very topic"},
        {topicPagePost(3), 0, "a post without a tag"},
        {nullptr, 0, "no post"},
    };
    for (const LinkCase &c : links) {
        const TagInfoPtr tag = logic.tagForTopicLink(c.post);
        EXPECT_EQ(tag ? tag->tagId : 0, c.opens) << c.why;
        // Without a tag there is nothing to compare, and in the last case no post either.
        if (tag) {
            EXPECT_EQ(tag, c.post->tagInfo) << "the post's own record";
        }
    }
    EXPECT_TRUE(logic.refreshesAfterIssue(topicPagePost(0, 77).get()));
    EXPECT_FALSE(logic.refreshesAfterIssue(topicPagePost(0, 78).get()));
    EXPECT_FALSE(logic.refreshesAfterIssue(topicPagePost(0).get()));
    // A logic with id 0 and a post without a tag must not be taken as a match just because both
    // lack a topic.
    EXPECT_FALSE(QXDynamicTagSubjectLogic(0).refreshesAfterIssue(topicPagePost(0).get())) << "no tag, no topic";

    // The button appears from two screen heights on: with a height of 800 the limit is 1600, and
    // 1600 itself already counts.
    EXPECT_FALSE(QXDynamicTagSubjectLogic::showsBackToTop(1599, 800));
    EXPECT_TRUE(QXDynamicTagSubjectLogic::showsBackToTop(1600, 800));
}

// ---- the screen over the loopback server

namespace {

// Stands in for the shell: a screen shown "wherever the user is" goes onto the test's stack.
class TopicPageNavigation : public AppNavigation
{
public:
    platform::Window *window() const override { return nullptr; }
    // Null until SetUp has handed over the stack, so a caller must be ready for no screen at all.
    platform::ViewController *currentTopPresentedViewController() const override
    {
        return navigation ? navigation->topViewController() : nullptr;
    }
    platform::TabBarController *homeTabBarViewController() const override { return nullptr; }
    platform::ViewController *backToMainMapView() override { return nullptr; }
    void showMyTracklistViewController() override {}
    void showViewController(platform::ViewController *controller) override
    {
        if (navigation)
            navigation->pushViewController(controller, false);
    }
    void presentTrackInfoEditViewControllerWithTrackData(const KorvaTrackDataPtr &, TrackInfoEditCompletion) override {}

    // Borrowed from the fixture, which sets it once the stack exists and uninstalls the shell in
    // TearDown.
    platform::NavigationController *navigation = nullptr;
};

// The logged-in user 42; the loopback server answers the topic's posts (`pages`: the ids of
// each page; failing pages answer "服务器忙") and its subject; a window with a stack.
class TopicPageTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    // The routes on the server read the fixture's fields at each request, so a test can change
    // pages, subject or the failures between two requests without installing anything again.
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        // Asks the field on each call, so a test can go offline halfway through. The function
        // holds the fixture's pointer and is therefore taken out in TearDown.
        InternetReachability::setStatusOverride([this] { return reachability; });
        FeedRoutes::install();
        server().route("*", QStringLiteral("/dynamic/reqDynamicByTag"), [this](const HttpRequestRecord &request) {
            const qint64 page = request.parameter(QStringLiteral("currPageIndex")).value_or(QString()).toLongLong();
            // Checked before pages, so a page listed in both fails until it is removed from
            // failingPages.
            if (failingPages.contains(page))
                return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 5},
                                                      {QStringLiteral("errMsg"), QString::fromUtf8("服务器忙")}});
            QVariantList posts;
            // A page missing from pages gives no ids, hence a successful answer with an empty
            // list.
            for (qint64 id : pages.value(int(page)))
                posts.append(serverPost(id));
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("dynamicInfos"), posts}});
        });
        server().route("*", QStringLiteral("/dynamic/tagSubject"), [this](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("subject"), subject}});
        });
        // The refusal has a code but no text, so the words shown for it must come from the client.
        server().route("*", QStringLiteral("/dynamic/deleteDynamic"), [this](const HttpRequestRecord &) {
            if (refuseDeletes)
                return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 4}});
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}});
        });
        showScreenStack();
        // The stack's controller exists from showScreenStack on, so the shell gets it after that
        // call and is installed last.
        shell.navigation = navigation;
        AppNavigation::install(&shell);
    }

    // The screens are closed while the shell and the routes are still there for them. The client's
    // socket is closed before the base class tears down, and the loopback server is destroyed
    // last, so the client does not outlive its peer with an open connection.
    void TearDown() override
    {
        closeScreenStack();
        AppNavigation::uninstall(&shell);
        FeedRoutes::shared().openFeedTopic.install({});
        MediaRoutes::shared().pickPhotoOrVideo.install({});
        FeedRoutes::shared().openFeedCompose.install({});
        InternetReachability::setStatusOverride({});
        if (m_socket)
            KorvaneIMSocketHandle::defaultHandler().closeSocket();
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
        m_socket.reset();
    }

    // The message socket to a loopback server, open.
    testing_support::LoopbackSocketServer &connectSocket()
    {
        // Owned by the fixture, so the returned reference is good until TearDown resets it.
        m_socket = std::make_unique<testing_support::LoopbackSocketServer>();
        EXPECT_TRUE(m_socket->listen());
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        // The host and port must be stored before the connection is started. The port is read from
        // the server, so listen has to come first.
        defaults.setObject(QStringLiteral("127.0.0.1"), kSocketServerSetting);
        defaults.setObject(QString::number(m_socket->port()), kSocketPortSetting);
        // Three states: -1 while nothing is reported, 0 for a failed attempt and 1 for an open
        // socket. It is shared with the callback, so a late report still has somewhere to write
        // after this method has returned.
        auto outcome = std::make_shared<std::atomic<int>>(-1);
        AccountManager::saveAuthCode(QStringLiteral("00112233445566778899AABBCCDDEEFF"));
        AccountManager::installMessagingSession();
        KorvaneIMSocketHandle::defaultHandler().socketConnect([outcome](bool opened) { *outcome = opened ? 1 : 0; });
        EXPECT_TRUE(waitUntil([&] { return *outcome >= 0; }));
        EXPECT_EQ(int(*outcome), 1);
        // The client reporting an open socket and the server counting the connection are two
        // events, so each has its own wait.
        EXPECT_TRUE(waitUntil([&] { return m_socket->connectionCount() > 0; }));
        return *m_socket;
    }
    // Comments and praises: code 0 with a new comment id, or a refusal with its text.
    void answerComments(qint32 code, const QString &text)
    {
        // Called again in a test, it sets a new answer for the same command, so one test can go
        // from a refusal to a success.
        m_socket->route(DynamicSocketHelper::kCommentCommand, [this, code, text](const SocketPacketRecord &) {
            KorvaneIMPackageData reply;
            reply.addIntData(1);
            // The id is drawn before the code is looked at, so a refused request uses one up as
            // well. Starting from 900, the first request gets 901 whatever its answer.
            reply.addLongData(++nextCommentId);
            // The body with the new id goes out with code 0 alone; a refusal has an empty body and
            // its text.
            return std::optional<SocketReply>(SocketReply{code, text, code == 0 ? reply.data() : QByteArray()});
        });
    }

    // Follows the presented controllers from the root to the topmost one. The result is null when
    // that one is not an alert, which covers both no alert and another screen on top.
    platform::AlertController *shownAlert() const
    {
        platform::ViewController *top = window->rootViewController();
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        return qobject_cast<platform::AlertController *>(top);
    }
    // Finds the action by its title and clicks the button at the same index, so the two lists must
    // run in step. False means there was no alert or no button of that name.
    bool answerAlert(const QString &button)
    {
        platform::AlertController *alert = shownAlert();
        if (!alert)
            return false;
        const QList<platform::AlertAction> actions = alert->actions();
        for (int i = 0; i < actions.size(); ++i) {
            if (actions.at(i).title == button) {
                // Called for its effect, not its result: the alert's view is to be there before
                // its buttons are read.
                alert->view();
                alert->actionButtons().at(i)->click();
                // Lets what the click set off run before the caller looks at the screen.
                QApplication::processEvents();
                return true;
            }
        }
        return false;
    }
    // Does not scroll, so it suits the short lists used here. It gives null when the table has no
    // cell of this class at the index.
    DynamicListTableViewCell *row(QXDynamicTagSubjectViewController *topic, int index)
    {
        return qobject_cast<DynamicListTableViewCell *>(topic->tableView()->cellForRowAtIndexPath({0, index}));
    }

    // A post of the topic 77 by user 9, with two praises and a comment.
    static QVariantMap serverPost(qint64 id, qint64 tagId = 77)
    {
        // The issue time is a fixed date, so it does not vary with the day the test runs.
        const QVariantMap base{{QStringLiteral("dynamicId"), id},
                               {QStringLiteral("type"), 0},
                               {QStringLiteral("text"), QString::fromUtf8("第%1次走这条山脊，云在脚下").arg(id)},
                               {QStringLiteral("issueTime"), QDateTime(QDate(2026, 9, 1), QTime(8, 0)).toMSecsSinceEpoch()},
                               {QStringLiteral("tagInfo"), QVariantMap{{QStringLiteral("id"), tagId},
                                                                      {QStringLiteral("tagName"), QString::fromUtf8("徒步")}}}};
        const QVariantMap author{{QStringLiteral("uid"), 9}, {QStringLiteral("nickName"), QString::fromUtf8("山风")}};
        // Counts come without the lists behind them: two praises but no praisers, one comment but
        // no comment record. A test that finds an entry in those lists knows it was added on the
        // client.
        const QVariantMap ext{{QStringLiteral("zanNum"), 2}, {QStringLiteral("commentNum"), 1},
                              {QStringLiteral("creater"), author}};
        return QVariantMap{{QStringLiteral("baseInfo"), base}, {QStringLiteral("extInfo"), ext}};
    }

    // Counts the requests since the server started, not those since the last step. Tests therefore
    // note the number before an action and wait for it to grow.
    int requests(const char *path) { return int(server().requestsTo(QString::fromLatin1(path)).size()); }
    int pageRequests() { return requests("/dynamic/reqDynamicByTag"); }
    // The index counts from 0 in order of arrival: 0 is the request of the first appearance. It
    // must be below pageRequests().
    QString askedPage(int index)
    {
        return server().requestsTo(QStringLiteral("/dynamic/reqDynamicByTag")).at(index)
            .parameter(QStringLiteral("currPageIndex")).value_or(QString());
    }

    // The topic through its route, once its first page and its subject have come.
    QXDynamicTagSubjectViewController *openTopic(qint64 tagId)
    {
        // Passes the id alone, so the screen starts without a tag record.
        FeedRoutes::shared().openFeedTopic(navigation->topViewController(), tagId);
        QApplication::processEvents();
        auto *topic = qobject_cast<QXDynamicTagSubjectViewController *>(navigation->topViewController());
        // Another screen on top means the route did not open the topic. The callers assert the
        // pointer.
        if (!topic)
            return nullptr;
        // An EXPECT, because the ASSERT forms return without a value and do not fit a function
        // that returns a pointer.
        EXPECT_TRUE(settled(topic));
        return topic;
    }

    // Waits for the answers to the requests a refresh sent.
    bool settled(QXDynamicTagSubjectViewController *topic)
    {
        // The empty view is attached when the posts have been answered, even with rows in the
        // list, so it serves as the sign for them. The subject comes with a request of its own and
        // is waited for separately.
        const bool done = waitUntil([&] {
            return topic->isEmptyViewAttached() && topic->subject() && requests("/dynamic/tagSubject") > 0;
        });
        QApplication::processEvents();
        return done;
    }

    bool refreshed(QXDynamicTagSubjectViewController *topic)
    {
        // Both values must be taken before the refresh is triggered, or there would be nothing old
        // to compare with.
        const int subjects = requests("/dynamic/tagSubject");
        // Holding the old subject keeps it alive, so a new one cannot be given the same address
        // and pass for it in the comparison below.
        const TagSubjectPtr shown = topic->subject();
        topic->refreshControlDidTriggerRefresh(topic->refreshControl());
        // Each answer brings its own subject: the one shown before is no sign of the new one.
        return waitUntil([&] { return topic->isEmptyViewAttached() && requests("/dynamic/tagSubject") > subjects; })
               && waitUntil([&] { return topic->subject() != nullptr && topic->subject() != shown; });
    }

    // A single colour makes the picture easy to recognise: one pixel is enough to tell that it was
    // loaded.
    static QByteArray pngOf(const QColor &color)
    {
        QImage image(300, 120, QImage::Format_RGB32);
        image.fill(color);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return data;
    }

    TopicPageNavigation shell;
    InternetReachability::Status reachability = InternetReachability::ReachableViaWiFi;
    // Page number to the ids it serves, in order. Three posts are fewer than a page of ten, so by
    // default the first page is the whole list.
    QMap<int, QList<qint64>> pages{{1, {1, 2, 3}}};
    QSet<qint64> failingPages;
    // Left empty it still leads to a subject record on the screen, just one without picture, text,
    // title or url.
    QVariantMap subject;
    bool refuseDeletes = false;
    // Atomic because the socket server's handler counts it up while the test reads it.
    std::atomic<qint64> nextCommentId{900};

private:
    // Null unless a test calls connectSocket, and TearDown uses that to know whether there is a
    // socket to close.
    std::unique_ptr<testing_support::LoopbackSocketServer> m_socket;
};

} // namespace

// Compares a topic opened by id with one opened by record: the title, the tag sent with the
// requests, and the tag handed to the compose screen.
TEST_F(TopicPageTest, OpenedByIdTheTitleWaitsForASubjectTitleAndComposeHasNoTopic)
{
    QXDynamicTagSubjectViewController *topic = openTopic(77);
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->tagId(), 77);
    EXPECT_EQ(topic->tagInfo(), nullptr);
    EXPECT_TRUE(topic->hidesBottomBarWhenPushed());
    EXPECT_TRUE(topic->title().isEmpty()) << "no record, no subject title yet";
    const HttpRequestRecord first = server().requestsTo(QStringLiteral("/dynamic/reqDynamicByTag")).first();
    EXPECT_EQ(first.parameter(QStringLiteral("tagId")), QStringLiteral("77"));
    EXPECT_EQ(first.parameter(QStringLiteral("pageSize")), QStringLiteral("10"));
    EXPECT_EQ(first.parameter(QStringLiteral("showComment")), QStringLiteral("3"));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/dynamic/tagSubject")).first().parameter(QStringLiteral("id")),
              QStringLiteral("77"));
    EXPECT_EQ(topicPageIds(topic->items()), (QList<qint64>{1, 2, 3}));

    subject = {{QStringLiteral("title"), QString::fromUtf8("秋季徒步")}};
    ASSERT_TRUE(refreshed(topic));
    EXPECT_EQ(topic->title(), QString::fromUtf8("秋季徒步"));
    subject = {};
    ASSERT_TRUE(refreshed(topic));
    EXPECT_EQ(topic->title(), QString::fromUtf8("秋季徒步")) << "a subject without a title keeps it";

    // "参与": the photo-or-video sheet, then the compose screen without a topic.
    QList<MediaRoutes::PhotoOrVideoPickRequest> sheets;
    // The sheet is replaced by a list of requests, so the test can play the user by calling a
    // request's own callback. TearDown removes this handler and the next one.
    MediaRoutes::shared().pickPhotoOrVideo.install(
        [&](platform::ViewController *, const MediaRoutes::PhotoOrVideoPickRequest &request) { sheets.append(request); });
    QList<FeedRoutes::FeedComposeRequest> composes;
    FeedRoutes::shared().openFeedCompose.install(
        [&](platform::ViewController *, const FeedRoutes::FeedComposeRequest &request) -> platform::ViewController * {
            composes.append(request);
            // No compose screen is made here, so there is none to return.
            return nullptr;
        });
    ASSERT_TRUE(topic->participateItem());
    EXPECT_EQ(topic->navigationItem()->rightBarButtonItem(), topic->participateItem());
    EXPECT_EQ(topic->participateItem()->title(), QString::fromUtf8("参与"));
    // Leads as far as the sheet; the compose route is called once a photo is handed over.
    topic->participateClick();
    ASSERT_EQ(sheets.size(), 1);
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    sheets.first().photoTaken(photo);
    ASSERT_EQ(composes.size(), 1);
    // Opened by id, the topic has no record to pass on, even though the subject has given it a
    // title by now.
    EXPECT_EQ(composes.first().tagInfo, nullptr);
    EXPECT_EQ(composes.first().issueCompletionAction, 0) << "the compose screen closes; the post comes back here";

    // Opened with a record the title is its name and the post belongs to the topic.
    auto tag = std::make_shared<TagInfo>();
    tag->tagId = 78;
    tag->tagName = QString::fromUtf8("骑行");
    auto *named = QXDynamicTagSubjectViewController::initWithTagInfo(tag);
    navigation->pushViewController(named, false);
    QApplication::processEvents();
    ASSERT_TRUE(settled(named));
    // The subject was set back to empty above, so the name can come from the record alone.
    EXPECT_EQ(named->tagId(), 78);
    EXPECT_EQ(named->title(), QString::fromUtf8("骑行"));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/dynamic/reqDynamicByTag")).last().parameter(QStringLiteral("tagId")),
              QStringLiteral("78"));
    named->participateClick();
    ASSERT_EQ(sheets.size(), 2);
    sheets.last().photoTaken(photo);
    ASSERT_EQ(composes.size(), 2);
    // The very record the screen was opened with, not a copy made from its id.
    EXPECT_EQ(composes.last().tagInfo, tag);
}

TEST_F(TopicPageTest, PagesOfTenDropRepeatsAndAFailedSecondPageIsAskedAgain)
{
    // The second page begins with 9 and 10 again, as when two new posts have pushed the list down
    // between the two requests. Twelve different ids remain of fourteen.
    pages = {{1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {2, {9, 10, 11, 12}}};
    failingPages = {2};
    QXDynamicTagSubjectViewController *topic = openTopic(77);
    ASSERT_TRUE(topic);
    ASSERT_EQ(topic->items().size(), 10);
    KorvaneLoadMoreControl *more = topic->loadMoreControl();
    ASSERT_TRUE(more);
    EXPECT_FALSE(more->isLoadedAll()) << "a full page: there may be more";
    renderToPng(*window, QStringLiteral("FeedPages/QXDynamicTagSubjectViewController"));

    int before = pageRequests();
    topic->korvaneLoadMoreControlDidTriggerLoadMore(more);
    // Both conditions are needed: the request alone says nothing about its answer, and the message
    // is what shows that the failure was handled.
    ASSERT_TRUE(waitUntil([&] {
        return pageRequests() > before && shownMessages(topic->view()).contains(QString::fromUtf8("服务器忙"));
    }));
    EXPECT_EQ(topic->items().size(), 10) << "the rows stay";
    EXPECT_FALSE(more->isLoadedAll()) << "the footer is ready again";

    failingPages.clear();
    before = pageRequests();
    topic->korvaneLoadMoreControlDidTriggerLoadMore(more);
    ASSERT_TRUE(waitUntil([&] { return pageRequests() > before && topic->items().size() == 12; }));
    // One request for page 1 and two for page 2.
    ASSERT_EQ(pageRequests(), 3);
    EXPECT_EQ(askedPage(1), QStringLiteral("2"));
    EXPECT_EQ(askedPage(2), QStringLiteral("2")) << "the failed page again";
    EXPECT_EQ(topicPageIds(topic->items()), (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}))
        << "9 and 10 of the second page once";
    EXPECT_TRUE(more->isLoadedAll()) << "4 posts: the end";

    // A refresh starts over at page 1 and replaces the rows.
    pages = {{1, {30, 31}}};
    ASSERT_TRUE(refreshed(topic));
    EXPECT_EQ(topicPageIds(topic->items()), (QList<qint64>{30, 31}));
    // The last request overall, since the number of requests is one more than its index.
    EXPECT_EQ(askedPage(pageRequests() - 1), QStringLiteral("1"));
}

TEST_F(TopicPageTest, TheSubjectHeaderShowsWithAPictureAndATextAndOpensItsPageSafely)
{
    // A real file on the loopback server, so the header's picture goes through the normal
    // download.
    const qint64 picture = server().addFile(pngOf(QColor(90, 140, 90)), "image/png");
    struct HeaderCase
    {
        qint64 picId;
        const char *content;
        bool shown;
    };
    // The case with a header comes last, so that the checks after the loop find the header still
    // in place.
    const HeaderCase cases[] = {
        {picture, "", false},
        {0, "秋天的山脊线，一步一景", false},
        {picture, "秋天的山脊线，一步一景", true},
    };
    QXDynamicTagSubjectViewController *topic = openTopic(77);
    ASSERT_TRUE(topic);
    EXPECT_EQ(topic->tableView()->tableHeaderView(), nullptr) << "an empty subject";
    for (const HeaderCase &c : cases) {
        subject = {{QStringLiteral("picId"), c.picId}, {QStringLiteral("content"), QString::fromUtf8(c.content)},
                   {QStringLiteral("title"), QString::fromUtf8("秋季徒步")}};
        ASSERT_TRUE(refreshed(topic));
        QApplication::processEvents();
        QWidget *header = topic->tableView()->tableHeaderView();
        EXPECT_EQ(header != nullptr, c.shown) << c.picId << c.content;
        if (!header)
            continue;
        EXPECT_EQ(header, topic->subjectHeaderView());
        const double width = topic->tableView()->width();
        // The same rule as headerHeight: two fifths of the width plus 50, cut to whole pixels. A
        // width of 375 gives 200.
        EXPECT_EQ(header->height(), int(2 * width / 5 + 50));
        EXPECT_EQ(topic->subjectTextLabel()->text(), QString::fromUtf8(c.content));
        EXPECT_EQ(topic->subjectTextLabel()->height(), 50);
        // Qt's bottom() is the last row inside the rectangle, top + height - 1, so one is added to
        // reach the edge.
        EXPECT_EQ(topic->subjectTextLabel()->geometry().bottom() + 1, header->height()) << "the text rests on the bottom";
        EXPECT_EQ(topic->subjectImageView()->fileId(), picture);
    }
    ASSERT_TRUE(topic->subjectHeaderView());
    // The download ends later than the refresh. The colour is checked as well as the image, so
    // that a different picture shown meanwhile does not count.
    ASSERT_TRUE(waitUntil([&] { return !topic->subjectImageView()->image().isNull()
                                       && topic->subjectImageView()->image().pixelColor(5, 5) == QColor(90, 140, 90); }));
    renderToPng(*window, QStringLiteral("FeedPages/QXDynamicTagSubjectViewController-subject"));

    // Without a url a tap opens nothing.
    topic->subjectHeaderClick();
    // The subject has a picture, a text and a title by now, but no url key.
    EXPECT_EQ(navigation->topViewController(), topic);

    // The page of the subject: the user's identity only for the maker's own pages.
    struct PageCase
    {
        QString url;
        bool identity;
    };
    // Two conditions must hold together: the host has to be the maker's own and the address has to
    // use https. The second case has the right host and fails on the scheme alone.
    const PageCase pages[] = {
        {QStringLiteral("https://foreign.example/topic?id=77"), false},
        {QStringLiteral("http://www.pendari.app/topic.htm"), false},
        {QStringLiteral("https://www.pendari.app/topic.htm"), true},
    };
    for (const PageCase &c : pages) {
        // Just the url is exchanged; picture and text stay from the last header case.
        subject.insert(QStringLiteral("url"), c.url);
        ASSERT_TRUE(refreshed(topic));
        // The answer with this url, not the one before it still on screen.
        ASSERT_TRUE(waitUntil([&] { return topic->subject() && topic->subject()->url == c.url; })) << c.url.toStdString();
        topic->subjectHeaderClick();
        auto *page = qobject_cast<QWebViewController *>(navigation->topViewController());
        ASSERT_TRUE(page) << c.url.toStdString();
        EXPECT_EQ(page->originalUrl(), c.url);
        // originalUrl stays as the subject gave it, while url is the address to be loaded and may
        // have the identity added.
        EXPECT_EQ(page->url().contains(QStringLiteral("userId=")), c.identity) << c.url.toStdString();
        // Back to the topic, so that the next round again finds the page it opened on top.
        navigation->popViewController(false);
        QApplication::processEvents();
    }
}

TEST_F(TopicPageTest, ALinkToThisTopicOpensNoSecondScreenAndOtherLinksOpenTheirs)
{
    QXDynamicTagSubjectViewController *topic = openTopic(77);
    ASSERT_TRUE(topic);
    ASSERT_EQ(topic->items().size(), 3);
    auto *cell = qobject_cast<DynamicListTableViewCell *>(topic->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->dynamicListFrame());

    // The last argument is the kind of link: 0 is used here for a topic and 1 further down for a
    // web address.
    topic->rowActions()->didTapLink(cell, cell->textLb(), QString::fromUtf8("#徒步#"), 0);
    EXPECT_EQ(navigation->topViewController(), topic) << "the post is of this topic";

    // A post of another topic, shown in this list (another screen put it there).
    const TagInfoPtr other = std::make_shared<TagInfo>();
    other->tagId = 88;
    other->tagName = QString::fromUtf8("骑行");
    // Changes the post held by the row itself, so the next tap finds topic 88 on it although the
    // server sent 77.
    cell->dynamicListFrame()->dynamicInfo()->tagInfo = other;
    topic->rowActions()->didTapLink(cell, cell->textLb(), QString::fromUtf8("#骑行#"), 0);
    auto *second = qobject_cast<QXDynamicTagSubjectViewController *>(navigation->topViewController());
    ASSERT_TRUE(second);
    EXPECT_NE(second, topic);
    // The post's record is passed on whole, so the second screen knows the name at once.
    EXPECT_EQ(second->tagInfo(), other);
    EXPECT_EQ(second->tagId(), 88);
    navigation->popViewController(false);
    QApplication::processEvents();

    // A web address of the text opens without the user's identity on a foreign host.
    topic->rowActions()->didTapLink(cell, cell->textLb(), QStringLiteral("https://foreign.example/a?b=1"), 1);
    auto *page = qobject_cast<QWebViewController *>(navigation->topViewController());
    ASSERT_TRUE(page);
    // Equality, not a prefix: nothing may be added to the address.
    EXPECT_EQ(page->url(), QStringLiteral("https://foreign.example/a?b=1"));
    navigation->popViewController(false);
    QApplication::processEvents();
    // The kinds 2 to 5 are tapped with a phone number as text, and none of them may push a screen.
    for (quint64 kind : {2ULL, 3ULL, 4ULL, 5ULL}) {
        topic->rowActions()->didTapLink(cell, cell->textLb(), QStringLiteral("13800000000"), kind);
        EXPECT_EQ(navigation->topViewController(), topic) << kind;
    }
}

TEST_F(TopicPageTest, APostPublishedWithThisTopicRefreshesTheList)
{
    pages = {{1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {2, {11}}};
    QXDynamicTagSubjectViewController *topic = openTopic(77);
    ASSERT_TRUE(topic);
    int before = pageRequests();
    // The second page is loaded first so that the page index is 2. A refresh sets it to 1, and
    // from there the change can be seen.
    topic->korvaneLoadMoreControlDidTriggerLoadMore(topic->loadMoreControl());
    ASSERT_TRUE(waitUntil([&] { return pageRequests() > before && topic->items().size() == 11; }));
    ASSERT_EQ(topic->logic().pageIndex(), 2);

    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    // Another topic's post and one without a tag are the two cases that must be ignored.
    const DynamicInfoPtr elsewhere = topicPagePost(500, 78);
    center.post(DynamicIssueSuccessNote{elsewhere, true}, elsewhere.get());
    const DynamicInfoPtr untagged = topicPagePost(501);
    center.post(DynamicIssueSuccessNote{untagged, true}, untagged.get());
    EXPECT_EQ(topic->logic().pageIndex(), 2) << "posts of other topics change nothing";

    pages = {{1, {502, 1, 2}}};
    const DynamicInfoPtr published = topicPagePost(502, 77);
    before = pageRequests();
    center.post(DynamicIssueSuccessNote{published, true}, published.get());
    // Read straight after the notification with no events run in between: the refresh starts while
    // the note is being delivered.
    EXPECT_EQ(topic->logic().pageIndex(), 1) << "a refresh from page 1";
    ASSERT_TRUE(waitUntil([&] { return pageRequests() > before && topic->items().size() == 3; }));
    // The refresh replaces the eleven rows by the server's three, with the new post where the
    // server put it.
    EXPECT_EQ(topic->items().first()->dynamicInfo()->dynamicId, 502);
}

TEST_F(TopicPageTest, PraisesCommentsAndDeletionsOfOtherScreensReachTheRows)
{
    // Ids no other test deletes: a deletion is announced once per process.
    pages = {{1, {7301, 7302, 7303}}};
    QXDynamicTagSubjectViewController *topic = openTopic(77);
    ASSERT_TRUE(topic);
    ASSERT_EQ(topic->items().size(), 3);

    // The detail of post 7302 praised its own copy of it.
    const DynamicInfoPtr copy = topicPagePost(7302);
    copy->extInfo = std::make_shared<DynamicExtInfo>();
    copy->extInfo->isZan = true;
    // One more than the two praises the server sent. The comment count also differs from the row's
    // 1, so both numbers can be seen to arrive.
    copy->extInfo->zanNum = 3;
    copy->extInfo->commentNum = 2;
    auto praise = std::make_shared<FeedCommentInfo>();
    praise->commentType = 1;
    praise->commentUser = std::make_shared<KorvaIMBaseUserInfo>();
    praise->commentUser->uid = kMe;
    DynamicPostActions::postPraised(copy, praise);
    const DynamicInfoPtr row = topic->items().at(1)->dynamicInfo();
    // Two objects for one post: the values reach the row by its id, not because both share a
    // record.
    ASSERT_NE(row, copy);
    ASSERT_TRUE(row->extInfo);
    EXPECT_TRUE(row->extInfo->isZan);
    EXPECT_EQ(row->extInfo->zanNum, 3);
    EXPECT_EQ(row->extInfo->commentNum, 2);
    ASSERT_FALSE(row->zanUsers.isEmpty());
    // The server sent no praisers, so this entry came with the announced praise.
    EXPECT_EQ(row->zanUsers.last()->uid, kMe);

    DynamicDataManager::dynamicDidDelete(7399);
    EXPECT_EQ(topic->items().size(), 3) << "an id not listed";
    DynamicDataManager::dynamicDidDelete(7301);
    EXPECT_EQ(topicPageIds(topic->items()), (QList<qint64>{7302, 7303}));
}

TEST_F(TopicPageTest, AnEmptyTopicSaysSoOnlyOnceTheServerAnswered)
{
    // Every page is now missing from the map and is answered with code 0 and no posts.
    pages = {};
    QXDynamicTagSubjectViewController *topic = openTopic(77);
    ASSERT_TRUE(topic);
    // Used to look up the attached view; it gives null when there is none, as the check during the
    // refresh shows.
    EmptyDataSetView *empty = EmptyDataSetView::setViewInView(topic->tableView());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), QString::fromUtf8("该专题暂无动态"));
    // sizeHint is the room the text needs, so a narrower label would cut it.
    EXPECT_GE(empty->titleLabel()->width(), empty->titleLabel()->sizeHint().width()) << "the whole text shows";
    renderToPng(*window, QStringLiteral("FeedPages/QXDynamicTagSubjectViewController-empty"));

    // Just the reported status changes; the loopback server goes on answering. The list stays
    // empty and the text alone has to follow the status.
    reachability = InternetReachability::NotReachable;
    const int before = pageRequests();
    topic->refreshData();
    // Read directly after the refresh began, before an answer can have been handled.
    EXPECT_EQ(EmptyDataSetView::setViewInView(topic->tableView()), nullptr) << "nothing while the answer is awaited";
    ASSERT_TRUE(waitUntil([&] { return pageRequests() > before && topic->isEmptyViewAttached(); }));
    empty = EmptyDataSetView::setViewInView(topic->tableView());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), QString::fromUtf8("网络不给力"));
}

// Praise answered 12003 on a post showing none: praised with one and the server's text. A
// comment the socket refused is back in the bar, a blank one is refused with the alert, an
// accepted one counts and comes first; a published post leaves the list only once the server
// deleted it.
TEST_F(TopicPageTest, PraiseCommentsAndDeletionAgainstTheServers)
{
    pages = {{1, {7311, 7312}}};
    // The socket has to be open before the first praise, and the answer for the command is set
    // before the screen is opened.
    auto &socket = connectSocket();
    answerComments(DynamicPostActions::kAlreadyPraisedCode, QString::fromUtf8("已经赞过了"));
    QXDynamicTagSubjectViewController *topic = openTopic(77);
    ASSERT_TRUE(topic);
    const DynamicInfoPtr post = topic->items().first()->dynamicInfo();
    // Set on the row's own post, in place of the two praises the server sent, so the count
    // afterwards can be told from it.
    post->extInfo->zanNum = 0;
    ASSERT_TRUE(row(topic, 0));
    row(topic, 0)->praiseBtnClick();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(topic->view()).contains(QString::fromUtf8("已经赞过了")); }));
    EXPECT_TRUE(post->extInfo->isZan);
    // From 0 to 1: a post the user has praised cannot show fewer than one praise.
    EXPECT_EQ(post->extInfo->zanNum, 1);
    EXPECT_TRUE(row(topic, 0)->praiseBtn()->isSelected());
    EXPECT_EQ(socket.requestsFor(DynamicSocketHelper::kCommentCommand).size(), 1);

    answerComments(5, QString::fromUtf8("评论太快了"));
    topic->commentDynamicWithDynamicListFrame(topic->items().first(), nullptr);
    FeedCommentBar *bar = topic->commentBar();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->inputControl());
    EXPECT_TRUE(bar->isActive());
    EXPECT_FALSE(row(topic, 0)->commentInputBtn()->isVisibleTo(row(topic, 0))) << "the entry hides while the bar is up";
    bar->inputControl()->setText(QString::fromUtf8("好风景"));
    renderToPng(*window, QStringLiteral("FeedPages/QXDynamicTagSubjectViewController-commenting"));
    bar->inputControl()->sendText();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(topic->view()).contains(QString::fromUtf8("评论太快了")); }));
    // The text returns when the refusal arrives, so it is waited for apart from the message.
    ASSERT_TRUE(waitUntil([&] { return bar->inputControl()->text() == QString::fromUtf8("好风景"); }))
        << "the refused text is back";
    // Still the one comment the server reported; the refused one was not counted.
    EXPECT_EQ(post->extInfo->commentNum, 1);

    // A reply to another user's comment starts afresh with the mention; nothing but spaces
    // after it: the alert, nothing sent.
    auto answered = std::make_shared<FeedCommentInfo>();
    answered->commentId = 31;
    answered->commentContent = QString::fromUtf8("一起去吗");
    answered->commentUser = std::make_shared<KorvaIMBaseUserInfo>();
    answered->commentUser->uid = 5;
    answered->commentUser->nickName = QString::fromUtf8("阿山");
    topic->rowActions()->didTapComment(row(topic, 0), answered);
    EXPECT_TRUE(bar->inputControl()->text().startsWith(QString::fromUtf8("@阿山"))) << bar->inputControl()->text().toStdString();
    EXPECT_EQ(bar->inputControl()->respondId(), 31);
    // Noted before the blank reply, to show that it does not reach the socket.
    const qsizetype sent = socket.requestsFor(DynamicSocketHelper::kCommentCommand).size();
    // The mention in the form that is sent, followed by spaces alone. The mention by itself does
    // not make a message.
    bar->finishTextInput(QString::fromUtf8("<@>5_阿山</@>   "));
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->title(), KRLocalizedString(QStringLiteral("can_not_send_null_message")));
    ASSERT_TRUE(answerAlert(KRLocalizedString(QStringLiteral("ok"))));
    EXPECT_EQ(socket.requestsFor(DynamicSocketHelper::kCommentCommand).size(), sent);

    // The refused reply is still in the bar: the user finishes it.
    answerComments(0, QString());
    topic->commentDynamicWithDynamicListFrame(topic->items().first(), nullptr);
    EXPECT_TRUE(bar->inputControl()->text().startsWith(QString::fromUtf8("@阿山"))) << "reopened on the same post";
    // The mention stays at the front, so the comment is still an answer to it.
    bar->inputControl()->setText(bar->inputControl()->text().trimmed() + QString::fromUtf8(" 好风景"));
    bar->inputControl()->sendText();
    ASSERT_TRUE(waitUntil([&] { return post->extInfo->commentNum == 2; }));
    ASSERT_FALSE(post->comments.isEmpty());
    // The mention goes into the stored text with the user's id 5 and name, and the blank between
    // it and the words is gone.
    EXPECT_EQ(post->comments.first()->commentContent, QString::fromUtf8("<@>5_阿山</@>好风景"));
    // The praise took 901, the refused comment 902 and this one 903. The blank reply was stopped
    // before the socket and used none.
    EXPECT_EQ(post->comments.first()->commentId, nextCommentId.load()) << "the id the server gave";
    EXPECT_TRUE(bar->inputControl()->text().isEmpty());

    // Deleting: refused by the server the row stays; taken, it goes.
    refuseDeletes = true;
    topic->rowActions()->operateDynamic(row(topic, 1), topic->items().at(1)->dynamicInfo(), 0);
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->title(), QString::fromUtf8("确定要删除该动态吗？"));
    ASSERT_TRUE(answerAlert(QString::fromUtf8("确定")));
    // The reply had no text, so these are the client's own words for a refused deletion.
    ASSERT_TRUE(waitUntil([&] { return shownMessages(topic->view()).contains(QString::fromUtf8("删除失败")); }));
    EXPECT_EQ(topic->items().size(), 2);
    refuseDeletes = false;
    topic->rowActions()->operateDynamic(row(topic, 1), topic->items().at(1)->dynamicInfo(), 0);
    ASSERT_TRUE(answerAlert(QString::fromUtf8("确定")));
    // The same row and question again; this time the server answers with code 0 and the row may
    // go.
    ASSERT_TRUE(waitUntil([&] { return shownMessages(topic->view()).contains(QString::fromUtf8("动态已删除")); }));
    EXPECT_EQ(topicPageIds(topic->items()), QList<qint64>{7311});
    // Both attempts reached the server, so the row that stayed was kept by its answer and not by a
    // missing request.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/dynamic/deleteDynamic")).size(), 2);
}

// A picture opens the browser on it, a video plays where it is (here no post detail), a share
// first puts the post in the store the share list reads, an unpublished post is not shared,
// and the row being answered keeps its comment entry hidden when the rows are drawn again.
TEST_F(TopicPageTest, PicturesVideosSharingAndTheAnsweredRowThroughAReload)
{
    // The three replaced routes write into these lists, which stand for the screens that would
    // open.
    QList<QPair<qint64, int>> browsed; // (file id tapped, index)
    QList<QPair<QUrl, qint64>> played;
    QList<DynamicInfoPtr> shared;
    MediaRoutes::shared().openPhotoBrowser.install(
        [&](platform::ViewController *, const QList<MediaRoutes::PhotoBrowserPicture> &pictures, int index) {
            browsed.append({pictures.value(index).fileId, index});
        });
    MediaRoutes::shared().presentVideoPlayer.install(
        [&](platform::ViewController *, const QUrl &video, const QImage &, qint64 cover) { played.append({video, cover}); });
    ShareRoutes::shared().openPostShareList.install(
        [&](platform::ViewController *, const DynamicInfoPtr &post) { shared.append(post); });

    pages = {{1, {7401, 7402}}};
    QXDynamicTagSubjectViewController *topic = openTopic(77);
    ASSERT_TRUE(topic);
    const DynamicInfoPtr post = topic->items().first()->dynamicInfo();
    // The file type tells the two apart: 1 for the picture, 2 for the video.
    const KorvaFileInfoPtr picture =
        KorvaFileDto::initWithDict({{QStringLiteral("fileId"), 3101}, {QStringLiteral("fileType"), 1}});
    auto video = KorvaFileDto::initWithDict({{QStringLiteral("fileId"), 3102}, {QStringLiteral("fileType"), 2}});
    // The video's cover has an id of its own, different from the video's 3102, so the check below
    // can tell which one was passed.
    video->setFirstPicId(3103);
    const QList<KorvaFileInfoPtr> files{picture, video};

    topic->rowActions()->didTapPictureIndex(row(topic, 0), 0, files);
    EXPECT_EQ(browsed, (QList<QPair<qint64, int>>{{3101, 0}}));
    topic->rowActions()->didTapPictureIndex(row(topic, 0), 1, files);
    // Index 1 is the video, so the tap goes to the player and leaves the browser's list at one
    // entry.
    ASSERT_EQ(played.size(), 1);
    EXPECT_EQ(played.first().second, 3103) << "the video's cover picture";
    EXPECT_EQ(navigation->topViewController(), topic);
    // With two files the indices run from 0 to 1, so these lie just below and just above the
    // range.
    for (qint64 outside : {-1LL, 2LL})
        topic->rowActions()->didTapPictureIndex(row(topic, 0), outside, files);
    EXPECT_EQ(browsed.size(), 1);
    EXPECT_EQ(played.size(), 1);

    topic->rowActions()->operateDynamic(row(topic, 0), post, DynamicOperateShare);
    EXPECT_EQ(shared, QList<DynamicInfoPtr>{post}) << "the row's own post";
    // No dynamicId is set, and that alone keeps it from being shared.
    auto unpublished = std::make_shared<DynamicInfo>();
    topic->rowActions()->operateDynamic(row(topic, 0), unpublished, DynamicOperateShare);
    EXPECT_EQ(shared.size(), 1);

    topic->commentDynamicWithDynamicListFrame(topic->items().first(), nullptr);
    ASSERT_TRUE(topic->commentBar() && topic->commentBar()->isActive());
    // The cells are set up anew here, so the hidden entry has to follow from the post being
    // answered and not from a state left in the old cell.
    topic->tableView()->reloadData();
    QApplication::processEvents();
    EXPECT_FALSE(row(topic, 0)->commentInputBtn()->isVisibleTo(row(topic, 0)));
    EXPECT_TRUE(row(topic, 1)->commentInputBtn()->isVisibleTo(row(topic, 1)));
    // Closing the bar gives the row its entry back without another reload.
    topic->setInputControlActive(false);
    EXPECT_TRUE(row(topic, 0)->commentInputBtn()->isVisibleTo(row(topic, 0)));

    // TearDown does not reset these three routes, so the test takes its handlers out itself; they
    // write into lists that end with it.
    MediaRoutes::shared().openPhotoBrowser.install({});
    MediaRoutes::shared().presentVideoPlayer.install({});
    ShareRoutes::shared().openPostShareList.install({});
}
