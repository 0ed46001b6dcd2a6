#pragma once

#include "Feed/Services/MyPosts/DynamicTimelineList.h"

#include <QList>
#include <QString>

// The decisions of a user's home page without its widgets: the post rows with their day
// column and the paging of the post list (the time line's, shared with the own posts), and
// the numbers the page reads its layout from.
class UserHomeLogic : public DynamicTimelineList
{
public:
    static constexpr double kHeaderHeight = 415;
    static constexpr double kSectionHeaderHeight = 54;
    static constexpr double kSectionFooterHeight = 10;
    // The bar's title and background appear once the content is scrolled up this far.
    static constexpr float kTitleOffset = 61;

    // What the page does with a reply of the post list.
    struct PageOutcome
    {
        bool reload = false;           // the rows changed
        bool showMessage = false;      // the reply's message is shown
        bool loadedAll = false;        // for the load-more control
        bool showsEmptyFooter = false; // "Ta还没有动态"
    };

    // A reply of page `pageIndex`. Posts waiting in the publishing queue head page 1 of the
    // own page (`queued`). A failed page keeps the page number of the last page that came, so
    // the next "more" asks for the failed one again.
    PageOutcome pageReplied(qint32 code, qint64 pageIndex, const QList<DynamicInfoPtr> &posts,
                            const QList<DynamicInfoPtr> &queued = {});
    // The same with the page's rows laid out off the main thread (the time line's
    // pageRepliedLater); done gets the outcome on the main thread.
    void pageRepliedLater(qint32 code, qint64 pageIndex, const QList<DynamicInfoPtr> &posts, bool withQueue,
                          QObject *context, std::function<void(const PageOutcome &)> done);

    // The loading overlay's offset in the table for a screen of that height.
    static double loadingOffsetY(double screenHeight, double headerHeight);
    // The bar shows the title (and is opaque) from kTitleOffset on; offset = content y + top inset.
    static bool showsTitle(float offset) { return offset >= kTitleOffset; }
};
