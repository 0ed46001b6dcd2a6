/*
 * Files a list of objects into lettered sections and keeps the table and the strip of initials in
 * step with them. A new list is only stored at first; a zero-delay timer then groups it, reloads
 * the table and rebuilds the strip. Questions that arrive before the timer go through grouping(),
 * which does the pending work on the spot, so answers fit the newest list. The grouping works with
 * positions in the stored list, and objects are looked up by those positions.
 */
#include "Controls/Screens/UIRankingBaseTableViewController.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"

#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using platform::IndexPath;
using platform::TableView;

UIRankingBaseTableViewController::UIRankingBaseTableViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
}

// Each call replaces the list and key path, but only one timer is outstanding. Three calls in a
// row give one grouping, of the third list; a question asked between two calls adds a grouping,
// because it settles the list known by then. The timer has this object as context, so it does not
// fire after destruction.
void UIRankingBaseTableViewController::sortTableListWithObjectArray(const QVariantList &objects, KeyPath keyPath)
{
    m_objects = objects;
    m_keyPath = std::move(keyPath);
    m_groupingPending = true;
    if (m_tickScheduled)
        return;
    m_tickScheduled = true;
    QTimer::singleShot(0, this, [this] { groupingTick(); });
}

void UIRankingBaseTableViewController::applyPendingGrouping() const
{
    if (!m_groupingPending)
        return;
    m_groupingPending = false;
    // One name goes in for each object, even an empty one when there is no key path, so that a
    // name's position is also its object's position in m_objects. Skipping an object here would
    // shift all lookups after it.
    QStringList names;
    names.reserve(m_objects.size());
    for (const QVariant &object : m_objects)
        names.append(m_keyPath ? m_keyPath(object) : QString());
    m_grouping.regroup(names);
    ++m_groupingCount;
}

void UIRankingBaseTableViewController::groupingTick()
{
    // Cleared first, so that a list handed over during the reload schedules a tick of its own.
    m_tickScheduled = false;
    applyPendingGrouping();
    // Without this test tableView() would load the view just to refresh it. The strip is built in
    // viewDidLoad in that case.
    if (!isViewLoaded())
        return;
    tableView()->reloadData();
    rebuildSectionIndex();
}

const RankingIndexGrouping &UIRankingBaseTableViewController::grouping() const
{
    applyPendingGrouping();
    return m_grouping;
}

QVariant UIRankingBaseTableViewController::objectAtIndexPath(const IndexPath &indexPath) const
{
    // A section and row first become a position in m_objects: if the grouping answers 3, the
    // object is m_objects[3]. No position gives an invalid QVariant.
    const std::optional<int> index = grouping().nameIndexAt(indexPath.section, indexPath.row);
    return index ? m_objects.value(*index) : QVariant();
}

QVariantList UIRankingBaseTableViewController::objectsMatching(const QString &text) const
{
    QVariantList found;
    for (const int index : grouping().filter(text))
        found.append(m_objects.value(index));
    return found;
}

bool UIRankingBaseTableViewController::isOwnTable(const TableView *tableView) const
{
    // The loaded test comes first because tableView() would otherwise load the view from a mere
    // question. The cast is needed as tableView() is not const.
    return isViewLoaded() && tableView == const_cast<UIRankingBaseTableViewController *>(this)->tableView();
}

int UIRankingBaseTableViewController::numberOfSectionsInTableView(TableView *tableView)
{
    return isOwnTable(tableView) ? grouping().sectionCount() : 1;
}

int UIRankingBaseTableViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    return isOwnTable(tableView) ? grouping().rowCount(section) : 0;
}

QString UIRankingBaseTableViewController::titleForHeaderInSection(TableView *tableView, int section)
{
    return isOwnTable(tableView) ? grouping().letterIndexArr().value(section) : QString();
}

double UIRankingBaseTableViewController::heightForHeaderInSection(TableView *tableView, int)
{
    return isOwnTable(tableView) ? kSectionHeaderHeight : 0;
}

QStringList UIRankingBaseTableViewController::sectionIndexTitlesForTableView(TableView *tableView)
{
    return isOwnTable(tableView) ? grouping().letterIndexArr() : QStringList();
}

void UIRankingBaseTableViewController::viewDidLoad()
{
    // The strip is a child of the view and not of the table, so it stays in place while the rows
    // scroll.
    UIBaseTableViewController::viewDidLoad();
    // The strip has no background of its own: the rows show through it.
    auto *strip = new QWidget(view());
    strip->setObjectName(QStringLiteral("rankingSectionIndex"));
    strip->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_sectionIndex = strip;
    // A list given before the load had its tick pass without building the strip, so it is built
    // here from whatever is grouped or pending.
    rebuildSectionIndex();
}

void UIRankingBaseTableViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    layOutSectionIndex();
}

void UIRankingBaseTableViewController::rebuildSectionIndex()
{
    if (!m_sectionIndex)
        return;
    QLayout *layout = m_sectionIndex->layout();
    // Taking an item out of a layout hands it to the caller and leaves its widget alive, so both
    // are deleted.
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QStringList titles = sectionIndexTitlesForTableView(tableView());
    const QString ink = Palette::color(PaletteRole::TextBlack).name();
    for (int section = 0; section < titles.size(); ++section) {
        auto *button = new QPushButton(titles.at(section), m_sectionIndex);
        button->setFlat(true);
        button->setFixedSize(int(kSectionIndexWidth), 16);
        // Chained arg calls fill the lowest marker first: the font size goes to %1 and the ink to
        // %2, although %2 stands earlier in the text.
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;color:%2;font-size:%1;}").arg(KitStyle::cssFontSize(FontRole::Footnote)).arg(ink));
        // The hook runs before the jump. If it hands over a new list, the strip is rebuilt only at
        // the tick, so the button outlives its click, and scrollToSection checks the section
        // against the new groups.
        QObject::connect(button, &QPushButton::clicked, this, [this, section, title = titles.at(section)] {
            sectionIndexTitleTapped(title);
            scrollToSection(section);
        });
        layout->addWidget(button);
    }
    // Sections of 4, 2 and 5 rows make 11: a minimum of 11 shows the strip, 12 hides it.
    int rows = 0;
    for (int section = 0; section < grouping().sectionCount(); ++section)
        rows += grouping().rowCount(section);
    m_sectionIndex->setVisible(!titles.isEmpty() && rows >= m_indexMinimumRows);
    layOutSectionIndex();
}

void UIRankingBaseTableViewController::setSectionIndexMinimumDisplayRowCount(int rows)
{
    m_indexMinimumRows = rows;
    rebuildSectionIndex();
}

void UIRankingBaseTableViewController::layOutSectionIndex()
{
    if (!m_sectionIndex || !isViewLoaded())
        return;
    // Centred on the right edge. With 26 initials of 16 the strip is 416 high: in a view 640 high
    // it starts at 112, and in one 400 high the result of -8 is raised to 0.
    const QRect bounds = view()->rect();
    const int height = m_sectionIndex->sizeHint().height();
    m_sectionIndex->setGeometry(bounds.width() - int(kSectionIndexWidth), std::max(0, (bounds.height() - height) / 2),
                                int(kSectionIndexWidth), height);
    m_sectionIndex->raise();
}

void UIRankingBaseTableViewController::scrollToSection(int section)
{
    if (section < 0 || section >= grouping().sectionCount())
        return;
    tableView()->scrollToRowAtIndexPath({section, 0}, TableView::ScrollPosition::Top, false);
}
