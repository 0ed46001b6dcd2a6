/*
 * Installs the openers of two comment lists, one for an outing and one for a track, and of the
 * partner binding page. Both list handlers turn away ids of 0 or less, build the same screen class
 * through the factory for their kind, set a localized title and push it. The binding page is
 * presented instead of pushed and takes no data.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Core/Account/Views/QuelboBindWebViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Routes/RouteSupport.h"
#include "ViewControllers/Outing/Comments/KRCommentListLogic.h"
#include "ViewControllers/Outing/Comments/KRCommentViewController.h"

// The comment lists of outings and cloud tracks, and the partner binding their comments may
// ask for.
void installOutingCommentRoutes(AppRoutes &routes)
{
    routes.openOutingComments.install([](platform::ViewController *from, qint64 outingId, qint64 source) {
        if (outingId <= 0)
            return;
        // The source is narrowed from qint64 to qint8, so callers must keep it between -128 and
        // 127.
        auto *screen = KRCommentViewController::initWithActivityID(outingId, qint8(source),
                                                                   KRCommentListLogic::kOutingComments);
        screen->setTitle(KRLocalizedString(QStringLiteral("活动评论")));
        routes::pushWithoutTabBar(from, screen);
    });
    routes.openTrackComments.install([](platform::ViewController *from, qint64 trackId) {
        if (trackId <= 0)
            return;
        auto *screen = KRCommentViewController::initWithTrackID(trackId, KRCommentListLogic::kTrackComments);
        screen->setTitle(KRLocalizedString(QStringLiteral("轨迹评论")));
        routes::pushWithoutTabBar(from, screen);
    });
    routes.presentPartnerBinding.install([](platform::ViewController *from) {
        routes::present(from, new QuelboBindWebViewController);
    });
}
