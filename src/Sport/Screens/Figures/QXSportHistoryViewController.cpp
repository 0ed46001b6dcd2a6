/*
 * Shows sport records year by year in three lists side by side: the older year on the left, the
 * current one in the middle, the newer one on the right. Header buttons and a horizontal drag both
 * end in changeToPreviousYear() or changeToNextYear(), which set m_year and slide; afterwards the
 * three lists swap roles and only the freed one is filled again. m_preYear and m_nextYear say
 * whether there is a year to go to. The screen also starts the cloud sync and, on leaving, may
 * offer to switch on automatic backup.
 */
#include "Sport/Screens/Figures/QXSportHistoryViewController.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Helpers/Helper.h"
#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/LoginManager.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Settings/SettingsRoutes.h"
#include "Sport/Services/AutoBackupHelper.h"
#include "Sport/Screens/QXSportHistoryTable.h"
#include "Sport/Screens/QXSportHistoryYearView.h"
#include "Sport/Screens/SportTrendViewController.h"
#include "Sport/Services/SportAccount.h"
#include "Sport/Services/SportRecordDeleter.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QPropertyAnimation>
#include <QParallelAnimationGroup>

namespace {

constexpr qint64 kMinFreeBytes = 52428800; // 50 MiB
constexpr int kSlideMs = 200;

} // namespace

QXSportHistoryViewController::QXSportHistoryViewController(QObject *parent) : KorvaViewController(parent) {}

QXSportHistoryViewController::~QXSportHistoryViewController()
{
    m_observers.unobserveForAllNotifications();
}

// Returns a reference to a shared function object, so a caller can replace the check for every
// instance. synicSportRecord() takes an emptied function as "not reachable".
std::function<bool()> &QXSportHistoryViewController::internetReachable()
{
    static std::function<bool()> reachable = [] {
        return InternetReachability().currentReachabilityStatus() != InternetReachability::NotReachable;
    };
    return reachable;
}

// Replaceable like internetReachable(). No value means the free space is unknown, and
// synicSportRecord() then goes ahead without the check.
std::function<std::optional<qint64>()> &QXSportHistoryViewController::freeDiskSpace()
{
    static std::function<std::optional<qint64>()> space = [] { return platform::DeviceModel::freeDiskSpace(); };
    return space;
}

void QXSportHistoryViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    view()->setAttribute(Qt::WA_NoSystemBackground, false);
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    m_year = DateUtility::year(platform::Clock::now());

    QPointer<QXSportHistoryViewController> self(this);
    m_syncItem = new platform::BarButtonItem(Icons::image(IconId::Sync, 48, PaletteRole::OnBrand, 1),
                                             platform::BarButtonItem::Style::Plain,
                                             [self](platform::BarButtonItem *) {
                                                 if (self)
                                                     self->synicSportRecord();
                                             },
                                             this);
    auto *trend = new platform::BarButtonItem(Icons::image(IconId::Trend, 48, PaletteRole::OnBrand, 1),
                                              platform::BarButtonItem::Style::Plain,
                                              [self](platform::BarButtonItem *) {
                                                  if (self)
                                                      self->showSportTrendViewController();
                                              },
                                              this);
    navigationItem()->setRightBarButtonItems({m_syncItem, trend});
    // The screen may be opened while a download is running, so the button has to start in the
    // matching state.
    refreshSynicButtonByStatus(AutoBackupHelper::exists() && AutoBackupHelper::sharedInstance().isSportDownloading());

    m_observers.observeForNotification(kDidDownloadSportDataNote, nullptr, [self](const void *) {
        // The screen can be gone by the time this runs on the main thread, so the weak pointer is
        // tested inside the inner function.
        Helper::mainThreadExcute([self] {
            if (!self)
                return;
            self->refreshSynicButtonByStatus(false);
            self->reloadData();
        });
    });

    // The header comes before the tables because createSportTable() reads its geometry, and the
    // tables come before reloadData(), which fills all three.
    m_headerView = new QXSportHistoryYearView(view());
    m_headerView->setGeometry(0, 64, view()->width(), 35);
    m_headerView->LeftButtonDidPressed = [self](QPushButton *) {
        if (self)
            self->changeToPreviousYear();
    };
    m_headerView->RightButtonDidPressed = [self](QPushButton *) {
        if (self)
            self->changeToNextYear();
    };
    m_preTable = createSportTable();
    m_currentTable = createSportTable();
    m_nextTable = createSportTable();
    m_preTable->hide();
    m_nextTable->hide();
    reloadData();

    auto *pan = new platform::PanGestureRecognizer(view());
    pan->setAction([self](platform::GestureRecognizer &recognizer) {
        auto &p = static_cast<platform::PanGestureRecognizer &>(recognizer);
        // Resetting the translation makes each step report just the movement since the last one,
        // which handlePanGesture() adds to the current positions. Without it, totals of 10 and
        // then 20 would move the lists by 30 instead of 20.
        if (self && self->handlePanGesture(p.state(), p.translationInView(self->view())))
            p.setTranslation({0, 0});
    });

    // The backup on opening runs over Wi-Fi only; the sync button has no such limit.
    if (AutoBackupHelper::exists() && AutoBackupHelper::sharedInstance().reachability()
        && AutoBackupHelper::sharedInstance().reachability()->isReachableViaWiFi())
        AutoBackupHelper::sharedInstance().tryBackupLocalSportData();
}

QXSportHistoryTable *QXSportHistoryViewController::createSportTable()
{
    // bottom() is the last row inside the rectangle, so 64 + 35 - 1 + 1 puts the list at 99,
    // directly under the header.
    const int top = m_headerView->geometry().bottom() + 1;
    auto *table = new QXSportHistoryTable(view());
    table->setGeometry(0, top, view()->width(), view()->height() - top);
    table->parentViewController = this;
    QPointer<QXSportHistoryViewController> self(this);
    // A deletion may empty a whole year, so the neighbours are looked up again along with the
    // current list.
    connect(table, &QXSportHistoryTable::recordDeleted, this, [self] {
        if (self)
            self->reloadData();
    });
    return table;
}

void QXSportHistoryViewController::viewDidLayoutSubviews()
{
    // Layout can come before viewDidLoad() has built the header and tables.
    if (!m_headerView)
        return;
    m_headerView->setGeometry(0, 64, view()->width(), 35);
    const int top = m_headerView->geometry().bottom() + 1;
    const int w = view()->width(), h = view()->height() - top;
    // All three lists return to their resting places, the current one through the move to 0 at the
    // end, so a layout in the middle of a drag drops its offset.
    m_currentTable->setGeometry(m_currentTable->x(), top, w, h);
    m_preTable->setGeometry(-w, top, w, h);
    m_nextTable->setGeometry(w, top, w, h);
    m_currentTable->move(0, top);
}

// A missing store and a query without a result both give an empty list, which neighbourYear()
// reads as a year without records.
QVariantList QXSportHistoryViewController::hasHistoryDataOnYear(qint64 year)
{
    auto store = TrackDataManager::manager();
    const auto months = store ? store->sportsMilesAndCaloriesSumValueBasedOnUnit(3, int(year)) : std::nullopt;
    QVariantList list;
    if (months)
        for (const QVariantMap &month : *months)
            list.append(month);
    return list;
}

std::optional<qint64> QXSportHistoryViewController::neighbourYear(qint64 from, int step) const
{
    auto store = TrackDataManager::manager();
    const qint64 earliest = store ? store->earlistSportsUnitValueOfType(4) : TrackDataManager::kNSNotFound;
    // A missing store takes this exit too, so store is not null in the rest of the method.
    if (earliest == TrackDataManager::kNSNotFound)
        return std::nullopt;
    // The store counts years from 2010: a value of 3 means 2013.
    const qint64 firstYear = 2010 + earliest;
    qint64 lastYear = DateUtility::year(platform::Clock::now());
    // A record dated after the current year, for instance from a wrong device clock, widens the
    // range so that it can still be reached.
    if (const KorvaTrackInfoPtr last = store->lastSportInfo())
        lastYear = std::max(lastYear, DateUtility::year(last->startTime()));
    // Years without records are passed over, so the paging never stops at an empty year.
    for (qint64 y = from + step; y >= firstYear && y <= lastYear; y += step)
        if (!hasHistoryDataOnYear(y).isEmpty())
            return y;
    return std::nullopt;
}

// m_year stays as it is even if it has no records, so the middle list can be empty. The neighbours
// are searched from m_year, which therefore has to be set before this call.
void QXSportHistoryViewController::reloadData()
{
    if (!m_headerView)
        return;
    m_headerView->showNewTitle(QString::number(m_year), 0);
    m_currentTable->setMonthDataSoure(hasHistoryDataOnYear(m_year));
    preparePreTable();
    prepareNextTable();
}

// Looks up the nearest year with records in the given direction, notes it in shownYear and parks
// the filled list one width off screen. With no such year the list is hidden and shownYear is
// empty, which is what the buttons and the drag test.
void QXSportHistoryViewController::prepareNeighbour(QXSportHistoryTable *table, std::optional<qint64> &shownYear, int step)
{
    shownYear = neighbourYear(m_year, step);
    if (!shownYear) {
        table->hide();
        return;
    }
    table->move(step < 0 ? -table->width() : table->width(), table->y());
    table->setMonthDataSoure(hasHistoryDataOnYear(*shownYear));
    table->show();
}

void QXSportHistoryViewController::preparePreTable()
{
    prepareNeighbour(m_preTable, m_preYear, -1);
}

void QXSportHistoryViewController::prepareNextTable()
{
    prepareNeighbour(m_nextTable, m_nextYear, +1);
}

void QXSportHistoryViewController::changeToPreviousYear()
{
    if (!m_preYear) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("没有更早的数据")));
        // After a drag the lists are out of place, so they must be put back even though the year
        // does not change. A drag that began towards an existing year can end here when it was
        // reversed past the middle.
        slideBack();
        return;
    }
    // m_year changes before the slide, because the end of the slide searches the new neighbours
    // from it.
    m_year = *m_preYear;
    m_headerView->showNewTitle(QString::number(m_year), 0);
    showPreTable();
}

void QXSportHistoryViewController::changeToNextYear()
{
    if (!m_nextYear) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("没有更多数据")));
        slideBack();
        return;
    }
    m_year = *m_nextYear;
    m_headerView->showNewTitle(QString::number(m_year), 0);
    showNextTable();
}

void QXSportHistoryViewController::translateSportTable(QWidget *table, int x)
{
    if (table)
        table->move(table->x() + x, table->y());
}

// Rotates the three lists instead of building new ones. Going back from 2022 with lists 2021, 2022
// and 2023, the 2021 list moves to the middle, 2022 becomes the right neighbour, and the freed
// 2023 list is filled with the next older year and becomes the left one.
void QXSportHistoryViewController::slide(int direction)
{
    // direction -1: the older year comes in from the left.
    QXSportHistoryTable *incoming = direction < 0 ? m_preTable : m_nextTable;
    QXSportHistoryTable *outgoing = m_currentTable;
    const int w = outgoing->width();
    // The lists are captured by value, since this may run after the animation and reassigns the
    // members. Roles change only here, so until then m_currentTable is still the list of the year
    // being left.
    auto finish = [this, direction, incoming, outgoing, w] {
        QXSportHistoryTable *freed = direction < 0 ? m_nextTable : m_preTable;
        if (direction < 0) {
            m_nextTable = outgoing;
            m_currentTable = incoming;
            m_preTable = freed;
            // Only the number is looked up on this side. On the other side prepareNeighbour() also
            // refills and places the freed list.
            m_nextYear = neighbourYear(m_year, +1);
            preparePreTable();
        } else {
            m_preTable = outgoing;
            m_currentTable = incoming;
            m_nextTable = freed;
            m_preYear = neighbourYear(m_year, -1);
            prepareNextTable();
        }
        // The list that keeps the year just left is the new neighbour; it is not reloaded.
        QXSportHistoryTable *kept = direction < 0 ? m_nextTable : m_preTable;
        kept->show();
        kept->move(direction < 0 ? w : -w, kept->y());
    };
    // Without animations the same end positions are set directly and the roles change before
    // slide() returns, so callers must not rely on m_currentTable staying the same across the
    // call.
    if (!platform::Animation::isEnabled()) {
        incoming->move(0, incoming->y());
        outgoing->move(direction < 0 ? w : -w, outgoing->y());
        finish();
        return;
    }
    auto *group = new QParallelAnimationGroup(this);
    // Only the two visible lists move; each goes on from where a drag left it and keeps its own y.
    for (auto [table, x] : {std::pair<QWidget *, int>{incoming, 0}, {outgoing, direction < 0 ? w : -w}}) {
        auto *move = new QPropertyAnimation(table, "pos", group);
        move->setDuration(kSlideMs);
        move->setEndValue(QPoint(x, table->y()));
        group->addAnimation(move);
    }
    // Having this object as the context drops the call if the controller is destroyed first.
    connect(group, &QParallelAnimationGroup::finished, this, finish);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void QXSportHistoryViewController::showPreTable()
{
    slide(-1);
}

void QXSportHistoryViewController::showNextTable()
{
    slide(+1);
}

// Puts the lists back at once, without animation, and leaves years and roles alone.
void QXSportHistoryViewController::slideBack()
{
    const int w = m_currentTable->width();
    m_preTable->move(-w, m_preTable->y());
    m_currentTable->move(0, m_currentTable->y());
    m_nextTable->move(w, m_nextTable->y());
}

// Returns true when the caller should reset the translation. A drag is taken on only at Began; if
// it was not, the later states return false and move nothing.
bool QXSportHistoryViewController::handlePanGesture(platform::GestureRecognizer::State state, const QPointF &translation)
{
    using State = platform::GestureRecognizer::State;
    const double tx = translation.x(), ty = translation.y();
    if (state == State::Began) {
        // The movement must be more sideways than vertical, so scrolling a list does not page.
        // Moving right (tx > 0) needs an older year, moving left a newer one.
        if (std::abs(tx) > std::abs(ty) && ((tx > 0 && m_preYear) || (tx < 0 && m_nextYear))) {
            m_panning = true;
            // Vertical scrolling is off during the drag, so the list does not scroll while it is
            // moved sideways.
            m_currentTable->tableView()->setScrollEnabled(false);
        }
        return true;
    }
    if (!m_panning)
        return false;
    if (state == State::Changed) {
        for (QWidget *table : {static_cast<QWidget *>(m_preTable), static_cast<QWidget *>(m_currentTable),
                               static_cast<QWidget *>(m_nextTable)})
            translateSportTable(table, int(std::lround(tx)));
        return true;
    }
    // Every state other than Began and Changed ends the drag. Scrolling is restored before the
    // year changes, because without animations the change swaps m_currentTable at once and this
    // line would then reach the wrong list.
    m_currentTable->tableView()->setScrollEnabled(true);
    m_panning = false;
    // With a width of 400 the limit is 200: at x = 201 the older year is shown, at exactly 200 the
    // lists go back.
    const int x = m_currentTable->x(), half = m_currentTable->width() / 2;
    if (x > half)
        changeToPreviousYear();
    else if (x < -half)
        changeToNextYear();
    else
        slideBack();
    return true;
}

void QXSportHistoryViewController::refreshSynicButtonByStatus(bool downloading)
{
    // The work is passed to the main thread, so callers may be on another one. The weak pointer
    // covers a screen that has closed in the meantime.
    Helper::mainThreadExcute([self = QPointer<QXSportHistoryViewController>(this), downloading] {
        if (!self || !self->m_syncItem)
            return;
        // synicSportRecord() uses this flag to ignore presses while the spinner is shown.
        self->m_syncSpinning = downloading;
        if (downloading) {
            auto *spinner = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::White);
            spinner->startAnimating();
            self->m_syncItem->setCustomView(spinner);
        } else {
            self->m_syncItem->setCustomView(nullptr);
        }
    });
}

// The checks run in order: spinner, network, login, free space, download already running. The
// button turns to the spinner only after all have passed; the download notification observed in
// viewDidLoad() turns it back.
void QXSportHistoryViewController::synicSportRecord()
{
    if (m_syncSpinning)
        return;
    if (!internetReachable() || !internetReachable()()) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("网络不给力哦")));
        return;
    }
    if (!SportAccount::hasLoggedIn()) {
        LoginManager::showUnLoggedAlertOpeningLogin();
        return;
    }
    const auto free = freeDiskSpace() ? freeDiskSpace()() : std::nullopt;
    // Unknown free space does not block the sync, and exactly 50 MiB is enough.
    if (free && float(*free) < float(kMinFreeBytes)) {
        auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("空间不足")),
                                      KRLocalizedString(QStringLiteral("您的设备剩余可用空间不足，建议您先清理一下再下载云端数据")),
                                      QString(), KRLocalizedString(QStringLiteral("确定")));
        alert->showInWindow(view()->window());
        return;
    }
    AutoBackupHelper &backup = AutoBackupHelper::sharedInstance();
    if (backup.isSportDownloading())
        return;
    refreshSynicButtonByStatus(true);
    // Deletions made offline go first, so the fetch below cannot bring those records back.
    SportRecordDeleter::shared().sendPendingDeletes();
    // The local backup and the fetches from the cloud wait until the step upload calls back. The
    // function captures nothing of this screen, so it still works after the screen has closed.
    backup.tryUploadAllUnBackupStepData([] {
        AutoBackupHelper &helper = AutoBackupHelper::sharedInstance();
        helper.tryBackupLocalSportData();
        helper.fetchStepDataFromCloud(std::nullopt, 30);
        helper.fetchSportDataFromCloud();
    });
}

void QXSportHistoryViewController::showSportTrendViewController()
{
    pushViewController(new SportTrendViewController);
}

// Returning true lets the screen close. With a logged-in user and automatic backup off it returns
// false and leaves the decision to the alert: cancel pops the screen, the other button opens the
// settings on top of it. The answer is not remembered, so the question comes again while the
// setting is off.
bool QXSportHistoryViewController::navigationControllerShouldPopBack()
{
    if (!SportAccount::hasLoggedIn() || SettingManager::defaultManager().sportAutoBackup())
        return true;
    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("自动备份提醒")),
                                  KRLocalizedString(QStringLiteral("您还未开启运动记录的自动备份，为了防止运动记录的丢失，现在去开启？")),
                                  KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("去设置")));
    QPointer<QXSportHistoryViewController> self(this);
    // The alert can outlive the controller, so both actions go through the weak pointer.
    alert->setCancelButtonAction([self](AlertView *) {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    });
    alert->setOtherButtonAction([self](AlertView *) {
        if (!self)
            return;
        platform::ViewController *settings = SettingsRoutes::shared().makeAutoBackupSettings();
        if (!settings)
            return;
        settings->setTitle(KRLocalizedString(QStringLiteral("自动备份设置")));
        self->pushViewController(settings);
    });
    alert->showInWindow(view()->window());
    return false;
}
