#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Feed/TopicPage/QXDynamicTagSubjectViewController.h"
#include "Routes/RouteSupport.h"

// A feed topic by its id: the link routes and other subsystems' screens.
void installFeedTopicRoutes(AppRoutes &routes)
{
    routes.openFeedTopic.install([](platform::ViewController *from, qint64 topicId) {
        if (topicId <= 0)
            return;
        routes::pushWithoutTabBar(from, QXDynamicTagSubjectViewController::initWithTagId(topicId));
    });
}
