#pragma once

#include "Controls/Menus/FloatingMenuView.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TableView.h"
#include "Tracks/Logic/Detail/LocalTrackDetailMenuLogic.h"
#include "Tracks/Screens/Detail/NewLocalTrackDetailViewController.h"
#include "Tracks/Kit/Detail/QXAnalysisChartView.h"
#include "Tracks/Screens/Detail/QXTrackPointMessageView.h"
#include "Tracks/Screens/Detail/TrackDetailPages.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QLabel>
#include <QPointer>

#include <functional>


class LocalTrackInfoViewController;
class TrackContinueRecordHelper;
class TrackExportImageHelper;
class TrackMarksPage;
class TrackMergeHelper;

// The detail of one local track: the map page, the info page and the mark list side by side
// under a switch in the bar, and a menu of edit actions (share, export, offline tiles, continue
// recording, split, merge, export photos, repair, delete, and the editors it hands the track to).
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
    // The buttons of the share sheet.
    enum ShareButton { ShareLink = 0, SharePicture, ShareFile };

    explicit LocalTrackDetailTransitionViewController(QObject *parent = nullptr);
    ~LocalTrackDetailTransitionViewController() override;

    NewLocalTrackDetailViewController *trackDetailVC() const { return m_trackDetailVC; }
    void setTrackDetailVC(NewLocalTrackDetailViewController *page);
    LocalTrackInfoViewController *infoVC() const { return m_infoVC; }
    TrackMarksPage *markVC() const { return m_markVC; }
    bool isOpenKmlOrGpx() const { return m_isOpenKmlOrGpx; }
    void setIsOpenKmlOrGpx(bool open) { m_isOpenKmlOrGpx = open; }
    KorvaTrackDataPtr trackData();

    platform::SegmentedControl *segmentControl() const { return m_segmentControl; }
    platform::ScrollView *contentView() const { return m_pages.contentView(); }
    int currentPage() const { return m_currentPage; }
    FloatingMenuView *menuView() const { return m_menuView; }
    static QList<FloatingMenuItem> menuItems();

    void segmentControlValueChange(int index);
    void showPage(int index);
    void moreActionBtnClick();
    void didSelecteIndex(FloatingMenuView *menu, qint64 index) override;
    // Photos imported on the marks page: the map shows the new marks.
    void updateMap();
    // Not while the track is recorded or uploaded; says why.
    bool canChangeTrack();
    // The edits that rewrite the track in place: also not while it is navigated along or shown
    // on the main map.
    bool canEditTrack();

    void shareMyTrack();
    // Shares the web page link of a backed-up track through the share screen; says why when
    // the track has none.
    bool shareTrackLink();
    // The track's share picture, its line coloured as the map page shows it.
    void shareTrackPicture();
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
    void pageReached(int index);
    // Shows why, when the logic says something; true for any refusal.
    bool refused(LocalTrackDetailMenuLogic::Refusal refusal);

    NewLocalTrackDetailViewController *m_trackDetailVC = nullptr;
    LocalTrackInfoViewController *m_infoVC = nullptr;
    TrackMarksPage *m_markVC = nullptr;
    bool m_isOpenKmlOrGpx = false;
    KorvaTrackDataPtr m_trackData;
    QPointer<platform::SegmentedControl> m_segmentControl;
    TrackDetailPages m_pages;
    int m_currentPage = 0;
    QPointer<FloatingMenuView> m_menuView;
    TrackMergeHelper *m_trackMergeHelper = nullptr;
    TrackContinueRecordHelper *m_trackContinueHelper = nullptr;
    TrackExportImageHelper *m_exportImgHelper = nullptr;
    LocalTrackDetailMenuLogic m_logic;
};
