// Signing in others on the loopback server: a volunteer at a checkpoint signs participants in
// by personal number, by phone and by a scanned card (a foreign host's card refused), two
// sign-ins of one moment stay apart and the answer marks the right one, an unsent record turns
// uploaded when the watcher re-sends it, a stale or distant fix signs nobody in, and the list
// comes back from the store when the screen opens again.

#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Controls/Editors/EditableLineEdit.h"
#include "Base/Images/QRCodeImage.h"
#include "Core/Network/HttpClientEngine.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Platform/Device/Permissions.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/OutingsRoutes.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Toolbox/Screens/QR/QRCodeScanViewController.h"
#include "Outings/Screens/EventProxy/SignForOthersRecordCell.h"
#include "Outings/Services/EventProxy/SignForOthersRecordCoreData.h"
#include "Outings/Services/EventProxy/SignForOthersUploader.h"
#include "Outings/Screens/EventProxy/SignInForOthersViewController.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::lastShownMessage;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

const QString kBatchPath = QStringLiteral("/activity/batchSignIn");
// The clock is frozen at this moment, so the times in records and requests can be compared
// exactly.
const QDateTime kNow(QDate(2026, 10, 3), QTime(9, 30), QTimeZone::utc());
constexpr double kLat = 30.25;
constexpr double kLon = 120.15;
// Turns metres into degrees of latitude: 30 m is 30 / 111,195, about 0.00027 degrees.
constexpr double kMetresPerDegree = 111'195; // along a meridian

// Points differ from the base position in latitude only, so the distance is simply the difference
// in metres; a negative value lies to the south. The group id is 5 for each point made here, and
// the first test expects it in the requests.
KRActivitySingPointPtr point(qint64 id, const QString &group, const QString &name, double northMetres)
{
    auto p = std::make_shared<KRActivitySingPoint>();
    p->pointID = id;
    p->groupId = 5;
    p->subGroup = group;
    p->name = name;
    p->coordinate = {kLat + northMetres / kMetresPerDegree, kLon};
    return p;
}

// The start is given relative to the frozen clock and the event lasts eight hours. The default of
// -3600 makes it run from 08:30 to 16:30 UTC with the clock at 09:30; 3600 makes it start at
// 10:30, so it has not begun yet.
KROutdoorActivityInfoPtr event(QList<KRActivitySingPointPtr> points, qint64 startsInSeconds = -3600)
{
    auto e = std::make_shared<KROutdoorActivityInfo>();
    e->activityID = 7001;
    e->name = QStringLiteral("西湖群山越野");
    e->subGroup = QStringLiteral("A组");
    e->isVolunteer = true;
    e->startTime = kNow.addSecs(startsInSeconds);
    e->endTime = kNow.addSecs(startsInSeconds + 8 * 3600);
    e->signPoints = std::move(points);
    return e;
}

// Seen from the base position the first point is 30 m away and the second 2,500 m, so just one is
// close enough to sign in at.
QList<KRActivitySingPointPtr> onePointHere()
{
    return {point(11, QStringLiteral("A组"), QStringLiteral("CP1 北高峰"), 30),
            point(12, QStringLiteral("A组"), QStringLiteral("CP2 美人峰"), 2500)};
}

} // namespace

// Joins a logged-in account with a real window and navigation stack. The HTTP handler and the
// scanner route read the members below when they are called, so a test changes them to steer the
// next answer or the next scanned card.
class SignInForOthersScreenTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        // Animations and the clock are process-wide settings. TearDown puts both back so that
        // later tests do not inherit them.
        platform::Animation::setEnabled(false);
        platform::Clock::setNow(kNow);
        ToolboxRoutes::install();
        OutingsRoutes::install();
        // The scanner stands in: its text is what the participant's card would show.
        ToolboxRoutes::shared().scanQRCodeText.install(
            [this](platform::ViewController *, std::function<void(const QString &)> scanned) {
                // Answers within the call, so the scanned text is handled before the click on the
                // scan button returns.
                ++scans;
                scanned(cardText);
            });
        server().route("POST", kBatchPath, [this](const HttpRequestRecord &request) {
            // Keeps the first entry of the batch. A body without one gives an empty form, which
            // would fail the checks on its keys.
            const QVariantMap sent = request.json().toMap().value("signInReqs").toList().value(0).toMap();
            // Recorded before the answer is chosen, so refused and failed requests count in
            // waitForAnswers too.
            sentForms.append(sent);
            // An HTTP error without JSON, unlike the refusal below, which is a proper answer with
            // an error code. The first leaves the screen silent, the second shows its message.
            if (failTransport)
                return HttpResponse::text("down", "text/plain", 502);
            // Only a sign-in by personal number can be refused, since the forms for a phone or a
            // card do not carry this key.
            if (sent.contains("personalId") && sent.value("personalId") == refusedNumber)
                return HttpResponse::json(QVariantMap{{"errCode", 21}, {"errMsg", QStringLiteral("该编号未报名")}});
            return HttpResponse::json(QVariantMap{{"errCode", 0}});
        });
        showScreenStack();
    }
    void TearDown() override
    {
        // The screens close first, while the routes and the frozen clock they may still use are in
        // place. The scanner route is emptied because its handler captures this fixture.
        closeScreenStack();
        OutingsRoutes::shared().openSignInForOthers.install({});
        ToolboxRoutes::shared().scanQRCodeText.install({});
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Opens the screen through the route, as the application does. A wrong top screen is reported
    // without stopping the test and gives null.
    SignInForOthersViewController *open(const KROutdoorActivityInfoPtr &e)
    {
        OutingsRoutes::shared().openSignInForOthers(root, e);
        QApplication::processEvents();
        auto *screen = qobject_cast<SignInForOthersViewController *>(navigation->topViewController());
        EXPECT_TRUE(screen);
        return screen;
    }
    // The default time is evaluated at each call, so after the clock has moved a plain fixAt(0)
    // gives a position taken at the new moment, not at the start of the test.
    static void fixAt(double northMetres, const QDateTime &taken = platform::Clock::now())
    {
        platform::Location fix({kLat + northMetres / kMetresPerDegree, kLon}, 12, 5, 5, -1, 0, taken);
        // Goes through the location service, so the screen hears of the position the same way as
        // of a real one.
        KRLocationService::sharedService().refrashFakeLocation(fix);
        QApplication::processEvents();
    }
    // Enters a number as the volunteer would. click() does nothing on a disabled button, so the
    // screen must be able to take entries for this to have an effect. A failed ASSERT leaves only
    // this helper.
    static void type(SignInForOthersViewController *screen, const QString &text)
    {
        ASSERT_TRUE(screen->entryScoreCell());
        screen->entryScoreCell()->numberTextField()->setText(text);
        screen->entryScoreCell()->confirmBtn()->click();
        QApplication::processEvents();
    }
    // An alert may be presented by the top screen or by the navigation controller, so both are
    // looked at, the top screen first. Null when neither shows one.
    platform::AlertController *alert() const
    {
        return qobject_cast<platform::AlertController *>(navigation->topViewController()->presentedViewController()
                                                              ? navigation->topViewController()->presentedViewController()
                                                              : navigation->presentedViewController());
    }
    // Records are in section 1, below the entry row in section 0, with the newest at row 0. An
    // empty text means that the row has no record cell.
    static QString statusOfRow(SignInForOthersViewController *screen, int row)
    {
        auto *cell = qobject_cast<SignForOthersRecordCell *>(screen->tableView()->cellForRowAtIndexPath({1, row}));
        return cell ? cell->statusLabel()->text() : QString();
    }
    // The server counts a request before the client has handled the answer, so the count alone
    // would be too early; the client must also have no operation left. The count covers the whole
    // test, not what was sent since the last wait.
    void waitForAnswers(int count)
    {
        ASSERT_TRUE(waitUntil([&] {
            return sentForms.size() >= count && HttpClientEngine::shareClientEngine().apiOperationCount() == 0;
        }));
        QApplication::processEvents();
    }

    // For conditions that do not depend on the recorded requests. Gives back the result, so the
    // caller can stop the test itself.
    static bool waitForAnswersWithin(const std::function<bool()> &done)
    {
        const bool ok = waitUntil(done);
        QApplication::processEvents();
        return ok;
    }

    QString cardText;
    int scans = 0;
    bool failTransport = false;
    QString refusedNumber;
    // In order of arrival, which need not be the order of entry when several requests are under
    // way.
    QList<QVariantMap> sentForms;
};

TEST_F(SignInForOthersScreenTest, ByNumberByPhoneAndByCardAtTheNearbyPoint)
{
    SignInForOthersViewController *screen = open(event(onePointHere()));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("代签到"));
    fixAt(0);
    ASSERT_TRUE(screen->isLocationEnable());
    ASSERT_EQ(screen->currentSignPoints().size(), 1);
    EXPECT_TRUE(screen->entryScoreCell()->confirmBtn()->isEnabled());

    // The three ways in: a number with a letter is taken as a personal number, eleven digits as a
    // phone number, and the card gives a user id and a nickname.
    type(screen, QStringLiteral("A0017"));
    EXPECT_TRUE(screen->entryScoreCell()->numberTextField()->text().isEmpty()) << "the field is cleared for the next";
    type(screen, QStringLiteral("13800138000"));
    cardText = QStringLiteral("https://www.pendari.app/share/personal_card.htm?userId=77&picId=5&nickName=%E5%B1%B1%E9%B9%B0");
    screen->entryScoreCell()->qrEntryBtn()->click();
    EXPECT_EQ(scans, 1);
    waitForAnswers(3);

    ASSERT_EQ(sentForms.size(), 3);
    // The three requests run side by side, so they may arrive in any order.
    QStringList who;
    for (const QVariantMap &form : sentForms) {
        // A form adds one entry for each of the keys it has, so a form with two of them would make
        // four entries and fail the comparison.
        for (const char *key : {"personalId", "phoneNumber", "targetUserId"}) {
            if (form.contains(key))
                who << QStringLiteral("%1=%2").arg(key, form.value(key).toString());
        }
    }
    who.sort();
    EXPECT_EQ(who, (QStringList{"personalId=A0017", "phoneNumber=13800138000", "targetUserId=77"}))
        << "one key per entry kind, never two";
    for (const QVariantMap &form : sentForms) {
        EXPECT_EQ(form.value("signPointId").toLongLong(), 11);
        EXPECT_EQ(form.value("groupId").toLongLong(), 5);
        EXPECT_EQ(form.value("gmtTime").toLongLong(), kNow.toMSecsSinceEpoch());
    }
    ASSERT_EQ(screen->recordArray().size(), 3);
    // The card was scanned last and stands first. Its name is the decoded nickname from the link.
    EXPECT_EQ(screen->recordArray().first()->displayName, QStringLiteral("山鹰"));
    EXPECT_EQ(screen->recordArray().first()->content, QStringLiteral("A组 CP1 北高峰"));
    EXPECT_EQ(screen->recordArray().first()->creatorId, kMe);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(statusOfRow(screen, row), QStringLiteral("已上传")) << row;
    EXPECT_FALSE(screen->isNeedHighlightCell()) << "the newest row flashed as it showed";
    EXPECT_TRUE(SignForOthersRecordCoreData::manager()->allNoUploadItems().isEmpty());

    // A foreign host's card names nobody.
    cardText = QStringLiteral("https://evil.example/share/personal_card.htm?userId=78&picId=5&nickName=x");
    screen->entryScoreCell()->qrEntryBtn()->click();
    QApplication::processEvents();
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), QStringLiteral("此二维码无效"));
    EXPECT_EQ(screen->recordArray().size(), 3);
    EXPECT_EQ(sentForms.size(), 3);
}

TEST_F(SignInForOthersScreenTest, TwoSignInsOfOneMomentStayApartAndTheAnswerMarksTheRightOne)
{
    refusedNumber = QStringLiteral("B0001");
    SignInForOthersViewController *screen = open(event(onePointHere()));
    fixAt(0);
    type(screen, QStringLiteral("B0001")); // refused by the server
    type(screen, QStringLiteral("B0002")); // the same frozen moment
    waitForAnswers(2);

    const auto stored = SignForOthersRecordCoreData::manager()->itemsForActivityID(7001, {});
    ASSERT_EQ(stored.size(), 2) << "the second sign-in did not replace the first";
    // With equal times the time cannot serve as the record's identity. The record id has to, both
    // for storing and for marking the answer.
    EXPECT_EQ(stored.at(0)->time, stored.at(1)->time);
    EXPECT_NE(stored.at(0)->recordId, stored.at(1)->recordId);
    // Equal times leave the later entry first, so B0002 comes before B0001.
    EXPECT_EQ(stored.at(0)->displayName, "B0002");
    EXPECT_TRUE(stored.at(0)->hasUploaded);
    EXPECT_FALSE(stored.at(1)->hasUploaded) << "the refused one stays unsent";
    EXPECT_EQ(statusOfRow(screen, 0), QStringLiteral("已上传"));
    EXPECT_EQ(statusOfRow(screen, 1), QStringLiteral("未上传"));
    EXPECT_EQ(lastShownMessage(screen->view()), QStringLiteral("该编号未报名"));
}

TEST_F(SignInForOthersScreenTest, AnUnsentRecordTurnsUploadedWhenTheWatcherResendsIt)
{
    failTransport = true;
    SignInForOthersViewController *screen = open(event(onePointHere()));
    fixAt(0);
    type(screen, QStringLiteral("C9"));
    // The failed request counts as well, so one is enough to know that the attempt is over.
    waitForAnswers(1);
    EXPECT_EQ(statusOfRow(screen, 0), QStringLiteral("未上传"));
    EXPECT_TRUE(testing_support::shownMessages(screen->view()).isEmpty()) << "no network: nothing is shown";

    failTransport = false;
    std::optional<SignForOthersUploader::Outcome> outcome;
    // Runs the re-send directly instead of waiting for the watcher. The open screen did not make
    // this request, yet its row has to change, so the news must reach it from outside.
    SignForOthersUploader::uploadPendingRecords(
        HttpClientEngine::shareClientEngine(), platform::NotificationCenter::defaultCenter(),
        [&](SignForOthersUploader::Outcome o, const QString &) { outcome = o; });
    // The outcome stays unset until the callback has run, so having a value marks the end of the
    // upload.
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    QApplication::processEvents();
    EXPECT_EQ(*outcome, SignForOthersUploader::Outcome::Accepted);
    EXPECT_EQ(statusOfRow(screen, 0), QStringLiteral("已上传"));

    // Opened again, the screen lists the record from the store.
    navigation->popViewController(false);
    QApplication::processEvents();
    // A second screen object with an empty memory of its own: what it lists can only come from the
    // store.
    SignInForOthersViewController *again = open(event(onePointHere()));
    ASSERT_EQ(again->recordArray().size(), 1);
    EXPECT_EQ(again->recordArray().first()->displayName, "C9");
    EXPECT_TRUE(again->recordArray().first()->hasUploaded);
}

TEST_F(SignInForOthersScreenTest, NoRecordWithoutAFreshNearbyFix)
{
    SignInForOthersViewController *screen = open(event(onePointHere()));
    fixAt(0);
    // The service restamps the fix once when the volunteer stands still; long after that the
    // fix no longer says where the volunteer is.
    platform::Clock::advance(200);
    type(screen, QStringLiteral("D1"));
    EXPECT_EQ(lastShownMessage(screen->view()), QStringLiteral("定位已过期，请稍后再试"));

    fixAt(600); // fresh, but 570 m from the nearest point
    type(screen, QStringLiteral("D1"));
    ASSERT_TRUE(alert());
    EXPECT_EQ(alert()->title(), QStringLiteral("你不在签到区域，不能代签"));
    // Closes the alert so that the entries below act on the screen again.
    alert()->actionButtons().first()->click();
    QApplication::processEvents();

    // An empty text, blanks alone and 33 characters. The position is renewed on each pass, so the
    // text is the reason for the refusal. The message checked afterwards belongs to the last,
    // overlong one.
    for (const QString &text : {QString(), QStringLiteral("   "), QString(33, QLatin1Char('9'))}) {
        fixAt(0);
        type(screen, text);
    }
    EXPECT_EQ(lastShownMessage(screen->view()), QStringLiteral("输入内容太长"));
    EXPECT_TRUE(screen->recordArray().isEmpty());
    EXPECT_TRUE(SignForOthersRecordCoreData::manager()->allItems().isEmpty());
    EXPECT_TRUE(sentForms.isEmpty());
}

TEST_F(SignInForOthersScreenTest, TwoPointsNearOpenTheChooserAndTheChosenOneIsRecorded)
{
    // 40 m to the north and 60 m to the south are both close enough. The second point belongs to
    // another group than the event's own and is still offered.
    SignInForOthersViewController *screen = open(event({point(21, QStringLiteral("A组"), QStringLiteral("终点"), 40),
                                                        point(22, QStringLiteral("B组"), QStringLiteral("CP3"), -60)}));
    fixAt(0);
    type(screen, QStringLiteral("E5"));
    PickerPopupView *chooser = screen->pointChooser();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->titleString(), QStringLiteral("有多个签到点可以签到，请选择："));
    EXPECT_EQ(chooser->items(), (QStringList{QStringLiteral("A组 终点"), QStringLiteral("B组 CP3")}));
    // Picks row 1 of the first column. This is the farther point, so a sign-in that simply took
    // the nearest one would fail the checks below.
    chooser->pickerView()->selectRow(1, 0, false);
    chooser->doneBtnClick();
    waitForAnswers(1);
    ASSERT_EQ(screen->recordArray().size(), 1);
    EXPECT_EQ(screen->recordArray().first()->content, QStringLiteral("B组 CP3"));
    EXPECT_EQ(sentForms.first().value("signPointId").toLongLong(), 22);
}

TEST_F(SignInForOthersScreenTest, DeletingAnUnsentRecordRemovesItForGood)
{
    // Both records have to stay unsent, as the check at the end looks at what is still waiting for
    // upload.
    failTransport = true;
    SignInForOthersViewController *screen = open(event(onePointHere()));
    fixAt(0);
    type(screen, QStringLiteral("F1"));
    type(screen, QStringLiteral("F2"));
    waitForAnswers(2);
    // Row 0 of the records is F2, the later entry. This call only brings up the question; the
    // record goes once it is answered.
    screen->commitEditingStyle(screen->tableView(), platform::TableViewCell::EditingStyle::Delete, {1, 0});
    QApplication::processEvents();
    ASSERT_TRUE(alert());
    // The question may be in the title or in the message, so whichever is filled is compared.
    EXPECT_EQ(alert()->message().isEmpty() ? alert()->title() : alert()->message(), QStringLiteral("确定要删除该记录？"));
    alert()->actionButtons().at(1)->click(); // 是
    QApplication::processEvents();
    ASSERT_EQ(screen->recordArray().size(), 1);
    EXPECT_EQ(screen->recordArray().first()->displayName, "F1");
    // F2 is gone from the unsent records too, so a later re-send would not pick it up.
    const auto left = SignForOthersRecordCoreData::manager()->allNoUploadItems();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first()->displayName, "F1");
}

TEST_F(SignInForOthersScreenTest, WaitingForAFixAndAnEventNotRunning)
{
    // Set before the screen opens, so that it starts without a usable position.
    KRLocationService::sharedService().setStatus(KRLocationStatusServicesOff);
    SignInForOthersViewController *notStarted = open(event(onePointHere(), 3600));
    EXPECT_EQ(notStarted->title(), QStringLiteral("代签到（活动未开始）"));
    EXPECT_FALSE(notStarted->isLocationEnable());
    // The notice about location comes first and the entry row second. Once a position arrives the
    // notice goes and one row is left.
    ASSERT_EQ(notStarted->tableView()->numberOfRowsInSection(0), 2);
    auto *notice = notStarted->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->textLabel()->text(), QStringLiteral("代签功能不可用，请检查GPS设置"));
    EXPECT_FALSE(notStarted->entryScoreCell()->confirmBtn()->isEnabled());
    renderToPng(*window, QStringLiteral("Outing/EventProxy/SignInForOthersViewController-no-fix"));

    fixAt(0);
    EXPECT_TRUE(notStarted->isLocationEnable());
    EXPECT_EQ(notStarted->tableView()->numberOfRowsInSection(0), 1);
    // The position is good by now, so the event not having started is what keeps both buttons off.
    EXPECT_FALSE(notStarted->entryScoreCell()->confirmBtn()->isEnabled()) << "not running: nothing can be entered";
    EXPECT_FALSE(notStarted->entryScoreCell()->qrEntryBtn()->isEnabled());
}

TEST_F(SignInForOthersScreenTest, VolunteerScreenWithRecords)
{
    failTransport = true;
    SignInForOthersViewController *screen = open(event(onePointHere()));
    fixAt(0);
    for (const QString &number : {QStringLiteral("A0012"), QStringLiteral("13900139000")}) {
        type(screen, number);
        // The second and third entries get later times than the one before. The position is given
        // again because it would otherwise age with the clock.
        platform::Clock::advance(17);
        fixAt(0);
    }
    // Both failures must be in before the server recovers; a request still under way would be
    // accepted and its row would show as uploaded.
    waitForAnswers(2);
    failTransport = false;
    type(screen, QStringLiteral("A0031"));
    waitForAnswers(3);
    ASSERT_EQ(screen->recordArray().size(), 3);
    // Row 0 is A0031, sent after the recovery; row 2 is A0012, the first of the failed ones.
    EXPECT_EQ(statusOfRow(screen, 0), QStringLiteral("已上传"));
    EXPECT_EQ(statusOfRow(screen, 2), QStringLiteral("未上传"));
    auto *row = qobject_cast<SignForOthersRecordCell *>(screen->tableView()->cellForRowAtIndexPath({1, 2}));
    ASSERT_TRUE(row);
    // The label shows local time. The expected text is converted the same way, so the test holds
    // in any time zone.
    EXPECT_EQ(row->timeLabel()->text(), screen->recordArray().at(2)->time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    renderToPng(*window, QStringLiteral("Outing/EventProxy/SignInForOthersViewController"));
}

TEST_F(SignInForOthersScreenTest, ACardInAPickedPhotoIsReadThroughTheScannerRoute)
{
    // The scanner of the toolbox, as the application installs it.
    ToolboxRoutes::install();
    OutingsRoutes::install();
    // Grants the permissions asked for, so the scanner opens without a prompt. The probe is shared
    // and is taken out again at the end.
    platform::Permissions::setProbe([](platform::PermissionKind) { return true; });
    SignInForOthersViewController *screen = open(event(onePointHere()));
    fixAt(0);
    screen->entryScoreCell()->qrEntryBtn()->click();
    QApplication::processEvents();
    auto *scanner = qobject_cast<QRCodeScanViewController *>(navigation->topViewController());
    ASSERT_TRUE(scanner);

    // The code is 300 pixels wide in a picture of 480, which leaves (480 - 300) / 2 = 90 white
    // pixels on each side. A reader needs such a margin to find the code.
    QImage photo(480, 480, QImage::Format_RGB32);
    photo.fill(Qt::white);
    {
        // Lives in its own block so that the painting has ended before the picture is saved.
        QPainter painter(&photo);
        painter.drawImage(QRect(90, 90, 300, 300), QRCodeImage::getQRCodeImageWithString(
            QStringLiteral("https://www.pendari.app/share/personal_card.htm?userId=5120&picId=0&nickName=%E9%98%BF%E6%9D%B0"), 300));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("card.png"));
    ASSERT_TRUE(photo.save(path));
    // Enters at the point where a photo has been picked, without the system's picker.
    scanner->readPickedImage(path);
    // Waits for the record itself, since reading the picture, closing the scanner and signing in
    // come before it.
    ASSERT_TRUE(waitForAnswersWithin([&] { return !screen->recordArray().isEmpty(); }));
    EXPECT_EQ(navigation->topViewController(), screen) << "the scanner closes itself";
    EXPECT_EQ(screen->recordArray().first()->targetUserId, 5120);
    EXPECT_EQ(screen->recordArray().first()->displayName, QStringLiteral("阿杰"));
    platform::Permissions::setProbe({});
}

TEST_F(SignInForOthersScreenTest, TheListPagesByTwentyFromTheStore)
{
    QList<SignForOthersRecordModelPtr> stored;
    // G0 to G39 belong to the open event, two full pages. G40 is the newest of all but belongs to
    // another event, so it would stand first if the list did not filter by event.
    for (int i = 0; i < 41; ++i) {
        auto r = std::make_shared<SignForOthersRecordModel>();
        r->displayName = QStringLiteral("G%1").arg(i);
        r->personalIdStr = r->displayName;
        r->creatorId = kMe;
        r->activityID = i == 40 ? 7002 : 7001; // one of another event
        r->time = kNow.addSecs(-3600 + i);
        stored << r;
    }
    ASSERT_TRUE(SignForOthersRecordCoreData::manager()->saveItems(stored));
    SignInForOthersViewController *screen = open(event(onePointHere()));
    // Opening loads the first page, G39 down to G20.
    ASSERT_EQ(screen->recordArray().size(), 20);
    EXPECT_EQ(screen->recordArray().first()->displayName, "G39");
    EXPECT_EQ(screen->loadRecord(), 20) << "a full page leaves the footer ready for more";
    // The second page was full as well, so only an empty load can tell that there is no more; it
    // must leave the forty rows as they are.
    EXPECT_EQ(screen->loadRecord(), 0);
    ASSERT_EQ(screen->recordArray().size(), 40);
    EXPECT_EQ(screen->recordArray().last()->displayName, "G0");
}
