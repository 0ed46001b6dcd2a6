/*
 * Runs the install step of every route group included here, from one static function, so that
 * startup code needs a single call. The groups are installed one after the other in the order
 * written, tracks first and shop last. Nothing here finds groups by itself: a new one needs both
 * its include and its call in this function.
 */
#include "Controls/Screens/ScreenRoutes.h"

#include "Routes/AccountRoutes.h"
#include "Routes/FeedRoutes.h"
#include "Routes/FeedbackRoutes.h"
#include "Routes/MapRoutes.h"
#include "Routes/MediaRoutes.h"
#include "Routes/MessagingRoutes.h"
#include "Routes/NavigationRoutes.h"
#include "Routes/OutingsRoutes.h"
#include "Routes/PointsRoutes.h"
#include "Routes/ProfileRoutes.h"
#include "Routes/SafetyRoutes.h"
#include "Routes/SettingsRoutes.h"
#include "Routes/ShareRoutes.h"
#include "Routes/ShopRoutes.h"
#include "Routes/SportRoutes.h"
#include "Routes/TeamsRoutes.h"
#include "Routes/ToolboxRoutes.h"
#include "Routes/TracksRoutes.h"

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
