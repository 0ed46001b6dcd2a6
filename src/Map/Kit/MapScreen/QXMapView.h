#pragma once

#include "Map/Screens/UserLocation/QXCompassView.h"
#include "Map/Screens/UserLocation/UserCompassAnnotationView.h"
#include "Map/Kit/View/KRMapView.h"

#include <QLabel>

#include <QStringList>

// The map view screens embed. It follows the user's rotation setting, draws the track mark
// points of group 10 in one of three styles and can keep chosen common tracks off this one
// map without touching the common data.
class QXMapView : public KRMapView
{
    Q_OBJECT
public:
    enum MarkPointDisplayStyle : quint32 { MarkPointIconAndTitle = 0, MarkPointIconOnly = 1, MarkPointHidden = 2 };

    explicit QXMapView(QWidget *parent = nullptr);
    ~QXMapView() override;

    // Turning rotation off also turns the map back to north and stops following the user.
    void setRotateEnabled(bool enabled);

    quint32 markPointDisplayStyle() const { return m_markPointDisplayStyle; }
    void setMarkPointDisplayStyle(quint32 style);
    // Hides the title bubbles of the ordinary mark points among the annotations that are
    // shown on this map.
    void hideMarkPointAnnotationTitleInArray(const KRAnnotationList &annotations);

    void reloadAnnotations() override;
    void reloadOverlays() override;
    void reloadCommTracks() override;

    // Store ids of common tracks this map leaves out. Setting the list changes nothing on its
    // own: callers then run the two removals below.
    QStringList preventDisplayingCommonTrackIds() const { return m_preventDisplayingCommonTrackIds; }
    void setPreventDisplayingCommonTrackIds(const QStringList &trackIds) { m_preventDisplayingCommonTrackIds = trackIds; }
    // Take the mark points and lines of those tracks off the inner map only.
    void removeCommonAnnotationsInPreventingList();
    void removeCommonOverlaysInPreventingList();

protected:
    void initialSetup() override;
    void commonAnnotationsChanged(const AnnotationsChangedInfoPtr &info) override;

private:
    void followRotationSetting();

    quint32 m_markPointDisplayStyle = MarkPointIconAndTitle;
    QStringList m_preventDisplayingCommonTrackIds;
    quint64 m_rotateObserver = 0;
};
