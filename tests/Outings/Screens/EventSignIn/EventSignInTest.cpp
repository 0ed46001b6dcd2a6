// The sign-in views of an event: the progress card's nodes and its presenter, the signed-point
// card and the sign-in point rows, and the sign-in point list with its live updates, filter,
// refresh, card, save and share.

#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Text/AttributedText.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Popups/QXPopupView.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/Device/SocialShare.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/OutingsRoutes.h"
#include "Share/ShareRoutes.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"
#include "Outings/Screens/EventSignIn/ActivitSignMainView.h"
#include "Outings/Screens/EventSignIn/ActivitySignController.h"
#include "Outings/Screens/EventSignIn/ActivitySignInListTableHeaderView.h"
#include "Outings/Screens/EventSignIn/ActivitySignInListTableViewController.h"
#include "Outings/Screens/EventSignIn/ActivitySignListCell.h"
#include "Outings/Screens/EventSignIn/ActivitySignTableView.h"
#include "Outings/Screens/EventSignIn/SignNodeCell.h"
#include "Outings/Screens/EventSignIn/SignPointDetailView.h"
#include "Outings/Screens/EventSignIn/SignPointShareViewController.h"
#include "Outings/Kit/EventWatch/KROutdoorSevice.h"
#include "Outings/Services/Events/KROutdoorActivityInfo.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::waitUntil;

namespace {

// Both ids go into every event the fixtures build. The live-update test adds one to either of them
// to get an event or a group that the open list has to ignore.
constexpr qint64 kEvent = 7101;
constexpr qint64 kGroup = 31;
const QString kGroupSignPath = QStringLiteral("/activity/reqGroupSignInfo");

// A local time, so that the shown texts do not depend on the machine's zone.
QDateTime localTime(int year, int month, int day, int hour, int minute, int second)
{
    // The wall-clock reading is taken in the machine's zone and then kept as a UTC instant. A view
    // has to convert back to local time to show 15:04:09 again; one that printed the UTC value
    // would fail on a machine outside UTC.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime).toUTC();
}

// Builds one point in the shape the server sends, so the same map can feed an event directly or be
// returned by the group route. The latitude moves with the id (id 2 gives 30.22), which keeps the
// points apart. Rank 0 stands for a point without a rank.
QVariantMap pointDict(qint64 id, const QString &name, int metres, const QDateTime &signTime = {}, int rank = 0)
{
    QVariantMap p{{"hisPointId", id},      {"name", name},         {"latitude", 30.2 + id * 0.01},
                  {"longitude", 120.1},    {"groupId", kGroup},    {"activityGroup", QStringLiteral("男子组")},
                  {"ranking", rank},       {"distanceToFirstPoint", metres}};
    // An invalid time leaves the key out instead of writing zero; this is how a fixture point
    // becomes unsigned. The time goes out in milliseconds, while the progress card's nodes take
    // seconds.
    if (signTime.isValid())
        p.insert("signInTime", signTime.toMSecsSinceEpoch());
    return p;
}

// Start, two points and the end; the start and the first point signed, the first unranked.
QVariantList fixturePoints()
{
    // Tests pick these by index: 0 is signed with rank 12, 1 is signed without a rank, 2 and 3 are
    // unsigned. Changing the order or the signed state breaks the filter counts, the card texts
    // and the selection test.
    return {pointDict(1, QStringLiteral("起点 茶园"), 0, localTime(2026, 5, 9, 7, 30, 5), 12),
            pointDict(2, QStringLiteral("CP1 石门"), 2345, localTime(2026, 5, 9, 15, 4, 9), 0),
            pointDict(3, QStringLiteral("CP2 望江亭"), 6100),
            pointDict(4, QStringLiteral("终点 云栖"), 10000)};
}

// Passing an empty list gives an event that knows its group but has no points yet, so whatever the
// list shows later must have come from the server. The start and end lie 86,400,000 ms apart,
// exactly one day, and the deadline of 24 hours is the number that the card's warning text
// repeats.
KROutdoorActivityInfoPtr fixtureEvent(const QVariantList &points = fixturePoints(), qint64 group = kGroup)
{
    auto event = KROutdoorActivityInfo::initWithDict(
        {{"activityId", kEvent},       {"activityName", QStringLiteral("龙井越野赛")},
         {"startGmtTime", 1'778'000'000'000LL}, {"endGmtTime", 1'778'086'400'000LL},
         {"activityGroup", QStringLiteral("男子组")}, {"groupId", group},
         {"trackId", 9},               {"points", points},
         {"deadlineHours", 24},        {"teamName", QStringLiteral("飞鹰队")},
         {"teamNumber", QStringLiteral("A07")}, {"eventType", 2}});
    return event;
}

// A rich-text label returns its markup from text(), so the comparison uses the "plainText"
// property when the label carries one. For a plain label, or a rich one without the property,
// text() is returned as it is.
QString plainOf(const QLabel *label)
{
    const QVariant plain = label->property("plainText");
    return plain.isValid() && label->textFormat() == Qt::RichText ? plain.toString() : label->text();
}

} // namespace

// ---- the progress card's nodes

TEST(SignNodeTest, RankAndTimeTextsUseTheTwentyFourHourClock)
{
    // A fresh node has neither rank nor time, and both texts fall back to three dashes instead of
    // "第0名" or a time at the epoch.
    SignNodeModel node;
    EXPECT_EQ(node.rangkingString(), QStringLiteral("---"));
    EXPECT_EQ(node.timeString(), QStringLiteral("---"));
    node.rangking = 3;
    // Nodes hold whole seconds since the epoch; a millisecond value here would land in a far-off
    // year and show another time.
    node.time = localTime(2026, 5, 9, 15, 4, 9).toSecsSinceEpoch();
    EXPECT_EQ(node.rangkingString(), QStringLiteral("第3名"));
    EXPECT_EQ(node.timeString(), QStringLiteral("15:04:09")) << "an afternoon time is not shown as 03:04:09";
}

TEST(SignNodeTest, TheSelectedRowIsInvertedWithItsMark)
{
    SignNodeCell cell;
    cell.resize(340, 44);
    SignNodeModel node;
    node.name = QStringLiteral("CP1 石门");
    cell.setSignNodeModel(&node);
    EXPECT_EQ(cell.rankLabel()->text(), QStringLiteral("---"));
    EXPECT_EQ(cell.timeLabel()->text(), QStringLiteral("---")) << "neither rank nor time: two dashes texts";
    EXPECT_TRUE(cell.successMark()->isHidden());
    // The node is changed after the cell was filled, so it is handed over a second time. The test
    // relies on that call to refill the cell, not on the cell noticing the change by itself.
    node.setIsSelected(true);
    node.rangking = 1;
    cell.setSignNodeModel(&node);
    EXPECT_FALSE(cell.successMark()->isHidden());
    EXPECT_EQ(cell.rankLabel()->text(), QStringLiteral("第1名"));
    // The inverted colour is looked for in the style sheet by its hex name, "#ffffff", so the cell
    // has to write white in that form for the check to hold.
    EXPECT_TRUE(cell.nameLabel()->styleSheet().contains(QColor(Qt::white).name()));
}

// ---- the progress card presenter

class ActivitySignControllerTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    // The login comes first because the screens are built on top of it. Animations are switched
    // off so that showing and hiding finish without timed waits.
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        showScreenStack();
        // Stands in for the share popup: it notes the title and keeps the callback, so a test
        // plays the user's pick by calling choose with a platform key.
        ShareRoutes::shared().showSharePopup.install(
            [this](platform::ViewController *, const QString &title, std::function<void(const QString &)> chosen) {
                popupTitles.append(title);
                choose = std::move(chosen);
            });
    }
    void TearDown() override
    {
        // The installed callback captures this fixture, so it is taken out before the fixture is
        // destroyed; a later popup request would otherwise call into a dead object. The recording
        // share backend and the photo folder are process-wide too and are reset for the next test.
        ShareRoutes::shared().showSharePopup.install({});
        platform::SocialShare::setBackend(nullptr);
        closeScreenStack();
        platform::PhotoLibrary::setLibraryFolderForTesting({});
        LoggedInTest::TearDown();
    }

    // Makes a route whose first node is the start and whose last is the end. Only the first two
    // nodes count as reached: ranks 5 and 6, at 08:00 and 09:00. With a count of 4 the names run
    // 起点, CP1, CP2, 终点.
    static QList<SignNodeModelPtr> nodes(int count)
    {
        QList<SignNodeModelPtr> list;
        for (int i = 0; i < count; ++i) {
            auto node = std::make_shared<SignNodeModel>();
            node->index = unsigned(i);
            node->nodeType = i == 0 ? SignNodeModel::Start : i == count - 1 ? SignNodeModel::End : SignNodeModel::Intermediate;
            node->name = i == 0 ? QStringLiteral("起点") : i == count - 1 ? QStringLiteral("终点") : QStringLiteral("CP%1").arg(i);
            if (i < 2) {
                node->rangking = unsigned(5 + i);
                node->time = localTime(2026, 5, 9, 8 + i, 0, 0).toSecsSinceEpoch();
            }
            list.append(node);
        }
        return list;
    }

    QStringList popupTitles;
    // Empty until a popup has been asked for, and calling an empty std::function throws, so a test
    // triggers the share first. A further popup request replaces the stored callback.
    std::function<void(const QString &)> choose;
};

TEST_F(ActivitySignControllerTest, MarkingFollowsTheCurrentIndexAndKeepsEarlierMarks)
{
    ActivitySignController controller;
    const QList<SignNodeModelPtr> list = nodes(4);
    controller.setSignNodes(list);
    for (const SignNodeModelPtr &node : list)
        EXPECT_FALSE(node->isSelected()) << "no index set yet";
    // Index 9 with four nodes is kept and reported as given, yet no node is marked; the range
    // check belongs to the marking, not to the setter.
    controller.setCurrentIndex(9);
    EXPECT_EQ(controller.currentIndex(), 9u);
    for (const SignNodeModelPtr &node : list)
        EXPECT_FALSE(node->isSelected()) << "an index beyond the nodes marks nothing";
    // Moving from 0 to 1 adds a mark and does not move it: node 0 stays selected because it has
    // already been passed, and node 2 is still ahead.
    controller.setCurrentIndex(0);
    controller.setCurrentIndex(1);
    EXPECT_TRUE(list[0]->isSelected());
    EXPECT_TRUE(list[1]->isSelected());
    EXPECT_FALSE(list[2]->isSelected());

    // Nodes given after the index are marked at once.
    ActivitySignController later;
    // Here the index arrives before there are nodes to mark, so it has to be remembered and
    // applied when the nodes come. This lets callers use the two setters in either order.
    later.setCurrentIndex(2);
    const QList<SignNodeModelPtr> other = nodes(3);
    later.setSignNodes(other);
    EXPECT_TRUE(other[2]->isSelected());
}

TEST_F(ActivitySignControllerTest, TheCardIsLockedAndSharesItsPicture)
{
    ActivitySignController controller;
    controller.setSignNodes(nodes(4));
    controller.setCurrentIndex(1);
    controller.setActivityTitle(QStringLiteral("龙井越野赛"));
    controller.setActivityGroupName(QStringLiteral("男子组"));
    // The recording backend keeps what would be shared instead of handing it to an app. The
    // installed list names the platforms it reports as present, here the two that the test picks.
    auto kit = std::make_shared<platform::RecordingSocialShare>();
    kit->installed = {UMSocialPlatformType_Sina, UMSocialPlatformType_WechatSession};
    platform::SocialShare::setBackend(kit);
    // A reference, not a copy, so the sizes checked below grow as shares are recorded. It stays
    // valid because the local kit pointer keeps the backend alive to the end of the test.
    const QList<platform::RecordingSocialShare::Shared> &shared = kit->shares;

    controller.showActiviy(false);
    QApplication::processEvents();
    ASSERT_TRUE(controller.isShowingActivity());
    QXPopupView *popup = controller.popupView();
    ASSERT_NE(popup, nullptr);
    // With tap, drag and automatic dismissal all locked, the card goes away only when the
    // controller closes it. The direct handleTap call below checks that the lock is obeyed and not
    // merely set.
    EXPECT_TRUE(popup->lockTap());
    EXPECT_TRUE(popup->lockDrag());
    EXPECT_TRUE(popup->lockAutoDismiss());
    ActivitSignMainView *card = controller.mainView();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->titleLabel()->text(), QStringLiteral("龙井越野赛"));
    EXPECT_EQ(card->tableView()->numberOfRowsInSection(0), 4);
    // The card leaves 20 units of the window's width free, whatever size the test window has.
    EXPECT_EQ(card->width(), window->width() - 20);
    popup->handleTap();
    EXPECT_TRUE(controller.isShowingActivity()) << "a tap on the backdrop does not close it";
    renderToPng(*window, QStringLiteral("Outing/EventSignIn/progress_card"));

    // The share button: the picture and the popup; a platform other than the micro-blog keeps the card.
    card->shareButton()->click();
    ASSERT_EQ(popupTitles, QStringList{QStringLiteral("分享到")});
    EXPECT_FALSE(controller.heldShareImage().isNull());
    // The popup reports a string key, which the controller has to turn into the platform's enum
    // value; the recorded share shows the result of that mapping.
    choose(QString::fromLatin1(kUMShareToWechatSession));
    ASSERT_EQ(shared.size(), 1);
    EXPECT_EQ(shared[0].platform, UMSocialPlatformType_WechatSession);
    ASSERT_TRUE(shared[0].message.object.has_value());
    const platform::SocialShareObject &object = *shared[0].message.object;
    EXPECT_EQ(object.kind, platform::SocialShareObject::Kind::Image);
    EXPECT_FALSE(object.image.isNull()) << "the card's picture is what goes";
    EXPECT_EQ(ActivitySignController::shareText(QStringLiteral("龙井越野赛")),
              QStringLiteral("我正在参加活动:“龙井越野赛”，用维克萨途岚宝进行签到"));
    // Only the scheme and the ending of the short page address are checked, so its host can change
    // without touching this test.
    EXPECT_TRUE(ActivitySignController::shortPageUrl().startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(ActivitySignController::shortPageUrl().endsWith(QStringLiteral("/t")));
    EXPECT_TRUE(controller.isShowingActivity());

    // Enters the share path directly with a tiny picture, without the card's button. Picking Sina,
    // the micro-blog, must also close the card, in contrast to the WeChat pick above, which left
    // it open.
    controller.shareImage(QImage(4, 4, QImage::Format_RGB32));
    choose(QString::fromLatin1(kUMShareToSina));
    ASSERT_EQ(shared.size(), 2);
    EXPECT_EQ(shared[1].platform, UMSocialPlatformType_Sina);
    QApplication::processEvents();
    EXPECT_FALSE(controller.isShowingActivity()) << "the micro-blog's editor gets the screen";
    platform::SocialShare::setBackend(nullptr);
}

TEST_F(ActivitySignControllerTest, SavingWritesThePictureAndSaysHowItWent)
{
    ActivitySignController controller;
    controller.setSignNodes(nodes(3));
    controller.showActiviy(false);
    QApplication::processEvents();
    ActivitSignMainView *card = controller.mainView();
    ASSERT_NE(card, nullptr);
    QTemporaryDir photos;
    ASSERT_TRUE(photos.isValid());
    // An ordinary file stands where the photo library expects a folder, so nothing can be written
    // beneath it. This forces the failure branch without relying on file permissions, which may
    // not bind every user.
    const QString blocked = photos.filePath(QStringLiteral("not-a-folder"));
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    platform::PhotoLibrary::setLibraryFolderForTesting(blocked);
    card->saveButton()->click();
    // The outcome is announced on the card itself, and the wait allows for it arriving after the
    // click has returned. The second attempt then uses a real folder and the same button, which
    // shows that a failure does not disable saving.
    ASSERT_TRUE(waitUntil([&] { return shownMessages(card).contains(QStringLiteral("保存失败")); }));
    platform::PhotoLibrary::setLibraryFolderForTesting(photos.path());
    card->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(card).contains(QStringLiteral("保存成功")); }));
    // Subfolders are searched as well, since the picture may sit in an album below the library
    // folder. The file is decoded too, because an empty or broken file would still match by name.
    QDirIterator files(photos.path(), {QStringLiteral("*.jpg")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(files.hasNext()) << "the picture is in the album";
    EXPECT_FALSE(QImage(files.next()).isNull());
    EXPECT_TRUE(controller.isShowingActivity()) << "the card stays after saving";

    // Hiding takes a completion callback, and both the callback and the controller's own state are
    // checked, so a card that vanishes without telling its caller fails here.
    bool hidden = false;
    controller.hideActiviy(false, [&] { hidden = true; });
    QApplication::processEvents();
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(controller.isShowingActivity());
}

// ---- the signed-point card and the sign-in point rows

class SignPointCardTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        showScreenStack();
    }
    void TearDown() override
    {
        closeScreenStack();
        LoggedInTest::TearDown();
    }
};

TEST_F(SignPointCardTest, TextsOfThePointTheEventAndTheUser)
{
    // Metres are shown as kilometres with one decimal: 2345 m is 2.345 km and reads 2.3km. Zero
    // keeps its decimal as well, so the start line reads 0.0km.
    EXPECT_EQ(SignPointDetailView::distanceText(0), QStringLiteral("0.0km"));
    EXPECT_EQ(SignPointDetailView::distanceText(2345), QStringLiteral("2.3km"));
    EXPECT_EQ(SignPointDetailView::rankText(0).string(), QStringLiteral("---"));
    const AttributedText rank = SignPointDetailView::rankText(17);
    EXPECT_EQ(rank.string(), QStringLiteral("第17位签到"));
    // The text is split into three runs with the number alone in the middle; that is what lets the
    // digits take a colour of their own.
    ASSERT_EQ(rank.runs.size(), 3);
    EXPECT_EQ(rank.runs[1].text, QStringLiteral("17"));
    EXPECT_NE(rank.runs[1].color, rank.runs[0].color) << "the rank's digits stand out";

    // Zero and negative hours take the same branch, the note that the result may still change. A
    // positive value is written into the sentence, so 24 gives "24小时后".
    struct Deadline { qint64 hours; const char *note; };
    for (const Deadline &c : {Deadline{0, "(因他人未及时上传签到记录，该成绩可能会变动)"},
                              Deadline{-3, "(因他人未及时上传签到记录，该成绩可能会变动)"},
                              Deadline{24, "(签到成绩活动结束24小时后公布)"}})
        EXPECT_EQ(SignPointDetailView::warningText(c.hours), QString::fromUtf8(c.note)) << c.hours;

    EXPECT_EQ(SignPointDetailView::teamText({}, {}), QStringLiteral(" ")) << "neither name nor number: one space";
    EXPECT_EQ(SignPointDetailView::teamText(QStringLiteral("飞鹰队"), QStringLiteral("A07")), QStringLiteral("飞鹰队 (A07)"));

    // The calendar year: 30 December 2024 is in the week-based year 2025.
    EXPECT_EQ(SignPointDetailView::timeText(localTime(2024, 12, 30, 21, 5, 0)), QStringLiteral("24.12.30 21:05:00"));

    auto event = fixtureEvent();
    // This card is never put into a view, so no parent would delete it and the test owns it
    // through the unique_ptr. The shown cards in the next test are held by a QPointer instead.
    auto card = std::unique_ptr<SignPointDetailView>(
        SignPointDetailView::creatWithActivityInfo(event, event->signPoints[1], QRect(0, 0, 375, 600)));
    EXPECT_EQ(card->activityNameLabel()->text(), QStringLiteral("龙井越野赛"));
    EXPECT_EQ(card->groupNameLabel()->text(), QStringLiteral("男子组"));
    EXPECT_EQ(card->distancLabel()->text(), QStringLiteral("2.3km"));
    EXPECT_EQ(card->signPointNameLabel()->text(), QStringLiteral("CP1 石门"));
    EXPECT_FALSE(card->rankLabel()->text().contains(QStringLiteral("位签到"))) << "unranked shows ---";
    EXPECT_EQ(card->timeLabel()->text(), QStringLiteral("26.05.09 15:04:09"));
    EXPECT_EQ(card->warningLabel()->text(), QStringLiteral("(签到成绩活动结束24小时后公布)"));
    EXPECT_FALSE(card->userNameLabel()->isHidden());
    EXPECT_EQ(card->teamNameAndIDLabel()->text(), QStringLiteral("飞鹰队 (A07)"));
    EXPECT_FALSE(card->userImageButton()->isEnabled());

    // The user part depends on the login state at the moment the card is filled, so the same event
    // is set again after logging out. Name and picture are then hidden, and the team text is
    // emptied although the event still carries a team.
    AccountManager::setHasLoggedIn(false);
    card->setActivityInfo(event);
    EXPECT_TRUE(card->userNameLabel()->isHidden());
    EXPECT_TRUE(card->userImageButton()->isHidden());
    EXPECT_TRUE(card->teamNameAndIDLabel()->text().isEmpty());
}

TEST_F(SignPointCardTest, ShownOverADimmedBackdropAndClosedByATap)
{
    auto event = fixtureEvent();
    event->signPoints[0]->signRank = 12;
    // The QPointer turns null once the card is deleted, so the test never holds a stale address.
    // The rectangle starts at y 64, and the backdrop has to take over exactly this area and not
    // the whole host view.
    QPointer<SignPointDetailView> card =
        SignPointDetailView::creatWithActivityInfo(event, event->signPoints[0], QRect(0, 64, 375, 540));
    // A new card is fully transparent; showInView is what brings it to full opacity and adds the
    // backdrop.
    EXPECT_EQ(card->cardAlpha(), 0);
    QWidget *host = navigation->view();
    card->showInView(host);
    QApplication::processEvents();
    EXPECT_EQ(card->parentWidget(), host);
    EXPECT_DOUBLE_EQ(card->cardAlpha(), 1);
    ASSERT_NE(card->bgView(), nullptr);
    EXPECT_DOUBLE_EQ(card->bgView()->alpha(), 0.4);
    EXPECT_EQ(card->bgView()->geometry(), QRect(0, 64, 375, 540));
    renderToPng(*window, QStringLiteral("Outing/EventSignIn/signed_point_card"));

    // Refilled in place: still one card in the view.
    card->setSignedPoint(event->signPoints[1]);
    card->showInView(host);
    EXPECT_EQ(host->findChildren<SignPointDetailView *>().size(), 1);

    // The card and its backdrop are looked up separately in the host, because a backdrop left
    // behind would keep the screen dimmed after the card had gone.
    ui_testing::tap(window.get(), QPointF(30, 30));
    QApplication::processEvents();
    EXPECT_TRUE(host->findChildren<SignPointDetailView *>().isEmpty());
    EXPECT_TRUE(host->findChildren<QXPopupBackdrop *>().isEmpty());
}

// The share screen of a sign point has nothing of its own: an empty view that a memory
// warning leaves as it is.
TEST(SignPointShareViewControllerTest, AnEmptyScreenThatKeepsItsViewOnAMemoryWarning)
{
    SignPointShareViewController screen;
    // The first call loads the view. Comparing this pointer after the warning shows that the view
    // was kept, not dropped and built again.
    QWidget *view = screen.view();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->findChildren<QWidget *>().isEmpty());
    screen.didReceiveMemoryWarning();
    EXPECT_TRUE(screen.isViewLoaded());
    EXPECT_EQ(screen.view(), view);
}

TEST(ActivitySignListCellTest, SignedAndUnsignedRows)
{
    auto event = fixtureEvent();
    ActivitySignListCell cell;
    cell.resize(375, 60);
    struct Case { int point; const char *distance; const char *rank; const char *time; const char *image; };
    // The dashes differ on purpose: a signed point that has no rank yet shows "--", while an
    // unsigned one shows "---" for both rank and time. The status image follows the sign time, not
    // the rank.
    const Case cases[] = {
        {0, "0.0km", "第12名", "05-09 07:30:05", "activity_sign_success_icon"},
        {1, "2.3km", "--", "05-09 15:04:09", "activity_sign_success_icon"},
        {2, "6.1km", "---", "---", "Activity_No_Signed_Image"},
    };
    // One cell is filled three times, as a table reuses its rows. The unsigned point comes last,
    // so a rank, time or image left over from a signed one would be caught.
    for (const Case &c : cases) {
        cell.setActivitySingPoint(event->signPoints[c.point]);
        EXPECT_EQ(cell.nameLabel()->text(), event->signPoints[c.point]->name);
        EXPECT_EQ(plainOf(cell.distanceLabel()), QString::fromUtf8(c.distance)) << c.point;
        EXPECT_EQ(plainOf(cell.rankLabel()), QString::fromUtf8(c.rank)) << c.point;
        EXPECT_EQ(cell.timeLabel()->text(), QString::fromUtf8(c.time)) << c.point;
        EXPECT_EQ(cell.statusImageName(), QString::fromLatin1(c.image)) << c.point;
    }
}

// ---- the sign-in point list

class SignInListTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        // An ASSERT here ends SetUp at once, and the test body does not run without a usable photo
        // folder.
        ASSERT_TRUE(photos.isValid());
        platform::PhotoLibrary::setLibraryFolderForTesting(photos.path());
        groupPoints = fixturePoints();
        // The handler reads the fixture's members on each request, so a test can change the answer
        // between two refreshes. The count goes up before the answer is chosen; failed and held
        // requests are therefore counted too.
        server().route("GET", kGroupSignPath, [this](const HttpRequestRecord &) {
            ++refreshes;
            if (down)
                return HttpResponse::text("down", "text/plain", 503);
            const HttpResponse reply = HttpResponse::json(QVariantMap{{"errCode", 0}, {"signInPoint", groupPoints}});
            // A held reply has been counted but does not reach the client until releaseHeld is
            // called, which lets a test close the screen while the request is open.
            return hold ? reply.held() : reply;
        });
        OutingsRoutes::install();
        ShareRoutes::shared().showSharePopup.install(
            [this](platform::ViewController *, const QString &title, std::function<void(const QString &)> chosen) {
                popupTitles.append(title);
                choose = std::move(chosen);
            });
        kit = std::make_shared<platform::RecordingSocialShare>();
        kit->installed = {UMSocialPlatformType_WechatTimeLine};
        platform::SocialShare::setBackend(kit);
        // Counts the requests to check for sign-ins that still have to be sent. The token is kept
        // because the observer captures this fixture and must be removed in TearDown.
        recheck = platform::NotificationCenter::defaultCenter().addObserver(
            kNeedCheckActivitySignInPointNotification, nullptr, [this](const platform::Notification &) { ++rechecks; });
        showScreenStack();
    }
    void TearDown() override
    {
        platform::NotificationCenter::defaultCenter().removeObserver(recheck);
        ShareRoutes::shared().showSharePopup.install({});
        platform::SocialShare::setBackend(nullptr);
        closeScreenStack();
        platform::PhotoLibrary::setLibraryFolderForTesting({});
        LoggedInTest::TearDown();
    }

    // Opens the list through the route, as other screens do, and returns once the server has
    // counted a new request. The reply may not have been applied by then, so a test that needs the
    // server's points has to wait for them. The result is null if another screen is on top.
    ActivitySignInListTableViewController *open(const KROutdoorActivityInfoPtr &event)
    {
        const int before = refreshes;
        OutingsRoutes::shared().openEventSignInList(navigation->topViewController(), event);
        auto *screen = dynamic_cast<ActivitySignInListTableViewController *>(navigation->topViewController());
        EXPECT_NE(screen, nullptr);
        EXPECT_TRUE(waitUntil([&] { return refreshes > before; }));
        QApplication::processEvents();
        return screen;
    }

    // Returns the names in the order shown, so a single comparison checks both the filter and the
    // route order.
    static QStringList shownNames(ActivitySignInListTableViewController *screen)
    {
        QStringList names;
        for (const KRActivitySingPointPtr &point : screen->shownPoints())
            names.append(point->name);
        return names;
    }

    // Calls the refresh handler directly instead of simulating a drag. It waits for a new request
    // and for the loading indicator to go, so on return the reply, good or bad, has been handled.
    void pull(ActivitySignInListTableViewController *screen)
    {
        const int before = refreshes;
        screen->refreshControlDidTriggerRefresh(screen->refreshControl());
        EXPECT_TRUE(waitUntil([&] { return refreshes > before && !ViewControllerProgress::isLoading(screen); }));
        QApplication::processEvents();
    }

    QTemporaryDir photos;
    // What the group route answers with; a test that wants other points sets this before opening
    // the list or pulling.
    QVariantList groupPoints;
    int refreshes = 0;
    bool down = false;
    bool hold = false;
    int rechecks = 0;
    platform::ObserverToken recheck = 0;
    QStringList popupTitles;
    std::function<void(const QString &)> choose;
    std::shared_ptr<platform::RecordingSocialShare> kit;
};

TEST_F(SignInListTest, RowsOfTheGroupInRouteOrderAndTheSignedFilter)
{
    ActivitySignInListTableViewController *screen = open(fixtureEvent());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), QStringLiteral("签到"));
    EXPECT_EQ(screen->headerView()->activityNameLabel()->text(), QStringLiteral("龙井越野赛"));
    EXPECT_EQ(screen->headerView()->groupNameLabel()->text(), QStringLiteral("男子组 飞鹰队"));
    EXPECT_EQ(screen->headerView()->activityGroupIDLabel()->text(), AccountManager::loggedInUserInfo()->displayName());
    platform::TableView *table = screen->tableView();
    // Each point is a section of its own with one row, so the section count is the number of
    // points shown, and index path {2, 0} means the third point.
    ASSERT_EQ(table->numberOfSections(), 4);
    EXPECT_EQ(shownNames(screen), (QStringList{QStringLiteral("起点 茶园"), QStringLiteral("CP1 石门"),
                                               QStringLiteral("CP2 望江亭"), QStringLiteral("终点 云栖")}));
    auto *signedRow = dynamic_cast<ActivitySignListCell *>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(signedRow, nullptr);
    EXPECT_EQ(plainOf(signedRow->rankLabel()), QStringLiteral("第12名"));
    renderToPng(*window, QStringLiteral("Outing/EventSignIn/sign_in_list"));

    // Two of the four fixture points are signed, so the filter leaves two sections. The button's
    // title then offers the way back to the full list, and a second click restores all four.
    screen->filterButton()->click();
    EXPECT_TRUE(screen->isShowingSignedOnly());
    EXPECT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(screen->filterButton()->currentTitle(), QStringLiteral("显示全部签到点"));
    screen->filterButton()->click();
    EXPECT_EQ(table->numberOfSections(), 4);
}

TEST_F(SignInListTest, ANewSignInOfTheSameGroupShowsAtOnceAndOthersAreIgnored)
{
    auto event = fixtureEvent();
    ActivitySignInListTableViewController *screen = open(event);
    ASSERT_NE(screen, nullptr);
    // The filter is on before the notes are posted, so a newly signed point shows up as a change
    // in the number of rows, not only in a row's text.
    screen->filterButton()->click();
    ASSERT_EQ(screen->shownPoints().size(), 2);

    // Another group of the same event, then another event: nothing changes.
    auto otherGroup = std::make_shared<KROutdoorActivityInfo>(*screen->activityInfo());
    otherGroup->groupId = kGroup + 1;
    // Copying the event copies pointers to the same points. Without a fresh list, the next line
    // would sign the screen's own CP2 and the check would no longer tell whether the note had been
    // ignored.
    otherGroup->signPoints = fixtureEvent()->signPoints;
    otherGroup->signPoints[2]->signTime = localTime(2026, 5, 9, 16, 0, 0);
    auto &center = platform::NotificationCenter::defaultCenter();
    center.post(SignedActivityPointNote{otherGroup}, otherGroup.get());
    auto otherEvent = std::make_shared<KROutdoorActivityInfo>(*otherGroup);
    otherEvent->groupId = kGroup;
    // This copy has the right group but a foreign event id, so each of the two notes differs from
    // the open event in one id only. Both carry a third signed point; a count of 3 below would
    // mean that one was accepted.
    otherEvent->activityID = kEvent + 1;
    center.post(SignedActivityPointNote{otherEvent}, otherEvent.get());
    EXPECT_EQ(screen->shownPoints().size(), 2);

    // The watcher's own copy of this event and group with CP2 signed: shown under the filter.
    auto watched = std::make_shared<KROutdoorActivityInfo>(*screen->activityInfo());
    // Fresh points again, for the same reason: the sign time set below must reach the screen
    // through the note and not through shared objects.
    watched->signPoints = KROutdoorActivityInfo::initWithDict({{"points", fixturePoints()}})->signPoints;
    watched->signPoints[2]->signTime = localTime(2026, 5, 9, 16, 0, 0);
    watched->signPoints[2]->signRank = 4;
    center.post(SignedActivityPointNote{watched}, watched.get());
    EXPECT_TRUE(screen->isShowingSignedOnly());
    EXPECT_EQ(shownNames(screen), (QStringList{QStringLiteral("起点 茶园"), QStringLiteral("CP1 石门"),
                                               QStringLiteral("CP2 望江亭")}));
    EXPECT_EQ(screen->tableView()->numberOfSections(), 3);
}

TEST_F(SignInListTest, PullingRefreshesAndAsksForResendsAlsoWhenTheServerIsDown)
{
    auto event = fixtureEvent({});
    ActivitySignInListTableViewController *screen = open(event);
    ASSERT_NE(screen, nullptr);
    // The server has counted the opening refresh; its answer may still be on the way.
    EXPECT_TRUE(waitUntil([&] { return screen->tableView()->numberOfSections() == 4; }))
        << "the opening refresh brought the group's points";

    // The server ranked CP1 meanwhile.
    QVariantList ranked = fixturePoints();
    // toMap returns a copy, so the changed map has to be written back into the list, and the list
    // into groupPoints, before the pull asks for it.
    QVariantMap cp1 = ranked[1].toMap();
    cp1["ranking"] = 8;
    ranked[1] = cp1;
    groupPoints = ranked;
    pull(screen);
    // The count is exactly 1 after the first pull, so opening the list did not ask for a re-send;
    // pulling did.
    EXPECT_EQ(rechecks, 1);
    EXPECT_EQ(screen->allPoints().at(1)->signRank, 8u);

    // From here the route answers 503. The pull must still end its loading state, keep the four
    // stored points and show a message containing "网络" (network).
    down = true;
    pull(screen);
    EXPECT_EQ(rechecks, 2) << "the re-send is asked for also when the refresh fails";
    EXPECT_FALSE(ViewControllerProgress::isLoading(screen));
    EXPECT_EQ(screen->allPoints().size(), 4) << "the stored points stay";
    EXPECT_FALSE(shownMessages(screen->view()).filter(QStringLiteral("网络")).isEmpty())
        << shownMessages(screen->view()).join(QLatin1Char('|')).toStdString();
}

TEST_F(SignInListTest, AnEventWithoutPointsRefusesTheFilter)
{
    // Both the server and the event have no points, so the opening refresh cannot fill the list
    // behind the test's back.
    groupPoints = {};
    ActivitySignInListTableViewController *screen = open(fixtureEvent({}));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->tableView()->numberOfSections(), 0);
    // With no signed point the filter would leave a blank list, so the click is refused: the
    // button goes back to unselected, the mode stays off and a message says why.
    screen->filterButton()->click();
    EXPECT_FALSE(screen->filterButton()->isSelected());
    EXPECT_FALSE(screen->isShowingSignedOnly());
    EXPECT_TRUE(shownMessages(screen->view()).contains(QStringLiteral("您所有的签到点都还没有签到")));
}

TEST_F(SignInListTest, ASignedPointOpensItsCardToSaveOrShare)
{
    ActivitySignInListTableViewController *screen = open(fixtureEvent());
    ASSERT_NE(screen, nullptr);
    platform::TableView *table = screen->tableView();
    screen->didSelectRowAtIndexPath(table, {2, 0});
    EXPECT_EQ(screen->signPointDetailView(), nullptr) << "an unsigned point opens nothing";

    screen->didSelectRowAtIndexPath(table, {1, 0});
    QPointer<SignPointDetailView> card = screen->signPointDetailView();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->parentWidget(), navigation->view());
    ASSERT_NE(card->bgView(), nullptr);
    // The table's origin is mapped into the navigation view, the card's parent, because the two
    // geometries can be compared only in the same coordinates.
    EXPECT_EQ(card->bgView()->geometry(), QRect(table->mapTo(navigation->view(), QPoint(0, 0)), table->size()))
        << "the backdrop dims the list only";
    EXPECT_EQ(card->signPointNameLabel()->text(), QStringLiteral("CP1 石门"));
    // Selecting another signed point while a card is open must reuse that card; a second one would
    // stack two cards and two backdrops.
    screen->didSelectRowAtIndexPath(table, {0, 0});
    EXPECT_EQ(screen->signPointDetailView(), card.data()) << "the card on screen is refilled";
    EXPECT_EQ(card->signPointNameLabel()->text(), QStringLiteral("起点 茶园"));
    renderToPng(*window, QStringLiteral("Outing/EventSignIn/sign_in_list_card"));

    // A failed album write leaves the card for another try.
    const QString blocked = photos.filePath(QStringLiteral("not-a-folder"));
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    platform::PhotoLibrary::setLibraryFolderForTesting(blocked);
    card->saveButton()->click();
    // The card is tested for null first, since the QPointer is cleared if the card closes while
    // the wait is still polling.
    ASSERT_TRUE(waitUntil([&] { return card && shownMessages(card).contains(QStringLiteral("保存失败")); }));
    EXPECT_NE(screen->signPointDetailView(), nullptr);

    platform::PhotoLibrary::setLibraryFolderForTesting(photos.path());
    card->saveButton()->click();
    // The success message is looked for on the screen's view and not on the card, because a
    // successful save closes the card.
    ASSERT_TRUE(waitUntil([&] { return shownMessages(screen->view()).contains(QStringLiteral("保存成功")); }));
    QApplication::processEvents();
    EXPECT_EQ(screen->signPointDetailView(), nullptr) << "a saved card closes";
    QStringList saved;
    QDirIterator files(photos.path(), {QStringLiteral("*.jpg"), QStringLiteral("*.JPG"), QStringLiteral("*.jpeg")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        saved.append(files.next());
    // One file after two attempts: the failed one left nothing behind. A file is listed once even
    // when it matches more than one of the patterns.
    EXPECT_EQ(saved.size(), 1);

    // Sharing the card: its picture, the card closed, the share popup.
    screen->didSelectRowAtIndexPath(table, {0, 0});
    ASSERT_NE(screen->signPointDetailView(), nullptr);
    // Unlike the progress card, this card closes before the platform is picked, so its picture has
    // to be held by the screen and outlive it.
    screen->signPointDetailView()->shareButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(screen->signPointDetailView(), nullptr);
    EXPECT_FALSE(screen->heldShareImage().isNull());
    EXPECT_EQ(popupTitles, QStringList{QStringLiteral("分享到")});
}

TEST_F(SignInListTest, SharingTheWholeListDrawsEveryRowWithTheMark)
{
    QVariantList many;
    // Fourteen points, 800 m apart, the last at 10,400 m. The first six are signed, from 08:00 to
    // 08:05, and the rank equals the index, so the first one is signed but unranked.
    for (int i = 0; i < 14; ++i)
        many.append(pointDict(i + 1, QStringLiteral("CP%1").arg(i), i * 800, i < 6 ? localTime(2026, 5, 9, 8, i, 0) : QDateTime(), i));
    // The server gets the same list as the event; otherwise the opening refresh would replace the
    // fourteen points with the usual four.
    groupPoints = many;
    ActivitySignInListTableViewController *screen = open(fixtureEvent(many));
    ASSERT_NE(screen, nullptr);
    // Drawing the whole list may need the table at its full height for a moment, so its geometry
    // is noted here and compared afterwards.
    const QRect frame = screen->tableView()->geometry();
    screen->sharedActivity();
    const QImage image = screen->heldShareImage();
    ASSERT_FALSE(image.isNull());
    // The image is measured in device pixels, so the height is divided by the pixel ratio before
    // it is compared with layout units. The limit is 14 * 60 + 40 = 880.
    const double height = image.height() / image.devicePixelRatio();
    EXPECT_GT(height, 14 * 60 + 40) << "the whole list, not only what the screen shows";
    EXPECT_EQ(screen->tableView()->geometry(), frame) << "the table is put back";
    EXPECT_EQ(popupTitles, QStringList{QStringLiteral("分享到")});
    ASSERT_TRUE(choose);
    choose(QString::fromLatin1(kUMShareToWechatTimeline));
    ASSERT_EQ(kit->shares.size(), 1);
    EXPECT_EQ(kit->shares[0].platform, UMSocialPlatformType_WechatTimeLine);
    ASSERT_TRUE(kit->shares[0].message.object.has_value());
    EXPECT_EQ(kit->shares[0].message.object->kind, platform::SocialShareObject::Kind::Image);
    EXPECT_EQ(kit->shares[0].message.object->image.size(), image.size()) << "the list's picture goes";
    const QString folder = testing_support::testOutputFolder() + QStringLiteral("/Outing/EventSignIn");
    // QImage::save does not create missing folders, so the output folder is made first.
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QStringLiteral("/sign_in_list_share.png")));
}

TEST_F(SignInListTest, AReplyAfterTheScreenIsGoneTouchesNothing)
{
    // Set before the screen opens, so that the opening refresh itself is the request that stays
    // unanswered.
    hold = true;
    auto event = fixtureEvent({});
    QPointer<ActivitySignInListTableViewController> screen = open(event);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    navigation->popViewController(false);
    QApplication::processEvents();
    // The reply may be released only after the screen has really been destroyed; releasing it
    // earlier would test an ordinary refresh.
    ASSERT_TRUE(waitUntil([&] { return !screen; })) << "the list is closed";
    server().releaseHeld();
    // The test's own pointer keeps the event alive. Its four points prove that the late reply was
    // processed, so the path that could have touched the closed screen has run.
    ASSERT_TRUE(waitUntil([&] { return event->signPoints.size() == 4; })) << "the event still takes the group's points";
}
