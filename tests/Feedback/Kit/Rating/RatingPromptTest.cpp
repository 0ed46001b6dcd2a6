/*
 * Tests the rating prompt from the decision to show it through to what each answer does.
 * CommentAppManager counts launches per app version in the user defaults and puts up a card or an
 * alert; the card's buttons lead to the feedback form, a later time or the store page. The routes,
 * login questions and link opener are replaced with recorders, so the tests see where a tap would
 * have led. The last part covers CommentAppConditionsManager, which keeps its dates and versions
 * as JSON in a database row. Clock and app version are fixed by the fixture.
 */
#include "Feedback/Services/Rating/CommentAppConditionsManager.h"
#include "Feedback/Logic/Rating/CommentAppLogic.h"
#include "Feedback/Kit/Rating/CommentAppManager.h"
#include "Feedback/Screens/Rating/CommentAppView.h"

#include "Base/Dates/LocalCalendar.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Popups/QXPopupView.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Core/DataBase/DataBaseManager.h"
#include "Core/Setting/ServiceConfiguration.h"
#include "Core/Setting/SettingManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Feedback/FeedbackRoutes.h"
#include "Core/Files/LocalFileManager.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QGuiApplication>

#include <memory>

using platform::UserDefaults;

namespace {

// Widgets closed with deleteLater() are destroyed by DeferredDelete events, which processEvents()
// does not deliver here. Sending them explicitly lets a QPointer to a closed popup read as null
// straight away.
void flushRatingDeletes()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class RatingPromptTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        platform::Animation::setEnabled(false);
        // A fixed moment, so that tests which compare days do not depend on when they run.
        platform::Clock::setNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC));
        m_version = QCoreApplication::applicationVersion();
        // The version is part of the counter keys, such as "3.1.0-comment-totalCount", so the
        // tests need a known one. The old value is kept for TearDown because it is global to the
        // process.
        QCoreApplication::setApplicationVersion(QStringLiteral("3.1.0"));
        LocalFileManager::initFileDirectories();
        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The window is destroyed while the stores and the fixed clock are still in place, since
        // its screens may use them until the end.
        window.reset();
        QCoreApplication::setApplicationVersion(m_version);
        PendariTest::TearDown();
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
    }

    // A plain screen as the window's root, with something to see behind the card.
    platform::ViewController *showRootScreen()
    {
        auto *root = new platform::ViewController;
        window->setRootViewController(root);
        platform::setBackgroundColor(root->view(), QColor(Qt::lightGray));
        auto *label = new QLabel(QStringLiteral("我的轨迹"), root->view());
        label->setGeometry(20, 40, 200, 30);
        label->show();
        return root;
    }

    // Gives null for a null popup and for one whose content is another widget, so callers check
    // the result once before using the card.
    static CommentAppView *cardOf(QXPopupView *popup)
    {
        return popup ? qobject_cast<CommentAppView *>(popup->contentView()) : nullptr;
    }

    // Looks through the whole window for HUDs whose custom view is a label; a HUD of another kind
    // is left out of the list.
    QStringList shownMessages() const
    {
        QStringList texts;
        for (ProgressHUD *hud : window->findChildren<ProgressHUD *>())
            if (auto *label = qobject_cast<QLabel *>(hud->customView()))
                texts << label->text();
        return texts;
    }

    // The flag and the saved user are both set. The final check guards the tests that rely on
    // this, because without a login they would take the path that asks for one.
    static void logIn()
    {
        auto me = std::make_shared<KorvaIMPositionUserInfo>();
        me->uid = 2046;
        AccountManager::setHasLoggedIn(true);
        AccountManager::saveLoggedUserInfo(me);
        ASSERT_TRUE(AccountManager::hasLoggedIn());
    }

    std::unique_ptr<platform::Window> window;

private:
    QString m_version;
};

TEST_F(RatingPromptTest, TheTenthLaunchOfEachVersionPromptsOnce)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // Launch 10 is due. Launch 11 is included to show that the prompt does not come back on the
    // very next start.
    for (int launch = 1; launch <= 11; ++launch)
        EXPECT_EQ(CommentAppManager::checkIfNeedShowCommentAleartView(), launch == 10) << "launch " << launch;
    EXPECT_EQ(SettingManager::defaultManager().appVersionOfCommentApp(), QStringLiteral("3.1.0"));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("3.1.0-comment-totalCount")), CommentAppLogic::kShownTotal);
    // Reaching the limit clears the count and raises the total, so launch 11 is the first of the
    // new count and leaves 1.
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("3.1.0-comment-currentCount")), 1)
        << "removed when due, then counting towards ten million";

    // A new version has its own keys and starts again from one, so ten further launches are needed
    // whatever the old counters hold.
    QCoreApplication::setApplicationVersion(QStringLiteral("3.2.0"));
    for (int launch = 1; launch <= 10; ++launch)
        EXPECT_EQ(CommentAppManager::checkIfNeedShowCommentAleartView(), launch == 10) << "new build, launch " << launch;
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("3.1.0-comment-totalCount")), CommentAppLogic::kShownTotal)
        << "the old version's counters stay";
}

TEST_F(RatingPromptTest, ADamagedCounterReadsAsZero)
{
    struct Case { QVariant total, current; bool due; const char *why; };
    // The check adds this launch before comparing. A stored 9 becomes 10 and meets the limit of
    // ten, 8 becomes 9 and does not, 2 becomes 3 and meets a stored limit of 3, and the unreadable
    // "nine" counts as 0 and becomes 1.
    const Case cases[] = {
        {QStringLiteral("ten"), 9, true, "a text total falls back to ten"},
        {QVariantList{1, 2}, 8, false, "a list total falls back to ten: nine is not due"},
        {QVariant(), 9, true, "a missing total falls back to ten"},
        {3, 2, true, "a smaller stored total is the limit"},
        {10, QStringLiteral("nine"), false, "a damaged count restarts from zero"},
    };
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    for (const Case &c : cases) {
        // Set again for each case so that the running version is already the known one, as on any
        // later launch, and the planted counters are what gets read.
        SettingManager::defaultManager().setAppVersionOfCommentApp(QStringLiteral("3.1.0"));
        defaults.setObject(c.total, QStringLiteral("3.1.0-comment-totalCount"));
        defaults.setObject(c.current, QStringLiteral("3.1.0-comment-currentCount"));
        EXPECT_EQ(CommentAppManager::checkIfNeedShowCommentAleartView(), c.due) << c.why;
    }
    // The last case restarted from zero, so its launch is stored as 1 and the damaged text is
    // gone.
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("3.1.0-comment-currentCount")), 1);
}

TEST_F(RatingPromptTest, TheCardDropsInAndOnlyItsChoicesCloseIt)
{
    platform::ViewController *root = showRootScreen();
    // A QPointer, because the popup deletes itself on closing; a raw pointer would dangle in the
    // checks at the end.
    QPointer<QXPopupView> popup = CommentAppManager::showCommentViewInView(root->view());
    CommentAppView *card = cardOf(popup);
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(popup->lockTap());
    EXPECT_EQ(popup->backgroundType(), unsigned(QXPopupView::Dimmed));
    EXPECT_EQ(popup->animationType(), unsigned(QXPopupView::Drop));
    EXPECT_EQ(card->width(), 315);
    EXPECT_EQ(card->height(), int(CommentAppView::heightOfView()));
    EXPECT_EQ(CommentAppView::heightOfView(), CommentAppView::logoSize().height() + 172);
    // The card is 315 wide in a 375 wide window, so it covers x 30 to 344, and the integer centre
    // of those is 187.
    EXPECT_EQ(card->geometry().center().x(), 187) << "30 points in on both sides";

    const double half = CommentAppView::logoSize().height() / 2;
    // Centred in the card: (315 - 64) / 2 is 125.5, which toRect() rounds to a whole pixel just as
    // the view's own geometry is whole.
    EXPECT_EQ(card->logoView()->geometry(), QRectF((315 - 64) / 2.0, 0, 64, 64).toRect());
    // The white part starts halfway down the logo, at 32 of its 64 points, so the logo's upper
    // half stands out above it.
    EXPECT_EQ(card->contentView()->y(), int(half));
    EXPECT_EQ(card->titleLabel()->geometry(), QRect(0, 20, 315, 20));
    // The top is the title's 20 plus its height of 20 plus a gap of 25, which is 65. Two buttons
    // share the width with three margins of 10: (315 - 30) / 2 is 142.5, and the second begins at
    // 10 + 142.5 + 10 = 162.5.
    EXPECT_EQ(card->feedbackButton()->geometry(), QRectF(10, 20 + 20 + 25, 142.5, 36).toRect());
    EXPECT_EQ(card->seeLaterButton()->geometry(), QRectF(162.5, 65, 142.5, 36).toRect());
    // One full-width row below the pair: 65 + 36 + 15 is 116, and 315 less two margins of 10 is
    // 295.
    EXPECT_EQ(card->goodButton()->geometry(), QRect(10, 116, 295, 36));
    EXPECT_EQ(card->feedbackButton()->text(), QStringLiteral("我要提意见"));
    EXPECT_EQ(card->seeLaterButton()->text(), QStringLiteral("我再看看"));
    EXPECT_EQ(card->goodButton()->text(), QStringLiteral("不错,给开发者鼓励"));
    EXPECT_FALSE(card->logoView()->image().isNull()) << "the comment-score picture is drawn";
    testing_support::renderToPng(*window, QStringLiteral("Support/CommentAppView"));

    // x 10 is left of the card's edge at 30, so the click lands on the backdrop. handleTap() is
    // also called directly, so the lock is tested even if the click does not reach it.
    QTest::mouseClick(popup->backgroundView(), Qt::LeftButton, {}, QPoint(10, 620));
    popup->handleTap();
    flushRatingDeletes();
    ASSERT_TRUE(popup) << "a tap on the backdrop leaves the card";
    EXPECT_TRUE(popup->isVisible());

    card->seeLaterButton()->click();
    flushRatingDeletes();
    EXPECT_FALSE(popup) << "look again later closes it";
    // Choosing later must not touch the counters; they belong to the launch check alone.
    EXPECT_EQ(UserDefaults::standardUserDefaults().objectForKey(QStringLiteral("3.1.0-comment-totalCount")), QVariant())
        << "nothing is recorded";
}

TEST_F(RatingPromptTest, AChoiceOfACardOutsideAPopupDoesNothing)
{
    int forms = 0;
    FeedbackRoutes::shared().openFeedbackForm.install([&](platform::ViewController *) { ++forms; });
    // Logged in, so that a missing form cannot be put down to the login question; the only thing
    // lacking is the popup around the card.
    logIn();
    CommentAppView card(QRect(0, 0, 315, int(CommentAppView::heightOfView())));
    card.feedbackButton()->click();
    card.goodButton()->click();
    EXPECT_EQ(forms, 0);
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST_F(RatingPromptTest, FeedbackWithoutALoginAsksToLogInAndOpensNoForm)
{
    platform::ViewController *root = showRootScreen();
    int forms = 0, logins = 0;
    FeedbackRoutes::shared().openFeedbackForm.install([&](platform::ViewController *) { ++forms; });
    QStringList asked;
    // The presenter captures this by reference, so the loop below changes the reply without
    // installing a new presenter. 0 declines and 1 accepts.
    int answer = 0;
    LoginManager::setYesOrNoPresenter([&](const QString &title, const QString &message, std::function<void(int)> done) {
        asked << title + QLatin1Char('|') + message;
        // Answering inside the call stands in for the user, and no dialog has to be shown or
        // closed.
        done(answer);
    });
    LoginManager::setPresentPasswordLogin([&] { ++logins; });

    for (int choice : {0, 1}) {
        answer = choice;
        QPointer<QXPopupView> popup = CommentAppManager::showCommentViewInView(root->view());
        ASSERT_NE(cardOf(popup), nullptr);
        cardOf(popup)->feedbackButton()->click();
        flushRatingDeletes();
        EXPECT_FALSE(popup) << "the card closes either way";
    }
    // Two identical entries, one for each pass of the loop: the question is asked again after a
    // refusal.
    EXPECT_EQ(asked, QStringList(2, QStringLiteral("提示|您还没有登录，是否先登录")));
    EXPECT_EQ(logins, 1) << "only a yes opens the login";
    EXPECT_EQ(forms, 0);
}

TEST_F(RatingPromptTest, FeedbackWithALoginPushesTheFormOntoTheCoveredScreensStack)
{
    logIn();
    QList<platform::ViewController *> opened;
    FeedbackRoutes::shared().openFeedbackForm.install([&](platform::ViewController *from) { opened << from; });

    // The root tab bar: the selected tab's stack.
    auto *tabs = new platform::TabBarController;
    auto *first = new platform::NavigationController(new platform::ViewController);
    auto *second = new platform::NavigationController(new platform::ViewController);
    tabs->setViewControllers({first, second});
    window->setRootViewController(tabs);
    // The second tab is selected, so a route that simply took the first tab's stack would be
    // noticed.
    tabs->setSelectedIndex(1);
    QApplication::processEvents();
    QPointer<QXPopupView> popup = CommentAppManager::showCommentViewInView(tabs->view());
    ASSERT_NE(cardOf(popup), nullptr);
    cardOf(popup)->feedbackButton()->click();
    ASSERT_EQ(opened.size(), 1);
    // The tab bar itself cannot push a screen, so the route is given the selected tab's navigation
    // controller.
    EXPECT_EQ(opened.last(), second);
    flushRatingDeletes();
    EXPECT_FALSE(popup);

    // A screen inside a stack: the screen itself, whose stack the route pushes onto.
    platform::ViewController *inside = second->topViewController();
    popup = CommentAppManager::showCommentViewInView(inside->view());
    cardOf(popup)->feedbackButton()->click();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.last(), inside);
    flushRatingDeletes();

    // A stack presented over the bar: the stack itself.
    auto *presented = new platform::NavigationController(new platform::ViewController);
    // Presented without animation and followed by a run of the event loop, so the stack is in
    // place over the tab bar before the card is added to it.
    tabs->presentViewController(presented, false);
    QApplication::processEvents();
    popup = CommentAppManager::showCommentViewInView(presented->view());
    cardOf(popup)->feedbackButton()->click();
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened.last(), presented);
}

TEST_F(RatingPromptTest, GoodOpensTheReviewPageOrSaysTheStoreIsNotAvailable)
{
    platform::ViewController *root = showRootScreen();
    QList<QUrl> asked;
    // Captured by reference as the opener's result; setting it to false later plays a device on
    // which no application takes the link.
    bool opens = true;
    platform::Application::sharedApplication().setExternalURLOpener([&](const QUrl &url) {
        asked << url;
        return opens;
    });

    QPointer<QXPopupView> popup = CommentAppManager::showCommentViewInView(root->view());
    cardOf(popup)->goodButton()->click();
    flushRatingDeletes();
    EXPECT_FALSE(popup);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.last().toString(QUrl::FullyEncoded),
              QStringLiteral("itms-apps://apps.pendari.app/WebObjects/MZStore.woa/wa/viewContentsUserReviews"
                             "?type=Purple+Software&id=pendari"))
        << "the built-in store without a deployment's configuration";
    EXPECT_TRUE(shownMessages().isEmpty());

    // The deployment's store and product id.
    QFile file(ServiceConfiguration::filePath());
    // The configuration's folder may not exist yet, and opening a file for writing does not create
    // it.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"appStore": {"baseUrl": "https://store.example.org/app/id", "appId": "1022334455"}})");
    // Closing flushes the buffered text to disk; a reload before that could read an empty or
    // partial file.
    file.close();
    ServiceConfiguration::reload();
    opens = false;
    popup = CommentAppManager::showCommentViewInView(root->view());
    cardOf(popup)->goodButton()->click();
    flushRatingDeletes();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.last().host(), QStringLiteral("store.example.org"));
    // The configured id replaces the built-in one, while the type parameter stays the same for
    // both stores.
    EXPECT_EQ(asked.last().query(QUrl::FullyEncoded), QStringLiteral("type=Purple+Software&id=1022334455"));
    EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("应用商店不可用")}) << "no handler took the link";
    EXPECT_FALSE(popup);
    testing_support::renderToPng(*window, QStringLiteral("Support/CommentAppView-storeNotAvailable"));
}

TEST_F(RatingPromptTest, TheAlertFormAsksOverTheTopScreen)
{
    platform::ViewController *root = showRootScreen();
    QList<int> answers;
    // No view is passed in, so the manager has to find the screen to present on; the check on root
    // shows that it chose the window's current one.
    CommentAppManager::showCommentAleartViewWithDelegate([&](int index) { answers << index; });
    auto *alert = dynamic_cast<platform::AlertController *>(root->presentedViewController());
    ASSERT_NE(alert, nullptr);
    QStringList texts;
    // The title is looked up among the card's labels, since it contains the application's display
    // name and should be seen as drawn.
    for (const QLabel *label : alert->card()->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("去给'%1'打分吧！").arg(QGuiApplication::applicationDisplayName()))) << texts.join(u'|').toStdString();
    EXPECT_EQ(alert->message(), QStringLiteral("您的评价对我们很重要"));
    ASSERT_EQ(alert->actions().size(), 2);
    EXPECT_EQ(alert->actions().at(0).title, QStringLiteral("稍后评价"));
    EXPECT_EQ(alert->actions().at(1).title, QStringLiteral("去评价"));
    alert->actionButtons().at(1)->click();
    // The delegate receives the action's position in the list, so 1 is the second action and 0
    // would be the one that puts the rating off.
    EXPECT_EQ(answers, QList<int>{1});

    CommentAppManager::showCommentViewByType(2, 0);
    // This also completes the dismissal of the first alert. Without it, that alert could still
    // count as presented and hide what the call above did.
    flushRatingDeletes();
    EXPECT_EQ(root->presentedViewController(), nullptr) << "prompts after actions show nothing";
}

TEST(CommentAppLogicTest, SameDayMeansLessThanADayApartOnTheSameDayOfMonth)
{
    // Taken from the local calendar, because the rule compares local days; a fixed UTC number
    // would move the cases across midnight in some time zones.
    const qint64 midnight = LocalCalendar::startOfDay(QDate(2024, 5, 2)).toSecsSinceEpoch();
    struct Case { qint64 a, b; bool same; const char *why; };
    // Both conditions are needed. Ten seconds across midnight fail on the day of the month, while
    // 2 May and 2 June share the day number and fail on the distance of 31 days. The limit is
    // strict, so 86400 seconds is already too far, in either direction.
    const Case cases[] = {
        {midnight - 5, midnight + 5, false, "10 s apart across midnight"},
        {midnight + 1800, midnight + 1800 + 23 * 3600, true, "23 h apart on the same day"},
        {midnight + 3600, midnight + 3600 + 86400, false, "exactly a day apart"},
        {midnight + 3600 + 86400, midnight + 3600, false, "exactly a day, the other way"},
        {midnight + 3600, midnight + 3600 + 31 * 86400, false, "same day of another month"},
        {midnight + 10, midnight + 10, true, "the same moment"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommentAppConditionsManager::isSameDayForTime1(c.a, c.b), c.same) << c.why;

    // Only the last entry lies on 2 May, at 02:00; the first is on the evening before and the text
    // is passed over without spoiling the list.
    const QStringList times{QString::number(midnight - 100), QStringLiteral("garbage"), QString::number(midnight + 7200)};
    EXPECT_TRUE(CommentAppConditionsManager::isContainSameDayForTime(midnight + 60, times));
    // One minute into 3 May is 79260 seconds after the 02:00 entry, less than a day, so it is the
    // day of the month that rejects it.
    EXPECT_FALSE(CommentAppConditionsManager::isContainSameDayForTime(midnight + 86400 + 60, times));
    EXPECT_FALSE(CommentAppConditionsManager::isContainSameDayForTime(midnight, {}));
}

TEST(CommentAppLogicTest, TheReviewLinkNeedsAHostAndAnId)
{
    EXPECT_EQ(CommentAppLogic::reviewUrl(QStringLiteral("apps.example.org"), QStringLiteral("42")).toString(QUrl::FullyEncoded),
              QStringLiteral("itms-apps://apps.example.org/WebObjects/MZStore.woa/wa/viewContentsUserReviews"
                             "?type=Purple+Software&id=42"));
    EXPECT_FALSE(CommentAppLogic::reviewUrl(QString(), QStringLiteral("42")).isValid());
    // An id of blanks counts as none, and the result is an invalid URL that a caller can test with
    // isValid().
    EXPECT_FALSE(CommentAppLogic::reviewUrl(QStringLiteral("apps.example.org"), QStringLiteral(" ")).isValid());
    // & and = are percent-encoded, so the whole text "4&x=1" stays the value of id and no
    // parameter x appears.
    EXPECT_EQ(CommentAppLogic::reviewUrl(QStringLiteral("apps.example.org"), QStringLiteral("4&x=1")).query(QUrl::FullyEncoded),
              QStringLiteral("type=Purple+Software&id=4%26x%3D1"))
        << "an id cannot add to the query";
}

TEST_F(RatingPromptTest, ConditionsKeepOneTimeADayAndSurviveAReload)
{
    CommentAppConditionsManager conditions;
    EXPECT_TRUE(conditions.variableDictionary().isEmpty());
    // Nine in the morning local time, so an hour later is still the same day and adding 86400
    // gives the next one.
    const qint64 morning = LocalCalendar::startOfDay(QDate(2024, 5, 1)).toSecsSinceEpoch() + 9 * 3600;
    conditions.addCountForTime(morning);
    conditions.addCountForTime(morning + 3600);
    EXPECT_EQ(conditions.countOfContinuity(), 1) << "twice the same day records one time";
    conditions.addCountForTime(morning + 86400);
    EXPECT_EQ(conditions.countOfContinuity(), 2);
    conditions.updateCommentAppVersion(QStringLiteral("3.1.0"), 4);
    // At local noon, a moment 60 seconds earlier falls on the same day in every time zone; the
    // fixture's 08:00 UTC would be midnight in some.
    platform::Clock::setNow(LocalCalendar::startOfDay(QDate(2024, 5, 3)).addSecs(12 * 3600)); // local noon
    conditions.updateLastestCommentTime(platform::Clock::now().toSecsSinceEpoch() - 60);
    EXPECT_TRUE(conditions.isShowToday());

    // A second object has to read everything from the store, so these checks cover what the first
    // one wrote and not what it holds in memory.
    CommentAppConditionsManager reloaded;
    EXPECT_EQ(reloaded.countOfContinuity(), 2);
    // The times are kept as one comma-separated text. The first entry is the 09:00 one, so on a
    // repeated day the earlier time stays and the later one is dropped.
    EXPECT_EQ(reloaded.variableDictionary().value(QStringLiteral("countOfContinuity")).toString(),
              QStringLiteral("%1,%2").arg(morning).arg(morning + 86400));
    EXPECT_EQ(reloaded.commentAppVersionByTypeId(4), QStringLiteral("3.1.0"));
    EXPECT_TRUE(reloaded.commentAppVersionByTypeId(5).isEmpty());
    EXPECT_TRUE(reloaded.isShowToday());
    // The last comment time does not move, so a day later it is no longer today's.
    platform::Clock::advance(86400);
    EXPECT_FALSE(reloaded.isShowToday());

    reloaded.resetCountOfContinuity();
    EXPECT_EQ(reloaded.countOfContinuity(), 0);
    // Another fresh object, to show that the reset was saved and not merely applied to the one in
    // memory.
    EXPECT_EQ(CommentAppConditionsManager().countOfContinuity(), 0);
    auto rows = DataBaseManager::managedObjectContextWithType(DataBaseManager::SharedStore)
                    ->executeFetchRequest(platform::FetchRequest(QStringLiteral("CommentAppConditions")));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 1) << "one row, rewritten";
}

TEST_F(RatingPromptTest, DamagedStoredConditionsLeaveTheDictionaryEmpty)
{
    // No manager has been created yet in this test, so the entity must be declared before a row of
    // it can be inserted.
    CommentAppConditionsManager::declareEntity();
    // Text that does not parse, then valid JSON that is a list or a string; only a JSON object can
    // become the dictionary.
    for (const QByteArray &stored : {QByteArray("{not json"), QByteArray("[1, 2]"), QByteArray("\"text\"")}) {
        auto context = DataBaseManager::managedObjectContextWithType(DataBaseManager::SharedStore);
        // Each pass adds a row instead of replacing one, so three rows are left at the end, all of
        // them damaged.
        platform::ManagedObjectPtr row = context->insertNewObject(QStringLiteral("CommentAppConditions"));
        ASSERT_NE(row, nullptr);
        row->setValue(QStringLiteral("jsonData"), stored);
        ASSERT_TRUE(context->save());
        EXPECT_TRUE(CommentAppConditionsManager().variableDictionary().isEmpty()) << stored.constData();
    }
    // The last row is the one read and written.
    CommentAppConditionsManager().addCountForTime(1714550400);
    // The time added is 08:00 UTC on 1 May 2024. A new object finding that one entry shows that
    // writing and reading pick the same row, although two damaged ones remain beside it.
    EXPECT_EQ(CommentAppConditionsManager().countOfContinuity(), 1);
}
