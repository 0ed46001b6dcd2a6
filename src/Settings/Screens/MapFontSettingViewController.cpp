/*
 * Lists the map sources that have a tile URL template and opens the tile size screen for the one
 * tapped. The list is filtered once from the source manager and then serves the row count, the
 * cells and the selection, so a row number means the same source in all three. Sources added to
 * the manager later do not appear in a screen that has already built its list.
 */
#include "Settings/Screens/MapFontSettingViewController.h"

#include "Controls/Style/Palette.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Platform/UI/NavigationController.h"
#include "Settings/Screens/MapFontSettingDetailViewController.h"

#include <QLabel>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

MapFontSettingViewController::MapFontSettingViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(TableView::Style::Grouped);
}

void MapFontSettingViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
}

QList<KRMapSourcePtr> MapFontSettingViewController::mapSources()
{
    // The optional tells a list not yet built from one that was built and came out empty, so an
    // empty result is not filtered again.
    if (!m_mapSources) {
        // Only online tiles are drawn at a chosen size; a source without a URL template has
        // nothing to enlarge.
        QList<KRMapSourcePtr> sources;
        for (const KRMapSourcePtr &source : KRMapSourceManager::defaultManager().allMapSources())
            if (source && !source->tileUrlTemplate().isEmpty())
                sources.append(source);
        m_mapSources = sources;
    }
    return *m_mapSources;
}

int MapFontSettingViewController::numberOfRowsInSection(TableView *, int)
{
    return int(mapSources().size());
}

TableViewCell *MapFontSettingViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    static const QString identifier = QStringLiteral("cellIdentifier");
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Subtitle, identifier);
    // value() yields a null pointer for a row outside the list, and the cell then shows empty
    // texts.
    const KRMapSourcePtr source = mapSources().value(indexPath.row);
    // A reused cell still carries another row's content, so both texts are set even when there is
    // no source.
    cell->textLabel()->setText(source ? source->name() : QString());
    cell->textLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::NavigationBar)));
    cell->detailTextLabel()->setText(source ? source->sourceDescription() : QString());
    cell->detailTextLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::IconInkDark)));
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

void MapFontSettingViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const QList<KRMapSourcePtr> sources = mapSources();
    // Checked before the detail screen is created, since without a navigation controller nothing
    // would take it over.
    if (indexPath.row < 0 || indexPath.row >= sources.size() || !navigationController())
        return;
    navigationController()->pushViewController(new MapFontSettingDetailViewController(sources.at(indexPath.row)), true);
}
