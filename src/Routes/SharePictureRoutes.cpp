/*
 * Shares a track as a picture through a TrackShareHelper that stays attached to the screen, and
 * returns the controller the helper gives, or null without a screen or track.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Platform/UI/ViewController.h"
#include "Routes/RouteSupport.h"
#include "Routes/ShareRouteGroups.h"
#include "Share/Picture/NewTrackSharePicViewController.h"
#include "Share/TrackShare/TrackShareHelper.h"

void installSharePictureRoutes(AppRoutes &routes)
{
    routes.shareTrackPicture.install([](platform::ViewController *from, const KorvaTrackDataPtr &track, bool isSportShare,
                                        qint32 lineDrawValueType) -> platform::ViewController * {
        from = routes::origin(from);
        if (!from || !track)
            return nullptr;
        // The screen's one helper, shared with its link and file shares.
        auto *helper = from->findChild<TrackShareHelper *>(QString(), Qt::FindDirectChildrenOnly);
        // The search covers direct children only, so a helper belonging to a nested screen is not
        // picked up.
        if (!helper)
            helper = new TrackShareHelper(from, track, from);
        // A reused helper still holds the values of the last share, so all three are set again.
        helper->setTrackData(track);
        helper->setIsSportShare(isSportShare);
        helper->setTrackLineDrawValueType(lineDrawValueType);
        return helper->shareTrackPicture();
    });
}
