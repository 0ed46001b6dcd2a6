/*
 * Lists the types a point can be given, with a checkmark on the current one, and reports the type
 * that is tapped. setPointData builds the rows from the type configuration and looks up the
 * point's row; it works before or after the view has loaded, because the table is reloaded just
 * when it exists. The table then reads the rows through the data source methods. A tap moves the
 * checkmark, posts the type and pops the screen; the point itself is not changed here.
 */
#include "Points/Screens/Types/PointTypeSelectViewController.h"

#include "Controls/Screens/NavigationBarConfit.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Services/Types/TypeModelsManager.h"

#include <QLabel>

namespace {
const QString kCellId = QStringLiteral("cellIdentify");
const QString kInterestConfig = QStringLiteral("InterestConfig");
} // namespace

PointTypeSelectViewController::PointTypeSelectViewController(QObject *parent) : KorvaViewController(parent) {}

PointTypeSelectViewController::~PointTypeSelectViewController()
{
    // The table is a child of the view and may still be alive, so its pointers back to this object
    // are cleared before the object goes.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

// The rows are rebuilt from scratch on each call. With a null point they are still built, but no
// row is looked up and the index stays as it was.
void PointTypeSelectViewController::setPointData(const InterestPointDataPtr &point)
{
    m_pointData = point;
    m_items.clear();
    if (NSTypeModelListPtr models = TypeModelsManager::shareTypeModelsManager().modelsForPlistName(kInterestConfig)) {
        // The first entry stands for every type, which one point cannot have.
        for (qsizetype i = 1; i < models->size(); ++i) {
            const NSTypeModelPtr &model = models->at(i);
            // Rows run one behind the configuration: entry 1 becomes row 0. The lookup below
            // therefore compares menuId and not the position.
            m_items.append({model->menuId(), KRLocalizedString(model->title()), model->imageName()});
        }
    }
    for (qsizetype i = 0; point && i < m_items.size(); ++i) {
        if (qint64(m_items.at(i).menuId) == point->pointType()) {
            m_currentSelectedIndex = quint64(i);
            break;
        }
    }
    if (m_tableView)
        m_tableView->reloadData();
}

void PointTypeSelectViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    // Gives the new table its frame at once instead of waiting for the next layout pass.
    viewDidLayoutSubviews();
}

void PointTypeSelectViewController::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(NavigationBarConfit::contentRect(this));
}

int PointTypeSelectViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_items.size());
}

platform::TableViewCell *PointTypeSelectViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                               const platform::IndexPath &indexPath)
{
    // A reused cell still carries its former row, so image, title and accessory are all set again
    // below, including the None that clears an old checkmark.
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellId);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kCellId);
    const Item &item = m_items.at(indexPath.row);
    // The row's image view sizes by pixels: one pixel a point shows the type at 36 points.
    cell->imageView()->setImage(Icons::imageForName(item.imageName, 36, 1.0));
    cell->textLabel()->setText(item.title);
    cell->setAccessoryType(quint64(indexPath.row) == m_currentSelectedIndex ? platform::TableViewCell::AccessoryType::Checkmark
                                                                           : platform::TableViewCell::AccessoryType::None);
    return cell;
}

double PointTypeSelectViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return 60;
}

void PointTypeSelectViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // A row outside the list is deselected but chooses nothing, and the screen stays open.
    if (indexPath.row < 0 || indexPath.row >= m_items.size())
        return;
    m_currentSelectedIndex = quint64(indexPath.row);
    tableView->reloadData();
    // Sends the menuId, not the row number, and does so before the pop, while the screen is still
    // in place.
    platform::NotificationCenter::defaultCenter().post(HasSelectTypeNote{qint64(m_items.at(indexPath.row).menuId)});
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
