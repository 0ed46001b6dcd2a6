#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Profile/Services/Properties/ModifyPropertyAssistObject.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>

#include <QLabel>

// The account's privacy on the server: whether friend requests need verification, whether
// others find the user by phone number, whether feed posts are for friends only. Every
// change is sent at once; the reply either confirms it into the user's record or resets it.
class PrivateSettingViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    explicit PrivateSettingViewController(QObject *parent = nullptr);

    qint64 isCheck() const { return m_isCheck; }
    qint64 searchByPhone() const { return m_searchByPhone; }
    qint64 dynamicShowOnlyFriends() const { return m_dynamicShowOnlyFriends; }
    QString warningLabelText() const { return m_warningText; }
    ModifyPropertyAssistObject &propertyAssistObject();

    void prepareForSetting();
    void setupDataSource();
    void tapSwitch(bool on);
    void tapDynamicSwitch(bool on);
    // Sends what differs from the user's record; nothing when all agree.
    void tapRightNavButton();
    // The properties whose working values differ from the record; none when all agree.
    ModifyPropertyChanges changes() const;

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForFooterInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    static QString warningText(bool searchByPhoneOn);

protected:
    void viewDidLoad() override;

private:
    QLabel *makeLabel(const QString &text) const;
    void setWarningText(const QString &warning);

    qint64 m_isCheck = 0;
    qint64 m_searchByPhone = 0;
    qint64 m_dynamicShowOnlyFriends = 0;
    QList<QStringList> m_dataSource;
    QString m_warningText;
    QPointer<QLabel> m_warningLabel;
    std::unique_ptr<ModifyPropertyAssistObject> m_propertyAssistObject;
};
