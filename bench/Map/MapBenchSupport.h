#pragma once

#include "Map/Services/Overlays/TrackPolyline.h"
#include "Platform/Map/MapViewBase.h"
#include "Platform/Map/MapViewDelegate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>

#include <memory>

// What the map benchmarks share: the map screens' renderer for track lines and a wait for the
// tiles a map asked for.
namespace map_bench {

// The map screens' answer for track lines: the line's own arrow renderer.
class TrackLineDelegate : public platform::MapViewDelegate
{
public:
    std::shared_ptr<platform::OverlayRenderer> rendererForOverlay(platform::MapViewBase *, platform::Overlay *overlay) override
    {
        if (auto *line = qobject_cast<TrackPolyline *>(overlay))
            return line->renderer();
        return nullptr;
    }
};

// Runs the event loop until the map has every tile it asked for, or the time is up.
inline void settle(platform::MapViewBase &map, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        map.tileCompositor().threadPool()->waitForDone(2);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    } while (map.tileCompositor().pendingCount() > 0 && !deadline.hasExpired());
}

} // namespace map_bench
