#pragma once

#include "Base/Navigation/Route.h"

#include <QString>

namespace platform {
class ViewController;
}

// The routes to the support screens: feedback, about, classroom and reports. `from` is the
// screen the user is on: a route pushes onto its stack (or presents over it); null means the
// top-most screen.
class FeedbackRoutes : public RouteGroup
{
public:
    static FeedbackRoutes &shared();
    // Installs these routes into the screens; start-up does it, and screen tests that follow them.
    static void install();

    // The feedback form, pushed animated onto `from` when it is a navigation stack, else onto
    // `from`'s stack; nothing without a stack. Openers check the login first.
    Route<void(platform::ViewController *from)> openFeedbackForm{this, "the feedback form"};
    // The about page ("关于岚宝与帮助"), pushed on `from`'s stack without the tab bar.
    Route<void(platform::ViewController *from)> openAboutPage{this, "the about page"};
    // The outdoor classroom, pushed on `from`'s stack with `title` (none: its own title).
    Route<void(platform::ViewController *from, const QString &title)> openOutdoorClassroom{this,
                                                                                          "the outdoor classroom"};
    // The recommended apps screen in the grouped style, for its opener to title and push.
    Route<platform::ViewController *()> makeRecommendedApps{this, "the recommended apps"};
    // What is reported: the reported user, the reported thing and its kind (13 a user, 16 a
    // chat message, 20 an outing, 21 a feed post, 51, 52 and 53 a comment on an outing, a post
    // and a track) and, for a chat message, its time in milliseconds since 1970.
    struct ReportTarget
    {
        qint64 userId = 0;
        qint64 targetId = 0;
        quint64 targetType = 0;
        qint64 messageTime = 0;
    };
    // The report flow (reasons, then the description form) in a navigation stack of its own,
    // presented over `from`; a successful report closes the whole flow.
    Route<void(platform::ViewController *from, const ReportTarget &target)> presentReport{this, "the report screens"};
};
