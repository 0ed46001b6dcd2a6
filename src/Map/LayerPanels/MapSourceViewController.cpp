/*
 * Lists the selectable map sources and lets the user switch, add and delete them. Rows come from
 * m_sources, a copy of the list that reloadSources refreshes after each addition or deletion. The
 * tick is not stored here: each cell compares its source with the one in the shared KRMapViewData,
 * so a selection needs only a table reload. Changes to the list go through KRMapSourceManager and
 * are saved straight away.
 */
#include "Map/LayerPanels/MapSourceViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Data/KRMapViewData.h"
#include "Map/Sources/KRMapSourceManager.h"
#include "Map/View/KRMapView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/TableViewCell.h"

#include <QLabel>
#include <QLineEdit>
#include <QUrl>

namespace {
const QString kCellId = QStringLiteral("MapSourceCell");

// Compares by uuid, so a different object describing the same built-in source still counts as
// built in.
bool isBuiltIn(const QString &uuid)
{
    for (const KRMapSourcePtr &source : KRMapSourceManager::builtInMapSources())
        if (source->uuid() == uuid)
            return true;
    return false;
}
} // namespace

MapSourceViewController::MapSourceViewController(QObject *parent) : platform::ViewController(parent) {}

MapSourceViewController::~MapSourceViewController()
{
    // The table holds this object in both roles, so both are cleared before the controller goes
    // away.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void MapSourceViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setRowHeight(50);
    m_tableView->registerClass(kCellId, [] {
        return new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, kCellId);
    });
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("添加")), platform::BarButtonItem::Style::Plain,
        [this](platform::BarButtonItem *) { addSourceTapped(); }, navigationItem()));
    // Comes last, so that the reload finds the table and its data source in place.
    reloadSources();
}

void MapSourceViewController::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

void MapSourceViewController::reloadSources()
{
    // Row numbers index this list, so an index obtained before a reload may point to another
    // source afterwards.
    m_sources = KRMapView::selectableMapSources();
    if (m_tableView)
        m_tableView->reloadData();
}

void MapSourceViewController::selectSourceAtIndex(int index)
{
    if (index < 0 || index >= m_sources.size())
        return;
    const KRMapSourcePtr &source = m_sources.at(index);
    // The choice goes to two places: the setting records the uuid as the default, and the shared
    // map data receives the source itself. Both must change together, or the recorded default and
    // the source in use would differ.
    SettingManager::defaultManager().setDefaultMapSourceId(source->uuid());
    KRMapViewData::sharedInstance().setMapSource(source);
    // Redraws all rows, since the tick has to leave the old row as well as appear on the new one.
    if (m_tableView)
        m_tableView->reloadData();
}

bool MapSourceViewController::canDeleteSourceAtIndex(int index) const
{
    // Checks the range first, so m_sources.at is reached only with a valid index. Both the swipe
    // permission and the deletion itself rely on this test.
    return index >= 0 && index < m_sources.size() && !isBuiltIn(m_sources.at(index)->uuid());
}

void MapSourceViewController::deleteSourceAtIndex(int index)
{
    if (!canDeleteSourceAtIndex(index))
        return;
    // Held by value, so the source stays alive after the manager has removed it and its uuid can
    // still be compared below.
    const KRMapSourcePtr source = m_sources.at(index);
    const KRMapSourcePtr common = KRMapViewData::sharedInstance().mapSource();
    KRMapSourceManager &manager = KRMapSourceManager::defaultManager();
    manager.removeMapSourceWithId(source->uuid());
    // Removal and saving are separate steps; the list is saved before the maps are moved to
    // another source.
    manager.save();
    // The maps never keep showing a source that is gone.
    if (common && common->uuid() == source->uuid()) {
        if (KRMapSourcePtr fallback = manager.getMapSourceWithId(KRMapSourceManager::kDefaultMapSourceId)) {
            // The fallback is applied as in selectSourceAtIndex: the default setting first, then
            // the shared map data.
            SettingManager::defaultManager().setDefaultMapSourceId(fallback->uuid());
            KRMapViewData::sharedInstance().setMapSource(fallback);
        }
    }
    // Runs whether or not the deleted source was in use, as the row has to go in both cases.
    reloadSources();
}

QString MapSourceViewController::addSource(const QString &name, const QString &tileTemplate)
{
    // Trimmed before the checks, so a name made only of spaces counts as empty and stray blanks
    // around a pasted address do no harm.
    const QString trimmedName = name.trimmed();
    const QString address = tileTemplate.trimmed();
    if (trimmedName.isEmpty())
        return KRLocalizedString(QStringLiteral("请输入图源名称"));
    const QUrl url(address);
    // The host is tested separately because an address can have a proper scheme and still name no
    // server.
    const bool web = url.isValid() && (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https"))
                     && !url.host().isEmpty();
    // All three marks are required, in any order and position. A template with {z} and {x} but no
    // {y} is refused, since it could not tell the tiles of one column apart.
    const bool hasTile = address.contains(QStringLiteral("{x}")) && address.contains(QStringLiteral("{y}"))
                         && address.contains(QStringLiteral("{z}"));
    if (!web || !hasTile)
        return KRLocalizedString(QStringLiteral("图源地址无效"));
    auto source = std::make_shared<KRMapSource>();
    source->setName(trimmedName);
    // The trimmed text is stored, not the parsed QUrl, which serves only for the check.
    source->setTileUrlTemplate(address);
    KRMapSourceManager &manager = KRMapSourceManager::defaultManager();
    manager.addOrUpdateMapSource(source);
    manager.save();
    reloadSources();
    // An empty string means success. The new source is listed but not selected, so the maps stay
    // on their current one.
    return {};
}

void MapSourceViewController::addSourceTapped()
{
    auto *alert = new platform::AlertController(KRLocalizedString(QStringLiteral("添加图源")), QString(),
                                                platform::AlertController::Style::Alert);
    // The order of the two fields matters: the confirm handler reads the name from position 0 and
    // the address from position 1.
    alert->addTextFieldWithConfigurationHandler(
        [](QLineEdit *field) { field->setPlaceholderText(KRLocalizedString(QStringLiteral("图源名称"))); });
    alert->addTextFieldWithConfigurationHandler(
        [](QLineEdit *field) { field->setPlaceholderText(QStringLiteral("https://…/{z}/{x}/{y}.png")); });
    alert->addAction({KRLocalizedString(QStringLiteral("取消")), platform::AlertAction::Style::Cancel, {}});
    // A QPointer turns null when the alert is destroyed, so the handler can detect that instead of
    // using a dangling pointer.
    QPointer<platform::AlertController> weakAlert(alert);
    alert->addAction({KRLocalizedString(QStringLiteral("确定")), platform::AlertAction::Style::Default,
                      [this, weakAlert](const platform::AlertAction &) {
                          if (!weakAlert || weakAlert->textFields().size() < 2)
                              return;
                          const QString error = addSource(weakAlert->textFields().at(0)->text(),
                                                          weakAlert->textFields().at(1)->text());
                          if (!error.isEmpty())
                              ViewProgress::showMessage(view(), error);
                      }});
    // Shown only after both fields and both actions have been added.
    presentViewController(alert, true);
}

int MapSourceViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_sources.size());
}

platform::TableViewCell *MapSourceViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                         const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellId);
    const KRMapSourcePtr &source = m_sources.at(indexPath.row);
    const KRMapSourcePtr common = KRMapViewData::sharedInstance().mapSource();
    cell->textLabel()->setText(source->name());
    cell->detailTextLabel()->setText(KRMapSource::nameOfCoordinateSystem(source->coordinateSystem()));
    // With no common source, no row is ticked. Both states are set because a reused cell may still
    // carry a tick.
    cell->setAccessoryType(common && common->uuid() == source->uuid()
                               ? platform::TableViewCell::AccessoryType::Checkmark
                               : platform::TableViewCell::AccessoryType::None);
    return cell;
}

bool MapSourceViewController::canEditRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    // Built-in sources can't be edited, so they offer no deletion.
    return canDeleteSourceAtIndex(indexPath.row);
}

void MapSourceViewController::commitEditingStyle(platform::TableView *, platform::TableViewCell::EditingStyle style,
                                                 const platform::IndexPath &indexPath)
{
    // Other editing styles are ignored. deleteSourceAtIndex checks the index again, so this path
    // needs no test of its own.
    if (style == platform::TableViewCell::EditingStyle::Delete)
        deleteSourceAtIndex(indexPath.row);
}

void MapSourceViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                      const platform::IndexPath &indexPath)
{
    // The highlight is cleared first, and the reload that follows the selection then moves the
    // tick.
    tableView->deselectRowAtIndexPath(indexPath, false);
    selectSourceAtIndex(indexPath.row);
}
