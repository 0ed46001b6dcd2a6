#pragma once

#include "Feed/Services/Layouts/DynamicLayout.h"
#include "Feed/Services/Layouts/DynamicListFrame.h"

#include <QList>

#include <functional>

class QObject;

// Lays out a list's rows on a global queue once per data change, so that neither loading nor
// scrolling measures text on the main thread. What only the main thread may read (the screen
// width, the publishing queue's states) is read before the work leaves it. The list must not
// change the posts until its completion has run; the completion runs on the main thread, and
// not at all once its context object is gone.
class FeedLayoutQueue
{
public:
    using FramesDone = std::function<void(const QList<DynamicListFramePtr> &frames)>;
    using LayoutsDone = std::function<void(const QList<DynamicLayoutPtr> &layouts)>;

    // One feed row frame per post, in order, at the main screen's width.
    static void dynamicListFrames(const QList<DynamicInfoPtr> &posts, QObject *context, FramesDone done);
    static void dynamicListFrames(const QList<DynamicInfoPtr> &posts, double screenWidth, QObject *context,
                                  FramesDone done);
    // The time-line layouts given, with isShowTime already set, recomputed in place.
    static void dynamicLayouts(const QList<DynamicLayoutPtr> &layouts, QObject *context, LayoutsDone done);
    static void dynamicLayouts(const QList<DynamicLayoutPtr> &layouts, double screenWidth, QObject *context,
                               LayoutsDone done);
};
