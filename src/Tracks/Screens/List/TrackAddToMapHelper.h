#pragma once

#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QObject>
#include <QPointer>

namespace platform {
class ViewController;
}

// Puts one track of a detail page on the main map or takes it off again: loading respects
// the limit of shown tracks, binds a line colour and offers to jump to the map.
class TrackAddToMapHelper : public QObject
{
    Q_OBJECT
public:
    TrackAddToMapHelper(platform::ViewController *page, const KorvaTrackDataPtr &trackData, QObject *parent = nullptr);

    KorvaTrackDataPtr trackData() const { return m_trackData; }
    // A loaded track (shown or hidden) goes off the map; any other goes on it.
    void addTrackToMap();
    void removeTrackFromMap();
    // The alert's "确定": closes the page and shows the main map at the track.
    void jumpToMap();

private:
    KorvaTrackDataPtr m_trackData;
    QPointer<platform::ViewController> m_trackViewCTr;
};
