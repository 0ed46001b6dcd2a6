/*
 * Declares the base of a cache list as a template of steps: the public and private methods drive
 * the table, the search and the questions, while the pure virtual ones supply the data, texts and
 * actions. The table reads through getRowNum and itemAtRow on each reload, so a subclass must let
 * both follow searchString() in the same way.
 */
#pragma once

#include "Map/Screens/TerrainViews/TerrainCacheCell.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

#include <QPointer>
#include <optional>

class QLineEdit;
class QPushButton;

// What the two terrain cache lists share: newest first, a search over place names and block
// ids, preview and delete with a question first.
class TerrainCacheListViewController : public platform::ViewController,
                                       private platform::TableViewDataSource,
                                       private platform::TableViewDelegate
{
    Q_OBJECT
public:
    explicit TerrainCacheListViewController(QObject *parent = nullptr);
    ~TerrainCacheListViewController() override;

    // This and the next two accessors return null until viewDidLoad has built the widgets.
    platform::TableView *tableView() const { return m_tableView; }
    QLineEdit *searchBar() const { return m_searchBar; }
    QPushButton *searchCancelButton() const { return m_cancel; }
    QString searchString() const { return m_searchString; }
    void setSearchString(const QString &text);
    void searchBarCancelButtonClicked();

    virtual int getRowNum() const = 0;
    // Empty when the row has no block; the callers here check for that before using it.
    virtual std::optional<TerrainCacheItem> itemAtRow(int row) const = 0;
    void askToDelete(const TerrainCacheItem &item);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    virtual QString screenTitle() const = 0;
    virtual QString cellIdentifier() const = 0;
    virtual QString deleteQuestion() const = 0;
    // Called when a cell has looked up a missing place name; item already holds the same address.
    virtual void storeAddress(const TerrainCacheItem &item, const QString &address) = 0;
    // Called after the user confirms and before the table drops the row, so the block must be out
    // of getRowNum when this returns.
    virtual void deleteItem(const TerrainCacheItem &item) = 0;
    // The caller owns the result until it is pushed, and accepts null.
    virtual platform::ViewController *makePreview(const TerrainCacheItem &item) const = 0;
    // Tells the map layers, the overview and the data screen, later on the main queue.
    virtual void postDeleted() const = 0;

private:
    int numberOfRowsInSection(platform::TableView *, int) override { return getRowNum(); }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 65; }
    // Just above zero, so the header takes practically no room.
    double heightForHeaderInSection(platform::TableView *, int) override { return 0.000001; }
    bool canEditRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return true; }
    QList<platform::TableViewRowAction> editActionsForRowAtIndexPath(platform::TableView *tableView,
                                                                     const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    // A QPointer because the view owns the table and may destroy it before this object's
    // destructor uses it.
    QPointer<platform::TableView> m_tableView;
    // Owned, like the cancel button, by the header widget that viewDidLoad builds.
    QLineEdit *m_searchBar = nullptr;
    QPushButton *m_cancel = nullptr;
    QString m_searchString;
};
