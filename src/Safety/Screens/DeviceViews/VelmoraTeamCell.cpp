/*
 * Draws one row of the hand-microphone table and keeps it in line with the link, the location and
 * the stored settings. A refresh sets the kind, hides all the controls and shows those the kind
 * needs; later signals and notices update the row according to that kind. The automatic-sending
 * row is the involved one: its switch is usable only while the link is connected and the location
 * known, and losing either also clears the stored setting. Choosing a device in the list leaves a
 * pending request, which turns sending on when the link comes up.
 */
#include "Safety/Screens/DeviceViews/VelmoraTeamCell.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/Window.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Safety/Services/Bluetooth/BlueToothService.h"
#include "Safety/Screens/DeviceViews/DeviceViewsStyle.h"
#include "Safety/Services/Traffic/AprsMessageManager.h"

#include <QLabel>
#include <QResizeEvent>

namespace {

using platform::keytext::text;

} // namespace

// Shows the message over whichever window is key, so callers need no view of their own; without a
// key window the message is dropped.
void device_views::showKeyWindowMessage(const QString &message)
{
    if (QWidget *window = platform::Window::keyWindow())
        ViewProgress::showMessage(window, message);
}

// ---- the row

VelmoraTeamCell::VelmoraTeamCell(QWidget *parent) : platform::TableViewCell(Style::Default, kIdentifier, parent)
{
    setStyleSheet(QStringLiteral("background: white;"));
    initCell();
}

VelmoraTeamCell::~VelmoraTeamCell()
{
    m_observers.unobserveForAllNotifications();
    QObject::disconnect(m_stateConnection);
}

// The controls are created once and start hidden, since the kind is not known until the first
// refresh. The subscriptions also last for the cell's whole life, so each handler checks the
// current kind or title before touching the row.
void VelmoraTeamCell::initCell()
{
    m_switch = new platform::Switch(contentView());
    m_switch->setObjectName(QStringLiteral("velmoraSwitch"));
    connect(m_switch, &platform::Switch::valueChanged, this, &VelmoraTeamCell::switchValueChange);
    m_deviceLabel = new QLabel(contentView());
    m_deviceLabel->setObjectName(QStringLiteral("velmoraDeviceLabel"));
    m_deviceLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_deviceLabel->setFont(KitStyle::font(FontRole::Body));
    m_deviceLabel->setStyleSheet(QStringLiteral("color: %1;").arg(device_views::greyText().name()));
    m_timeLabel = new QLabel(contentView());
    m_timeLabel->setObjectName(QStringLiteral("velmoraTimeLabel"));
    m_timeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_switch->hide();
    m_deviceLabel->hide();
    m_timeLabel->hide();

    // The notice handlers hold the cell weakly, so one that runs after the cell is gone does
    // nothing.
    QPointer<VelmoraTeamCell> self(this);
    m_observers.observeForNotification(device_views::kHandConnectBlueToothNote, nullptr, [self](const void *) {
        if (self)
            self->handConnectBlueTooth();
    });
    m_observers.observeForNotification(kKRDidLocationServiceStatuChangedNote, nullptr, [self](const void *) {
        if (self && self->m_type == kAutoSend)
            self->applySendingRule();
    });
    // A failed attempt withdraws the pending request; otherwise a later, unrelated connection
    // would turn sending on.
    m_observers.observeForNotification(kPeripheralConnectionFailedNote, nullptr, [self](const void *) {
        if (self)
            self->m_enableOnConnect = false;
    });
    m_stateConnection = connect(&APRScommunication::sharedInstance(), &APRScommunication::channelStateChanged, this, [this](qint8 state) {
        // Runs before the rule below: it may store automatic sending as on, and applySendingRule()
        // then reads that setting back into the switch.
        if (state == APRScommunication::kChannelConnected)
            linkConnected();
        if (m_type == kAutoSend)
            applySendingRule();
        else if (m_type == kDevice)
            refreshDeviceLabel();
    });
}

bool VelmoraTeamCell::canSendPosition()
{
    return APRScommunication::sharedInstance().channelState() == APRScommunication::kChannelConnected
           && KRLocationService::sharedService().status() == device_views::kLocated;
}

// 30 gives "30秒" and 300 gives "5分钟". Other values are rounded to whole minutes, so 45 would read
// "1分钟".
QString VelmoraTeamCell::intervalText(quint64 seconds)
{
    if (seconds == 30)
        return text("%d秒").replace(QStringLiteral("%d"), QString::number(seconds));
    return text("%.0f分钟").replace(QStringLiteral("%.0f"), QString::number(double(seconds) / 60.0, 'f', 0));
}

// Cells are reused for rows of other kinds, so everything a former kind may have shown is reset
// before the switch statement. A kind without a case shows only its title.
void VelmoraTeamCell::refreshCellWithCellType(int type, const QString &title)
{
    m_type = type;
    textLabel()->setText(title);
    m_switch->hide();
    m_deviceLabel->hide();
    m_timeLabel->hide();
    setAccessoryType(AccessoryType::None);
    setSelectionStyle(SelectionStyle::Default);
    SettingManager &settings = SettingManager::defaultManager();
    switch (type) {
    case kPlain:
        setAccessoryType(AccessoryType::DisclosureIndicator);
        break;
    case kDevice:
        setAccessoryType(AccessoryType::DisclosureIndicator);
        m_deviceLabel->show();
        refreshDeviceLabel();
        break;
    case kAutoSend:
        setSelectionStyle(SelectionStyle::None);
        m_switch->show();
        applySendingRule();
        break;
    case kFoward:
        setSelectionStyle(SelectionStyle::None);
        m_switch->show();
        m_switch->setEnabled(true);
        m_switch->setOn(settings.fowardTeamPos());
        break;
    case kSendInterval:
        m_timeLabel->show();
        m_timeLabel->setText(intervalText(settings.sendTimeInterval()));
        break;
    case kFowardInterval:
        m_timeLabel->show();
        // Forwarding intervals have no case for seconds, unlike intervalText(); 600 reads "10分钟".
        m_timeLabel->setText(text("%.0f分钟").replace(QStringLiteral("%.0f"),
                                                      QString::number(double(settings.fowardTimeInterval()) / 60.0, 'f', 0)));
        break;
    default:
        break;
    }
    layoutViews();
}

// Refreshing the row can write a setting: when sending is impossible, the stored choice is cleared
// along with the switch. When link and location return, the switch becomes usable but stays off,
// until the user turns it on or a pending request does.
void VelmoraTeamCell::applySendingRule()
{
    if (canSendPosition()) {
        m_switch->setEnabled(true);
        m_switch->setOn(SettingManager::defaultManager().autoSendPos());
        return;
    }
    m_switch->setOn(false);
    m_switch->setEnabled(false);
    SettingManager::defaultManager().setAutoSendPos(false);
}

// The device name counts only while the link is connected; a name left from an earlier connection
// still shows as "未连接设备".
void VelmoraTeamCell::refreshDeviceLabel()
{
    const APRScommunication &link = APRScommunication::sharedInstance();
    const QString name = link.remoteDeviceName();
    m_deviceLabel->setText(!name.isEmpty() && link.channelState() == APRScommunication::kChannelConnected ? name
                                                                                                          : text("未连接设备"));
}

// The row is recognised by its title, so this text must stay the same as the one the table gives
// its automatic-sending row.
void VelmoraTeamCell::handConnectBlueTooth()
{
    if (textLabel()->text() != text("自动发送位置"))
        return;
    // Sending goes on once the chosen device is connected, not before: until then the traffic
    // manager would have nothing to send through.
    m_enableOnConnect = true;
}

// Carries out the pending request. It is used up even when the location is not known yet, so a
// later fix does not turn sending on by itself.
void VelmoraTeamCell::linkConnected()
{
    if (!m_enableOnConnect || m_type != kAutoSend)
        return;
    m_enableOnConnect = false;
    if (KRLocationService::sharedService().status() != device_views::kLocated)
        return;
    SettingManager::defaultManager().setAutoSendPos(true);
    m_switch->setEnabled(true);
    m_switch->setOn(true);
}

// Forwarding is stored without conditions, while automatic sending needs link and location.
// Settings are written before the notice is posted, so observers already read the new value;
// turning off posts nothing.
void VelmoraTeamCell::switchValueChange(bool on)
{
    SettingManager &settings = SettingManager::defaultManager();
    if (m_type == kFoward) {
        settings.setFowardTeamPos(on);
        if (on)
            platform::NotificationCenter::defaultCenter().post(kFowardSendPosNote);
        return;
    }
    if (m_type != kAutoSend)
        return;
    if (canSendPosition()) {
        settings.setAutoSendPos(on);
        if (on)
            platform::NotificationCenter::defaultCenter().post(kAutoSendPositionNote);
        return;
    }
    // Sending is not possible: the switch goes back, the setting is left alone, and the message
    // names the missing link first, then the location.
    m_switch->setOn(false);
    const bool connected = APRScommunication::sharedInstance().channelState() == APRScommunication::kChannelConnected;
    device_views::showKeyWindowMessage(connected ? text("系统定位失败，无法发送位置信息") : text("请先连接蓝牙设备"));
}

void VelmoraTeamCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    layoutViews();
}

// In a row 320 wide and 50 high, the switch is centred at x 280, the device label spans 160 to 280
// and so leaves room for the disclosure arrow, and the time label spans 240 to 300. The max()
// keeps the device label's width from going negative in a row narrower than 80.
void VelmoraTeamCell::layoutViews()
{
    const int w = width();
    const int h = height();
    m_switch->move(w - 40 - m_switch->width() / 2, (h - m_switch->height()) / 2);
    m_deviceLabel->setGeometry(w / 2, (h - 30) / 2, std::max(0, w / 2 - 40), 30);
    m_timeLabel->setGeometry(w - 80, (h - 30) / 2, 60, 30);
    m_switch->raise();
    m_deviceLabel->raise();
    m_timeLabel->raise();
}

