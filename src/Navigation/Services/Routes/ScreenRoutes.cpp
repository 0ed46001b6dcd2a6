/*
 * Forwards one start-up call to the install function of each subsystem, so that a caller needs to
 * know a single entry point and not the subsystems. The calls run one after another on the
 * caller's thread.
 */
#include "Navigation/Services/Routes/ScreenRoutes.h"

#include "Account/AccountRoutes.h"
#include "Feed/FeedRoutes.h"
#include "Feedback/FeedbackRoutes.h"
#include "Map/MapRoutes.h"
#include "Media/MediaRoutes.h"
#include "Messaging/MessagingRoutes.h"
#include "Navigation/NavigationRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Points/PointsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Safety/SafetyRoutes.h"
#include "Settings/SettingsRoutes.h"
#include "Share/ShareRoutes.h"
#include "Shop/ShopRoutes.h"
#include "Sport/SportRoutes.h"
#include "Teams/TeamsRoutes.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Tracks/TracksRoutes.h"

// A subsystem that gains routes needs both its include above and its call here; without the call,
// its routes are not installed through this entry point.
void ScreenRoutes::install()
{
    TracksRoutes::install();
    PointsRoutes::install();
    NavigationRoutes::install();
    MapRoutes::install();
    SportRoutes::install();
    ToolboxRoutes::install();
    SettingsRoutes::install();
    SafetyRoutes::install();
    AccountRoutes::install();
    ProfileRoutes::install();
    TeamsRoutes::install();
    OutingsRoutes::install();
    FeedRoutes::install();
    MediaRoutes::install();
    ShareRoutes::install();
    MessagingRoutes::install();
    FeedbackRoutes::install();
    ShopRoutes::install();
}
