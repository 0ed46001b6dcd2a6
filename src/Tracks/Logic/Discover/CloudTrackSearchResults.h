#pragma once

#include "Tracks/Services/Cloud/SearchAssistObject.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QList>

#include <memory>

class CloudTrackSearchResults;
using CloudTrackSearchResultsPtr = std::shared_ptr<CloudTrackSearchResults>;

// The results of one cloud track search as its list and its map both page through them: one
// list and one page counter, so a page fetched by either screen is held once, in order.
class CloudTrackSearchResults
{
public:
    static CloudTrackSearchResultsPtr create(int pageSize = 10);

    int pageSize() const { return m_pageSize; }
    const QList<KorvaTrackInfoPtr> &items() const { return m_items; }
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    KorvaTrackInfoPtr at(qsizetype index) const { return m_items.value(index); }
    // The last page held; 0 before the first.
    quint64 currentPage() const { return m_currentPage; }
    bool reachEnd() const { return m_reachEnd; }
    void setReachEnd(bool reachEnd) { m_reachEnd = reachEnd; }
    quint64 nextPage() const { return m_currentPage + 1; }

    // Page 1 replaces the list; the page after the last one held is appended; any other page
    // (a late reply for a page already held, or one past a gap) is dropped. Answers whether the
    // page was taken. A short page ends the list.
    bool applyPage(quint64 page, const QList<KorvaTrackInfoPtr> &tracks);

    // The one request object of the search. Releasing a request object cancels the searches
    // in flight on its paths, so a second object released with the map would cancel the
    // list's next page; both screens ask through this one.
    SearchAssistObject &searchAssistObject();

private:
    explicit CloudTrackSearchResults(int pageSize);

    int m_pageSize;
    QList<KorvaTrackInfoPtr> m_items;
    quint64 m_currentPage = 0;
    bool m_reachEnd = false;
    std::unique_ptr<SearchAssistObject> m_searchAssistObject;
};
