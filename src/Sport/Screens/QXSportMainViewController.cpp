/*
 * Turns a period unit and an offset back in time into a list of sport records, and starts new
 * recordings. A new unit or offset goes through setIndex, which asks the track store for the
 * period's sum; setContent reads the records behind it, and setSportData gives them to the table
 * and requests place names. The unit is also published through SportControlState, whose changes
 * come back to the page. Notification, address and recording callbacks hold the page by QPointer
 * and return to the main thread before touching it. Widgets exist only from viewDidLoad on, so the
 * setters test for null.
 */
#include "Sport/Screens/QXSportMainViewController.h"

#include "Base/Helpers/Helper.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Navigation/Services/Geocoding/BatchAddressParseHelper.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/ViewUtilities.h"
#include "Account/AccountRoutes.h"
#include "Map/MapRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Sport/Services/AutoBackupHelper.h"
#include "Sport/Services/QXStepEngine.h"
#include "Sport/Screens/QXSportTableCell.h"
#include "Sport/Screens/SimulateSportRecordViewController.h"
#include "Sport/Screens/SportChoiceView.h"
#include "Sport/Screens/SportRecordOpener.h"
#include "Sport/Screens/SportTrendViewController.h"
#include "Sport/Services/SportAccount.h"
#include "Sport/Services/SportControlState.h"
#include "Sport/Services/SportDeletedRecords.h"
#include "Sport/Services/SportHelper.h"
#include "Sport/Services/SportNotes.h"
#include "Sport/Kit/Views/QXSportButton.h"
#include "Sport/Screens/Views/QXSportTableHeaderView.h"
#include "Sport/Screens/Views/SelectSportTypeViewController.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr qint64 kMinFreeBytes = 52428800; // 50 MiB
// Places the strip and also shortens the list above it, so the two meet without a gap.
constexpr int kTipHeight = 36;

// A dark strip with a line of text and an arrow on its right; a tap anywhere on it runs the
// action.
class TipStrip : public QWidget
{
public:
    TipStrip(const QString &title, std::function<void()> touchAction) : m_action(std::move(touchAction))
    {
        setObjectName(QStringLiteral("targetTipView"));
        m_background = new QWidget(this);
        platform::setBackgroundColor(m_background, Palette::color(PaletteRole::DimmingStrong));
        m_arrow = new platform::ImageView(this);
        m_arrow->setContentMode(platform::ImageView::ContentMode::Center);
        m_arrow->setImage(Icons::image(IconId::Forward, 24, PaletteRole::OnBrand, 1));
        m_label = new QLabel(title, this);
        m_label->setFont(KitStyle::font(FontRole::Caption));
        QPalette palette = m_label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        m_label->setPalette(palette);
        m_button = new QPushButton(this);
        m_button->setFlat(true);
        m_button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        QObject::connect(m_button, &QPushButton::clicked, this, [this] {
            if (m_action)
                m_action();
        });
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int W = width(), H = height();
        m_background->setGeometry(rect());
        m_arrow->setGeometry(W - 50, 0, 50, H);
        // The label stops where the arrow begins: at a width of 375 it runs from 10 to 325. The
        // max keeps the width from going negative on a very narrow strip.
        m_label->setGeometry(10, 0, std::max(0, W - 10 - 50), H);
        m_button->setGeometry(rect());
        // The button is transparent and covers the whole strip; it has to lie on top for taps on
        // the text or the arrow to reach it.
        m_button->raise();
    }

private:
    std::function<void()> m_action;
    QWidget *m_background;
    platform::ImageView *m_arrow;
    QLabel *m_label;
    QPushButton *m_button;
};

// Segment, unit kind and chart period, which must stay in step.
qint32 unitOfSegment(int segment)
{
    // Segment 0 (day) is unit 2, segment 1 (week) is unit 0 and segment 2 (month) is unit 3; any
    // other segment counts as day. segmentOfUnit has to remain the inverse of this, or pressing
    // one segment would end up selecting another.
    return segment == 1 ? 0 : segment == 2 ? 3 : 2;
}

int segmentOfUnit(qint32 unit)
{
    return unit == 0 ? 1 : unit == 3 ? 2 : 0;
}

} // namespace

QXSportMainViewController::QXSportMainViewController(QObject *parent) : KorvaViewController(parent)
{
    // Publishes the day type before the signal below is connected, so the page does not react to
    // its own first setting.
    initCommon();
    QPointer<QXSportMainViewController> self(this);
    m_stateConnection = connect(&SportControlState::shareSportControlState(), &SportControlState::currentTypeChanged, this,
                                [self](qint32 type) {
                                    // Types are segment numbers, so anything outside 0 to 2 is
                                    // ignored rather than read as day. The mapping two lines down
                                    // repeats unitOfSegment and has to change together with it.
                                    if (!self || type < 0 || type > 2)
                                        return;
                                    self->setTime_unit(type == 1 ? 0 : type == 2 ? 3 : 2);
                                });
    const auto reread = [self](const void *) {
        // The step engine may post from its own queue.
        Helper::mainThreadExcute([self] {
            // Only the latest period is read again. A user who has paged back to an older one
            // keeps that period on screen.
            if (self && self->m_index == 0)
                self->setIndex(0);
        });
    };
    m_observers.observeForNotification(kStepEngineDidSaveOneSportInfo, nullptr, reread);
    // The end of a sport recording posts this one after its editor closed, so the period is
    // read again with the saved record.
    m_observers.observeForNotification(isNeedRefreshSportViewsNotification, nullptr, reread);
}

QXSportMainViewController::~QXSportMainViewController()
{
    m_observers.unobserveForAllNotifications();
    disconnect(m_stateConnection);
    // The table may already have gone with the view, in which case the QPointer is null. If it
    // still exists, it must not call back into a page that is being destroyed.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

// Returns a reference to one static function, so assigning to it changes the source for every
// later check. An empty result means the free space is unknown, and the download then goes ahead
// without the check.
std::function<std::optional<qint64>()> &QXSportMainViewController::freeDiskSpace()
{
    static std::function<std::optional<qint64>()> space = [] { return platform::DeviceModel::freeDiskSpace(); };
    return space;
}

void QXSportMainViewController::initCommon()
{
    m_timeUnit = 2;
    refreshSportControlStateType();
    m_index = 0;
}

// The shared state holds segment numbers, not units, hence the conversion: unit 3 is published as
// type 2.
void QXSportMainViewController::refreshSportControlStateType()
{
    SportControlState::shareSportControlState().setCurrentType(segmentOfUnit(m_timeUnit));
}

// Called from the segment control and from the shared state. A tap sets the unit first and
// publishes it afterwards, so the signal that comes back finds the unit unchanged and stops at the
// first test instead of going round again.
void QXSportMainViewController::setTime_unit(qint32 unit)
{
    if (unit == m_timeUnit)
        return;
    // Stored before anything else, because setIndex below queries with m_timeUnit, and a call that
    // re-enters from the controls must already see the new value.
    m_timeUnit = unit;
    if (m_headerView)
        m_headerView->setUnit(unit);
    if (m_segmentControl)
        m_segmentControl->setSelectedSegmentIndex(segmentOfUnit(unit));
    // An offset counted in days means nothing in weeks or months, so a new unit starts at its
    // latest period.
    setIndex(0);
    if (m_headerView)
        m_headerView->reloadData();
}

// Index 0 is the latest period and larger numbers lie further back. A negative index is stored but
// loads nothing, leaving content and records as they were; the return also keeps it from the
// unsigned cast, where -1 would become a huge offset.
void QXSportMainViewController::setIndex(qint64 index)
{
    m_index = index;
    if (index < 0)
        return;
    if (m_headerView)
        m_headerView->setCurrentOffset(quint64(index));
    setContent(sportSumDataOnUnit(m_timeUnit, index, std::nullopt));
}

// Returns the sum for the period that lies offset steps before the latest one, or nothing when
// there is no store, no first period, a count of zero or a negative result.
std::optional<QVariantMap> QXSportMainViewController::sportSumDataOnUnit(qint32 unit, qint64 offset,
                                                                         const std::optional<QDateTime> &before)
{
    auto store = TrackDataManager::manager();
    if (!store)
        return std::nullopt;
    const qint64 earliest = store->earlistSportsUnitValueOfType(unit);
    const quint64 count = store->numberOfSportsUnitByType(unit, platform::Clock::now());
    if (earliest == TrackDataManager::kNSNotFound || count == 0)
        return std::nullopt;
    // Periods are numbered consecutively from the earliest. With earliest 100 and a count of 5,
    // offset 0 gives 104 and offset 4 gives 100.
    const qint64 value = earliest + qint64(count) - 1 - offset;
    if (value < 0)
        return std::nullopt;
    return store->sportsMilesAndCaloriesSumValueOfValue(quint64(value), unit, before);
}

void QXSportMainViewController::setContent(const std::optional<QVariantMap> &content)
{
    // An unchanged sum means the records are not queried again, so a caller that needs a fresh
    // read has to clear m_content first. An empty content is never skipped: it goes on to clear
    // the list.
    if (content == m_content && content)
        return;
    m_content = content;
    KorvaTrackInfoList records;
    // Without content, store or groups the list stays empty, and the table then shows its
    // placeholder row. Only the first group is used, since the query is for a single period.
    if (content)
        if (auto store = TrackDataManager::manager())
            if (const auto groups = store->sportsRecordForStatisticUnit(*content, {0, std::numeric_limits<qint64>::max()}, m_timeUnit);
                groups && !groups->isEmpty())
                records = groups->first().value(QStringLiteral("records")).value<KorvaTrackInfoList>();
    setSportData(records);
}

void QXSportMainViewController::setSportData(const QList<KorvaTrackInfoPtr> &records)
{
    // The sizes are compared first because this form of std::equal does not check the end of the
    // second list.
    const bool same = records.size() == m_sportData.size()
                      && std::equal(records.cbegin(), records.cend(), m_sportData.cbegin(),
                                    [](const KorvaTrackInfoPtr &a, const KorvaTrackInfoPtr &b) { return a->isEqual(b.get()); });
    // Equal lists need no reload, except empty ones: those go on so that the table is told to show
    // its placeholder.
    if (same && !records.isEmpty())
        return;
    m_sportData = records;
    if (m_tableView)
        m_tableView->reloadData();
    QPointer<QXSportMainViewController> self(this);
    for (const KorvaTrackInfoPtr &record : std::as_const(m_sportData)) {
        // Only records with neither a start nor an end name, and not asked for before, are sent to
        // be parsed.
        if (record->everParsedAddress() || !record->startPosName().isEmpty() || !record->endPosName().isEmpty())
            continue;
        // Marked before the request goes out, so a second pass over the same record while the
        // answer is pending does not ask again. A failed lookup is therefore not repeated for a
        // record that keeps this mark.
        record->setEverParsedAddress(true);
        BatchAddressParseHelper::shareBatchAddressParseHelper().batchParseWithTrackInfo(record, [self](const KorvaTrackInfoPtr &) {
            Helper::mainThreadExcute([self] {
                if (self && self->m_tableView)
                    self->m_tableView->reloadData();
            });
        });
    }
}

// Builds the widgets but loads no records; the first query follows in viewWillAppear, when
// m_content is still empty.
void QXSportMainViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("运动计步")));
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::PageLight));
    QPointer<QXSportMainViewController> self(this);
    auto *input = new platform::BarButtonItem(Icons::image(IconId::Add, 48, PaletteRole::OnBrand, 1),
                                              platform::BarButtonItem::Style::Plain,
                                              [self](platform::BarButtonItem *) {
                                                  if (self)
                                                      self->showInputSportDataViewController();
                                              },
                                              this);
    auto *trend = new platform::BarButtonItem(Icons::image(IconId::Trend, 48, PaletteRole::OnBrand, 1),
                                              platform::BarButtonItem::Style::Plain,
                                              [self](platform::BarButtonItem *) {
                                                  if (self)
                                                      self->showSportTrendViewController();
                                              },
                                              this);
    // A bar item whose icon could not be drawn would be invisible, so it gets a text title
    // instead.
    if (input->image().isNull())
        input->setTitle(KRLocalizedString(QStringLiteral("录入")));
    if (trend->image().isNull())
        trend->setTitle(KRLocalizedString(QStringLiteral("趋势")));
    navigationItem()->setRightBarButtonItems({input, trend});

    m_segmentControl = new platform::SegmentedControl(
        {KRLocalizedString(QStringLiteral("日")), KRLocalizedString(QStringLiteral("周")), KRLocalizedString(QStringLiteral("月"))}, view());
    m_segmentControl->setSelectedSegmentIndex(segmentOfUnit(m_timeUnit));
    m_segmentControl->setTintColor(Palette::color(PaletteRole::Brand));
    connect(m_segmentControl, &platform::SegmentedControl::valueChanged, this, &QXSportMainViewController::timeSegmentValueChanged);

    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::PageLight));
    // Both sport identifiers must create a QXSportTableCell, because cellForRowAtIndexPath casts
    // the dequeued cell to that type unchecked.
    m_tableView->registerClass(QXSportTableCell::kSportTableCell, [] { return new QXSportTableCell(QXSportTableCell::kSportTableCell); });
    m_tableView->registerClass(QXSportTableCell::kSimulateTableCell, [] { return new QXSportTableCell(QXSportTableCell::kSimulateTableCell); });
    m_tableView->registerClass(QStringLiteral("cell"), [] { return new platform::TableViewCell(platform::TableViewCell::Style::Default, QStringLiteral("cell")); });
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);

    const int W = platform::kDefaultWindowSize.width();
    // The header grows with the width from a base of 430 at 320, less 30 on widths below 375: 320
    // gives 400 and 375 gives 485.
    const int H = W - 320 + 430 - (W < 375 ? 30 : 0);
    m_headerView = new QXSportTableHeaderView;
    m_headerView->setGeometry(0, 0, W, H);
    m_headerView->setUnit(m_timeUnit);
    // The index may be negative here, and the cast to unsigned would turn that into a huge offset.
    m_headerView->setCurrentOffset(quint64(std::max<qint64>(0, m_index)));
    m_headerView->TodayButtonDidPressed = [self] {
        if (self)
            self->setIndex(0);
    };
    // Previous means further back in time, so it raises the index, while next lowers it and stops
    // at 0, the latest period.
    m_headerView->PreButtonDidPressed = [self] {
        if (self)
            self->setIndex(self->m_index + 1);
    };
    m_headerView->NextButtonDidPressed = [self] {
        if (self && self->m_index > 0)
            self->setIndex(self->m_index - 1);
    };
    m_headerView->StartButtonDidPressed = [self] {
        if (self)
            self->startButtonPressed();
    };
    m_tableView->setTableHeaderView(m_headerView);
    viewDidLayoutSubviews();
}

// Also called directly, at the end of viewDidLoad and whenever the strip comes or goes, because
// the list's height depends on both. Before the widgets are built it does nothing.
void QXSportMainViewController::viewDidLayoutSubviews()
{
    if (!m_segmentControl)
        return;
    const int W = view()->width();
    m_segmentControl->setGeometry(W / 2 - 90, 74, 180, 39);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1: the control covers
    // 74 to 112, and with a gap of 10 the list starts at 123.
    const int top = m_segmentControl->geometry().bottom() + 1 + 10;
    // The list ends where the body data strip begins, so its last row can be scrolled into sight.
    const int bottom = m_targetTipView ? view()->height() - kTipHeight : view()->height();
    m_tableView->setGeometry(0, top, W, std::max(0, bottom - top));
    if (m_targetTipView)
        m_targetTipView->setGeometry(0, view()->height() - kTipHeight, W, kTipHeight);
}

void QXSportMainViewController::viewWillAppear(bool animated)
{
    KorvaViewController::viewWillAppear(animated);
    // Content already loaded is kept when the page comes back, along with the chosen period. A
    // negative index left behind is brought back to 0, since setIndex would load nothing for it.
    if (!m_content)
        setIndex(m_index < 0 ? 0 : m_index);
    refreshTargetTipView();
    reloadSubViews();
    checkCloudSportRecords();
}

void QXSportMainViewController::viewDidAppear(bool animated)
{
    KorvaViewController::viewDidAppear(animated);
    // Taken once, on the first appearance, when the button has its place in the window. The
    // rectangle is in window coordinates and is later handed to the sport choice view.
    if (m_startRect.isNull() && m_headerView && m_headerView->startButton()) {
        QWidget *button = m_headerView->startButton();
        m_startRect = QRectF(button->mapTo(view()->window(), QPoint(0, 0)), QSizeF(button->size()));
    }
}

void QXSportMainViewController::reloadSubViews()
{
    // The segment control stands for all three widgets, which viewDidLoad creates together.
    if (!m_segmentControl)
        return;
    m_segmentControl->setSelectedSegmentIndex(segmentOfUnit(m_timeUnit));
    m_tableView->reloadData();
    m_headerView->reloadData();
}

void QXSportMainViewController::timeSegmentValueChanged(int segment)
{
    setTime_unit(unitOfSegment(segment));
    refreshSportControlStateType();
}

int QXSportMainViewController::numberOfRowsInSection(platform::TableView *, int)
{
    // An empty period still has one row, the placeholder. Every method that takes a row has to
    // allow for this, as row 0 then has no record behind it.
    return m_sportData.isEmpty() ? 1 : int(m_sportData.size());
}

platform::TableViewCell *QXSportMainViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                          const platform::IndexPath &indexPath)
{
    if (m_sportData.isEmpty()) {
        platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(QStringLiteral("cell"));
        cell->textLabel()->setText(KRLocalizedString(QStringLiteral("没有进行过运动哦!")));
        cell->textLabel()->setAlignment(Qt::AlignCenter);
        QPalette p = cell->textLabel()->palette();
        p.setColor(QPalette::WindowText, Palette::color(PaletteRole::SecondaryText));
        cell->textLabel()->setPalette(p);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        return cell;
    }
    const KorvaTrackInfoPtr record = m_sportData.value(indexPath.row);
    auto *cell = static_cast<QXSportTableCell *>(tableView->dequeueReusableCellWithIdentifier(
        record->isSimulationData() ? QXSportTableCell::kSimulateTableCell : QXSportTableCell::kSportTableCell));
    cell->setSportInfo(record);
    return cell;
}

// Measured against the default window width, not the table's current one, so the heights do not
// follow a resize of the view.
double QXSportMainViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    if (m_sportData.isEmpty())
        return 50;
    return QXSportTableCell::rowHeightFor(*m_sportData.value(indexPath.row), platform::kDefaultWindowSize.width());
}

void QXSportMainViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // A tap on the placeholder row ends here, because 0 is not below an empty list's size.
    if (indexPath.row >= m_sportData.size())
        return;
    QPointer<QXSportMainViewController> self(this);
    SportRecordOpener::open(this, m_sportData.at(indexPath.row), [self] {
        if (!self)
            return;
        // The record may have changed without changing the period's sum, and setContent would then
        // skip the query. Emptying m_content between the two setIndex calls forces the records to
        // be read again for the same period.
        const qint64 index = self->m_index;
        self->setIndex(-1);
        self->m_content.reset();
        self->setIndex(index);
    });
}

// What the button does depends on the recorder's status: 0 leads to the choice of a sport, 1
// continues the recording, and 2 or 3 means one is in progress. Any other status is ignored.
void QXSportMainViewController::startButtonPressed()
{
    TrackRecordingManager &recorder = TrackRecordingManager::sharedManager();
    const quint64 status = recorder.recrodingStatus();
    if (status == 0) {
        // Without a usable location service no sport can be chosen; the argument asks the service
        // to warn the user itself.
        if (!KRLocationService::sharedService().makeSureLocationServiceCanUseWithWarning(true))
            return;
        showSportTypeSelectView();
    } else if (status == 2 || status == 3) {
        // A recording with sport type -1, or one that has a track store id, is an ordinary track.
        // It has to be ended before a sport can start, so the user gets a message instead of the
        // panel.
        if (recorder.sportType() == -1 || recorder.recordingTrackStoreIdUrl())
            ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("您正在记录轨迹，结束后才能开始运动！")));
        else
            showRecordingPannelViewController();
    } else if (status == 1) {
        recorder.continueRecording();
    }
}

void QXSportMainViewController::showSportTypeSelectView()
{
    auto *menu = new SportChoiceView;
    QPointer<QXSportMainViewController> self(this);
    menu->showWithBlock([self](const QVariantMap &item) {
        // An item without a typeId would start sport type 0, as an invalid QVariant converts to 0.
        if (self)
            self->startSport(item.value(QStringLiteral("typeId")).toLongLong());
    }, m_startRect);
}

void QXSportMainViewController::startSport(qint64 sportType)
{
    QPointer<QXSportMainViewController> self(this);
    TrackRecordingManager::sharedManager().startRecordWithSportType(sportType, 0, [self, sportType] {
        // This does not depend on the page: steps are counted and the start is announced even if
        // the page has been closed meanwhile. Only opening the panel needs it.
        if (SportHelper::isStepActive(sportType))
            QXStepEngine::shareStepEngine().startSportRecording(sportType);
        Helper::mainThreadExcute([self, sportType] {
            platform::NotificationCenter::defaultCenter().post(SportTrackStartSameTimeNote{sportType});
            if (self)
                self->showRecordingPannelViewController();
        });
    });
}

void QXSportMainViewController::showRecordingPannelViewController()
{
    MapRoutes::shared().openRecordingPanel(this);
}

void QXSportMainViewController::showTargetSettingViewController()
{
    // Pre-filled as a man of 170 cm and 60 kg, for the user to correct.
    if (SportAccount::hasLoggedIn())
        ProfileRoutes::shared().openBodyDataSetup(this, 1, 170, 60);
    else
        AccountRoutes::shared().openLogin();
}

void QXSportMainViewController::refreshTargetTipView()
{
    const auto user = SportAccount::loggedInUserInfo();
    // The strip goes only for a logged-in user with a height. Without a login it is shown too, and
    // its tap then leads to the login.
    if (user && user->height != 0) {
        if (m_targetTipView)
            m_targetTipView->deleteLater();
        // deleteLater leaves the widget alive for now, so the QPointer would not be null yet.
        // Clearing it by hand lets the layout call below give the list its full height.
        m_targetTipView = nullptr;
        viewDidLayoutSubviews();
        return;
    }
    if (!m_targetTipView) {
        QPointer<QXSportMainViewController> self(this);
        m_targetTipView = tipsViewWithTitle(KRLocalizedString(QStringLiteral("添加个人资料，让我们了解您更多一点！")), [self] {
            if (self)
                self->showTargetSettingViewController();
        });
        m_targetTipView->setParent(view());
    }
    m_targetTipView->setGeometry(0, view()->height() - kTipHeight, view()->width(), kTipHeight);
    // setParent hides a widget, so it has to be shown again, and raised above the table.
    m_targetTipView->show();
    m_targetTipView->raise();
    viewDidLayoutSubviews();
}

// The strip comes back without a parent; the caller has to give it one, or it is never freed.
QWidget *QXSportMainViewController::tipsViewWithTitle(const QString &title, std::function<void()> touchAction)
{
    auto *strip = new TipStrip(title, std::move(touchAction));
    strip->resize(platform::kDefaultWindowSize.width(), kTipHeight);
    return strip;
}

void QXSportMainViewController::checkCloudSportRecords()
{
    const auto user = SportAccount::loggedInUserInfo();
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    // Nothing is asked without a login, after an answer has been recorded under the key, or while
    // a query is still running, which a non-null m_sportAssist shows.
    if (!user || defaults.objectForKey(kSportDownloadAlertKey).isValid() || m_sportAssist)
        return;
    m_sportAssist = std::make_unique<SportAssistObject>(this);
    m_sportAssist->querySportIdListWithUserId(user->uid);
}

void QXSportMainViewController::querySportIdList(SportAssistObject &, const QVariant &ids, const NetworkAssistResponse &response)
{
    m_sportAssist.reset();
    // Asked once per installation, counted only once the server has answered: a failed
    // query asks again at the next appearance.
    if (!response.isSuccess())
        return;
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    // Only the presence of the key is tested; the time stored in it is not read here.
    defaults.setObject(platform::Clock::now(), kSportDownloadAlertKey);
    qint64 cloud = 0;
    // Records deleted by the user do not count as missing. Of 12 cloud ids with 2 deleted, 10
    // remain, so 9 local sports bring up the offer and 10 do not. Only the numbers are compared,
    // not the ids.
    for (const QVariant &id : ids.toList())
        if (!SportDeletedRecords::contains(id.toLongLong()))
            ++cloud;
    auto store = TrackDataManager::manager();
    if (cloud > 0 && store && store->numberOfLocalSports() < cloud)
        showSynicSportRecordAlert();
}

void QXSportMainViewController::showSynicSportRecordAlert()
{
    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("下载云端运动记录")),
                                  KRLocalizedString(QStringLiteral("您有云端运动记录尚未下载到本地，是否现在下载？")),
                                  KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("下载")));
    QPointer<QXSportMainViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *) {
        if (!self)
            return;
        const auto free = freeDiskSpace() ? freeDiskSpace()() : std::nullopt;
        // Both sides are rounded to float, which steps by 4 at this size, so 52428799 bytes still
        // pass as 52428800. An unknown free space skips the test.
        if (free && float(*free) < float(kMinFreeBytes)) {
            auto *full = new QXAlertView(KRLocalizedString(QStringLiteral("空间不足")),
                                         KRLocalizedString(QStringLiteral("您的设备剩余可用空间不足，建议您先清理一下再下载云端数据")),
                                         QString(), KRLocalizedString(QStringLiteral("确定")));
            full->showInWindow(self->view()->window());
            return;
        }
        AutoBackupHelper &backup = AutoBackupHelper::sharedInstance();
        // A download already running is not started twice, but the message appears in both cases.
        if (!backup.isSportDownloading())
            backup.fetchSportDataFromCloud();
        ViewProgress::showMessage(self->view(), KRLocalizedString(QStringLiteral("默默为您下载，稍候即可查看😁")));
    });
    alert->showInWindow(view()->window());
}

void QXSportMainViewController::showSportTrendViewController()
{
    pushViewController(new SportTrendViewController);
}

void QXSportMainViewController::showInputSportDataViewController()
{
    auto *types = new SelectSportTypeViewController;
    QPointer<QXSportMainViewController> self(this);
    QPointer<SelectSportTypeViewController> chooser(types);
    connect(types, &SelectSportTypeViewController::sportTypeChosen, this, [self, chooser](qint64 sportType, const QString &title) {
        if (!self || !chooser)
            return;
        auto *entry = new SimulateSportRecordViewController;
        entry->setTitle(title);
        entry->setSportType(sportType);
        // The entry page is pushed on top of the chooser, so going back from it returns to the
        // choice of sport.
        chooser->navigationController()->pushViewController(entry, true);
    });
    pushViewController(types);
}
