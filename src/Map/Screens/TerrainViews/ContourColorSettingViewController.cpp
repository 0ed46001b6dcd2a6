/*
 * Builds a one-section table of map sources, each row showing the source's name and a swatch of
 * one of its two colours. The mode picks the colour in three places that have to agree: filling a
 * cell, titling the picker and storing the result. Tapping a row hands the source's uuid and the
 * mode to a new picker, with this controller as its delegate. The picked colour comes back with
 * that uuid, is written to the matching source and shows after a reload.
 */
#include "Map/Screens/TerrainViews/ContourColorSettingViewController.h"

#include "Controls/Style/Palette.h"
#include "Platform/UI/TableView.h"
#include "Map/Screens/OfflineViews/OfflineTexts.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"

#include <QLabel>

namespace {
const QString kCellId = QStringLiteral("contourcolorcell");
}

ContourColorSettingViewController::ContourColorSettingViewController(QObject *parent) : platform::ViewController(parent) {}

ContourColorSettingViewController::~ContourColorSettingViewController()
{
    // The table was given this controller as data source and delegate, so both are cleared before
    // the controller goes. The QPointer reads null if the table was destroyed earlier or never
    // built.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

QString ContourColorSettingViewController::displayName(const KRMapSource &source)
{
    // Just this one localized name is shortened; other sources show their name unchanged.
    if (source.name() == KRLocalizedString(QStringLiteral("OpenCycleMap（等高线地图）")))
        return QStringLiteral("OpenCycleMap");
    return source.name();
}

void ContourColorSettingViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    // Read once. Rows index this list, so its order must stay as it was when the table last
    // loaded.
    m_mapSourceArr = KRMapSourceManager::defaultManager().allMapSources();
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->registerClass(kCellId, [] {
        auto *cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kCellId);
        auto *swatch = new QWidget(cell->contentView());
        // The cell is reused for many rows, so the swatch is made once here and found again by
        // this object name.
        swatch->setObjectName(QStringLiteral("swatch%1").arg(kSwatchTag));
        swatch->setAutoFillBackground(true);
        return cell;
    });
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
}

void ContourColorSettingViewController::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

platform::TableViewCell *ContourColorSettingViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                  const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellId);
    const KRMapSourcePtr &source = m_mapSourceArr.at(indexPath.row);
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->textLabel()->setText(displayName(*source));
    cell->textLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::Brand)));
    auto *swatch = cell->contentView()->findChild<QWidget *>(QStringLiteral("swatch%1").arg(kSwatchTag));
    // Mode 0 means the contour colour; any other value falls to the road network.
    const std::optional<QColor> colour = m_contourOrRoadNet == 0 ? source->contourHighLightColor() : source->trackNetColor();
    // In a view 390 wide the swatch spans x 300 to 360, leaving 30 on the right beside the
    // disclosure arrow. Its 20 height at y 15 centres it in the 50 high row.
    swatch->setGeometry(view()->width() - 90, 15, 60, 20);
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, colour.value_or(Qt::transparent));
    swatch->setPalette(palette);
    // A reused cell may have been hidden for a source without a colour, so visibility is set both
    // ways.
    swatch->setVisible(colour.has_value());
    swatch->raise();
    return cell;
}

void ContourColorSettingViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const KRMapSourcePtr &source = m_mapSourceArr.at(indexPath.row);
    auto *picker = new ContourColorPickerViewController;
    picker->setUuid(source->uuid());
    picker->setTitle(OfflineTexts::format(m_contourOrRoadNet == 0 ? QStringLiteral("等高线颜色（%@）") : QStringLiteral("路网颜色（%@）"),
                                          {source->name()}));
    picker->setContourOrRoadNet(m_contourOrRoadNet);
    picker->setDelegate(this);
    // The picker has no parent, so without a navigation controller to take it, it is deleted here.
    if (navigationController())
        navigationController()->pushViewController(picker, true);
    else
        delete picker;
}

void ContourColorSettingViewController::contourColorPickerViewControllerDidSelColor(const QColor &color, const QString &uuid)
{
    // No break after a match: if several sources share the uuid, all of them take the colour.
    for (const KRMapSourcePtr &source : m_mapSourceArr) {
        if (source->uuid() != uuid)
            continue;
        if (m_contourOrRoadNet == 0)
            source->setContourHighLightColor(color);
        else
            source->setTrackNetColor(color);
    }
    if (m_tableView)
        m_tableView->reloadData();
}
