/*
 * Splits the cached terrain lists into a shared base controller and what a subclass adds. The base
 * keeps the table, the search field and the delete question; a subclass supplies the rows, texts,
 * storage and preview through the pure virtual methods. The table calls back through the privately
 * inherited data source and delegate, and a place name found by a cell returns through its
 * callback to storeAddress.
 */
#pragma once

#include "Navigation/Geocoding/KRGeoCodeSearch.h"
#include "Platform/Device/Location.h"
#include "Platform/UI/TableView.h"

#include <QPointer>
#include "Platform/UI/ViewController.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

// One cached terrain block as its list shows it.
struct TerrainCacheItem
{
    qint64 blockID = 0;
    QString address;
    platform::LocationCoordinate2D centre; // WGS-84; invalid (0, 0) when the catalogue has no record
    qint64 bytes = 0;
    // Identifies the block when a confirmed deletion looks for its row, so it must differ between
    // rows.
    QString storeID;
};

// The row of a cached block: its id, place name and size. It looks the place name up once,
// when the block has none, and hands it back to be stored.
class TerrainCacheCell : public platform::TableViewCell, public KRGeoCodeSearchDelegate
{
    Q_OBJECT
public:
    using AddressFound = std::function<void(const TerrainCacheItem &item, const QString &address)>;
    TerrainCacheCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    void setItem(const TerrainCacheItem &item, AddressFound found);
    // After a successful lookup the copy carries the found address.
    TerrainCacheItem item() const { return m_item; }
    QLabel *idLab() const { return m_idLab; }
    QLabel *addressLab() const { return m_addressLab; }
    QLabel *sizeLab() const { return m_sizeLab; }

    void onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                   const std::optional<KRError> &error) override;
    void layoutSubviews() override;

private:
    void show();

    KRGeoCodeSearch m_geocodesearch;
    TerrainCacheItem m_item;
    AddressFound m_found;
    // Id of the lookup whose answer the cell accepts; 0 when none was started for the current
    // block.
    quint64 m_request = 0;
    QLabel *m_idLab = nullptr;
    QLabel *m_addressLab = nullptr;
    QLabel *m_sizeLab = nullptr;
};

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

    platform::TableView *tableView() const { return m_tableView; }
    QLineEdit *searchBar() const { return m_searchBar; }
    QPushButton *searchCancelButton() const { return m_cancel; }
    QString searchString() const { return m_searchString; }
    void setSearchString(const QString &text);
    void searchBarCancelButtonClicked();

    virtual int getRowNum() const = 0;
    // Empty when the row has no block; a tap or a delete on such a row then does nothing.
    virtual std::optional<TerrainCacheItem> itemAtRow(int row) const = 0;
    void askToDelete(const TerrainCacheItem &item);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    virtual QString screenTitle() const = 0;
    virtual QString cellIdentifier() const = 0;
    virtual QString deleteQuestion() const = 0;
    // Called when a cell's lookup finds a name, which can be well after the row was filled; the
    // item already carries the address.
    virtual void storeAddress(const TerrainCacheItem &item, const QString &address) = 0;
    virtual void deleteItem(const TerrainCacheItem &item) = 0;
    // The caller takes over the returned controller: it is pushed or, without a navigation
    // controller, deleted. Null opens nothing.
    virtual platform::ViewController *makePreview(const TerrainCacheItem &item) const = 0;
    // Names to post, in this order, from the main queue after a deletion.
    virtual QStringList deletedNotifications() const = 0;

private:
    // The section is ignored because the list has a single one; deletions address it as section 0.
    int numberOfRowsInSection(platform::TableView *, int) override { return getRowNum(); }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 65; }
    double heightForHeaderInSection(platform::TableView *, int) override { return 0.000001; }
    bool canEditRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return true; }
    QList<platform::TableViewRowAction> editActionsForRowAtIndexPath(platform::TableView *tableView,
                                                                     const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    // Created as a child of the view, so it can be destroyed before the controller; the guarded
    // pointer then turns null.
    QPointer<platform::TableView> m_tableView;
    // Null until viewDidLoad, like the cancel button.
    QLineEdit *m_searchBar = nullptr;
    QPushButton *m_cancel = nullptr;
    QString m_searchString;
};
