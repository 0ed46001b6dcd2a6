/*
 * Joins a photo grid, an album chooser and a selection strip into one picking screen, and declares
 * how its result is handed back. The screen is the data source and delegate of its own table and
 * the receiver of messages from rows, album list and strip. A tap on a tile travels through its
 * row cell to selectedAsset or desSelectedAsset, a removal in the strip arrives through reload,
 * and an album choice through didSelectGroup. The inline setters only store their values, so they
 * start no search and redraw nothing.
 */
#pragma once

#include "Base/Tasks/LongTask.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Media/Logic/TrackPhotos/AddPhotosLogic.h"
#include "Media/Screens/TrackPhotos/AssetGroupViewController.h"
#include "Media/Screens/TrackPhotos/ImagePickerAssetCell.h"
#include "Media/Screens/TrackPhotos/UIAssetSelectedView.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/UI/TableView.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QDateTime>
#include <QPointer>

#include <optional>

// Declared ahead because the delegate interface names the screen before its class is defined.
class AddPhotosViewController;
class KRButton;
namespace platform {
class BarButtonItem;
}

// Both messages have empty bodies, so a receiver overrides just the one for the mode it opens the
// screen in.
class AddPhotosViewControllerDelegate
{
public:
    virtual ~AddPhotosViewControllerDelegate() = default;
    // Import mode, once every chosen photo was tried: the marks made, fewer than the photos
    // when some could not be placed (screen->skippedCount()). The receiver closes the screen.
    virtual void didSelectMarkPoints(AddPhotosViewController *screen, const TrackPointDataList &marks) {}
    // Plain selection mode, on "确定".
    virtual void didSelectWithAssets(AddPhotosViewController *screen, const QList<platform::PhotoAsset> &assets) {}
};

// Album photos made photo marks of a recorded track. The user picks photos in a grid (the
// strip above the bar shows the choice), "自动选择" picks those taken while the track ran,
// and "确定" places each chosen photo on the track, one after another off the main thread.
class AddPhotosViewController : public KorvaViewController,
                                public platform::TableViewDataSource,
                                public platform::TableViewDelegate,
                                public ImagePickerAssetCellDelegate,
                                public AssetGroupViewControllerDelegate,
                                public UIAssetSelectedViewDelegate
{
    Q_OBJECT
public:
    // Unscoped, so an enumerator converts to the int that setAddPhotoType takes.
    enum AddPhotoType { ImportMarks = 0, PlainSelection = 1 };
    static constexpr double kToolbarHeight = 49;
    static constexpr double kStripHeight = 50;

    explicit AddPhotosViewController(QObject *parent = nullptr);
    ~AddPhotosViewController() override;

    void setMinTime(const QDateTime &time) { m_minTime = time; }
    void setMaxTime(const QDateTime &time) { m_maxTime = time; }
    void setTrackData(const KorvaTrackDataPtr &data) { m_trackData = data; }
    KorvaTrackDataPtr trackData() const { return m_trackData; }
    // Held as a plain pointer, which does not turn null when the receiver is destroyed.
    void setDelegate(AddPhotosViewControllerDelegate *delegate) { m_delegate = delegate; }
    void setAddPhotoType(int type) { m_addPhotoType = type; }
    void setLimitCount(qint64 limit) { m_limitCount = limit; }
    qint64 limitCount() const { return m_limitCount; }
    // Takes identifiers, not photos: this call leaves m_selectedAssets as it is.
    void setSelectedAssetsUrl(const QStringList &urls) { m_selectedAssetsUrl = urls; }
    // The identifiers of the selection, in order; none when nothing is chosen.
    std::optional<QStringList> urlsOfAsset() const;

    // The list getters return references to the live members, so a caller that needs a fixed
    // snapshot has to copy the list.
    const QList<platform::PhotoAsset> &selectedAssets() const { return m_selectedAssets; }
    const QList<platform::PhotoAsset> &photosArray() const { return m_photosArray; }
    const QList<platform::PhotoAsset> &autoSelectedAssets() const { return m_autoSelected; }
    const QList<platform::PhotoCollection> &groups() const { return m_groups; }
    const AddPhotosLogic::Grid &grid() const { return m_grid; }
    qsizetype skippedCount() const { return m_skipped; }
    bool isImporting() const { return m_importing; }
    // The running or last import: "正在导入照片...(n/total)" with the share of photos done.
    LongTaskPtr importTask() const { return m_importTask; }

    void finishSelection();
    void albumItemTapped();
    void autoSelectItemTapped();
    void loadAssetsFromGroup(const platform::PhotoCollection &group);

    platform::TableView *tableView() const { return m_tableView; }
    UIAssetSelectedView *assetSelectedView() const { return m_selectedView; }
    KRButton *albumButton() const { return m_albumButton; }
    KRButton *autoSelectButton() const { return m_autoButton; }
    platform::BarButtonItem *doneItem() const { return m_doneItem; }

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    // A row cell reads the selection while setAssets runs, so it must be given its list through
    // setSelectedAssets before it is filled.
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    // The tile has already switched its check mark on. A strip that was given a list appends to it
    // in insertItem and removes from it in deleteItem, so a handler that passes the photo on to
    // the strip must not change that same list a second time.
    void selectedAsset(ImagePickerAssetCell *cell, const platform::PhotoAsset &asset) override;
    void desSelectedAsset(ImagePickerAssetCell *cell, const platform::PhotoAsset &asset) override;
    // Comes in place of selectedAsset when the limit is reached; the tile stays unselected.
    void showTip(ImagePickerAssetCell *cell, bool show) override;
    // The album list does not close itself after a choice, so dismissing it falls to this handler.
    void didSelectGroup(AssetGroupViewController *screen, const platform::PhotoCollection &group) override;
    // Sent by the strip once the photo has left its list but before the thumbnail has moved away,
    // so the list already shows the new selection.
    void reload(UIAssetSelectedView *view, bool reload) override;
    // The strip's OK finishes as "确定" does, rather than doing nothing.
    void thumbnailImages(UIAssetSelectedView *view, const QList<QImage> &thumbnails, const QList<QImage> &originals) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void searchThePhotos();
    void updateTitle();
    void reloadGrid();
    void updateEmptyView();
    void scrollToTimeRange();
    void importNext();
    void storeImported(const TrackPointDataPtr &mark);
    void finishImport();
    static QString importLabel(qsizetype index, qsizetype total);
    AddPhotosLogic::PhotoFacts factsOf(const platform::PhotoAsset &asset) const;

    QDateTime m_minTime;
    QDateTime m_maxTime;
    KorvaTrackDataPtr m_trackData;
    AddPhotosViewControllerDelegate *m_delegate = nullptr;
    int m_addPhotoType = ImportMarks;
    qint64 m_limitCount = AddPhotosLogic::kNoLimit;
    QStringList m_selectedAssetsUrl;

    QList<platform::PhotoAsset> m_selectedAssets;
    QList<platform::PhotoAsset> m_photosArray;
    QList<platform::PhotoAsset> m_autoSelected;
    QList<platform::PhotoCollection> m_groups;
    // Holds no value as long as no album is current, which an empty collection could not tell
    // apart from a real one.
    std::optional<platform::PhotoCollection> m_currentGroup;
    bool m_allowEmptyView = false;
    bool m_inTileChange = false;
    bool m_importing = false;
    LongTaskPtr m_importTask;
    qsizetype m_importIndex = 0;
    qsizetype m_skipped = 0;
    TrackPointDataList m_markPoints;
    AddPhotosLogic::Grid m_grid;

    // The table and the strip are watched pointers that turn null if the widget goes first; the
    // toolbar and button pointers below are plain and do not.
    QPointer<platform::TableView> m_tableView;
    QPointer<UIAssetSelectedView> m_selectedView;
    QWidget *m_toolbar = nullptr;
    KRButton *m_albumButton = nullptr;
    KRButton *m_autoButton = nullptr;
    platform::BarButtonItem *m_doneItem = nullptr;
};
