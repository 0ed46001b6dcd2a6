#pragma once

#include "Controls/Screens/RankingSearchResults.h"
#include "Controls/Screens/UIRankingBaseTableViewController.h"
#include "Controls/Search/AKSearchBar.h"
#include "Platform/Device/AddressBook.h"
#include "Profile/Logic/PhoneFriends/PhoneFriendLogic.h"
#include "Profile/Logic/PhoneFriends/PhoneFriendUserInfo.h"

#include <QPointer>

#include <optional>

// "通讯录好友": the people of the phone's address book that have a mobile number, in sections
// by the pinyin initial of their names, each row saying whether the number belongs to a friend
// ("已添加"), a user who may be asked ("添加") or someone to invite by text message ("邀请").
// The book is read once, when the screen loads, and only with the user's consent; the numbers
// then go to the server in batches to learn which of them are users.
class PhoneFriendViewController : public UIRankingBaseTableViewController
{
    Q_OBJECT
public:
    static constexpr double kSearchBarHeight = 44;

    explicit PhoneFriendViewController(QObject *parent = nullptr);
    ~PhoneFriendViewController() override;

    const QList<PhoneFriendUserInfoPtr> &dataArray() const { return m_dataArray; }
    // None outside a search and when nothing matches.
    const std::optional<QList<PhoneFriendUserInfoPtr>> &filteredFriends() const { return m_results.items(); }
    KorvaIMBaseUserInfoPtr selectedUserInfo() const { return m_selectedUserInfo; }
    const PhoneFriendLogic &logic() const { return m_logic; }
    // The address book was read (after consent), whether or not it had anyone.
    bool hasReadAddressBook() const { return m_readAddressBook; }

    AKSearchBar *searchBar() const { return m_searchBar; }
    platform::TableView *searchResultsTableView() const { return m_results.table(); }
    void searchTextChanged(const QString &text);
    PhoneFriendUserInfoPtr contactAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) const;

    void loadPerson();
    void copyAddressBook(const QList<platform::AddressBookPerson> &people);
    void tapCellButtonWithPhoneFriendUserInfo(const PhoneFriendUserInfoPtr &contact);
    void sendInvitMessageWithPhoneFriendUserInfo(const PhoneFriendUserInfoPtr &contact);
    // The text of the application editor's "发送": the friend request to selectedUserInfo.
    void didConfirmApplyMsg(const QString &text);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupDataSource();
    void setupSearchView();
    void showToast(const QString &text);
    void phoneCheckFinished(qint32 code, const QString &message);
    void reloadRows();
    void endSearch();

    QList<PhoneFriendUserInfoPtr> m_dataArray;
    KorvaIMBaseUserInfoPtr m_selectedUserInfo;
    PhoneFriendLogic m_logic;
    bool m_readAddressBook = false;
    QPointer<AKSearchBar> m_searchBar;
    RankingSearchResults<PhoneFriendUserInfoPtr> m_results;
};
