#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Points/Services/Model/InterestPointData.h"

#include <QList>

#include <functional>
#include <limits>

class InterestPointChoiceViewController;
class QLineEdit;
class QPushButton;

class InterestPointChoiceViewControllerDelegate
{
public:
    virtual ~InterestPointChoiceViewControllerDelegate() = default;
    virtual void didSelectPoint(InterestPointChoiceViewController *, const InterestPointDataPtr &) {}
    // Null when nothing was chosen.
    virtual void didSelectPoints(InterestPointChoiceViewController *, const std::optional<InterestPointList> &) {}
};

// Lets another screen pick the user's local interest points: one (single mode) or several
// (multiple mode, with a limit, points chosen beforehand and points that may not be chosen),
// from every folder, narrowed by a text search. In one configuration confirming also decides
// which points show on every map.
class InterestPointChoiceViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    enum SelectionMode : quint32 { Single = 1, Multiple = 2 };

    explicit InterestPointChoiceViewController(QObject *parent = nullptr);
    ~InterestPointChoiceViewController() override;

    void setSelectionMode(quint32 mode) { m_selectionMode = mode; }
    quint32 selectionMode() const { return m_selectionMode; }
    void setLimitCount(qint64 limit) { m_limitCount = limit; }
    void setDefaultSelectedIds(const QList<qint64> &ids) { m_defaultSelectedIds = ids; }
    void setSelectionExcludedIds(const QList<qint64> &ids) { m_selectionExcludedIds = ids; }
    void setPointSel(bool on) { m_pointSel = on; }
    void setDelegate(InterestPointChoiceViewControllerDelegate *delegate) { m_delegate = delegate; }
    void setDidSelectPointBlock(std::function<void(InterestPointChoiceViewController *, const InterestPointDataPtr &)> block)
    {
        m_didSelectPoint = std::move(block);
    }
    void setDidSelectPointsBlock(
        std::function<void(InterestPointChoiceViewController *, const std::optional<InterestPointList> &)> block)
    {
        m_didSelectPoints = std::move(block);
    }

    const InterestPointList &items() const { return m_items; }
    QLineEdit *searchField() const { return m_searchField; }
    // Shown from the start of editing until the search is cancelled.
    QPushButton *searchCancelButton() const { return m_searchCancelButton; }
    int checkedCount() const;
    void updateTitle();
    // Multiple mode: checks or unchecks the listed point of the row.
    void toggleRow(int row);
    void searchKey(const QString &key);
    void searchBarTextDidBeginEditing();
    // The search field's cancel button: the keyboard and the button go, every point is listed.
    void cancelSearch();
    // The right button of multiple mode.
    void confirm();
    void cancel();

    int numberOfSectionsInTableView(platform::TableView *) override { return 1; }
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 70; }
    platform::TableViewCell::EditingStyle editingStyleForRowAtIndexPath(platform::TableView *,
                                                                        const platform::IndexPath &) override
    {
        return platform::TableViewCell::EditingStyle::None;
    }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSearchHeader();
    void layoutSearchHeader(bool animated);
    void dismissThen(std::function<void()> then);
    void updateMaps(const InterestPointList &chosen);

    quint32 m_selectionMode = 0;
    qint64 m_limitCount = std::numeric_limits<qint32>::max();
    QList<qint64> m_defaultSelectedIds;
    QList<qint64> m_selectionExcludedIds;
    bool m_pointSel = false;
    InterestPointChoiceViewControllerDelegate *m_delegate = nullptr;
    std::function<void(InterestPointChoiceViewController *, const InterestPointDataPtr &)> m_didSelectPoint;
    std::function<void(InterestPointChoiceViewController *, const std::optional<InterestPointList> &)> m_didSelectPoints;
    InterestPointList m_all;
    InterestPointList m_items;
    QLineEdit *m_searchField = nullptr;
    QPushButton *m_searchCancelButton = nullptr;
    bool m_showsCancelButton = false;
};
