/*
 * Puts the shared time line's paging into the terms of the user home page. Both reply methods hand
 * their arguments to DynamicTimelineList and pass its outcome through one conversion, so the
 * direct and the deferred path can't differ in what they report.
 */
#include "Profile/Logic/Home/UserHomeLogic.h"

namespace {

UserHomeLogic::PageOutcome userHomePageOutcome(const DynamicTimelineList::PageOutcome &list)
{
    UserHomeLogic::PageOutcome outcome;
    outcome.reload = list.reload;
    outcome.showMessage = list.showMessage;
    outcome.loadedAll = list.loadedAll;
    // Needs both flags: an empty list whose rows did not change doesn't ask for the footer.
    outcome.showsEmptyFooter = list.reload && list.empty;
    return outcome;
}

} // namespace

UserHomeLogic::PageOutcome UserHomeLogic::pageReplied(qint32 code, qint64 pageIndex, const QList<DynamicInfoPtr> &posts,
                                                      const QList<DynamicInfoPtr> &queued)
{
    return userHomePageOutcome(DynamicTimelineList::pageReplied(code, pageIndex, posts, queued));
}

void UserHomeLogic::pageRepliedLater(qint32 code, qint64 pageIndex, const QList<DynamicInfoPtr> &posts, bool withQueue,
                                     QObject *context, std::function<void(const PageOutcome &)> done)
{
    DynamicTimelineList::pageRepliedLater(code, pageIndex, posts, withQueue, context,
                                          [done = std::move(done)](const DynamicTimelineList::PageOutcome &list) {
                                              if (done)
                                                  done(userHomePageOutcome(list));
                                          });
}

// Small screens get fixed offsets, with 480 and 568 themselves included. A height of 667 with a
// header of 415 gives 415 + 54 = 469.
double UserHomeLogic::loadingOffsetY(double screenHeight, double headerHeight)
{
    if (screenHeight <= 480)
        return 200;
    if (screenHeight <= 568)
        return 320;
    return headerHeight + kSectionHeaderHeight;
}
