/*
 * Opens the screen that imports photos onto a track and reports the resulting marks. A small
 * receiver object, owned by the screen, turns the screen's delegate call into the opener's
 * callback.
 */
#include "Routes/MediaRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Media/TrackPhotos/AddPhotosViewController.h"
#include "Routes/RouteSupport.h"

#include <QObject>

namespace {

// Hands the import's marks to the opener's callback; lives as long as the screen.
class TrackPhotosReceiver : public QObject, public AddPhotosViewControllerDelegate
{
public:
    TrackPhotosReceiver(std::function<void(const QList<TrackPointDataPtr> &, int)> imported, QObject *parent)
        : QObject(parent), m_imported(std::move(imported))
    {
    }

    // Passes on the marks along with the number of photos skipped, which is read from the screen;
    // without a screen the count is 0.
    void didSelectMarkPoints(AddPhotosViewController *screen, const TrackPointDataList &marks) override
    {
        if (m_imported)
            m_imported(marks, int(screen ? screen->skippedCount() : 0));
    }

private:
    std::function<void(const QList<TrackPointDataPtr> &, int)> m_imported;
};

void importTrackPhotos(platform::ViewController *from, const KorvaTrackDataPtr &track,
                       std::function<void(const QList<TrackPointDataPtr> &marks, int skipped)> imported)
{
    // Marks need a track to belong to, so a null track opens nothing.
    if (!track)
        return;
    auto *screen = new AddPhotosViewController;
    // The track's start and end times bound the photos on offer. A track without info still opens
    // the screen, with no bounds set here.
    if (const KorvaTrackInfoPtr info = track->trackInfo()) {
        screen->setMinTime(info->startTime());
        screen->setMaxTime(info->endTime());
    }
    screen->setTrackData(track);
    // The screen is the receiver's parent, so the callback stays available until the screen is
    // destroyed.
    screen->setDelegate(new TrackPhotosReceiver(std::move(imported), screen));
    routes::push(from, screen);
}

} // namespace

void installMediaTrackPhotosRoutes(AppRoutes &routes)
{
    routes.importTrackPhotos.install(importTrackPhotos);
}
