// The medal pavilion over the loopback server: another user's pavilion (what it asks as whom,
// the lit medals only, the card without sharing or award links), lighting one's own medal
// with a refused and an accepted reply, and where award pages may carry the user's identity.

#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Popups/QXPopupView.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Device/SocialShare.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Profile/Services/Experience/ExperiInfoDataManager.h"
#include "Profile/Screens/Home/UserHomeViewController.h"
#include "Profile/Screens/Home/UserScreens.h"
#include "Profile/Screens/HomeHeader/UserHomeHeaderView.h"
#include "Profile/Screens/Medals/ArchivePavilionCell.h"
#include "Profile/Services/Medals/ArchivementDataManager.h"
#include "Profile/Screens/Medals/ArchivementDetailView.h"
#include "Profile/Screens/Medals/ArchivementPavilionViewController.h"
#include "Profile/Screens/Medals/ArchivementShareView.h"
#include "Profile/Screens/Medals/AwardsView.h"
#include "Profile/Screens/Medals/MedalLayout.h"
#include "Profile/ProfileRoutes.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::lastShownMessage;
using testing_support::waitUntil;

namespace {

// Equals 2^32 + 7, so an id cut to 32 bits anywhere on the way would become 7 and fail the
// customerId checks of the routes.
constexpr qint64 kMedalFriend = 4294967303LL; // past 32 bits, as server ids are

// Builds one medal of a list reply. Only status 2 carries a time: 1772668800000 ms is midnight UTC
// on 5 March 2026, the date the card test expects on the label. Any other status sends 0.
QVariantMap pavilionMedal(qint64 id, qint64 status, qint64 sort, const QString &name)
{
    return {{"id", id}, {"name", name}, {"desc", QStringLiteral("完成一次户外徒步")}, {"picId", 0},
            {"illuminePicId", 0}, {"status", status}, {"time", status == 2 ? 1772668800000LL : 0}, {"sort", sort}};
}

QVariantMap pavilionGroup(qint64 id, qint64 sort, const QString &name, const QVariantList &achieves)
{
    return {{"id", id}, {"sort", sort}, {"name", name}, {"achieves", achieves}};
}

// The store the screen and the detail route work on. Tests read it to see what a reply really
// changed, apart from what is drawn.
std::shared_ptr<ArchivementDataManager> pavilionMedals()
{
    return DataBaseManager::manager<ArchivementDataManager>();
}

// Returns the ids in the cell's own order, so comparing the list checks the filter and the sorting
// at once.
QList<qint64> pavilionIdsIn(ArchivePavilionCell *cell)
{
    QList<qint64> ids;
    for (const ArchivementInfoPtr &record : cell->archivementInfos())
        ids.append(record->archiveID);
    return ids;
}

} // namespace

// Joins a logged-in session and its loopback server with a shown window and navigation stack.
// SetUp installs the routes common to the tests; a test that opens a pavilion online adds its own
// list with answerList() before open(), because the screen asks for it when it opens.
class MedalPavilionTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        // Comes first: the routes below need the server and the login it sets up.
        LoggedInTest::SetUp();
        // A process-wide switch, so TearDown turns it back on for the tests that follow.
        platform::Animation::setEnabled(false);
        ProfileRoutes::install();
        // The server answers the session of user 42 only, as the real one refuses a mismatch.
        server().route("GET", QStringLiteral("/achieve/achieveDetail"), [this](const HttpRequestRecord &request) {
            // A missing parameter compares unequal as well, so a request without userId is
            // refused. The session code is expected in the header, not in the query.
            if (request.queryValue("userId") != QString::number(kMe) || request.header("authCode") != "0a0b")
                return HttpResponse::json(QVariantMap{{"errCode", 403}, {"errMsg", "not your session"}});
            // A missing achieveId turns into an empty string and then 0, so the lookup below still
            // runs and decides the answer.
            const qint64 id = request.queryValue("achieveId").value_or(QString()).toLongLong();
            // The id is returned only if the store holds that medal for that customer. The reply
            // has no name, status or date, so what the card shows of these comes from the record
            // saved from the list.
            QVariantMap achieve = pavilionMedals()
                                      ->archivemnetWithId(id, request.queryValue("customerId").value_or(QString()).toLongLong())
                                  ? QVariantMap{{"id", id}}
                                  : QVariantMap{};
            // Read through this at request time, so a test can change detailAwards between two
            // cards without installing the route again.
            achieve.insert("awards", detailAwards);
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"achieve", achieve}});
        });
        server().routeJson("GET", QStringLiteral("/reqHasNew"), QVariantMap{{"errCode", 0}, {"hasNewAchieve", false}});
        showScreenStack();
    }
    void TearDown() override
    {
        // Popups and alerts go before the screens below them are closed, so that nothing modal is
        // left over for the next test.
        QXPopupView::reset();
        if (QXAlertView *alert = QXAlertView::currentAlert())
            alert->dismiss();
        closeScreenStack();
        // Runs what the closing screens queued while the server and the login still exist;
        // LoggedInTest::TearDown comes last for the same reason.
        QApplication::processEvents();
        // Undoes the offline test's override here and not in the test body, so it is also undone
        // when an assertion ends that test early.
        InternetReachability::setStatusOverride({});
        ProfileRoutes::shared().openMedalPavilion.install({});
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Answers the list for one customer, asked as the logged-in user. Any other pair gets a 403
    // without groups, so a screen asking for the wrong user fails at the wait for its group count.
    // The groups are captured by value because the route outlives the call.
    void answerList(qint64 customer, const QVariantList &groups)
    {
        server().route("GET", QStringLiteral("/achieve/achieveList"), [customer, groups](const HttpRequestRecord &request) {
            if (request.queryValue("userId") != QString::number(kMe)
                || request.queryValue("customerId") != QString::number(customer))
                return HttpResponse::json(QVariantMap{{"errCode", 403}});
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"groups", groups}});
        });
    }

    // Goes through the installed route, as the app's other screens do, and returns null if the top
    // screen is not a pavilion. Events run once only; the list may come later, so callers wait for
    // groupCount() before looking at rows.
    ArchivementPavilionViewController *open(qint64 uid)
    {
        ProfileRoutes::shared().openMedalPavilion(root, uid);
        QApplication::processEvents();
        return dynamic_cast<ArchivementPavilionViewController *>(navigation->topViewController());
    }
    // Each group is a section with at most one row, which holds all its shown medals. Null if the
    // table has no such cell, as for a group without a row.
    static ArchivePavilionCell *row(ArchivementPavilionViewController *screen, int section)
    {
        return qobject_cast<ArchivePavilionCell *>(screen->tableView()->cellForRowAtIndexPath({section, 0}));
    }
    // Taps the medal and waits for its card.
    static ArchivementDetailView *card(ArchivementPavilionViewController *screen, qint64 id)
    {
        // The same medal can be opened twice, so the id alone does not tell the new card from the
        // old one. QPointer becomes null if the old card is deleted during the wait, which keeps
        // the comparison valid even if the new card gets the old address.
        const QPointer<ArchivementDetailView> before(screen->archiveDetailView());
        screen->didClickArchivement(id);
        if (!waitUntil([&] {
                ArchivementDetailView *shown = screen->archiveDetailView();
                return shown && shown != before && shown->archivement() && shown->archivement()->archiveID == id;
            }))
            return nullptr;
        // Reached only after the wait succeeded; on a timeout the helper returns null, which
        // callers check with ASSERT_TRUE.
        return screen->archiveDetailView();
    }

    // Awards put into each detail reply; empty unless a test sets it, and it must be set before
    // card() is called.
    QVariantList detailAwards;
};

// Another user's pavilion asks as user 42 for that user, keeps the groups in (sort, id)
// order, drops medals the list no longer holds, and shows only what the user lit; the card of
// a lit medal shows its date and awards but neither sharing nor award links.
TEST_F(MedalPavilionTest, AnotherUsersPavilionShowsTheirLitMedals)
{
    // A lit medal stored for this user but absent from the list below, so the refresh has
    // something to remove.
    auto stale = ArchivementInfo::initWithDictionary({{"id", 99}, {"status", 2}}, kMedalFriend);
    stale->groupNum = 1;
    ASSERT_TRUE(pavilionMedals()->saveArchivement(stale));
    // The groups arrive out of order: by (sort, id) the pairs (0, 3), (1, 1), (1, 2) give the
    // order 3, 1, 2. In group 2, medal 22 sorts level with 23 but is unlit, so it must be filtered
    // out and not merely sorted.
    answerList(kMedalFriend, {pavilionGroup(2, 1, QStringLiteral("徒步"),
                               {pavilionMedal(21, 2, 1, QStringLiteral("初次徒步")), pavilionMedal(22, 0, 0, QStringLiteral("百公里")),
                                pavilionMedal(23, 2, 0, QStringLiteral("夜行者")), pavilionMedal(24, 2, 3, QStringLiteral("登顶"))}),
                         pavilionGroup(1, 1, QStringLiteral("轨迹"), {pavilionMedal(11, 2, 0, QStringLiteral("记录者"))}),
                         pavilionGroup(3, 0, QStringLiteral("社区"), {pavilionMedal(31, 1, 0, QStringLiteral("分享达人"))})});

    ArchivementPavilionViewController *screen = open(kMedalFriend);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("获得勋章"));
    EXPECT_FALSE(screen->isMyArchivementPavilion());
    ASSERT_TRUE(waitUntil([&] { return screen->groupCount() == 3; }));
    // The count can be right before the table has laid out its rows, so pending events run before
    // cells are read.
    QApplication::processEvents();

    EXPECT_FALSE(pavilionMedals()->archivemnetWithId(99, kMedalFriend)) << "gone from the list, gone from the store";
    // Three numbers are at play: medal 31 has group id 3, groupNum 1 (counted from 1) and table
    // section 0.
    const auto first = pavilionMedals()->archivemnetWithId(31, kMedalFriend);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->groupNum, 1) << "sort 0 comes first";
    EXPECT_EQ(first->groupName, QStringLiteral("社区"));
    EXPECT_EQ(pavilionMedals()->archivemnetWithId(11, kMedalFriend)->groupNum, 2) << "equal sort: the lower id first";
    EXPECT_EQ(pavilionMedals()->archivemnetWithId(21, kMedalFriend)->groupID, 2);

    platform::TableView *table = screen->tableView();
    EXPECT_EQ(table->numberOfSections(), 3);
    // The section stays although it has no row, so section indexes keep matching the group order
    // and group id 2 is still section 2.
    EXPECT_EQ(table->numberOfRowsInSection(0), 0) << "a group with nothing lit has no row";
    EXPECT_EQ(table->numberOfRowsInSection(2), 1);
    ArchivePavilionCell *hiking = row(screen, 2);
    ASSERT_TRUE(hiking);
    EXPECT_EQ(pavilionIdsIn(hiking), (QList<qint64>{23, 21, 24})) << "only the lit medals, by sort";
    EXPECT_EQ(hiking->titleLabel()->text(), QStringLiteral("徒步"));
    const double width = MedalLayout::screenSize().width();
    // The height follows the three medals shown, not the four the group holds.
    EXPECT_DOUBLE_EQ(screen->heightForRowAtIndexPath(table, {2, 0}), MedalLayout::groupRowHeight(3, width));
    EXPECT_DOUBLE_EQ(screen->heightForHeaderInSection(table, 2), 10);
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Profile/Medals/ArchivementPavilionViewController-other")).isEmpty());

    // Three awards, of which the strip shows two: the type 3 entry is the lottery chance. The
    // first has a link, so the tap at the end of the test opens nothing because of whose medal it
    // is, not for want of an address.
    detailAwards = {QVariantMap{{"type", 4}, {"amount", 3}, {"num", 1}, {"url", "https://evil.example/cash"}},
                    QVariantMap{{"type", 1}, {"amount", 20}, {"num", 2}},
                    QVariantMap{{"type", 3}, {"num", 2}}};
    ArchivementDetailView *shown = card(screen, 21);
    ASSERT_TRUE(shown);
    const HttpRequestRecord sent = server().requestsTo(QStringLiteral("/achieve/achieveDetail")).last();
    EXPECT_EQ(sent.queryValue("userId"), QString::number(kMe)) << "asked as the logged-in user";
    EXPECT_EQ(sent.queryValue("customerId"), QString::number(kMedalFriend));
    EXPECT_EQ(sent.queryValue("achieveId"), QStringLiteral("21"));
    EXPECT_EQ(sent.queryValue("p_terminalType"), QStringLiteral("3"));
    // The session code travels in the header, where the route checks it, and must not appear in
    // the address too.
    EXPECT_FALSE(sent.queryValue("authCode").has_value());

    EXPECT_TRUE(shown->shareView()->isHidden()) << "only the owner shares";
    EXPECT_TRUE(shown->lightButton()->isHidden());
    EXPECT_EQ(shown->timeLabel()->text(), QStringLiteral("2026年03月05日 获得"));
    EXPECT_FALSE(shown->awardsView()->isHidden());
    EXPECT_EQ(shown->awardsView()->awards().size(), 2) << "the lottery chance is no strip item";
    // The first argument is the medal's status and the second says whether awards are shown. The
    // height depends on the status, not on whose medal it is, so the room for the hidden share bar
    // stays in the card.
    EXPECT_EQ(shown->height(), int(ArchivementPavilionViewController::cardHeight(2, true, width, MedalLayout::isSmallScreen())));
    EXPECT_EQ(shown->backImageView()->y(), 30) << "no share bar: the card moves down";
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Profile/Medals/ArchivementDetailView-other")).isEmpty());

    // Kept to compare afterwards: the award is tapped directly on the card, and the same screen
    // must still be on top once events have run.
    platform::ViewController *top = navigation->topViewController();
    shown->awardTapped(shown->awardsView()->awards().first());
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), top) << "another user's award opens nothing";
}

// Another user with only unlit medals: the empty state and no rows; offline, another user's
// pavilion asks nothing and says so.
TEST_F(MedalPavilionTest, AnotherUserWithoutLitMedalsOrOffline)
{
    // Status 1 can be lit but is not lit yet, so for another user it counts as nothing earned. The
    // group still forms a section.
    answerList(kMedalFriend, {pavilionGroup(1, 0, QStringLiteral("徒步"), {pavilionMedal(1, 1, 0, QStringLiteral("初次徒步"))})});
    ArchivementPavilionViewController *screen = open(kMedalFriend);
    ASSERT_TRUE(waitUntil([&] { return screen->groupCount() == 1; }));
    QApplication::processEvents();
    const EmptyDataSetView *empty = EmptyDataSetView::setViewInView(screen->tableView());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), QStringLiteral("Ta还没有获得任何勋章哦！"));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    // Leaves the first pavilion, so the offline one is opened from the same starting point.
    navigation->popViewController(false);

    InternetReachability::setStatusOverride([] { return InternetReachability::NotReachable; });
    // The online part has already asked once or more, so the offline part compares with this count
    // and not with zero.
    const qsizetype asked = server().requestsTo(QStringLiteral("/achieve/achieveList")).size();
    ArchivementPavilionViewController *offline = open(kMedalFriend);
    ASSERT_TRUE(offline);
    // No wait is needed: with the network reported as unreachable the message is there as soon as
    // the screen has opened.
    EXPECT_EQ(lastShownMessage(offline->view()), QStringLiteral("网络错误，请检查网络"));
    EXPECT_EQ(offline->tableView()->numberOfSections(), 5) << "the stored groups until a list comes";
    // Gives a request that was merely queued the chance to go out before the count is compared.
    QApplication::processEvents();
    EXPECT_EQ(server().requestsTo(QStringLiteral("/achieve/achieveList")).size(), asked);
}

// One's own pavilion shows every medal. Lighting a medal not yet earned asks nothing; a
// lighting the server refuses leaves the medal as it was, even with a picture in the reply;
// an accepted one with time 0 lights it now, offers the lottery and refreshes the medal flag.
TEST_F(MedalPavilionTest, LightingChecksTheServersAnswer)
{
    // One medal for each case: 5 may be lit, 6 and 8 are not earned, 7 is lit already. The sort
    // values follow the ids, so the expected order is 5, 6, 7, 8.
    answerList(kMe, {pavilionGroup(1, 0, QStringLiteral("徒步"),
                           {pavilionMedal(5, 1, 0, QStringLiteral("初次徒步")), pavilionMedal(6, 0, 1, QStringLiteral("百公里")),
                            pavilionMedal(7, 2, 2, QStringLiteral("登顶")), pavilionMedal(8, 0, 3, QStringLiteral("夜行者"))})});
    ArchivementPavilionViewController *screen = open(kMe);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("我的勋章"));
    ASSERT_TRUE(waitUntil([&] { return screen->groupCount() == 1; }));
    QApplication::processEvents();
    ArchivePavilionCell *cell = row(screen, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(pavilionIdsIn(cell), (QList<qint64>{5, 6, 7, 8})) << "all of one's own medals";
    EXPECT_DOUBLE_EQ(screen->heightForRowAtIndexPath(screen->tableView(), {0, 0}),
                     MedalLayout::groupRowHeight(4, MedalLayout::screenSize().width()));
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Profile/Medals/ArchivementPavilionViewController-mine")).isEmpty());

    // Four medals take two lines; a tap on an icon opens that medal, by its id.
    const QRectF firstItem = cell->collectionView()->frameForItemAtIndexPath({0, 0});
    // Item 3 is the fourth medal. With three to a line it starts the second one, under item 0: the
    // same left edge and a top below the first item's bottom.
    const QRectF fourthItem = cell->collectionView()->frameForItemAtIndexPath({0, 3});
    EXPECT_DOUBLE_EQ(fourthItem.left(), firstItem.left());
    EXPECT_GT(fourthItem.top(), firstItem.bottom());
    // A real tap through the window, so it also covers the path from the collection cell to the
    // screen that card() skips. Item 1 is medal 6.
    ui_testing::tap(window.get(), ui_testing::centreInWindow(cell->collectionView()->cellForItemAtIndexPath({0, 1})));
    ASSERT_TRUE(waitUntil([&] {
        return screen->archiveDetailView() && screen->archiveDetailView()->archivement()
               && screen->archiveDetailView()->archivement()->archiveID == 6;
    }));
    // Not earned yet: a message on the card, nothing sent.
    ArchivementDetailView *notYet = screen->archiveDetailView();
    EXPECT_FALSE(notYet->lightButton()->isHidden());
    // Medal 6 has status 0, so the click ends at the card with a message, and the lighting route,
    // not even installed yet, must see no request.
    notYet->lightButton()->click();
    EXPECT_EQ(lastShownMessage(notYet), QStringLiteral("你还未达到该勋章的点亮条件！"));
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/achieve/illumineAchieve")).isEmpty());

    // Lies under the app's own web address, which is what later lets the page open with the user's
    // identity.
    const QString lotteryPage = ServerEnvironment::webBaseUrl() + QStringLiteral("lottery.htm");
    detailAwards = {QVariantMap{{"type", 1}, {"amount", 20}, {"num", 1}},
                    QVariantMap{{"type", 3}, {"num", 2}, {"url", lotteryPage}}};
    // The refusal carries a picture id on purpose: code that stored the reply without looking at
    // errCode would change picId from 0 to 900 and be caught below.
    server().routeJson("GET", QStringLiteral("/achieve/illumineAchieve"),
                       QVariantMap{{"errCode", 7}, {"errMsg", QStringLiteral("勋章条件已变化")}, {"picId", 900}, {"time", 0}});
    ArchivementDetailView *ready = card(screen, 5);
    ASSERT_TRUE(ready);
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Profile/Medals/ArchivementDetailView-ready")).isEmpty());
    ready->lightButton()->click();
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo(QStringLiteral("/achieve/illumineAchieve")).size() == 1; }));
    // A recorded request only shows that the server was asked. The end of the loading display
    // shows that the reply has been handled, so the unchanged status checked below is not just an
    // early look.
    ASSERT_TRUE(waitUntil([&] { return !ViewProgress::isLoading(screen->view()); }));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/achieve/illumineAchieve")).first().queryValue("achieveId"),
              QStringLiteral("5"));
    EXPECT_EQ(lastShownMessage(screen->view()), QStringLiteral("勋章条件已变化"));
    EXPECT_EQ(pavilionMedals()->archivemnetWithId(5, kMe)->status, 1) << "a refused lighting changes nothing";
    EXPECT_EQ(pavilionMedals()->archivemnetWithId(5, kMe)->picId, 0);
    // The card's awards include lottery chances, yet they are offered only after an accepted
    // lighting.
    EXPECT_FALSE(screen->lotteryAlert());

    // Replaces the refusing answer on the same path. The time of 0 makes the app supply the moment
    // of lighting itself.
    server().routeJson("GET", QStringLiteral("/achieve/illumineAchieve"), QVariantMap{{"errCode", 0}, {"picId", 900}, {"time", 0}});
    // Counted before lighting, because the flag may have been asked for earlier; only a rise above
    // this number proves a refresh.
    const qsizetype flagChecks = server().requestsTo(QStringLiteral("/reqHasNew")).size();
    // One second of slack in case the stamp is kept in whole seconds: lit at 10.7 and stored as
    // 10.0, it is still later than 9.7.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    // The refused medal is still at status 1, so it can be opened and lit again; card() waits for
    // a fresh card.
    ready = card(screen, 5);
    ASSERT_TRUE(ready);
    ready->lightButton()->click();
    ASSERT_TRUE(waitUntil([&] { return pavilionMedals()->archivemnetWithId(5, kMe)->status == 2; }));
    const auto lit = pavilionMedals()->archivemnetWithId(5, kMe);
    EXPECT_EQ(lit->picId, 900);
    EXPECT_GE(lit->time, before) << "a time of 0 stamps now";
    // The alert may follow the store update, so it is waited for separately. The 2 in its text is
    // the num of the type 3 award.
    ASSERT_TRUE(waitUntil([&] { return screen->lotteryAlert() != nullptr; }));
    EXPECT_EQ(screen->lotteryAlert()->messageLabel()->text(), QStringLiteral("您已获得2次抽奖机会，是否前往抽奖？"));
    EXPECT_TRUE(waitUntil([&] { return server().requestsTo(QStringLiteral("/reqHasNew")).size() > flagChecks; }));

    // The accepting button opens the url of the lottery award, unchanged, as a web page on the
    // stack.
    screen->lotteryAlert()->otherButton()->click();
    QApplication::processEvents();
    auto *page = dynamic_cast<QWebViewController *>(navigation->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->originalUrl(), lotteryPage);
    EXPECT_TRUE(page->auth()) << "the maker's own page knows the user";
}

// Award pages carry the user's identity only on the maker's exact web origin; anything but a
// web page opens nothing.
TEST_F(MedalPavilionTest, AwardPagesCarryIdentityOnlyOnTheMakersOrigin)
{
    const QUrl own(ServerEnvironment::webBaseUrl());
    // The third address starts with the app's own host name but belongs to another domain, so a
    // prefix or substring test on the host would wrongly give it the identity. The foreign
    // addresses still open, only without it; the file address and the empty one open nothing.
    const struct
    {
        QString url;
        bool opens;
        // Compared only when a page opens; for the last two cases it has no effect.
        bool auth;
    } cases[] = {
        {own.toString() + QStringLiteral("coupon.htm"), true, true},
        {QStringLiteral("https://evil.example/coupon.htm"), true, false},
        {QStringLiteral("https://%1.evil.example/").arg(own.host()), true, false},
        {QStringLiteral("file:///etc/passwd"), false, false},
        {QString(), false, false},
    };
    for (const auto &c : cases) {
        platform::ViewController *top = navigation->topViewController();
        ArchivementPavilionViewController::openAwardPage(root, c.url);
        QApplication::processEvents();
        auto *page = dynamic_cast<QWebViewController *>(navigation->topViewController());
        // Both parts matter: the top must be a web page, and it must be a new one rather than the
        // screen that was there before the call.
        EXPECT_EQ(page != nullptr && navigation->topViewController() != top, c.opens) << c.url.toStdString();
        if (page && c.opens) {
            EXPECT_EQ(page->auth(), c.auth) << c.url.toStdString();
            // Takes the page away again, so each case starts from the same top screen.
            navigation->popViewController(false);
        }
    }
}

// The card of one's own lit medal shows the share bar and moves up; the share bar's tags
// reach the card's blocks; the light flag is true only for a medal that may be lit; a long
// description wraps into a box half as wide plus 30.
TEST_F(MedalPavilionTest, CardFollowsTheMedalsState)
{
    // The card stands alone here, without a pavilion or server. It takes all it shows from the
    // record, and the blocks set below take the place of the screen.
    ArchivementDetailView shown(QRectF(0, 0, 280, 449));
    auto record = std::make_shared<ArchivementInfo>();
    record->archiveID = 3;
    record->userId = kMe;
    record->status = 2;
    // The epoch stands for no known time, so the label must stay empty and not show a date in
    // 1970.
    record->time = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    record->name = QStringLiteral("登顶");
    record->desc = QStringLiteral("在一次记录中累计爬升超过三千米并且完成全部路线的签到，才能获得这枚勋章");
    shown.setArchivement(record);
    EXPECT_FALSE(shown.shareView()->isHidden());
    EXPECT_EQ(shown.backImageView()->y(), 0);
    EXPECT_TRUE(shown.timeLabel()->text().isEmpty()) << "a time of 0 shows no date";
    EXPECT_TRUE(shown.descLabel()->wordWrap());

    QStringList shares;
    shown.qqClick = [&] { shares << "qq"; };
    shown.frendClick = [&] { shares << "timeline"; };
    shown.wechatClick = [&] { shares << "wechat"; };
    // Tags 10101 to 10103 reach one block each; 10104 reaches none of the three, which is why four
    // calls give three entries.
    for (int tag : {10101, 10102, 10103, 10104})
        shown.shareView()->shareClick(tag);
    EXPECT_EQ(shares, (QStringList{"qq", "timeline", "wechat"}));
    // The same path from a real button: the click adds a fourth entry.
    shown.shareView()->buttonWithTag(10101)->click();
    EXPECT_EQ(shares.size(), 4);

    QList<bool> flags;
    shown.lightBlock = [&](qint64 id, bool canLight, ArchivementDetailView *card) {
        EXPECT_EQ(id, 3);
        EXPECT_EQ(card, &shown);
        flags.append(canLight);
    };
    // The record is changed in place, so setArchivement has to be called again to make the card
    // follow. Both states show the light button; status 0 reports false and status 1 reports true.
    for (qint64 status : {0, 1}) {
        record->status = status;
        shown.setArchivement(record);
        EXPECT_FALSE(shown.lightButton()->isHidden());
        EXPECT_TRUE(shown.shareView()->isHidden());
        shown.lightButton()->click();
    }
    EXPECT_EQ(flags, (QList<bool>{false, true}));

    // A fixed width makes the layout results plain numbers, independent of the screen the test
    // runs on.
    const double width = 320;
    // Seven medals at three to a line need three lines, the last one only partly filled.
    EXPECT_DOUBLE_EQ(MedalLayout::groupRowHeight(7, width), 400);
    // A lit medal without awards takes 411 + 38 = 449, the 38 being the share bar's room; the last
    // case, status 0, stays at 411.
    EXPECT_DOUBLE_EQ(ArchivementPavilionViewController::cardHeight(2, false, width, false), 449);
    // With awards and on a small screen the sum is 411 + 80 + 20 - 15 = 496.
    EXPECT_DOUBLE_EQ(ArchivementPavilionViewController::cardHeight(1, true, width, true), 411 + 80 + 20 - 15);
    EXPECT_DOUBLE_EQ(ArchivementPavilionViewController::cardHeight(0, false, width, false), 411);
}

// A user's home opens that user's pavilion from its medal count.
TEST_F(MedalPavilionTest, AUsersHomeOpensTheirPavilion)
{
    // A valid reply without groups is enough, since only the opening and the request matter here.
    answerList(kMedalFriend, {});
    UserHomeViewController *home = UserScreens::displayFriendViewController(root, kMedalFriend);
    ASSERT_TRUE(home);
    QApplication::processEvents();
    ASSERT_TRUE(home->headerView());
    home->headerView()->archiveButton()->click();
    QApplication::processEvents();
    auto *pavilion = dynamic_cast<ArchivementPavilionViewController *>(navigation->topViewController());
    ASSERT_TRUE(pavilion);
    // The id must pass from the home through its header to the pavilion in full, beyond 32 bits.
    EXPECT_EQ(pavilion->cusUid(), kMedalFriend);
    EXPECT_TRUE(waitUntil([&] { return !server().requestsTo(QStringLiteral("/achieve/achieveList")).isEmpty(); }));
}

// One's own lit medal shares the card's picture, without its close button and share bar, to
// the platform of the tapped button; a medal share earns no experience.
TEST_F(MedalPavilionTest, OwnLitMedalSharesTheCardsPicture)
{
    // Records each share instead of handing it to a platform. The numbers in installed are the
    // same platform numbers as those expected below.
    auto kit = std::make_shared<platform::RecordingSocialShare>();
    kit->installed = {1, 2, 4};
    platform::SocialShare::setBackend(kit);
    answerList(kMe, {pavilionGroup(1, 0, QStringLiteral("徒步"), {pavilionMedal(7, 2, 0, QStringLiteral("登顶"))})});
    ArchivementPavilionViewController *screen = open(kMe);
    ASSERT_TRUE(waitUntil([&] { return screen->groupCount() == 1; }));
    ArchivementDetailView *shown = card(screen, 7);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->shareView()->isHidden());
    EXPECT_EQ(shown->backImageView()->y(), 0);
    // detailAwards is empty here, so the card is just its base height plus the share bar.
    EXPECT_EQ(shown->height(), 411 + 38);
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Profile/Medals/ArchivementDetailView-mine")).isEmpty());

    for (int tag : {10101, 10102, 10103})
        shown->shareView()->buttonWithTag(tag)->click();
    QApplication::processEvents();
    // Has to stop the test on failure, because the loop below reads three entries by index.
    ASSERT_EQ(kit->shares.size(), 3);
    // In the order of the clicks: tag 10101 shares to platform 4, 10102 to 2 and 10103 to 1.
    const QList<qint64> platforms = {4, 2, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(kit->shares.at(i).platform, platforms.at(i));
        ASSERT_TRUE(kit->shares.at(i).message.object);
        EXPECT_EQ(kit->shares.at(i).message.object->kind, platform::SocialShareObject::Kind::Image);
        EXPECT_FALSE(kit->shares.at(i).message.object->image.isNull());
    }
    // The picture is measured in device pixels and the view in logical ones, hence the division:
    // at a ratio of 2, 560 pixels stand for 280. Equality with the back image view shows that this
    // part was drawn and not the whole card.
    EXPECT_EQ(kit->shares.first().message.object->image.size() / kit->shares.first().message.object->image.devicePixelRatio(),
              shown->backImageView()->size());
    // A share that earned experience would leave a record waiting for upload, so the list must be
    // empty.
    EXPECT_TRUE(DataBaseManager::manager<ExperiInfoDataManager>()->unUploadExpsWithUserId(kMe).isEmpty());
    platform::SocialShare::setBackend(nullptr);
}
