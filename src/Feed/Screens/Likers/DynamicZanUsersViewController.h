#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"

#include <QList>

// "N人赞了": the users who praised one post, twenty a page, later pages appended below. Each
// row is the user row with its add-friend button; a row opens the user's home.
class DynamicZanUsersViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 20;
    static constexpr double kRowHeight = 60;
    static inline const QString kCellIdentifier = QStringLiteral("userTableCell");

    explicit DynamicZanUsersViewController(const DynamicInfoPtr &dynamicInfo, QObject *parent = nullptr);
    ~DynamicZanUsersViewController() override;

    const DynamicInfoPtr &dynamicInfo() const { return m_dynamicInfo; }
    const QList<KorvaIMUserInfoPtr> &users() const { return m_users; }
    // The last page that arrived: a failed page is asked for again by the next load, never
    // skipped, and does not end the list.
    qint64 currentPage() const { return m_currentPage; }
    // "N人赞了" from the post's praise count.
    static QString titleFor(const DynamicInfoPtr &dynamicInfo);

    void loadUserInfoAtPageIndex(qint64 page);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void pageLoaded(quint64 generation, qint64 page, qint32 code, const QString &message, const QList<KorvaIMUserInfoPtr> &users);
    void endLoading(qint64 page, bool allLoaded);

    DynamicInfoPtr m_dynamicInfo;
    QList<KorvaIMUserInfoPtr> m_users;
    qint64 m_currentPage = 0;
    // Moves on with each refresh asked and each refresh answered: an answer asked for an
    // older list (a load-more overtaken by a refresh, an earlier refresh) is dropped.
    quint64 m_generation = 0;
};
