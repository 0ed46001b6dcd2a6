#pragma once

#include "Messaging/Services/Messages/MessagingFixture.h"

#include "Base/Navigation/AppNavigation.h"
#include "Messaging/Kit/Chat/Screen/DialogViewController.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"

#include <QDateTime>
#include <QStringList>

#include <memory>

// The shell's navigation over a window whose root is a tab bar of two navigation stacks.
class ChatTestNavigation : public AppNavigation
{
public:
    explicit ChatTestNavigation(platform::Window *window) : m_window(window) {}
    platform::Window *window() const override { return m_window; }
    platform::ViewController *currentTopPresentedViewController() const override;
    platform::TabBarController *homeTabBarViewController() const override;
    platform::ViewController *backToMainMapView() override { return nullptr; }
    void showMyTracklistViewController() override {}
    void showViewController(platform::ViewController *) override {}
    void presentTrackInfoEditViewControllerWithTrackData(const KorvaTrackDataPtr &, TrackInfoEditCompletion) override {}

private:
    platform::Window *m_window;
};

// The messaging loopback (user 1001 logged in, peer 2002) with every route installed and a
// 375 × 667 window: a tab bar whose two tabs are navigation stacks.
class ChatScreenTest : public MessagingTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The peer as a user record the chat is opened with.
    std::shared_ptr<KorvaIMUserInfo> peer() const;
    // A stored text of the conversation with the peer, from sender at time.
    KorvaIMMessagePtr storeText(qint64 sender, const QString &text, const QDateTime &time);
    // Opens the chat with the peer on the first tab's stack and lays it out.
    DialogViewController *openPeerChat();

    // The texts of the loaded rows, oldest first.
    static QStringList rowTexts(DialogViewController *chat);
    platform::AlertController *shownAlert() const;
    // The shown alert's title and message, the empty ones left out, joined by "/".
    QString alertText() const;
    void tapAlertButton(const QString &title);
    static void settle();

    std::unique_ptr<platform::Window> m_window;
    std::unique_ptr<ChatTestNavigation> m_navigation;
    platform::TabBarController *m_tabs = nullptr;
    platform::NavigationController *m_firstTab = nullptr;
    platform::NavigationController *m_secondTab = nullptr;
    QDateTime m_base = QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
};
