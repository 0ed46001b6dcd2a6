/*
 * Builds the trend screen and keeps its chart scaled to the user's best day, week and month.
 * Loading either shows a placeholder or lays out chart, date band, totals and period switch, then
 * scans the history on a low priority queue. The results return to the main thread and go into the
 * shared SportControlState, where getCurrentMaxData selects the maxima of the current period
 * before the chart redraws. The same selection runs when the switch posts its note, while finished
 * downloads and refresh notes only redraw.
 */
#include "Sport/Screens/SportTrendViewController.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Helpers/Helper.h"
#include "Base/Helpers/TextFormat.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/SportAccount.h"
#include "Sport/Services/SportHelper.h"
#include "Sport/Screens/SportTrendViews.h"
#include "Controls/Icons/Icons.h"
#include "Sport/Services/AutoBackupHelper.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

const QColor kChartGreen = Palette::color(PaletteRole::Brand);
constexpr int kDragDownTag = 11111;

// The date band: a green strip whose notch points at the centre bar.
class DateBand : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The tip sits at the top centre and its base is 20 wide, 10 further down: at a width of 375
    // it runs from x 177.5 to 197.5 with the tip at 187.5. The strip fills everything below y 10.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double W = width(), notch = 10, top = notch;
        QPainterPath path;
        path.moveTo(W / 2, 0);
        path.lineTo(W / 2 + 10, top);
        path.lineTo(W, top);
        path.lineTo(W, height());
        path.lineTo(0, height());
        path.lineTo(0, top);
        path.lineTo(W / 2 - 10, top);
        path.closeSubpath();
        p.fillPath(path, kChartGreen);
    }
};

// Metric 0 is distance and 1 is calories; every other number gets the steps title, so callers
// check the range first where it matters.
QString metricTitle(qint64 metric)
{
    return KRLocalizedString(metric == 0 ? QStringLiteral("mileage") : metric == 1 ? QStringLiteral("kcal") : QStringLiteral("步数"));
}

} // namespace

SportTrendViewController::SportTrendViewController(QObject *parent) : KorvaViewController(parent) {}

// The switch keeps a bare pointer to the chart, so the link is cut before the base class is torn
// down. The switch is null when the screen opened without records.
SportTrendViewController::~SportTrendViewController()
{
    m_observers.unobserveForAllNotifications();
    if (m_segView)
        m_segView->delegate = nullptr;
}

void SportTrendViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    const int W = platform::kDefaultWindowSize.width(), H = platform::kDefaultWindowSize.height();
    auto store = TrackDataManager::manager();
    // With no store or no local sport record, only the placeholder is built and the chart members
    // stay null. The callbacks that can still arrive, such as the layout and appearance ones,
    // therefore test their members before use.
    if (!store || store->numberOfLocalSports() == 0) {
        platform::setBackgroundColor(view(), Qt::white);
        auto *image = new platform::ImageView(view());
        image->setImage(Icons::image(IconId::Sad, 120, PaletteRole::Separator, 1));
        image->setGeometry(W / 2 - 60, H / 2 - 60, 120, 120);
        auto *label = new QLabel(KRLocalizedString(QStringLiteral("还没有运动记录")), view());
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(0, H / 2 + 70, W, 24);
        m_noDataView = image;
        return;
    }
    setTitle(KRLocalizedString(QStringLiteral("运动趋势")));
    m_cusRightBtn = new QPushButton(metricTitle(SportControlState::shareSportControlState().mileageOrKcal()));
    m_cusRightBtn->setFont(KitStyle::font(FontRole::Body));
    m_cusRightBtn->setFixedSize(70, 40);
    // The text colour is the bar's tint, given when the screen appears in its bar.
    m_cusRightBtn->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(m_cusRightBtn, &QPushButton::clicked, this, &SportTrendViewController::rightBarBtnClick);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(m_cusRightBtn, this));
    // The entries stand in the order of the metric numbers that metricTitle uses: 0 distance, 1
    // calories, 2 steps. Reordering them would part the list from the button's title.
    m_rightBtnData = {
        {{QStringLiteral("image"), QStringLiteral("sport_mileage_nor")}, {QStringLiteral("title"), KRLocalizedString(QStringLiteral("mileage"))}},
        {{QStringLiteral("image"), QStringLiteral("sport_Kcal_nor")}, {QStringLiteral("title"), KRLocalizedString(QStringLiteral("kcal"))}},
        {{QStringLiteral("image"), QStringLiteral("sport_step_count_DragItem")}, {QStringLiteral("title"), KRLocalizedString(QStringLiteral("步数"))}},
    };

    auto *scroll = new platform::ScrollView(view());
    m_backScrollView = scroll;
    scroll->setGeometry(view()->rect());
    scroll->setShowsVerticalScrollIndicator(false);
    scroll->setBounces(false);
    platform::setBackgroundColor(scroll, Qt::white);
    QWidget *content = scroll;
    const int top = platform::kStatusBarHeight + platform::kNavigationBarHeight;
    m_chartBack = new QWidget(content);
    // Heights are given for a window 667 high and scaled. The multiplication must come first,
    // since 300 / 667 alone is 0 in integers; a window of 568 gives 568 * 300 / 667 = 255.
    m_chartBack->setGeometry(0, top, W, H * 300 / 667);
    QColor back = kChartGreen;
    back.setAlphaF(0.3);
    platform::setBackgroundColor(m_chartBack, back);
    m_chartView = new SportChartView(QRect(10, H * 25 / 667, W - 20, H * 275 / 667), m_chartBack);
    m_chartView->refreshDateViewDelegate = this;
    // The delegate is set and the date label made before the chart announces its first date,
    // because refreshCurrentDate returns false while the label is null. QRect's bottom() is the
    // last row inside, so the + 1 here and below starts the next view directly under the previous
    // one.
    creatCurrentDateView(content, m_chartBack->geometry().bottom() + 1);
    m_chartView->refreshInitCurrentDate();
    m_subInfoView = new SportTrendSubInfoView(QRect(0, m_currentDateLab->geometry().bottom() + 1, W, H * 180 / 667), content);
    m_subInfoView->refreshTrendSubInfoWithIndex(m_chartView->whitchSelSwitch());
    // Windows lower than 500 get a smaller gap above the switch: at 480 it is 480 * 20 / 667 = 14
    // instead of 21.
    const int k = H < 500 ? 20 : 30;
    m_segView = new CusSegView(QRect(40, m_subInfoView->geometry().bottom() + 1 + H * k / 667, W - 80, H * 40 / 667), content);
    m_segView->delegate = m_chartView;
    scroll->setContentSize(QSizeF(W, m_segView->geometry().bottom() + 1));

    // The callbacks hold a guarded pointer instead of this, so one that runs after the screen is
    // gone does nothing.
    QPointer<SportTrendViewController> self(this);
    m_observers.observeForNotification(kRefreshAllViewNote, nullptr, [self](const void *) {
        if (self)
            self->refreshAllView();
    });
    m_observers.observeForNotification(kDidDownloadSportDataNote, nullptr, [self](const void *) {
        // The pointer is tested inside the main thread call, not before it, since the screen may
        // go while that call waits.
        Helper::mainThreadExcute([self] {
            if (self)
                self->refreshDataAndAllView();
        });
    });
    m_observers.observeForNotification(kCusSegViewClickNote, nullptr, [self](const void *) {
        if (self)
            self->getCurrentMaxData();
    });

    // The scan reads the whole history and would stall the interface on the main thread. It is a
    // static method working on local maxima, so the worker touches no member of the screen; the
    // guarded pointer is only passed on and is tested back on the main thread.
    platform::Dispatch::async(platform::QueuePriority::Low, [self] {
        SportControlState::Maxima day, week, month;
        getMaxMileageAndKcalInDBdata(day, week, month);
        platform::Dispatch::asyncOnMain([self, day, week, month] {
            if (!self)
                return;
            SportControlState &state = SportControlState::shareSportControlState();
            state.setInDate(day);
            state.setInWeek(week);
            state.setInMonth(month);
            // The current period's maxima are selected before the redraw, or the chart would be
            // drawn once more with the old scale. The flag comes last, so it is true only when the
            // results are stored and the chart has been refreshed.
            self->getCurrentMaxData();
            self->refreshDataAndAllView();
            self->m_maximaApplied = true;
        });
    });
}

// Expects m_chartBack to exist, and y0 to be the first row below it. At a window height of 667 the
// band starts 10 above y0 and is 30 high, so its notch overlaps the panel and its strip lies
// exactly behind the 20 high label.
void SportTrendViewController::creatCurrentDateView(QWidget *content, int y0)
{
    const int W = platform::kDefaultWindowSize.width(), H = platform::kDefaultWindowSize.height();
    auto *band = new DateBand(content);
    band->setGeometry(0, y0 - H * 10 / 667, W, H * 10 / 667 + H * 20 / 667);
    // The order of these two calls matters: the panel is lowered last and ends up under the band.
    // The other way round it would cover the notch.
    band->lower();
    m_chartBack->lower();
    m_currentDateLab = new QLabel(content);
    m_currentDateLab->setGeometry(0, y0, W, H * 20 / 667);
    m_currentDateLab->setAlignment(Qt::AlignCenter);
    m_currentDateLab->setFont(KitStyle::font(FontRole::Caption));
    QPalette p = m_currentDateLab->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    m_currentDateLab->setPalette(p);
}

void SportTrendViewController::viewWillAppear(bool animated)
{
    KorvaViewController::viewWillAppear(animated);
    // A system button in a bar takes the bar's tint, as the bar's own buttons do.
    if (m_cusRightBtn && navigationController()) {
        QPalette palette = m_cusRightBtn->palette();
        palette.setColor(QPalette::ButtonText, navigationController()->navigationBar()->tintColor());
        m_cusRightBtn->setPalette(palette);
    }
}

// The view gets the screen's size only once it is laid out in its stack; the scroll view
// follows it, or everything below its first size would be cut off.
void SportTrendViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    if (m_backScrollView)
        m_backScrollView->setGeometry(view()->rect());
}

void SportTrendViewController::viewWillDisappear(bool animated)
{
    KorvaViewController::viewWillDisappear(animated);
    SportControlState::shareSportControlState().resetAllValue();
}

// Writes the label and returns true, or returns false and leaves the old text. The index counts
// units of the current period, so the same number means another date after the switch changes the
// period.
bool SportTrendViewController::refreshCurrentDate(qint64 u)
{
    if (!m_currentDateLab)
        return false;
    const int period = SportControlState::shareSportControlState().currentType();
    const QString day = QStringLiteral("yyyy.MM.dd");
    // Without a selected unit the label falls back to the present day, week or month.
    if (u == TrackDataManager::kNSNotFound) {
        const QDateTime now = platform::Clock::now();
        if (period == 0)
            m_currentDateLab->setText(DateUtility::dateStringWithFormat(now, day));
        else if (period == 1)
            m_currentDateLab->setText(SportHelper::getCurrentWeekString());
        else
            m_currentDateLab->setText(SportHelper::getStartEndStringWithYear(int(DateUtility::year(now)), int(DateUtility::month(now))));
        return true;
    }
    const auto unit = period == 1 ? DateUtility::CalendarUnit::WeekOfYear
                      : period == 2 ? DateUtility::CalendarUnit::Month
                                    : DateUtility::CalendarUnit::Day;
    // The index of a bar is that of the stores, whose range the same index names, for a month
    // as for a day or a week.
    const QList<QDateTime> range = DateUtility::beginAndEndDateOfUnitSince2010(u, unit);
    // Guards both range.at calls below against a range that could not be worked out.
    if (range.size() < 2)
        return false;
    if (period == 0)
        m_currentDateLab->setText(DateUtility::dateStringWithFormat(range.at(0), day));
    else
        m_currentDateLab->setText(formatText(QStringLiteral("%@-%@"), {DateUtility::dateStringWithFormat(range.at(0), day),
                                                                       DateUtility::dateStringWithFormat(range.at(1), day)}));
    return true;
}

// The check keeps an unknown number from being titled as steps, which metricTitle would do.
void SportTrendViewController::dragDownViewClickWith(qint64 metric)
{
    if (metric >= 0 && metric <= 2 && m_cusRightBtn)
        m_cusRightBtn->setText(metricTitle(metric));
}

void SportTrendViewController::refreshAllView()
{
    if (m_chartView)
        m_chartView->chartViewReloadData();
}

// Target and dash line are set before the reload, so the bars are redrawn with both up to date.
void SportTrendViewController::refreshDataAndAllView()
{
    if (!m_chartView)
        return;
    m_chartView->setTarget();
    m_chartView->setDashPosition();
    refreshAllView();
}

namespace {

// Each figure is raised on its own, so the three maxima may come from different units: 500 kcal
// with 3000 m and 300 kcal with 8000 m leave 500 and 8000. A key absent from the entry reads as 0
// and cannot lower anything.
void raise(SportControlState::Maxima &maxima, const QVariantMap &entry)
{
    maxima.kcal = std::max(maxima.kcal, double(entry.value(QStringLiteral("caloriesExhausted")).toLongLong()));
    maxima.mileage = std::max(maxima.mileage, double(entry.value(QStringLiteral("totalMileage")).toLongLong()));
    maxima.step = std::max(maxima.step, double(entry.value(QStringLiteral("stepCount")).toLongLong()));
}

} // namespace

// The results are only ever raised, so the caller passes fresh maxima. They stay untouched if
// either store is missing.
void SportTrendViewController::getMaxMileageAndKcalInDBdata(SportControlState::Maxima &day, SportControlState::Maxima &week,
                                                            SportControlState::Maxima &month)
{
    auto tracks = TrackDataManager::manager();
    auto steps = QXStepDataManager::manager();
    if (!tracks || !steps)
        return;
    // The limit lies 100 seconds before the end of the first step piece: an end at 10:00:00 gives
    // 09:58:20. It goes to the sport query alone, and stays empty when there is no step piece or
    // its end is invalid.
    std::optional<QDateTime> before;
    if (const QXStepObjectPtr first = steps->firstStepInfo(); first && first->endTime().isValid())
        before = first->endTime().addSecs(-100);
    // As the bars and the summary count them: another account's pieces not yet sent are not
    // this user's and set no scale.
    const platform::Predicate owned = QXStepDataManager::ownedBy(SportAccount::loggedInUserId());
    struct Period { int kind; const char *key; SportControlState::Maxima *maxima; };
    // The first number is the unit kind the stores expect, not the 0, 1, 2 of currentType; the key
    // names the field that holds the unit's index in each entry.
    const Period periods[] = {{2, "daysSince", &day}, {0, "weekSince", &week}, {3, "monthSince", &month}};
    constexpr qint64 kPage = 30;
    for (const Period &period : periods) {
        const QString key = QString::fromLatin1(period.key);
        // Every unit once, the sport and step sums of the same unit added, wherever each list
        // has it; a unit with steps alone counts as well.
        QHash<qint64, QVariantMap> units;
        // A page shorter than 30 is the last one. With 65 units the offsets are 0, 30 and 60, and
        // the third page has 5; with exactly 60 the third page is empty and ends the loop.
        for (qint64 offset = 0;; offset += kPage) {
            const auto sports = tracks->sportsMilesAndCaloriesSumValueBasedOnUnit(period.kind, {offset, kPage}, before);
            if (!sports)
                break;
            for (const QVariantMap &entry : *sports)
                units.insert(entry.value(key).toLongLong(), entry);
            if (sports->size() < kPage)
                break;
        }
        // Steps come after all sport pages, so that a unit's sport entry is already there to be
        // added to, whichever page it was on. The sum replaces that entry.
        for (qint64 offset = 0;; offset += kPage) {
            const QList<QVariantMap> stepPage = steps->stepMilesAndCaloriesSumValueBasedOnUnit(period.kind, {offset, kPage}, owned);
            for (const QVariantMap &entry : stepPage) {
                const qint64 unit = entry.value(key).toLongLong();
                const auto sum = SportChartView::sumSportInfo(units.contains(unit) ? std::optional(units.value(unit)) : std::nullopt, entry);
                units.insert(unit, *sum);
            }
            if (stepPage.size() < kPage)
                break;
        }
        // Maxima are taken only after both lists are merged. A day with 300 kcal of sport and 50
        // of steps must count as 350, which comparing the lists separately would miss.
        for (const QVariantMap &entry : std::as_const(units))
            raise(*period.maxima, entry);
    }
}

// Copies the scanned maxima of the current period into the set in use. It redraws nothing, so
// callers refresh the chart themselves; an unknown period keeps the set as it is.
void SportTrendViewController::getCurrentMaxData()
{
    SportControlState &state = SportControlState::shareSportControlState();
    switch (state.currentType()) {
    case 0: state.setInData(state.inDate()); break;
    case 1: state.setInData(state.inWeek()); break;
    case 2: state.setInData(state.inMonth()); break;
    default: break;
    }
}

// A list already under the view is found by its object name and used again, so repeated taps do
// not stack up new ones. The receivers are set on every tap, for a found list as for a new one.
void SportTrendViewController::rightBarBtnClick()
{
    auto *list = view()->findChild<DragDownView *>(QString::number(kDragDownTag));
    if (!list) {
        list = new DragDownView(m_rightBtnData);
        list->setObjectName(QString::number(kDragDownTag));
    }
    list->setDelegateRightBtn(this);
    list->setDelegateChartView(m_chartView);
    list->showOrDisAppearImView(view(), int(m_rightBtnData.size()));
}
