/*
 * Runs a paged strip of sport periods with arrows, a start button and a step progress bar on top.
 * An offset counts periods back from the current one: setCurrentOffset() stores it, reloadData()
 * keeps a page for it and its neighbours, and fillCell() joins stored sums with live values for
 * offset 0. Swipes and arrows do not move the offset themselves but run the owner's callbacks.
 * Step and track notifications refill today's page, and a change of recording status restyles the
 * start button.
 */
#include "Sport/Screens/Views/QXSportTableHeaderView.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Helpers/Helper.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Overlays/GuideMainView.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ImageView.h"
#include "Sport/Services/AutoBackupHelper.h"
#include "Sport/Services/QXStepDataManager.h"
#include "Sport/Services/QXStepEngine.h"
#include "Sport/Services/SportHelper.h"
#include "Sport/Services/SportRecorderLink.h"
#include "Sport/Kit/Views/QXCircularProgressBar.h"
#include "Sport/Kit/Views/QXSportButton.h"
#include "Sport/Screens/Views/QXSportTableHeaderCell.h"
#include "Controls/Icons/Icons.h"
#include "Sport/Screens/Views/SportDrawings.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QLabel>
#include <QPointer>

#include <cmath>

namespace {

const QColor kGreen = Palette::color(PaletteRole::Brand);
// The sport and step maps share these three keys, which is what lets sumSportInfo() add them entry
// by entry.
const QString kSteps = QStringLiteral("stepCount");
const QString kMileage = QStringLiteral("totalMileage");
const QString kCalories = QStringLiteral("caloriesExhausted");

double sizeUnit()
{
    const double w = MenuSupport::screenWidth();
    return w <= 320 ? 100 : w <= 375 ? 110 : 120;
}

DateUtility::CalendarUnit calendarUnitOf(int unit)
{
    if (unit == DateUtility::DayUnit)
        return DateUtility::CalendarUnit::Day;
    if (unit == DateUtility::WeekOfYearUnit)
        return DateUtility::CalendarUnit::WeekOfYear;
    // Units other than day and week count as a month here, as they do for the page's target.
    return DateUtility::CalendarUnit::Month;
}

qint64 currentIndexMinus(quint64 offset, int unit)
{
    // Offset 0 is the period holding the present moment, 1 the one before. The subtraction is
    // signed, so an offset reaching back past 2010 gives a negative index instead of wrapping
    // round.
    return DateUtility::unitIndexSince2010WithType(platform::Clock::now(), unit) - qint64(offset);
}

} // namespace

QXSportTableHeaderView::QXSportTableHeaderView(QWidget *parent) : QWidget(parent)
{
    // The subviews come first, because the callbacks registered below write into them.
    loadSubViews();
    // The step notification is handed on to the main thread, and the view may be gone when that
    // work runs. The weak pointer expires with m_alive, so lock() then fails and the view is not
    // touched.
    std::weak_ptr<bool> alive = m_alive;
    m_observers.observeForNotification(stepEngineCurrentStepDidChanged, nullptr, [this, alive](const void *) {
        Helper::mainThreadExcute([this, alive] {
            if (alive.lock())
                currentStepDidChange();
        });
    });
    // If the status changes on another thread, an automatic connection queues the call to the
    // view's own thread, where widgets may be changed.
    connect(&TrackRecordingManager::sharedManager(), &TrackRecordingManager::recrodingStatusChanged, this,
            [this](quint64 status) { refreshButtonStyleBy(quint32(status)); }, Qt::AutoConnection);
    // Track points refresh today's page just while the step engine is off; otherwise the step
    // notification above is what drives it.
    m_observers.observeForNotification(kRecordingManagerDidAddNewPoint, nullptr, [this](const void *) {
        if (QXStepEngine::shareStepEngine().state() == QXStepEngine::Off)
            reloadTodayHeaderCell();
    });
}

QXSportTableHeaderView::~QXSportTableHeaderView()
{
    *m_alive = false;
    // The strip is a child and is deleted after this body, so it must let go of its delegate now.
    m_contentView->setDelegate(nullptr);
}

void QXSportTableHeaderView::loadSubViews()
{
    setAutoFillBackground(true);
    m_contentView = new platform::ScrollView(this);
    m_contentView->setPagingEnabled(true);
    m_contentView->setBounces(false);
    m_contentView->setShowsVerticalScrollIndicator(false);
    m_contentView->setDelegate(this);
    // Takes a pointer to the callback member, not a copy of the callback, and reads it at the
    // click. The owner can therefore set or replace callbacks after construction, and an unset one
    // does nothing.
    auto arrow = [this](IconId image, std::function<void()> QXSportTableHeaderView::*callback) {
        auto *button = new KRButton(this);
        button->setImage(Icons::image(image, 24, PaletteRole::Brand), KRButton::Normal);
        connect(button, &QAbstractButton::clicked, this, [this, callback] {
            if (this->*callback)
                (this->*callback)();
        });
        return button;
    };
    m_todayButton = arrow(IconId::ToNewest, &QXSportTableHeaderView::TodayButtonDidPressed);
    m_preButton = arrow(IconId::Back, &QXSportTableHeaderView::PreButtonDidPressed);
    m_nextButton = arrow(IconId::Forward, &QXSportTableHeaderView::NextButtonDidPressed);
    m_startButton = new QXSportButton(this);
    m_startButton->setMainColor(kGreen);
    connect(m_startButton, &QAbstractButton::clicked, this, [this] {
        if (StartButtonDidPressed)
            StartButtonDidPressed();
    });
    m_stepProgressBar = new QXCircularProgressBar(this);
    m_stepProgressBar->setProgressColor(kGreen);
    // The signal reports changes, so the look for the present status has to be set once by hand.
    refreshButtonStyleBy(SportRecorderLink::shared().status());
    layoutSubViews();
}

void QXSportTableHeaderView::layoutSubViews()
{
    const int W = width(), H = height();
    const double S = sizeUnit();
    const double T = MenuSupport::screenWidth() <= 320 ? 140 : 185;
    m_contentView->setGeometry(rect());
    m_todayButton->setFrame(QRectF(W - 35, 0, 35, 35));
    // The arrows hang from half the width, not half the height. At a width of 375 their top is
    // 187.5 and their side 55, so their middle, 215, is level with the dial's centre at about 216.
    m_preButton->setFrame(QRectF(0, W / 2.0, S / 2, S / 2));
    m_nextButton->setFrame(QRectF(W - S / 2, W / 2.0, S / 2, S / 2));
    // For a view of 375 by 500 on a 375-wide screen this is x = 133, y = 500 - 185 = 315 and a
    // side of 110. The progress bar takes the same frame.
    const QRect start(int(std::lround(W / 2.0 - S / 2)), int(std::lround(H - T)), int(S), int(S));
    m_startButton->setGeometry(start);
    m_stepProgressBar->setGeometry(start);
    // Pages sit at their place in the content, whatever the strip is scrolled to now: placed
    // in view coordinates, a second layout would leave the older page in sight.
    for (int r = 0; r < m_pages.size(); ++r)
        m_contentView->setFrameInContent(m_pages.at(r), QRectF(r * W, 0, W, H));
    m_contentView->setContentSize(QSizeF(double(W) * m_pages.size(), H));
    // Page 1 holds the current offset, so each layout brings the strip back to it. The content
    // size is set first, so that this offset lies inside the content.
    if (m_pages.size() > 1)
        m_contentView->setContentOffset(QPointF(W, 0));
    // The strip fills the whole view, so the controls have to lie above it; raising in this order
    // puts the progress bar over the start button.
    for (QWidget *top : {static_cast<QWidget *>(m_todayButton), static_cast<QWidget *>(m_preButton),
                         static_cast<QWidget *>(m_nextButton), static_cast<QWidget *>(m_startButton),
                         static_cast<QWidget *>(m_stepProgressBar)})
        top->raise();
}

void QXSportTableHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubViews();
}

std::optional<QVariantMap> QXSportTableHeaderView::sumSportInfo(const std::optional<QVariantMap> &sport,
                                                                const std::optional<QVariantMap> &step)
{
    if (sport && step) {
        // Starting from the step map keeps its other entries; the three shared keys are replaced
        // by sums, and a key missing on one side counts as 0.
        QVariantMap sum = *step;
        for (const QString &key : {kMileage, kCalories, kSteps})
            sum.insert(key, sport->value(key).toDouble() + step->value(key).toDouble());
        return sum;
    }
    // With one side missing the other is passed on unchanged; with both missing the result is
    // empty, which differs from a map of zeros.
    return step ? step : sport;
}

std::optional<QVariantMap> QXSportTableHeaderView::contentAtOffset(quint64 offset, int unit)
{
    const auto steps = QXStepDataManager::manager()->stepInfoSumValueOffset(qint64(offset), unit);
    // Stays empty when there is no first step piece with a valid start time.
    std::optional<QDateTime> before;
    if (const QXStepObjectPtr first = QXStepDataManager::manager()->firstStepInfo(); first && first->startTime().isValid())
        before = first->startTime().addSecs(-100);
    // From the first step piece on, the engine's pieces hold the steps of step-counting sports.
    const qint64 index = currentIndexMinus(offset, unit);
    // The index becomes unsigned in the call, so a negative one must be stopped here: -1 would
    // turn into a huge period number.
    const auto sport = index >= 0 ? TrackDataManager::manager()->sportsMilesAndCaloriesSumValueOfValue(quint64(index), unit, before)
                                  : std::nullopt;
    return sumSportInfo(sport, steps);
}

QList<QDateTime> QXSportTableHeaderView::datesAtOffset(quint64 offset, int unit)
{
    return DateUtility::beginAndEndDateOfUnitSince2010(currentIndexMinus(offset, unit), calendarUnitOf(unit));
}

void QXSportTableHeaderView::setCurrentOffset(quint64 offset)
{
    m_currentOffset = offset;
    reloadData();
    // Kept so that reloadTodayHeaderCell() can refresh the live part on every step or track point
    // without asking the stores again.
    m_todayContent = contentAtOffset(0, m_unit);
    const auto shown = contentAtOffset(offset, m_unit);
    // A period with no record and one with three zeros are treated alike.
    const bool empty = !shown || (shown->value(kSteps).toDouble() == 0 && shown->value(kMileage).toDouble() == 0
                                  && shown->value(kCalories).toDouble() == 0);
    const QList<QDateTime> dates = datesAtOffset(offset, m_unit);
    // The fetch needs a begin and an end date. Its completion calls reloadData() and not this
    // method, so a period that is still empty afterwards does not start another fetch.
    if (empty && dates.size() == 2) {
        std::weak_ptr<bool> alive = m_alive;
        AutoBackupHelper::sharedInstance().fetchStepDataBegin(dates.first(), dates.last(), [this, alive] {
            Helper::mainThreadExcute([this, alive] {
                if (alive.lock())
                    reloadData();
            });
        });
    }
}

void QXSportTableHeaderView::reloadData()
{
    // At offset 0 there is no newer period, so the strip has two pages instead of three.
    const int count = m_currentOffset == 0 ? 2 : 3;
    while (m_pages.size() < count) {
        auto *page = new QXSportTableHeaderCell(m_contentView);
        // A child added to a parent that is already visible stays hidden until shown.
        page->show();
        m_pages.append(page);
    }
    while (m_pages.size() > count)
        delete m_pages.takeLast();
    // Older periods lie to the left: offset 5 gives pages 6, 5, 4, and offset 0 gives 1, 0. The
    // third page exists just for offsets from 1 up, so the unsigned result cannot drop below 0.
    for (int r = 0; r < m_pages.size(); ++r)
        reloadSportHeaderCell(m_pages.at(r), m_currentOffset + 1 - quint64(r));
    m_todayButton->setVisible(m_currentOffset != 0);
    m_nextButton->setVisible(m_currentOffset != 0);
    // New pages have no frame yet, and the strip must return to page 1 after a swipe.
    layoutSubViews();
}

void QXSportTableHeaderView::fillCell(QXSportTableHeaderCell *cell, quint64 offset, const std::optional<QVariantMap> &content)
{
    cell->setUnit(m_unit);
    cell->setDates(datesAtOffset(offset, m_unit));
    quint64 steps = content ? content->value(kSteps).toULongLong() : 0;
    double distance = content ? double(content->value(kMileage).toFloat()) : 0;
    double calories = content ? double(content->value(kCalories).toFloat()) : 0;
    // What is still being recorded is added for the current period alone, whichever unit is shown.
    if (offset == 0) {
        const SportRecorderLink &recorder = SportRecorderLink::shared();
        // The recorder's callbacks may be unset; they then add 0.
        distance += recorder.currentDayMoveDistance ? recorder.currentDayMoveDistance() : 0;
        calories += recorder.currentDayCalories ? recorder.currentDayCalories() : 0;
        QXStepEngine &engine = QXStepEngine::shareStepEngine();
        const QXStepObjectPtr piece = engine.currentStep();
        // Outside a sport, a running piece counts once it reaches checkCount(): with a threshold
        // of 10, a piece of 9 steps is left out and one of 10 is added whole.
        if (engine.isSport() || piece->stepCount() >= engine.checkCount()) {
            // A negative count is raised to 0 first, since it would become huge as an unsigned
            // number.
            steps += quint64(std::max<qint64>(0, piece->stepCount()));
            // A step-counting recording already holds the piece's distance and calories.
            if (!SportHelper::isStepActive(recorder.recordingSportType())) {
                distance += piece->totalMileage();
                calories += piece->caloriesExhausted();
            }
        }
    }
    cell->setStepCount(steps);
    cell->setDistences(distance);
    cell->setCalories(calories);
    cell->reloadSubViewContent();
}

void QXSportTableHeaderView::reloadSportHeaderCell(QXSportTableHeaderCell *cell, quint64 offset)
{
    fillCell(cell, offset, contentAtOffset(offset, m_unit));
}

void QXSportTableHeaderView::reloadTodayHeaderCell()
{
    // Page 1 is today's page at offset 0 alone, and there are no pages before the first
    // reloadData().
    if (m_currentOffset != 0 || m_pages.size() < 2)
        return;
    fillCell(m_pages.at(1), 0, m_todayContent);
}

void QXSportTableHeaderView::currentStepDidChange()
{
    QXStepEngine &engine = QXStepEngine::shareStepEngine();
    if (engine.state() == QXStepEngine::Walking) {
        // While walking the bar is set past the full share of 1. In other states it shows the part
        // of the threshold reached, such as 5 of 10 steps as 0.5.
        m_stepProgressBar->setTprogress(1.1);
        reloadTodayHeaderCell();
    } else {
        m_stepProgressBar->setTprogress(double(engine.currentStep()->stepCount()) / double(engine.checkCount()));
    }
}

QString QXSportTableHeaderView::refreshTitleWithSportType(qint64 sportType)
{
    const auto entry = SportHelper::getIconImageTitleWith(sportType);
    const QString title = entry ? entry->value(QStringLiteral("title")).toString() : QString();
    // The title goes in after the lookup, so a translation must keep the %@ mark. A type without
    // an entry leaves the title empty.
    return KRLocalizedString(QStringLiteral("%@中")).replace(QStringLiteral("%@"), title);
}

void QXSportTableHeaderView::refreshButtonStyleBy(quint32 status)
{
    // The signal carries just the status, so the sport type is read from the recorder link. A
    // status above 3 leaves the button as it is.
    const qint64 sportType = SportRecorderLink::shared().recordingSportType();
    if (status == 0) {
        m_startButton->setSportButtonState(0);
        m_startButton->setText(KRLocalizedString(QStringLiteral("开始\n运动")));
    } else if (status <= 3) {
        if (sportType == -1) {
            m_startButton->setSportButtonState(1);
            m_startButton->setText(KRLocalizedString(QStringLiteral("开始\n运动")));
        } else {
            // A sport whose recording has no stored track yet keeps the normal look.
            const bool stored = TrackRecordingManager::sharedManager().recordingTrackStoreIdUrl().has_value();
            m_startButton->setSportButtonState(stored ? 1 : 0);
            m_startButton->setText(refreshTitleWithSportType(sportType));
            if (status == 2) {
                // showGuideView() maps the button's position, so the layout is settled first and
                // the guide waits 0.2 seconds. The guarded pointer turns null if the view is
                // destroyed in that time.
                layoutSubViews();
                QPointer<QXSportTableHeaderView> self(this);
                platform::Dispatch::after(0.2, [self] {
                    if (self)
                        self->showGuideView();
                }, this);
            }
        }
    }
}

platform::TableView *QXSportTableHeaderView::fetchTableView() const
{
    for (QWidget *parent = parentWidget(); parent; parent = parent->parentWidget())
        if (auto *table = qobject_cast<platform::TableView *>(parent))
            return table;
    // Reached when the view is not inside a table; showGuideView() then works in the window
    // instead.
    return nullptr;
}

void QXSportTableHeaderView::showGuideView()
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    // The flag is stored at the end of this method, so the guide appears once and later calls
    // return here.
    if (defaults.boolForKey(kGuideShowSportingData))
        return;
    platform::TableView *table = fetchTableView();
    auto *guide = new GuideMainView(table);
    guide->setFatherView(table);
    if (table) {
        guide->setGeometry(table->rect());
        guide->guideImageView()->setGeometry(table->rect());
    }
    // mapTo() needs an ancestor of the button; both the table, found by walking up the parents,
    // and the window are one.
    QWidget *space = table ? static_cast<QWidget *>(table) : window();
    const QRect r(m_startButton->mapTo(space, QPoint(0, 0)), m_startButton->size());
    auto *hint = new platform::ImageView;
    hint->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    // Has to precede the icon request on the next line, which relies on the drawing being
    // registered.
    SportDrawings::ensureRegistered();
    hint->setImage(Icons::image(IconId::SportCoachMark, 132, PaletteRole::OnBrand, 1));
    // Same size as the button but shifted: a button at (133, 315) puts the hint at (138, 335).
    const QRect hintFrame(r.x() + 5, r.y() + 20, r.width(), r.height());
    guide->addShowView(hint, hintFrame);
    auto *label = new QLabel(KRLocalizedString(QStringLiteral("点击查看运动数据")));
    label->setFont(KitStyle::boldFont(FontRole::Body));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setAlignment(Qt::AlignCenter);
    label->resize(200, 30);
    // Replaces the 200 by 30 size with that of the text, so the centring below uses the real
    // width.
    label->adjustSize();
    const int overlayWidth = guide->guideImageView()->width();
    // The label ends 20 points above the hint: with the hint at y = 335 and a label 20 high, it
    // starts at 295.
    guide->addShowView(label, QRect((overlayWidth - label->width()) / 2, hintFrame.y() - 20 - label->height(),
                                    label->width(), label->height()));
    guide->showGuideView();
    defaults.setBool(true, kGuideShowSportingData);
}

void QXSportTableHeaderView::scrollViewDidEndDecelerating(platform::ScrollView *scrollView)
{
    // The strip rests at 0, one width or two widths. One width is the current page and does
    // nothing; 0 asks for the older period and two widths for the newer. The strip returns to the
    // middle at the next layout.
    const double x = scrollView->contentOffset().x();
    if (x < width()) {
        if (PreButtonDidPressed)
            PreButtonDidPressed();
    } else if (x > width()) {
        if (NextButtonDidPressed)
            NextButtonDidPressed();
    }
}
