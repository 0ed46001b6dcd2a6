/*
 * Fills an AppRoutes by running the route groups one after another. Each group writes its handlers
 * into the table it is given, and the handlers make their screens later, when a route is called.
 * The overload without arguments does the same for the shared table.
 */
#include "Routes/ScreenRoutes.h"

#include "Base/Navigation/AppRoutes.h"
#include "Routes/RouteGroups.h"

// Some handlers keep a reference to this table, such as the level explanation, which calls
// openLogin through it. The table must therefore outlive its handlers.
void ScreenRoutes::install(AppRoutes &routes)
{
    installTrackRoutes(routes);
    installPointRoutes(routes);
    installNavigationRoutes(routes);
    installMapRoutes(routes);
    installSettingsRoutes(routes);
    installAccountRoutes(routes);
    installToolboxRoutes(routes);
    installSportRoutes(routes);
    installMediaRoutes(routes);
    installShareRoutes(routes);
    installFeedRoutes(routes);
    installSupportRoutes(routes);
    // Also covers installChatBlockedRoutes, which RouteGroups.h names as part of this group, so it
    // is not called here.
    installChatRoutes(routes);
    installProfileRoutes(routes);
    installProfileSearchRoutes(routes);
    installProfileHomeRoutes(routes);
    installProfileListRoutes(routes);
    installProfileAddFriendRoutes(routes);
    installProfilePhoneRoutes(routes);
    installTeamViewsRoutes(routes);
    installFeedLikersRoutes(routes);
    installFeedMyPostsRoutes(routes);
    installFeedDetailRoutes(routes);
    installFeedTopicRoutes(routes);
    installShopRoutes(routes);
    // The team groups marked as part of installTeamRoutes, such as the list, members and map ones,
    // are left to this call.
    installTeamRoutes(routes);
    installSafetyRoutes(routes);
    installOutingCommentRoutes(routes);
    installOutingRoutes(routes);
    installOutingBrowseRoutes(routes);
    installOutingShareRoutes(routes);
    installOutingPublishRoutes(routes);
    installOutingCostRoutes(routes);
    installOutingMembersRoutes(routes);
    installOutingInsuranceRoutes(routes);
    installOutingSignUpRoutes(routes);
    installOutingMemberInsuranceRoutes(routes);
    installOutingMyRoutes(routes);
    installOutingNoticeRoutes(routes);
    installChatNoticeRoutes(routes);
    installOutingSignUpListRoutes(routes);
    installOutingRatingRoutes(routes);
    installOutingCertificationRoutes(routes);
    installOutingEventWatchRoutes(routes);
    installOutingEventProxyRoutes(routes);
    installOutingEventSignInRoutes(routes);
    installOutingEventRoutes(routes);
    installChatSystemNoticeRoutes(routes);
    installChatApplyRoutes(routes);
    installOutingResumeRoutes(routes);
    installProfileMeRoutes(routes);
    installProfileMedalRoutes(routes);
    installProfileLevelRoutes(routes);
    installProfileEditorRoutes(routes);
    installProfileBodyRoutes(routes);
    // The screens the main map's toolbox and place search button open.
    installMainMapNavigationTools(routes);
    // Takes no table, so what it sets does not depend on the AppRoutes passed in.
    installMainMapPlaceSearch();
}

void ScreenRoutes::install()
{
    install(AppRoutes::shared());
}
