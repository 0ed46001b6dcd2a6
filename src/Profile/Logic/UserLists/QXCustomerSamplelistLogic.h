#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <variant>

class KorvaTrackInfo;
class KRActivityBaseInfo;
class TrackAlbumData;

// The paging of one user's shared list (tracks, albums, joined or published outings): what
// each page asks the server, what a reply does to the list, and the texts the screen shows.
// A failed page keeps its page number, so that the next scroll to the end asks it again, and
// an empty list after a failure says it failed instead of "nothing shared".
class QXCustomerSamplelistLogic
{
public:
    enum PageType : int { Tracks = 0, Albums = 1, JoinedOutings = 2, PublishedOutings = 3 };
    static constexpr int kPageSize = 10;

    using Entry = std::variant<std::shared_ptr<KorvaTrackInfo>, std::shared_ptr<TrackAlbumData>,
                               std::shared_ptr<KRActivityBaseInfo>>;

    // What a reply asks of the screen.
    struct Outcome
    {
        bool reload = false;               // the list changed
        std::optional<bool> loadedAll;     // the footer's new state; none: leave it
        QString message;                   // a brief message to show; empty: none
    };

    QXCustomerSamplelistLogic(qint64 customerId, int pageType);

    qint64 customerId() const { return m_customerId; }
    int pageType() const { return m_pageType; }
    // A user id of 0 or less names nobody: nothing is asked.
    bool hasCustomer() const { return m_customerId > 0; }

    // "Ta的轨迹", "Ta的专辑"; empty for the outing pages, whose opener names them.
    QString title() const;
    // The text of the empty list: the failure when the last load failed, else "Ta还没有...".
    QString emptyText() const;
    QString path() const;
    QString listKey() const;
    // The request's own parameters for page (without the session's).
    QVariantMap parameters(quint64 page) const;

    // The page a refresh asks for (1) and the page a scroll to the end asks for.
    quint64 beginRefresh();
    quint64 beginLoadMore();
    quint64 pageIndex() const { return m_pageIndex; }
    quint64 loadedPage() const { return m_loadedPage; }

    // The reply of page: `reply` is the server's answer, `transportOk` false when none came.
    Outcome pageReplied(quint64 page, const QVariant &reply, bool transportOk);

    const QList<Entry> &entries() const { return m_entries; }
    bool lastLoadFailed() const { return m_failureText.has_value(); }

    // The album detail reported a like (type 1) or a like taken back (2) of an album of the
    // list; true when a count changed.
    bool albumLikeChanged(qint32 type, qint64 albumId);

private:
    std::optional<Entry> entryOf(const QVariantMap &dictionary) const;

    qint64 m_customerId = 0;
    int m_pageType = Tracks;
    quint64 m_pageIndex = 0;
    quint64 m_loadedPage = 0;
    QList<Entry> m_entries;
    std::optional<QString> m_failureText;
};
