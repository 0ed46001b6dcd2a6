/*
 * Checks the screens on which a user enters a sport by hand, sets daily targets and looks at or
 * deletes an entered record. The entry and target tests drive the controls and then read back what
 * was stored, or that a refused save stored nothing. The deletion tests run against a local HTTP
 * server whose answers change during a test, because a deletion has to outlast a server that
 * fails. Routes, session and notifications are shared by the process, so the order of setting up,
 * acting and resetting matters. Most replies arrive later, hence the waits before a result is
 * read.
 */
#include "Sport/Screens/SimulateSportDetailViewController.h"
#include "Sport/Screens/SimulateSportRecordViewController.h"
#include "Sport/Screens/SportTargetView.h"
#include "Sport/Kit/Figures/SportTargetViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Editors/CustomTextFieldView.h"
#include "Core/Network/NetworkSession.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Profile/ProfileRoutes.h"
#include "Share/ShareRoutes.h"
#include "Share/Services/ShareData/ShareData.h"
#include "Sport/Services/AutoBackupHelper.h"
#include "Sport/Services/SportDeletedRecords.h"
#include "Sport/Services/SportHelper.h"
#include "Sport/Services/SportNotes.h"
#include "Sport/Services/SportRecordDeleter.h"
#include "Sport/Services/SportScreenSupport.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QTextDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Clock;
using sport_test::at;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;

namespace {

class SimulateSportRecordTest : public SportScreenTest
{
protected:
    // Berlin is needed for the tests around the change to summer time; 27 March 2016 has no hour
    // from 02:00 to 03:00 there.
    SimulateSportRecordTest() : SportScreenTest("Europe/Berlin") {}
    void SetUp() override
    {
        SportScreenTest::SetUp();
        // A new entry ends at this moment by default, so the dates and times expected below are
        // worked out from 10:15.
        Clock::setNow(at("2016-03-27 10:15"));
        sport_test::logOut();
    }
    SimulateSportRecordViewController *entry(qint64 sportType = 1)
    {
        auto *screen = new SimulateSportRecordViewController;
        screen->setTitle(QStringLiteral("跑步"));
        screen->setSportType(sportType);
        return show(screen);
    }
    // The number of stored sports tells a refused save from an accepted one, whatever the screen
    // itself reports.
    static qint64 sports() { return TrackDataManager::manager()->numberOfLocalSports(); }
};

TEST_F(SimulateSportRecordTest, SavingAtOnceStoresTheLastHalfHour)
{
    int refreshes = 0;
    platform::NotificationCenter::defaultCenter().addObserver(QStringLiteral("isNeedRefreshSportViewsNotification"), nullptr,
                                                              [&](const auto &) { ++refreshes; });
    auto *screen = entry();
    EXPECT_EQ(screen->hourLab()->text(), QStringLiteral("0小时"));
    EXPECT_EQ(screen->minLab()->text(), QStringLiteral("30分钟"));
    EXPECT_EQ(screen->dateLab()->text(), QStringLiteral("2016年3月27日"));
    EXPECT_EQ(screen->timeLab()->text(), QStringLiteral("10:15"));
    // The expected calories come from the same helper that the screen's figure must agree with, so
    // the test does not depend on the numbers in its formula.
    const double halfHour = SportHelper::caculateCaloriesBySportType(1, 0, 30, true);
    EXPECT_DOUBLE_EQ(screen->kcal(), halfHour);
    testing_support::renderToPng(*window, QStringLiteral("Sport/SimulateSportRecordViewController"));

    // 1 hour and 45 minutes are 105 minutes, 3.5 times the first half hour. Calories grow in
    // proportion, so they must be 3.5 times as high.
    screen->applyDuration(1, 45);
    EXPECT_DOUBLE_EQ(screen->minNum(), 105);
    EXPECT_NEAR(screen->kcal(), halfHour * 105 / 30, 1e-9);
    screen->applyDuration(0, 30);
    ASSERT_TRUE(screen->saveSportData());
    // The range leaves room for more than one record, so a size of one also shows that the save
    // did not store the sport twice.
    const auto records = TrackDataManager::manager()->allTrackRecordWithStoreMark(KorvaTrackInfo::StoreMarkSport, {0, 10});
    ASSERT_TRUE(records && records->size() == 1);
    const KorvaTrackInfoPtr saved = records->first();
    EXPECT_TRUE(saved->isSimulationData());
    // The start is not entered but counted back from the end: 10:15 less 30 minutes is 09:45.
    EXPECT_EQ(saved->startTime(), at("2016-03-27 09:45"));
    EXPECT_EQ(saved->endTime(), at("2016-03-27 10:15"));
    EXPECT_DOUBLE_EQ(saved->caloriesExhausted(), halfHour);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(SimulateSportRecordTest, NoTimeOrAFutureEndIsRefused)
{
    auto *screen = entry();
    screen->applyDuration(0, 0);
    EXPECT_FALSE(screen->saveSportData()) << "a sport of no time";
    screen->applyDuration(0, 20);
    // The clock stands at 10:15, so an end at 11:00 lies 45 minutes ahead and the save is refused
    // although the duration is valid.
    screen->applyTime(11, 0);
    EXPECT_EQ(screen->endDate(), at("2016-03-27 11:00"));
    EXPECT_FALSE(screen->saveSportData()) << "it has not ended yet";
    EXPECT_EQ(sports(), 0);
    EXPECT_EQ(navigation->topViewController(), screen) << "the entry stays for a correction";
    // The same screen is used on after both refusals. With 09:00 as the end the 20 minutes lie in
    // the past, and only this attempt stores a record.
    screen->applyTime(9, 0);
    EXPECT_TRUE(screen->saveSportData());
    EXPECT_EQ(sports(), 1);
}

TEST_F(SimulateSportRecordTest, TheEndIsBuiltFromItsPartsAcrossTheClockChange)
{
    // A day later, the whole of 27 March is in the past, so the entry can be moved to any time of
    // that day.
    Clock::setNow(at("2016-03-28 12:00"));
    auto *screen = entry();
    // 02:30 does not exist on 27 March in Berlin; the end moves on by the gap.
    screen->applyDate(2016, 3, 27);
    screen->applyTime(2, 30);
    ASSERT_TRUE(screen->endDate().isValid());
    EXPECT_EQ(screen->endDate(), at("2016-03-27 03:30"));
    // The time is put on the chosen date anew and not on the moved end, so 01:59, the last minute
    // before the gap, comes out unchanged.
    screen->applyTime(1, 59);
    EXPECT_EQ(screen->endDate(), at("2016-03-27 01:59"));
    // A new date keeps the time of day, seconds included.
    Clock::setNow(at("2016-03-28 12:00:42"));
    // A second entry is made because the seconds come from the moment it starts, 12:00:42. 1 March
    // is still winter time: the wall time has to stay, though the distance to UTC differs.
    auto *second = entry();
    second->applyDate(2016, 3, 1);
    EXPECT_EQ(second->endDate(), at("2016-03-01 12:00:42"));
}

class SportTargetTest : public SportScreenTest
{
protected:
    static QString text(const char *key) { return platform::UserDefaults::standardUserDefaults().stringForKey(QString::fromLatin1(key)); }
};

TEST_F(SportTargetTest, AFirstVisitShowsTheDefaultsAndASaveMakesTheLevelActive)
{
    SportTargetChangeNote announced;
    QObject owner;
    // The observer is registered before the save, since a notice posted earlier would not reach
    // it. It keeps a copy of the note, which is compared with the stored texts below.
    platform::NotificationCenter::defaultCenter().observe<SportTargetChangeNote>(
        &owner, [&](const SportTargetChangeNote &n) { announced = n; });
    auto *screen = show(new SportTargetViewController);
    EXPECT_EQ(screen->curIndex(), 0u);
    // A level is one page with three fields: calories, distance and steps, in this order. With
    // nothing stored, each page shows its own defaults.
    EXPECT_EQ(screen->page(0)->textFieldView1()->textField()->text(), QStringLiteral("300"));
    EXPECT_EQ(screen->page(0)->textFieldView2()->textField()->text(), QStringLiteral("4"));
    EXPECT_EQ(screen->page(0)->textFieldView3()->textField()->text(), QStringLiteral("7000"));
    EXPECT_EQ(screen->page(2)->textFieldView3()->textField()->text(), QStringLiteral("15000"));
    EXPECT_TRUE(screen->leftButton()->isHidden());
    EXPECT_FALSE(screen->rightButton()->isHidden());
    testing_support::renderToPng(*window, QStringLiteral("Sport/SportTargetViewController"));

    // Two clicks lead from page 0 to page 2, the last one. The arrow to the right is hidden there,
    // as the one to the left was on page 0.
    screen->rightButtonClick();
    screen->rightButtonClick();
    settle();
    EXPECT_EQ(screen->curIndex(), 2u);
    EXPECT_TRUE(screen->rightButton()->isHidden());
    // Only the distance is edited. The step target of 15000 must be saved as well, though it was
    // never typed.
    screen->page(2)->textFieldView2()->textField()->setText(QStringLiteral("8"));
    ASSERT_TRUE(screen->rightBarButtonClick());
    // A save writes the shown level twice: under the plain keys, as the active target, and under
    // keys that end in the page's index, such as targetMileage2.
    EXPECT_EQ(text("targetMileage"), QStringLiteral("8"));
    EXPECT_EQ(text("targetStep"), QStringLiteral("15000"));
    EXPECT_EQ(text("targetMileage2"), QStringLiteral("8"));
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("sportTargetViewTag")).toInt(), 1002);
    EXPECT_EQ(announced.targetMileage, QStringLiteral("8"));
    EXPECT_EQ(announced.targetStep, QStringLiteral("15000"));

    // A new screen shares nothing with the first one, so it can know the level only from what the
    // save has stored.
    auto *again = show(new SportTargetViewController);
    EXPECT_EQ(again->curIndex(), 2u) << "the next visit opens on the level saved";
    EXPECT_TRUE(again->rightButton()->isHidden());
}

TEST_F(SportTargetTest, ARefusedSaveStoresNothing)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    // The value set beforehand shows whether a refused save leaves an active target alone or
    // overwrites it with the empty field.
    defaults.setObject(QStringLiteral("7000"), QStringLiteral("targetStep"));
    auto *screen = show(new SportTargetViewController);
    // The other page holds a valid new value. It must not be stored either: one empty field on the
    // current page refuses the save as a whole.
    screen->page(1)->textFieldView1()->textField()->setText(QStringLiteral("450")); // typed on another page
    screen->page(0)->textFieldView3()->textField()->clear();
    EXPECT_FALSE(screen->rightBarButtonClick());
    EXPECT_EQ(text("targetStep"), QStringLiteral("7000"));
    EXPECT_FALSE(defaults.objectForKey(QStringLiteral("sportTargetViewTag")).isValid());
    EXPECT_TRUE(text("targetKcal1").isEmpty()) << "levels are stored only with an accepted save";
    EXPECT_TRUE(text("targetStep0").isEmpty());
    EXPECT_EQ(navigation->topViewController(), screen);
}

TEST(SportTargetViewTest, TheCardRisesOnlyAsFarAsTheKeyboardNeeds)
{
    SportTargetView page;
    page.resize(375, 600);
    // There is no screen around the page here, so the test gives it its offset first and then asks
    // for the layout itself.
    page.setYPos(30);
    page.layoutTargetSubviews();
    // The card ends at 30 + 90 + 20 + 160 = 300.
    EXPECT_EQ(page.containerView()->geometry().bottom() + 1, 300);
    EXPECT_FLOAT_EQ(page.heightForScroll(216), 0);
    // The page is 600 high and the card ends at 300. A keyboard of 300 comes up to just that edge,
    // yet the rise is 74, so this much room is kept above the keyboard. One of 216 leaves 84 free,
    // more than the 74 wanted, and nothing moves.
    EXPECT_FLOAT_EQ(page.heightForScroll(300), 74);
    page.setValue2(4);
    EXPECT_EQ(page.textFieldView2()->textField()->text(), QStringLiteral("4"));
}

// A record deleted while the server cannot be reached stays deleted: the next sync asks the
// server again and does not download it back.
class SportDeletionTest : public SportScreenTest
{
protected:
    void SetUp() override
    {
        SportScreenTest::SetUp();
        Clock::setNow(at("2016-03-05 20:00"));
        // The server has to listen before its address is asked for, because the base URL on the
        // next line contains the port it was given.
        ASSERT_TRUE(m_server.listen());
        platform::UserDefaults::standardUserDefaults().setObject(m_server.url(QStringLiteral("/")), kBaseUrlSetting);
        sport_test::logIn(5);
        // The network layer takes its user from this provider and not from the login above, so
        // both are given the same id, 5.
        NetworkSession::setProvider([] {
            NetworkSessionState state;
            state.hasLoggedIn = true;
            state.storedUserId = 5;
            state.authCode = QStringLiteral("code");
            return state;
        });
        // The answer is chosen when a request arrives, so a test can bring the server back by
        // setting m_online. Until then a deletion gets status 503.
        m_server.route("*", "/deleteSportRecord", [this](const HttpRequestRecord &) {
            return m_online ? HttpResponse::json(QVariantMap{{"errCode", 0}, {"ids", QVariantList{77}}})
                            : HttpResponse::text("down", "text/plain", 503);
        });
        m_server.route("*", "/querySportIds", [this](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"ids", m_serverIds}});
        });
        // A download is answered with an error code, so even a wrongly sent request could not
        // bring the record back; the test looks for the request itself.
        m_server.route("*", "/downloadSportRecord", [](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{"errCode", 1}});
        });
    }
    void TearDown() override
    {
        // The provider belongs to the whole process and would otherwise keep user 5 logged in for
        // later tests.
        NetworkSession::setProvider({});
        SportScreenTest::TearDown();
    }
    void sync()
    {
        // Earlier queries stay in the server's list, so the wait is for a number above the old
        // one. settle() then lets the reply be handled.
        const qsizetype before = m_server.requestsTo(QStringLiteral("/querySportIds")).size();
        AutoBackupHelper::sharedInstance().fetchSportDataFromCloud();
        ASSERT_TRUE(testing_support::waitUntil([&] { return m_server.requestsTo(QStringLiteral("/querySportIds")).size() > before; }));
        settle();
    }

    testing_support::LoopbackHttpServer m_server;
    bool m_online = false;
    // The id is the one the deleted record carries, so at first the server still lists that
    // record.
    QVariantList m_serverIds{77};
};

TEST_F(SportDeletionTest, ADeletedRecordIsNotBroughtBackByTheNextSync)
{
    int deletions = 0;
    // The record is stored with the server id 77. This id, not the local record, is what has to be
    // remembered after the deletion.
    const KorvaTrackInfoPtr record = storeRecord("2016-03-05 07:00", "2016-03-05 07:30", 1, 0, 200, 77, true);
    auto *card = new SimulateSportDetailViewController;
    card->setTrackInfo(record);
    card->didDeleteTrackInfo = [&] { ++deletions; };
    show(card);
    EXPECT_EQ(card->caloriesLabel()->text(), QStringLiteral("200.0"));
    EXPECT_EQ(card->tipButton()->text(), QStringLiteral("相当于2.00碗米饭的热量"));
    testing_support::renderToPng(*window, QStringLiteral("Sport/SimulateSportDetailViewController"));
    // The label holds HTML, so its text is read through a document. The document's own margin is
    // set to 0, or it would add to the width compared with the label's.
    QTextDocument duration;
    duration.setDocumentMargin(0);
    duration.setDefaultFont(card->totolTimeLabel()->font());
    duration.setHtml(card->totolTimeLabel()->text());
    EXPECT_EQ(duration.toPlainText(), QStringLiteral("0小时30分钟"));
    EXPECT_LE(duration.idealWidth(), card->totolTimeLabel()->width()) << "the whole duration shows";

    card->deleteMySportTrack();
    ASSERT_NE(QXAlertView::currentAlert(), nullptr);
    // The first button call only asks. The local record goes, the callback runs and the request is
    // sent once the alert's other button is tapped.
    QXAlertView::currentAlert()->tapOtherButton();
    settle();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalSports(), 0);
    EXPECT_TRUE(SportDeletedRecords::contains(77));
    // The first request must be finished before the server comes back; otherwise it might still be
    // answered as a success and there would be nothing left to repeat.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !SportRecordDeleter::shared().isSending(); }));
    EXPECT_EQ(m_server.requestsTo(QStringLiteral("/deleteSportRecord")).size(), 1);

    // Back online: the server still lists the record, which is asked for deletion again and
    // not downloaded.
    m_online = true;
    // The sync finds 77 in the server's list and also among the deleted ids. It sends a second
    // deletion, where a record that is simply absent here would be downloaded.
    sync();
    ASSERT_TRUE(testing_support::waitUntil([&] { return m_server.requestsTo(QStringLiteral("/deleteSportRecord")).size() == 2; }));
    EXPECT_TRUE(m_server.requestsTo(QStringLiteral("/downloadSportRecord")).isEmpty());
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalSports(), 0);
    EXPECT_TRUE(SportDeletedRecords::contains(77)) << "kept until the server no longer lists it";

    // An empty list from the server is what ends the matter: the remembered id is dropped, since
    // no sync can offer the record again.
    m_serverIds.clear();
    sync();
    EXPECT_TRUE(testing_support::waitUntil([] { return !SportDeletedRecords::contains(77); }));
}

TEST_F(SportDeletionTest, CancellingDeletesNothingAndShareTextsNameTheirSport)
{
    const KorvaTrackInfoPtr record = storeRecord("2016-03-05 07:00", "2016-03-05 07:30", 1, 0, 350, 0, true);
    auto *card = show(new SimulateSportDetailViewController);
    card->setTrackInfo(record);
    card->deleteMySportTrack();
    QXAlertView::currentAlert()->tapCancelButton();
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalSports(), 1);

    struct Case { qint64 type; const char *word; };
    for (const Case &c : {Case{0, "完成散步"}, Case{1, "完成跑步"}, Case{2, "完成骑车"}, Case{3, "完成爬山"}, Case{18, "完成徒步"}}) {
        // One record is given each type in turn, so the texts can differ only through the type.
        record->setSportType(c.type);
        EXPECT_TRUE(SimulateSportDetailViewController::shareTextFor(*record).contains(QString::fromUtf8(c.word))) << c.type;
    }
    // A type without a word of its own yields no text at all, not a sentence with a gap in it.
    record->setSportType(9);
    EXPECT_TRUE(SimulateSportDetailViewController::shareTextFor(*record).isEmpty());
    record->setSportType(1);
    record->setEndTime(record->startTime().addMSecs(500));
    EXPECT_TRUE(SimulateSportDetailViewController::shareTextFor(*record).contains(QStringLiteral("速度0.0公里/小时")))
        << "half a second of sport has no speed";
}

// The card's own bar lies on top: its back, share and delete buttons are where a finger finds
// them, and the stack's bar is away while the card shows and back when it goes.
TEST_F(SportDeletionTest, TheCardsOwnBarButtonsAreInSightAndAnswerTaps)
{
    const KorvaTrackInfoPtr record = storeRecord("2016-03-05 07:00", "2016-03-05 07:30", 1, 0, 350, 0, true);
    QList<ShareRoutes::ShareScreenRequest> shared;
    // The installed function replaces the real share screen and notes the request. It refers to a
    // local list and is therefore removed at the end of the test.
    ShareRoutes::shared().openShareScreen.install(
        [&](platform::ViewController *, const ShareRoutes::ShareScreenRequest &request) { shared << request; });
    auto *card = new SimulateSportDetailViewController;
    card->setTrackInfo(record);
    show(card);
    EXPECT_TRUE(navigation->isNavigationBarHidden());

    const int W = window->width();
    struct Case { QPushButton *button; QRect frame; const char *name; };
    // Frames are counted from the window's width: the two right buttons are 44 wide each, share
    // from W - 88 to W - 44 and delete from there to the edge.
    const Case cases[] = {{card->backButton(), QRect(0, 22, 44, 44), "返回"},
                          {card->shareButton(), QRect(W - 88, 22, 44, 44), "分享"},
                          {card->deleteButton(), QRect(W - 44, 22, 44, 44), "删除"}};
    for (const Case &c : cases) {
        ASSERT_NE(c.button, nullptr);
        EXPECT_EQ(c.button->accessibleName(), QString::fromUtf8(c.name));
        EXPECT_EQ(c.button->geometry(), c.frame) << c.name;
        EXPECT_EQ(sport_test::windowRect(*card->naviBar()).topLeft(), QPoint(0, 0));
        EXPECT_EQ(sport_test::shownRect(*c.button), sport_test::windowRect(*c.button)) << c.name;
        EXPECT_FALSE(c.button->icon().isNull()) << "a picture, not a letter: " << c.name;
        // childAt() gives the topmost widget at a point, so a view laid over the button would be
        // returned in its place.
        EXPECT_EQ(window->childAt(sport_test::windowRect(*c.button).center()), c.button) << "nothing lies over " << c.name;
    }
    testing_support::renderToPng(*window, QStringLiteral("Sport/SimulateSportDetailViewController-bar"));

    // The click goes to whatever lies at the button's centre, as a finger would, not to the button
    // passed in. A failed ASSERT in here leaves only the lambda, not the test.
    const auto tap = [&](QPushButton *button) {
        auto *hit = qobject_cast<QPushButton *>(window->childAt(sport_test::windowRect(*button).center()));
        ASSERT_NE(hit, nullptr);
        hit->click();
        settle();
    };
    tap(card->shareButton());
    ASSERT_EQ(shared.size(), 1);
    EXPECT_FALSE(card->lastSharedPicture().isNull());
    ASSERT_TRUE(shared.first().data);
    // The shared picture is compared with the one the card remembers, so the request must carry
    // this very card and its text.
    EXPECT_EQ(shared.first().data->shareImage, card->lastSharedPicture()) << "the card goes to the share screen";
    EXPECT_EQ(shared.first().data->shareText, SimulateSportDetailViewController::shareTextFor(*record));
    EXPECT_EQ(shared.first().data->shareTitle, QStringLiteral("运动记录分享"));
    tap(card->deleteButton());
    ASSERT_NE(QXAlertView::currentAlert(), nullptr);
    // Cancelling keeps both the record and the card, which is still needed for the back button.
    // That one comes last because it takes the card off the stack.
    QXAlertView::currentAlert()->tapCancelButton();
    EXPECT_EQ(TrackDataManager::manager()->numberOfLocalSports(), 1);
    tap(card->backButton());
    EXPECT_NE(navigation->topViewController(), card);
    EXPECT_FALSE(navigation->isNavigationBarHidden()) << "the stack's bar is back for the screen below";
    ShareRoutes::shared().openShareScreen.install({});
}

TEST_F(SportDeletionTest, TheOwnersAvatarOpensTheirHomePage)
{
    const KorvaTrackInfoPtr record = storeRecord("2016-03-05 07:00", "2016-03-05 07:30", 1, 0, 350, 0, true);
    // The creator is the logged-in user 5 and the record's name is empty, so the name shown has to
    // come from somewhere other than the record.
    record->setCreaterId(5);
    record->setCreaterName(QString());
    QList<qint64> opened;
    ProfileRoutes::shared().openUserHome.install([&](platform::ViewController *, qint64 uid) { opened.append(uid); });
    auto *card = new SimulateSportDetailViewController;
    card->setTrackInfo(record);
    show(card);
    ASSERT_NE(card->profileButton(), nullptr);
    ASSERT_TRUE(card->profileButton()->profileInfo());
    EXPECT_EQ(card->profileButton()->profileInfo()->ID(), 5) << "the owner's own profile";
    EXPECT_EQ(card->nameLabel()->text(), QStringLiteral("walker")) << "no name on the record";
    card->profileButton()->click();
    // The hook is removed before the final check because it writes to the local list. The list
    // must then hold 5 exactly once: one click opens one page.
    ProfileRoutes::shared().openUserHome.install({});
    EXPECT_EQ(opened, QList<qint64>{5});
}

} // namespace
