#pragma once

#include "Controls/Buttons/KRButton.h"
#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Share/Screens/Picture/TrackSharePicOverlays.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QImage>
#include <QLabel>
#include <QPointer>

// Turns one track, or one sport record, into a picture to share: a white card with the
// owner, the date, the map of the track and five figures. The share button renders the card
// and opens the share screen with it, the share text and the track's link. Only reads the
// track: nothing of it is changed or stored.
class NewTrackSharePicViewController : public KorvaMapViewController
{
    Q_OBJECT
public:
    static constexpr int kFirstStatisticTag = 999;

    explicit NewTrackSharePicViewController(QObject *parent = nullptr);
    ~NewTrackSharePicViewController() override;

    // Set before the screen loads.
    KorvaTrackDataPtr trackData() const { return m_trackData; }
    void setTrackData(const KorvaTrackDataPtr &data) { m_trackData = data; }
    bool isSportShare() const { return m_isSportShare; }
    void setIsSportShare(bool sport) { m_isSportShare = sport; }
    // 0 one colour, 1 by speed (centred on the average speed), 2 by altitude.
    qint32 trackLineDrawValueType() const { return m_trackLineDrawValueType; }
    void setTrackLineDrawValueType(qint32 type) { m_trackLineDrawValueType = type; }

    // The track line overlays now on the map.
    const KROverlayList &lines() const { return m_mapContent->lines(); }
    // The mark point, start and end annotations now on the map.
    const KRAnnotationList &markAnnotations() const { return m_mapContent->markAnnotations(); }
    // The card: exactly what becomes the picture.
    QWidget *shareContentView() const { return m_shareContentView; }
    KorvaIMProfileButton *avatarButton() const { return m_avatar; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *dateLabel() const { return m_dateLabel; }
    // The figure of slot `index` (0 to 4), nothing above 4.
    KRButton *buttonWithIndex(quint64 index) const;

    void setupMapView();
    // Draws the line off the main thread and fits the map to it; the marks unless a sport share.
    void drawRouteOnMap(const KorvaTrackDataPtr &data);
    void loadMarkPointsfromRoute();
    void reloadData();
    // Hides (true) or shows again every tool item of the map.
    void hiddenOtherView(bool hidden);
    // The card as it shows now, without the map's tool items, at the screen's scale.
    QImage sharePicture();
    // Renders the card and opens the share screen with it.
    void shareMyTrackPic();

signals:
    // The line is on the map and the map is fitted to it.
    void routeDrawn();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void layoutCard();

    KorvaTrackDataPtr m_trackData;
    bool m_isSportShare = false;
    qint32 m_trackLineDrawValueType = 0;
    TrackSharePicMapContent *m_mapContent = new TrackSharePicMapContent(this);
    QPointer<QWidget> m_shareContentView;
    QPointer<KorvaIMProfileButton> m_avatar;
    QPointer<QLabel> m_nameLabel;
    QPointer<QLabel> m_dateLabel;
    QPointer<QWidget> m_gradient;
    QPointer<QWidget> m_separator;
    QList<QPointer<KRButton>> m_buttons;
};
