/*
 * Puts a row offering to create the searched tag in front of the paged list. search() stores the
 * keyword and starts page 1; when take() accepts an answer it calls willAppend(), which adds the
 * offer or, on a later page naming the keyword, removes it.
 */
#include "Feed/Logic/Tags/QXDynamicTagSearchLogic.h"

#include "Feed/Services/Model/DynamicBaseInfo.h"

#include <algorithm>

bool QXDynamicTagSearchLogic::isSearchable(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c != QLatin1Char(' '); });
}

std::optional<QXDynamicTagPages::Ticket> QXDynamicTagSearchLogic::search(const QString &keyword)
{
    if (!isSearchable(keyword))
        return std::nullopt;
    // Stored only for a searchable text, so a refused search leaves the keyword matching the list
    // already held.
    m_keyword = keyword;
    return refresh();
}

bool QXDynamicTagSearchLogic::hasCreateOffer() const
{
    const TagInfoPtr first = itemAt(0);
    return first && needsCreate(first) && first->tagName == m_keyword;
}

bool QXDynamicTagSearchLogic::showsCreateButton(qint64 row) const
{
    return row == 0 && hasCreateOffer();
}

bool QXDynamicTagSearchLogic::needsCreate(const TagInfoPtr &tag)
{
    return tag && tag->tagId <= 0;
}

bool QXDynamicTagSearchLogic::namesKeyword(const QList<TagInfoPtr> &tags) const
{
    return std::any_of(tags.cbegin(), tags.cend(), [this](const TagInfoPtr &tag) {
        return tag && tag->tagId > 0 && tag->tagName == m_keyword;
    });
}

void QXDynamicTagSearchLogic::willAppend(qint64 page, const QList<TagInfoPtr> &tags)
{
    // Every result is checked, not only the first: an existing tag of that name, wherever the
    // server ranks it, is chosen rather than created again.
    if (page == 1) {
        if (!namesKeyword(tags)) {
            auto offer = std::make_shared<TagInfo>();
            // The id keeps its default, which has to be 0 or below for needsCreate() to recognise
            // the offer.
            offer->tagName = m_keyword;
            m_items.append(offer);
        }
    } else if (hasCreateOffer() && namesKeyword(tags)) {
        m_items.removeFirst();
    }
}
