// The service's notice row (what each notice shows, its height, a reused row) and the notice
// page (its title, the notice split from its remark, the administrators' form, the detail and
// feedback buttons, and the log-in check before feedback).

#include "Platform/UI/UiTestSupport.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Menus/MenuSupport.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Screens/Chat/Notices/NotifyDetailViewController.h"
#include "Messaging/Kit/Chat/Notices/SystemMessageTableViewCell.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Feedback/FeedbackRoutes.h"
#include "Messaging/MessagingRoutes.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// Builds the notice as if received: the sender is -2 for each notice, while chatter goes into the
// receiver ID. Type and body are separate arguments so a test can pair a type with a null body.
// The fixed time of 7:30 relies on the clock that NoticeCellTest pins to 9:00 on the same day.
KorvaIMMessagePtr serviceNotice(quint16 type, const KorvaIMMessageBodyPtr &body, qint64 chatter = -2)
{
    auto message = KorvaIMMessage::create();
    KorvaIMMessageHeader header;
    header.receiverID = chatter;
    header.receiverType = KorvaIMMessage::NoticeReceiver;
    header.senderID = -2;
    header.messageType = type;
    header.time = QDateTime(QDate(2026, 12, 1), QTime(7, 30));
    message->setMessageHeader(header);
    message->setBody(body);
    return message;
}

KorvaIMMessagePtr textNotice(quint16 type, const QString &text)
{
    return serviceNotice(type, std::make_shared<MessageTextBody>(text));
}

// Type 444 and a MessageSubUmengMsg body go together here. The cell test also sends 444 with no
// body and expects the general title and text instead. A picId of 0 means the notice has no
// picture.
KorvaIMMessagePtr pushNotice(const QString &title, const QString &text, qint64 picId)
{
    auto push = std::make_shared<MessageSubUmengMsg>();
    push->title = title;
    push->contentText = text;
    push->picId = picId;
    return serviceNotice(444, push);
}

// The row takes its title from activityName and its text from messageDescription. This notice
// comes under chatter -9 instead of the default -2.
KorvaIMMessagePtr recommendation(const QString &name, const QString &text, qint64 picId)
{
    auto outing = std::make_shared<MessageSubKRActivity>();
    outing->activityID = 31;
    outing->activityName = name;
    outing->messageDescription = text;
    outing->picId = picId;
    return serviceNotice(397, outing, -9);
}

class NoticeCellTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Pins the clock to the day of the notices, an hour and a half after them, so the row's
        // date reads "今天 7:30" on whatever day the tests run. The time is built as local time and
        // then converted, so it agrees with the local time in the message header in any time zone.
        platform::Clock::setNow(QDateTime(QDate(2026, 12, 1), QTime(9, 0)).toUTC());
    }
    void TearDown() override
    {
        // The pinned clock is shared by the whole process, so it has to run again before the next
        // test.
        platform::Clock::resume();
        UiTest::TearDown();
    }
};

TEST_F(NoticeCellTest, EachNoticeShowsItsTitleTextAndPicture)
{
    // QImage compares by content, so these must be drawn at the size the head button uses for its
    // placeholder, 45.
    const QImage logo = Icons::image(IconId::AppLogo, 45);
    const QImage cover = Icons::image(IconId::ChatActivityCover, 45);
    auto other = serviceNotice(445, nullptr);
    // The order matters: picture 88 is followed by a notice with picture 0, and picture 12 by
    // another 0. A picture ID, title or placeholder left over from the previous case therefore
    // shows up as a mismatch.
    struct Case
    {
        const char *what;
        KorvaIMMessagePtr message;
        QString title;
        QString text;
        bool coverPlaceholder;
        qint64 picId;
    } cases[] = {
        {"text", textNotice(440, QStringLiteral("邀请认证")), QStringLiteral("维克萨途岚宝管理员"), QStringLiteral("邀请认证"), false, 0},
        {"recommendation", recommendation(QStringLiteral("东灵山"), QStringLiteral("周末好去处"), 88), QStringLiteral("东灵山"),
         QStringLiteral("周末好去处"), true, 88},
        {"recommendation without picture", recommendation(QStringLiteral("百花山"), QStringLiteral("秋色"), 0),
         QStringLiteral("百花山"), QStringLiteral("秋色"), true, 0},
        {"push", pushNotice(QStringLiteral("新功能"), QStringLiteral("离线地图上线"), 12), QStringLiteral("新功能"),
         QStringLiteral("离线地图上线"), false, 12},
        {"push type without push body", serviceNotice(444, nullptr), QStringLiteral("维克萨途岚宝管理员"), QStringLiteral("系统消息"), false, 0},
        {"other", other, QStringLiteral("维克萨途岚宝管理员"), QStringLiteral("系统消息"), false, 0},
    };
    SystemMessageTableViewCell cell;
    cell.resize(375, 80);
    // One row through every case: a reused row keeps nothing of the notice before.
    for (const Case &c : cases) {
        cell.setMessage(c.message);
        EXPECT_EQ(cell.titleLabel()->text(), c.title) << c.what;
        EXPECT_EQ(cell.subTitleLabel()->text(), c.text) << c.what;
        EXPECT_EQ(cell.headBtn()->imageID(), c.picId) << c.what;
        // The placeholder depends on the kind of notice and not on whether it has a picture: both
        // recommendations get the cover, while the push with picture 12 still gets the logo.
        EXPECT_EQ(cell.headBtn()->placeholderImage(), c.coverPlaceholder ? cover : logo) << c.what;
        EXPECT_EQ(cell.timeLabel()->text(), QStringLiteral("今天 7:30")) << c.what;
    }
    EXPECT_EQ(cell.reuseIdentifier(), QStringLiteral("SystemMessageTableViewCell"));
}

TEST_F(NoticeCellTest, HeightFollowsTheTextAndTheDateNeverCrowdsTheTitleOut)
{
    const double one = SystemMessageTableViewCell::cellHeightWithMsg(pushNotice(QStringLiteral("t"), QStringLiteral("一行"), 0));
    const double three =
        SystemMessageTableViewCell::cellHeightWithMsg(pushNotice(QStringLiteral("t"), QStringLiteral("一行\n两行\n三行"), 0));
    // The 50 is everything in the row except the text: 14 above the title, 20 for the title, 8
    // between title and text, and 8 below the text. What remains is the height of one line.
    const double line = one - 50;
    EXPECT_GT(line, 10);
    // If a line is 17 high, one line gives 67 and three give 101, a difference of 34. The
    // tolerance of 2 allows for rounding in the font's line height.
    EXPECT_NEAR(three - one, 2 * line, 2) << "two more lines";

    SystemMessageTableViewCell cell;
    const double W = MenuSupport::screenWidth();
    // The row gets exactly the height computed for this message, so the last check shows whether
    // that height really holds the text. Casting to int drops any fraction, which is why that
    // check allows one extra point.
    cell.resize(int(W), int(three));
    cell.setMessage(pushNotice(QStringLiteral("离线地图上线"), QStringLiteral("一行\n两行\n三行"), 0));
    testing_support::renderToPng(cell, QStringLiteral("Chat/Notices/SystemMessageTableViewCell"));
    // Sixty digits are far wider than any real date. The layout is then run by hand, so that the
    // frames read below belong to this text and not to the date set by setMessage.
    cell.timeLabel()->setText(QString(60, QLatin1Char('8')));
    cell.layoutSubviews();
    // The date may take at most 40% of the row, for example 150 of 375, which leaves room for the
    // title.
    EXPECT_LE(cell.timeLabel()->width(), 0.4 * W + 1);
    EXPECT_GT(cell.titleLabel()->width(), 0);
    EXPECT_EQ(cell.subTitleLabel()->geometry().top(), 14 + 20 + 8);
    EXPECT_LE(cell.subTitleLabel()->geometry().bottom() + 8, three + 1);
}

// The notice page on a phone-sized stack, the feedback form recorded.
class NoticePageTest : public NoticeCellTest
{
protected:
    void SetUp() override
    {
        NoticeCellTest::SetUp();
        // With animation off, the tests can read the top page straight after a push or pop without
        // waiting for a transition.
        platform::Animation::setEnabled(false);
        MessagingRoutes::install();
        FeedbackRoutes::shared().openFeedbackForm.install([this](platform::ViewController *) { ++feedbackForms; });
        // Answers each question with 0 at once and shows no dialog, so a click in a test never
        // blocks. Only the message text is kept.
        LoginManager::setYesOrNoPresenter([this](const QString &, const QString &message, std::function<void(int)> done) {
            loginAsked << message;
            if (done)
                done(0);
        });
        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        root = new platform::ViewController;
        navigation = new platform::NavigationController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first, while the routes and the presenter are still in place. Those hold
        // lambdas that capture this fixture, so they must be emptied before it is destroyed.
        window.reset();
        FeedbackRoutes::shared().openFeedbackForm.install({});
        MessagingRoutes::shared().openNoticeDetail.install({});
        LoginManager::setYesOrNoPresenter({});
        // The log-in flag outlives the test, and one test sets it to true.
        AccountManager::setHasLoggedIn(false);
        platform::Animation::setEnabled(true);
        NoticeCellTest::TearDown();
    }
    // Opens the page through the route, as the app's screens do, and returns null if the top page
    // is not a notice page, so callers assert on the result first. Events are processed once to
    // finish the push and again after the resize, so that the frames the tests read are laid out.
    // An empty text leaves the page to take its text from the message, and no button title means
    // no detail button.
    NotifyDetailViewController *open(const KorvaIMMessagePtr &message, const QString &title, const QString &text = {},
                                     const std::optional<QString> &button = std::nullopt,
                                     std::function<void(platform::ViewController *)> action = {})
    {
        MessagingRoutes::shared().openNoticeDetail(root, message, title, text, button, std::move(action));
        QApplication::processEvents();
        auto *page = dynamic_cast<NotifyDetailViewController *>(navigation->topViewController());
        if (page)
            page->view()->resize(window->size());
        QApplication::processEvents();
        return page;
    }

    std::unique_ptr<platform::Window> window;
    platform::ViewController *root = nullptr;
    platform::NavigationController *navigation = nullptr;
    int feedbackForms = 0;
    QStringList loginAsked;
};

TEST_F(NoticePageTest, SplitsTheNoticeFromItsRemark)
{
    struct Case
    {
        const char *what;
        QString text;
        quint16 type;
        QString main;
        // No value means the notice has no remark at all, as for administrators' type 400, whose
        // text stays whole. That differs from the bare "备注：", which is used when the text has no
        // line break.
        std::optional<QString> remark;
    } cases[] = {
        {"with a remark", QStringLiteral("未能通过\n备注：照片模糊"), 442, QStringLiteral("未能通过"), QStringLiteral("备注：照片模糊")},
        {"no line break", QStringLiteral("已通过"), 441, QStringLiteral("已通过"), QStringLiteral("备注：")},
        {"only the first break splits", QStringLiteral("a\nb\nc"), 0, QStringLiteral("a"), QStringLiteral("b\nc")},
        {"administrators", QStringLiteral("请按时集合\n带好头灯"), 400, QStringLiteral("请按时集合\n带好头灯"), std::nullopt},
        {"nothing to show", QString(), 0, QString(), QStringLiteral("备注：")},
    };
    for (const Case &c : cases) {
        // The break itself is dropped: "a\nb\nc" gives "a" and "b\nc".
        const NotifyDetailViewController::Parts parts = NotifyDetailViewController::splitText(c.text, c.type);
        EXPECT_EQ(parts.main, c.main) << c.what;
        EXPECT_EQ(parts.remark, c.remark) << c.what;
    }
}

// A leader certification refusal from the system list: titled, the remark under the notice,
// no detail button so the feedback link follows the remark.
TEST_F(NoticePageTest, ALeaderNoticeShowsItsRemarkAndTheFeedbackLinkAsksForALogIn)
{
    // No text is passed, so the words checked below must come from the message body.
    NotifyDetailViewController *page =
        open(textNotice(442, QStringLiteral("由于您的资料不够完善，领队认证申请未能通过，如有疑问，请联系管理员\n备注：照片模糊")),
             QStringLiteral("领队认证通知"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), QStringLiteral("领队认证通知"));
    EXPECT_EQ(page->senderLabel()->text(), QStringLiteral("维克萨途岚宝"));
    EXPECT_EQ(page->mainLabel()->text(), QStringLiteral("由于您的资料不够完善，领队认证申请未能通过，如有疑问，请联系管理员"));
    ASSERT_TRUE(page->remarkLabel());
    EXPECT_EQ(page->remarkLabel()->text(), QStringLiteral("备注：照片模糊"));
    EXPECT_FALSE(page->checkDetailButton());
    ASSERT_TRUE(page->feedbackButton());
    EXPECT_EQ(page->feedbackButton()->text(), QStringLiteral("意见反馈"));
    // QRect's bottom() is the last row inside the rectangle, so 1 is added to reach the edge, then
    // a gap of 5. A remark at 100 with height 20 has its bottom at 119 and puts the button at 125.
    EXPECT_EQ(page->feedbackButton()->y(), page->remarkLabel()->geometry().bottom() + 1 + 5);
    EXPECT_EQ(page->bubble()->height(), page->feedbackButton()->geometry().bottom() + 1);
    testing_support::renderToPng(*window, QStringLiteral("Chat/Notices/NotifyDetailViewController"));

    // The same button is clicked in both states. Logged out, it asks once and opens no form;
    // logged in, it opens the form, and the count of questions stays at 1.
    AccountManager::setHasLoggedIn(false);
    page->feedbackButton()->click();
    EXPECT_EQ(loginAsked.size(), 1) << "logged out: the log-in alert";
    EXPECT_EQ(feedbackForms, 0);
    auto me = std::make_shared<KorvaIMPositionUserInfo>();
    me->uid = 1001;
    AccountManager::saveLoggedUserInfo(me);
    AccountManager::setHasLoggedIn(true);
    page->feedbackButton()->click();
    EXPECT_EQ(feedbackForms, 1);
    EXPECT_EQ(loginAsked.size(), 1);
}

// An outing closure from the outing notices: its own text and a detail button that runs the
// opener's action with the page; an administrators' message names them and has no remark.
TEST_F(NoticePageTest, TheOpenersTextAndButtonAndTheAdministratorsForm)
{
    auto closure = std::make_shared<MessageSubKRActivity>();
    closure->activityID = 31;
    // Differs from the text passed to open(), so the main label check proves that the opener's
    // text wins over the body's.
    closure->messageDescription = QStringLiteral("活动已被关闭");
    platform::ViewController *ranWith = nullptr;
    NotifyDetailViewController *page =
        open(serviceNotice(388, closure, -7), QString(), QStringLiteral("您的活动因违规被关闭\n备注：请修改后重新发布"),
             QStringLiteral("查看活动详情"), [&ranWith](platform::ViewController *shown) { ranWith = shown; });
    ASSERT_TRUE(page);
    EXPECT_EQ(page->title(), QStringLiteral("通知")) << "no title given";
    EXPECT_EQ(page->mainLabel()->text(), QStringLiteral("您的活动因违规被关闭"));
    ASSERT_TRUE(page->checkDetailButton());
    EXPECT_EQ(page->checkDetailButton()->text(), QStringLiteral("查看活动详情"));
    // With a detail button present, the feedback link moves below it and keeps the same gap of 5.
    EXPECT_EQ(page->feedbackButton()->y(), page->checkDetailButton()->geometry().bottom() + 1 + 5);
    page->checkDetailButton()->click();
    // The action receives the notice page itself, not the root controller the page was opened
    // from.
    EXPECT_EQ(ranWith, page);
    testing_support::renderToPng(*window, QStringLiteral("Chat/Notices/NotifyDetailViewController-button"));
    // Returns to the root so the next notice is opened from there; the old page pointer is not
    // used again.
    navigation->popToRootViewController(false);

    auto message = std::make_shared<MessageSubKRActivity>();
    message->messageDescription = QStringLiteral("短说明");
    // Both fields are filled to show that detailContent is preferred, and its line break must
    // survive because type 400 is not split.
    message->detailContent = QStringLiteral("请各位领队按时提交报账\n逾期将影响评分");
    page = open(serviceNotice(400, message, -7), QStringLiteral("来自活动管理员的消息"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->senderLabel()->text(), QStringLiteral("活动管理员"));
    EXPECT_EQ(page->mainLabel()->text(), QStringLiteral("请各位领队按时提交报账\n逾期将影响评分"));
    EXPECT_FALSE(page->remarkLabel());
    navigation->popToRootViewController(false);

    // The same body is used again with its content emptied, leaving only the description to show.
    message->detailContent.clear();
    page = open(serviceNotice(400, message, -7), QString());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->mainLabel()->text(), QStringLiteral("短说明")) << "the description when there is no content";
}

} // namespace
