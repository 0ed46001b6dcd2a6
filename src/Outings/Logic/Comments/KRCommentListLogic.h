#pragma once

#include "Core/Network/MutableDictionaryHttp.h"
#include "Feed/Services/Model/KRCommentModel.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ActivityCommentHelper;
class TrackCommentHelper;

// The comment list's decisions without its widgets: which service a kind of comments uses,
// the pages loaded so far, when everything is loaded, what may be sent. Comment type 1 is a
// cloud track's comments, 2 an outing's; any other type loads and sends nothing.
class KRCommentListLogic
{
public:
    static constexpr qint64 kTrackComments = 1;
    static constexpr qint64 kOutingComments = 2;
    static constexpr qint64 kOutingPageSize = 15;
    static constexpr qint64 kTrackPageSize = 20;
    // The server's answer when commenting needs a bound partner-community account.
    static constexpr qint32 kNeedsPartnerAccountCode = 11023;
    static constexpr quint64 kOutingCommentReportType = 51;
    static constexpr quint64 kTrackCommentReportType = 53;

    // (error text, the page's rows, success, the page asked for when the service tells it).
    using PageDone = std::function<void(const QString &message, const QList<KRCommentModelPtr> &models, bool success,
                                        const std::optional<PageInfo> &pageInfo)>;
    using SendDone = std::function<void(qint32 code, const QString &message)>;

    KRCommentListLogic(qint64 commentType, qint64 activityID, qint8 activitySource, qint64 trackID);
    ~KRCommentListLogic();
    KRCommentListLogic(const KRCommentListLogic &) = delete;
    KRCommentListLogic &operator=(const KRCommentListLogic &) = delete;

    qint64 commentType() const { return m_commentType; }
    qint64 activityID() const { return m_activityID; }
    qint8 activitySource() const { return m_activitySource; }
    qint64 trackID() const { return m_trackID; }
    bool isOutingComments() const { return m_commentType == kOutingComments; }
    bool isTrackComments() const { return m_commentType == kTrackComments; }
    // 15 for outings, 20 for tracks, 0 for any other type.
    qint64 pageSizeOfKind() const;
    quint64 reportTargetType() const;

    const QList<KRCommentModelPtr> &cellDataArr() const { return m_cellDataArr; }
    KRCommentModelPtr commentAt(qint64 row) const;
    qint64 rowOfComment(const KRCommentModelPtr &comment) const;
    qint64 currentPageIndex() const { return m_currentPageIndex; }
    void setCurrentPageIndex(qint64 page) { m_currentPageIndex = page; }

    // Asks for one page; only the latest request answers, so a refresh started during a
    // load-more is not mixed with the older page. Returns false when the type has no service.
    bool requestPage(qint64 pageIndex, PageDone done);
    // A page that failed is not counted as read: the next load-more asks for it again.
    void pageFailed(qint64 pageIndex);

    struct Merge
    {
        bool showEmpty = false;  // nothing loaded and nothing came
        bool allLoaded = false;  // a short page
        bool firstPage = false;  // the list was replaced
    };
    Merge mergePage(const QList<KRCommentModelPtr> &models, const std::optional<PageInfo> &pageInfo);

    enum class Refusal { None, NeedsLogin, BlankText, NoService };
    // The login is asked before the text is looked at; a mention alone is blank.
    Refusal refusalForText(const QString &text, bool loggedIn) const;
    // Sends the whole text as received; an outing comment replies to selectedCommentId.
    bool send(const QString &text, SendDone done);

    qint64 selectedCommentId() const { return m_selectedCommentId; }
    void setSelectedCommentId(qint64 id) { m_selectedCommentId = id; }

    // Made on first use, kept as long as the list.
    ActivityCommentHelper &activityCommentHelper();
    TrackCommentHelper &trackCommentHelper();
    bool hasActivityCommentHelper() const { return bool(m_activityCommentHelper); }
    bool hasTrackCommentHelper() const { return bool(m_trackCommentHelper); }

private:
    qint64 m_commentType = 0;
    qint64 m_activityID = 0;
    qint8 m_activitySource = 0;
    qint64 m_trackID = 0;
    QList<KRCommentModelPtr> m_cellDataArr;
    qint64 m_currentPageIndex = 1;
    qint64 m_requestSerial = 0;
    qint64 m_selectedCommentId = 0;
    std::unique_ptr<ActivityCommentHelper> m_activityCommentHelper;
    std::unique_ptr<TrackCommentHelper> m_trackCommentHelper;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
