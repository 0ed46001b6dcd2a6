/*
 * Fills the shared table of openers through which feed screens are shown: the lambdas check their
 * input, build a screen and push or present it, or pass the request on. install() gives the
 * openers their bodies, so it has to run before a caller relies on one. No state is kept here, as
 * a request's values go straight into the new screen. The image grid differs in form: it shows no
 * screen but hands back a view together with closures that read and set its pictures.
 */
#include "Feed/FeedRoutes.h"

#include "Controls/Screens/RouteSupport.h"
#include "Account/Services/AccountManager.h"
#include "Feed/Screens/Compose/DynamicComposeImageView.h"
#include "Feed/Screens/Compose/DynamicComposeViewController.h"
#include "Feed/Screens/Detail/DynamicDetailViewController.h"
#include "Feed/Screens/Likers/DynamicZanUsersViewController.h"
#include "Feed/Screens/MyPosts/DynamicOpeners.h"
#include "Feed/Screens/MyPosts/MyDynamicViewController.h"
#include "Feed/Screens/Tags/QXDynamicHotTagViewController.h"
#include "Feed/Screens/TopicPage/QXDynamicTagSubjectViewController.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"

#include <QPointer>

static void installFeedComposeRoutes(FeedRoutes &routes)
{
    routes.openFeedCompose.install(
        [](platform::ViewController *from, const FeedRoutes::FeedComposeRequest &request) -> platform::ViewController * {
            // Checked before anything is built, so a caller without a usable screen gets null and
            // no compose screen is left without an owner.
            if (!routes::origin(from))
                return nullptr;
            auto *compose = new DynamicComposeViewController;
            compose->setDynamicInfo(request.dynamicInfo);
            compose->setImages(request.images);
            compose->setFileInfo(request.fileInfo);
            compose->setFixedPicture(request.fixedPicture);
            compose->setTagInfo(request.tagInfo);
            compose->setIssueCompletionAction(request.issueCompletionAction);
            // Comes after the setters, so the compose screen already holds the whole request when
            // it is shown.
            routes::present(from, compose);
            return compose;
        });
}

// A feed post by its id: links, messages and other subsystems' screens.
static void installFeedDetailRoutes(FeedRoutes &routes)
{
    routes.openFeedPost.install([](platform::ViewController *from, qint64 postId) {
        // A post that is not published yet has no positive id, the rule DynamicDetailInfoCell also
        // goes by, so there is no detail to load for it.
        if (postId <= 0)
            return;
        routes::pushWithoutTabBar(from, DynamicDetailViewController::initWithDynamicId(postId));
    });
}

// The users who liked a post: the post the opener shows, so the title has its count.
static void installFeedLikersRoutes(FeedRoutes &routes)
{
    routes.openPostLikers.install([](platform::ViewController *from, const DynamicInfoPtr &post) {
        if (!post || post->dynamicId <= 0)
            return;
        routes::pushWithoutTabBar(from, new DynamicZanUsersViewController(post));
    });
}

// The logged-in user's own posts, and the attachment opener every list of posts shares.
static void installFeedMyPostsRoutes(FeedRoutes &routes)
{
    routes.openPostAttachment.install([](platform::ViewController *from, const DynamicInfoPtr &post) {
        DynamicOpeners::showAttachmentDetailWithDynamicInfo(from, post);
    });
    routes.openMyPosts.install([](platform::ViewController *from) {
        platform::ViewController *screen = routes::origin(from);
        // Nobody's own posts without a login; the openers ask for it first.
        if (!screen || !AccountManager::hasLoggedIn())
            return;
        auto *posts = new MyDynamicViewController;
        // Pushing needs a navigation stack; a screen outside one gets the posts presented over it
        // instead.
        if (screen->navigationController())
            routes::pushWithoutTabBar(screen, posts);
        else
            routes::present(screen, posts);
    });
}

static void installFeedTagRoutes(FeedRoutes &routes)
{
    routes.presentHotTags.install([](platform::ViewController *from, std::function<void(const TagInfoPtr &tag)> selected)
                                      -> platform::ViewController * {
        // Null tells the caller that no tag list was shown; `selected` is then dropped and will
        // not be called.
        if (!routes::origin(from))
            return nullptr;
        auto *hotTags = new QXDynamicHotTagViewController;
        hotTags->setDidSelectedTag(std::move(selected));
        routes::present(from, hotTags);
        return hotTags;
    });
}

// A feed topic by its id: the link routes and other subsystems' screens.
static void installFeedTopicRoutes(FeedRoutes &routes)
{
    routes.openFeedTopic.install([](platform::ViewController *from, qint64 topicId) {
        if (topicId <= 0)
            return;
        routes::pushWithoutTabBar(from, QXDynamicTagSubjectViewController::initWithTagId(topicId));
    });
}

// The compose media grid, also the feedback form's pictures.
static void installComposeImageGridRoutes(FeedRoutes &routes)
{
    routes.makeComposeImageGrid.install([](const FeedRoutes::ComposeImageGridRequest &request) {
        auto *grid = new DynamicComposeImageView(request.parent);
        grid->setLimitCount(request.limit);
        grid->setShieldAddVedio(request.photosOnly);
        grid->setNoImgMark(request.noWatermark);
        grid->setShowAddBtn(true);
        grid->setParentVC(request.host);
        // The closures below can outlive the grid. Once it is destroyed this pointer reads null,
        // so they do nothing or return an empty list.
        QPointer<DynamicComposeImageView> weak(grid);
        // Copied because `request` is only a reference for the length of this call, while the
        // closures run later.
        const std::function<void(double)> resized = request.resized;
        // The rectangle passed in is ignored; the owner is told the grid's full height, read at
        // the moment of the change.
        auto report = [weak, resized](const QRect &) {
            if (weak && resized)
                resized(weak->gridHeight());
        };
        // Adding and deleting share one closure, as either can change the number of rows and so
        // the height.
        grid->setDidAddImage(report);
        grid->setDidDeleteImage(report);
        FeedRoutes::ComposeImageGrid handle;
        handle.view = grid;
        handle.originalImages = [weak] { return weak ? weak->oringinalImages() : QList<QImage>(); };
        // Pictures given from code resize the grid too, so its owner follows as after a pick.
        handle.setImages = [weak, resized](const QList<QImage> &images) {
            if (!weak)
                return;
            weak->setImages(images);
            // Runs between setting the pictures and reading gridHeight(), so the owner hears the
            // height that belongs to the new pictures.
            weak->refreshFrame();
            if (resized)
                resized(weak->gridHeight());
        };
        return handle;
    });
}

FeedRoutes &FeedRoutes::shared()
{
    return platform::Shared<FeedRoutes>::instance();
}

// The order of these calls is free, since no two of them fill the same opener.
void FeedRoutes::install()
{
    FeedRoutes &routes = shared();
    installFeedComposeRoutes(routes);
    installFeedDetailRoutes(routes);
    installFeedLikersRoutes(routes);
    installFeedMyPostsRoutes(routes);
    installFeedTagRoutes(routes);
    installFeedTopicRoutes(routes);
    installComposeImageGridRoutes(routes);
}
