#pragma once

#include "Feed/Services/Layouts/DynamicListFrame.h"
#include "Feed/Services/Layouts/FeedPendingRows.h"
#include "Feed/Services/Model/DynamicBaseInfo.h"
#include "Feed/Services/Model/DynamicInfo.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QObject;

// The rows of one topic's posts and the rules of its header, without views: pages of 10 in
// the server's order, a post that a later page repeats shown once, a failed load-more asked
// for again, and what the subject header and a topic link do. The screen has a page's rows
// laid out off the main thread (pageRepliedLater, FeedPendingRows).
class QXDynamicTagSubjectLogic
{
public:
    static constexpr qint64 kPageSize = 10;
    static constexpr double kSectionHeaderHeight = 40;

    explicit QXDynamicTagSubjectLogic(qint64 tagId = 0);
    QXDynamicTagSubjectLogic(const QXDynamicTagSubjectLogic &) = delete;
    QXDynamicTagSubjectLogic &operator=(const QXDynamicTagSubjectLogic &) = delete;

    qint64 tagId() const { return m_tagId; }
    void setTagId(qint64 tagId) { m_tagId = tagId; }

    const QList<DynamicListFramePtr> &items() const { return m_items; }
    QList<DynamicListFramePtr> &mutableItems() { return m_items; }
    // The last page asked for, 1-based; 0 before the first.
    qint64 pageIndex() const { return m_pageIndex; }

    // The page to ask for: 1 for a refresh; the next page for more, or a failed one again.
    qint64 refreshPage();
    qint64 loadMorePage();

    struct PageOutcome
    {
        bool changed = false;            // rows replaced or added
        std::optional<bool> loadedAll;   // the footer's answer; none after a failure
        std::optional<QString> message;  // the text to show after a failure
    };
    // A page answer: page 1 replaces the rows, every page appends the posts whose id no row
    // has yet. A failure leaves the rows alone and the failed load-more page is asked again.
    PageOutcome pageReplied(qint32 code, const QString &message, qint64 page, const QList<DynamicInfoPtr> &posts);
    // The same with the reply's rows laid out on the layout queue, applied after the changes
    // waiting before it (at once when it brings no posts and nothing waits); done gets the
    // outcome on the main thread, nothing runs once context is gone.
    void pageRepliedLater(qint32 code, const QString &message, qint64 page, const QList<DynamicInfoPtr> &posts,
                          QObject *context, std::function<void(const PageOutcome &)> done);
    // A deletion: the waiting posts it names never show.
    void dropWaiting(const std::function<bool(const DynamicInfoPtr &post)> &names) { m_pending.drop(names); }

    // The row holding the post (identity, else its id), -1 for none.
    qsizetype indexOfPost(const DynamicInfoPtr &post) const;
    bool removeRowAt(qsizetype index);

    // ---- subject

    // The screen's title a subject brings: its title when not empty, else none (title kept).
    static std::optional<QString> titleFromSubject(const TagSubjectPtr &subject);
    // The header shows with a picture (picId > 0) and a text.
    static bool showsHeader(const TagSubjectPtr &subject);
    static double headerHeight(double tableWidth) { return 2 * tableWidth / 5 + 50; }

    // ---- links and notifications

    // The tag a topic link of the post opens: the post's tag when it has an id above 0 other
    // than this screen's; null for none (a link to the own tag opens nothing).
    TagInfoPtr tagForTopicLink(const DynamicInfoPtr &post) const;
    // A post published with this screen's tag refreshes the list.
    bool refreshesAfterIssue(const DynamicInfo *published) const;

    // The back-to-top button shows from twice the screen's height of scrolling on.
    static bool showsBackToTop(double offsetY, double screenHeight) { return offsetY >= 2 * screenHeight; }
    // "该专题暂无动态", or "网络不给力" while offline.
    static QString emptyTitle(bool reachable);

private:
    // pageReplied over rows laid out already; `replied` posts came.
    PageOutcome pageLaidOut(qint32 code, const QString &message, qint64 page, const QList<DynamicListFramePtr> &rows,
                            qsizetype replied);

    qint64 m_tagId = 0;
    QList<DynamicListFramePtr> m_items;
    qint64 m_pageIndex = 0;
    qint64 m_failedPage = 0; // a load-more page that failed
    FeedPendingRows<DynamicListFrame> m_pending;
};
