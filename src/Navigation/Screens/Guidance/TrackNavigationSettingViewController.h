/*
 * Declares the screen where options are set before a track is followed, and the delegate interface
 * that is told about the start. A caller supplies the track, the target coordinate and the
 * delegate through setters that do nothing but store their argument. The screen is its own data
 * source and delegate for the table of switches, and it also supplies the renderers for what is
 * drawn on its map. The state of the switches is held in plain booleans, which other code reads
 * through getters and changes through setSwitch.
 */
#pragma once

#include "Controls/Cells/AKSwitchCellData.h"
#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Navigation/Services/Records/TrackNavigationData.h"
#include "Platform/UI/TableView.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QPointer>

#include <memory>

// Forward declarations are enough here because the header holds these types only through pointers
// and shared pointers. Code that creates or dereferences them has to include their full headers.
class KRPolyline;
class KRPointAnnotation;
class TrackPolyline;
class TrackNavigationSettingViewController;

// Being inline, this is one QString object shared by all the files that include the header, not a
// copy in each.
inline const QString kTrackNavigationSettingViewControllerDidLoadNote =
    QStringLiteral("TrackNavigationSettingViewControllerDidLoadNote");

class TrackNavigationSettingViewControllerDelegate
{
public:
    virtual ~TrackNavigationSettingViewControllerDelegate() = default;
    // The screen is passed along with the track, so the receiver can read the chosen options from
    // its getters during the call. The track arrives as a reference to a shared pointer; copy the
    // pointer to keep the track longer.
    virtual void makeShureStartNaviWithTrack(TrackNavigationSettingViewController *screen, const KorvaTrackInfoPtr &track) = 0;
};

// The track on a small map with four switches under it (kilometre posts, reverse, off-route
// alarm, mark announcements); confirming starts the navigation along the track with those
// options kept for the trip, and returns to the main map.
class TrackNavigationSettingViewController : public KorvaMapViewController,
                                             public platform::TableViewDataSource,
                                             public platform::TableViewDelegate
{
    Q_OBJECT
public:
    enum Row { MilepostRow = 0, ReverseRow = 1, OutRouteAlarmRow = 2, MarkPointRow = 3 };

    explicit TrackNavigationSettingViewController(QObject *parent = nullptr);
    ~TrackNavigationSettingViewController() override;

    KorvaTrackInfoPtr trackInfo() const { return m_trackInfo; }
    // Stores the pointer and nothing else: nothing is redrawn or reloaded by this call.
    void setTrackInfo(const KorvaTrackInfoPtr &info) { m_trackInfo = info; }
    // (0, 0): the end of the track, or its start when navigating in reverse.
    platform::LocationCoordinate2D targetGpsCoord() const { return m_targetGpsCoord; }
    void setTargetGpsCoord(const platform::LocationCoordinate2D &target) { m_targetGpsCoord = target; }
    TrackNavigationSettingViewControllerDelegate *delegate() const { return m_delegate; }
    // Keeps a bare pointer that does not notice when the delegate is destroyed, so a delegate that
    // goes away before the screen must first be reset to null here.
    void setDelegate(TrackNavigationSettingViewControllerDelegate *delegate) { m_delegate = delegate; }

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    platform::LocationCoordinate2D myGpsCoordinate() const { return m_myGpsCoordinate; }
    TrackPointDataPtr startPoint() const { return m_startPoint; }
    TrackPointDataPtr endPoint() const { return m_endPoint; }
    bool isTrackNav() const { return m_isTrackNav; }
    bool isShowMilepost() const { return m_isShowMilepost; }
    bool isReverseNav() const { return m_isReverseNav; }
    bool isOutRouteAlarm() const { return m_isOutRouteAlarm; }
    bool isMarkPointSpread() const { return m_isMarkPointSpread; }
    const QList<std::shared_ptr<AKSwitchCellData>> &cellDataArray() const { return m_cellDataArray; }
    platform::TableView *tableView() const { return m_tableView; }
    const QList<std::shared_ptr<TrackPolyline>> &lines() const { return m_lines; }
    TrackPointDataPtr targetAnnotation() const { return m_targetAnnotation; }
    std::shared_ptr<KRPolyline> targetPolyline() const { return m_targetPolyline; }

    // Moves a row's switch as the user does.
    void setSwitch(Row row, bool on);
    void confirmBtnClick();
    void drawRouteOnMap(const KorvaTrackDataPtr &trackData);
    void refreshTargetLine();

    std::shared_ptr<platform::OverlayRenderer> rendererForOverlay(KRMapView *mapView, platform::Overlay *overlay) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void setupData();
    void setupViews();
    std::shared_ptr<AKSwitchCellData> cellDataWithtitle(const QString &title, const QString &subTitle);
    void switchChanged(Row row, bool on);
    double tableHeight() const;

    KorvaTrackInfoPtr m_trackInfo;
    // Zero latitude and longitude stand for "no target chosen", so that one real point cannot
    // itself be used as a target.
    platform::LocationCoordinate2D m_targetGpsCoord{0, 0};
    TrackNavigationSettingViewControllerDelegate *m_delegate = nullptr;
    KorvaTrackDataPtr m_trackData;
    platform::LocationCoordinate2D m_myGpsCoordinate{0, 0};
    TrackPointDataPtr m_startPoint;
    TrackPointDataPtr m_endPoint;
    bool m_isTrackNav = false;
    bool m_isShowMilepost = false;
    bool m_isReverseNav = false;
    // By default the off-route alarm and the mark announcements are on, while kilometre posts and
    // reverse are off.
    bool m_isOutRouteAlarm = true;
    bool m_isMarkPointSpread = true;
    QList<std::shared_ptr<AKSwitchCellData>> m_cellDataArray;
    // A QPointer turns null by itself when the table is destroyed, so tableView() can return null
    // and callers have to check it.
    QPointer<platform::TableView> m_tableView;
    QList<std::shared_ptr<TrackPolyline>> m_lines;
    TrackPointDataPtr m_targetAnnotation;
    std::shared_ptr<KRPointAnnotation> m_targetMark;
    std::shared_ptr<KRPolyline> m_targetPolyline;
};
