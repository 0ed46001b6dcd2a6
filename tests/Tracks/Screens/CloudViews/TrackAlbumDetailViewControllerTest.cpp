/*
 * Opens an album by its id against scripted HTTP and socket servers, then checks the screen's
 * album, its track list and its messages after each action. Actions treat the screen differently
 * while an answer is outstanding: a removal leaves the row until the server agrees, while an
 * edited comment shows at once and is put back on refusal. Likes travel over the socket and not
 * over HTTP. Tests change an answer by installing the route again or by flipping a captured flag,
 * always before the action that asks for it.
 */
#include "Tracks/Services/Backup/CloudScreensFixture.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/Services/Cloud/AlbumAssistObject.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Screens/CloudViews/TrackAlbumDetailViewController.h"

#include <QPushButton>
#include <QUrlQuery>

using testing_support::lastShownMessage;
using testing_support::shownMessages;
using testing_support::SocketPacketRecord;
using testing_support::SocketReply;

namespace {

// Used both to open the album and to answer for it, so the two always match; one more than this
// serves as some other album.
constexpr qint64 kAlbumId = 5;

// The owner decides whether the screen shows the user's own album or a visitor's. A hasLiked of 2
// is the state before a like and turns to 1 with it; the like count starts at 3 unless given.
QVariantMap albumReply(qint64 owner, int trackCount, int likeCount = 3)
{
    return {{"errCode", 0}, {"albumId", kAlbumId}, {"userId", owner}, {"name", QStringLiteral("海边")},
            {"desc", QStringLiteral("周末的路线")}, {"trackCount", trackCount}, {"likeCount", likeCount}, {"hasLiked", 2}};
}

// Ids run on from the first one, and name and comment are built from the id. With first 100 and
// count 3, row 1 is track 101 with "comment 101", so a test can tell which track a row holds.
QVariantMap tracksReply(qint64 first, int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(QVariantMap{{"trackid", first + i}, {"name", QStringLiteral("album %1").arg(first + i)},
                                {"userid", 7}, {"type", 1}, {"slogan", QStringLiteral("comment %1").arg(first + i)}});
    return {{"errCode", 0}, {"TrackSimpleInfo", list}};
}

} // namespace

class AlbumDetailScreenTest : public CloudScreensTest
{
protected:
    // The album opened by id alone, as a link or a message opens it, shown in the window.
    TrackAlbumDetailViewController *openAlbum(qint64 owner, int trackCount, int firstPage)
    {
        server().routeJson("GET", "/trackAlbumDetail", albumReply(owner, trackCount));
        server().routeJson("GET", "/trackList", tracksReply(100, firstPage));
        auto *screen = new TrackAlbumDetailViewController;
        screen->setTrackAlbumId(kAlbumId);
        m_navigation = show(screen);
        // Waits for both answers, which come from separate requests: the rows from the track list
        // and the owner from the album detail. Until the detail arrives the screen knows only the
        // id it was opened with.
        EXPECT_TRUE(waitUntil([&] {
            return screen->trackArray().size() == firstPage && screen->trackAlbum()->userId == owner;
        }));
        return screen;
    }
    // The view in which shown messages are looked up; valid only after openAlbum has set the
    // stack.
    QWidget *messages() const { return m_navigation->view(); }

    // Null until openAlbum shows the screen.
    platform::NavigationController *m_navigation = nullptr;
};

TEST_F(AlbumDetailScreenTest, AnAlbumOpenedByIdLearnsItsOwnerAndPagesByTen)
{
    TrackAlbumDetailViewController *screen = openAlbum(kUserId, 12, 10);
    // Type 2 is an album of the signed-in user and type 1 a visitor's. The id alone can't tell, so
    // the type has to follow from the detail.
    EXPECT_EQ(screen->albumType(), 2) << "the signed-in user owns the album once its detail came";
    EXPECT_TRUE(screen->isAlbumOwner());
    EXPECT_EQ(screen->title(), QStringLiteral("海边"));
    EXPECT_FALSE(screen->isAllTracksLoaded()) << "a full page of ten may have more behind it";
    EXPECT_EQ(server().requestsTo("/trackList").first().queryValue("id").value_or(QString()), QStringLiteral("5"));
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/TrackAlbumDetailViewController"));

    // Installed before the next page is asked for, so that request gets tracks 110 and 111.
    // Together with the first ten that makes 12, the album's track count, and paging ends.
    server().routeJson("GET", "/trackList", tracksReply(110, 2));
    screen->korvaneLoadMoreControlDidTriggerLoadMore(nullptr);
    ASSERT_TRUE(waitUntil([&] { return screen->trackArray().size() == 12; }));
    EXPECT_TRUE(screen->isAllTracksLoaded());
    EXPECT_EQ(screen->trackArray().last()->trackId(), 111);
}

TEST_F(AlbumDetailScreenTest, SomeoneElsesAlbumStaysAVisitorsAlbum)
{
    TrackAlbumDetailViewController *screen = openAlbum(77, 2, 2);
    EXPECT_EQ(screen->albumType(), 1);
    EXPECT_FALSE(screen->isAlbumOwner());
    // Two tracks of two: a short first page already ends the paging.
    EXPECT_TRUE(screen->isAllTracksLoaded());

    // The header's avatar opens the owner's home page.
    QList<qint64> homes;
    ProfileRoutes::shared().openUserHome.install([&homes](platform::ViewController *, qint64 uid) { homes.append(uid); });
    ASSERT_TRUE(screen->headerView());
    screen->headerView()->userAvatarView()->click();
    EXPECT_EQ(homes, QList<qint64>{77});
    // The handler refers to a list local to this test, and the routes are shared by the whole
    // process. Left installed, a later call would write to a list that no longer exists.
    ProfileRoutes::shared().openUserHome.install({});
}

// Runs a refusal and then a success on the same screen, so the second half also shows that the
// refusal left nothing behind to block another removal.
TEST_F(AlbumDetailScreenTest, ATrackLeavesTheAlbumOnlyWhenTheServerLetsItGo)
{
    TrackAlbumDetailViewController *screen = openAlbum(kUserId, 3, 3);
    server().routeJson("GET", "/delTrackFromAlbum", QVariantMap{{"errCode", 7}, {"errMsg", QStringLiteral("不能移除")}});
    screen->removeTrackAtRow(0);
    ASSERT_TRUE(waitUntil([&] { return shownMessages(messages()).contains(QStringLiteral("不能移除")); }));
    EXPECT_EQ(screen->trackArray().size(), 3) << "a refused removal keeps the row";
    EXPECT_EQ(screen->trackAlbum()->trackCount, 3);

    server().routeJson("GET", "/delTrackFromAlbum", QVariantMap{{"errCode", 0}});
    screen->removeTrackAtRow(1);
    // Read right after the call, before events are processed, so the answer can't have been
    // handled yet.
    EXPECT_EQ(screen->trackArray().size(), 3) << "the row waits for the answer";
    ASSERT_TRUE(waitUntil([&] { return screen->trackArray().size() == 2; }));
    EXPECT_EQ(screen->trackArray().at(0)->trackId(), 100);
    EXPECT_EQ(screen->trackArray().at(1)->trackId(), 102) << "the track asked about went, not another";
    EXPECT_EQ(screen->trackAlbum()->trackCount, 2) << "the header counts one track fewer";
    // Row 1 held track 101. The parameter is a list in brackets even for a single id.
    EXPECT_EQ(server().requestsTo("/delTrackFromAlbum").last().queryValue("trackIds").value_or(QString()),
              QStringLiteral("[101]"));
}

TEST_F(AlbumDetailScreenTest, ARefusedCommentEditPutsTheOldCommentBack)
{
    TrackAlbumDetailViewController *screen = openAlbum(kUserId, 2, 2);
    server().routeJson("GET", "/editAlbumTrackDesc", QVariantMap{{"errCode", 3}, {"errMsg", QStringLiteral("评语太长")}});
    screen->editCommentOfTrackAtRow(1, QStringLiteral("新的评语"));
    // No wait comes before this check, so the new text must be set by the call itself and not by
    // the answer.
    EXPECT_EQ(CloudTrackInfo::slogan(*screen->trackArray().at(1)), QStringLiteral("新的评语")) << "shown at once";
    ASSERT_TRUE(waitUntil([&] { return shownMessages(messages()).contains(QStringLiteral("评语太长")); }));
    // Row 1 is track 101, so this is the text the server delivered at first.
    EXPECT_EQ(CloudTrackInfo::slogan(*screen->trackArray().at(1)), QStringLiteral("comment 101"));

    server().routeJson("GET", "/editAlbumTrackDesc", QVariantMap{{"errCode", 0}});
    screen->editCommentOfTrackAtRow(0, QStringLiteral("留下的评语"));
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/editAlbumTrackDesc").size() == 2; }));
    // The row already shows the new text before the answer comes. The pause lets the answer be
    // handled, so the check covers the state after acceptance.
    settle(0.3);
    EXPECT_EQ(CloudTrackInfo::slogan(*screen->trackArray().at(0)), QStringLiteral("留下的评语"));
}

TEST_F(AlbumDetailScreenTest, ALikeCountsOnlyWhenTheMessageServerTakesIt)
{
    auto &socket = connectSocket();
    bool refuse = false;
    // The flag is captured by reference, so one route accepts the first tap and refuses the
    // second. An empty reply stands for success.
    socket.route(AlbumAssistObject::kLikeAlbumCommand, [&refuse](const SocketPacketRecord &) {
        return std::optional<SocketReply>(refuse ? SocketReply{9, QStringLiteral("点赞失败"), {}} : SocketReply{});
    });
    TrackAlbumDetailViewController *screen = openAlbum(77, 1, 1);
    ASSERT_TRUE(screen->headerView());
    screen->likeButtonTapped();
    ASSERT_TRUE(waitUntil([&] { return screen->trackAlbum()->hasLiked == 1; }));
    // The count goes from the 3 delivered with the album to 4, but only once the reply has come.
    EXPECT_EQ(screen->trackAlbum()->likeCount, 4);
    EXPECT_TRUE(screen->headerView()->likeCountLabel()->isChecked());
    EXPECT_EQ(socket.requestsFor(AlbumAssistObject::kLikeAlbumCommand).last().payload,
              AlbumAssistObject::likeAlbumBody(kAlbumId, TrackAlbumData::Like));

    refuse = true;
    // The album is liked now, so this tap asks to take the like back. The refusal must leave both
    // the state and the count as they were.
    screen->likeButtonTapped();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(messages()).contains(QStringLiteral("点赞失败")); }));
    EXPECT_EQ(screen->trackAlbum()->hasLiked, 1) << "a refused take-back leaves the like";
    EXPECT_EQ(screen->trackAlbum()->likeCount, 4);
    // The button has to work again after a refusal, or the user could not retry.
    EXPECT_TRUE(screen->headerView()->likeCountLabel()->isEnabled());
}

TEST_F(AlbumDetailScreenTest, AnEditedAlbumUpdatesTheOpenScreen)
{
    TrackAlbumDetailViewController *screen = openAlbum(kUserId, 1, 1);
    // Carries the id 6 while the screen shows album 5, so the name must not change.
    platform::NotificationCenter::defaultCenter().post(AlbumUpdateNote{kAlbumId + 1, QStringLiteral("别的专辑")});
    EXPECT_EQ(screen->trackAlbum()->name, QStringLiteral("海边")) << "another album's change is not this one's";
    platform::NotificationCenter::defaultCenter().post(AlbumUpdateNote{kAlbumId, QStringLiteral("山里"), 0, QString(), TrackAlbumData::Public});
    QApplication::processEvents();
    EXPECT_EQ(screen->trackAlbum()->name, QStringLiteral("山里"));
    // Privacy 0 is the public value carried by the note. Name, title and header text are checked
    // apart, since each is a separate place to update.
    EXPECT_EQ(screen->trackAlbum()->privacy, 0);
    EXPECT_EQ(screen->title(), QStringLiteral("山里"));
    EXPECT_EQ(screen->headerView()->albumTitleLabel()->text(), QStringLiteral("山里"));
}

// Three removals are asked for before any answer can arrive. The screen has to remember which
// track each one meant, because row numbers shift as soon as a removal succeeds.
TEST_F(AlbumDetailScreenTest, RemovalsAskedTogetherGoOneAtATimeAndKeepTheirTracks)
{
    TrackAlbumDetailViewController *screen = openAlbum(kUserId, 3, 3);
    // The first removal is refused, the second let through.
    server().route("GET", "/delTrackFromAlbum", [](const HttpRequestRecord &request) {
        // Decided by the track id and not by the order of arrival, so the refusal hits track 100
        // whatever is sent first.
        const bool first = request.queryValue("trackIds").value_or(QString()) == QStringLiteral("[100]");
        return HttpResponse::json(first ? QVariantMap{{"errCode", 4}, {"errMsg", QStringLiteral("拒绝")}}
                                        : QVariantMap{{"errCode", 0}});
    });
    screen->removeTrackAtRow(0);
    screen->removeTrackAtRow(2);
    // No row has gone yet, so row 0 is still track 100, whose removal is already waiting. This
    // call must add no request.
    screen->removeTrackAtRow(0);
    ASSERT_TRUE(waitUntil([&] { return screen->trackArray().size() == 2; }));
    settle(0.3);
    const auto sent = server().requestsTo("/delTrackFromAlbum");
    ASSERT_EQ(sent.size(), 2) << "a track already waiting is not asked for twice";
    EXPECT_EQ(sent.at(1).queryValue("trackIds").value_or(QString()), QStringLiteral("[102]"));
    EXPECT_EQ(screen->trackArray().at(0)->trackId(), 100) << "the refused track stays";
    EXPECT_EQ(screen->trackArray().at(1)->trackId(), 101);
    // Three tracks less the one the server let go; the refused removal must not lower the count.
    EXPECT_EQ(screen->trackAlbum()->trackCount, 2);
}

// The second edit starts while the first is unanswered, when the screen shows a text the server
// never accepted. Falling back to the text shown just before would bring back the first edit; the
// last text the server is known to have is "comment 100".
TEST_F(AlbumDetailScreenTest, EditsOfOneCommentInARowFallBackToWhatTheServerHas)
{
    TrackAlbumDetailViewController *screen = openAlbum(kUserId, 1, 1);
    server().routeJson("GET", "/editAlbumTrackDesc", QVariantMap{{"errCode", 3}, {"errMsg", QStringLiteral("不行")}});
    screen->editCommentOfTrackAtRow(0, QStringLiteral("第一次"));
    screen->editCommentOfTrackAtRow(0, QStringLiteral("第二次"));
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/editAlbumTrackDesc").size() == 2; }));
    // Both requests have been sent at this point; the pause lets the second refusal be handled
    // before the comment is read.
    settle(0.3);
    EXPECT_EQ(CloudTrackInfo::slogan(*screen->trackArray().at(0)), QStringLiteral("comment 100"));
}
