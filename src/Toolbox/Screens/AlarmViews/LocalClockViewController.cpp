/*
 * Lists the stored location alarms in a table, or shows a placeholder with an add button when
 * there are none. The list is read from the shared alarm manager each time the screen is about to
 * appear, so changes made in a pushed editor show on return. A row's switch reports back through
 * the cell delegate and is saved at once, while a tap opens the editor for that alarm. On its
 * first visit the screen also lays a guide over the navigation controller's view, and that guide
 * has to be removed separately because it is not a child of this screen's own view.
 */
#include "Toolbox/Screens/AlarmViews/LocalClockViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Toolbox/Services/Alarm/AlarmUtility.h"
#include "Toolbox/Services/Alarm/KDLocationAlarmManager.h"
#include "Toolbox/Screens/AlarmViews/AddLocationClockViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using platform::keytext::text;

// The size asked of the icon; showGuideIfNeeded draws it 1.3 times larger, at 78 by 78.
constexpr int kGuideImagePoints = 60;
} // namespace

LocalClockViewController::LocalClockViewController(QObject *parent)
    : KorvaViewController(parent)
{
    setTitle(text("位置闹钟"));
}

LocalClockViewController::~LocalClockViewController()
{
    // The guide belongs to the navigation controller's view and would outlive this object. The
    // table holds plain references to this object as its data source and delegate, so they are
    // cleared in case it lives longer too.
    removeGuide();
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void LocalClockViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("添加"), platform::BarButtonItem::Style::Plain, [this](platform::BarButtonItem *) { addNewAlarm(); }, this));

    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->setSeparatorInset(QMargins());
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setTableFooterView(new QWidget);
    buildEmptyView();
    // Run by hand once the table and the placeholder both exist, so that both get a geometry.
    viewDidLayoutSubviews();
}

void LocalClockViewController::buildEmptyView()
{
    m_emptyView = new QWidget(view());
    auto *layout = new QVBoxLayout(m_emptyView);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(12);
    auto *image = new QLabel(m_emptyView);
    image->setPixmap(QPixmap::fromImage(Icons::imageForName(QStringLiteral("icon-large-alarm"), 96,
                                                            Palette::color(PaletteRole::TextHint))));
    image->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(text("尚无位置闹钟"), m_emptyView);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::TextHint)));
    m_emptyAddButton = new QPushButton(text("添加位置闹钟"), m_emptyView);
    m_emptyAddButton->setFlat(true);
    m_emptyAddButton->setCursor(Qt::PointingHandCursor);
    m_emptyAddButton->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }").arg(Palette::css(PaletteRole::Brand)));
    connect(m_emptyAddButton, &QPushButton::clicked, this, &LocalClockViewController::addNewAlarm);
    layout->addWidget(image);
    layout->addWidget(title);
    layout->addWidget(m_emptyAddButton, 0, Qt::AlignHCenter);
    // Stays hidden until reloadAlarms knows whether the list is empty.
    m_emptyView->hide();
}

void LocalClockViewController::viewDidLayoutSubviews()
{
    // The table and the placeholder share this rectangle below the navigation bar. Either can
    // still be null when a layout pass comes before viewDidLoad has built them.
    const QRect below = view()->rect().adjusted(0, topInsetBelowNavigationBar(), 0, 0);
    if (m_tableView)
        m_tableView->setGeometry(below);
    if (m_emptyView)
        m_emptyView->setGeometry(below);
}

void LocalClockViewController::viewWillAppear(bool animated)
{
    KorvaViewController::viewWillAppear(animated);
    reloadAlarms();
}

void LocalClockViewController::viewDidAppear(bool animated)
{
    KorvaViewController::viewDidAppear(animated);
    showGuideIfNeeded();
}

void LocalClockViewController::reloadAlarms()
{
    // The array is replaced before the table reloads, because the row count and the cells are both
    // read from it.
    m_alarmArray = KDLocationAlarmManager::sharedManager().allAlarms();
    if (m_tableView)
        m_tableView->reloadData();
    if (m_emptyView) {
        // The placeholder covers the same area as the table, so it has to be raised for its button
        // to take clicks.
        m_emptyView->setVisible(m_alarmArray.isEmpty());
        m_emptyView->raise();
    }
}

int LocalClockViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_alarmArray.size());
}

platform::TableViewCell *LocalClockViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                        const platform::IndexPath &indexPath)
{
    // The cast gives null both when no cell is waiting for reuse and when the cell is of another
    // class; a new one is made in either case.
    auto *cell = qobject_cast<UIClockTableCell *>(tableView->dequeueReusableCellWithIdentifier(UIClockTableCell::kReuseIdentifier));
    if (!cell)
        cell = UIClockTableCell::createCellFromNib();
    cell->setDelegate(this);
    // A row past the end of the list yields a null alarm here, not an out-of-range access.
    const AlarmClockDataPtr alarm = m_alarmArray.value(indexPath.row);
    if (!alarm)
        return cell;
    cell->setAlarmData(alarm);
    cell->nameLab()->setText(alarm->pointName());
    // Always in metres here; the editor shows kilometres.
    cell->distanceNumLab()->setText(
        KRLocalizedString(QStringLiteral("%lld米")).replace(QStringLiteral("%lld"), QString::number(alarm->distanceNum())));
    cell->locationLab()->setText(alarm->positionName());
    cell->setOn(alarm->isOpen());
    return cell;
}

void LocalClockViewController::didSelectRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    editAlarm(m_alarmArray.value(indexPath.row));
}

void LocalClockViewController::openTheAlarmClockWithData(const AlarmClockDataPtr &alarm, bool isOpen)
{
    if (!alarm)
        return;
    // Switching either way re-arms it; the maps follow when the user leaves the list.
    const bool wasOpen = alarm->isOpen();
    // The alarm object is shared with m_alarmArray and is changed in place before the save, so
    // both old values are kept for the failure branch.
    const qint32 rung = alarm->ringNum();
    alarm->setIsOpen(isOpen);
    alarm->setRingNum(0);
    if (!KDLocationAlarmManager::sharedManager().updateAlarmClockData(alarm)) {
        // The switch goes back to what is stored.
        alarm->setIsOpen(wasOpen);
        alarm->setRingNum(rung);
        // The cell has already moved its switch and recoloured itself in switchMoved. Reloading
        // binds the row to the restored alarm again, which turns it back.
        if (m_tableView)
            m_tableView->reloadData();
        ViewProgress::showMessage(view(), text("保存失败"));
    }
}

void LocalClockViewController::addNewAlarm()
{
    auto *editor = new AddLocationClockViewController;
    editor->setTitle(text("新增位置闹钟"));
    // Only a new alarm needs a starting position; editAlarm hands over the alarm itself instead.
    editor->setCenterCoordinate(m_centerCoordinate);
    pushViewController(editor);
}

void LocalClockViewController::editAlarm(const AlarmClockDataPtr &alarm)
{
    // A tap on a row that has no alarm arrives here as null and opens nothing.
    if (!alarm)
        return;
    auto *editor = new AddLocationClockViewController;
    editor->setTitle(text("编辑位置闹钟"));
    editor->setAlarmData(alarm);
    pushViewController(editor);
}

bool LocalClockViewController::navigationControllerShouldPopBack()
{
    // The guide sits on the navigation view, so without this it would stay over the screen that
    // comes next. Returning true lets the pop go ahead.
    removeGuide();
    AlarmUtility::refreshAlarmAnnotations();
    return true;
}

void LocalClockViewController::showGuideIfNeeded()
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    // The stored flag limits the guide to one showing across launches, and the pointer check stops
    // a second copy while one is up.
    if (defaults.boolForKey(kGuideAddClockKey) || m_guideImageView)
        return;
    // This return comes before the flag is written, so the guide is still due at the next
    // appearance.
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    QWidget *host = navigation->view();
    const QImage picture = Icons::imageForName(QStringLiteral("Guide_add_alarm_clock"), kGuideImagePoints);
    const int s = int(1.3 * kGuideImagePoints);
    auto *image = new QLabel(host);
    image->setPixmap(QPixmap::fromImage(picture));
    image->setScaledContents(true);
    // With a host 400 wide, s is 78 and the picture covers x 292 to 369 and y 64 to 141. The
    // button then starts at y 142, since QRect::bottom() is the last row inside the rectangle, and
    // at x 400 - 234 - 20 = 146 with a width of 234.
    image->setGeometry(host->width() - s - 30, 64, s, s);
    image->show();
    auto *button = new QPushButton(text("点击添加位置闹钟"), host);
    button->setGeometry(host->width() - 3 * s - 20, image->geometry().bottom() + 1, 3 * s, 60);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 8px; background: %1; color: %2; }"
                                         "QPushButton:pressed { color: white; }")
                              .arg(Palette::css(PaletteRole::Brand), Palette::css(PaletteRole::OnBrand)));
    connect(button, &QPushButton::clicked, this, &LocalClockViewController::removeGuide);
    button->show();
    button->raise();
    m_guideImageView = image;
    m_guideButton = button;
    // Written when the guide is shown, not when it is dismissed, so leaving without a tap also
    // uses it up.
    defaults.setBool(true, kGuideAddClockKey);
}

void LocalClockViewController::removeGuide()
{
    // This can run from the guide button's own click, so deletion is deferred. The pointers are
    // cleared at once so that the getters and showGuideIfNeeded no longer see widgets about to go.
    // Calling it with no guide up does nothing.
    if (m_guideImageView)
        m_guideImageView->deleteLater();
    if (m_guideButton)
        m_guideButton->deleteLater();
    m_guideImageView = nullptr;
    m_guideButton = nullptr;
}
