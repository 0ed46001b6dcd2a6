#pragma once

#include "Controls/Containers/KorvaSwitchingViewController.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Controls/Views/BottomClickView.h"
#include "Sport/Screens/SimulateSportDetailViewController.h"
#include "Tracks/Model/KorvaTrackData.h"

#include <QPointer>

#include <functional>

class QLabel;
class QXMapView;
class TrackShareHelper;
class SportRecordDataDetailViewController;

// The map page of a sport record with points: its route on the map, the sport type badge,
// a summary panel and a bar with share, save-as-track and delete.
class SportDetailViewController : public KorvaViewController, public BottomClickViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kPanelHeight = 160;
    explicit SportDetailViewController(QObject *parent = nullptr);
    ~SportDetailViewController() override;

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &data) { m_trackData = data; }
    std::function<void()> DidDeleteTrackBlock;
    SportRecordDeleteListener *delegate = nullptr; // not owned

    QXMapView *mapView() const { return m_mapView; }
    QWidget *bottomPanel() const { return m_bottomPanel; }
    BottomClickView *bottomBar() const { return m_bottomBar; }
    QLabel *typeLabel() const { return m_typeLabel; }
    QLabel *summaryLabel() const { return m_summaryLabel; }
    bool isFullScreen() const { return m_fullScreen; }

    void bottomClickView(BottomClickView *view, int index) override;
    void refreshTypeView();
    void toggleFullScreen();
    void saveAsTrack();
    void deleteTrack();
    // The plain track that "另存为轨迹" hands to the editor.
    static KorvaTrackDataPtr pureTrackFrom(const KorvaTrackData &record);
    // Shows a mark points' message after the editor saved the new track.
    void didSaveTrack(const KorvaTrackDataPtr &saved);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void drawRouteOnMap();
    void layoutPanels();

    KorvaTrackDataPtr m_trackData;
    QXMapView *m_mapView = nullptr;
    QWidget *m_bottomPanel = nullptr;
    QLabel *m_summaryLabel = nullptr;
    BottomClickView *m_bottomBar = nullptr;
    QWidget *m_typeBadge = nullptr;
    QLabel *m_typeLabel = nullptr;
    QWidget *m_typeIcon = nullptr;
    QWidget *m_fullScreenButton = nullptr;
    TrackShareHelper *m_shareHelper = nullptr;
    bool m_fullScreen = false;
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

protected:
    void viewDidLoad() override;

private:
    SportDetailViewController *m_sportDetailVC;
    SportRecordDataDetailViewController *m_sportRecordDataVC = nullptr;
};
