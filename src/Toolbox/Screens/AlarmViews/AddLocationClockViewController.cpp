/*
 * Shows a location alarm as a table of four rows and lets the user change, save or delete it.
 * Tapping a row opens a dialog or the position picker, or flips the ring-once flag; the result
 * goes into m_alarmData and that row is reloaded. A newly picked position also starts a reverse
 * geocoding request, whose reply fills in the place name later. saveAlarm and deleteAlarm are the
 * points where the alarm store is changed, and the screen closes only if the store reports
 * success.
 */
#include "Toolbox/Screens/AlarmViews/AddLocationClockViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Navigation/NavigationRoutes.h"
#include "Toolbox/Services/Alarm/AlarmUtility.h"
#include "Toolbox/Services/Alarm/KDLocationAlarmManager.h"
#include "Toolbox/Screens/AlarmViews/DistanceSliderAlertView.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace {
using platform::keytext::text;

// The position row's labels are placed for this height: 8 above, two lines of 20, and 8 below.
constexpr double kRowHeight = 56;
constexpr double kFooterHeight = 100;
const char *const kCoordinateLabelName = "alarmCoordinateLabel";
const char *const kAddressLabelName = "alarmAddressLabel";

// The position row: the coordinate above the address, both right-aligned beside the
// disclosure mark, placed whenever the row is laid out.
class PositionCell : public platform::TableViewCell
{
public:
    using platform::TableViewCell::TableViewCell;

    // The labels are looked up by name and skipped when absent, since the cell exists before
    // cellForRowAtIndexPath adds them. In a content view 320 wide the right edge is 290, so the
    // coordinate spans 90 to 290 and the address 70 to 290.
    void layoutSubviews() override
    {
        platform::TableViewCell::layoutSubviews();
        const int right = contentView()->width() - 30;
        if (auto *coordinate = contentView()->findChild<QLabel *>(QString::fromLatin1(kCoordinateLabelName)))
            coordinate->setGeometry(right - 200, 8, 200, 20);
        if (auto *address = contentView()->findChild<QLabel *>(QString::fromLatin1(kAddressLabelName)))
            address->setGeometry(right - 220, 28, 220, 20);
    }
};

// The point 0, 0 stands for "not set", so that one real place can't be used. A single zero is
// fine: latitude 0 with longitude 100 counts as a position.
bool hasPosition(const platform::LocationCoordinate2D &c)
{
    return c.isValid() && !(c.latitude == 0 && c.longitude == 0);
}

} // namespace

AddLocationClockViewController::AddLocationClockViewController(QObject *parent)
    : KorvaViewController(parent)
{
}

// The table and the search hold this object as data source and delegate, so both are detached
// before it goes. The table may already have been destroyed with its view, in which case the
// QPointer is null.
AddLocationClockViewController::~AddLocationClockViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
    if (m_geoSearch)
        m_geoSearch->setDelegate(nullptr);
}

// Call this before the view loads if the buttons are to match: viewDidLoad reads m_givenAlarm once
// to choose between the bar button and the footer. A later call only refreshes the rows.
void AddLocationClockViewController::setAlarmData(const AlarmClockDataPtr &alarm)
{
    // Edits stay on the copy until saved; the caller's alarm (a map's marker, say) is untouched.
    m_alarmData = alarm ? alarm->copy() : nullptr;
    m_givenAlarm = bool(alarm);
    if (m_tableView)
        m_tableView->reloadData();
}

void AddLocationClockViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    m_tableView->setRowHeight(kRowHeight);

    // A new alarm starts open, repeating and with the default distance, and is saved from the
    // navigation bar. A given one gets the save and delete footer instead, and its place is looked
    // up if it has no name yet.
    if (!m_givenAlarm) {
        m_alarmData = std::make_shared<AlarmClockData>();
        m_alarmData->setIsOpen(true);
        m_alarmData->setIsOnlyOnce(false);
        m_alarmData->setDistanceNum(qint64(kDefaultDistance));
        navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            text("确定"), platform::BarButtonItem::Style::Plain, [this](platform::BarButtonItem *) { saveAlarm(); }, this));
    } else {
        buildFooter();
        if (m_alarmData->positionName().isEmpty())
            startReverseGeoCode();
    }
    // Called directly so that the table and the footer's buttons have their geometry before the
    // rows load. It must come after buildFooter, which leaves the buttons unplaced.
    viewDidLayoutSubviews();
    m_tableView->reloadData();
}

// Runs only for a given alarm, so both button pointers stay null on the screen for a new one.
// Their positions come from viewDidLayoutSubviews.
void AddLocationClockViewController::buildFooter()
{
    auto *footer = new QWidget;
    footer->resize(view()->width(), int(kFooterHeight));
    m_editSaveBtn = AKGradientButton::buttonWithPreset(3, footer);
    m_editSaveBtn->setTitle(text("保存"), 0);
    m_editSaveBtn->setTitleColor(Qt::white, 0);
    m_deleteBtn = AKGradientButton::buttonWithPreset(0, footer);
    m_deleteBtn->setTitle(text("删除"), 0);
    m_deleteBtn->setTitleColor(Qt::white, 0);
    connect(m_editSaveBtn, &QAbstractButton::clicked, this, &AddLocationClockViewController::saveAlarm);
    connect(m_deleteBtn, &QAbstractButton::clicked, this, &AddLocationClockViewController::deleteAlarm);
    m_tableView->setTableFooterView(footer);
}

// Layout may be asked for before viewDidLoad has made the table, hence the first check. The
// buttons take 10 to 50 and 60 to 100, which fills the footer's height of 100 exactly.
void AddLocationClockViewController::viewDidLayoutSubviews()
{
    if (!m_tableView)
        return;
    m_tableView->setGeometry(view()->rect().adjusted(0, topInsetBelowNavigationBar(), 0, 0));
    if (QWidget *footer = m_tableView->tableFooterView()) {
        const int w = view()->width();
        footer->resize(w, int(kFooterHeight));
        if (m_editSaveBtn)
            m_editSaveBtn->setGeometry(10, 10, w - 20, 40);
        if (m_deleteBtn)
            m_deleteBtn->setGeometry(10, 60, w - 20, 40);
    }
}

// The placeholder is replaced inside the translated string, so each language decides where the
// number stands. 1500 gives "1.5公里", 999 gives "999米", and 0 or less reads as not set.
QString AddLocationClockViewController::distanceText(qint64 metres)
{
    if (metres >= 1000)
        return KRLocalizedString(QStringLiteral("%.1f公里")).replace(QStringLiteral("%.1f"), QString::asprintf("%.1f", double(metres) / 1000));
    if (metres >= 1)
        return KRLocalizedString(QStringLiteral("%lld米")).replace(QStringLiteral("%lld"), QString::number(metres));
    return text("未设置");
}

// The notation is read from the settings on each call, so reloading the row picks up a changed
// setting. A coordinate that can't be formatted shows the same text as a missing one.
QString AddLocationClockViewController::positionCoordinateText() const
{
    const platform::LocationCoordinate2D c = m_alarmData ? m_alarmData->coordinate() : platform::LocationCoordinate2D{};
    if (!hasPosition(c))
        return text("未设置");
    return StringMap::formatedStringFromCoordinate(c.latitude, c.longitude,
                                                         int(SettingManager::defaultManager().jingweduFormat()))
        .value_or(text("未设置"));
}

// No rows are offered while there is no alarm. cellForRowAtIndexPath relies on this, as it
// dereferences m_alarmData unchecked.
int AddLocationClockViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return m_alarmData ? RowCount : 0;
}

double AddLocationClockViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return kRowHeight;
}

platform::TableViewCell *AddLocationClockViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                              const platform::IndexPath &indexPath)
{
    const int row = indexPath.row;
    // Each row has its own identifier, so a reused cell already has the right class and style, and
    // the position row's extra labels never turn up in another row.
    const QString identifier = QStringLiteral("AlarmRow%1").arg(row);
    auto *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        if (row == PositionRow)
            cell = new PositionCell(platform::TableViewCell::Style::Value1, identifier);
        else
            cell = new platform::TableViewCell(row == OnlyOnceRow ? platform::TableViewCell::Style::Subtitle
                                                                  : platform::TableViewCell::Style::Value1,
                                               identifier);
        if (row == PositionRow) {
            // The coordinate above the address, both right-aligned beside the disclosure mark.
            auto *coordinate = new QLabel(cell->contentView());
            coordinate->setObjectName(QString::fromLatin1(kCoordinateLabelName));
            coordinate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFont font = coordinate->font();
            font.setPixelSize(KitStyle::fontSize(FontRole::Body));
            coordinate->setFont(font);
            coordinate->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::TextHint)));
            auto *address = new QLabel(cell->contentView());
            address->setObjectName(QString::fromLatin1(kAddressLabelName));
            address->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            address->setFont(cell->detailTextLabel()->font());
            address->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::TextSubtle)));
        }
    }
    const AlarmClockData &alarm = *m_alarmData;
    // Set on every pass, not just at creation, because a reused cell still carries the earlier
    // checkmark.
    cell->setAccessoryType(row == OnlyOnceRow ? (alarm.isOnlyOnce() ? platform::TableViewCell::AccessoryType::Checkmark
                                                                   : platform::TableViewCell::AccessoryType::None)
                                              : platform::TableViewCell::AccessoryType::DisclosureIndicator);
    switch (row) {
    case NameRow:
        cell->textLabel()->setText(text("闹钟名称"));
        cell->detailTextLabel()->setText(alarm.pointName());
        break;
    case PositionRow: {
        cell->textLabel()->setText(text("位置设置"));
        // The row's two own labels take the place of the standard detail text.
        cell->detailTextLabel()->clear();
        if (auto *coordinate = cell->contentView()->findChild<QLabel *>(QString::fromLatin1(kCoordinateLabelName)))
            coordinate->setText(positionCoordinateText());
        if (auto *address = cell->contentView()->findChild<QLabel *>(QString::fromLatin1(kAddressLabelName)))
            address->setText(alarm.positionName());
        // Labels just added to a new cell have no geometry yet, so they are placed at once.
        cell->layoutSubviews();
        break;
    }
    case DistanceRow:
        cell->textLabel()->setText(text("距离提醒"));
        cell->detailTextLabel()->setText(distanceText(alarm.distanceNum()));
        break;
    default:
        cell->textLabel()->setText(text("一次性提醒"));
        cell->detailTextLabel()->setText(text("提醒一次就删除闹钟"));
        break;
    }
    return cell;
}

void AddLocationClockViewController::reloadRow(int row)
{
    if (m_tableView)
        m_tableView->reloadRowsAtIndexPaths({platform::IndexPath{0, row}});
}

void AddLocationClockViewController::didSelectRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    tapRow(indexPath.row);
}

// The alarm check here also covers the dialogs, which read m_alarmData without a check of their
// own.
void AddLocationClockViewController::tapRow(int row)
{
    if (!m_alarmData)
        return;
    switch (row) {
    case NameRow:
        showNameAlert();
        break;
    case PositionRow:
        pickPosition();
        break;
    case DistanceRow:
        showDistanceAlert();
        break;
    case OnlyOnceRow:
        // Flips the flag on the copy only; the store learns of it when the alarm is saved.
        m_alarmData->setIsOnlyOnce(!m_alarmData->isOnlyOnce());
        reloadRow(OnlyOnceRow);
        break;
    default:
        break;
    }
}

// The dialog starts with the present name, and only its confirm button writes back. The name may
// be left empty here, as saveAlarm is what refuses it.
void AddLocationClockViewController::showNameAlert()
{
    auto *alert = new QXMultilineAlertView(text("闹钟名称"), QString(), text("取消"), text("确定"));
    alert->setLengthLimit(kNameLimit);
    alert->textView()->setPlainText(m_alarmData->pointName());
    // The dialog may outlive this screen, so its action holds a guarded pointer and does nothing
    // once the screen is gone.
    QPointer<AddLocationClockViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *shown) {
        if (!self || !self->m_alarmData)
            return;
        self->m_alarmData->setPointName(static_cast<QXMultilineAlertView *>(shown)->textView()->toPlainText());
        self->reloadRow(NameRow);
    });
    // A QPointer, so nameAlert() returns null by itself once the dialog is destroyed.
    m_nameAlert = alert;
    alert->show();
}

void AddLocationClockViewController::showDistanceAlert()
{
    auto *alert = new DistanceSliderAlertView(text("提醒距离"), QString(), text("取消"), text("确定"));
    alert->setDistance(double(m_alarmData->distanceNum()));
    QPointer<AddLocationClockViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *shown) {
        if (!self || !self->m_alarmData)
            return;
        // The cast drops any fraction of the slider's value: 349.8 is kept as 349.
        self->m_alarmData->setDistanceNum(qint64(static_cast<DistanceSliderAlertView *>(shown)->distance()));
        self->reloadRow(DistanceRow);
    });
    m_distanceAlert = alert;
    alert->show();
}

// The picker starts from m_centerCoordinate, not from the alarm's own position, and a pick doesn't
// move that starting point.
void AddLocationClockViewController::pickPosition()
{
    QPointer<AddLocationClockViewController> self(this);
    auto picked = [self](const platform::LocationCoordinate2D &coordinate) {
        // The empty address is what makes the receiving method look the name up.
        if (self)
            self->coordinatePickerDidSelectCoordinate(coordinate, QString());
    };
    // The picker geocodes the place itself only for its own display; the row asks again.
    if (hasPosition(m_centerCoordinate))
        NavigationRoutes::shared().pickPositionAt(this, m_centerCoordinate, text("选择位置"), text("确定"), picked);
    else
        NavigationRoutes::shared().pickPosition(this, text("选择位置"), text("确定"), picked);
}

// Takes a position from the picker, or from any caller that already knows the address; a given
// address saves the geocoding request.
void AddLocationClockViewController::coordinatePickerDidSelectCoordinate(const platform::LocationCoordinate2D &coordinate,
                                                                        const QString &address)
{
    if (!m_alarmData)
        return;
    // The name is replaced along with the coordinate, so the old place's name isn't shown beside
    // the new position while the lookup runs.
    m_alarmData->setPositionName(address);
    m_alarmData->setCoordinate(coordinate);
    reloadRow(PositionRow);
    if (m_alarmData->positionName().isEmpty())
        startReverseGeoCode();
    // Removes whatever lies above this screen. When this screen is already on top there is nothing
    // to pop.
    if (platform::NavigationController *navigation = navigationController())
        if (navigation->topViewController() != this)
            navigation->popToViewController(this, true);
}

// The search object is made on first use and then kept for later requests. The answer comes
// through onGetReverseGeoCodeResult, which works on whatever alarm is held at that moment.
void AddLocationClockViewController::startReverseGeoCode()
{
    if (!m_alarmData)
        return;
    if (!m_geoSearch) {
        m_geoSearch = std::make_unique<KRGeoCodeSearch>();
        m_geoSearch->setDelegate(this);
    }
    KRReverseGeoCodeOption option;
    option.reverseGeoPoint = m_alarmData->coordinate();
    m_geoSearch->reverseGeoCode(option);
}

// Only the place name depends on the reply, so a failed lookup clears the name but leaves the
// coordinate, and the alarm can still be saved.
void AddLocationClockViewController::onGetReverseGeoCodeResult(KRGeoCodeSearch *, const KRReverseGeoCodeResultPtr &result,
                                                               const std::optional<KRError> &error)
{
    if (!m_alarmData)
        return;
    if (error || !result) {
        m_alarmData->setPositionName(QString());
    } else {
        // The nearest named place listed first is preferred, then the plain address. If both are
        // empty the present name stays.
        QString name = !result->poiList.isEmpty() && result->poiList.first() ? result->poiList.first()->name() : QString();
        if (name.isEmpty())
            name = result->address;
        if (!name.isEmpty())
            m_alarmData->setPositionName(name);
    }
    reloadRow(PositionRow);
}

// The name is checked before the position, so with both missing the user is asked for the name
// first. Neither failed check touches the store.
void AddLocationClockViewController::saveAlarm()
{
    if (!m_alarmData)
        return;
    if (m_alarmData->pointName().isEmpty()) {
        ViewProgress::showMessage(view(), text("请输入闹钟名称"));
        return;
    }
    const platform::LocationCoordinate2D c = m_alarmData->coordinate();
    if (c.latitude == 0 && c.longitude == 0) {
        ViewProgress::showMessage(view(), text("请选择位置"));
        return;
    }
    KDLocationAlarmManager &store = KDLocationAlarmManager::sharedManager();
    // Saved as it is: editing does not re-arm a rung alarm.
    bool saved = false;
    // A point number of 0 marks an alarm that isn't stored yet and has to be added; any other
    // number updates the stored one. This also lets a prefilled alarm opened with the footer be
    // added.
    if (m_alarmData->pointNum() != 0) {
        saved = store.updateAlarmClockData(m_alarmData);
    } else {
        // Set only when adding, so an update keeps the original creation time.
        m_alarmData->setCreateTime(platform::Clock::now());
        saved = store.addClockPoint(m_alarmData);
    }
    if (!saved) {
        // The screen stays with what was entered.
        ViewProgress::showMessage(view(), text("保存失败"));
        return;
    }
    // Reached only after the store has accepted the change, so the map's markers are refreshed
    // from the saved state.
    AlarmUtility::refreshAlarmAnnotations();
    close();
}

// Asks first; the deletion happens in the confirm action, and cancelling changes nothing. If the
// store refuses, a message is shown and the screen stays open.
void AddLocationClockViewController::deleteAlarm()
{
    auto *alert = new QXAlertView(text("提示"), text("确认删除该位置闹钟吗"), text("取消"), text("确定"));
    QPointer<AddLocationClockViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *) {
        if (!self || !self->m_alarmData)
            return;
        // A prefilled alarm never stored has number 0: nothing to delete, the screen just closes.
        if (!KDLocationAlarmManager::sharedManager().deleteAlarmClockByPointID(self->m_alarmData->pointNum())) {
            ViewProgress::showMessage(self->view(), text("删除失败"));
            return;
        }
        // The screen is closed first, and the refresh after it is a static call that needs nothing
        // from this object.
        self->close();
        AlarmUtility::refreshAlarmAnnotations();
    });
    m_deleteAlert = alert;
    alert->show();
}

// Pops the top screen, so it relies on this one being on top. Without a navigation controller it
// does nothing.
void AddLocationClockViewController::close()
{
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
