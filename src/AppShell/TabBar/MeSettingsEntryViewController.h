#pragma once

#include "AppShell/TabBar/MainTabPlaceholderViewController.h"

#include "Platform/UI/TableView.h"

#include <QPointer>

// The "me" tab until the me page exists: the tab's placeholder with plain rows that open the
// settings menu, the user's tracks, the offline data overview, the sport history, the
// account binding list, the interest points, the recent chats, the feedback form (marked
// while a reply of customer service is unread), the outdoor classroom and the about page.
// Its header names the application and build.
class MeSettingsEntryViewController : public MainTabPlaceholderViewController,
                                      public platform::TableViewDataSource,
                                      public platform::TableViewDelegate
{
    Q_OBJECT
public:
    MeSettingsEntryViewController(int tabType, const QString &title, QObject *parent = nullptr);
    ~MeSettingsEntryViewController() override;

    platform::TableView *tableView() const { return m_table; }
    QWidget *headerView() const { return m_header; }
    void openSettings();
    void openMyTracks();
    void openOfflineMaps();
    void openSportHistory();
    void openAccountBinding();
    void openInterestPoints();
    // The recent chats; a plain row until the me page has its counters.
    void openMessages();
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
    void viewDidLayoutSubviews() override;

private:
    void pushHidingTheTabBar(platform::ViewController *screen);
    void refreshFeedbackMark();
    QPointer<platform::TableView> m_table;
    QPointer<QWidget> m_header;
};
