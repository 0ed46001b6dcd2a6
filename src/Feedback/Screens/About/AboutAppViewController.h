#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Feedback/Screens/About/AboutAppFootView.h"
#include "Feedback/Screens/About/AboutAppHeaderView.h"

#include <QMenu>
#include <QPointer>
#include <QStringList>

#include <functional>



// The about page: the build, the help pages, the store's review page, the maker's contacts
// with a copy menu, and a maintenance menu behind three taps on the header (the recording
// drafts in every build; the server console and the event test in developer builds).
class AboutAppViewController : public UIBaseTableViewController, public AboutAppFootViewDelegate
{
    Q_OBJECT
public:
    // What the maintenance menu opens; its opener, which knows those screens, hands them over.
    // An entry whose maker is empty is not offered.
    struct DeveloperScreens
    {
        std::function<platform::ViewController *()> recordingDrafts;
        std::function<platform::ViewController *()> serverConsole;
        std::function<platform::ViewController *()> eventTest;
    };

    explicit AboutAppViewController(QObject *parent = nullptr);
    ~AboutAppViewController() override;

    QStringList items() const { return m_items; }
    QString copyText() const { return m_copyText; }
    AboutAppHeaderView *headerView() const { return m_headerView; }
    AboutAppFootView *footView() const { return m_footView; }
    // The copy menu while it shows.
    QMenu *copyMenu() const { return m_copyMenu; }

    void setDeveloperScreens(DeveloperScreens screens) { m_developerScreens = std::move(screens); }
    void tripleTapGestureHandler();
    // The server console repoints the servers: developer builds only (chosen by build type).
    static constexpr bool hasServerConsole()
    {
#ifdef PENDARI_DEVELOPER_SCREENS
        return true;
#else
        return false;
#endif
    }

    void tapVersionButton();
    void copyComment();
    void menuControllerDidHide();

    void buttonClick(AboutAppFootView *footView, KRButton *button) override;

    int numberOfSectionsInTableView(platform::TableView *tableView) override { return 1; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void fitHeaderAndFooterToWidth();
    void openWebPage(const QString &url, bool withUserAuth);
    void openDeveloperChoice(const QString &title);

    QStringList m_items;
    QString m_copyText;
    QPointer<AboutAppHeaderView> m_headerView;
    QPointer<AboutAppFootView> m_footView;
    QPointer<QMenu> m_copyMenu;
    DeveloperScreens m_developerScreens;
};
