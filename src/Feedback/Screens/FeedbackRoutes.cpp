/*
 * Gives the shared FeedbackRoutes its behaviour: closures that build the about, recommended apps,
 * classroom, feedback and report screens. FeedbackRoutes::install fetches the shared object and
 * passes it to one helper per area, so a route has its behaviour here only once install has run.
 * No screen is built at that time; a closure creates a fresh one when its route is called. The
 * about helper also hands GoodAppsLogic the functions with which it opens other applications and
 * their store pages.
 */
#include "Feedback/FeedbackRoutes.h"

#include "Controls/Screens/RouteSupport.h"
#include "Feedback/Screens/About/ConsoleViewController.h"
#include "Feedback/Kit/Rating/CommentAppManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/OutingsRoutes.h"
#include "Feedback/Screens/About/AboutAppViewController.h"
#include "Feedback/Logic/About/GoodAppsLogic.h"
#include "Feedback/Screens/About/GoodAppsViewController.h"
#include "Feedback/Screens/Classroom/OutdoorStudyViewController.h"
#include "Feedback/Screens/FeedbackViews/FeedBackViewController.h"
#include "Feedback/Screens/Report/ReportViewController.h"
#include "Tracks/Kit/Recording/RecordingDraftViewController.h"

#include <QPointer>

static void installSupportAboutRoutes(FeedbackRoutes &routes)
{
    routes.openAboutPage.install([](platform::ViewController *from) {
        auto *about = new AboutAppViewController;
        about->setStyle(platform::TableView::Style::Grouped);
        about->setTitle(KRLocalizedString(QStringLiteral("关于岚宝与帮助")));
        // The about screen receives factories and not finished screens, so a developer screen is
        // built only when its factory is called. Without PENDARI_DEVELOPER_SCREENS only the
        // recording drafts are set here.
        AboutAppViewController::DeveloperScreens screens;
        screens.recordingDrafts = [] { return new RecordingDraftViewController; };
#ifdef PENDARI_DEVELOPER_SCREENS
        screens.serverConsole = [] { return new ConsoleViewController; };
        screens.eventTest = [] { return OutingsRoutes::shared().makeEventTestScreen(); };
#endif
        about->setDeveloperScreens(std::move(screens));
        routes::pushWithoutTabBar(from, about);
    });
    // Builds the screen and returns it without showing it; placing it is left to the caller.
    routes.makeRecommendedApps.install([]() -> platform::ViewController * {
        auto *apps = new GoodAppsViewController;
        apps->setStyle(platform::TableView::Style::Grouped);
        return apps;
    });
    GoodAppsLogic::installOpeners({
        [](const QUrl &probe, const QUrl &link) {
            platform::Application &application = platform::Application::sharedApplication();
            return application.canOpenURL(probe) && application.openURL(link);
        },
        [](const QString &appId) {
            // The store of the review link, at the other application's page.
            return CommentAppManager::openStoreUrl(
                QUrl(QStringLiteral("itms-apps://%1/app/id%2").arg(CommentAppManager::storeHost(), appId)));
        },
    });
}

static void installSupportClassroomRoutes(FeedbackRoutes &routes)
{
    routes.openOutdoorClassroom.install([](platform::ViewController *from, const QString &title) {
        // Checked before the screen is created, so that no controller is left over with nowhere to
        // go.
        if (!routes::origin(from))
            return;
        auto *classroom = new OutdoorStudyViewController;
        classroom->setTitle(title.isEmpty() ? KRLocalizedString(QStringLiteral("户外课堂")) : title);
        routes::pushWithoutTabBar(from, classroom);
    });
}

static void installSupportFeedbackRoutes(FeedbackRoutes &routes)
{
    routes.openFeedbackForm.install([](platform::ViewController *from) {
        if (!from)
            return;
        // `from` may be the navigation controller itself, so the cast comes first; otherwise its
        // enclosing stack is used.
        platform::NavigationController *stack = qobject_cast<platform::NavigationController *>(from);
        if (!stack)
            stack = from->navigationController();
        if (!stack)
            return;
        // A plain push is enough here: the form asks for the hidden bottom bar in its own
        // constructor.
        stack->pushViewController(new FeedBackViewController, true);
    });
}

static void installSupportReportRoutes(FeedbackRoutes &routes)
{
    routes.presentReport.install([](platform::ViewController *from, const FeedbackRoutes::ReportTarget &target) {
        if (!routes::origin(from))
            return;
        // The report target is filled in completely before the screen is presented.
        auto *reasons = new ReportViewController;
        reasons->setReportUserID(target.userId);
        reasons->setReportTargetID(target.targetId);
        reasons->setReportTargetType(target.targetType);
        reasons->setMessagetime(target.messageTime);
        routes::present(from, reasons);
    });
}

FeedbackRoutes &FeedbackRoutes::shared()
{
    return platform::Shared<FeedbackRoutes>::instance();
}

void FeedbackRoutes::install()
{
    FeedbackRoutes &routes = shared();
    installSupportAboutRoutes(routes);
    installSupportClassroomRoutes(routes);
    installSupportFeedbackRoutes(routes);
    installSupportReportRoutes(routes);
}
