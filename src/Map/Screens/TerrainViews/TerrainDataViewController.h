#pragma once

#include "Controls/Editors/SettingTitleViewController.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Map/Screens/OfflineViews/MapAreaSelectionViewController.h"
#include "Map/Services/Terrain/TerrainDownloadProvider.h"

#include <functional>

// What the contour and road-network data screens share: a summary row of the single-block
// cache, one row per area download newest first, and the actions on them. Rows are read from
// the stores whenever the table asks; nothing is kept.
class TerrainDataViewController : public UIBaseTableViewController,
                                  public SettingTitleViewControllerDelegate,
                                  public MapAreaSelectionDelegate
{
    Q_OBJECT
public:
    explicit TerrainDataViewController(QObject *parent = nullptr);
    ~TerrainDataViewController() override;

    // The area download of a row of section 1, read from the store now.
    virtual TerrainDownloadProviderPtr providerAtRow(int row) const = 0;
    void refreshTableView();
    // Opens the drawing screen for a new area download.
    void openAreaDrawing();
    void tapCacheRow();
    void tapAreaRow(int row);
    void askToClearCache();
    void askToDeleteArea(const TerrainDownloadProviderPtr &provider, bool fromSwipe);
    void resumeDownloads();

    int numberOfSectionsInTableView(platform::TableView *) override { return 2; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 60; }
    double heightForHeaderInSection(platform::TableView *, int) override { return 20; }
    double heightForFooterInSection(platform::TableView *, int) override { return 0.000001; }
    bool canEditRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    QList<platform::TableViewRowAction> editActionsForRowAtIndexPath(platform::TableView *tableView,
                                                                     const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSaveWithText(SettingTitleViewController *screen, const QString &text,
                         const std::optional<platform::IndexPath> &indexPath) override;

protected:
    void viewDidLoad() override;

    // The kind's facts.
    virtual QString screenTitle() const = 0;
    virtual QString cacheCellIdentifier() const = 0;
    virtual qint64 areaType() const = 0;
    virtual qint64 finishedStatus() const = 0;
    virtual qint64 cachedBlocks() const = 0;
    virtual qint64 cacheBytes() const = 0;
    virtual int areaCount() const = 0;
    virtual void registerAreaCell(platform::TableView *tableView) = 0;
    // A cell showing the row's download.
    virtual platform::TableViewCell *areaCell(platform::TableView *tableView, int row) = 0;
    virtual QString clearCacheQuestion() const = 0;
    virtual QString deleteAreaQuestion() const = 0;
    // Registers refresh for every note that changes the rows.
    virtual void observeRowChanges(const std::function<void()> &refresh) = 0;
    virtual void clearCache() = 0;
    // The files of the done blocks no other area holds go, then the record.
    virtual void deleteArea(const TerrainDownloadProviderPtr &provider, bool fromSwipe) = 0;
    virtual void saveProvider(const TerrainDownloadProviderPtr &provider) = 0;
    virtual platform::ViewController *makeCacheList() const = 0;
    virtual platform::ViewController *makePreview(const TerrainDownloadProviderPtr &provider) const = 0;
    virtual void restoreUnfinishedProviders() = 0;
    // Tells the map layers and the offline overview, later on the main queue, that stored data went.
    virtual void postDataDeleted() const = 0;

private:
    void renameArea(const TerrainDownloadProviderPtr &provider, int row);
    void push(platform::ViewController *screen);

    TerrainDownloadProviderPtr m_renaming;
    std::optional<platform::IndexPath> m_renamingRow;
};
