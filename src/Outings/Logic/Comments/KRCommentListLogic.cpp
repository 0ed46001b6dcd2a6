/*
 * Loads, merges and sends the comments of an outing or a cloud track, choosing the service by the
 * comment type. requestPage turns the service's answer into common rows and hands them to the
 * caller's callback; the list itself changes only when rows are passed to mergePage. The caller
 * keeps the page index in step: it must be set before merging, and pageFailed steps it back.
 * Answers arrive later, so each callback first tests a weak pointer to m_alive, and page answers
 * also compare a serial number.
 */
#include "Outings/Logic/Comments/KRCommentListLogic.h"

#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Tracks/Services/Cloud/NSCommentModel.h"
#include "Tracks/Services/Cloud/TrackCommentHelper.h"
#include "Outings/Services/Business/ActivityCommentHelper.h"

#include <algorithm>

KRCommentListLogic::KRCommentListLogic(qint64 commentType, qint64 activityID, qint8 activitySource, qint64 trackID)
    : m_commentType(commentType), m_activityID(activityID), m_activitySource(activitySource), m_trackID(trackID)
{
}

KRCommentListLogic::~KRCommentListLogic() = default;

qint64 KRCommentListLogic::pageSizeOfKind() const
{
    if (isOutingComments())
        return kOutingPageSize;
    if (isTrackComments())
        return kTrackPageSize;
    return 0;
}

quint64 KRCommentListLogic::reportTargetType() const
{
    return isTrackComments() ? kTrackCommentReportType : kOutingCommentReportType;
}

KRCommentModelPtr KRCommentListLogic::commentAt(qint64 row) const
{
    return row >= 0 && row < m_cellDataArr.size() ? m_cellDataArr.at(row) : nullptr;
}

qint64 KRCommentListLogic::rowOfComment(const KRCommentModelPtr &comment) const
{
    // Null is answered with -1 before the search, the same result as for a comment that is not in
    // the list.
    return comment ? m_cellDataArr.indexOf(comment) : -1;
}

ActivityCommentHelper &KRCommentListLogic::activityCommentHelper()
{
    if (!m_activityCommentHelper) {
        m_activityCommentHelper = std::make_unique<ActivityCommentHelper>();
        // The size must equal what pageSizeOfKind returns, because mergePage takes a shorter page
        // as the last one.
        m_activityCommentHelper->setPageSize(kOutingPageSize);
    }
    return *m_activityCommentHelper;
}

TrackCommentHelper &KRCommentListLogic::trackCommentHelper()
{
    if (!m_trackCommentHelper) {
        m_trackCommentHelper = std::make_unique<TrackCommentHelper>();
        m_trackCommentHelper->setPageSize(kTrackPageSize);
    }
    return *m_trackCommentHelper;
}

bool KRCommentListLogic::requestPage(qint64 pageIndex, PageDone done)
{
    if (!isOutingComments() && !isTrackComments())
        return false;
    // Counted after the type check, so a refused call does not supersede a pending one. If request
    // 1 is still open when request 2 starts, the answer with serial 1 no longer matches 2 and its
    // callback is not called.
    const qint64 serial = ++m_requestSerial;
    // The test below checks this pointer before it reads m_requestSerial through this; the order
    // keeps a late answer from touching a destroyed object.
    std::weak_ptr<int> alive = m_alive;
    // Answers of superseded requests are dropped.
    auto current = [this, alive, serial] { return !alive.expired() && serial == m_requestSerial; };
    if (isTrackComments()) {
        // The page is raised to at least 1 before the unsigned cast, since -1 would turn into a
        // huge page number.
        trackCommentHelper().startRequestCommentListWithTrackID(
            m_trackID, quint64(std::max<qint64>(pageIndex, 1)),
            [current, done](const QString &message, const QList<NSCommentModelPtr> &comments, bool success) {
                if (!current() || !done)
                    return;
                QList<KRCommentModelPtr> models;
                // A failed answer yields no rows, and null entries are skipped.
                for (const NSCommentModelPtr &comment : comments) {
                    if (!success || !comment)
                        continue;
                    // The common row leaves a track comment's id unset; a report must name it.
                    KRCommentModelPtr model = KRCommentModel::initWithTrackCommentModel(*comment);
                    model->commentId = comment->trackCommentId();
                    models.append(model);
                }
                // No page info comes with tracks, so mergePage must rely on m_currentPageIndex to
                // recognise the first page.
                done(message, models, success, std::nullopt);
            });
        return true;
    }
    activityCommentHelper().startRequestCommentListWithActivityID(
        m_activityID, m_activitySource, pageIndex,
        [current, done](const QString &message, const QList<KRActivityCommentInfoPtr> &comments, bool success,
                        const PageInfo &page) {
            if (!current() || !done)
                return;
            QList<KRCommentModelPtr> models;
            models.reserve(comments.size());
            for (const KRActivityCommentInfoPtr &comment : comments)
                models.append(KRCommentModel::initWithActivityCommentInfo(*comment));
            done(message, models, success, page);
        });
    return true;
}

void KRCommentListLogic::pageFailed(qint64 pageIndex)
{
    // With index 3 and page 3 failed, the index returns to 2 and the next load-more asks for 3
    // again. Page 1 stays at 1, and an index that has moved on meanwhile is left alone.
    if (pageIndex > 1 && m_currentPageIndex == pageIndex)
        m_currentPageIndex = pageIndex - 1;
}

KRCommentListLogic::Merge KRCommentListLogic::mergePage(const QList<KRCommentModelPtr> &models,
                                                        const std::optional<PageInfo> &pageInfo)
{
    Merge merge;
    if (models.isEmpty() && m_cellDataArr.isEmpty()) {
        merge.showEmpty = true;
        merge.allLoaded = true;
        return merge;
    }
    // 14 rows of 15 end the list, while 15 do not; a total of exactly 30 needs one more, empty
    // page to find the end.
    merge.allLoaded = models.size() < pageSizeOfKind();
    // Either the service or the own index may name page 1. The old rows are then dropped before
    // the new ones are added, so a refresh does not double them.
    merge.firstPage = (pageInfo && pageInfo->currPageIndex == 1) || m_currentPageIndex == 1;
    if (merge.firstPage)
        m_cellDataArr.clear();
    for (const KRCommentModelPtr &model : models) {
        if (model)
            m_cellDataArr.append(model);
    }
    return merge;
}

KRCommentListLogic::Refusal KRCommentListLogic::refusalForText(const QString &text, bool loggedIn) const
{
    if (!isOutingComments() && !isTrackComments())
        return Refusal::NoService;
    if (!loggedIn)
        return Refusal::NeedsLogin;
    TextHighlightRange range;
    QString atUid;
    QString name;
    const QString parsed = TextMessageFormat::parseMessageWithHiglightRange(text, &range, &atUid, &name);
    // Only what follows the highlighted range counts: location 0 and length 4 start the check at
    // index 4. An empty rest has no matching character and is refused as blank.
    const QString behind = parsed.mid(range.location + range.length);
    // None, empty or nothing but spaces.
    const bool valid = std::any_of(behind.begin(), behind.end(), [](QChar c) { return c != u' '; });
    return valid ? Refusal::None : Refusal::BlankText;
}

// True means only that the text was handed to a service; the outcome comes through done.
bool KRCommentListLogic::send(const QString &text, SendDone done)
{
    std::weak_ptr<int> alive = m_alive;
    if (isTrackComments()) {
        // A track reply is expressed only by the mention in its text.
        trackCommentHelper().commentTrackBySocketWithTrackId(m_trackID, text, 0,
                                                             [alive, done](qint32 code, const QString &message, qint64) {
            if (!alive.expired() && done)
                done(code, message);
        });
        return true;
    }
    if (!isOutingComments())
        return false;
    // Stays 0 unless a comment was selected to reply to.
    const qint64 replied = m_selectedCommentId;
    activityCommentHelper().sendSocketMessageToCommentActivityWithActivityID(
        m_activityID, replied, ActivityCommentHelper::kCommentTypeComment, text,
        [this, alive, done](qint32 code, const QString &message) {
            if (alive.expired())
                return;
            // The reply target lasts until the answer of the comment that used it.
            m_selectedCommentId = 0;
            // The target is already cleared here, whatever the code, so a new one selected inside
            // done is kept.
            if (done)
                done(code, message);
        });
    return true;
}
