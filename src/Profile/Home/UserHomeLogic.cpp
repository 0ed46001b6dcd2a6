/*
 * Turns a timeline page reply into the home page's outcome by way of DynamicTimelineList, and
 * picks a loading offset from the screen height.
 */
#include "Profile/Home/UserHomeLogic.h"

UserHomeLogic::PageOutcome UserHomeLogic::pageReplied(qint32 code, qint64 pageIndex, const QList<DynamicInfoPtr> &posts,
                                                      const QList<DynamicInfoPtr> &queued)
{
    const DynamicTimelineList::PageOutcome list = DynamicTimelineList::pageReplied(code, pageIndex, posts, queued);
    PageOutcome outcome;
    outcome.reload = list.reload;
    outcome.showMessage = list.showMessage;
    outcome.loadedAll = list.loadedAll;
    // An empty list shows the footer only if this reply also reloads it.
    outcome.showsEmptyFooter = list.reload && list.empty;
    return outcome;
}

double UserHomeLogic::loadingOffsetY(double screenHeight, double headerHeight)
{
    // Both bounds are inclusive: 568 gives 320, 569 goes by the header.
    if (screenHeight <= 480)
        return 200;
    if (screenHeight <= 568)
        return 320;
    return headerHeight + kSectionHeaderHeight;
}
