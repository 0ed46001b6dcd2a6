#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Names filed the way a phone's address book files them: in sections headed by a capital
// letter, Chinese names under the initial of their pinyin reading, Latin names under their
// first letter. Holds indices into the names it was given, so any list of objects can be
// grouped by any of their strings. No widgets: the ranking screens answer their tables from it.
class RankingIndexGrouping
{
public:
    // The section of names that start with neither ASCII nor a Chinese character.
    static inline const QString kOtherInitial = QStringLiteral("#");

    // Rebuilds the groups from the names. Empty names are left out altogether; inside a
    // section the names keep their input order. indexDic is emptied, never replaced.
    void regroup(const QStringList &names);

    // Initial to the indices of the names filed under it.
    const QHash<QString, QList<int>> &indexDic() const { return m_indexDic; }
    // The initials that have a name, in section order: digits, letters, then "#".
    const QStringList &letterIndexArr() const { return m_letterIndexArr; }
    int sectionCount() const { return int(m_letterIndexArr.size()); }
    int rowCount(int section) const;
    // The index of the name at a row of a section; none outside the groups.
    std::optional<int> nameIndexAt(int section, int row) const;

    // The indices of the grouped names a search text finds, in input order: a name matches
    // when it, its pinyin reading or the initials of its characters begin with the text
    // (case-insensitive, spaces ignored), so "zs", "zhang" and "张" all find "张三".
    QList<int> filter(const QString &text) const;

    // The initial of a name repeated max(count, 1) times; empty for a name shorter than
    // count or a negative count. Polyphonic surnames take their surname reading.
    static QString initialOf(const QString &name, int count = 1);
    // Whether the string begins with the text, case-insensitively over the text's length.
    static bool searchResult(const QString &string, const QString &text);
    // The lower-case toneless reading of every Chinese character, other characters lowered,
    // with no separators: "曾Ann" gives "zengann".
    static QString pinyinOf(const QString &name);
    // The first letter of each Chinese character's reading and of each Latin word, lower
    // case: "张三 Li Ming" gives "zslm".
    static QString initialsOf(const QString &name);
    // Section order of two initials.
    static bool initialLess(const QString &a, const QString &b);

private:
    struct SearchKey
    {
        QString name;
        QString reading;
        QString initials;
    };
    void buildSearchKeys() const;

    QHash<QString, QList<int>> m_indexDic;
    bool m_indexDicCreated = false;
    QStringList m_letterIndexArr;
    QStringList m_names;
    QList<int> m_grouped; // the indices of the non-empty names, in input order
    mutable QList<SearchKey> m_searchKeys; // parallel to m_grouped, built on the first search
    mutable bool m_searchKeysBuilt = false;
};
