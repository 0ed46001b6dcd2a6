/*
 * Shows a grouped table of track export formats and hands the tapped one, together with the track,
 * to ShareRoutes. viewDidLoad builds the table and makes this screen its data source and delegate;
 * the table then asks back for sections, rows, cells and footers. Titles and formats are both
 * derived from section and row, but in separate places, so the order in items(), the index in the
 * cell method and the choice in the tap handler must change together.
 */
#include "Tracks/Screens/Export/ShareTrackFileViewController.h"

#include "Platform/Foundation/Localization.h"
#include "Share/ShareRoutes.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace platform;

namespace {
const QString kCellIdentifier = QStringLiteral("cellIdentifier");
} // namespace

ShareTrackFileViewController::ShareTrackFileViewController(QObject *parent) : ViewController(parent) {}

ShareTrackFileViewController::~ShareTrackFileViewController()
{
    // The table holds plain pointers back to this screen, so they are cleared before the screen's
    // own part is gone. The pointer is null if the view never loaded.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

QStringList ShareTrackFileViewController::items()
{
    // The titles are translated on the first call and then kept, so later calls return the same
    // list.
    if (m_items.isEmpty()) {
        for (const char *title : {"KML格式(轨迹)", "KML格式(路径)", "GPX格式", "KMZ格式"})
            m_items.append(KRLocalizedString(QString::fromUtf8(title)));
    }
    return m_items;
}

void ShareTrackFileViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("导出轨迹文件")));
    m_tableView = new TableView(TableView::Style::Grouped, view());
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    m_tableView->reloadData();
}

int ShareTrackFileViewController::numberOfSectionsInTableView(TableView *)
{
    return 3;
}

int ShareTrackFileViewController::numberOfRowsInSection(TableView *, int section)
{
    return section == 0 ? 2 : 1;
}

TableViewCell *ShareTrackFileViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = new TableViewCell(TableViewCell::Style::Default, kCellIdentifier);
    // Maps section and row to the flat title list: section 0 gives its row, 0 or 1, section 1
    // gives 2 and section 2 gives 3.
    const int index = indexPath.section == 0 ? indexPath.row : indexPath.section + 1;
    cell->textLabel()->setText(items().value(index));
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

QString ShareTrackFileViewController::titleForFooterInSection(TableView *, int section)
{
    if (section == 0)
        return KRLocalizedString(QStringLiteral("轨迹格式包含的信息更丰富,但部分第三方软件不兼容;路径格式仅包含经纬度和高度信息,兼容性更高"));
    if (section == 2)
        return KRLocalizedString(QStringLiteral(
            "KMZ格式可直接将标注点附件一起打包到kmz文件中，所以会包含更丰富的信息，但是文件体积会更大。并且只能打包本地已经存在的附件，自动忽略云端附件。"));
    return {};
}

double ShareTrackFileViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return 44;
}

void ShareTrackFileViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    using Kind = ShareRoutes::TrackShareKind;
    // Must follow the order of items(): section 0 row 1, for example, shows title 1 and exports
    // PathKml.
    const Kind kind = indexPath.section == 0 ? (indexPath.row == 0 ? Kind::Kml : Kind::PathKml)
                      : indexPath.section == 1 ? Kind::Gpx
                                               : Kind::Kmz;
    ShareRoutes::shared().shareTrack(this, m_trackData, kind);
}
