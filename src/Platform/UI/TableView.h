#pragma once

#include "Platform/UI/ScrollView.h"
#include "Platform/UI/SystemColors.h"
#include "Platform/UI/TableViewCell.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;

namespace platform {

class PanGestureRecognizer;
class TableView;

struct IndexPath
{
    int section = 0;
    int row = 0;

    friend bool operator==(const IndexPath &, const IndexPath &) = default;
    friend auto operator<=>(const IndexPath &, const IndexPath &) = default;
};

// A button uncovered by swiping a row to the left.
struct TableViewRowAction
{
    enum class Style { Default = 0, Destructive = 0, Normal = 1 };
    Style style = Style::Default;
    QString title;
    QColor backgroundColor; // invalid: red for Default, grey for Normal
    std::function<void(const TableViewRowAction &, const IndexPath &)> handler;
};

// What a table shows. Rows and cells are required; the rest is optional.
class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView *tableView) { return 1; }
    virtual int numberOfRowsInSection(TableView *tableView, int section) = 0;
    virtual TableViewCell *cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) = 0;
    virtual QString titleForHeaderInSection(TableView *tableView, int section) { return {}; }
    virtual QString titleForFooterInSection(TableView *tableView, int section) { return {}; }
    virtual bool canEditRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) { return false; }
    virtual void commitEditingStyle(TableView *tableView, TableViewCell::EditingStyle style, const IndexPath &indexPath) {}
    // Rows that may be moved show a reorder control while the table is editing; dragging it
    // ends in moveRowAtIndexPath, after which the table reads the source again.
    virtual bool canMoveRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) { return false; }
    virtual void moveRowAtIndexPath(TableView *tableView, const IndexPath &sourceIndexPath,
                                    const IndexPath &destinationIndexPath) {}
};

// How a table looks and what its rows do. Every callback is optional.
class TableViewDelegate : public ScrollViewDelegate
{
public:
    // Negative: the table's rowHeight (or its section header and footer heights).
    virtual double heightForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) { return -1; }
    virtual double heightForHeaderInSection(TableView *tableView, int section) { return -1; }
    virtual double heightForFooterInSection(TableView *tableView, int section) { return -1; }
    // The table owns a returned view while it shows it and deletes it when it leaves the screen.
    virtual QWidget *viewForHeaderInSection(TableView *tableView, int section) { return nullptr; }
    virtual QWidget *viewForFooterInSection(TableView *tableView, int section) { return nullptr; }
    virtual void willDisplayCell(TableView *tableView, TableViewCell *cell, const IndexPath &indexPath) {}
    // Another index path redirects the selection; nullopt refuses it.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
    {
        return indexPath;
    }
    virtual void didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) {}
    virtual void didDeselectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath) {}
    virtual void accessoryButtonTappedForRowWithIndexPath(TableView *tableView, const IndexPath &indexPath) {}
    virtual TableViewCell::EditingStyle editingStyleForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
    {
        return TableViewCell::EditingStyle::Delete;
    }
    virtual QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
    {
        return QStringLiteral("Delete");
    }
    // Empty: a single delete button when the row can be edited.
    virtual QList<TableViewRowAction> editActionsForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
    {
        return {};
    }
    // Where a dragged row would land; another index path redirects it (to keep it in its
    // section, say).
    virtual IndexPath targetIndexPathForMoveFromRowAtIndexPath(TableView *tableView, const IndexPath &sourceIndexPath,
                                                               const IndexPath &proposedDestinationIndexPath)
    {
        return proposedDestinationIndexPath;
    }
};

// Rows in sections, built lazily: only the cells that can be seen exist, and cells that leave
// the screen wait in a queue per reuse identifier for the data source to take them again.
class TableView : public ScrollView
{
    Q_OBJECT
public:
    enum class Style { Plain = 0, Grouped = 1 };
    enum class ScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };
    enum class SeparatorStyle { None = 0, SingleLine = 1 };

    explicit TableView(Style style = Style::Plain, QWidget *parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }
    // Neither is owned; clear them before they go away.
    TableViewDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(TableViewDataSource *dataSource);
    TableViewDelegate *tableDelegate() const { return m_tableDelegate; }
    void setTableDelegate(TableViewDelegate *delegate);

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double height);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor &color);
    SeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(SeparatorStyle style);
    QMargins separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(const QMargins &inset);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor &color);

    // Owned; placed above the first and below the last section.
    QWidget *tableHeaderView() const { return m_tableHeader; }
    void setTableHeaderView(QWidget *view);
    QWidget *tableFooterView() const { return m_tableFooter; }
    void setTableFooterView(QWidget *view);

    // Cells of a registered identifier are made by the factory when the queue is empty.
    void registerClass(const QString &identifier, std::function<TableViewCell *()> factory);
    TableViewCell *dequeueReusableCellWithIdentifier(const QString &identifier);
    int queuedCellCount(const QString &identifier) const;

    void reloadData();
    void reloadRowsAtIndexPaths(const QList<IndexPath> &indexPaths);
    void reloadSections(const QList<int> &sections);
    // The data source has already changed; the table re-reads it.
    void insertRowsAtIndexPaths(const QList<IndexPath> &indexPaths);
    void deleteRowsAtIndexPaths(const QList<IndexPath> &indexPaths);
    void beginUpdates();
    void endUpdates();
    // The data source has already moved the row; the selection moves with it.
    void moveRowAtIndexPath(const IndexPath &indexPath, const IndexPath &newIndexPath);
    // The row whose reorder control is being dragged, and where it would land now.
    std::optional<IndexPath> indexPathOfReorderingRow() const { return m_reorderSource; }
    std::optional<IndexPath> reorderDestinationIndexPath() const { return m_reorderTarget; }

    int numberOfSections() const
    {
        ensureLoaded();
        return int(m_sections.size());
    }
    int numberOfRowsInSection(int section) const;

    TableViewCell *cellForRowAtIndexPath(const IndexPath &indexPath) const;
    QList<TableViewCell *> visibleCells() const;
    QList<IndexPath> indexPathsForVisibleRows() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell *cell) const;
    std::optional<IndexPath> indexPathForRowAtPoint(const QPointF &contentPoint) const;
    QWidget *headerViewForSection(int section) const;
    QWidget *footerViewForSection(int section) const;

    // In content coordinates.
    QRectF rectForRowAtIndexPath(const IndexPath &indexPath) const;
    QRectF rectForSection(int section) const;
    QRectF rectForHeaderInSection(int section) const;
    QRectF rectForFooterInSection(int section) const;

    void scrollToRowAtIndexPath(const IndexPath &indexPath, ScrollPosition position, bool animated);

    // Selection by the program: the delegate is not told.
    void selectRowAtIndexPath(const std::optional<IndexPath> &indexPath, bool animated, ScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath &indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const;
    QList<IndexPath> indexPathsForSelectedRows() const;
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows);
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultipleSelection = allows; }
    bool allowsSelectionDuringEditing() const { return m_allowsSelectionDuringEditing; }
    void setAllowsSelectionDuringEditing(bool allows) { m_allowsSelectionDuringEditing = allows; }

    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated);

    // Swipe actions: the row whose buttons are uncovered, if any.
    std::optional<IndexPath> indexPathOfOpenActions() const { return m_openRow; }
    void openActionsAtIndexPath(const IndexPath &indexPath, bool animated);
    void closeActions(bool animated);

signals:
    void rowSelected(const platform::IndexPath &indexPath);

protected:
    void layoutContent() override;
    void dragWillBegin() override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Section
    {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowTops; // relative to the end of the header, one more than rows
        double height() const { return headerHeight + rowTops.back() + footerHeight; }
    };

    // Data is read at the first use after a change of source, not inside the setter, so a
    // view may name itself its own source while it is still being constructed.
    void setNeedsReload();
    void ensureLoaded() const;
    void rebuildGeometry();
    void layoutVisible();
    void enqueue(TableViewCell *cell);
    TableViewCell *makeCell(const IndexPath &indexPath);
    void configureCell(TableViewCell *cell, const IndexPath &indexPath);
    QWidget *makeHeaderFooter(int section, bool header);
    void discardHeadersFooters();
    double resolvedHeaderHeight(int section) const;
    double resolvedFooterHeight(int section) const;
    void cellTapped(TableViewCell *cell);
    void cellAccessoryTapped(TableViewCell *cell);
    void cellEditingControlTapped(TableViewCell *cell);
    QList<TableViewRowAction> actionsFor(const IndexPath &indexPath);
    QList<QAbstractButton *> buttonsFor(const IndexPath &indexPath);
    void handleSwipe();
    bool isValid(const IndexPath &indexPath) const;

    // Dragging a reorder control.
    class ReorderTouch;
    bool reorderShouldBegin(const QPointF &startGlobal) const;
    void reorderBegan(const QPointF &startGlobal);
    void reorderMoved(const QPointF &global);
    void reorderEnded(bool cancelled);
    IndexPath proposedReorderDestination(const QPointF &contentPoint) const;

    Style m_style;
    TableViewDataSource *m_dataSource = nullptr;
    TableViewDelegate *m_tableDelegate = nullptr;
    double m_rowHeight = 44;
    double m_sectionHeaderHeight;
    double m_sectionFooterHeight;
    QColor m_separatorColor = platform::systemColor(platform::SystemColor::Separator);
    SeparatorStyle m_separatorStyle = SeparatorStyle::SingleLine;
    QMargins m_separatorInset = QMargins(15, 0, 0, 0);
    QColor m_background;
    QPointer<QWidget> m_tableHeader;
    QPointer<QWidget> m_tableFooter;

    std::vector<Section> m_sections;
    std::map<IndexPath, TableViewCell *> m_visible;
    QHash<QString, QList<TableViewCell *>> m_queue;
    QHash<QString, std::function<TableViewCell *()>> m_factories;
    std::map<int, QPointer<QWidget>> m_headers;
    std::map<int, QPointer<QWidget>> m_footers;
    QList<IndexPath> m_selected;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;
    bool m_allowsSelectionDuringEditing = false;
    bool m_editing = false;
    int m_updateDepth = 0;
    bool m_layingOut = false;
    mutable bool m_needsReload = false;

    PanGestureRecognizer *m_swipe = nullptr;
    std::unique_ptr<ReorderTouch> m_reorderTouch;
    std::optional<IndexPath> m_reorderSource;
    std::optional<IndexPath> m_reorderTarget;
    QPointer<TableViewCell> m_reorderCell;
    double m_reorderGrab = 0; // finger to the cell's top, in points
    std::optional<IndexPath> m_openRow;
    std::optional<IndexPath> m_swipingRow;
    double m_swipeStartReveal = 0;
};

} // namespace platform
