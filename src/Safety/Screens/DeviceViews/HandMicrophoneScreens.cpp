/*
 * Runs three small screens: the choice of a sending or forwarding interval, the resending of
 * earlier positions, and the renaming of the device. Intervals go from a tapped row through a
 * constant table into the settings, and a notice follows. A resend turns the row into a time
 * window, fetches the packets sent in it, passes the positions to the radio link and reports the
 * outcome as a message. A rename either shows the error it gets back at once or waits a fixed time
 * under a loading indicator before closing.
 */
#include "Safety/Screens/DeviceViews/HandMicrophoneScreens.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Safety/Services/Aprs/APRScommunication.h"
#include "Safety/Services/Aprs/VelmoraTeamDataManager.h"
#include "Safety/Screens/DeviceViews/DeviceViewsStyle.h"

#include <QEvent>
#include <QLineEdit>

#include <array>

namespace {

using platform::keytext::text;

struct IntervalChoice
{
    const char *text;
    quint64 seconds;
};

// The order is the row order on screen, and both lookups go by position, so the text and seconds
// of an entry must agree: "2分钟" is 2 * 60 = 120. No entry may use 0 seconds, because 0 means that
// there is no such row.
constexpr std::array<IntervalChoice, 7> kAutoSendChoices{{
    {"30秒", 30}, {"1分钟", 60}, {"2分钟", 120}, {"3分钟", 180}, {"5分钟", 300}, {"8分钟", 480}, {"10分钟", 600},
}};
constexpr std::array<IntervalChoice, 4> kFowardChoices{{
    {"5分钟", 300}, {"10分钟", 600}, {"20分钟", 1200}, {"30分钟", 1800},
}};

// The sign is tested before the cast, since a negative row would become a huge index. With the
// seven automatic choices, row 3 gives 180, while rows -1 and 7 give 0.
template <std::size_t N>
quint64 secondsOfRow(const std::array<IntervalChoice, N> &choices, int row)
{
    return row >= 0 && std::size_t(row) < N ? choices[std::size_t(row)].seconds : 0;
}

// The first match wins. 300 seconds is row 4 among the automatic choices but row 0 among the
// forwarding ones, so the caller must pick the table that fits the kind; 45 is in neither and
// gives 0.
template <std::size_t N>
int rowOfSeconds(const std::array<IntervalChoice, N> &choices, quint64 seconds)
{
    for (std::size_t row = 0; row < N; ++row)
        if (choices[row].seconds == seconds)
            return int(row);
    return 0;
}

// In the same order as windowForRow: row 1 names 15 to 30 minutes back. If kRowCount grows without
// new texts here, the added entries are null pointers.
constexpr std::array<const char *, CompleSendViewController::kRowCount> kResendTexts{
    "补发前15分钟的位置", "补发前15到30分钟的位置", "补发前30到45分钟的位置", "补发前45到60分钟的位置"};

} // namespace

// ---- interval choice

SendTimeIntervalViewController::SendTimeIntervalViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

QStringList SendTimeIntervalViewController::rowTextsForType(int type)
{
    QStringList rows;
    // A type other than kFoward counts as automatic sending. The other methods test the type the
    // same way, which keeps texts and seconds in step.
    if (type == kFoward)
        for (const auto &choice : kFowardChoices)
            rows << text(choice.text);
    else
        for (const auto &choice : kAutoSendChoices)
            rows << text(choice.text);
    return rows;
}

quint64 SendTimeIntervalViewController::getTimeIntervalForAutoSendWith(int row)
{
    return secondsOfRow(kAutoSendChoices, row);
}

quint64 SendTimeIntervalViewController::getTimeIntervalForFowardWith(int row)
{
    return secondsOfRow(kFowardChoices, row);
}

int SendTimeIntervalViewController::selectedCellIndexForAutoSend(quint64 seconds)
{
    return rowOfSeconds(kAutoSendChoices, seconds);
}

int SendTimeIntervalViewController::selectedCellIndexForFoward(quint64 seconds)
{
    return rowOfSeconds(kFowardChoices, seconds);
}

void SendTimeIntervalViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    SettingManager &settings = SettingManager::defaultManager();
    // Read once, when the view loads, so the type has to be set before that.
    m_currentSelSec = m_type == kFoward ? settings.fowardTimeInterval() : settings.sendTimeInterval();
    // Rows supplied beforehand are kept. They must follow the order of the choice table, because a
    // tap is turned into seconds by row number alone.
    if (m_dataArray.isEmpty())
        m_dataArray = rowTextsForType(m_type);
    tableView()->reloadData();
}

platform::TableViewCell *SendTimeIntervalViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                               const platform::IndexPath &indexPath)
{
    auto *cell = tableView->dequeueReusableCellWithIdentifier(kIdentifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kIdentifier);
    cell->textLabel()->setText(m_dataArray.value(indexPath.row));
    const int selected = m_type == kFoward ? selectedCellIndexForFoward(m_currentSelSec)
                                           : selectedCellIndexForAutoSend(m_currentSelSec);
    // Both cases are set, since a reused cell may still carry the check mark of its former row.
    cell->setAccessoryType(indexPath.row == selected ? platform::TableViewCell::AccessoryType::Checkmark
                                                     : platform::TableViewCell::AccessoryType::None);
    return cell;
}

void SendTimeIntervalViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const quint64 seconds = m_type == kFoward ? getTimeIntervalForFowardWith(indexPath.row)
                                              : getTimeIntervalForAutoSendWith(indexPath.row);
    // A row beyond the choice table stores nothing, sends no notice and leaves the screen open.
    if (seconds == 0)
        return;
    m_currentSelSec = seconds;
    SettingManager &settings = SettingManager::defaultManager();
    if (m_type == kFoward)
        settings.setFowardTimeInterval(seconds);
    else
        settings.setSendTimeInterval(seconds);
    if (navigationController())
        navigationController()->popViewController(true);
    // Posted after the setting is stored, so an observer that reads the interval on this notice
    // gets the new value.
    platform::NotificationCenter::defaultCenter().post(device_views::kRefreshSendTimeIntervalNote);
}

// ---- resend

CompleSendViewController::CompleSendViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

void CompleSendViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    tableView()->reloadData();
}

QString CompleSendViewController::getShowTextWith(int row)
{
    return row >= 0 && row < kRowCount ? text(kResendTexts[std::size_t(row)]) : QString();
}

// Row 0 ends at now, and each further row lies 900 seconds earlier. At 12:00, row 1 runs from
// 11:30 to 11:45; neighbouring windows share their border instant.
QPair<QDateTime, QDateTime> CompleSendViewController::windowForRow(int row, const QDateTime &now)
{
    return {now.addSecs(-kWindowSeconds * (row + 1)), now.addSecs(-kWindowSeconds * row)};
}

// Counts the positions found and those the link accepted, then picks the message from the two
// numbers. With five positions and two accepted, the success text is returned.
QString CompleSendViewController::resendRow(int row, const QDateTime &now)
{
    const auto [from, to] = windowForRow(row, now);
    const QList<AprsDataPtr> sent = VelmoraTeamDataManager::getAprsSendTimeFromDate(from, to);
    int positions = 0;
    int taken = 0;
    for (const AprsDataPtr &packet : sent) {
        // Null entries and packets of other types are neither resent nor counted.
        if (!packet || packet->aprsType() != AprsData::kPosition)
            continue;
        ++positions;
        taken += APRScommunication::sharedInstance().sendAprsData(*packet) ? 1 : 0;
    }
    // Tested first, because with no positions the accepted count is 0 too and the text about
    // connecting a device would appear instead.
    if (positions == 0)
        return text("此时段没有可以补发的数据");
    // Success only for what the link took: with no device nothing went out.
    if (taken == 0)
        return text("补发失败，请先连接蓝牙设备");
    return text("成功%@").replace(QStringLiteral("%@"), getShowTextWith(row));
}

platform::TableViewCell *CompleSendViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                         const platform::IndexPath &indexPath)
{
    static const QString identifier = QStringLiteral("cell");
    auto *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, identifier);
    cell->textLabel()->setText(getShowTextWith(indexPath.row));
    return cell;
}

void CompleSendViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The clock is read once, so both ends of the window are measured from the same instant.
    device_views::showKeyWindowMessage(resendRow(indexPath.row, platform::Clock::now()));
}

// ---- rename

ChangeHandWheatNameViewController::ChangeHandWheatNameViewController(QObject *parent) : platform::ViewController(parent)
{
}

void ChangeHandWheatNameViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    view()->setStyleSheet(QStringLiteral("background: white;"));
    auto *field = new QLineEdit(view());
    field->setObjectName(QStringLiteral("handMicNameField"));
    field->setPlaceholderText(text("请输入新的手麦名称"));
    // Leaves 10 pixels on each side: a view 375 wide gets a field of 355. eventFilter repeats
    // these numbers on resize, so change both together.
    field->setGeometry(10, 84, view()->width() - 20, 50);
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 5px; padding: 0 8px; }")
                             .arg(device_views::separator().name()));
    m_nameField = field;
    // Installed once the field exists; from here on, presses and size changes of the view pass
    // through eventFilter.
    view()->installEventFilter(this);
    QPointer<ChangeHandWheatNameViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("保存"), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->saveName();
        },
        this));
}

bool ChangeHandWheatNameViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: what is watched may be on its way out, when reading a guard is undefined.
    const QEvent::Type type = event->type();
    // A press on the bare view takes the focus from the field. The event is still handed on below,
    // so the view handles it as usual.
    if ((type == QEvent::MouseButtonPress || type == QEvent::Resize) && watched == view() && m_nameField) {
        if (type == QEvent::MouseButtonPress)
            m_nameField->clearFocus();
        else
            m_nameField->setGeometry(10, 84, view()->width() - 20, 50);
    }
    return platform::ViewController::eventFilter(watched, event);
}

void ChangeHandWheatNameViewController::saveName()
{
    if (!m_nameField)
        return;
    const std::optional<QString> error = APRScommunication::sharedInstance().setDeviceName(m_nameField->text());
    // A returned text means the name was refused. It is shown and the screen stays open, so the
    // user can correct the name and save again.
    if (error) {
        ViewControllerProgress::showMessage(this, *error);
        return;
    }
    ViewControllerProgress::startLoading(this);
    QPointer<ChangeHandWheatNameViewController> self(this);
    // Closes after 0.5 + 6.0 = 6.5 seconds. The wait goes by time alone, not by an answer from the
    // device.
    platform::RunLoop::main().schedule(
        kFirstDelay + kRenameWait,
        [self] {
            // The screen can be gone before the delay ends, and then there is nothing left to
            // close.
            if (!self)
                return;
            ViewControllerProgress::stopLoading(self);
            if (self->navigationController())
                self->navigationController()->popViewController(true);
        },
        platform::RunLoopMode::Default, this);
}
