#pragma once

#include "Base/Navigation/Route.h"

#include <QImage>
#include <QList>

#include <functional>
#include <memory>

class TagInfo;
class QWidget;
using TagInfoPtr = std::shared_ptr<TagInfo>;

namespace platform {
class ViewController;
}

// The routes to the feed screens: posts, topics, tags and composing. `from` is the screen the
// user is on: a route pushes onto its stack (or presents over it); null means the top-most
// screen.
class FeedRoutes : public RouteGroup
{
public:
    static FeedRoutes &shared();
    // Installs these routes into the screens; start-up does it, and screen tests that follow them.
    static void install();

    Route<void(platform::ViewController *from, qint64 postId)> openFeedPost{this, "a feed post"};
    // The screen of what a post is attached to (a track, an outing of its source, a team, an
    // album, an interest point), as every list of posts opens it; nothing for a plain post.
    Route<void(platform::ViewController *from, const std::shared_ptr<class DynamicInfo> &post)> openPostAttachment{
        this, "a post's attachment"};
    Route<void(platform::ViewController *from, qint64 topicId)> openFeedTopic{this, "a feed topic"};
    // What an opener hands the compose screen: pictures, one picture or video file (file type 0
    // or 2), a topic tag, or a prepared post (type, target, text and the extension whose
    // typeInfo is the attached object); `fixedPicture` is the share picture of a prepared post
    // of type 0 with imageType 1. `issueCompletionAction` 1 opens the feed tabs after
    // publishing; any other value closes the screen.
    struct FeedComposeRequest
    {
        QList<QImage> images;
        std::shared_ptr<class KorvaFileInfo> fileInfo;
        std::shared_ptr<class TagInfo> tagInfo;
        std::shared_ptr<class DynamicInfo> dynamicInfo;
        QImage fixedPicture;
        qint64 issueCompletionAction = 0;
    };
    // The compose screen as the root of its own navigation stack, presented over `from`;
    // returns the compose screen.
    Route<platform::ViewController *(platform::ViewController *from, const FeedComposeRequest &request)> openFeedCompose{
        this, "the feed compose screen"};
    // The hot tags ("热门标签") in a navigation stack of their own, presented over `from`; their
    // search bar opens the tag search, where a tag can also be created. `selected` hears the
    // chosen tag, a created one only once it has its server id; choosing closes the whole flow,
    // "取消" closes it without a call. It returns the hot tags screen.
    Route<platform::ViewController *(platform::ViewController *from, std::function<void(const TagInfoPtr &tag)> selected)>
        presentHotTags{this, "the hot tags"};
    // The compose media grid of the feed as a child of `parent`, its pickers presented from
    // `host`: up to `limit` pictures, photos only when `photosOnly`, no watermark choice when
    // `noWatermark`; `resized` hears its new content height after the user added or removed a
    // picture.
    struct ComposeImageGridRequest
    {
        QWidget *parent = nullptr;
        platform::ViewController *host = nullptr;
        qint64 limit = 6;
        bool photosOnly = true;
        bool noWatermark = true;
        std::function<void(double contentHeight)> resized;
    };
    // The grid, its pictures at full size in grid order, and a way to replace them (an empty
    // list clears it).
    struct ComposeImageGrid
    {
        QWidget *view = nullptr;
        std::function<QList<QImage>()> originalImages;
        std::function<void(const QList<QImage> &images)> setImages;
    };
    Route<ComposeImageGrid(const ComposeImageGridRequest &request)> makeComposeImageGrid{this,
                                                                                       "the compose media grid"};
    // The users who praised the post, titled by its praise count, pushed without the tab bar.
    Route<void(platform::ViewController *from, const std::shared_ptr<class DynamicInfo> &post)> openPostLikers{
        this, "a post's likers"};
    // The logged-in user's own posts ("我的动态"), pushed without the tab bar.
    Route<void(platform::ViewController *from)> openMyPosts{this, "my posts"};
};
