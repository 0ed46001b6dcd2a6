#include "Teams/Logic/List/TeamSearchResults.h"

namespace {
constexpr qint64 kTeamSearchRange = 100;
}

QVariantMap TeamSearchResults::searchInfo() const
{
    TeamSearchInfo info;
    // An empty key is sent too; a key never set goes as an empty one.
    info.keyName = m_key.value_or(QStringLiteral(""));
    info.searchType = 0;
    info.range = kTeamSearchRange;
    return info.dictionary();
}

bool TeamSearchResults::receivePage(const QVariantList &page, quint64 pageIndex)
{
    if (pageIndex == 1)
        m_items.clear();
    m_answered = true;
    for (const QVariant &entry : page) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        KorvaIMTeamInfoPtr team = KorvaIMTeamInfo::initWithDictionary(entry.toMap());
        // Found teams are strangers' as often as not: their leaders' phones stay out of view.
        if (team->creater)
            team->creater->phone.clear();
        m_items.append(team);
    }
    return quint64(page.size()) < m_pageSize;
}
