/*
 * Keeps a paged tag list and decides which answers may change it. refresh() and loadMore() raise
 * the serial and hand it out in a ticket, which the caller returns to take() with the reply; a
 * ticket with an older serial changes nothing. While the newest ticket is unanswered the loading
 * flag stays set and loadMore() gives none.
 */
#include "Feed/Logic/Tags/QXDynamicTagPages.h"

#include "Feed/Services/Model/DynamicBaseInfo.h"
#include "Platform/Foundation/Localization.h"

TagInfoPtr QXDynamicTagPages::itemAt(qint64 row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : nullptr;
}

QXDynamicTagPages::Ticket QXDynamicTagPages::refresh()
{
    m_pageIndex = 1;
    m_loading = true;
    return {++m_serial, 1};
}

std::optional<QXDynamicTagPages::Ticket> QXDynamicTagPages::loadMore()
{
    if (m_loading)
        return std::nullopt;
    m_loading = true;
    ++m_pageIndex;
    return Ticket{++m_serial, m_pageIndex};
}

QXDynamicTagPages::Answer QXDynamicTagPages::take(const Ticket &ticket, qint32 code, const QString &message,
                                                  const QList<TagInfoPtr> &tags)
{
    Answer answer;
    if (ticket.serial != m_serial)
        return answer;
    answer.current = true;
    m_loading = false;
    if (code != 0) {
        answer.failed = true;
        answer.message = message.isEmpty() ? KRLocalizedString(QStringLiteral("加载失败")) : message;
        // The next load-more asks for this page again.
        if (ticket.page > 1 && m_pageIndex == ticket.page)
            m_pageIndex = ticket.page - 1;
        return answer;
    }
    if (ticket.page == 1)
        m_items.clear();
    willAppend(ticket.page, tags);
    for (const TagInfoPtr &tag : tags)
        if (tag)
            m_items.append(tag);
    // Null tags count here although they are not appended. A last page that is exactly full leaves
    // this false, and one more request finds the end.
    answer.loadedAll = tags.size() < m_pageSize;
    return answer;
}

void QXDynamicTagPages::clear()
{
    ++m_serial;
    m_loading = false;
    m_items.clear();
}
