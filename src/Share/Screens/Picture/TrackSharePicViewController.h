#pragma once

#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Map/Kit/ToolItems/MilepostItem.h"
#include "Share/Screens/Picture/TrackSharePicOverlays.h"
#include "Share/Screens/Picture/TrakcShareSubView.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

// A track's line over the whole screen with the dark statistics panel along its bottom, its
// own back and share buttons and a kilometre-post toggle. The share renders the whole screen
// without its buttons and stamps the logo on it. Works on a copy of the track info: a name
// it gives an unnamed sport record never reaches the track.
class TrackSharePicViewController : public KorvaMapViewController
{
    Q_OBJECT
public:
    explicit TrackSharePicViewController(QObject *parent = nullptr);
    ~TrackSharePicViewController() override;

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    // Set before the screen loads.
    void setTrackData(const KorvaTrackDataPtr &data);
    bool isSportShare() const { return m_isSportShare; }
    void setIsSportShare(bool sport) { m_isSportShare = sport; }
    qint32 trackLineDrawValueType() const { return m_trackLineDrawValueType; }
    void setTrackLineDrawValueType(qint32 type) { m_trackLineDrawValueType = type; }
    const KROverlayList &lines() const { return m_mapContent->lines(); }
    void setLines(const KROverlayList &lines) { m_mapContent->setLines(lines); }
    // The copy shown and shared.
    KorvaTrackInfoPtr shownTrackInfo() const { return m_shownInfo; }

    bool hideNavigationBarOnViewAppear() override { return true; }
    QPushButton *backButton() const { return m_backButton; }
    QPushButton *shareButton() const { return m_shareButton; }
    TrakcShareSubView *panel() const { return m_panel; }
    MilepostItem *milepostItem() const { return m_milepostItem; }

    void drawRouteOnMap(const KorvaTrackDataPtr &data);
    void loadMarkPointsfromRoute();
    void hiddenOtherView(bool hidden);
    void backClick();
    void trackShareMilepostItemClick();
    // The whole screen without its buttons, the logo stamped in the bottom strip.
    QImage sharePicture();
    void shareMyTrackPic();

    // What the common overlays were last rebuilt from: the tracks loaded on the map.
    static QStringList commonOverlaysSignature();

signals:
    void routeDrawn();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // Rebuilds the overlays every map shares only when the tracks loaded on the map changed.
    void reloadCommonOverlaysIfChanged();

    KorvaTrackDataPtr m_trackData;
    KorvaTrackInfoPtr m_shownInfo;
    bool m_isSportShare = false;
    qint32 m_trackLineDrawValueType = 0;
    TrackSharePicMapContent *m_mapContent = new TrackSharePicMapContent(this);
    QPointer<QPushButton> m_backButton, m_shareButton;
    QPointer<TrakcShareSubView> m_panel;
    QPointer<MilepostItem> m_milepostItem;
    QStringList m_overlaysSignature;
};
