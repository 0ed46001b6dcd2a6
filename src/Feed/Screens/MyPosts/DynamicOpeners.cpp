/*
 * Opens the screens that belong to a feed post, without keeping any state of its own. One path
 * reads the post's type, takes the attached object out of the post's variant and hands its id, or
 * the object itself, to the route of that kind. The other builds the detail screen around the same
 * post object and pushes it on the caller's navigation stack. Input that does not fit, such as a
 * null post or a mismatched attachment, ends the call quietly.
 */
#include "Feed/Screens/MyPosts/DynamicOpeners.h"

#include "Feed/Screens/Detail/DynamicDetailViewController.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Outings/OutingsRoutes.h"
#include "Points/PointsRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

namespace {

// The attached object when it is of class T, else null.
template <typename T>
std::shared_ptr<T> dynamicOpenersPayload(const DynamicInfo &post)
{
    if (!post.extInfo)
        return nullptr;
    // get_if gives null when the variant holds another class, so a type field that disagrees with
    // its attachment yields null here instead of an exception. The held pointer may itself be
    // null, which is why callers test the result.
    if (const auto *held = std::get_if<std::shared_ptr<T>>(&post.extInfo->typeInfo))
        return *held;
    return nullptr;
}

} // namespace

void DynamicOpeners::showAttachmentDetailWithDynamicInfo(platform::ViewController *from, const DynamicInfoPtr &post)
{
    if (!post)
        return;
    switch (post->type) {
    case DynamicTypeTrack:
        if (const auto track = dynamicOpenersPayload<KorvaTrackInfo>(*post))
            TracksRoutes::shared().openCloudTrack(from, track->trackId());
        return;
    case DynamicTypeOuting:
        if (const auto outing = dynamicOpenersPayload<KRActivityBaseInfo>(*post))
            OutingsRoutes::shared().openOuting(from, outing->activityID, outing->source);
        return;
    case DynamicTypeTeam:
        // The team's route picks the member's or the visitor's screen.
        if (const auto team = dynamicOpenersPayload<KorvaIMTeamInfo>(*post))
            TeamsRoutes::shared().openTeam(from, team->teamID);
        return;
    case DynamicTypeAlbum:
        if (const auto album = dynamicOpenersPayload<TrackAlbumData>(*post))
            TracksRoutes::shared().openTrackAlbum(from, album->albumId);
        return;
    case DynamicTypeInterestPoint: {
        const auto point = dynamicOpenersPayload<InterestPointData>(*post);
        if (!point)
            return;
        // Stays null when there is no manager, when the point has no store address or when the
        // lookup finds nothing. Each of these cases falls through to the other user's screen
        // below.
        InterestPointDataPtr stored;
        if (const auto points = KDInterestedPointManager::manager(); points && !point->dataBaseStoreUrl().isEmpty())
            stored = points->getInterestPointDataFromURIRepresentation(point->dataBaseStoreUrl());
        if (stored)
            PointsRoutes::shared().openLocalPointDetail(from, stored);
        else // someone else's point: shown as theirs, never as one of the user's backups
            PointsRoutes::shared().openOtherUsersCloudPoint(from, point);
        return;
    }
    default:
        // A sport record and a plain post open nothing.
        return;
    }
}

void DynamicOpeners::showDynamicDetailViewController(platform::ViewController *from, const DynamicInfoPtr &post)
{
    if (!post || !from)
        return;
    platform::NavigationController *stack = from->navigationController();
    // The caller may be the navigation controller itself rather than a screen inside one, so it is
    // tried as the stack next.
    if (!stack)
        stack = qobject_cast<platform::NavigationController *>(from);
    if (!stack)
        return;
    // The row's own object: a praise or comment there shows in the row at once.
    DynamicDetailViewController *detail = DynamicDetailViewController::initWithDynamicInfo(post);
    // Set before the push, because the navigation controller reads the flag while pushing.
    detail->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(detail, true);
}
