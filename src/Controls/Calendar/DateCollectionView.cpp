/*
 * Shows one month as a weekday row above six rows of days and lets the user mark a range in it.
 * Changing the month goes through setDate(), which reloads the grid, updates the arrows and
 * restarts two timers: a short one that redraws the range and one that fires at midnight. A tap
 * either starts a range or ends it, as chooseEnd() decides from the two stored dates. Marks are
 * not part of the cells' data: bars and white text are laid over the grid, so they are drawn again
 * after a reload or resize.
 */
#include "Controls/Calendar/DateCollectionView.h"

#include "Controls/Buttons/TouchButton.h"
#include "Controls/Calendar/CalendarCell.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>

namespace {

const QString kCellIdentifier = QStringLiteral("cell");
const QColor kBarColor = Palette::color(PaletteRole::BrandAccent);
constexpr int kTitleHeight = 60;
constexpr int kTitleWidth = 120;

// Months counted from year 0, so that months of different years compare as numbers.
int monthNumber(const QDateTime &date)
{
    // December 2023 gives 2023 * 12 + 11 = 24287 and January 2024 gives 24288, so neighbouring
    // months differ by one across a year's end too.
    const QDate local = date.toLocalTime().date();
    return local.year() * 12 + local.month() - 1;
}

QDateTime localMidnight(const QDate &day)
{
    return QDateTime(day, QTime(0, 0), Qt::LocalTime).toUTC();
}

QImage arrowImage(bool pointsLeft)
{
    return Icons::image(pointsLeft ? IconId::Back : IconId::Forward, 20, PaletteRole::SecondaryText);
}

} // namespace

DateCollectionView::DateCollectionView(QWidget *parent)
    : QWidget(parent)
{
    platform::setBackgroundColor(this, Qt::white);

    m_dateTitleLabel = new QLabel(this);
    m_dateTitleLabel->setAlignment(Qt::AlignCenter);
    m_dateTitleLabel->setFont(KitStyle::font(FontRole::Title));
    QPalette title = m_dateTitleLabel->palette();
    title.setColor(QPalette::WindowText, Palette::color(PaletteRole::Text));
    m_dateTitleLabel->setPalette(title);

    m_preButton = new TouchButton(this);
    m_preButton->setImage(arrowImage(true), KRButton::Normal);
    connect(m_preButton, &QAbstractButton::clicked, this, [this] { preButtonClick(); });
    m_nextButton = new TouchButton(this);
    m_nextButton->setImage(arrowImage(false), KRButton::Normal);
    connect(m_nextButton, &QAbstractButton::clicked, this, [this] { nextButtonClick(); });

    platform::CollectionViewFlowLayout layout;
    layout.minimumLineSpacing = 0;
    layout.minimumInteritemSpacing = 0;
    m_collectionView = new platform::CollectionView(layout, this);
    platform::setBackgroundColor(m_collectionView, Qt::white);
    m_collectionView->registerClass(kCellIdentifier, [] { return new CalendarCell(kCellIdentifier); });
    // The data source must be in place before setCurrentDate() reloads the grid, and the layout
    // reads the arrow images and the collection view, so both calls come last.
    m_collectionView->setDataSource(this);
    m_collectionView->setCollectionDelegate(this);

    layoutSubviews();
    setCurrentDate(platform::Clock::now());
}

DateCollectionView::~DateCollectionView()
{
    // The timers capture this view. The collection view is a child and is destroyed only after
    // this destructor has run, so it must let go of its data source and delegate first.
    platform::Dispatch::cancelAll(this);
    m_collectionView->setDataSource(nullptr);
    m_collectionView->setCollectionDelegate(nullptr);
}

// MARK: dates

int DateCollectionView::year(const std::optional<QDateTime> &date)
{
    // A missing or invalid date gives 0, which is no real year; month() and day() do the same.
    return date && date->isValid() ? date->toLocalTime().date().year() : 0;
}

int DateCollectionView::month(const std::optional<QDateTime> &date)
{
    return date && date->isValid() ? date->toLocalTime().date().month() : 0;
}

int DateCollectionView::day(const std::optional<QDateTime> &date)
{
    return date && date->isValid() ? date->toLocalTime().date().day() : 0;
}

int DateCollectionView::firstWeekdayInThisMonth(const QDateTime &date)
{
    const QDate local = date.toLocalTime().date();
    // Qt counts Monday 1 to Sunday 7; the grid starts on Sunday.
    return QDate(local.year(), local.month(), 1).dayOfWeek() % 7;
}

QDateTime DateCollectionView::firstDayInThisMonth(const QDateTime &date)
{
    return dayInThisMonth(date, 1);
}

QDateTime DateCollectionView::dayInThisMonth(const QDateTime &date, int offset)
{
    const QDate local = date.toLocalTime().date();
    // In June 2024 an offset of 0 gives 31 May and 31 gives 1 July.
    return localMidnight(QDate(local.year(), local.month(), 1).addDays(offset - 1));
}

int DateCollectionView::totaldaysInMonth(const QDateTime &date)
{
    return date.toLocalTime().date().daysInMonth();
}

QDateTime DateCollectionView::lastMonth(const QDateTime &date)
{
    return month(date, -1);
}

QDateTime DateCollectionView::nextMonth(const QDateTime &date)
{
    return month(date, 1);
}

QDateTime DateCollectionView::month(const QDateTime &date, int offset)
{
    // Months are added in local time, since near midnight the UTC date can lie in another month. A
    // day that the target month lacks becomes its last day: 31 January plus one month is the end
    // of February.
    return date.toLocalTime().addMonths(offset).toUTC();
}

QDateTime DateCollectionView::todayDate() const
{
    return platform::Clock::now();
}

QStringList DateCollectionView::weekDayArray() const
{
    // Sunday comes first, to match the columns of firstWeekdayInThisMonth().
    static const char16_t *const keys[] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
    QStringList names;
    for (const char16_t *key : keys)
        names << KRLocalizedString(QString::fromUtf16(key));
    return names;
}

bool DateCollectionView::chooseEnd() const
{
    if (!m_startDate || !m_endDate)
        return true;
    // After a first tap start and end are the same day, so this is false and the next tap sets the
    // end. Once the range spans several days it is true and a tap starts afresh.
    return m_startDate->toLocalTime().date() != m_endDate->toLocalTime().date();
}

// MARK: properties

void DateCollectionView::setCurrentDate(const QDateTime &date)
{
    // Stored first, because setDate() updates the arrows against it.
    m_currentDate = date;
    setDate(date);
}

void DateCollectionView::setDate(const QDateTime &date)
{
    m_date = date;
    m_dateTitleLabel->setText(QString::asprintf("%d-%.2d", year(date), month(date)));
    m_collectionView->reloadData();
    // The reload gives the cells their plain colours back, so an existing range has to be drawn
    // over them again.
    if (m_date.isValid() && m_startDate && m_endDate)
        scheduleRangeDrawing();
    updateArrows();
    scheduleMidnightRefresh();
}

void DateCollectionView::setStartDate(const std::optional<QDateTime> &date)
{
    m_startDate = date;
    scheduleRangeDrawing();
}

void DateCollectionView::setEndDate(const std::optional<QDateTime> &date)
{
    m_endDate = date;
    scheduleRangeDrawing();
}

void DateCollectionView::updateArrows()
{
    const int shown = monthNumber(m_date);
    const int first = monthNumber(m_currentDate);
    // With June 2024 as the first month, the back arrow works from July 2024 on and the forward
    // arrow up to April 2025, which makes May 2025 the last month within reach.
    m_preButton->setEnabled(shown > first);
    m_nextButton->setEnabled(shown < first + 11);
}

void DateCollectionView::scheduleRangeDrawing()
{
    // Replacing the waiting call merges quick changes: setting the start and then the end within
    // 0.1 seconds draws once.
    platform::Dispatch::cancel(m_rangePerform);
    m_rangePerform = platform::Dispatch::after(0.1, [this] {
        m_rangePerform = 0;
        // Checked again here, since either date may have been reset during the delay.
        if (m_date.isValid() && m_startDate && m_endDate)
            drawRange();
    }, this);
}

// At midnight the day that was tomorrow becomes today: the grid is shown again so that it
// is faded, and the range drawn over it again.
void DateCollectionView::scheduleMidnightRefresh()
{
    platform::Dispatch::cancel(m_midnightPerform);
    const QDateTime now = todayDate();
    // Taken from the next local date rather than by adding 24 hours, so days on which the clocks
    // change also end on time. At 22:00 on an ordinary day the wait is 7200 seconds.
    const QDateTime next = localMidnight(now.toLocalTime().date().addDays(1));
    // The lower limit keeps the delay positive when midnight is reached while this runs.
    const double seconds = std::max(0.001, now.msecsTo(next) / 1000.0);
    m_midnightPerform = platform::Dispatch::after(seconds, [this] {
        m_midnightPerform = 0;
        // setDate() schedules the next midnight in turn, so the refresh goes on day after day.
        setDate(m_date);
    }, this);
}

// MARK: layout

void DateCollectionView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void DateCollectionView::layoutSubviews()
{
    const int W = width(), H = height();
    const QRect title((W - kTitleWidth) / 2, 0, kTitleWidth, kTitleHeight);
    m_dateTitleLabel->setGeometry(title);

    const QSize left = m_preButton->imageForState(KRButton::Normal).size();
    // An image 20 high gets a margin of 20 above and below; used as touch inset as well, it makes
    // the arrow answer over the full title height of 60.
    const int leftMargin = (kTitleHeight - left.height()) / 2;
    m_preButton->setGeometry(title.left() - left.width(), leftMargin, left.width(), left.height());
    m_preButton->setTouchInset({double(leftMargin), 30, double(leftMargin), 30});

    const QSize right = m_nextButton->imageForState(KRButton::Normal).size();
    const int rightMargin = (kTitleHeight - right.height()) / 2;
    // QRect::right() is the last column inside the title, so the arrow starts one further.
    m_nextButton->setGeometry(title.right() + 1, rightMargin, right.width(), right.height());
    m_nextButton->setTouchInset({double(rightMargin), 30, double(rightMargin), 30});

    const QRect grid(0, kTitleHeight, W, std::max(0, H - kTitleHeight));
    m_collectionView->setGeometry(grid);
    platform::CollectionViewFlowLayout layout = m_collectionView->layout();
    // Seven rows are the weekday names and six weeks. A grid 350 wide gives cells of 49, and seven
    // of them take 343, so the seventh cannot wrap to the next line.
    layout.itemSize = QSizeF(grid.width() / 7.0 - 1, grid.height() / 7.0);
    m_collectionView->setLayout(layout);
    // Bars have fixed frames taken from the cells, so they must be placed anew once the cells
    // change size.
    if (m_startDate && m_endDate)
        scheduleRangeDrawing();
}

// MARK: grid

int DateCollectionView::numberOfItemsInSection(platform::CollectionView *, int section)
{
    // Six weeks are needed at worst: a month of 31 days that starts on Saturday reaches over 6 +
    // 31 = 37 cells.
    return section == 0 ? 7 : kDayCells;
}

QDateTime DateCollectionView::dayAt(int index) const
{
    // June 2024 starts on Saturday, column 6, so index 6 is 1 June, index 5 is 31 May and index 41
    // is 6 July.
    return dayInThisMonth(m_date, index - firstWeekdayInThisMonth(m_date) + 1);
}

// A day is compared by its midnight, which for today has already passed, so the first day to pick
// is tomorrow.
bool DateCollectionView::isPickable(int index) const
{
    // Blank cells stand for days of the neighbouring months and follow the same rule.
    return todayDate() < dayAt(index);
}

// The reverse of dayAt(). It uses only the day number, so the date must lie in the shown month;
// callers check that first.
int DateCollectionView::dayIndex(const QDateTime &date) const
{
    return firstWeekdayInThisMonth(m_date) + day(date) - 1;
}

platform::CollectionViewCell *DateCollectionView::cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                         const platform::IndexPath &indexPath)
{
    // The cast holds because the identifier is registered with a factory that makes CalendarCell
    // objects.
    auto *cell = static_cast<CalendarCell *>(
        collectionView->dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath));
    if (indexPath.section == 0) {
        cell->setText(weekDayArray().value(indexPath.row));
        cell->setIsDigital(false);
        cell->setIsEnable(true);
        return cell;
    }
    const int i = indexPath.row;
    const int f = firstWeekdayInThisMonth(m_date);
    const int n = totaldaysInMonth(m_date);
    cell->setIsDigital(true);
    cell->setIndex(quint64(i));
    // In June 2024 indexes 6 to 35 carry the numbers 1 to 30 and the others stay blank. Blanks are
    // written too, because a reused cell may still hold an old number.
    cell->setText(i >= f && i < f + n ? QString::number(i - f + 1) : QString());
    cell->setIsEnable(isPickable(i));
    return cell;
}

CalendarCell *DateCollectionView::dayCell(int index) const
{
    return static_cast<CalendarCell *>(m_collectionView->cellForItemAtIndexPath({1, index}));
}

void DateCollectionView::didSelectItemAtIndexPath(platform::CollectionView *collectionView,
                                                  const platform::IndexPath &indexPath)
{
    // Deselected before the checks, so a tap that is then ignored leaves no selection behind
    // either.
    collectionView->deselectItemAtIndexPath(indexPath, false);
    if (indexPath.section != 1)
        return;
    const int i = indexPath.row;
    const int f = firstWeekdayInThisMonth(m_date);
    // The range test is needed besides isPickable(), which also accepts blank cells that stand for
    // later days.
    if (i < f || i >= f + totaldaysInMonth(m_date) || !isPickable(i))
        return;
    if (chooseEnd())
        startRange(i);
    else
        setEnd(i);
}

// MARK: marks

QWidget *DateCollectionView::barForRow(int row) const
{
    // Bars are kept in no field; the tag, 1000 plus the row, is how they are found again and
    // reused.
    for (QWidget *child : m_collectionView->findChildren<QWidget *>())
        if (MenuSupport::tag(child) == kBarTagBase + row)
            return child;
    return nullptr;
}

QWidget *DateCollectionView::ensureBar(int row)
{
    if (QWidget *bar = barForRow(row))
        return bar;
    auto *bar = new QWidget;
    MenuSupport::setTag(bar, kBarTagBase + row);
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3); border-radius: 12px;")
                           .arg(kBarColor.red())
                           .arg(kBarColor.green())
                           .arg(kBarColor.blue()));
    // Added with an empty frame and hidden, since showBar() places and shows it.
    m_collectionView->addSubviewInContent(bar, QRectF());
    bar->hide();
    return bar;
}

// Both indexes must be in the same week row, as the top and height come from the first cell alone.
// The bar keeps 4 points clear on every side: two cells from 0 to 98 give a bar from 4 to 94.
void DateCollectionView::showBar(int row, int fromIndex, int toIndex)
{
    const QRectF first = m_collectionView->frameForItemAtIndexPath({1, fromIndex});
    const QRectF last = m_collectionView->frameForItemAtIndexPath({1, toIndex});
    QWidget *bar = ensureBar(row);
    m_collectionView->setFrameInContent(
        bar, QRectF(first.left() + 4, first.top() + 4, last.right() - 4 - (first.left() + 4), first.height() - 8));
    bar->show();
    // Behind the day numbers.
    bar->lower();
}

// Bars are hidden, not deleted, so that they can be used again. Setting the enabled state anew
// also takes the white off marked day numbers.
void DateCollectionView::clearMarks()
{
    for (int row = 0; row < 6; ++row)
        if (QWidget *bar = barForRow(row))
            bar->hide();
    for (int i = 0; i < kDayCells; ++i)
        if (CalendarCell *cell = dayCell(i))
            cell->setIsEnable(isPickable(i));
}

void DateCollectionView::startRange(int index)
{
    clearMarks();
    if (CalendarCell *cell = dayCell(index))
        cell->setTextColor(Qt::white);
    showBar(index / 7, index, index);
    const QDateTime start = dayAt(index);
    m_startDate = start;
    m_endDate = start;
    // The range is already drawn and reported here; a drawing still waiting would do both a second
    // time.
    platform::Dispatch::cancel(m_rangePerform);
    if (m_delegate)
        m_delegate->didSelectedWithStartDate(this, start, start);
}

void DateCollectionView::setEnd(int index)
{
    const QDateTime tapped = dayAt(index);
    // A second tap before the start turns the range round: start on the 20th and a tap on the 10th
    // give 10 to 20. The old start is saved as the end before it is overwritten.
    if (m_startDate && tapped < *m_startDate) {
        m_endDate = m_startDate;
        m_startDate = tapped;
    } else {
        m_endDate = tapped;
    }
    platform::Dispatch::cancel(m_rangePerform);
    drawRange();
}

// Marks the part of the range that falls in the shown month. For 28 June to 3 July 2024, June
// marks indexes 33 to 35 and July indexes 1 to 3.
void DateCollectionView::drawRange()
{
    clearMarks();
    if (!m_startDate || !m_endDate)
        return;
    const int shown = monthNumber(m_date);
    const int startMonth = monthNumber(*m_startDate);
    const int endMonth = monthNumber(*m_endDate);
    const int f = firstWeekdayInThisMonth(m_date);
    const int n = totaldaysInMonth(m_date);

    int s = -1;
    if (startMonth == shown)
        s = dayIndex(*m_startDate);
    else if (startMonth < shown && endMonth >= shown && chooseEnd())
        s = f;
    // No day of the shown month is covered, so nothing is marked and the delegate is not told.
    if (s < 0)
        return;
    // Stays the only marked day when the end lies in a month before the shown one.
    int e = s;
    if (endMonth == shown)
        e = dayIndex(*m_endDate);
    else if (endMonth > shown)
        e = f + n - 1;

    // One bar per week: indexes 33 to 35 give a bar over 33 and 34 in row 4 and one over 35 in row
    // 5.
    for (int row = s / 7; row <= e / 7; ++row) {
        const int from = row == s / 7 ? s : row * 7;
        const int to = row == e / 7 ? e : row * 7 + 6;
        showBar(row, from, to);
    }
    for (int i = s; i <= e; ++i)
        if (CalendarCell *cell = dayCell(i))
            cell->setTextColor(Qt::white);
    // Redrawing after a page turn, a resize or midnight reports too, so the delegate can get the
    // same range repeatedly.
    if (m_delegate)
        m_delegate->didSelectedWithStartDate(this, *m_startDate, *m_endDate);
}

void DateCollectionView::preButtonClick()
{
    // Cleared before the page is captured, so the page that lifts off carries no marks; setDate()
    // has the range drawn again for the new month.
    clearMarks();
    turnPage(false, [this] { setDate(lastMonth(m_date)); });
}

void DateCollectionView::nextButtonClick()
{
    clearMarks();
    turnPage(true, [this] { setDate(nextMonth(m_date)); });
}

// The old month is lifted off like a page, upwards for the next month and downwards for the
// previous one, uncovering the new month beneath it.
void DateCollectionView::turnPage(bool up, const std::function<void()> &change)
{
    if (!platform::Animation::isEnabled() || !isVisible()) {
        change();
        return;
    }
    // Captured before the change, while the widgets still show the old month.
    const QPixmap oldPage = grab();
    change();
    auto *page = new QLabel(this);
    page->setAttribute(Qt::WA_TransparentForMouseEvents);
    page->setPixmap(oldPage);
    // The picture is pinned to the edge that stays put, so it does not slide or scale while the
    // label shrinks over it.
    page->setAlignment(up ? (Qt::AlignTop | Qt::AlignLeft) : (Qt::AlignBottom | Qt::AlignLeft));
    page->setGeometry(rect());
    page->show();
    page->raise();
    const int w = width(), h = height();
    QPointer<QLabel> guard(page);
    platform::Animation::animateSteps(
        page, 0.5, platform::Animation::Curve::EaseInOut,
        [guard, up, w, h](double t) {
            if (!guard)
                return;
            // At t = 0.25 and a height of 400, 300 remain: from 0 to 300 when turning up, from 100
            // to 400 when turning down.
            const int left = int(h * (1 - t));
            guard->setGeometry(0, up ? 0 : h - left, w, left);
        },
        [guard](bool) {
            // The page is a child of the view and may have been destroyed with it before the
            // animation ends.
            if (guard)
                guard->deleteLater();
        });
}
