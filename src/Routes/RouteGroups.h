#pragma once

class AppRoutes;

// Each group installs the routes into the screens of one subsystem.
void installTrackRoutes(AppRoutes &routes);
void installPointRoutes(AppRoutes &routes);
void installNavigationRoutes(AppRoutes &routes);
void installMapRoutes(AppRoutes &routes);
void installSettingsRoutes(AppRoutes &routes);
void installAccountRoutes(AppRoutes &routes);
void installToolboxRoutes(AppRoutes &routes);
void installSportRoutes(AppRoutes &routes);
void installMediaRoutes(AppRoutes &routes);
void installShareRoutes(AppRoutes &routes);
void installChatRoutes(AppRoutes &routes);
// The blocked users list; part of installChatRoutes.
void installChatBlockedRoutes(AppRoutes &routes);
void installFeedRoutes(AppRoutes &routes);
void installSupportRoutes(AppRoutes &routes);
void installProfileRoutes(AppRoutes &routes);
// The user search page of the global search.
void installProfileSearchRoutes(AppRoutes &routes);
void installProfileHomeRoutes(AppRoutes &routes);
void installProfileListRoutes(AppRoutes &routes);
void installProfileAddFriendRoutes(AppRoutes &routes);
void installProfilePhoneRoutes(AppRoutes &routes);
// The application text screen of the team views, also used for friend applications.
void installTeamViewsRoutes(AppRoutes &routes);
void installFeedLikersRoutes(AppRoutes &routes);
void installFeedMyPostsRoutes(AppRoutes &routes);
// A feed post's detail and a topic's posts, by id from links and other subsystems.
void installFeedDetailRoutes(AppRoutes &routes);
void installFeedTopicRoutes(AppRoutes &routes);
// The shop's payments and its recommended products.
void installShopRoutes(AppRoutes &routes);
// The team screens: my teams, search, links, detail, profile, members and invitations.
void installTeamRoutes(AppRoutes &routes);
// My teams, the team search and team links; part of installTeamRoutes.
void installTeamListRoutes(AppRoutes &routes);
// A team's members, the member picker and the invitations; part of installTeamRoutes.
void installTeamMembersRoutes(AppRoutes &routes);
// The main map's team module; part of installTeamRoutes.
void installTeamMapRoutes(AppRoutes &routes);
// The member positions map; part of installTeamRoutes.
void installTeamPositionsRoutes(AppRoutes &routes);
// The team choice for the map, the loaded-team panel and the upload rules; part of installTeamRoutes.
void installTeamLoadRoutes(AppRoutes &routes);
// The leader command screens; part of installTeamRoutes.
void installTeamCommandRoutes(AppRoutes &routes);
// The leader management, managers and live page; part of installTeamRoutes.
void installTeamManageRoutes(AppRoutes &routes);
// The outing detail and the outing links.
void installOutingRoutes(AppRoutes &routes);
// The outings tab's pages and the outing search.
void installOutingBrowseRoutes(AppRoutes &routes);
// Sharing an outing and consulting its team.
void installOutingShareRoutes(AppRoutes &routes);
// The outing publish form and its editors.
void installOutingPublishRoutes(AppRoutes &routes);
// An outing's cost bill.
void installOutingCostRoutes(AppRoutes &routes);
// An outing's member management and my published outings.
void installOutingMembersRoutes(AppRoutes &routes);
// The leader's insurance screens.
void installOutingInsuranceRoutes(AppRoutes &routes);

// The sign-up flow of an outing.
void installOutingSignUpRoutes(AppRoutes &routes);
// The member's insurance steps of the sign-up flow.
void installOutingMemberInsuranceRoutes(AppRoutes &routes);
// My outings and another user's outings.
void installOutingMyRoutes(AppRoutes &routes);
// The outing notice and recommendation lists.
void installOutingNoticeRoutes(AppRoutes &routes);
// The notice detail of the message centre.
void installChatNoticeRoutes(AppRoutes &routes);
// An outing's sign-up list.
void installOutingSignUpListRoutes(AppRoutes &routes);
// The rating of an ended outing.
void installOutingRatingRoutes(AppRoutes &routes);
// The leader certification form and its state views.
void installOutingCertificationRoutes(AppRoutes &routes);

// The joined-event watcher's links.
void installOutingEventWatchRoutes(AppRoutes &routes);
// Signing in others at an event.
void installOutingEventProxyRoutes(AppRoutes &routes);
// An event's sign-in list and cards.
void installOutingEventSignInRoutes(AppRoutes &routes);
// The event activities: list and detail.
void installOutingEventRoutes(AppRoutes &routes);
// The system notices and the feed notices.
void installChatSystemNoticeRoutes(AppRoutes &routes);
// The verification requests.
void installChatApplyRoutes(AppRoutes &routes);
// The leader's outdoor résumé.
void installOutingResumeRoutes(AppRoutes &routes);

// The me tab's page and its checks.
void installProfileMeRoutes(AppRoutes &routes);
// The medal pavilion and the medal card.
void installProfileMedalRoutes(AppRoutes &routes);
// The level-up popup and the level explanation.
void installProfileLevelRoutes(AppRoutes &routes);
// The profile editor and its property screens.
void installProfileEditorRoutes(AppRoutes &routes);
// The body data screens.
void installProfileBodyRoutes(AppRoutes &routes);

// The comment lists of outings and cloud tracks.
void installOutingCommentRoutes(AppRoutes &routes);

// The safety screens: SOS, the emergency card, received help calls and the SOS map layer.
void installSafetyRoutes(AppRoutes &routes);

// The toolbox's QR codes: scanning, reading and the card popup.
void installToolboxQrRoutes(AppRoutes &routes);

// The screens the main map's toolbox opens on the map's spot, and its place search.
void installMainMapNavigationTools(AppRoutes &routes);
void installMainMapPlaceSearch();
