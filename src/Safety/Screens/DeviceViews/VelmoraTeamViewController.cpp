/*
 * Builds the hand-microphone table from a list of row records, each with a title, a cell kind and
 * an optional function that makes the next screen. Tapping a row first passes the checks tied to
 * certain titles and then calls that function, so screens are created only when needed. Link state
 * and device name changes reload just the device row, while a changed interval rebuilds and
 * reloads the whole table. The footer below holds a notice and a button to the shop page. Closing
 * the screen may also stop the radio link.
 */
#include "Safety/Screens/DeviceViews/VelmoraTeamViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Network/ServerEnvironment.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Safety/Screens/DeviceViews/DeviceListViewController.h"
#include "Safety/Screens/DeviceViews/DeviceViewsStyle.h"
#include "Safety/Screens/DeviceViews/HandMicrophoneScreens.h"
#include "Safety/Screens/DeviceViews/VelmoraTeamCell.h"

#include <QLabel>
#include <QPushButton>

namespace {

using platform::keytext::text;

} // namespace

// ---- the screen

VelmoraTeamViewController::VelmoraTeamViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
    setHidesBottomBarWhenPushed(true);
}

VelmoraTeamViewController::~VelmoraTeamViewController()
{
    // Observers and connections go first, so that state changes caused by stopping the service no
    // longer reach a screen being destroyed.
    m_observers.unobserveForAllNotifications();
    QObject::disconnect(m_stateConnection);
    QObject::disconnect(m_nameConnection);
    // The traffic manager keeps running; the link only while a device is remembered.
    if (!APRScommunication::shouldKeepAlive())
        APRScommunication::sharedInstance().stopService();
}

void VelmoraTeamViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(text("驰峦手麦"));
    insetBelowTranslucentNavigationBar();
    // The rows must exist before the reload at the end, and before a link signal asks for the
    // device row.
    refreshDataArray();
    setFootView();
    APRScommunication &link = APRScommunication::sharedInstance();
    // The device label depends on both the state and the name, and either can change alone, so
    // both signals reload the row.
    m_stateConnection = connect(&link, &APRScommunication::channelStateChanged, this, [this] { reloadDeviceRow(); });
    m_nameConnection = connect(&link, &APRScommunication::remoteDeviceNameChanged, this, [this] { reloadDeviceRow(); });
    QPointer<VelmoraTeamViewController> self(this);
    m_observers.observeForNotification(device_views::kRefreshSendTimeIntervalNote, nullptr, [self](const void *) {
        if (self)
            self->refreshTimeInterval();
    });
    tableView()->reloadData();
}

// Replaces all the rows and returns a reference to the member, not a copy, so a caller sees later
// rebuilds too. The titles double as keys: the selection code and the automatic-sending cell
// compare against them.
const QList<QList<VelmoraTeamRow>> &VelmoraTeamViewController::refreshDataArray()
{
    QPointer<VelmoraTeamViewController> self(this);
    // Presents the device list in its own navigation controller and returns null, which tells the
    // selection code that nothing is left to push. The weak pointer covers a call after the screen
    // is gone.
    auto connectDevice = [self]() -> platform::ViewController * {
        if (!self)
            return nullptr;
        auto *navigation = new platform::NavigationController(new DeviceListViewController);
        self->presentViewController(navigation, true);
        return nullptr;
    };
    // Turns an interval kind into a row function. The kind is captured by value, so both interval
    // rows share this code and each opens its own list of choices.
    auto interval = [](int kind) {
        return [kind]() -> platform::ViewController * {
            auto *choice = new SendTimeIntervalViewController;
            choice->setType(kind);
            choice->setDataArray(SendTimeIntervalViewController::rowTextsForType(kind));
            return choice;
        };
    };
    // Each inner list is a section. The device row has to stay first, because reloadDeviceRow()
    // addresses it as section 0, row 0. The rows with an empty function are worked by their
    // switch.
    m_dataArray = {
        {{text("连接设备"), VelmoraTeamCell::kDevice, connectDevice}},
        {{text("自动发送位置"), VelmoraTeamCell::kAutoSend, {}},
         {text("自动发送间隔"), VelmoraTeamCell::kSendInterval, interval(SendTimeIntervalViewController::kAutoSend)}},
        {{text("转发队友位置"), VelmoraTeamCell::kFoward, {}},
         {text("转发时间间隔"), VelmoraTeamCell::kFowardInterval, interval(SendTimeIntervalViewController::kFoward)}},
        {{text("补发"), VelmoraTeamCell::kPlain, [] { return static_cast<platform::ViewController *>(new CompleSendViewController); }}},
        {{text("修改手麦名称"), VelmoraTeamCell::kPlain,
          [] { return static_cast<platform::ViewController *>(new ChangeHandWheatNameViewController); }}},
    };
    return m_dataArray;
}

void VelmoraTeamViewController::setFootView()
{
    const int width = view()->width();
    auto *foot = new QWidget;
    foot->setObjectName(QStringLiteral("velmoraFootView"));
    foot->resize(width, 120);
    auto *notice = new QLabel(foot);
    notice->setObjectName(QStringLiteral("velmoraNotice"));
    notice->setGeometry(20, 0, width - 40, 60);
    notice->setFont(KitStyle::font(FontRole::Body));
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    notice->setText(text("本功能需要与驰峦智能手麦配合使用，还没有驰峦手麦？快去购买吧！") + text("使用中有疑问，欢迎加入官方交流群咨询。"));
    auto *buy = new QPushButton(text("点击购买"), foot);
    buy->setObjectName(QStringLiteral("velmoraBuyButton"));
    buy->setGeometry(20, 70, width - 40, 40);
    buy->setStyleSheet(QStringLiteral("background: %1; color: white; border: none; border-radius: 4px;").arg(device_views::brandGreen().name()));
    QPointer<VelmoraTeamViewController> self(this);
    // The button belongs to the footer and not to this object, hence the weak pointer; using this
    // as context also ends the connection with the screen.
    connect(buy, &QPushButton::clicked, this, [self] {
        if (self)
            self->clickBuy();
    });
    // These are QPointers and turn null when the footer is deleted, which layoutFootView() checks
    // before using them.
    m_footView = foot;
    m_buyButton = buy;
    m_notice = notice;
    tableView()->setTableFooterView(foot);
}

// The width the footer was built with may not be the final one, so it is fitted again after each
// layout pass.
void VelmoraTeamViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    layoutFootView();
}

// Does nothing until setFootView() has run, since a layout pass may come earlier. At a table width
// of 375 the notice and the button are 335 wide; the button ends at 110, inside the footer's
// height of 120.
void VelmoraTeamViewController::layoutFootView()
{
    if (!m_footView || !m_notice || !m_buyButton)
        return;
    const int width = tableView()->width();
    m_footView->resize(width, 120);
    m_notice->setGeometry(20, 0, width - 40, 60);
    m_buyButton->setGeometry(20, 70, width - 40, 40);
}

// Without a navigation controller to push onto, the page is presented inside a new one of its own.
void VelmoraTeamViewController::clickBuy()
{
    auto *page = new QWebViewController(ServerEnvironment::webBaseUrl() + QStringLiteral("store/mall.htm"), true);
    page->setTitle(text("维克萨商城"));
    if (navigationController())
        navigationController()->pushViewController(page, true);
    else
        presentViewController(new platform::NavigationController(page), true);
}

// The rows hold no interval values; the cells read them from the settings when refreshed, so it is
// the reload that brings the new interval to the screen.
void VelmoraTeamViewController::refreshTimeInterval()
{
    refreshDataArray();
    if (isViewLoaded())
        tableView()->reloadData();
}

// Signals can arrive before the view exists, and then there is no row to reload.
void VelmoraTeamViewController::reloadDeviceRow()
{
    if (isViewLoaded())
        tableView()->reloadRowsAtIndexPaths({{0, 0}});
}

int VelmoraTeamViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    return int(m_dataArray.value(section).size());
}

platform::TableViewCell *VelmoraTeamViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                          const platform::IndexPath &indexPath)
{
    auto *cell = qobject_cast<VelmoraTeamCell *>(tableView->dequeueReusableCellWithIdentifier(VelmoraTeamCell::kIdentifier));
    if (!cell)
        cell = new VelmoraTeamCell;
    // A path outside the data gives a default row, with an empty title and kind 0, which is the
    // plain kind.
    const VelmoraTeamRow row = m_dataArray.value(indexPath.section).value(indexPath.row);
    cell->refreshCellWithCellType(row.cellType, row.title);
    return cell;
}

// Pushes the screen made by the row's function, unless a check on the title stops it first. Titles
// are compared through the same text lookup that built them, so the comparison holds in any
// language.
void VelmoraTeamViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const VelmoraTeamRow row = m_dataArray.value(indexPath.section).value(indexPath.row);
    const bool connected = APRScommunication::sharedInstance().channelState() == APRScommunication::kChannelConnected;
    // This row opens nothing; a tap explains why its switch cannot be used. The link is checked
    // before the location, and when both are in order the tap has no effect.
    if (row.title == text("自动发送位置")) {
        if (!connected) {
            device_views::showKeyWindowMessage(text("请先连接蓝牙设备"));
            return;
        }
        const quint32 status = KRLocationService::sharedService().status();
        if (status >= 2 && status <= 4)
            device_views::showKeyWindowMessage(text("系统定位失败，无法发送位置信息"));
        else if (status == device_views::kLocating)
            device_views::showKeyWindowMessage(text("正在定位，请稍后"));
        return;
    }
    // Renaming needs the connected device, so its screen is not even created without a link.
    if (row.title == text("修改手麦名称") && !connected) {
        ViewControllerProgress::showMessage(this, text("请先连接蓝牙设备"));
        return;
    }
    if (!row.cellBlock)
        return;
    // Null means the function has done its work itself, as the device row does.
    platform::ViewController *next = row.cellBlock();
    if (!next)
        return;
    // The row's title replaces the one the new screen may have set for itself, so row and screen
    // read the same.
    next->setTitle(row.title);
    next->setHidesBottomBarWhenPushed(true);
    if (navigationController())
        navigationController()->pushViewController(next, true);
}
