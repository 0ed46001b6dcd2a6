/*
 * Checks how a ServiceAlert description becomes something on screen once KitAlertPresenter is
 * installed. ServiceAlerts::show returns the created object, which the tests cast to find out
 * which look was chosen: a presented AlertController for the standard look, an AlertView or
 * QXAlertView for the cards. A chosen button runs its action and may then open a link, and the
 * fixture records opened links in a list instead of leaving the program. The two looks differ in
 * timing: the standard one answers after dismissal, the cards answer within the tap.
 */
#include "Controls/Alerts/KitAlertPresenter.h"

#include "Controls/Alerts/AlertView.h"
#include "Controls/Alerts/QXAlertView.h"

#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ViewController.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

using platform::AlertAction;
using platform::AlertController;

// Holds the window's root controller and the list of links, so each test starts with no link
// recorded.
class KitAlertPresenterTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        root = new platform::ViewController;
        window->setRootViewController(root);
        QApplication::processEvents();
        KitAlertPresenter::install();
        // Takes the place of the real opener, so no browser starts during the test. Returning true
        // reports the link as opened.
        platform::Application::sharedApplication().setExternalURLOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }

    platform::ViewController *root = nullptr;
    QList<QUrl> opened;
};

TEST_F(KitAlertPresenterTest, TheStandardLookPresentsTheButtonsInOrderAndRunsTheChosenOneAfterItHasGone)
{
    QStringList ran;
    // The description is plain data and is used again at the end of the test, so showing it must
    // not consume its title or buttons.
    ServiceAlert alert;
    alert.title = QStringLiteral("您的蓝牙未打开");
    // The cancel button comes first here and keeps that place. A button may carry an action, a
    // link, both or neither: the first has none of them, the second has both.
    alert.buttons = {{QStringLiteral("忽略"), ServiceAlert::Button::Role::Cancel, {}, {}},
                     {QStringLiteral("打开"), ServiceAlert::Button::Role::Default,
                      [&] {
                          // Inside the handler nothing may be presented any more, so an action can
                          // put up its own alert without being blocked by this one.
                          EXPECT_EQ(root->presentedViewController(), nullptr) << "run once the alert has gone";
                          ran.append(QStringLiteral("open"));
                      },
                      QUrl(QStringLiteral("https://example.org/help"))},
                     {QStringLiteral("取消连接"), ServiceAlert::Button::Role::Default, [&] { ran.append(QStringLiteral("forget")); }, {}}};
    QPointer<AlertController> shown = qobject_cast<AlertController *>(ServiceAlerts::show(alert));
    ASSERT_TRUE(shown);
    EXPECT_EQ(root->presentedViewController(), shown.data());
    EXPECT_EQ(shown->title(), alert.title);
    EXPECT_TRUE(shown->message().isEmpty());
    QStringList titles;
    QList<AlertAction::Style> styles;
    for (const AlertAction &action : shown->actions()) {
        titles.append(action.title);
        styles.append(action.style);
    }
    EXPECT_EQ(titles, (QStringList{QStringLiteral("忽略"), QStringLiteral("打开"), QStringLiteral("取消连接")}));
    EXPECT_EQ(styles, (QList<AlertAction::Style>{AlertAction::Style::Cancel, AlertAction::Style::Default,
                                                 AlertAction::Style::Default}));

    shown->actionButtons().at(1)->click();
    // The handler runs after the dismissal and not within click(), so events must be processed
    // first.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !ran.isEmpty(); }));
    EXPECT_EQ(ran, QStringList{QStringLiteral("open")});
    // Exactly one link is recorded, the one of the tapped button.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/help"))}) << "the link after the action";

    // Nothing to show it over: nothing shown.
    window->setRootViewController(nullptr);
    // With no root controller show returns null instead of failing, so its result must be checked
    // before use.
    EXPECT_EQ(ServiceAlerts::show(alert), nullptr);
}

TEST_F(KitAlertPresenterTest, CardsAreThePlainOrTheStyledAlertViewAndGoWhenTapped)
{
    struct Case
    {
        ServiceAlert::Look look;
        bool styled;
        bool tapOther;
        const char *why;
    };
    // The two runs pair each card look with a different button, so both looks and both tap paths
    // are covered.
    for (const Case c : {Case{ServiceAlert::Look::Card, false, false, "plain, cancel"},
                         Case{ServiceAlert::Look::StyledCard, true, true, "styled, other"}}) {
        SCOPED_TRACE(c.why);
        QStringList ran;
        ServiceAlert alert;
        alert.look = c.look;
        alert.title = QStringLiteral("允许访问运动与健身");
        alert.message = QStringLiteral("以便记录步数");
        // The cancel button stands second here, unlike in the test above. A presenter that took
        // the first button as cancel would swap the two texts and the actions behind them.
        alert.buttons = {{QStringLiteral("允许"), ServiceAlert::Button::Role::Default, [&] { ran.append(QStringLiteral("other")); },
                          QUrl(QStringLiteral("app-settings:"))},
                         {QStringLiteral("取消"), ServiceAlert::Button::Role::Cancel, [&] { ran.append(QStringLiteral("cancel")); }, {}}};
        QPointer<AlertView> card = qobject_cast<AlertView *>(ServiceAlerts::show(alert));
        ASSERT_TRUE(card);
        // A styled card is also an AlertView, so the cast above succeeds for both looks; only this
        // second cast tells them apart.
        EXPECT_EQ(qobject_cast<QXAlertView *>(card.data()) != nullptr, c.styled);
        EXPECT_TRUE(card->isVisibleAlert());
        EXPECT_EQ(card->parentWidget(), window.get()) << "laid over the key window";
        EXPECT_EQ(card->titleLabel()->text(), alert.title);
        EXPECT_EQ(card->messageLabel()->text(), alert.message);
        EXPECT_EQ(card->cancelButton()->text(), QStringLiteral("取消")) << "the cancel role, wherever it stands";
        EXPECT_EQ(card->otherButton()->text(), QStringLiteral("允许"));

        if (c.tapOther)
            card->tapOtherButton();
        else
            card->tapCancelButton();
        // Checked without waiting, because a card runs the action during the tap itself. Only the
        // tapped button's action may appear.
        EXPECT_EQ(ran, QStringList{QString::fromLatin1(c.tapOther ? "other" : "cancel")});
        // The card removes itself through a delayed deletion, so the pointer clears only after
        // these events are delivered. Callers should not keep a plain pointer to it beyond a tap.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(card) << "a tapped card is deleted";
    }
    // The styled run did tap the button with the app-settings link, so its action ran but the link
    // was not passed to the opener.
    EXPECT_TRUE(opened.isEmpty()) << "a link the desktop cannot open is left alone";
}
