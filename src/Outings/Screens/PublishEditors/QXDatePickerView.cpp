/*
 * Slides a sheet with a calendar up from the bottom of a host widget and reports the chosen range
 * of days. Start and end days become local midnights on their way into the calendar and trip-day
 * instants again on their way out. The two buttons and a tap on the dimmed area all lead to
 * hideThen(), which lets only the first through. The block is called once the sheet has slid away,
 * and the view then deletes itself, so each showing needs a new object.
 */
#include "Outings/Screens/PublishEditors/QXDatePickerView.h"

#include "Controls/Buttons/TouchButton.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Window.h"
#include "Outings/Logic/PublishEditors/OutingEditorsLogic.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

constexpr int kPickerHeaderHeight = 44;
constexpr double kPickerShownDimming = 0.3;

using platform::keytext::text;

// The calendar works in local days; the outing keeps the UTC midnight of the same day.
QDateTime localDayOf(const QDateTime &tripDay)
{
    // The day is taken first and the local midnight built from it. Converting the instant itself
    // would slip a day west of UTC: midnight UTC on 1 May is 19:00 on 30 April at UTC-5.
    return QDateTime(OutingTripDays::dayOfInstant(tripDay), QTime(0, 0));
}

QDateTime tripDayOf(const QDateTime &calendarDay)
{
    // Reads the date in local time before building the instant. Local midnight on 1 May at UTC+8
    // is still 30 April in UTC, yet it is reported as 1 May.
    return OutingTripDays::instantOfDay(calendarDay.toLocalTime().date());
}

class PickerDimView : public QWidget
{
public:
    explicit PickerDimView(QWidget *parent, std::function<void()> tapped)
        : QWidget(parent)
        , m_tapped(std::move(tapped))
    {
    }
    void setAlpha(double alpha)
    {
        // Called for each animation step; update() only schedules a repaint, so calls in quick
        // succession can merge into one.
        m_alpha = alpha;
        update();
    }
    double alpha() const { return m_alpha; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor dim(Qt::black);
        dim.setAlphaF(float(m_alpha));
        painter.fillRect(rect(), dim);
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (m_tapped)
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
    double m_alpha = 0;
};

} // namespace

QXDatePickerView::QXDatePickerView(QWidget *parent)
    : QWidget(parent)
{
    // Created before the sheet, because later siblings are stacked on top and the dimming must
    // stay behind it. The member is cast back to PickerDimView elsewhere, so it must keep holding
    // this type.
    m_backgroundView = new PickerDimView(this, [this] { cancelButtonClick(); });
    m_contentView = new QWidget(this);
    m_contentView->setAutoFillBackground(true);
    QPalette white = m_contentView->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_contentView->setPalette(white);

    const QColor tint = Palette::color(PaletteRole::Brand);
    auto makeButton = [this, tint](const char *title) {
        auto *button = new TouchButton(m_contentView);
        button->setTitle(text(title), 0);
        button->setTitleColor(tint, 0);
        button->setTouchOffset(10);
        QFont font = button->font();
        font.setPixelSize(KitStyle::fontSize(FontRole::Text));
        button->setTitleFont(font);
        button->resize(QFontMetrics(font).horizontalAdvance(text(title)) + 4, 30);
        return button;
    };
    m_cancelButton = makeButton("取消");
    m_doneButton = makeButton("完成");
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { cancelButtonClick(); });
    connect(m_doneButton, &QAbstractButton::clicked, this, [this] { doneButtonClick(); });

    m_titleLabel = new QLabel(m_contentView);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::TertiaryText)));

    m_lineView = new QWidget(m_contentView);
    m_lineView->setAutoFillBackground(true);
    QPalette line = m_lineView->palette();
    line.setColor(QPalette::Window, Palette::color(PaletteRole::DividerSoft));
    m_lineView->setPalette(line);

    m_dateCollectionView = new DateCollectionView(m_contentView);
    m_dateCollectionView->setDelegate(this);
}

QXDatePickerView::~QXDatePickerView() = default;

void QXDatePickerView::setDate(const QDateTime &date)
{
    m_dateCollectionView->setCurrentDate(date);
}

// An invalid date counts as no date. The title needs both ends, so this and setEndDate() each
// refresh it when the other end is present, and the two may be called in either order.
void QXDatePickerView::setStartDate(const std::optional<QDateTime> &date)
{
    m_dateCollectionView->setStartDate(date && date->isValid() ? std::optional(localDayOf(*date)) : std::nullopt);
    const auto start = m_dateCollectionView->startDate();
    const auto end = m_dateCollectionView->endDate();
    if (start && end)
        didSelectedWithStartDate(m_dateCollectionView, *start, *end);
}

void QXDatePickerView::setEndDate(const std::optional<QDateTime> &date)
{
    m_dateCollectionView->setEndDate(date && date->isValid() ? std::optional(localDayOf(*date)) : std::nullopt);
    const auto start = m_dateCollectionView->startDate();
    const auto end = m_dateCollectionView->endDate();
    if (start && end)
        didSelectedWithStartDate(m_dateCollectionView, *start, *end);
}

void QXDatePickerView::showWithActionBlock(ActionBlock block)
{
    showInView(platform::Window::keyWindow(), std::move(block));
}

void QXDatePickerView::showInView(QWidget *host, ActionBlock block)
{
    // Without a host nothing is shown and the block is not called.
    if (!host)
        return;
    setParent(host);
    setGeometry(host->rect());
    const int width = host->width();
    const int height = host->height();
    m_backgroundView->setGeometry(0, 0, width, height);
    m_contentView->setGeometry(0, height, width, kContentHeight);
    m_cancelButton->move(10, (kPickerHeaderHeight - m_cancelButton->height()) / 2);
    m_doneButton->move(width - 10 - m_doneButton->width(), (kPickerHeaderHeight - m_doneButton->height()) / 2);
    const int titleLeft = m_cancelButton->geometry().right() + 10;
    m_titleLabel->setGeometry(titleLeft, 0, std::max(0, m_doneButton->x() - 10 - titleLeft), kPickerHeaderHeight);
    // Fills the last unit of the 44 high header, so the line sits directly above the calendar.
    m_lineView->setGeometry(0, 43, width, 1);
    m_dateCollectionView->setGeometry(0, kPickerHeaderHeight, width, 280);
    static_cast<PickerDimView *>(m_backgroundView)->setAlpha(0);
    // Changing the parent hides a widget, so it has to be shown again after setParent().
    show();
    raise();
    QPointer<QXDatePickerView> self(this);
    platform::Animation::animateSteps(this, 0.25, platform::Animation::Curve::EaseOut, [self, height](double t) {
        if (!self)
            return;
        // The sheet starts just below the host and the dimming at zero. At t = 0.5 half of the
        // sheet's height is in view and the dimming is 0.15.
        self->m_contentView->move(0, int(height - kContentHeight * t));
        static_cast<PickerDimView *>(self->m_backgroundView)->setAlpha(kPickerShownDimming * t);
    });
    m_actionBlock = std::move(block);
}

void QXDatePickerView::didSelectedWithStartDate(DateCollectionView *, const QDateTime &startDate, const QDateTime &endDate)
{
    const QDate start = startDate.toLocalTime().date();
    const QDate end = endDate.toLocalTime().date();
    // Both ends count: 1 May to 3 May is a difference of 2 and a trip of 3 days, and a single day
    // gives 1.
    const qint64 count = start.daysTo(end) + 1;
    const QString format = QStringLiteral("yy年M月d日");
    if (count <= 1)
        m_titleLabel->setText(text("%1,共%2天").arg(start.toString(format)).arg(count));
    else
        m_titleLabel->setText(text("%1-%2,共%3天").arg(start.toString(format), end.toString(format)).arg(count));
}

void QXDatePickerView::doneButtonClick()
{
    const auto start = m_dateCollectionView->startDate();
    const auto end = m_dateCollectionView->endDate();
    const std::optional<QDateTime> reportedStart = start ? std::optional(tripDayOf(*start)) : std::nullopt;
    const std::optional<QDateTime> reportedEnd = end ? std::optional(tripDayOf(*end)) : std::nullopt;
    // The block and the dates are captured by value, so the answer does not rely on this view. An
    // end that was not chosen is passed on empty; with neither chosen the block sees the same as
    // for a cancel.
    hideThen([block = m_actionBlock, reportedStart, reportedEnd] {
        if (block)
            block(reportedStart, reportedEnd);
    });
}

void QXDatePickerView::cancelButtonClick()
{
    hideThen([block = m_actionBlock] {
        if (block)
            block(std::nullopt, std::nullopt);
    });
}

void QXDatePickerView::hideThen(std::function<void()> after)
{
    if (m_closing)
        return;
    // Stays set for the rest of the view's life, so a second tap during the slide is ignored and
    // the block is not called twice.
    m_closing = true;
    const int height = parentWidget() ? parentWidget()->height() : this->height();
    // The slide starts from where the sheet is now, not from its fully open place, so closing it
    // early causes no jump. From 500 in a host 800 high it passes 650 at half time.
    const int top = m_contentView->y();
    QPointer<QXDatePickerView> self(this);
    platform::Animation::animateSteps(
        this, 0.25, platform::Animation::Curve::EaseIn,
        [self, height, top](double t) {
            if (!self)
                return;
            self->m_contentView->move(0, int(top + (height - top) * t));
            static_cast<PickerDimView *>(self->m_backgroundView)->setAlpha(kPickerShownDimming * (1 - t));
        },
        [self, after](bool) {
            if (self) {
                self->hide();
                self->setParent(nullptr);
                // Deletion is put off to the event loop because this code runs inside a callback
                // of an animation started on this very view.
                self->deleteLater();
            }
            // Kept outside the check on self, so the answer is passed on even if the view is
            // already gone when this runs.
            if (after)
                after();
        });
}
