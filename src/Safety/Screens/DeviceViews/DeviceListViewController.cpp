/*
 * Shows the connected Bluetooth device in section 0 and the detected ones in section 1, and
 * connects or disconnects a tapped one through an action sheet. It keeps no device list: rows and
 * headers are read from BlueToothService whenever the table asks, so a service event ends in a
 * reload once the view is loaded. startScan() asks for a search, and peripheralEventHandle() turns
 * the service's notifications into the banner, the failure message and the empty view. A tap
 * remembers the device, the sheet's answer goes to actOnPeripheral(), and m_connectingPeripheral
 * marks the row with the spinner until an event clears it.
 */
#include "Safety/Screens/DeviceViews/DeviceListViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ProgressButton.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/Device/BluetoothCentral.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Safety/Services/Bluetooth/BlueToothService.h"
#include "Safety/Screens/DeviceViews/DeviceViewsStyle.h"
#include "Safety/Services/Traffic/AprsMessageManager.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>

namespace {

using platform::keytext::text;

} // namespace

DeviceListViewController::DeviceListViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
    // Both services are started on construction, before viewDidLoad() asks for the first scan.
    APRScommunication::sharedInstance().startService();
    AprsMessageManager::sharedInstance().startService();
    setTitle(text("设备"));
}

DeviceListViewController::~DeviceListViewController()
{
    // Takes back the observer that viewDidLoad() registers under this object.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void DeviceListViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    // The closures below may be called after the screen is gone; the QPointer is null by then and
    // they do nothing.
    QPointer<DeviceListViewController> self(this);
    navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
        text("返回"), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->dismissViewController(true);
        },
        this));
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("搜索"), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->startScan();
        },
        this));
    tableView()->setSeparatorStyle(platform::TableView::SeparatorStyle::SingleLine);
    tableView()->setSeparatorColor(device_views::separator());
    view()->setStyleSheet(QStringLiteral("background: %1;").arg(device_views::listBackground().name()));
    tableView()->setTableFooterView(new QWidget);
    // The observer has to be in place before startScan(): the search banner of a new scan is put
    // up by the start notification, not by startScan() itself.
    BlueToothService::sharedInstance().addEventObservers(this, [self](const platform::Notification &note) {
        if (self)
            self->peripheralEventHandle(note);
    });
    startScan();
}

void DeviceListViewController::startScan()
{
    BlueToothService &service = BlueToothService::sharedInstance();
    // A scan that is already running was announced earlier, perhaps before this screen was
    // listening, so the banner is put up directly.
    if (service.isScaning()) {
        setInSearching();
        return;
    }
    // The refusal is remembered so that the power-on notification can try the scan again. Each new
    // attempt overwrites it.
    m_scanRefused = !service.scanPeripheralsWithDuration(kScanSeconds);
    if (m_scanRefused)
        showEmptyView();
}

// Shows the banner above the rows in its searching state. It is built once and put back for later
// scans, so it may arrive here showing the "nothing found" title or detached from the table.
void DeviceListViewController::setInSearching()
{
    if (!m_headerView) {
        auto *banner = new ProgressButton;
        banner->setObjectName(QStringLiteral("deviceSearchBanner"));
        banner->resize(view()->width(), 44);
        banner->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(device_views::listBackground().name()));
        // This title is stored for the progress state; the one for an empty result goes under
        // state 0 when a scan ends without devices.
        banner->setTitle(text("正在搜索蓝牙设备..."), ProgressButton::kProgressState);
        QFont font = banner->font();
        font.setPixelSize(KitStyle::fontSize(FontRole::Text));
        banner->setFont(font);
        banner->setTitleColor(device_views::greyText(), 0);
        m_headerView = banner;
    }
    if (tableView()->tableHeaderView() != m_headerView)
        tableView()->setTableHeaderView(m_headerView);
    m_headerView->setInProgress(true);
}

// Handles the service's notifications in one place: first the empty view goes, then the branch for
// the event updates the screen's own state, and last the table is reloaded. The reload has to come
// after the branches, because the rows read m_connectingPeripheral for their spinner.
void DeviceListViewController::peripheralEventHandle(const platform::Notification &note)
{
    // Hidden up front for every event; the power-off branch and a scan that is refused again bring
    // it back.
    hideEmptyView();
    const QString &name = note.name;
    if (name == kDidStartScanForPeripheralsNote) {
        if (isViewLoaded())
            setInSearching();
    } else if (name == kDidFinishPeripheralScanNote) {
        BlueToothService &service = BlueToothService::sharedInstance();
        // With a device to show, the banner has done its work and is removed. With none, it stays
        // as the line that tells the result.
        if (!service.detectedPeripherals().isEmpty() || service.connectedPeripheral()) {
            if (m_headerView && tableView()->tableHeaderView() == m_headerView)
                tableView()->setTableHeaderView(nullptr);
        } else if (m_headerView) {
            m_headerView->setTitle(text("未搜索到设备"), 0);
            m_headerView->setInProgress(false);
        }
    } else if (name == kPeripheralConnectedNote || name == kPeripheralDisconnectedNote) {
        // Cleared before the reload below, so the redrawn rows stop their spinner.
        m_connectingPeripheral = nullptr;
    } else if (name == kPeripheralConnectionFailedNote) {
        m_connectingPeripheral = nullptr;
        ViewControllerProgress::showMessage(this, text("连接失败"), 2.0);
    } else if (name == kBluetoothDidPoweredOffNote) {
        m_connectingPeripheral = nullptr;
        showEmptyView();
    } else if (name == kBluetoothDidPoweredOnNote && m_scanRefused && isViewLoaded()) {
        // The central learns its power state only after it is made: a scan refused while the
        // state was unknown runs once it is known, instead of leaving an empty list.
        startScan();
    }
    if (isViewLoaded())
        tableView()->reloadData();
}

// The single mapping from a table position to a device; section 0 holds at most one row.
// QList::value() gives null for a row outside the list, which can happen when the list has shrunk
// since the table was drawn, so callers have to check the result.
platform::BluetoothPeripheral *DeviceListViewController::periperalAtIndexPath(const platform::IndexPath &indexPath) const
{
    BlueToothService &service = BlueToothService::sharedInstance();
    if (indexPath.section == 0)
        return indexPath.row == 0 ? service.connectedPeripheral() : nullptr;
    return service.detectedPeripherals().value(indexPath.row);
}

// The reverse of periperalAtIndexPath(): finds the row by comparing pointers, with the connected
// device first. A null result can be handed on to showProgressOnCell(), which ignores it.
platform::TableViewCell *DeviceListViewController::cellForPeripheral(const platform::BluetoothPeripheral *peripheral) const
{
    if (!peripheral || !isViewLoaded())
        return nullptr;
    BlueToothService &service = BlueToothService::sharedInstance();
    // The const_cast is there because this const method needs the table from a non-const accessor.
    auto *table = const_cast<DeviceListViewController *>(this)->tableView();
    if (service.connectedPeripheral() == peripheral)
        return table->cellForRowAtIndexPath({0, 0});
    const auto detected = service.detectedPeripherals();
    for (int row = 0; row < detected.size(); ++row)
        if (detected.at(row) == peripheral)
            return table->cellForRowAtIndexPath({1, row});
    return nullptr;
}

// Starts or stops the spinner of a row. The spinner is a child of the cell marked with a tag, so a
// reused cell is found to have one already and does not collect a second.
void DeviceListViewController::showProgressOnCell(platform::TableViewCell *cell, bool progress)
{
    if (!cell)
        return;
    platform::ActivityIndicatorView *indicator = nullptr;
    for (auto *child : cell->findChildren<platform::ActivityIndicatorView *>())
        if (child->property("tag").toInt() == kIndicatorTag)
            indicator = child;
    if (!indicator) {
        // Stopping a spinner that was never made needs no work, so plain rows stay without one.
        if (!progress)
            return;
        indicator = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, cell);
        indicator->setProperty("tag", kIndicatorTag);
        indicator->resize(28, 28);
    }
    // Left edge 32 points from the table's right edge, centre 5 points below the row's middle.
    const int width = isViewLoaded() ? tableView()->width() : cell->width();
    // The 14 is half of the indicator's height of 28. In a table 320 wide with a row 44 high it
    // lands at x 288 and y 22 + 5 - 14 = 13.
    indicator->move(width - 32, cell->height() / 2 + 5 - 14);
    indicator->raise();
    if (progress)
        indicator->startAnimating();
    else
        indicator->stopAnimating();
    indicator->setVisible(progress);
}

// The counts have to match what periperalAtIndexPath() can resolve, or rows without a name would
// appear.
int DeviceListViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    BlueToothService &service = BlueToothService::sharedInstance();
    if (section == 0)
        return service.connectedPeripheral() ? 1 : 0;
    return int(service.detectedPeripherals().size());
}

platform::TableViewCell *DeviceListViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                         const platform::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        // Only what is the same for every device is set here; a reused cell skips this block.
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Subtitle, kCellIdentifier);
        cell->setStyleSheet(QStringLiteral("background: white;"));
        cell->textLabel()->setStyleSheet(QStringLiteral("color: black;"));
        cell->detailTextLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(device_views::lightGreyText().name()));
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    // From here on everything depends on the device and is set on each pass, empty texts included,
    // so nothing is left over from the row the cell served before.
    platform::BluetoothPeripheral *peripheral = periperalAtIndexPath(indexPath);
    const bool connected = peripheral && peripheral == BlueToothService::sharedInstance().connectedPeripheral();
    cell->textLabel()->setText(peripheral ? peripheral->name() : QString());
    cell->detailTextLabel()->setText(peripheral ? peripheral->identifier() : QString());
    cell->imageView()->setImage(
        Icons::imageForName(connected ? QStringLiteral("icon_bluetooth_active") : QStringLiteral("icon_bluetooth_gray"), 30));
    // Called with false as well: a reused cell may still carry the running spinner of another
    // device.
    showProgressOnCell(cell, peripheral && peripheral == m_connectingPeripheral);
    return cell;
}

QString DeviceListViewController::titleForHeaderInSection(platform::TableView *, int section)
{
    BlueToothService &service = BlueToothService::sharedInstance();
    if (section == 0)
        return service.connectedPeripheral() ? text("已连接") : QString();
    return service.detectedPeripherals().isEmpty() ? QString() : text("可连接");
}

// Only the header between two filled sections gets real room. With one connected and three
// detected devices section 1 has 33; with none connected both sections have next to nothing,
// although titleForHeaderInSection() still returns a text for the detected ones.
double DeviceListViewController::heightForHeaderInSection(platform::TableView *, int section)
{
    BlueToothService &service = BlueToothService::sharedInstance();
    if (section == 1 && service.connectedPeripheral() && !service.detectedPeripherals().isEmpty())
        return 33;
    return 0.00001;
}

void DeviceListViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    platform::BluetoothPeripheral *peripheral = periperalAtIndexPath(indexPath);
    // The device may have left the list between drawing and tap; then no sheet opens.
    if (!peripheral)
        return;
    // Kept in a member because the sheet answers later, when the row may already show another
    // device.
    m_actingPeripheral = peripheral;
    m_actingCell = tableView->cellForRowAtIndexPath(indexPath);
    // The state at the moment of the tap fixes both the button's text and the tag, so the action
    // carried out is the one the user read, even if the state changes while the sheet is open. Any
    // state but Disconnected offers to disconnect.
    const bool disconnected = peripheral->state() == platform::PeripheralState::Disconnected;
    const int tag = disconnected ? kConnectSheetTag : kDisconnectSheetTag;
    auto *sheet = new platform::AlertController(text("操作"), QString(), platform::AlertController::Style::ActionSheet);
    sheet->setObjectName(QStringLiteral("deviceActionSheet"));
    sheet->setProperty("tag", tag);
    QPointer<DeviceListViewController> self(this);
    sheet->addAction({text("取消"), platform::AlertAction::Style::Cancel, [self](const platform::AlertAction &) {
                          if (self && self->isViewLoaded())
                              self->tableView()->reloadData();
                      }});
    sheet->addAction({disconnected ? text("连接") : text("断开"), platform::AlertAction::Style::Destructive,
                      [self, tag](const platform::AlertAction &) {
                          if (self)
                              self->actOnPeripheral(tag);
                      }});
    presentViewController(sheet, true);
}

// Carries out the sheet's choice on the device remembered by the tap. Without a remembered device
// only the reload is left to do.
void DeviceListViewController::actOnPeripheral(int sheetTag)
{
    BlueToothService &service = BlueToothService::sharedInstance();
    if (m_actingPeripheral) {
        if (sheetTag == kDisconnectSheetTag) {
            service.disconnectPeripheral(m_actingPeripheral);
            // The service then no longer reconnects it when it is found.
            BlueToothService::removePerpheralFromAutoConnectList(m_actingPeripheral);
        } else if (sheetTag == kConnectSheetTag) {
            platform::BluetoothPeripheral *peripheral = m_actingPeripheral;
            service.connectToPeripheral(peripheral);
            // The spinner is shown at once on the row, and this member makes the reload below, and
            // later ones, draw it again until an event reports the outcome.
            m_connectingPeripheral = peripheral;
            showProgressOnCell(cellForPeripheral(peripheral), true);
            // Posted just for a connection the user chose here, after the request has gone to the
            // service.
            platform::NotificationCenter::defaultCenter().post(device_views::kHandConnectBlueToothNote);
        }
    }
    if (isViewLoaded())
        tableView()->reloadData();
}

bool DeviceListViewController::isEmptyViewShown() const
{
    // isHidden() reads the view's own flag, so the answer stays true while the screen itself is
    // not on display; isVisible() would also depend on the parents.
    return m_emptyView && !m_emptyView->isHidden();
}

// Covers the table with the Bluetooth hint, after a refused scan as well as after power-off. The
// view is built on first use and afterwards only hidden and shown. Before the screen's view is
// loaded the call does nothing.
void DeviceListViewController::showEmptyView()
{
    if (!isViewLoaded())
        return;
    if (!m_emptyView) {
        m_emptyView = EmptyDataSetView::showInView(tableView(), Icons::imageForName(QStringLiteral("icon_bluetooth"), 80),
                                                   text("您的蓝牙尚未打开，无法查找周边的设备"));
        m_emptyView->setObjectName(QStringLiteral("bluetoothOffView"));
        QFont titleFont = m_emptyView->titleLabel()->font();
        titleFont.setPixelSize(KitStyle::fontSize(FontRole::Headline));
        m_emptyView->titleLabel()->setFont(titleFont);
        QPointer<DeviceListViewController> self(this);
        QPushButton *open = m_emptyView->showActionButton(QStringLiteral("openBluetoothButton"), text("打开蓝牙"), [self] {
            if (self)
                self->emptyViewTapped();
        });
        QFont openFont = open->font();
        openFont.setPixelSize(KitStyle::fontSize(FontRole::Prompt));
        open->setFont(openFont);
        open->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(device_views::brandGreen().name()));
    }
    // Fitted on every showing, as the table may have changed size since the last one.
    m_emptyView->resize(tableView()->size());
    m_emptyView->show();
    m_emptyView->raise();
}

void DeviceListViewController::hideEmptyView()
{
    if (m_emptyView)
        m_emptyView->hide();
}

// The hint stays up after the tap; it goes with the next service event, such as the one for
// power-on.
void DeviceListViewController::emptyViewTapped()
{
    // The desktop's Bluetooth settings where they are known; otherwise the user is told where to go.
    if (!platform::BluetoothCentral::openSystemSettings())
        ViewControllerProgress::showMessage(this, text("请到系统设置中打开蓝牙"));
}
