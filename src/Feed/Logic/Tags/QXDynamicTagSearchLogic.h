#pragma once

#include "Feed/Logic/Tags/QXDynamicTagPages.h"

// The tag search's decisions: the keyword its list was found for, the offer to create a tag of
// exactly that name, and which tag a choice must create first. The offer is the first row, a
// tag without an id; it shows only while no result of any page is named exactly as the
// keyword.
class QXDynamicTagSearchLogic : public QXDynamicTagPages
{
public:
    static constexpr qint64 kPageSize = 20;
    // Seconds without typing before the typed text is searched.
    static constexpr double kTypingPause = 0.5;

    QXDynamicTagSearchLogic() : QXDynamicTagPages(kPageSize) {}

    // Not empty and not only spaces.
    static bool isSearchable(const QString &text);

    // Page 1 of keyword; none for a text that cannot be searched.
    std::optional<Ticket> search(const QString &keyword);
    const QString &keyword() const { return m_keyword; }

    // The offer to create the keyword's tag is the first row.
    bool hasCreateOffer() const;
    // The row's create button shows: the offer's row.
    bool showsCreateButton(qint64 row) const;
    // A chosen row's tag must be created before it is handed on: it has no id yet.
    static bool needsCreate(const TagInfoPtr &tag);

protected:
    void willAppend(qint64 page, const QList<TagInfoPtr> &tags) override;

private:
    bool namesKeyword(const QList<TagInfoPtr> &tags) const;

    QString m_keyword;
};
