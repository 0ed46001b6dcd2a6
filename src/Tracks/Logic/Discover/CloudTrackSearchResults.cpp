#include "Tracks/Logic/Discover/CloudTrackSearchResults.h"

CloudTrackSearchResultsPtr CloudTrackSearchResults::create(int pageSize)
{
    return CloudTrackSearchResultsPtr(new CloudTrackSearchResults(pageSize));
}

CloudTrackSearchResults::CloudTrackSearchResults(int pageSize)
    : m_pageSize(pageSize)
{
}

bool CloudTrackSearchResults::applyPage(quint64 page, const QList<KorvaTrackInfoPtr> &tracks)
{
    if (page == 1) {
        m_items = tracks;
    } else if (page == m_currentPage + 1) {
        m_items.append(tracks);
    } else {
        return false;
    }
    // An empty page past the first holds nothing new: the counter stays on the last page with
    // results, so a later "next page" asks the same page again rather than skipping one.
    if (page == 1 || !tracks.isEmpty())
        m_currentPage = page;
    m_reachEnd = m_pageSize <= 0 || tracks.size() < m_pageSize;
    return true;
}

SearchAssistObject &CloudTrackSearchResults::searchAssistObject()
{
    if (!m_searchAssistObject)
        m_searchAssistObject = std::make_unique<SearchAssistObject>();
    return *m_searchAssistObject;
}
