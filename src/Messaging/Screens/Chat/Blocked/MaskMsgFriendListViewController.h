#pragma once

#include "Controls/Screens/UIRankingBaseTableViewController.h"
#include "Messaging/Logic/Chat/Blocked/MaskMsgFriendListLogic.h"

// "屏蔽人列表": the users whose messages the user has blocked, in sections by the pinyin
// initial of their display names. A swipe unblocks one; a tap opens the user's home page.
// Mask changes made elsewhere (a home page) reload the list from its first page.
class MaskMsgFriendListViewController : public UIRankingBaseTableViewController
{
    Q_OBJECT
public:
    static inline const QString kCellIdentifier = QStringLiteral("userInfoCellRuseId");
    static constexpr double kRowHeight = 64;

    explicit MaskMsgFriendListViewController(QObject *parent = nullptr);
    ~MaskMsgFriendListViewController() override;

    // The next page of a load, or the failed page again.
    void loadMaskMsgFriendList();
    // From the first page, unless an unblock of this screen is on its way.
    void refreshView();
    void sortFriendList();
    void unblockUserAtIndexPath(const platform::IndexPath &indexPath);

    const MaskMsgFriendListLogic &logic() const { return m_logic; }
    bool inPresentView() const { return m_inPresentView; }
    KorvaIMBaseUserInfoPtr userAtIndexPath(const platform::IndexPath &indexPath) const;

    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void commitEditingStyle(platform::TableView *tableView, platform::TableViewCell::EditingStyle style,
                            const platform::IndexPath &indexPath) override;
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(platform::TableView *tableView,
                                                              const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void requestPage(int page);
    void pageReplied(int generation, int page, qint32 code, const QString &text, const QList<KorvaIMBaseUserInfoPtr> &users);
    void loadFinished();
    void updateEmptyView();

    MaskMsgFriendListLogic m_logic;
    // Replies of a load that a refresh replaced are dropped.
    int m_generation = 0;
    bool m_inPresentView = false;
};
