/*
 * Builds a window with two navigation tabs, installs it as the application's navigation, and gives
 * chat tests helpers to store messages, open the peer's chat, read its rows and answer alerts. The
 * helpers that open a chat or tap a button end in settle(), so the test sees the state after the
 * queued events have run. Messages go through the shared store, which the chat's logic is separate
 * from: storeText does not touch an open screen itself.
 */
#include "Messaging/Kit/Chat/Screen/ChatScreenFixture.h"

#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Store/LocalMessageManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/Animation.h"
#include "Messaging/MessagingRoutes.h"

#include <QAbstractButton>
#include <QApplication>

// Follows the presented screens to the last one. If the root presents A and A presents B, the
// result is B; with nothing presented it is the root itself.
platform::ViewController *ChatTestNavigation::currentTopPresentedViewController() const
{
    platform::ViewController *top = m_window->rootViewController();
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

platform::TabBarController *ChatTestNavigation::homeTabBarViewController() const
{
    return qobject_cast<platform::TabBarController *>(m_window->rootViewController());
}

void ChatScreenTest::SetUp()
{
    MessagingTest::SetUp();
    ScreenRoutes::install();
    // A process-wide switch, which is why TearDown turns it on again.
    platform::Animation::setEnabled(false);
    GlobalConfig::installGlobalHooks();
    makePeerAFriend();

    m_window = std::make_unique<platform::Window>();
    m_window->resize(375, 667);
    auto *home = new platform::ViewController;
    home->setTitle(QStringLiteral("消息"));
    auto *other = new platform::ViewController;
    other->setTitle(QStringLiteral("发现"));
    m_firstTab = NavigationBarConfit::initWithRootViewController(home, true);
    m_secondTab = NavigationBarConfit::initWithRootViewController(other, true);
    m_tabs = new platform::TabBarController;
    m_tabs->setViewControllers({m_firstTab, m_secondTab});
    m_window->setRootViewController(m_tabs);
    m_window->makeKeyAndVisible();
    m_navigation = std::make_unique<ChatTestNavigation>(m_window.get());
    AppNavigation::install(m_navigation.get());
    settle();
}

void ChatScreenTest::TearDown()
{
    // Uninstalled while window and navigation both still exist, since the navigation reads the
    // window through a plain pointer. The window then goes before the navigation.
    AppNavigation::uninstall(m_navigation.get());
    m_window.reset();
    m_navigation.reset();
    settle();
    // Qt does not promise to run deleteLater() deletions in a plain processEvents() call, so they
    // are forced here, before the check that no chat screen is left.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(DialogViewController::current(), nullptr) << "the chat screen goes with its window";
    // Background work may post back to the main thread, so the events are run once more after the
    // wait.
    platform::Dispatch::waitForGlobalQueues(5000);
    QApplication::processEvents();
    platform::Animation::setEnabled(true);
    MessagingTest::TearDown();
}

std::shared_ptr<KorvaIMUserInfo> ChatScreenTest::peer() const
{
    auto user = std::make_shared<KorvaIMUserInfo>();
    user->uid = kPeer;
    user->nickName = QStringLiteral("Ann");
    return user;
}

// The receiver follows from the sender: kMe writes to kPeer, and any other sender writes to kMe. A
// failed save marks the test as failed but still returns the message.
KorvaIMMessagePtr ChatScreenTest::storeText(qint64 sender, const QString &text, const QDateTime &time)
{
    auto message = KorvaIMMessage::create();
    KorvaIMMessageHeader &header = message->messageHeader();
    header.senderID = sender;
    header.receiverID = sender == kMe ? kPeer : kMe;
    header.receiverType = 0;
    header.messageType = 0;
    header.time = time;
    message->setTextBody(text);
    message->setGoingStatus(KorvaIMMessage::Done);
    EXPECT_TRUE(LocalMessageManager::manager()->saveMessage(message));
    return message;
}

DialogViewController *ChatScreenTest::openPeerChat()
{
    // Null if the route yields something other than a chat screen, so callers should check it.
    auto *chat = qobject_cast<DialogViewController *>(MessagingRoutes::shared().openChat(m_firstTab, peer()));
    settle();
    return chat;
}

QStringList ChatScreenTest::rowTexts(DialogViewController *chat)
{
    QStringList texts;
    for (int row = 0; row < chat->logic().loadedMessageCount(); ++row) {
        const KorvaIMMessagePtr message = chat->logic().loadedMessageAtIndex(row);
        // A row without a message keeps its place as a marker, so list positions match row
        // numbers.
        texts << (message ? message->displayString() : QStringLiteral("<none>"));
    }
    return texts;
}

platform::AlertController *ChatScreenTest::shownAlert() const
{
    platform::ViewController *top = m_window->rootViewController();
    while (top && top->presentedViewController())
        top = top->presentedViewController();
    // Only the topmost screen counts: an alert that has presented another screen is not found, and
    // without any alert the cast gives null.
    return qobject_cast<platform::AlertController *>(top);
}

QString ChatScreenTest::alertText() const
{
    platform::AlertController *alert = shownAlert();
    if (!alert)
        return QString();
    QStringList parts{alert->title(), alert->message()};
    // Drops empty parts, so title "A" with no message gives "A", and with message "B" gives "A/B".
    // An empty result can mean no alert or one without text.
    parts.removeAll(QString());
    return parts.join(QLatin1Char('/'));
}

void ChatScreenTest::tapAlertButton(const QString &title)
{
    platform::AlertController *alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    // The position among the actions is used for the buttons too, so both lists must share one
    // order. With equal titles the last one is tapped. A failed assertion leaves only this
    // function, and the calling test goes on.
    int index = -1;
    for (int i = 0; i < alert->actions().size(); ++i)
        if (alert->actions().at(i).title == title)
            index = i;
    ASSERT_GE(index, 0) << title.toStdString();
    alert->actionButtons().value(index)->click();
    settle();
}

void ChatScreenTest::settle()
{
    // Several rounds, so that work posted late in one round is picked up by the next. It does not
    // wait for timers that are not yet due.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}
