#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class TagInfo;
using TagInfoPtr = std::shared_ptr<TagInfo>;

// The paged tag list of a tag screen, without widgets. Page 1 replaces the list, later pages
// append. Each request carries a ticket: an answer to a request that a newer page 1 or a
// clear superseded is dropped, and a failed later page is asked for again by the next
// load-more instead of being skipped.
class QXDynamicTagPages
{
public:
    struct Ticket
    {
        quint64 serial = 0;
        qint64 page = 0;
    };
    // What the screen does with an answer.
    struct Answer
    {
        bool current = false; // false: superseded, the screen ignores it
        bool failed = false;
        QString message; // the text to show for a failure
        bool loadedAll = false;
    };

    explicit QXDynamicTagPages(qint64 pageSize) : m_pageSize(pageSize) {}
    virtual ~QXDynamicTagPages() = default;

    qint64 pageSize() const { return m_pageSize; }
    qint64 pageIndex() const { return m_pageIndex; }
    const QList<TagInfoPtr> &items() const { return m_items; }
    TagInfoPtr itemAt(qint64 row) const;
    // A page is on its way.
    bool isLoading() const { return m_loading; }

    Ticket refresh();
    // None while a page is on its way: asking for another page of the same path would cancel
    // it, and the page after it would come in its place.
    std::optional<Ticket> loadMore();
    Answer take(const Ticket &ticket, qint32 code, const QString &message, const QList<TagInfoPtr> &tags);
    // Empties the list; an answer still on its way is dropped.
    void clear();

protected:
    // A successful page, before its tags are appended (page 1 after the list was emptied).
    virtual void willAppend(qint64 page, const QList<TagInfoPtr> &tags) {}
    QList<TagInfoPtr> m_items;

private:
    qint64 m_pageSize;
    qint64 m_pageIndex = 0;
    quint64 m_serial = 0;
    bool m_loading = false;
};
