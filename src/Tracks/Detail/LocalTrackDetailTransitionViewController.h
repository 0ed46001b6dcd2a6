#pragma once

#include "Controls/Menus/FloatingMenuView.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TableView.h"
#include "Tracks/Detail/NewLocalTrackDetailViewController.h"
#include "Tracks/Detail/QXAnalysisChartView.h"
#include "Tracks/Detail/QXTrackPointMessageView.h"
#include "Tracks/Model/KorvaTrackData.h"

#include <QLabel>
#include <QPointer>

#include <functional>


class LocalTrackInfoViewController;
class TrackContinueRecordHelper;
class TrackExportImageHelper;
class TrackMergeHelper;

// The "标注点" page: the track's mark points in order, with their times; a tap shows the mark on
// the map page.
class TrackMarkListViewController : public KorvaViewController,
                                    public platform::TableViewDataSource,
                                    public platform::TableViewDelegate
{
    Q_OBJECT
public:
    explicit TrackMarkListViewController(QObject *parent = nullptr);
    ~TrackMarkListViewController() override;

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &data);
    platform::TableView *tableView() const { return m_tableView; }
    QLabel *emptyLabel() const { return m_emptyLabel; }
    // What a tap on a row does; the container shows the mark on its map page.
    std::function<void(const TrackPointDataPtr &mark)> onSelectMark;

    void reloadView();
    static QString detailTextForMark(const TrackPointData &mark);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    KorvaTrackDataPtr m_trackData;
    TrackPointDataList m_marks;
    QPointer<platform::TableView> m_tableView;
    QPointer<QLabel> m_emptyLabel;
};

// The detail of one local track: the map page, the info page and the mark list side by side
// under a switch in the bar, and a menu of edit actions (share, export, offline tiles, continue
// recording, split, merge, export photos, repair, delete; the editors of later screen sets
// show greyed out).
class LocalTrackDetailTransitionViewController : public KorvaViewController,
                                                 public platform::ScrollViewDelegate,
                                                 public FloatingMenuViewDelegate,
                                                 public LocalTrackDetailDelegate
{
    Q_OBJECT
public:
    enum MenuIndex {
        MenuShare = 0, MenuExportFile, MenuAddMarks, MenuOffline, MenuContinue, MenuAltitude, MenuSplit, MenuMerge,
        MenuTrim, MenuExportImages, MenuSaveAsInterest, MenuRepair, MenuDelete
    };

    explicit LocalTrackDetailTransitionViewController(QObject *parent = nullptr);
    ~LocalTrackDetailTransitionViewController() override;

    NewLocalTrackDetailViewController *trackDetailVC() const { return m_trackDetailVC; }
    void setTrackDetailVC(NewLocalTrackDetailViewController *page);
    LocalTrackInfoViewController *infoVC() const { return m_infoVC; }
    TrackMarkListViewController *markVC() const { return m_markVC; }
    bool isOpenKmlOrGpx() const { return m_isOpenKmlOrGpx; }
    void setIsOpenKmlOrGpx(bool open) { m_isOpenKmlOrGpx = open; }
    KorvaTrackDataPtr trackData();

    platform::SegmentedControl *segmentControl() const { return m_segmentControl; }
    platform::ScrollView *contentView() const { return m_contentView; }
    int currentPage() const { return m_currentPage; }
    FloatingMenuView *menuView() const { return m_menuView; }
    static QList<FloatingMenuItem> menuItems();

    void segmentControlValueChange(int index);
    void showPage(int index);
    void moreActionBtnClick();
    void didSelecteIndex(FloatingMenuView *menu, qint64 index) override;
    bool canEditTrack();

    void shareMyTrack();
    // The path of the picture written, or empty when none could be.
    QString shareTrackPicture();
    void offlineButtonTapped();
    void continueTrack();
    void splitTrack();
    void splitMultipleSegmentTrack();
    void repairTrack();
    void exportTrackFile();
    void exportImages();
    void mergeTrack();
    void deleteTheTrack();
    // Removes the track (and, when asked, its cloud copy); true when the store removed it.
    bool deleteTrack(bool alsoCloud);
    void testRemoveMileStoneForTrackData(const KorvaTrackDataPtr &data);

    void detailViewControllerDidDeleteTrack(platform::ViewController *page, const KorvaTrackInfoPtr &track) override;
    // The pages show this track's data (after a repair, say).
    void applyTrackData(const KorvaTrackDataPtr &data);

    void scrollViewDidEndDecelerating(platform::ScrollView *scrollView) override;
    void scrollViewDidEndScrollingAnimation(platform::ScrollView *scrollView) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupNav();
    void setupContentView();
    void pageReached(int index);
    platform::ViewController *childAt(int index) const;

    NewLocalTrackDetailViewController *m_trackDetailVC = nullptr;
    LocalTrackInfoViewController *m_infoVC = nullptr;
    TrackMarkListViewController *m_markVC = nullptr;
    bool m_isOpenKmlOrGpx = false;
    KorvaTrackDataPtr m_trackData;
    QPointer<platform::SegmentedControl> m_segmentControl;
    QPointer<platform::ScrollView> m_contentView;
    int m_currentPage = 0;
    QPointer<FloatingMenuView> m_menuView;
    TrackMergeHelper *m_trackMergeHelper = nullptr;
    TrackContinueRecordHelper *m_trackContinueHelper = nullptr;
    TrackExportImageHelper *m_exportImgHelper = nullptr;
    bool m_repairing = false;
};
