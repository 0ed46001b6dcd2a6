#pragma once

#include "AppShell/TabBar/MainTabPlaceholderViewController.h"

#include "Platform/UI/TableView.h"
#include "Profile/Me/UserInfoAssistObject.h"
#include "Profile/MeViews/QXMeInfoView.h"
#include "Profile/MeViews/QXMeMenuView.h"

#include <QPointer>

// The "me" tab until the me page exists: the tab's placeholder with plain rows that open the
// settings menu, the user's tracks, the offline data overview, the sport history, the
// account binding list, the interest points, the recent chats, the feedback form (marked
// while a reply of customer service is unread), the outdoor classroom and the about page.
// Its header is the me page's: the user with the friends, teams and messages counters, over
// the grid of the user's own things with their counts.
class MeSettingsEntryViewController : public MainTabPlaceholderViewController,
                                      public platform::TableViewDataSource,
                                      public platform::TableViewDelegate,
                                      private QXMeInfoViewDelegate,
                                      private QXMeMenuViewDelegate,
                                      private UserInfoAssistObjectDelegate
{
    Q_OBJECT
public:
    MeSettingsEntryViewController(int tabType, const QString &title, QObject *parent = nullptr);
    ~MeSettingsEntryViewController() override;

    platform::TableView *tableView() const { return m_table; }
    QWidget *headerView() const { return m_header; }
    QXMeInfoView *infoView() const { return m_infoView; }
    QXMeMenuView *menuView() const { return m_menuView; }
    UserInfoAssistObject *userInfoAssistObject() const { return m_userInfo; }
    // The counters again: friends, teams and unread messages from the stores, the grid's
    // local counts, and the server's counts of the logged-in user.
    void refreshCounters();
    void openSettings();
    void openMyTracks();
    void openOfflineMaps();
    void openSportHistory();
    void openAccountBinding();
    void openInterestPoints();
    // The recent chats; a plain row until the me page has its counters.
    void openMessages();
    void openHandMicrophone();
    // After the login check.
    void openFeedback();
    void openOutdoorClassroom();
    void openAbout();

    enum Row : int {
        SettingsRow = 0,
        MyTracksRow,
        OfflineMapsRow,
        SportHistoryRow,
        AccountBindingRow,
        InterestPointsRow,
        MessagesRow,
        HandMicrophoneRow,
        FeedbackRow,
        ClassroomRow,
        AboutRow,
        RowCount
    };
    // The feedback row's mark: a reply of customer service not yet looked at.
    bool isFeedbackMarked() const;

    int numberOfRowsInSection(platform::TableView *tableView, int section) override { return RowCount; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void infoViewUserButtonClick(QXMeInfoView *infoView) override;
    void infoViewQrCodeButtonClick(QXMeInfoView *infoView) override;
    void infoViewCountMenuViewClickAtIndex(QXMeInfoView *infoView, int index) override;
    void menuViewDidSelectedAtIndex(QXMeMenuView *menuView, int entry, const QString &title) override;
    void assistObjectFinishLoadUserInfoExt(UserInfoAssistObject *assistObject, const QVariantMap &reply) override;
    // Asks for a login when nobody is logged in; true when someone is.
    bool checkLoggedIn();
    void pushHidingTheTabBar(platform::ViewController *screen);
    void refreshFeedbackMark();
    QPointer<platform::TableView> m_table;
    QPointer<QWidget> m_header;
    QPointer<QXMeInfoView> m_infoView;
    QPointer<QXMeMenuView> m_menuView;
    UserInfoAssistObject *m_userInfo = nullptr;
};
