#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"

#include <QStringList>

#include <optional>
#include <set>

class MultiChoiceViewController;

using ChoiceIndexSet = std::set<quint64>;

class MultiChoiceViewControllerDelegate
{
public:
    virtual ~MultiChoiceViewControllerDelegate() = default;
    virtual void didSelectedWithIndexset(MultiChoiceViewController *screen, const ChoiceIndexSet &indexSet) {}
};

// Several values out of a list of texts, up to a maximum. The taps tick and untick a working
// copy of the given set; "done" makes it the chosen set and reports it, while going back by
// the bar leaves the caller's choice as it was.
class MultiChoiceViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 44;
    static constexpr double kHeaderHeight = 40;
    static constexpr const char *kCheckmarkName = "tableViewCell_check";

    explicit MultiChoiceViewController(QObject *parent = nullptr);
    ~MultiChoiceViewController() override;

    QStringList items() const { return m_items; }
    void setItems(const QStringList &items);
    // The chosen set: as given, and as "done" left it.
    ChoiceIndexSet selectedIndexSet() const { return m_selectedIndexSet; }
    void setSelectedIndexSet(const ChoiceIndexSet &indexSet);
    // The ticks as they stand on the screen.
    ChoiceIndexSet editingIndexSet() const { return m_editingIndexSet; }
    // 0: no limit.
    quint64 maxSelectedCount() const { return m_maxSelectedCount; }
    void setMaxSelectedCount(quint64 count) { m_maxSelectedCount = count; }
    // Over the list, and the message shown when the maximum is reached.
    QString headerTitle() const { return m_headerTitle; }
    void setHeaderTitle(const QString &title);
    std::optional<platform::IndexPath> indexPath() const { return m_indexPath; }
    void setIndexPath(const std::optional<platform::IndexPath> &indexPath) { m_indexPath = indexPath; }
    // Not owned; clear it before it goes away.
    MultiChoiceViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(MultiChoiceViewControllerDelegate *delegate) { m_delegate = delegate; }

    // What the "done" button does.
    void done();

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    QString titleForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void reload();

    QStringList m_items;
    ChoiceIndexSet m_selectedIndexSet;
    ChoiceIndexSet m_editingIndexSet;
    quint64 m_maxSelectedCount = 0;
    QString m_headerTitle;
    std::optional<platform::IndexPath> m_indexPath;
    MultiChoiceViewControllerDelegate *m_delegate = nullptr;
};
