// A feed post's detail: opening by id, base fields and object; the comment pages with a failed
// page asked again; praise and comments over the socket and what they tell other screens;
// reloads; the "more" menu, deleting and reporting; the author's friend request; the route;
// the video that plays inside the head.

#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Images/PictureGridView.h"
#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Lists/VBRefreshControl.h"
#include "Controls/Menus/FloatingMenuView.h"
#include "Controls/Overlays/ProgressButton.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Views/KRImageView.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Core/Network/NSParameterHelper.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Screens/Cards/DynamicTypeView.h"
#include "Feed/Screens/Comments/CommentLinkLabel.h"
#include "Feed/Screens/Detail/DynamicDetailViewController.h"
#include "Feed/Screens/Layouts/DynamicDetailInfoCell.h"
#include "Feed/Screens/Likers/DynamicZanUsersViewController.h"
#include "Feed/Services/Posts/DynamicPostActions.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Feed/Services/Network/DynamicSocketHelper.h"
#include "Feed/Screens/PostRows/DynamicViewerCountCell.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Kit/Chat/Input/InputControl.h"
#include "Messaging/Screens/Chat/Input/ZBMessageTextView.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Device/VideoPlayback.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Feed/FeedRoutes.h"
#include "Feedback/FeedbackRoutes.h"
#include "Media/MediaRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Share/ShareRoutes.h"
#include "Share/Screens/PostShare/DynamicSharelistViewController.h"
#include "Teams/TeamsRoutes.h"
#include "support/LoopbackSocketServer.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPushButton>
#include <QUrlQuery>

#include <atomic>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;
using testing_support::waitUntil;

namespace {

// The id that most tests open. The default answer of the loopback server carries the same id, so a
// reload brings back the post that was opened. Where a test needs a second published post it uses
// another number, such as 7002 or 7003, to keep the two apart in the store.
constexpr qint64 kDetailPost = 7001;
// The default creator of the built posts. It differs from the logged-in user, so a post built
// without naming an author counts as somebody else's: its menu has no delete entry, and its
// creator can be sent a friend request. Tests about own posts pass kMe instead.
constexpr qint64 kDetailAuthor = 77;

// Creators, likers and commenters all get their record here, so the three have the same keys. The
// user name follows from the uid: 77 gives "hiker77". The nickname is chosen by the caller, which
// lets the rendered pictures tell the roles apart.
QVariantMap detailUser(qint64 uid, const QString &nickName)
{
    return {{"userId", uid}, {"userName", QStringLiteral("hiker%1").arg(uid)}, {"nickName", nickName}};
}

// A post as the server sends it.
QVariantMap detailServerPost(qint64 id, qint64 zanNum, qint64 commentNum, bool isZan, qint64 author = kDetailAuthor)
{
    // The id may be 0, which stands for a post that is not published yet; the counts bar test
    // builds its queued post that way. The issue time is a fixed number, so the built data does
    // not change from run to run.
    const QVariantMap base{{"dynamicId", id},
                           {"type", 0},
                           {"text", QStringLiteral("周末穿越鳌太，山顶的云海美极了")},
                           {"issueTime", qint64(1'766'000'000'000)}};
    // The praise flag is sent as the number 1 or 0 and not as a boolean. The two counts are free
    // of the lists: zanNum may say more than the likers listed below, and commentNum may say 20
    // while the comments themselves come from the page requests.
    const QVariantMap ext{{"zanNum", zanNum},
                          {"commentNum", commentNum},
                          {"isZan", isZan ? 1 : 0},
                          {"creater", detailUser(author, QStringLiteral("山野行者"))}};
    // At most five likers are listed, whatever the count says. With zanNum 3 the list holds the
    // uids 500, 501 and 502; with 20 it would stop at 504. With 0 it stays empty, which is how
    // tests get a detail without a likers row. These uids stay clear of the author's 77 and of the
    // commenters, who start at 300.
    QVariantList likers;
    for (qint64 i = 0; i < std::min<qint64>(zanNum, 5); ++i)
        likers.append(detailUser(500 + i, QStringLiteral("赞友%1").arg(i)));
    return {{"baseInfo", base}, {"extInfo", ext}, {"zanUsers", likers}};
}

// The shape of one entry in a comment page, also used to give a cached post comments before it is
// opened. Tests give cached comments small ids such as 11, while the page route numbers from 101,
// so a check on the id tells whether the cached row or the server's row is shown.
QVariantMap detailServerComment(qint64 commentId, qint64 uid, const QString &text)
{
    return {{"commentInfo", QVariantMap{{"commentId", commentId}, {"type", 0}, {"commentContent", text},
                                        {"commentTime", qint64(1'766'000'100'000)}}},
            {"commentUser", detailUser(uid, QStringLiteral("评论者%1").arg(uid))}};
}

// Runs the server's dictionary through the same parser the app uses, so a post made here and a
// reloaded one are built alike. Two calls with equal arguments give two separate objects, which
// the praise test relies on to play another screen's copy of one post.
DynamicInfoPtr detailPost(qint64 id, qint64 zanNum, qint64 commentNum, bool isZan, qint64 author = kDetailAuthor)
{
    return DynamicInfo::initWithDictionary(detailServerPost(id, zanNum, commentNum, isZan, author));
}

// The logged-in user 42 ("Walker"), the loopback API answering the post and its comment pages
// as set, the loopback message server answering 2884 and 2886, recorded routes, and a window
// whose stack shows the screens.
class PostDetailTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    // The order matters: the login and the HTTP server come first, then the message socket, then
    // the routes and observers that record what the screens do. The window with its stack is shown
    // last, when everything a screen may call while it appears is already in place.
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        AccountManager::installMessagingSession();

        // A new socket server for each test, on a port it picks when it starts to listen. The
        // address and port are written to the user defaults before the connection is opened,
        // because that is how the app's socket handler is pointed at the loopback server.
        socket = std::make_unique<testing_support::LoopbackSocketServer>();
        ASSERT_TRUE(socket->listen());
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(QStringLiteral("127.0.0.1"), kSocketServerSetting);
        defaults.setObject(QString::number(socket->port()), kSocketPortSetting);
        // Three states: -1 while the answer is out, 0 for a failed connection, 1 for an open one.
        // Waiting for a value of at least 0 ends on failure as well, and the next check then tells
        // the two apart. The callback shares ownership of the number, so it stays valid even if
        // the callback runs after this function has returned.
        auto opened = std::make_shared<std::atomic<int>>(-1);
        KorvaneIMSocketHandle::defaultHandler().socketConnect([opened](bool ok) { *opened = ok ? 1 : 0; });
        ASSERT_TRUE(waitUntil([&] { return *opened >= 0; }));
        ASSERT_EQ(int(*opened), 1);
        // Praises and comments both travel over this command, so comments2884 records either kind
        // and sentComment tells them apart by type. The payload is recorded before the answer is
        // chosen, which means refused requests count too. With code 0 the reply holds an int 1 and
        // the id of the new comment; with another code it has no payload, just the code and its
        // text.
        socket->route(DynamicSocketHelper::kCommentCommand, [this](const SocketPacketRecord &request) {
            comments2884.append(request.payload);
            KorvaneIMPackageData reply;
            reply.addIntData(1);
            reply.addLongData(nextCommentId);
            const QByteArray payload = socketCode == 0 ? reply.data() : QByteArray();
            return std::optional<SocketReply>(SocketReply{socketCode, socketText, payload});
        });
        // Friend requests are recorded in the same way, before the answer. The code and the text
        // are read when a request arrives, so a test can change applyCode between two requests and
        // get a different outcome for the second.
        socket->route(FriendBusinessHandler::kApplyCommand, [this](const SocketPacketRecord &request) {
            applies.append(request.payload);
            return std::optional<SocketReply>(SocketReply{applyCode, applyText, {}});
        });

        // The flag and the post are looked up at each request. A test therefore sets postReply
        // before it opens or refreshes a screen, and that post is what the reload puts in place of
        // the one shown. If postReply does not match the opened post, the difference counts as a
        // change of counts.
        server().route("GET", QStringLiteral("/dynamic/reqDynamicInfo"), [this](const HttpRequestRecord &) {
            if (postFails)
                return HttpResponse::json(QVariantMap{{"errCode", 4}, {"errMsg", QStringLiteral("动态不存在")}});
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"dynamic", postReply}});
        });
        // The page is noted as soon as it is asked for, so askedPages holds requests, not pages
        // that were shown. Failed and repeated asks are in it as well: a page 2 that fails once
        // and then succeeds leaves two entries of 2.
        server().route("GET", QStringLiteral("/dynamic/reqDynamicCommentList"), [this](const HttpRequestRecord &request) {
            const int page = request.queryValue("currPageIndex").value_or(QString()).toInt();
            askedPages.append(page);
            // The map holds the number of failures still to come for a page. With {2, 1} the first
            // ask for page 2 is answered with an error and lowers the number to 0, and the second
            // ask gets the comments. A page that is not in the map has 0 and succeeds.
            if (failingPages.value(page) > 0) {
                --failingPages[page];
                return HttpResponse::json(QVariantMap{{"errCode", 3}, {"errMsg", QStringLiteral("评论加载失败")}});
            }
            QVariantList entries;
            // With the flag set the finished answer is held back until the test releases it. The
            // entries are already built then, so changing pageSizes afterwards has no effect on
            // the held page.
            const bool hold = holdComments;
            for (int i = 0; i < pageSizes.value(page); ++i) {
                // The id shows the page and the place: page 1 starts at 101 and page 2 at 201. The
                // uid depends on the place alone, so the first comment of any page is by user 300
                // and the second by 301. The checks on replies and reports rest on these numbers.
                // A page without a size in the map is answered with an empty list.
                const qint64 id = page * 100 + i + 1;
                entries.append(detailServerComment(id, 300 + i, QStringLiteral("第%1页第%2条").arg(page).arg(i + 1)));
            }
            const HttpResponse reply = HttpResponse::json(QVariantMap{{"errCode", 0}, {"comments", entries}});
            return hold ? reply.held() : reply;
        });
        // The error text is the switch as well: while deleteText is empty the deletion succeeds,
        // and with a text in it the server refuses and sends that text as the message the screen
        // has to show.
        server().route("GET", QStringLiteral("/dynamic/deleteDynamic"), [this](const HttpRequestRecord &) {
            if (!deleteText.isEmpty())
                return HttpResponse::json(QVariantMap{{"errCode", 6}, {"errMsg", deleteText}});
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"success", true}});
        });

        // The routes that lead to other parts of the app are replaced by recorders. A test can
        // then check which target was asked for without building the screen behind it, and the
        // detail stays on top of the stack.
        FeedbackRoutes::shared().presentReport.install(
            [this](platform::ViewController *, const FeedbackRoutes::ReportTarget &target) { reports.append(target); });
        TeamsRoutes::shared().openApplyTextEditor.install(
            [this](platform::ViewController *, const TeamsRoutes::ApplyTextRequest &request) { applyTexts.append(request); });
        ProfileRoutes::shared().openUserHome.install([this](platform::ViewController *, qint64 uid) { homes.append(uid); });
        // The user may come as null here and is then recorded as 0, so the recorder itself cannot
        // crash and a test would see the odd id.
        ProfileRoutes::shared().openUserHomeWithUser.install([this](platform::ViewController *, const KorvaIMBaseUserInfoPtr &user) { homes.append(user ? user->uid : 0); });
        ShareRoutes::shared().openPostShareList.install(
            [this](platform::ViewController *, const DynamicInfoPtr &post) { shares.append(post ? post->dynamicId : 0); });
        // The log-in question is noted and answered with 0 at once. No box stays open that could
        // cover a later alert, and the size of loginAsked is the number of times a log-in was
        // asked for.
        LoginManager::setYesOrNoPresenter([this](const QString &, const QString &message, std::function<void(int)> done) {
            loginAsked.append(message);
            if (done)
                done(0);
        });
        // Both observations hang on one QObject, which serves as the key: a single removeObserver
        // call in TearDown ends the two of them. The notes are stored as sent, so a test can
        // compare the post in a note with the object the screen shows.
        platform::NotificationCenter::defaultCenter().observe<DidPraisedAndCommentDynamicNote>(
            &observer, [this](const DidPraisedAndCommentDynamicNote &note) { praisedNotes.append(note); });
        platform::NotificationCenter::defaultCenter().observe<DynamicDidDeleteNote>(
            &observer, [this](const DynamicDidDeleteNote &note) { deletedNotes.append(note); });

        showScreenStack();
    }
    // The screens close first, while the routes and the socket they may still use are in place.
    // Then the shared state is put back, since the routes, the notification center, the clock and
    // the login presenter outlive this fixture and would otherwise call into a destroyed test.
    void TearDown() override
    {
        closeScreenStack();
        // Several tests set the clock to a fixed moment to step through delays. It runs again from
        // here, so that later tests in the same process do not wait on a time that stands still.
        platform::Clock::resume();
        platform::NotificationCenter::defaultCenter().removeObserver(&observer);
        // The app's end of the connection is closed before the server object goes at the end of
        // this function. The handler is shared by the whole process, and the next test connects it
        // to a server on a new port.
        KorvaneIMSocketHandle::defaultHandler().closeSocket();
        FeedbackRoutes::shared().presentReport.install({});
        TeamsRoutes::shared().openApplyTextEditor.install({});
        // SetUp does not install this route or openFeedPost below. Tests that call
        // FeedRoutes::install() put the real ones in place, and both are emptied here whether or
        // not that happened.
        FeedRoutes::shared().openPostLikers.install({});
        ProfileRoutes::shared().openUserHome.install({});
        ProfileRoutes::shared().openUserHomeWithUser.install({});
        ShareRoutes::shared().openPostShareList.install({});
        FeedRoutes::shared().openFeedPost.install({});
        LoginManager::setYesOrNoPresenter({});
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
        socket.reset();
    }

    // Pushes without animation and lets the pending events run, so the view is loaded and laid out
    // when the screen is returned. The stack owns a pushed screen from then on: the pointer must
    // not be used after a pop. Screens that a test never pushes are held in a unique_ptr instead.
    DynamicDetailViewController *push(DynamicDetailViewController *screen)
    {
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        return screen;
    }
    // The screen once the post reload and the comment page it asked for have come back.
    bool settled(DynamicDetailViewController *screen, int pages)
    {
        // The number is the total of comment page requests in this test, failed ones included, so
        // a test with several screens passes the earlier count plus one. The count alone would not
        // do, because the server notes a request before its answer is back; the loading flags, the
        // refresh control and the footer have to be at rest too. The footer may be null, as it
        // comes with the first comments.
        return waitUntil([&] {
            return askedPages.size() >= pages && !screen->logic()->isLoadingDynamic()
                   && !screen->logic()->isLoadingComments()
                   && screen->refreshControl()->refreshState() != VBRefreshControl::Refreshing
                   && (!screen->loadMoreControl() || !screen->loadMoreControl()->isLoading());
        });
    }
    static DynamicInfoPtr stored(qint64 id) { return DynamicDataManager::manager()->dynamicInfoWithId(id); }
    // Gives null when nothing is presented and also when the presented screen is something other
    // than an alert. Tests use it both to find the question and to show that none was asked.
    platform::AlertController *shownAlert() const
    {
        return dynamic_cast<platform::AlertController *>(navigation->presentedViewController());
    }
    // Button 1 confirms in the questions of these tests, and 0 is the other button or the single
    // one of a plain notice. The size check keeps the index in range. A failed ASSERT leaves just
    // this helper, so the caller goes on and its own checks follow.
    void answerAlert(int button)
    {
        platform::AlertController *alert = shownAlert();
        ASSERT_TRUE(alert);
        ASSERT_GT(alert->actionButtons().size(), button);
        alert->actionButtons().at(button)->click();
        QApplication::processEvents();
    }
    // The text is added behind what the bar already holds. That keeps the mention which a tap on a
    // comment has put there, so the same helper serves plain comments and replies.
    static void typeAndSend(DynamicDetailViewController *screen, const QString &text)
    {
        InputControl *bar = screen->inputControl();
        bar->setText(bar->text() + text);
        bar->sendText();
        QApplication::processEvents();
    }
    // The comment record of a 2884 request: (comment id, type, content).
    static std::tuple<qint64, qint8, QString> sentComment(const QByteArray &payload)
    {
        // The first eight bytes are skipped, as no test here looks at them. The rest has to be
        // read in the order it was written: the id, one byte for the type, then the text. A
        // missing text reads as an empty one. Type 1 with an empty text is a praise, type 0 a
        // comment.
        KorvaneIMPackageData read(payload.mid(8));
        const qint64 id = read.extractLonglong();
        const qint8 type = qint8(read.extractByte());
        const QString content = read.extractString().value_or(QString());
        return {id, type, content};
    }

    std::unique_ptr<testing_support::LoopbackSocketServer> socket;
    QObject observer;
    // What the next post request gets. It matches the usual opened post in counts and praise flag
    // (3, 0, not praised), so opening that post sends no change note unless a test sets something
    // else.
    QVariantMap postReply = detailServerPost(kDetailPost, 3, 0, false);
    bool postFails = false;
    // Set before a screen is opened to keep its comment page in flight. The test can then act on
    // the cached rows and let the page in with releaseHeld().
    std::atomic<bool> holdComments{false};
    // Comments per page number. A page not listed has size 0 and comes back empty, which ends the
    // list; a test that sets nothing gets a post without comments.
    QMap<int, int> pageSizes;
    QMap<int, int> failingPages;
    QList<int> askedPages;
    QString deleteText;
    // The outcome of the next praise or comment: 0 takes it, another code refuses it with
    // socketText as the reason. The route reads both at each request, so they can change while a
    // screen is open.
    qint32 socketCode = 0;
    QString socketText;
    // The id the server gives to a taken comment. It lies far from the page ids such as 101, so a
    // comment sent by the test cannot be mistaken for one that was loaded.
    qint64 nextCommentId = 9901;
    QList<QByteArray> comments2884;
    qint32 applyCode = 0;
    QString applyText;
    QList<QByteArray> applies;
    QList<FeedbackRoutes::ReportTarget> reports;
    QList<TeamsRoutes::ApplyTextRequest> applyTexts;
    QList<qint64> homes;
    QList<qint64> shares;
    QStringList loginAsked;
    QList<DidPraisedAndCommentDynamicNote> praisedNotes;
    QList<DynamicDidDeleteNote> deletedNotes;
};

} // namespace

// ---- opening

TEST_F(PostDetailTest, PostDetailOpenByAnIdNotStoredShowsNothingUntilThePostArrives)
{
    // An empty first page: the detail ends up without a comment section, and settled() still has
    // one page request to wait for.
    pageSizes = {{1, 0}};
    auto *screen = push(DynamicDetailViewController::initWithDynamicId(kDetailPost));
    EXPECT_EQ(screen->title(), QStringLiteral("动态详情"));
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    EXPECT_FALSE(screen->dynamic());
    EXPECT_EQ(screen->tableView()->numberOfSections(), 0) << "no sections while the post loads";
    EXPECT_EQ(screen->refreshControl()->refreshState(), VBRefreshControl::Refreshing);

    ASSERT_TRUE(settled(screen, 1));
    ASSERT_TRUE(screen->dynamic());
    EXPECT_EQ(screen->dynamic()->dynamicId, kDetailPost);
    // The comment section exists when there are comments, while the head and the likers sections
    // are there for any shown post. Without likers the second section stays but has no rows, as
    // the test of the entries shows.
    EXPECT_EQ(screen->tableView()->numberOfSections(), 2) << "head and likers, no comments";
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2) << "the head and its counts bar";
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 1) << "three likers";
    EXPECT_TRUE(praisedNotes.isEmpty()) << "nothing was shown before: nothing changed for anybody";
    EXPECT_EQ(server().requestsTo(QStringLiteral("/dynamic/reqDynamicInfo")).constFirst().queryValue("dynamicId"),
              QString::number(kDetailPost));
    ASSERT_TRUE(screen->cell());
    // The head cell must draw from the very model the screen holds. With two separate models a
    // later change, such as a praise, would reach one of them and leave the other behind.
    EXPECT_EQ(screen->cell()->cellModel(), screen->dynamicCellModel());

    QApplication::processEvents();
    renderToPng(*navigation->view(), "FeedPages/DynamicDetailViewController-noComments");

    // The likers row opens, through the feed's own route, the likers of the very post shown,
    // titled by its praise count although the store never held it.
    FeedRoutes::install();
    // The post is taken out of the store first. Title and list can then come from nowhere but the
    // object passed along the route, and a route that looked the post up by its id would fail the
    // checks below.
    ASSERT_TRUE(DynamicDataManager::manager()->removeDynamicWithId(kDetailPost));
    screen->didSelectRowAtIndexPath(screen->tableView(), {1, 0});
    QApplication::processEvents();
    auto *likers = dynamic_cast<DynamicZanUsersViewController *>(navigation->topViewController());
    ASSERT_TRUE(likers);
    EXPECT_EQ(likers->dynamicInfo(), screen->dynamic());
    EXPECT_EQ(likers->title(), QStringLiteral("3人赞了"));
    EXPECT_TRUE(likers->hidesBottomBarWhenPushed());
}

// While no post is shown its loading overlay stays at least a second, however fast the post
// comes; a post shown at once needs none.
TEST_F(PostDetailTest, PostDetailTheLoadingOverlayStaysASecondWhenNothingIsShown)
{
    pageSizes = {{1, 0}};
    // The clock stands still from here and moves just by the advance() calls. However long the
    // loopback answer takes in real time, the overlay's second is not used up by it.
    platform::Clock::setNow(QDateTime::currentDateTimeUtc());
    auto *screen = push(DynamicDetailViewController::initWithDynamicId(kDetailPost));
    // A guarded pointer, because the overlay may delete itself when its time is over. The checks
    // accept either end: an object that is gone or one that is hidden.
    QPointer<ProgressHUD> hud = screen->postLoadingHud();
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->isShown());
    ASSERT_TRUE(settled(screen, 1));
    ASSERT_TRUE(screen->dynamic());
    EXPECT_TRUE(hud && hud->isShown()) << "the post came at once, the overlay stays";
    platform::Clock::advance(0.9);
    QApplication::processEvents();
    EXPECT_TRUE(hud && hud->isShown()) << "not before a second";
    // 0.9 and 0.2 make 1.1 seconds, just over the limit, while the check before stood just under
    // it. The deferred deletions are sent by hand, since processEvents() alone does not carry out
    // a deleteLater() asked for at this level.
    platform::Clock::advance(0.2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!hud || !hud->isShown()) << "gone after a second";
    navigation->popToRootViewController(false);
    QApplication::processEvents();

    // Once the post is in the store, the same way of opening finds something to show at once. This
    // second half uses a new screen, after the first has left the stack.
    ASSERT_TRUE(DynamicDataManager::manager()->saveDynamicInfo(detailPost(kDetailPost, 3, 0, false)));
    screen = push(DynamicDetailViewController::initWithDynamicId(kDetailPost));
    EXPECT_EQ(screen->postLoadingHud(), nullptr) << "a stored post shows at once, without the overlay";
}

TEST_F(PostDetailTest, PostDetailOpenEachEntryShowsWhatItKnowsAtOnce)
{
    // Two comments and no likers. The comment section appears while the likers section has no row,
    // so this one post checks that the two do not depend on each other.
    DynamicInfoPtr cached = detailPost(kDetailPost, 0, 2, false);
    cached->comments = {FeedCommentInfo::initWithDictionary(detailServerComment(11, 301, QStringLiteral("好美"))),
                        FeedCommentInfo::initWithDictionary(detailServerComment(12, 302, QStringLiteral("同去")))};
    ASSERT_TRUE(DynamicDataManager::manager()->saveDynamicInfo(cached));
    auto base = std::make_shared<DynamicBaseInfo>();
    base->dynamicId = 7002;
    base->text = QStringLiteral("只有基本字段");
    // Carries nothing but the id. If the screen made a post from these fields instead of using the
    // stored one, the two comments and the third section would be missing.
    auto storedBase = std::make_shared<DynamicBaseInfo>();
    storedBase->dynamicId = kDetailPost;
    const DynamicInfoPtr object = detailPost(7003, 0, 0, false);

    struct Case
    {
        const char *why;
        std::function<DynamicDetailViewController *()> make;
        // The id the screen was opened with, as opposed to the id of the post it shows. An opening
        // by object leaves the first at 0 while the second is 7003, so code that needs the post's
        // id cannot count on dynamicId() in that case.
        qint64 dynamicId;
        qint64 shownId;
        int sections;
        int comments;
    };
    const Case cases[] = {
        {"a stored id: the stored post and its comments",
         [] { return DynamicDetailViewController::initWithDynamicId(kDetailPost); }, kDetailPost, kDetailPost, 3, 2},
        {"base fields of a stored post: the stored one",
         [&] { return DynamicDetailViewController::initWithDynamicBaseInfo(storedBase); }, kDetailPost, kDetailPost, 3, 2},
        {"base fields not stored: a post made from them",
         [&] { return DynamicDetailViewController::initWithDynamicBaseInfo(base); }, 7002, 7002, 2, 0},
        {"an object without likers or comments: two sections, no liker row",
         [&] { return DynamicDetailViewController::initWithDynamicInfo(object); }, 0, 7003, 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The screen is not pushed, so the test owns it, and the unique_ptr removes it at the end
        // of the round. No events run between the making and the checks, so what they see is what
        // the screen knew before an answer could come in.
        std::unique_ptr<DynamicDetailViewController> screen(c.make());
        screen->loadViewIfNeeded();
        EXPECT_EQ(screen->dynamicId(), c.dynamicId);
        ASSERT_TRUE(screen->dynamic());
        EXPECT_EQ(screen->dynamic()->dynamicId, c.shownId);
        EXPECT_EQ(screen->dynamicComments().size(), c.comments);
        EXPECT_EQ(screen->numberOfSectionsInTableView(screen->tableView()), c.sections);
        EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 1), 0);
        EXPECT_EQ(bool(screen->loadMoreControl()), c.comments > 0) << "the footer comes with the first comments";
        if (c.comments > 0) {
            // The section has one row more than there are comments: row 0 is the title. Two
            // comments give 3 rows, and the comment at place n is in row n + 1.
            EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 2), c.comments + 1) << "title row and comments";
        }
    }
    std::unique_ptr<DynamicDetailViewController> shared(DynamicDetailViewController::initWithDynamicInfo(object));
    // Compares the pointers, not the contents. The detail works on the opener's object, so a
    // change made in one is seen in the other until a reload puts a new post in place.
    EXPECT_EQ(shared->dynamic(), object) << "the opener's object itself";
}

// ---- comment pages

TEST_F(PostDetailTest, PostDetailCommentsComeInPagesOfTenAndAFailedPageIsAskedAgain)
{
    // The answer repeats the counts of the opened post, 3 praises and 20 comments. The pages hold
    // 10, 10 and 0 entries, and page 2 fails the first time it is asked for.
    postReply = detailServerPost(kDetailPost, 3, 20, false);
    pageSizes = {{1, 10}, {2, 10}, {3, 0}};
    failingPages = {{2, 1}};
    auto *screen = push(DynamicDetailViewController::initWithDynamicInfo(detailPost(kDetailPost, 3, 20, false)));
    ASSERT_TRUE(settled(screen, 1));
    // The server counts the ask before its answer reaches the screen.
    ASSERT_TRUE(waitUntil([&] { return screen->dynamicComments().size() == 10; }));
    ASSERT_TRUE(screen->loadMoreControl()) << "the first comments bring the footer";
    EXPECT_FALSE(screen->loadMoreControl()->isLoadedAll()) << "a full page leaves more to load";
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(2), 11);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 1) << "the likers row";
    EXPECT_EQ(screen->inputControl()->buttonForOption(InputControl::Praise)->titleForState(0), QStringLiteral("3"));
    QApplication::processEvents();
    renderToPng(*navigation->view(), "FeedPages/DynamicDetailViewController");

    // The footer's trigger is called directly, as if the user had scrolled to the end. It is the
    // second request of the test, and it is the one that fails.
    screen->korvaneLoadMoreControlDidTriggerLoadMore(screen->loadMoreControl());
    ASSERT_TRUE(settled(screen, 2));
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(QStringLiteral("评论加载失败")); }));
    EXPECT_EQ(screen->dynamicComments().size(), 10) << "the list is kept";
    EXPECT_FALSE(screen->loadMoreControl()->isLoadedAll());
    // The page number moves on when a page has arrived, not when it is asked for. If a failure
    // moved it on, the next trigger would ask for page 3 and comments 201 to 210 would be missing
    // from the list.
    EXPECT_EQ(screen->logic()->currentPage(), 1) << "the failed page is not counted as read";

    screen->korvaneLoadMoreControlDidTriggerLoadMore(screen->loadMoreControl());
    ASSERT_TRUE(settled(screen, 3));
    ASSERT_TRUE(waitUntil([&] { return screen->dynamicComments().size() == 20; }));
    // Place 10 is the eleventh comment, so the second page was added behind the ten that were
    // there. A replaced or reordered list would have another id in this place.
    EXPECT_EQ(screen->dynamicComments().at(10)->commentId, 201) << "the second page below the first";

    screen->korvaneLoadMoreControlDidTriggerLoadMore(screen->loadMoreControl());
    ASSERT_TRUE(settled(screen, 4));
    ASSERT_TRUE(waitUntil([&] { return screen->loadMoreControl()->isLoadedAll(); })) << "an empty page ends the list";
    EXPECT_EQ(screen->dynamicComments().size(), 20);
    // The full course of requests: page 1, page 2 failing, page 2 again, then the empty page 3.
    // The message checks above cannot show a request too many; this list can.
    EXPECT_EQ(askedPages, (QList<int>{1, 2, 2, 3}));

    // A refresh starts at page 1 again and replaces the list.
    pageSizes = {{1, 3}};
    // The fifth request. Page 1 now has three entries, and a count of exactly 3 shows that the old
    // twenty were dropped and not added to.
    screen->refreshControlDidTriggerRefresh(screen->refreshControl());
    ASSERT_TRUE(settled(screen, 5));
    ASSERT_TRUE(waitUntil([&] { return screen->dynamicComments().size() == 3; }));
    EXPECT_EQ(askedPages.last(), 1);
}

// ---- praise

TEST_F(PostDetailTest, PostDetailPraiseTellsOtherScreensAndFollowsTheServersAnswer)
{
    // One way the server can answer a praise and what must follow on the screen. The post starts
    // unpraised with 3 praises in each case. The notes field counts the notifications, withComment
    // says whether the note carries the new praise record, and an empty message means that nothing
    // is shown.
    struct Case
    {
        const char *why;
        qint32 code;
        QString text;
        bool praised;
        qint64 zanNum;
        int notes;
        bool withComment;
        QString message;
    };
    // A taken praise raises the count from 3 to 4. When the server says the user has praised
    // before, the flag is set but the count stays at 3, as that praise is already in it. A refusal
    // leaves both as they were and sends no note.
    const Case cases[] = {
        {"taken: praised, one more, the notification with the new praise", 0, {}, true, 4, 1, true, {}},
        {"already praised on the server: praised, shown as told", DynamicPostActions::kAlreadyPraisedCode,
         QStringLiteral("您已经赞过了"), true, 3, 1, false, QStringLiteral("您已经赞过了")},
        {"refused: nothing changes", 5, QStringLiteral("点赞失败"), false, 3, 0, false, QStringLiteral("点赞失败")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        praisedNotes.clear();
        comments2884.clear();
        socketCode = c.code;
        socketText = c.text;
        const DynamicInfoPtr stored0 = detailPost(kDetailPost, 3, 0, false);
        ASSERT_TRUE(DynamicDataManager::manager()->saveDynamicInfo(stored0));
        // The requests of the earlier rounds are still in askedPages, so the wait is for one more
        // than there were. A plain 1 would already be met in the second round.
        const int before = int(askedPages.size());
        auto *screen = push(DynamicDetailViewController::initWithDynamicId(kDetailPost));
        ASSERT_TRUE(settled(screen, before + 1));
        // Cleared again after the opening, so the count checked below belongs to the praise alone.
        praisedNotes.clear();
        // Another screen's copy of the same post, a different object.
        const DynamicInfoPtr listCopy = detailPost(kDetailPost, 3, 0, false);

        ProgressButton *praise = screen->inputControl()->buttonForOption(InputControl::Praise);
        ASSERT_TRUE(praise);
        EXPECT_EQ(praise->titleForState(0), QStringLiteral("3"));
        praise->click();
        // The button shows progress while the request is out. Its end is the sign that the answer
        // has been handled, on success and on failure alike.
        ASSERT_TRUE(waitUntil([&] { return !praise->inProgress(); }));
        ASSERT_EQ(comments2884.size(), 1);
        const auto [commentId, type, content] = sentComment(comments2884.constFirst());
        // In a praise the id field names the post. In a reply the same field names the comment
        // that is answered, so the two uses must not be mixed up.
        EXPECT_EQ(commentId, kDetailPost) << "the detail praises with the post's id";
        EXPECT_EQ(type, 1);
        EXPECT_TRUE(content.isEmpty());

        const DynamicInfoPtr post = screen->dynamic();
        EXPECT_EQ(post->extInfo->isZan, c.praised);
        EXPECT_EQ(post->extInfo->zanNum, c.zanNum);
        EXPECT_EQ(praise->titleForState(0), QString::number(c.zanNum));
        ASSERT_EQ(praisedNotes.size(), c.notes);
        if (c.notes) {
            const DidPraisedAndCommentDynamicNote &note = praisedNotes.constFirst();
            ASSERT_TRUE(note.post);
            // The note carries the screen's own object with the new count already in it. A
            // receiver reads the final numbers from it and need not add one itself.
            EXPECT_EQ(note.post, post);
            EXPECT_EQ(bool(note.comment), c.withComment);
            // The call must report that the note applied to the copy. The copy then takes over the
            // flag and the count: 4 after a taken praise and 3 when the server knew of it already.
            ASSERT_TRUE(DynamicPostActions::mergePraised(*listCopy, note));
            EXPECT_TRUE(listCopy->extInfo->isZan) << "the other screen's copy follows";
            EXPECT_EQ(listCopy->extInfo->zanNum, c.zanNum);
            ASSERT_FALSE(post->zanUsers.isEmpty());
            EXPECT_EQ(post->zanUsers.last()->uid, kMe) << "the logged-in user joins the likers, last";
        }
        if (c.message.isEmpty())
            EXPECT_TRUE(shownMessages(screen->view()).isEmpty());
        else
            EXPECT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(c.message); }));
        EXPECT_FALSE(stored(kDetailPost)->extInfo->isZan) << "a praise does not touch the stored copy";

        // Once praised, the button does nothing more.
        comments2884.clear();
        // A praise is not taken back by a second press. The events run before the check, so a
        // request sent by mistake would have had a chance to leave.
        if (c.praised) {
            praise->click();
            QApplication::processEvents();
            EXPECT_TRUE(comments2884.isEmpty());
        }
        navigation->popToRootViewController(false);
        QApplication::processEvents();
    }
}

TEST_F(PostDetailTest, PostDetailPraiseIsRefusedForAQueuedPostAndWithoutALogin)
{
    // A post without an id is what the screen takes for one still in the publishing queue. It has
    // no server record that a praise or a comment could name, so each attempt ends in a notice.
    auto queued = std::make_shared<DynamicInfo>();
    queued->text = QStringLiteral("还在发布中");
    auto *screen = push(DynamicDetailViewController::initWithDynamicInfo(queued));
    screen->dynamicZanButtonDidPressed();
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->message(), QStringLiteral("未发布成功的动态无法点赞，请稍候再试"));
    // The first notice is closed before the next step. Otherwise shownAlert() would still find it,
    // and the second check would read the wrong text or nothing new could be presented.
    answerAlert(0);
    EXPECT_FALSE(screen->inputControlShouldInput(screen->inputControl()));
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->message(), QStringLiteral("未发布成功的动态无法评论，请稍候再试"));
    answerAlert(0);
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/dynamic/reqDynamicInfo")).isEmpty()) << "nothing asked for it";
    navigation->popToRootViewController(false);

    // The log-in is taken away after the first screen is gone. The second post is published and
    // fit to be praised, so the missing log-in is the single reason left for nothing being sent.
    AccountManager::setHasLoggedIn(false);
    auto *other = push(DynamicDetailViewController::initWithDynamicInfo(detailPost(kDetailPost, 3, 0, false)));
    other->dynamicZanButtonDidPressed();
    EXPECT_EQ(loginAsked.size(), 1);
    EXPECT_TRUE(comments2884.isEmpty());
}

// ---- comments

TEST_F(PostDetailTest, PostDetailACommentRefusedByTheSocketStaysInTheBar)
{
    // The post is stored and opened with one cached comment, and the answer agrees with its count
    // of 1. The loaded page brings one comment too, so the list has one entry before anything is
    // sent.
    DynamicInfoPtr post = detailPost(kDetailPost, 0, 1, false);
    post->comments = {FeedCommentInfo::initWithDictionary(detailServerComment(11, 301, QStringLiteral("好美")))};
    ASSERT_TRUE(DynamicDataManager::manager()->saveDynamicInfo(post));
    postReply = detailServerPost(kDetailPost, 0, 1, false);
    pageSizes = {{1, 1}};
    auto *screen = push(DynamicDetailViewController::initWithDynamicInfo(post));
    ASSERT_TRUE(settled(screen, 1));
    praisedNotes.clear();

    socketCode = 5;
    socketText = QStringLiteral("评论太频繁");
    typeAndSend(screen, QStringLiteral("我也想去"));
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(socketText); }));
    ASSERT_EQ(comments2884.size(), 1);
    EXPECT_EQ(std::get<2>(sentComment(comments2884.constFirst())), QStringLiteral("我也想去"));
    // The bar gets its text back when the refusal arrives, not at the moment of sending, hence the
    // wait. The user can send it once more without typing it again.
    ASSERT_TRUE(waitUntil([&] { return screen->inputControl()->text() == QStringLiteral("我也想去"); }))
        << "the text comes back to the bar";
    EXPECT_EQ(screen->dynamic()->extInfo->commentNum, 1);
    EXPECT_TRUE(praisedNotes.isEmpty());

    socketCode = 0;
    socketText.clear();
    // Sends what the bar holds, with nothing typed in between. This shows that the returned text
    // is a complete comment and not just something drawn in the field.
    screen->inputControl()->sendText();
    // Both ends are waited for: the second request at the server and the second entry in the list.
    // After the request alone, the answer with the new id might not have reached the screen yet.
    ASSERT_TRUE(waitUntil([&] { return comments2884.size() == 2 && screen->dynamicComments().size() == 2; }));
    EXPECT_EQ(screen->dynamic()->extInfo->commentNum, 2);
    EXPECT_EQ(screen->dynamicComments().constFirst()->commentId, nextCommentId) << "the new comment first";
    EXPECT_EQ(screen->logic()->commentTitle(), QStringLiteral("评论（2）"));
    EXPECT_TRUE(screen->inputControl()->text().isEmpty());
    // Exactly one note for two attempts, as the refused one was silent. It carries the post and
    // the new comment, so other screens can add the comment without a reload.
    ASSERT_EQ(praisedNotes.size(), 1);
    const DidPraisedAndCommentDynamicNote &note = praisedNotes.constFirst();
    ASSERT_TRUE(note.post && note.comment);
    EXPECT_EQ(note.comment->commentId, nextCommentId);
    const DynamicInfoPtr kept = stored(kDetailPost);
    ASSERT_TRUE(kept);
    ASSERT_FALSE(kept->comments.isEmpty());
    EXPECT_EQ(kept->comments.constFirst()->commentId, nextCommentId) << "the stored copy holds the new comment";
    EXPECT_EQ(kept->extInfo->commentNum, 2);
}

TEST_F(PostDetailTest, PostDetailAReplyNeedsTextBehindTheMention)
{
    DynamicInfoPtr post = detailPost(kDetailPost, 0, 1, false);
    post->comments = {FeedCommentInfo::initWithDictionary(detailServerComment(11, 301, QStringLiteral("好美")))};
    postReply = detailServerPost(kDetailPost, 0, 1, false);
    pageSizes = {{1, 1}};
    auto *screen = push(DynamicDetailViewController::initWithDynamicInfo(post));
    ASSERT_TRUE(settled(screen, 1));
    // The server has counted the page; its comments replace the shown one when it arrives.
    ASSERT_TRUE(waitUntil([&] {
        const KRCommentModelPtr first = screen->logic()->commentForRow(1);
        return first && first->commentId == 101;
    }));

    EXPECT_TRUE(screen->inputControl()->textView()->attributedPlaceHolder().contains(QStringLiteral("说点什么呢")));
    // Section 2, row 1 is the first comment below the title row. The tap turns the bar to a reply:
    // it remembers the comment, changes the placeholder and puts the author's mention into the
    // text.
    screen->didSelectRowAtIndexPath(screen->tableView(), {2, 1});
    EXPECT_TRUE(screen->inputControl()->textView()->attributedPlaceHolder().isEmpty()) << "the reply's own placeholder";
    const KRCommentModelPtr replied = screen->selectCommentInfo();
    ASSERT_TRUE(replied);
    EXPECT_EQ(replied->commentId, 101);
    EXPECT_EQ(screen->inputControl()->textView()->placeHolder(),
              QStringLiteral("%1:%2").arg(KRLocalizedString(QStringLiteral("reply")), replied->nickName));
    EXPECT_TRUE(screen->inputControl()->text().contains(replied->userInfo->displayName()));

    // The mention as the tap left it is kept aside, because the spaces typed next and the refused
    // sending change the bar. It is put back for the real reply.
    const QString onlyMention = screen->inputControl()->text();
    typeAndSend(screen, QStringLiteral("   "));
    EXPECT_TRUE(waitUntil([&] {
        return shownMessages(screen->view()).contains(KRLocalizedString(QStringLiteral("can_not_send_null_message")));
    }));
    // The text is not empty as a string, as it holds the mention and three spaces. The check has
    // to look behind the mention, otherwise a reply without content would be sent.
    EXPECT_TRUE(comments2884.isEmpty()) << "nothing but the mention is not sent";

    // The state of a reply has three parts: the visible text, the mentioned user and the id of the
    // comment. All three are set again here, so the second half does not depend on what the
    // refused sending left behind.
    screen->inputControl()->setText(onlyMention);
    screen->inputControl()->setAtUser(replied->userInfo);
    screen->inputControl()->setRespondId(replied->commentId);
    typeAndSend(screen, QStringLiteral("几点出发？"));
    ASSERT_TRUE(waitUntil([&] { return comments2884.size() == 1; }));
    const auto [commentId, type, content] = sentComment(comments2884.constFirst());
    EXPECT_EQ(commentId, 101) << "a reply names the replied comment";
    EXPECT_EQ(type, 0);
    // What the user sees as a name goes out as markup with the uid in it. Comment 101 is by user
    // 300, so the content starts with "<@>300_" and ends with the typed question.
    EXPECT_TRUE(content.startsWith(QStringLiteral("<@>%1_").arg(replied->userInfo->uid))) << "the markup is sent";
    EXPECT_TRUE(content.endsWith(QStringLiteral("几点出发？")));
}

// ---- reloads

TEST_F(PostDetailTest, PostDetailAReloadTellsOthersOnlyWhenTheCountsChanged)
{
    // What the server reports after a post was opened with 3 praises, no comments and no praise by
    // the user. Each of the last three cases changes one of these values, so each value is shown
    // to be enough for a note by itself.
    struct Case
    {
        const char *why;
        qint64 zanNum, commentNum;
        bool isZan;
        bool notes;
    };
    const Case cases[] = {
        {"all unchanged: nothing", 3, 0, false, false},
        {"praised elsewhere", 3, 0, true, true},
        {"one more praise", 4, 0, false, true},
        {"one more comment", 3, 1, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        postReply = detailServerPost(kDetailPost, c.zanNum, c.commentNum, c.isZan);
        praisedNotes.clear();
        const int before = int(askedPages.size());
        auto *screen = push(DynamicDetailViewController::initWithDynamicInfo(detailPost(kDetailPost, 3, 0, false)));
        ASSERT_TRUE(settled(screen, before + 1));
        // In the cases that keep 3 praises this holds from the start, and the wait for the settled
        // screen before it is the one that counts. In the case with 4 it makes sure the reloaded
        // post is in place.
        ASSERT_TRUE(waitUntil([&] { return screen->dynamic()->extInfo->zanNum == c.zanNum; }));
        ASSERT_EQ(praisedNotes.size(), c.notes ? 1 : 0);
        if (c.notes) {
            const DidPraisedAndCommentDynamicNote &note = praisedNotes.constFirst();
            ASSERT_TRUE(note.post);
            // The missing comment is how a receiver tells a reload from a praise or comment just
            // sent: it has counts to take over but nothing to add to a list.
            EXPECT_FALSE(note.comment) << "a reload has no new comment";
            EXPECT_EQ(note.post->extInfo->commentNum, c.commentNum);
        }
        navigation->popToRootViewController(false);
        QApplication::processEvents();
    }
}

TEST_F(PostDetailTest, PostDetailAFailedReloadClosesOnlyAnEmptyScreen)
{
    postFails = true;
    // With the clock standing still, the two seconds before an empty screen closes are counted by
    // the advance() calls alone, and slow answers cannot close it early.
    platform::Clock::setNow(QDateTime::currentDateTimeUtc());
    struct Case
    {
        const char *why;
        bool cached;
        bool stays;
    };
    const Case cases[] = {
        {"a cached post stays readable", true, true},
        {"nothing to show: the screen goes 2 s later", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The store is emptied for the post in each round, so the copy saved for the first case
        // cannot give the second one something to show.
        EXPECT_TRUE(DynamicDataManager::manager()->removeDynamicWithId(kDetailPost));
        if (c.cached) {
            ASSERT_TRUE(DynamicDataManager::manager()->saveDynamicInfo(detailPost(kDetailPost, 3, 0, false)));
        }
        const int asked = int(server().requestsTo(QStringLiteral("/dynamic/reqDynamicInfo")).size());
        auto *screen = push(DynamicDetailViewController::initWithDynamicId(kDetailPost));
        QPointer<DynamicDetailViewController> held(screen);
        // Two conditions: a new post request has reached the server, and its error text is shown.
        // The delay for closing starts with the failure, so moving the clock sooner would use up
        // time before it began.
        ASSERT_TRUE(waitUntil([&] {
            return server().requestsTo(QStringLiteral("/dynamic/reqDynamicInfo")).size() > asked
                   && shownMessages(screen->view()).contains(QStringLiteral("动态不存在"));
        }));
        platform::Clock::advance(1.9);
        QApplication::processEvents();
        EXPECT_EQ(navigation->topViewController(), screen) << "not before 2 s";
        // 1.9 and 0.2 make 2.1 seconds, so the limit of 2 falls between the two checks. The cached
        // case passes the same steps and must still be on top.
        platform::Clock::advance(0.2);
        QApplication::processEvents();
        EXPECT_EQ(navigation->topViewController() == screen, c.stays);
        navigation->popToRootViewController(false);
        QApplication::processEvents();
    }
}

// ---- the "more" menu, deleting and reporting

TEST_F(PostDetailTest, PostDetailTheMenuOffersDeleteForOwnPostsOnly)
{
    // The author decides on the delete entry. A creator whose uid is 0 is treated like the user,
    // so a post without a known creator can be deleted as well; queued posts depend on this.
    struct Case
    {
        const char *why;
        qint64 author;
        QStringList titles;
    };
    const Case cases[] = {
        {"another user's post", kDetailAuthor, {QStringLiteral("分享"), QStringLiteral("举报")}},
        {"the user's own post", kMe, {QStringLiteral("分享"), QStringLiteral("举报"), QStringLiteral("删除")}},
        {"a creator without uid", 0, {QStringLiteral("分享"), QStringLiteral("举报"), QStringLiteral("删除")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The entries are worked out from the post alone: the screen is neither pushed nor is its
        // view loaded here.
        std::unique_ptr<DynamicDetailViewController> screen(
            DynamicDetailViewController::initWithDynamicInfo(detailPost(kDetailPost, 0, 0, false, c.author)));
        QStringList titles;
        for (const FloatingMenuItem &item : screen->floatingMenuItems())
            titles << item.title;
        EXPECT_EQ(titles, c.titles);
    }

    // The menu opens under the bar button; share and report act on the post shown.
    auto *screen = push(DynamicDetailViewController::initWithDynamicInfo(detailPost(kDetailPost, 0, 0, false)));
    screen->rightBarButtonClick();
    QApplication::processEvents();
    ASSERT_TRUE(screen->floatingMenu());
    EXPECT_EQ(screen->floatingMenu()->menuItems().size(), 2);
    QApplication::processEvents();
    renderToPng(*window, "FeedPages/DynamicDetailViewController-menu");
    screen->floatingMenu()->didSelectRowAtIndexPath(screen->floatingMenu()->tableView(), {0, 0});
    QApplication::processEvents();
    EXPECT_EQ(shares, QList<qint64>{kDetailPost});
    // The position in the menu is what selects the action: 0 shares, 1 reports and 2 deletes. The
    // delete entry comes last, so the first two keep their places whether it is there or not.
    screen->didSelecteIndex(nullptr, 1);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.constFirst().userId, kDetailAuthor);
    EXPECT_EQ(reports.constFirst().targetId, kDetailPost);
    // Reports of a post carry type 21 and reports of a comment type 52. The receiver needs it,
    // because the target id can name either.
    EXPECT_EQ(reports.constFirst().targetType, 21u);
}

// The menu's share leads through the post's share list to the micro-blog's web page, which
// fetches the post's first picture by its address.
TEST_F(PostDetailTest, PostDetailSharingCarriesThePostsPictureToTheMicroBlogPage)
{
    ShareRoutes::install(); // the real share list in place of the recording one
    QList<QUrl> pages;
    // Opening a web page is caught here and answered with true, so no browser starts and the
    // address can be read. The lambda refers to the local list, and the opener is therefore taken
    // out again on the last line of the test.
    platform::Application::sharedApplication().setExternalURLOpener([&](const QUrl &url) {
        pages << url;
        return true;
    });
    QVariantMap withPicture = detailServerPost(kDetailPost, 0, 0, false);
    // The value taken out of the map is a copy. The changed base fields have to be inserted again
    // below, or the post would go on without its picture.
    QVariantMap base = withPicture.value(QStringLiteral("baseInfo")).toMap();
    base.insert(QStringLiteral("files"), QVariantList{QVariantMap{{"fileId", 6161}, {"fileType", 0}}});
    withPicture.insert(QStringLiteral("baseInfo"), base);
    // The reload must bring the picture too. With the default answer the post shown after settling
    // would have no files, and there would be no picture address to share.
    postReply = withPicture;
    pageSizes = {{1, 0}};
    auto *screen = push(DynamicDetailViewController::initWithDynamicInfo(DynamicInfo::initWithDictionary(withPicture)));
    ASSERT_TRUE(settled(screen, 1));
    screen->rightBarButtonClick();
    QApplication::processEvents();
    ASSERT_TRUE(screen->floatingMenu());
    screen->floatingMenu()->didSelectRowAtIndexPath(screen->floatingMenu()->tableView(), {0, 0}); // 分享
    QApplication::processEvents();
    auto *list = dynamic_cast<DynamicSharelistViewController *>(navigation->topViewController());
    ASSERT_TRUE(list);
    list->loadViewIfNeeded();
    QApplication::processEvents();
    const QList<AKTableViewCellDataPtr> rows = list->sharePlatforms();
    // The row is found by its title, as its place depends on which platforms are listed. The -1
    // stays when the title is missing, and the check below ends the test before a wrong row is
    // pressed.
    int sina = -1;
    for (int row = 0; row < rows.size(); ++row)
        if (rows.at(row)->titleText == QStringLiteral("新浪微博"))
            sina = row;
    ASSERT_GE(sina, 0);
    list->didSelectRowAtIndexPath(list->tableView(), {0, sina});
    ASSERT_TRUE(waitUntil([&] { return !pages.isEmpty(); }));
    EXPECT_EQ(pages.first().host(), QStringLiteral("service.weibo.com"));
    // The picture address is itself a link and sits encoded inside the query. It is fully decoded
    // before the comparison, else its reserved characters would differ from the plain address.
    EXPECT_EQ(QUrlQuery(pages.first()).queryItemValue(QStringLiteral("pic"), QUrl::FullyDecoded),
              NSParameterHelper::urlForFileID(6161, 92));
    platform::Application::sharedApplication().setExternalURLOpener({});
}

TEST_F(PostDetailTest, PostDetailThePublishedPostsCountsBarPraisesCommentsAndShares)
{
    // A queued post has no bar: it can be neither praised nor shared yet.
    std::unique_ptr<DynamicDetailViewController> queued(
        DynamicDetailViewController::initWithDynamicInfo(detailPost(0, 0, 0, false)));
    // An id of 0 leaves the head as the single row of the section. A published post has the counts
    // bar in row 1 as well.
    EXPECT_EQ(queued->numberOfRowsInSection(nullptr, 0), 1);

    auto *screen = push(DynamicDetailViewController::initWithDynamicInfo(detailPost(kDetailPost, 2, 0, false)));
    ASSERT_TRUE(settled(screen, 1));
    ASSERT_EQ(screen->numberOfRowsInSection(screen->tableView(), 0), 2);
    auto *bar = qobject_cast<DynamicViewerCountCell *>(
        screen->cellForRowAtIndexPath(screen->tableView(), platform::IndexPath{0, 1}));
    ASSERT_TRUE(bar);
    EXPECT_EQ(screen->heightForRowAtIndexPath(screen->tableView(), platform::IndexPath{0, 1}), 40);

    bar->shareBtn()->click();
    QApplication::processEvents();
    EXPECT_EQ(shares, QList<qint64>{kDetailPost});

    // A reply to a comment gives way to a plain comment on the post.
    pageSizes[1] = 2;
    screen->refreshControlDidTriggerRefresh(screen->refreshControl());
    ASSERT_TRUE(settled(screen, 2));
    ASSERT_TRUE(waitUntil([&] { return screen->dynamicComments().size() == 2; }));
    screen->didSelectRowAtIndexPath(screen->tableView(), platform::IndexPath{2, 1});
    EXPECT_EQ(screen->inputControl()->respondId(), 101);
    // The cell is fetched anew, as the refresh may have rebuilt the table and the earlier pointer
    // could belong to a cell no longer shown.
    bar = qobject_cast<DynamicViewerCountCell *>(
        screen->cellForRowAtIndexPath(screen->tableView(), platform::IndexPath{0, 1}));
    ASSERT_TRUE(bar);
    // The bar's comment button means a comment on the post itself. It has to clear both the reply
    // id and the mention; if 101 stayed behind, the next text would go out as a reply to that
    // comment.
    bar->commentBtn()->click();
    QApplication::processEvents();
    EXPECT_EQ(screen->inputControl()->respondId(), 0);
    EXPECT_TRUE(screen->inputControl()->text().isEmpty()) << "the reply's mention is gone";

    bar->praiseBtn()->click();
    ASSERT_TRUE(waitUntil([&] { return comments2884.size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return screen->dynamic()->extInfo->isZan; }));
    // The post was opened with 2 praises, but the default answer has 3, and the reload put that in
    // place. The praise makes it 4; a result of 3 would mean that the opened object had been
    // counted up instead.
    EXPECT_EQ(screen->dynamic()->extInfo->zanNum, 4) << "the reloaded post's three and this one";
    // Asked for again after the praise: the earlier cell was filled before it, and what matters is
    // how the table draws the row now.
    auto *redrawn = qobject_cast<DynamicViewerCountCell *>(
        screen->cellForRowAtIndexPath(screen->tableView(), platform::IndexPath{0, 1}));
    ASSERT_TRUE(redrawn);
    EXPECT_TRUE(redrawn->praiseBtn()->isSelected()) << "the bar shows the praise";
}

TEST_F(PostDetailTest, PostDetailDeletingAQueuedOrPublishedPostEndsTheScreen)
{
    // A queued post leaves the queue without the server.
    auto queued = std::make_shared<DynamicInfo>();
    queued->text = QStringLiteral("还在发布中");
    auto *screen = push(DynamicDetailViewController::initWithDynamicInfo(queued));
    // The made-up post has no creator, yet the delete entry is there. That makes index 2 valid in
    // the step below.
    ASSERT_EQ(screen->floatingMenuItems().size(), 3);
    screen->didSelecteIndex(nullptr, 0);
    EXPECT_TRUE(shares.isEmpty()) << "a queued post is not shared";
    screen->didSelecteIndex(nullptr, 2);
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->message(), QStringLiteral("确定删除吗？"));
    answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == root; }));
    ASSERT_EQ(deletedNotes.size(), 1);
    // A queued post has no id that a receiver could look for, so the note carries the object
    // itself. For a published post the note carries the id, as the end of this test checks.
    EXPECT_EQ(deletedNotes.constFirst().unpublished, queued) << "announced with the post itself";
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/dynamic/deleteDynamic")).isEmpty());

    // A queued post whose task the queue cannot let go of (its file cannot be written) would be
    // published later: the screen says so and stays.
    QXDynamicIssueManager &queue = QXDynamicIssueManager::shareDynamicIssueManager();
    auto kept = std::make_shared<DynamicInfo>();
    kept->text = QStringLiteral("删不掉的");
    const QXDynamicIssueTaskPtr task = queue.issueNewDynamic(kept);
    ASSERT_TRUE(task);
    // The task is left to fail first, so that it rests in the queue. While it was still working,
    // its own changes to the queue could mix with the removal that is tested here.
    ASSERT_TRUE(waitUntil([&] { return task->issueState() == QXDynamicIssueTask::Failed; }));
    deletedNotes.clear();
    screen = push(DynamicDetailViewController::initWithDynamicInfo(kept));
    {
        // The queue saves its tasks to a file in this folder. The folder is moved away and a plain
        // file takes its name, so the archive cannot be written and the removal cannot be made
        // lasting.
        const QString folder = QFileInfo(QXDynamicIssueManager::archivePath()).absolutePath();
        ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".kept")));
        QFile plain(folder);
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly)) << "a file where the queue's folder was";
        screen->didSelecteIndex(nullptr, 2);
        answerAlert(1);
        QApplication::processEvents();
        // The folder is put back before the checks, so a failing check does not leave the queue
        // without its archive for what follows.
        QFile::remove(folder);
        ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".kept"), folder));
    }
    EXPECT_TRUE(shownMessages(screen->view()).contains(QStringLiteral("删除失败")));
    EXPECT_FALSE(shownMessages(screen->view()).contains(QStringLiteral("删除成功")));
    EXPECT_EQ(navigation->topViewController(), screen) << "the post is still queued";
    EXPECT_TRUE(deletedNotes.isEmpty());
    // The same task object must still be in the queue. A removal undone by queueing the post anew
    // would give another one.
    EXPECT_EQ(queue.taskByDynamic(kept), task);
    screen->didSelecteIndex(nullptr, 2);
    answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == root; })) << "with room it goes";
    EXPECT_FALSE(queue.taskByDynamic(kept));

    // A refused deletion keeps the screen; a taken one announces the id and pops.
    deletedNotes.clear();
    deleteText = QStringLiteral("无权删除");
    // The reload replaces the shown post, so the answer has to name the user as author too. With
    // the default author the post would turn into somebody else's, and the delete entry would be
    // gone.
    postReply = detailServerPost(kDetailPost, 0, 0, false, kMe);
    screen = push(DynamicDetailViewController::initWithDynamicInfo(detailPost(kDetailPost, 0, 0, false, kMe)));
    ASSERT_TRUE(settled(screen, 1));
    screen->didSelecteIndex(nullptr, 2);
    answerAlert(1);
    // The message is the server's own text. The same screen is used for the second attempt below,
    // which shows that a refusal leaves it fit to try again.
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(deleteText); }));
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_TRUE(deletedNotes.isEmpty());

    deleteText.clear();
    screen->didSelecteIndex(nullptr, 2);
    answerAlert(1);
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == root; }));
    ASSERT_FALSE(deletedNotes.isEmpty());
    EXPECT_EQ(deletedNotes.constFirst().dynamicId, kDetailPost);

    // The root of a stack of its own: "删除成功", and the stack goes 1 s later.
    platform::Clock::setNow(QDateTime::currentDateTimeUtc());
    // A new id, 7002, as the previous post has just been deleted. The screen is the root of its
    // own navigation controller, so there is nothing below it to pop back to and it has to close
    // the whole presented stack.
    screen = DynamicDetailViewController::initWithDynamicInfo(detailPost(kDetailPost + 1, 0, 0, false, kMe));
    postReply = detailServerPost(kDetailPost + 1, 0, 0, false, kMe);
    auto *own = new platform::NavigationController(screen);
    root->presentViewController(own, false);
    QApplication::processEvents();
    screen->didSelecteIndex(nullptr, 2);
    platform::AlertController *question = nullptr;
    // The question may be presented by the detail or by the controller around it, and the first
    // alert found is taken. answerAlert() is no help here, as it looks at the main stack alone.
    const QList<platform::ViewController *> presenters{screen, own};
    for (platform::ViewController *under : presenters) {
        if (!question)
            question = dynamic_cast<platform::AlertController *>(under->presentedViewController());
    }
    ASSERT_TRUE(question);
    question->actionButtons().at(1)->click();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(QStringLiteral("删除成功")); }));
    EXPECT_EQ(navigation->presentedViewController(), own);
    // The success message stays readable for a second before the stack goes. The clock was fixed
    // before the screen was made, so just this step can bring the end.
    platform::Clock::advance(1.1);
    QApplication::processEvents();
    EXPECT_EQ(navigation->presentedViewController(), nullptr) << "closed itself";
}

TEST_F(PostDetailTest, PostDetailReportingAPostOrACommentAsksForALogin)
{
    DynamicInfoPtr post = detailPost(kDetailPost, 0, 1, false);
    post->comments = {FeedCommentInfo::initWithDictionary(detailServerComment(11, 301, QStringLiteral("广告")))};
    postReply = detailServerPost(kDetailPost, 0, 1, false);
    pageSizes = {{1, 1}};
    auto *screen = push(DynamicDetailViewController::initWithDynamicInfo(post));
    ASSERT_TRUE(settled(screen, 1));

    // Rows other than a comment: no question.
    for (const platform::IndexPath &row : {platform::IndexPath{0, 0}, platform::IndexPath{1, 0}, platform::IndexPath{2, 0}}) {
        screen->longPressedAtIndexPath(row);
        EXPECT_FALSE(shownAlert());
    }
    screen->longPressedAtIndexPath({2, 1});
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->message(), QStringLiteral("确定举报该评论"));
    answerAlert(1);
    ASSERT_EQ(reports.size(), 1);
    // The reloaded first comment: id 101 by user 300. The cached one was 11 by 301, so these
    // numbers also show that the report is about the row on the screen.
    EXPECT_EQ(reports.constFirst().userId, 300);
    EXPECT_EQ(reports.constFirst().targetId, 101);
    EXPECT_EQ(reports.constFirst().targetType, 52u);

    AccountManager::setHasLoggedIn(false);
    screen->longPressedAtIndexPath({2, 1});
    ASSERT_TRUE(shownAlert()) << "the question comes also when nobody is logged in";
    answerAlert(1);
    EXPECT_EQ(loginAsked.size(), 1) << "then the log-in is asked for";
    // The menu's report entry takes the same way for a post: without a log-in it asks for one and
    // does not open the report.
    screen->didSelecteIndex(nullptr, 1);
    EXPECT_EQ(loginAsked.size(), 2);
    EXPECT_EQ(reports.size(), 1) << "nothing reported without a login";
}

// The question stays open while the first comment page answers and replaces the rows: the
// report still names the comment that was pressed, not whatever row took its place.
TEST_F(PostDetailTest, PostDetailReportNamesThePressedCommentWhenThePageAnswersMeanwhile)
{
    DynamicInfoPtr post = detailPost(kDetailPost, 0, 1, false);
    post->comments = {FeedCommentInfo::initWithDictionary(detailServerComment(11, 301, QStringLiteral("广告")))};
    postReply = detailServerPost(kDetailPost, 0, 1, false);
    pageSizes = {{1, 1}};
    // Set before the screen is pushed, since the page is asked for during the opening. The post
    // reload is not held and comes through.
    holdComments = true;
    auto *screen = push(DynamicDetailViewController::initWithDynamicInfo(post));
    // The page waits at the server and the post itself is already reloaded. From here on the
    // comment rows are the last thing that can still change.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1 && !screen->logic()->isLoadingDynamic(); }));
    ASSERT_TRUE(screen->logic()->isLoadingComments());
    ASSERT_TRUE(screen->logic()->commentForRow(1));
    ASSERT_EQ(screen->logic()->commentForRow(1)->commentId, 11);

    screen->longPressedAtIndexPath({2, 1});
    ASSERT_TRUE(shownAlert());
    // The page is let in while the question is open. Row 1 then changes from comment 11 to 101, so
    // reading the row again on confirmation would report another comment and another user.
    server().releaseHeld();
    ASSERT_TRUE(settled(screen, 1));
    ASSERT_TRUE(screen->logic()->commentForRow(1));
    ASSERT_EQ(screen->logic()->commentForRow(1)->commentId, 101) << "the page replaced the row";
    answerAlert(1);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.constFirst().targetId, 11);
    EXPECT_EQ(reports.constFirst().userId, 301);
}

// ---- the author's friend request

TEST_F(PostDetailTest, PostDetailAddingTheAuthorAsksForAnApplicationWhenItsProfileIsUnknown)
{
    // The author here is known just from the post's creator record. Such a record does not say
    // whether the user wants an application text, so the editor is opened and nothing is sent
    // until it is confirmed.
    auto *screen = push(DynamicDetailViewController::initWithDynamicInfo(detailPost(kDetailPost, 0, 0, false)));
    const KorvaIMBaseUserInfoPtr creater = screen->dynamic()->extInfo->creater;
    screen->addNewFriend(creater);
    ASSERT_EQ(applyTexts.size(), 1) << "the creator record is not a loaded profile";
    EXPECT_EQ(applyTexts.constFirst().title, QStringLiteral("好友验证信息"));
    const auto me = AccountManager::currentLoginUserInfo();
    ASSERT_TRUE(me);
    EXPECT_EQ(applyTexts.constFirst().preText, QStringLiteral("我是") + me->displayName());
    EXPECT_TRUE(applies.isEmpty());

    platform::Clock::setNow(QDateTime::currentDateTimeUtc());
    const qsizetype reloads = server().requestsTo(QStringLiteral("/dynamic/reqDynamicInfo")).size();
    // Calls what the editor would call once the user confirms. The recorded request holds the
    // callback, so the test can go on without an editor on the screen.
    applyTexts.constFirst().confirmed(QStringLiteral("一起爬山吧"));
    ASSERT_TRUE(waitUntil([&] { return applies.size() == 1 && !ViewControllerProgress::isLoading(screen); }));
    KorvaneIMPackageData read(applies.constFirst());
    // The request holds the uid, a byte that is 1 in both requests of this test, and the text.
    // They are read in the order in which they were written.
    EXPECT_EQ(read.extractLonglong(), kDetailAuthor);
    EXPECT_EQ(read.extractByte(), 1);
    EXPECT_EQ(read.extractString().value_or(QString()), QStringLiteral("一起爬山吧"));
    // The notice comes a moment after the loading sign has gone, and the clock was fixed above.
    // Without this step the message would not appear.
    platform::Clock::advance(0.6);
    QApplication::processEvents();
    EXPECT_TRUE(shownMessages(screen->view()).contains(QStringLiteral("添加好友成功")));
    EXPECT_TRUE(waitUntil([&] { return server().requestsTo(QStringLiteral("/dynamic/reqDynamicInfo")).size() > reloads; }))
        << "the new friend is the author: the post is read again";

    // A loaded profile without verification goes at once, with an empty text.
    auto profile = std::make_shared<KorvaIMUserInfo>();
    // User 88 is not the author of the post. The record is a full user info with no need for
    // verification set, so the request goes out without the text editor, and the number of opened
    // editors stays at 1.
    profile->uid = 88;
    profile->nickName = QStringLiteral("老驴");
    applyCode = FriendBusinessHandler::kApplyWaitingCode;
    screen->addNewFriend(profile);
    ASSERT_TRUE(waitUntil([&] { return applies.size() == 2 && !ViewControllerProgress::isLoading(screen); }));
    EXPECT_EQ(applyTexts.size(), 1);
    KorvaneIMPackageData second(applies.at(1));
    EXPECT_EQ(second.extractLonglong(), 88);
    EXPECT_EQ(second.extractByte(), 1);
    // The fallback "none" tells a missing text from an empty one. With an empty fallback both
    // would look alike, and the check would hold even if the field were left out of the request.
    EXPECT_EQ(second.extractString().value_or(QStringLiteral("none")), QString()) << "an empty text, not none";
    platform::Clock::advance(0.6);
    QApplication::processEvents();
    // The answer has a code other than 0, yet it is no failure: the other user still has to agree.
    // The screen has to show its own waiting text for it.
    EXPECT_TRUE(shownMessages(screen->view()).contains(QStringLiteral("已发送好友请求，请耐心等待")));
}

// ---- the route

TEST_F(PostDetailTest, PostDetailTheRouteOpensAPostByItsId)
{
    FeedRoutes::install();
    // An id of 0 opens nothing, so a caller without a post does not end up on an empty detail. The
    // root on top of the stack is the proof.
    FeedRoutes::shared().openFeedPost(root, 0);
    EXPECT_EQ(navigation->topViewController(), root) << "no post id: nothing";
    FeedRoutes::shared().openFeedPost(root, kDetailPost);
    QApplication::processEvents();
    auto *screen = dynamic_cast<DynamicDetailViewController *>(navigation->topViewController());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->dynamicId(), kDetailPost);
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    ASSERT_TRUE(waitUntil([&] { return screen->dynamic() != nullptr; }));
}

// ---- the video inside the head

namespace {

// A player that only keeps its state: playing is a rate of 1, as the real ones report it.
class DetailFakeVideoPlayer : public platform::VideoPlayer
{
public:
    void setSource(const QUrl &source) override { m_source = source; }
    QUrl source() const override { return m_source; }
    void play() override
    {
        // Counts the calls, also one made while the video already plays. The tap test uses this to
        // show that a second tap does not even reach the player.
        ++plays;
        setRate(1);
    }
    void pause() override { setRate(0); }
    void stop() override { setRate(0); }
    void seek(double) override {}
    double rate() const override { return m_rate; }
    double currentTime() const override { return 0; }
    double duration() const override { return 12; }
    QImage currentFrame() const override { return frame; }
    QString errorString() const override { return {}; }
    void setRate(double rate)
    {
        // A change is reported once. Without this line a second play() would send the signal
        // again, although nothing has changed for those who listen.
        if (rate == m_rate)
            return;
        m_rate = rate;
        emit rateChanged(rate);
    }

    // The number of play() calls since the player was made. The frame below stays empty until a
    // test puts a picture in and sends frameChanged itself.
    int plays = 0;
    QImage frame;

private:
    QUrl m_source;
    double m_rate = 0;
};

// The post of kDetailPost with one video of the given server file id (its cover the next id).
QVariantMap detailVideoPost(qint64 fileId, qint32 fileType = 2)
{
    // Starts from the usual post and adds one file. Type 2 is the video; the player test passes 1
    // for a picture in the same place. The cover's id is the file id plus one, so video 8801 has
    // the cover 8802, and the odd ids used by the tests keep videos and covers apart.
    QVariantMap post = detailServerPost(kDetailPost, 3, 0, false);
    QVariantMap base = post.value(QStringLiteral("baseInfo")).toMap();
    base.insert(QStringLiteral("files"),
                QVariantList{QVariantMap{{"fileId", fileId}, {"fileType", fileType}, {"width", 640}, {"height", 360},
                                         {"duration", 12}, {"firstPicId", fileId + 1}}});
    post.insert(QStringLiteral("baseInfo"), base);
    return post;
}

// The detail screen with video players that keep only their state and a network of the test's
// choosing; the post reply is a video post.
class PostDetailVideo : public PostDetailTest
{
protected:
    // The base goes first, as it sets up the server and the stack. The answer is replaced after
    // it, so a screen opened in these tests gets the video from its first reload.
    void SetUp() override
    {
        PostDetailTest::SetUp();
        platform::VideoPlayer::setFactory([this] {
            auto player = std::make_unique<DetailFakeVideoPlayer>();
            // The list keeps guarded pointers taken before the player is handed over. An entry of
            // a deleted player turns null but stays in the list, so the size is the number of
            // players ever made and not of those alive.
            made.append(player.get());
            return std::unique_ptr<platform::VideoPlayer>(std::move(player));
        });
        // The status is read at each question, so a test can set network before it opens a screen.
        InternetReachability::setStatusOverride([this] { return network; });
        MediaRoutes::shared().presentVideoPlayer.install(
            [this](platform::ViewController *, const QUrl &url, const QImage &, qint64) { fullScreen.append(url); });
        postReply = detailVideoPost(8801);
    }
    // The base closes the screens first, and with them the players. The factory and the overrides
    // go after that, since a closing screen might still ask for them.
    void TearDown() override
    {
        PostDetailTest::TearDown();
        MediaRoutes::shared().presentVideoPlayer.install({});
        InternetReachability::setStatusOverride({});
        platform::VideoPlayer::setFactory({});
    }

    // The screen is opened by an id that these tests do not store, so the video comes with the
    // reload. The wait uses EXPECT because an ASSERT can only be used in a function that returns
    // nothing.
    DynamicDetailViewController *open()
    {
        auto *screen = push(DynamicDetailViewController::initWithDynamicId(kDetailPost));
        EXPECT_TRUE(settled(screen, 1));
        QApplication::processEvents();
        return screen;
    }
    // The request list is emptied before the refresh. The number 1 then means the page asked for
    // by this very refresh, however many came before.
    void reload(DynamicDetailViewController *screen, const QVariantMap &post)
    {
        postReply = post;
        askedPages.clear();
        screen->refreshControlDidTriggerRefresh(screen->refreshControl());
        ASSERT_TRUE(settled(screen, 1));
        QApplication::processEvents();
    }
    // Back to the root; the closed screen goes at once.
    void close()
    {
        // The pop lets the screen go with a deferred deletion, which is carried out here by hand.
        // The next round of a test then starts without the old screen and its player.
        navigation->popToRootViewController(false);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Gives the player of the screen whether it runs or not, and null when there is no player
    // view. The cast holds because the factory set above makes no other kind of player.
    static DetailFakeVideoPlayer *playing(DynamicDetailViewController *screen)
    {
        KRZFPlayerView *view = screen->existingPlayerView();
        return view ? static_cast<DetailFakeVideoPlayer *>(view->player()) : nullptr;
    }
    static bool isPlaying(DynamicDetailViewController *screen)
    {
        DetailFakeVideoPlayer *player = playing(screen);
        return player && player->isPlaying();
    }
    static qint64 shownFileId(DynamicDetailViewController *screen)
    {
        // The id is read back from the address that would be played, so the check covers what
        // reaches the player. It is 0 when no video is set.
        return NSParameterHelper::fileIdFromUrl(screen->playerMode().videoURL.toString(QUrl::FullyEncoded));
    }
    // A tap on the head's first tile, as the grid reports it.
    static void tapFirstTile(DynamicDetailViewController *screen)
    {
        // The first cell is hidden while the player covers it, but it keeps its place in the grid.
        // Its centre is therefore still a good point for the tap.
        PictureGridView *grid = screen->cell()->picGridView();
        grid->handleTapGesture(QRectF(grid->gridCells().first()->geometry()).center());
        QApplication::processEvents();
    }

    InternetReachability::Status network = InternetReachability::ReachableViaWiFi;
    QList<QPointer<DetailFakeVideoPlayer>> made;
    QList<QUrl> fullScreen;
};

} // namespace

TEST_F(PostDetailVideo, PostDetailVideoPlaysInTheHeadAndIsMadeOncePerVideo)
{
    auto *screen = open();
    ASSERT_TRUE(screen->cell());
    KRZFPlayerView *view = screen->existingPlayerView();
    ASSERT_TRUE(view);
    PictureGridView *grid = screen->cell()->picGridView();
    EXPECT_EQ(view->parentWidget(), grid) << "the head's picture grid holds the player";
    EXPECT_TRUE(grid->gridCells().first()->isHidden());
    // The player takes over the exact rectangle of the hidden cell. The layout of the head stays
    // as it would be with a picture.
    EXPECT_EQ(view->geometry(), grid->gridCells().first()->geometry()) << "in the first picture's place";
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(shownFileId(screen), 8801);
    EXPECT_EQ(screen->playerMode().placeholderImageFileId, 8802) << "the cover picture while nothing plays";
    EXPECT_EQ(screen->playerModeDuration(), 12);
    EXPECT_FALSE(view->hasDownload());
    EXPECT_TRUE(view->alwaysBack());
    EXPECT_TRUE(view->backButton()->isHidden()) << "no back button inside the head";
    EXPECT_EQ(made.size(), 1);

    // Each reload brings the post again: a new player only for another video.
    struct Step
    {
        const char *why;
        QVariantMap post;
        qsizetype players;
        bool shown;
        qint64 fileId;
    };
    // The total runs 1, 2, 2, 3. The last step brings 8803 once more, the same video as two steps
    // before, but the picture in between has ended it, so a new player is made.
    const Step steps[] = {
        {"the same video again: nothing new, it plays on", detailVideoPost(8801), 1, true, 8801},
        {"another video: a new one", detailVideoPost(8803), 2, true, 8803},
        {"a picture instead: no player over it", detailVideoPost(8805, 1), 2, false, 0},
        {"a video again: made anew", detailVideoPost(8803), 3, true, 8803},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.why);
        reload(screen, step.post);
        EXPECT_EQ(made.size(), step.players);
        // The view is reused while the players behind it change. Code that holds the view may keep
        // it over reloads; a player pointer may not be kept that way.
        EXPECT_EQ(screen->existingPlayerView(), view) << "one player view for the screen's life";
        EXPECT_EQ(view->isVisible(), step.shown);
        EXPECT_EQ(shownFileId(screen), step.fileId);
        EXPECT_EQ(isPlaying(screen), step.shown);
    }

    // Closing the screen stops the video and lets the player go.
    QPointer<DetailFakeVideoPlayer> last = playing(screen);
    QPointer<KRZFPlayerView> gone = view;
    ASSERT_TRUE(last);
    navigation->popViewController(false);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);
    EXPECT_FALSE(last);
}

TEST_F(PostDetailVideo, PostDetailVideoStartsByItselfOnlyOverWiFi)
{
    // The kind of connection and whether the video starts without a tap. The player is there in
    // all three cases; what differs is the start and the controls, which stay visible on a video
    // that waits.
    struct Case
    {
        InternetReachability::Status network;
        bool plays;
    };
    const Case cases[] = {
        {InternetReachability::ReachableViaWiFi, true},
        {InternetReachability::ReachableViaWWAN, false},
        {InternetReachability::NotReachable, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.network));
        network = c.network;
        auto *screen = open();
        ASSERT_TRUE(screen->existingPlayerView());
        EXPECT_EQ(isPlaying(screen), c.plays);
        EXPECT_EQ(screen->existingPlayerView()->controlsShown(), !c.plays) << "the controls stay on a still video";
        close();
    }
}

TEST_F(PostDetailVideo, PostDetailVideoAfterACoveringScreenGoesOnOnlyWhenItWasPlaying)
{
    struct Case
    {
        const char *why;
        bool userPaused;
        bool playsAfter;
    };
    const Case cases[] = {
        {"playing when covered: it plays again", false, true},
        {"paused by the user: it stays paused", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        auto *screen = open();
        ASSERT_TRUE(isPlaying(screen));
        DetailFakeVideoPlayer *player = playing(screen);
        if (c.userPaused)
            screen->existingPlayerView()->playOrPause();
        // Makes sure the pause has taken effect before the cover comes. Without it the second case
        // could pass for the wrong reason.
        ASSERT_NE(isPlaying(screen), c.userPaused);

        auto *cover = new platform::ViewController;
        navigation->pushViewController(cover, false);
        QApplication::processEvents();
        EXPECT_FALSE(isPlaying(screen)) << "nothing plays under another screen";
        // The screen's own isPlaying() is not the state of the player, which is still in both
        // cases here. It remembers whether the video ran when it was covered, and the return goes
        // by this.
        EXPECT_EQ(screen->isPlaying(), !c.userPaused);

        navigation->popViewController(false);
        QApplication::processEvents();
        // Coming back reloads the post, and the check waits until that is over. The reload brings
        // the same video and must neither restart it nor start one the user had paused.
        ASSERT_TRUE(settled(screen, 1)) << "the return reloads the post";
        EXPECT_EQ(isPlaying(screen), c.playsAfter);
        EXPECT_EQ(playing(screen), player) << "the same video goes on where it was";
        close();
    }
}

TEST_F(PostDetailVideo, PostDetailVideoSetUpUnderACoveringScreenWaitsForTheReturn)
{
    auto *screen = open();
    ASSERT_TRUE(isPlaying(screen));
    auto *cover = new platform::ViewController;
    navigation->pushViewController(cover, false);
    QApplication::processEvents();

    // A reload while covered (a friend request's notice, say) brings another video.
    reload(screen, detailVideoPost(8803));
    // The new player is made at once although nobody can see it. Just its start is put off, so a
    // second one on the return would show up in the last check of this test.
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(shownFileId(screen), 8803);
    EXPECT_FALSE(isPlaying(screen)) << "it waits while another screen is on top";

    navigation->popViewController(false);
    QApplication::processEvents();
    ASSERT_TRUE(settled(screen, 1));
    EXPECT_TRUE(isPlaying(screen));
    EXPECT_EQ(made.size(), 2);
}

TEST_F(PostDetailVideo, PostDetailVideoATapOnItsTilePlaysItUnlessItPlaysAlready)
{
    // Over the mobile network the video does not start by itself, so the first tap finds a player
    // that is ready but still.
    network = InternetReachability::ReachableViaWWAN;
    auto *screen = open();
    ASSERT_TRUE(screen->existingPlayerView());
    ASSERT_FALSE(isPlaying(screen));
    DetailFakeVideoPlayer *player = playing(screen);
    ASSERT_TRUE(player);

    tapFirstTile(screen);
    EXPECT_TRUE(isPlaying(screen)) << "in the head, not full screen";
    EXPECT_TRUE(fullScreen.isEmpty());
    // The tap used the player that was already there. Had the tile been treated like an ordinary
    // one, the address would have been recorded in fullScreen.
    EXPECT_EQ(player->plays, 1);

    tapFirstTile(screen);
    EXPECT_EQ(player->plays, 1) << "already playing: nothing";
    EXPECT_EQ(playing(screen), player);
    EXPECT_EQ(made.size(), 1);

    screen->existingPlayerView()->playOrPause();
    ASSERT_FALSE(isPlaying(screen));
    tapFirstTile(screen);
    EXPECT_TRUE(isPlaying(screen)) << "paused: the tap plays it on";
    // Two calls in all: the first tap and the one after the pause. The tap on the running video
    // added none, and the number of players stayed at 1.
    EXPECT_EQ(player->plays, 2);
    EXPECT_EQ(made.size(), 1);

    // Paused, with a picture of the video and its controls, for the picture below.
    screen->existingPlayerView()->playOrPause();
    QImage frame(640, 360, QImage::Format_RGB32);
    {
        // The painter works in a block of its own, so it has ended before the image is copied to
        // the player.
        QPainter painter(&frame);
        QLinearGradient sky(0, 0, 0, 360);
        sky.setColorAt(0, QColor(120, 170, 220));
        sky.setColorAt(0.6, QColor(230, 236, 240));
        sky.setColorAt(1, QColor(70, 110, 60));
        painter.fillRect(frame.rect(), sky);
    }
    player->frame = frame;
    // The fake does not watch its frame, so the signal is sent by hand. Without it the view would
    // not learn of the new picture before the screen is drawn to the file.
    emit player->frameChanged();
    QApplication::processEvents();
    renderToPng(*navigation->view(), "FeedPages/DynamicDetailViewController-video");
}
