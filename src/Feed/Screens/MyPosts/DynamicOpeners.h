#pragma once

#include "Feed/Services/Model/DynamicInfo.h"

namespace platform {
class ViewController;
}

// The screens that belong to a feed post, opened the same way from every screen that shows
// posts: the screen of the object the post is attached to, and the post's detail.
class DynamicOpeners
{
public:
    // The attached track, outing, team, album or interest point; nothing for a plain post, a
    // sport record, or an attached object that is not of the post type's class. An interest
    // point the user keeps locally opens as the stored point.
    static void showAttachmentDetailWithDynamicInfo(platform::ViewController *from, const DynamicInfoPtr &post);
    // The post's detail, pushed without the tab bar onto `from`'s stack; it shares the post
    // object with the caller. Nothing without a stack.
    static void showDynamicDetailViewController(platform::ViewController *from, const DynamicInfoPtr &post);
};
