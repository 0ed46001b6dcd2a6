/*
 * Installs the route that presents the full-screen video player over the resolved starting screen.
 */
#include "Routes/MediaRouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Media/Video/KRZFVideoPlayerViewController.h"
#include "Routes/RouteSupport.h"

#include <QImage>
#include <QUrl>

void installMediaVideoRoutes(AppRoutes &routes)
{
    routes.presentVideoPlayer.install(
        [](platform::ViewController *from, const QUrl &video, const QImage &cover, qint64 coverPicId) {
            platform::ViewController *start = routes::origin(from);
            // Check before creating the player, so that a missing screen or an empty address
            // leaves no unowned player behind.
            if (!start || video.isEmpty())
                return;
            auto *player = new KRZFVideoPlayerViewController(video, QString());
            // The cover picture and its id are both passed on before the player is shown.
            player->setCoverPic(cover);
            player->setCoverPicId(coverPicId);
            start->presentViewController(player, true);
        });
}
