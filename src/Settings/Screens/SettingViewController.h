#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"

#include <QPointer>
#include <QVariantMap>

#include <optional>

#include "Settings/Screens/SignInOutView.h"

// The settings menu: the rows of the resource "Setting", one section per "menu%d" key, each
// opening its settings screen; the footer signs the user in or out.
class SettingViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    explicit SettingViewController(QObject *parent = nullptr);
    ~SettingViewController() override;

    // Loaded on first use; "menu5" is left out while nobody is logged in.
    const QVariantMap &menuDictionary();
    QVariantList rowsInSection(int section);
    bool isNeedReLogin() const { return m_isNeedReLogin; }
    SignInOutView *signInOutView() const { return m_footer; }

    void update();
    void signInOutButtonClick();
    // The sign-out question's answer: "yes" (index 1) signs out.
    void signOutAnswered(int buttonIndex);
    void performAction(const QString &menuItem, const QString &name);
    // The password reset, or the phone binding it needs first.
    void changePassword();
    // The phone binding's report.
    void bindPhoneFinished(bool bound);

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 44; }
    double heightForHeaderInSection(platform::TableView *, int) override { return 20; }
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void buildFooter();
    void push(platform::ViewController *screen, const QString &title, bool hideTabBar);
    void askToLogIn();

    std::optional<QVariantMap> m_menuDictionary;
    bool m_isNeedReLogin = false;
    QPointer<SignInOutView> m_footer;
};
