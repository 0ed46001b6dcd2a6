/*
 * Builds three rows in two sections from the stored settings and writes the user's choices back to
 * them. A tap on an arrow row opens a ChoiceViewController that carries the row's index path; the
 * path comes back in didSelectedAtIndex and tells which arrow setting to write. An arrow type is a
 * plain index into arrowIds, so the pictures offered, the stored number and the row's picture
 * agree only while that order is kept.
 */
#include "Settings/Screens/ArrowSettingViewController.h"

#include "Controls/Cells/AKSwitchCellData.h"
#include "Controls/Icons/Icons.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"

#include <QPointer>

using platform::IndexPath;
using platform::TableView;

namespace {
using platform::keytext::text;

// The arrows offered for the default (moving false) or the moving arrow, in the order the
// setting's type numbers count them.
QList<IconId> arrowIds(bool moving)
{
    if (moving)
        return {IconId::UserFreeMoving, IconId::UserMoving, IconId::UserMovingOther};
    return {IconId::UserFreeStill, IconId::UserStill, IconId::UserStillOther};
}

QImage arrowPicture(IconId id)
{
    return Icons::image(id, 60, Icons::defaultRole(id), 1);
}

// At most 50 points on the shorter side, kept in proportion.
QImage limited(const QImage &image)
{
    // An image of 60 by 90 has its width as the shorter side and becomes 50 by 75; one of 40 by 90
    // is returned unchanged, so nothing is ever enlarged.
    if (image.isNull() || std::min(image.width(), image.height()) <= 50)
        return image;
    return image.width() <= image.height() ? image.scaledToWidth(50, Qt::SmoothTransformation)
                                           : image.scaledToHeight(50, Qt::SmoothTransformation);
}
} // namespace

ArrowSettingViewController::ArrowSettingViewController(QObject *parent)
    : CellDataTableViewController(parent)
{
    setStyle(TableView::Style::Grouped);
}

ArrowSettingViewController::~ArrowSettingViewController()
{
    // The id is still 0 when the view was never loaded, and then there is no observer to remove.
    if (m_settingObserver)
        SettingManager::defaultManager().removeObserver(m_settingObserver);
}

QImage ArrowSettingViewController::arrowImage(bool moving, qint64 type)
{
    const QList<IconId> ids = arrowIds(moving);
    // The stored number may lie outside the list; QList::at needs a valid index, so such a type
    // gives a null image.
    if (type < 0 || type >= ids.size())
        return {};
    return arrowPicture(ids.at(type));
}

void ArrowSettingViewController::setArrowImage(AKDetailImageCellData &row, bool moving, qint64 type)
{
    row.detailImage = limited(arrowImage(moving, type));
    // A null picture gets a size of 0 by 0, so the row reserves no room for it.
    row.detailImageViewSize = row.detailImage.isNull() ? QSizeF(0, 0) : QSizeF(row.detailImage.size());
}

void ArrowSettingViewController::viewDidLoad()
{
    CellDataTableViewController::viewDidLoad();
    // The rows must exist before the observer is added, because its callback dereferences
    // m_movingSwitch.
    setupCellData();
    QPointer<ArrowSettingViewController> self(this);
    // The moving-arrow row follows the switch, also when another screen changes it.
    m_settingObserver = SettingManager::defaultManager().addObserver(
        QStringLiteral("ismovingMode"),
        [self](const QVariant &, const QVariant &) {
            if (!self)
                return;
            self->m_movingSwitch->on = SettingManager::defaultManager().ismovingMode();
            self->tableView()->reloadData();
        },
        this);
    tableView()->reloadData();
}

void ArrowSettingViewController::setupCellData()
{
    const SettingManager &settings = SettingManager::defaultManager();
    QPointer<ArrowSettingViewController> self(this);
    m_defaultRow = AKTableViewCellData::cellDataWithTitle<AKDetailImageCellData>(
        text("默认箭头"), text("箭头方向为手机正常平放后头部所指方向"), 3, 1);
    m_defaultRow->height = 60;
    setArrowImage(*m_defaultRow, false, settings.defaultArrowType());
    m_defaultRow->selectedBlock = [self](TableView *, const IndexPath &indexPath) {
        if (self)
            self->pushChoice(false, indexPath);
    };
    m_movingSwitch = AKTableViewCellData::cellDataWithTitle<AKSwitchCellData>(text("运动时切换为运动模式箭头开关"),
                                                                                  QString(), 0, 0);
    m_movingSwitch->height = 60;
    // Read once here; later changes of the setting reach the row through the observer.
    m_movingSwitch->on = settings.ismovingMode();
    // Only the setting is written here. The observer then reloads the table, which shows or hides
    // the moving-arrow row.
    m_movingSwitch->valueChangedBlock = [](AKSwitchCellData &row) { SettingManager::defaultManager().setIsmovingMode(row.on); };
    m_movingRow = AKTableViewCellData::cellDataWithTitle<AKDetailImageCellData>(
        text("运动模式箭头"), text("箭头方向为运动方向，低速下可能不准"), 3, 1);
    m_movingRow->height = 60;
    setArrowImage(*m_movingRow, true, settings.movingArrowType());
    m_movingRow->selectedBlock = [self](TableView *, const IndexPath &indexPath) {
        if (self)
            self->pushChoice(true, indexPath);
    };
    // These positions are relied on elsewhere: didSelectedAtIndex knows the default arrow as
    // section 0, row 0 and the moving arrow as section 1, row 1.
    cellDataArray = {{m_defaultRow}, {m_movingSwitch, m_movingRow}};
}

int ArrowSettingViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    // cellDataArray holds both rows of section 1 all the time. The moving-arrow row comes last, so
    // a count of 1 hides it while the switch keeps row 0.
    if (section == 1)
        return SettingManager::defaultManager().ismovingMode() ? 2 : 1;
    return CellDataTableViewController::numberOfRowsInSection(tableView, section);
}

void ArrowSettingViewController::pushChoice(bool moving, const IndexPath &indexPath)
{
    auto *choice = new ChoiceViewController;
    QList<QImage> images;
    for (const IconId id : arrowIds(moving))
        images.append(arrowPicture(id));
    choice->setImageItems(images);
    const SettingManager &settings = SettingManager::defaultManager();
    // A negative stored type would turn into a huge number as quint64, so -1 selects index 0
    // instead.
    choice->setSelectedIndex(quint64(std::max<qint64>(0, moving ? settings.movingArrowType() : settings.defaultArrowType())));
    // Handed back with the choice, as the choice screen itself doesn't know which arrow it is
    // picking.
    choice->setIndexPath(indexPath);
    choice->setDelegate(this);
    choice->setTitle(text(moving ? "运动模式箭头" : "默认箭头"));
    // With no navigation controller to take the new screen, it is deleted here rather than leaked.
    if (navigationController())
        navigationController()->pushViewController(choice, true);
    else
        delete choice;
}

void ArrowSettingViewController::didSelectedAtIndex(ChoiceViewController *screen, quint64 index,
                                                    const std::optional<IndexPath> &indexPath)
{
    // One choice is taken from each screen; with the delegate cleared it has nobody to report
    // another one to.
    screen->setDelegate(nullptr);
    if (!indexPath)
        return;
    SettingManager &settings = SettingManager::defaultManager();
    // Picking the third picture of the moving list arrives as index 2 with section 1, row 1: it
    // stores moving type 2 and redraws that row alone. Another path changes nothing.
    if (*indexPath == IndexPath{0, 0}) {
        settings.setDefaultArrowType(qint64(index));
        setArrowImage(*m_defaultRow, false, qint64(index));
    } else if (*indexPath == IndexPath{1, 1}) {
        settings.setMovingArrowType(qint64(index));
        setArrowImage(*m_movingRow, true, qint64(index));
    } else {
        return;
    }
    tableView()->reloadRowsAtIndexPaths({*indexPath});
}
