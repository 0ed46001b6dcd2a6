#pragma once

#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The teams a search key found, page after page, without widgets: the key of the current
// search (kept for further pages while the user edits the field), the request's dictionary
// and the accumulated results.
class TeamSearchResults
{
public:
    explicit TeamSearchResults(quint64 pageSize) : m_pageSize(pageSize) {}

    quint64 pageSize() const { return m_pageSize; }
    const std::optional<QString> &key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }
    const QList<KorvaIMTeamInfoPtr> &items() const { return m_items; }
    KorvaIMTeamInfoPtr itemAt(int index) const { return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr; }

    // What goes to the server: the key unchanged, search type 0, range 100.
    QVariantMap searchInfo() const;

    // Page 1 replaces the results. True when the page was short: no further page.
    bool receivePage(const QVariantList &page, quint64 pageIndex);
    // Whether the server has answered a search yet (the empty view waits for a first answer).
    bool hasAnswered() const { return m_answered; }

private:
    quint64 m_pageSize;
    std::optional<QString> m_key;
    QList<KorvaIMTeamInfoPtr> m_items;
    bool m_answered = false;
};
