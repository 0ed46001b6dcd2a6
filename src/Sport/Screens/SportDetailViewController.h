#pragma once

#include "Controls/Containers/KorvaSwitchingViewController.h"
#include "Controls/Views/BottomClickView.h"
#include "Sport/Screens/SimulateSportDetailViewController.h"
#include "Tracks/Kit/Detail/NewBaseTrackDetailViewController.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QImage>
#include <QPointer>

#include <functional>

class SportRecordDataDetailViewController;

// The map page of a sport record with points, on the track detail base: its route (plain or
// coloured by the analysis chart's mode), the sport type badge, the sport figures and a bar
// with share, save-as-track and delete; the map's tools open the analysis chart, show the
// kilometre posts and take the map full screen.
class SportDetailViewController : public NewBaseTrackDetailViewController, public BottomClickViewDelegate
{
    Q_OBJECT
public:
    explicit SportDetailViewController(QObject *parent = nullptr);
    ~SportDetailViewController() override;

    std::function<void()> DidDeleteTrackBlock;
    SportRecordDeleteListener *delegate = nullptr; // not owned

    QWidget *bottomPanel() const { return subView(); }
    BottomClickView *bottomBar() const { return m_bottomBar; }
    bool isFullScreen() const;

    void bottomClickView(BottomClickView *view, int index) override;
    void refreshTypeView() override;
    void hiddenOtherViewsExceptMap(bool hidden) override;
    void mapSourceDidChanged(KRMapView *mapView, const KRMapSourcePtr &source) override;
    // The point's panel lies on the page, under a full-screen map: the map comes back first.
    void onLongClick(KRMapView *mapView, const platform::LocationCoordinate2D &coordinate) override;
    void updateFrame() override;

    // The record's share picture in its sport form; false when none could be opened.
    bool shareSportPicture();
    void saveAsTrack();
    void deleteTrack();
    // The plain track that "另存为轨迹" hands to the editor.
    static KorvaTrackDataPtr pureTrackFrom(const KorvaTrackData &record);
    // Tells the user the name the new track was saved under.
    void didSaveTrack(const KorvaTrackInfoPtr &saved);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    // The page lies below its container's tab row, not under a see-through bar.
    int mapTop() const override { return 0; }

private:
    void drawRouteOnMap();
    // Full screen covers the whole window, the container's tab row included.
    void placeMapInWindow(bool fullScreen);

    BottomClickView *m_bottomBar = nullptr;
};

// The detail of a sport record with points: the map page and the figures page under two tabs.
class SportDetailTransitionController : public KorvaSwitchingViewController
{
    Q_OBJECT
public:
    explicit SportDetailTransitionController(QObject *parent = nullptr);

    SportDetailViewController *sportDetailVC() const { return m_sportDetailVC; }
    SportRecordDataDetailViewController *sportRecordDataVC() const { return m_sportRecordDataVC; }
    QList<platform::ViewController *> switchViewControllers() override;
    bool useChildNavigationItem() const override { return false; }
    // Leaving the map page closes its analysis chart.
    void segmentedControlChangedValue(SegmentedTabControl *control) override;

protected:
    void viewDidLoad() override;

private:
    SportDetailViewController *m_sportDetailVC;
    SportRecordDataDetailViewController *m_sportRecordDataVC = nullptr;
};
