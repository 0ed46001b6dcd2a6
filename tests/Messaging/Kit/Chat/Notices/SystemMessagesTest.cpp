// The system notices: pages of 20 from the newest, the unread count cleared on opening, and
// what a tap on each notice kind opens (the certification form by the status the server gives).

#include "Controls/Overlays/ShownMessages.h"
#include "Platform/UI/UiTestSupport.h"
#include "Teams/Services/Network/TeamLoopbackServer.h"

#include "Base/Navigation/InAppLinks.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Messaging/Kit/Chat/Notices/SystemMessageTableViewCell.h"
#include "Messaging/Screens/Chat/SystemNotices/SystemMessageViewController.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Messaging/MessagingRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>

namespace {

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;

// Minute 0 is 08:00 local time on the fixture day, so minute 44 is 08:44. The tests name a notice
// by this number alone, and minutes() turns a message's time back into it.
QDateTime noticeTime(int minute)
{
    return QDateTime(QDate(2026, 12, 1), QTime(8, 0)).addSecs(minute * 60);
}

// The default sender -2 is also the chatter id under which the tests delete notices and count
// unread ones. A different sender matters for type 397, where the sender's id is the outing to
// open.
KorvaIMMessagePtr systemNotice(quint16 type, int minute, qint64 sender = -2)
{
    KorvaIMMessagePtr message = KorvaIMMessage::create();
    KorvaIMMessageHeader &header = message->messageHeader();
    header.senderID = sender;
    header.receiverID = SystemMessageViewController::kChatter;
    header.receiverType = KorvaIMMessage::NoticeReceiver;
    header.messageType = type;
    // The time alone places a notice in the list: a higher minute stands in a higher row.
    header.time = noticeTime(minute);
    message->setGoingStatus(KorvaIMMessage::Done);
    message->setTextBody(QStringLiteral("通知 %1").arg(minute));
    return message;
}

// Starts from a plain notice of type 444 and then gives it a body with its own title, text and
// link. An empty url makes the notice that has nothing to open.
KorvaIMMessagePtr pushNotice(int minute, const QString &url)
{
    KorvaIMMessagePtr message = systemNotice(444, minute);
    auto body = std::make_shared<MessageSubUmengMsg>();
    body->title = QStringLiteral("冬季徒步季");
    body->contentText = QStringLiteral("报名开始了");
    body->url = url;
    message->setBody(body);
    return message;
}

// A screen the outing route pushes, so the list can tell whether it is still up.
class PushedDetail : public KorvaViewController
{
};

// Replaces the routes a notice can lead to with recorders that append a line to opened, so a test
// compares strings instead of building the real screens. The recorders capture this, which is why
// TearDown has to empty them again.
class SystemMessagesTest : public TeamServerTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        TeamServerTest::SetUp();
        platform::Animation::setEnabled(false);
        // Two hours after minute 0, so the notices of these tests, the latest at minute 44, lie in
        // the past.
        platform::Clock::setNow(noticeTime(120).toUTC());
        // Installed before the recorders, so that the openNoticeDetail recorder set below is the
        // one in force, while openSystemMessages keeps the real screen that open() needs.
        MessagingRoutes::install();
        OutingsRoutes::shared().openEventActivityList.install([this](platform::ViewController *) { opened << QStringLiteral("events"); });
        // The one recorder that also pushes a screen. The list must see a detail above it for the
        // test of repeated taps to mean anything.
        OutingsRoutes::shared().openOuting.install([this](platform::ViewController *from, qint64 id, qint8 source) {
            opened << QStringLiteral("outing %1/%2").arg(id).arg(source);
            from->navigationController()->pushViewController(new PushedDetail, false);
        });
        OutingsRoutes::shared().openLeaderCertification.install([this](platform::ViewController *) { opened << QStringLiteral("certification"); });
        OutingsRoutes::shared().openLeaderResume.install([this](platform::ViewController *, qint64 uid) { opened << QStringLiteral("resume %1").arg(uid); });
        MessagingRoutes::shared().openNoticeDetail.install([this](platform::ViewController *, const std::shared_ptr<KorvaIMMessage> &message,
                                               const QString &title, const QString &, const std::optional<QString> &button,
                                               std::function<void(platform::ViewController *)>) {
            // Title, message type and 1 or 0 for a button: a notice of type 442 without a button
            // ends in "442 0". A null message would give type 0.
            opened << QStringLiteral("detail %1 %2 %3").arg(title).arg(message ? message->messageHeader().messageType : 0).arg(bool(button));
        });
        InAppLinks::installRouter([this](const QString &link) {
            opened << QStringLiteral("link ") + link;
            return true;
        });
        showScreenStack();
    }
    // The screens close first, while their routes still exist. The routes, the router, the clock
    // and the animation switch are shared by the whole process, so each is put back before the
    // next test; a recorder left behind would write into a destroyed fixture.
    void TearDown() override
    {
        closeScreenStack();
        MessagingRoutes::shared().openSystemMessages.install({});
        MessagingRoutes::shared().openFeedNotices.install({});
        OutingsRoutes::shared().openEventActivityList.install({});
        OutingsRoutes::shared().openOuting.install({});
        OutingsRoutes::shared().openLeaderCertification.install({});
        OutingsRoutes::shared().openLeaderResume.install({});
        MessagingRoutes::shared().openNoticeDetail.install({});
        InAppLinks::installRouter({});
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
        TeamServerTest::TearDown();
    }

    // Goes through the route as the app does, so title and tab bar are set by the code under test.
    // Returns null when the top screen is not the notice list, so callers assert on the result
    // before using it. The resize to the window and the second round of events lay the table out.
    SystemMessageViewController *open()
    {
        MessagingRoutes::shared().openSystemMessages(root, QStringLiteral("系统通知"));
        QApplication::processEvents();
        auto *screen = dynamic_cast<SystemMessageViewController *>(navigation->topViewController());
        if (screen)
            screen->view()->resize(window->size());
        QApplication::processEvents();
        return screen;
    }
    // The loaded notices as minute numbers in list order, the inverse of noticeTime(): a notice of
    // 08:44 gives 44.
    static QList<int> minutes(SystemMessageViewController *screen)
    {
        QList<int> out;
        for (const KorvaIMMessagePtr &message : screen->messageList())
            out << int(noticeTime(0).secsTo(message->messageHeader().time) / 60);
        return out;
    }

    // What the taps opened, in order. It grows until a test clears it, so each case clears it
    // before its tap.
    QStringList opened;
};

// The expected minutes of one page: countdown(44, 20) runs from 44 down to 25, and countdown(4, 5)
// from 4 down to 0.
QList<int> countdown(int from, int count)
{
    QList<int> out;
    for (int i = 0; i < count; ++i)
        out << from - i;
    return out;
}

// 45 notices come as 20, 20 and 5, newest first, and the footer then says all is loaded;
// exactly 20 need one more, empty page before it says so. Opening clears the unread count,
// and the route pushes the titled list without the tab bar.
TEST_F(SystemMessagesTest, PagesOfTwentyFromTheNewest)
{
    // 45 ends on a short page, 20 exactly on a full one, where the list can't know yet that
    // nothing follows.
    for (const int total : {45, 20}) {
        SCOPED_TRACE(total);
        // Both rounds use the same store, so what the first one saved must go before the second
        // counts its own.
        EXPECT_TRUE(LocalMessageManager::manager()->deleteAllMessagesWithChatter(-2, KorvaIMMessage::NoticeReceiver));
        QList<KorvaIMMessagePtr> notices;
        for (int minute = 0; minute < total; ++minute)
            notices << systemNotice(441, minute);
        EXPECT_TRUE(LocalMessageManager::manager()->saveMessages(notices));
        // Without unread notices here, the zero expected after opening would prove nothing.
        ASSERT_GT(LocalMessageManager::manager()->countOfUnreadMessageOfChatter(-2, KorvaIMMessage::NoticeReceiver), 0);

        SystemMessageViewController *screen = open();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->title(), QStringLiteral("系统通知"));
        EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
        EXPECT_EQ(LocalMessageManager::manager()->countOfUnreadMessageOfChatter(-2, KorvaIMMessage::NoticeReceiver), 0);
        // The first page is there without a call to loadNextPage(): 44 to 25 for 45 notices, 19 to
        // 0 for 20.
        EXPECT_EQ(minutes(screen), countdown(total - 1, 20));
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 20);
        EXPECT_FALSE(screen->loadMoreControl()->isLoadedAll()) << "a full page may have more behind it";

        // The return value is the number of notices added: 20 more of the 45, or none when the
        // first page already held all 20.
        const int second = screen->loadNextPage();
        EXPECT_EQ(second, total == 45 ? 20 : 0);
        if (total == 45) {
            // mid() skips the rows loaded earlier, which also shows that older pages are appended
            // and leave the first rows in place.
            EXPECT_EQ(minutes(screen).mid(20), countdown(24, 20));
            EXPECT_EQ(screen->loadNextPage(), 5);
            EXPECT_EQ(minutes(screen).mid(40), countdown(4, 5));
        }
        EXPECT_TRUE(screen->loadMoreControl()->isLoadedAll()) << "fewer than 20 came back";
        // A further call after the end adds nothing, so the size below still equals the total.
        EXPECT_EQ(screen->loadNextPage(), 0);
        EXPECT_EQ(screen->messageList().size(), total);
        // Leaves the list, so the next round opens a new screen that loads from its first page.
        navigation->popToRootViewController(false);
        QApplication::processEvents();
    }
}

// Each kind opens its screen: 392 the event activities, 397 the outing named by its sender
// (once while that detail is up), 442 the notice detail, 443 the user's résumé, 444 its link
// (none without one); other kinds open nothing.
TEST_F(SystemMessagesTest, ATapOpensWhatTheNoticeIsAbout)
{
    // Saved by rising minute and listed from the newest, so the row is 8 minus the minute: the 392
    // of minute 1 is row 7, the 400 of minute 8 is row 0. The spaces around the link are
    // deliberate; the expected link has none.
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessages({systemNotice(392, 1), systemNotice(397, 2, 8801), systemNotice(442, 3),
                                                  systemNotice(443, 4), pushNotice(5, QStringLiteral(" pendari://outing?id=7 ")),
                                                  pushNotice(6, QString()), systemNotice(441, 7), systemNotice(400, 8)}));
    SystemMessageViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->messageList().size(), 8);
    const struct
    {
        int row;
        // A null string stands for a tap that opens nothing.
        QString opens;
    } cases[] = {
        {7, QStringLiteral("events")},
        {6, QStringLiteral("outing 8801/0")},
        {5, QStringLiteral("detail 领队认证通知 442 0")},
        {4, QStringLiteral("resume 1001")},
        {3, QStringLiteral("link pendari://outing?id=7")},
        {2, QString()},
        {1, QString()},
        {0, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        opened.clear();
        screen->didSelectRowAtIndexPath(screen->tableView(), {0, c.row});
        QApplication::processEvents();
        EXPECT_EQ(opened, c.opens.isNull() ? QStringList() : QStringList{c.opens});
        // Holds after the outing row, whose recorder pushes a screen; the other recorders leave
        // the list on top.
        if (navigation->topViewController() != screen) {
            navigation->popToViewController(screen, false);
            QApplication::processEvents();
            // processEvents() alone does not run deleteLater() here, so the deferred deletions are
            // sent by hand. The list then finds the popped detail gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // A recommendation tapped twice while its detail is up opens it once; once the detail is
    // gone it opens again.
    opened.clear();
    // No events run between the two taps, so the second must be held back by the detail the first
    // one just pushed.
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 6});
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 6});
    QApplication::processEvents();
    EXPECT_EQ(opened, QStringList{QStringLiteral("outing 8801/0")});
    navigation->popToViewController(screen, false);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 6});
    // opened was not cleared in between: one entry from the double tap, one from this tap.
    EXPECT_EQ(opened.size(), 2);

    // Row 3 is the push notice of minute 5; its cell shows the title of the body.
    auto *cell = qobject_cast<SystemMessageTableViewCell *>(screen->tableView()->cellForRowAtIndexPath({0, 3}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel()->text(), QStringLiteral("冬季徒步季"));
    navigation->popToViewController(screen, false);
    QApplication::processEvents();
    testing_support::renderToPng(*window, QStringLiteral("Chat/SystemMessageViewController"));
}

// The leader invitation asks the certification status with the user's id: certified and
// waiting users are told so, others get the form; a failure shows the server's text or
// "获取认证状态失败".
TEST_F(SystemMessagesTest, LeaderInvitationOpensTheFormByStatus)
{
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(systemNotice(440, 1)));
    SystemMessageViewController *screen = open();
    ASSERT_TRUE(screen);
    // The shape of a successful answer, with the status nested under guideAuthentication.
    auto status = [](int value) {
        return QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("guideAuthentication"), QVariantMap{{QStringLiteral("status"), value}}}};
    };
    // Statuses 3 and 2 show a text and open nothing, while 0 and 5 open the form silently. The two
    // errors differ in errMsg: an empty one falls back to the fixed text, "服务繁忙" is shown as it
    // is.
    const struct
    {
        QVariantMap reply;
        QString shown;
        bool opensForm;
    } cases[] = {
        {status(3), QStringLiteral("您已成功认证领队身份"), false},
        {status(2), QStringLiteral("您已申请认证，请耐心等待认证结果"), false},
        {status(0), QString(), true},
        {status(5), QString(), true},
        {QVariantMap{{QStringLiteral("errCode"), 500}, {QStringLiteral("errMsg"), QString()}}, QStringLiteral("获取认证状态失败"), false},
        {QVariantMap{{QStringLiteral("errCode"), 501}, {QStringLiteral("errMsg"), QStringLiteral("服务繁忙")}}, QStringLiteral("服务繁忙"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        opened.clear();
        // Lets the message of the case before run out. Otherwise status 0, which expects no
        // message, would still find the text of status 2.
        platform::Clock::advance(ViewProgress::kMessageDuration + 1);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Makes first() below the request of this case and not that of an earlier one.
        http().clearRequests();
        // Copied so that the handler owns its answer and holds no reference into the loop.
        const QVariantMap reply = c.reply;
        http().route("*", QStringLiteral("/authenticationStatus"), [reply](const HttpRequestRecord &) { return HttpResponse::json(reply); });
        screen->didSelectRowAtIndexPath(screen->tableView(), {0, 0});
        // Checked before any events run, so the indicator must start with the tap itself.
        EXPECT_TRUE(ViewProgress::isLoading(screen->view()));
        // Both conditions are needed: a request that arrived may not be answered yet, and the
        // answer is handled once the indicator is gone.
        ASSERT_TRUE(testing_support::waitUntil([&] {
            return !http().requestsTo(QStringLiteral("/authenticationStatus")).isEmpty() && !ViewProgress::isLoading(screen->view());
        }));
        QApplication::processEvents();
        EXPECT_EQ(http().requestsTo(QStringLiteral("/authenticationStatus")).first().parameter(QStringLiteral("customerId")),
                  QStringLiteral("1001"));
        EXPECT_EQ(opened, c.opensForm ? QStringList{QStringLiteral("certification")} : QStringList());
        EXPECT_EQ(testing_support::lastShownMessage(screen->view()), c.shown);
    }
}

} // namespace
