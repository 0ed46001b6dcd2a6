#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Feed/Logic/Tags/QXDynamicTagSearchLogic.h"
#include "Platform/Foundation/RunLoop.h"

#include <QPointer>

#include <functional>

class QLineEdit;
class QPushButton;

// Finds a topic tag by keyword, or creates the tag of exactly the typed name when no result is
// named so. It searches once typing pauses (or at once on the search key); the chosen tag goes
// to didSelectedTag and the whole tag-choosing flow closes. A tag is handed on only with its
// server id: choosing the offer to create creates it first.
class QXDynamicTagSearchViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    using SelectedTagBlock = std::function<void(const TagInfoPtr &tag)>;
    static inline const QString kCellIdentifier = QStringLiteral("cell");

    explicit QXDynamicTagSearchViewController(QObject *parent = nullptr);
    ~QXDynamicTagSearchViewController() override;

    SelectedTagBlock didSelectedTag() const { return m_didSelectedTag; }
    void setDidSelectedTag(SelectedTagBlock block) { m_didSelectedTag = std::move(block); }

    const QXDynamicTagSearchLogic &logic() const { return m_logic; }
    QLineEdit *searchBar() const { return m_searchBar; }
    bool isSearchScheduled() const;
    bool isCreating() const { return m_creating; }

    // The tag screens' search field in the navigation bar.
    static QLineEdit *makeSearchBar(int width);

    void cancelClick();
    bool navigationControllerShouldPopBack() override;

    void searchBarSearchButtonClicked();
    void searchBarTextDidChange(const QString &text);
    void refreshData();
    void loadMoreData();
    void createDynamicTagButtonDidPressed(int row);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

    void viewDidAppear(bool animated) override;

protected:
    void viewDidLoad() override;

private:
    void setupSearchBar();
    void setupTableView();
    void requestDataWithTicket(const QXDynamicTagPages::Ticket &ticket);
    void requestDataFinished(const QXDynamicTagPages::Ticket &ticket, qint32 code, const QString &message,
                             const QList<TagInfoPtr> &tags);
    void createTag(const TagInfoPtr &tag);
    void handOn(const TagInfoPtr &tag);
    void cancelScheduledSearch();
    void closeKeyboard();
    void endRefreshing();
    void showMessage(const QString &text);

    SelectedTagBlock m_didSelectedTag;
    QXDynamicTagSearchLogic m_logic;
    // Shown in the navigation bar, which may outlive this screen.
    QPointer<QLineEdit> m_searchBar;
    platform::PerformId m_scheduledSearch = 0;
    bool m_creating = false;
};
