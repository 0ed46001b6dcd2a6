/*
 * Declares the list screen for one tile source's offline maps, which answers three other parties:
 * the downloader, the area drawing screen and the text editor used for renaming. Calls from the
 * downloader are passed to the main thread through onMain, and the fields below are changed there.
 * The source may be set before or after the view is loaded, since viewDidLoad picks up a source
 * stored earlier. Tasks are shared with the downloader, so a row can refer to a task that is
 * already being deleted.
 */
#pragma once

#include "Base/Tasks/LongTask.h"
#include "Controls/Editors/SettingTextViewController.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Map/Services/Offline/MapDownloaderDelegate.h"
#include "Map/Screens/OfflineViews/MapAreaSelectionViewController.h"

#include <QPointer>

class QPushButton;

// The offline map tasks of one tile source: added through the area drawing screen, paused,
// resumed, previewed, renamed and deleted. The newest list screen is the delegate of the tile
// queue.
class MapDownloadViewController : public UIBaseTableViewController,
                                  public MapDownloaderDelegate,
                                  public MapAreaSelectionDelegate,
                                  public SettingTextViewControllerDelegate
{
    Q_OBJECT
public:
    explicit MapDownloadViewController(QObject *parent = nullptr);
    ~MapDownloadViewController() override;

    KRMapSourcePtr mapSource() const { return m_mapSource; }
    // Once the view is loaded this also refreshes the title, rows and placeholder.
    void setMapSource(const KRMapSourcePtr &source);
    QList<MapDownloadTaskProviderPtr> dataSource() const { return m_dataSource; }
    // Refills the rows without touching the table; call reloadData and updateView afterwards if
    // the view is loaded.
    void setupDataSource();
    // Empty if the task is not in the current list.
    std::optional<platform::IndexPath> indexPathOfProvider(const MapDownloadTaskProviderPtr &provider) const;
    // Null for a row outside the current list, so results must be checked before use.
    MapDownloadTaskProviderPtr providerAtIndexPath(const platform::IndexPath &indexPath) const;

    void TapCell(const MapDownloadTaskProviderPtr &provider);
    void resumeDownloadMapDownloadTaskProvider(const MapDownloadTaskProviderPtr &provider);
    void showDetailMapViewWithMapDownloadTaskProvider(const MapDownloadTaskProviderPtr &provider);
    void editMapeNameWithMapDownloadTaskProvider(const MapDownloadTaskProviderPtr &provider);
    void alertdeleteProvider(const MapDownloadTaskProviderPtr &provider);
    // Starts the deletion without asking and returns before it is done; alertdeleteProvider is the
    // way in that asks first.
    void deleteProvider(const MapDownloadTaskProviderPtr &provider);
    void addAreaSelectionTapped();

    QWidget *emptyView() const { return m_emptyView; }
    QPushButton *emptyButton() const { return m_emptyButton; }
    // The delete of a map's tiles, with the share done.
    LongTaskPtr deleteTask() const { return m_deleteTask; }
    // Matches the placeholder to the row list; does nothing until the view has been built.
    void updateView();

    // MapAreaSelectionDelegate
    void didSelectedAreaPointArray(MapAreaSelectionViewController *screen, const QList<Coordinate> &points,
                                   const QString &name, const KRMapSourcePtr &mapType,
                                   const QList<int> &zoomLevels) override;
    bool answersAreaSelection() const override { return true; }

    // MapDownloaderDelegate (any thread)
    void taskDidFailed(MapDownloader &, const MapDownloadTaskPtr &task, const QString &error) override;
    void didAddProvider(MapDownloader &, const MapDownloadTaskProviderPtr &provider) override;
    void willDeleteProvider(MapDownloader &, const MapDownloadTaskProviderPtr &provider) override;
    void deleteProgressChanged(MapDownloader &, const MapDownloadTaskProviderPtr &provider, float progress) override;
    void didDeleteProvider(MapDownloader &, const MapDownloadTaskProviderPtr &provider) override;

    // SettingTextViewControllerDelegate
    void didSaveWithText(SettingTextViewController *screen, const QString &text,
                         const std::optional<platform::IndexPath> &indexPath) override;

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 95; }
    bool canEditRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return true; }
    QList<platform::TableViewRowAction> editActionsForRowAtIndexPath(platform::TableView *tableView,
                                                                     const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    // Takes work as a callback on the screen so that closures need not capture it themselves.
    void onMain(std::function<void(MapDownloadViewController &)> work);
    void buildEmptyView();

    KRMapSourcePtr m_mapSource;
    // Tasks of m_mapSource, in the downloader's order. An index into this list is the row number
    // in the table's single section.
    QList<MapDownloadTaskProviderPtr> m_dataSource;
    // The task whose name is being edited; expires by itself if the task is destroyed first.
    std::weak_ptr<MapDownloadTaskProvider> m_renaming;
    // Owned by the screen's view as a child widget; null until viewDidLoad.
    QPointer<QWidget> m_emptyView;
    // A child of m_emptyView and gone together with it, so this plain pointer must not be used
    // after that.
    QPushButton *m_emptyButton = nullptr;
    // Null until the first deletion. It keeps pointing to the last one after it has finished, so a
    // non-null value does not mean that a deletion is running.
    LongTaskPtr m_deleteTask;
    quint64 m_stateToken = 0;
    quint64 m_contourToken = 0;
    // Shared with the work handed to the main queue, which checks it before touching the screen.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
