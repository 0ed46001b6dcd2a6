#pragma once

#include "Base/Text/RankingIndexGrouping.h"
#include "Controls/Screens/UIBaseTableViewController.h"

#include <QPointer>
#include <QVariant>
#include <QVariantList>

#include <functional>

// A list of people in sections headed by the pinyin initial of one of their strings, with the
// initials down the right edge as a section index. Subclasses hand it their objects whenever
// their list changes; it answers the section questions of its own table, and leaves any other
// table (a search-results table of a subclass) to the subclass.
class UIRankingBaseTableViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    static constexpr double kSectionHeaderHeight = 25;
    static constexpr double kSectionIndexWidth = 20;

    // The string an object is filed by (its "key path").
    using KeyPath = std::function<QString(const QVariant &object)>;

    explicit UIRankingBaseTableViewController(QObject *parent = nullptr);

    // Files the objects by the string at the key path. Several calls in one pass of the event
    // loop group once: the grouping runs at the next tick (or at the first question asked
    // before it) and the table reloads then.
    void sortTableListWithObjectArray(const QVariantList &objects, KeyPath keyPath);
    // The object at a row of a section of the own table; invalid outside the groups.
    QVariant objectAtIndexPath(const platform::IndexPath &indexPath) const;
    template<class T>
    T objectAtIndexPathAs(const platform::IndexPath &indexPath) const
    {
        return objectAtIndexPath(indexPath).template value<T>();
    }
    // The objects a search text finds (RankingIndexGrouping::filter), in input order.
    QVariantList objectsMatching(const QString &text) const;
    static QString getCharaterFirst(const QString &name, int length) { return RankingIndexGrouping::initialOf(name, length); }
    static bool searchResult(const QString &string, const QString &text)
    {
        return RankingIndexGrouping::searchResult(string, text);
    }

    const RankingIndexGrouping &grouping() const;
    const QHash<QString, QList<int>> &indexDic() const { return grouping().indexDic(); }
    const QStringList &letterIndexArr() const { return grouping().letterIndexArr(); }
    // How many groupings ran.
    int groupingCount() const { return m_groupingCount; }
    // A list was given and the table has not reloaded with it yet.
    bool hasPendingGrouping() const { return m_tickScheduled; }

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    QString titleForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    QStringList sectionIndexTitlesForTableView(platform::TableView *tableView);
    // The strip of initials over the right edge of the table; none before the view loads.
    QWidget *sectionIndexView() const { return m_sectionIndex; }
    // The strip shows only from this many rows up (0, the default: whenever there are initials).
    void setSectionIndexMinimumDisplayRowCount(int rows);
    int sectionIndexMinimumDisplayRowCount() const { return m_indexMinimumRows; }
    // A tap on an initial of the strip.
    void scrollToSection(int section);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool isOwnTable(const platform::TableView *tableView) const;
    // An initial of the strip was tapped, before the table jumps to its section.
    virtual void sectionIndexTitleTapped(const QString &) {}

private:
    void applyPendingGrouping() const;
    void groupingTick();
    void rebuildSectionIndex();
    void layOutSectionIndex();

    QVariantList m_objects;
    KeyPath m_keyPath;
    mutable RankingIndexGrouping m_grouping;
    mutable bool m_groupingPending = false;
    mutable int m_groupingCount = 0;
    bool m_tickScheduled = false;
    QPointer<QWidget> m_sectionIndex;
    int m_indexMinimumRows = 0;
};
