/*
 * Fills one page from values its owner hands over. The setters for unit, dates and sums just
 * store, so reloadSubViewContent() must follow them before the page shows the new data. Which
 * value is chosen is kept in the buttons' selected flags alone: button clicks, dial taps and the
 * shared quantity all go through selectValue(), which refreshes the dial and the comparison. Daily
 * targets are read from the user defaults at every dial reload.
 */
#include "Sport/Screens/Views/QXSportTableHeaderCell.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Helpers/Helper.h"
#include "Controls/Buttons/ButtonSubtitle.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Sport/Services/SportControlState.h"
#include "Sport/Services/SportHelper.h"
#include "Sport/Screens/Views/QXDialView.h"
#include "Controls/Icons/Icons.h"
#include "Sport/Services/SportNotes.h"

#include <QBuffer>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <atomic>
#include <cmath>

namespace {

const QColor kGreen = Palette::color(PaletteRole::Brand);
const QColor kGrey = Palette::color(PaletteRole::SecondaryText);
// One counter for all pages, so the turn of dial taps carries on from one page to the next.
std::atomic<qint64> s_tapCounter{0};

QFont helvetica(FontRole role, bool bold = false)
{
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(KitStyle::fontSize(role));
    font.setBold(bold);
    return font;
}

// The side of the start button, which also sizes the dial.
double sizeUnit()
{
    // QXSportTableHeaderView.cpp places the start button with the same three steps; change both
    // together, or button and dial no longer fit each other.
    const double w = MenuSupport::screenWidth();
    return w <= 320 ? 100 : w <= 375 ? 110 : 120;
}

double target(const char *key, double fallback)
{
    // The target is stored as text. What does not parse as a number gives the fallback, while a
    // stored "0" is taken as a target of 0.
    const QString text = platform::UserDefaults::standardUserDefaults().stringForKey(QString::fromLatin1(key));
    bool ok = false;
    const float value = text.toFloat(&ok);
    return ok ? double(value) : fallback;
}

int daysOfUnit(int unit)
{
    // A month counts as 30 days whatever its length, and so does a unit that is neither day nor
    // week. A daily 7000 steps becomes 49000 for a week and 210000 for a month.
    return unit == DateUtility::DayUnit ? 1 : unit == DateUtility::WeekOfYearUnit ? 7 : 30;
}

using platform::keytext::text;

} // namespace

QXSportTableHeaderCell::QXSportTableHeaderCell(QWidget *parent) : QWidget(parent)
{
    // The views must exist before the reload, which writes into them.
    setupSubViews();
    reloadSubViewContent();
    // Quantities and buttons number the values differently: quantity 1 is calories, but button 1
    // is steps. With this as context, the connection ends with the page.
    connect(&SportControlState::shareSportControlState(), &SportControlState::mileageOrKcalChanged, this,
            [this](qint64 quantity) {
                // The trend screen's quantities: 0 distance, 1 calories, 2 steps.
                selectValue(quantity == 0 ? Distance : quantity == 1 ? Calories : Steps);
            });
    // The targets are not cached, so a plain reload picks up the changed ones.
    m_observers.observeForNotification(kUserTargetDidChangedNote, nullptr,
                                       [this](const void *) { reloadSubViewContent(); });
}

void QXSportTableHeaderCell::resetTapCounter() { s_tapCounter = 0; }

void QXSportTableHeaderCell::setupSubViews()
{
    // One style object serves all the labels and is altered between them, so the order of the
    // makeLabel() calls decides which font and colour a label gets.
    KitText::LabelStyle centred{.font = helvetica(FontRole::Caption, true),
                                .color = Palette::color(PaletteRole::TertiaryText),
                                .colouring = KitText::Colouring::ClearStyleSheet,
                                .alignment = Qt::AlignCenter,
                                .passesTouches = true};
    m_dateLabel = KitText::makeLabel(this, centred);
    for (int i = 0; i < 3; ++i) {
        auto *button = new KRButton(this);
        connect(button, &QAbstractButton::clicked, this, [this, button] { segmentButtonDidPressed(button); });
        // The place in the list is the button's Value; selectedValue() and selectValue() rely on
        // that.
        m_buttonsArray.append(button);
    }
    // Set directly, because selectValue() would reload the dial and the labels, which are not
    // created yet.
    m_buttonsArray.at(Steps)->setSelected(true);
    m_dialView = new QXDialView(this);
    // Lets mouse releases over the dial reach this page, where handleTap() tests them against the
    // dial's geometry.
    m_dialView->setAttribute(Qt::WA_TransparentForMouseEvents);
    QXDialAppearenec look;
    look.hoverStartColor = kGreen;
    if (MenuSupport::screenWidth() > 320) {
        look.dialLength = 12;
        // Screens wider than 320 get as many ticks as the start button has points, 110 or 120;
        // narrower ones keep the default 100.
        look.count = quint64(sizeUnit());
    }
    m_dialView->setAppearenec(look);
    centred.font = helvetica(FontRole::Body);
    centred.color = kGrey;
    m_dialLabel = KitText::makeLabel(this, centred);
    m_targetLabel = KitText::makeLabel(this, centred);
    const bool wide = MenuSupport::screenWidth() >= 375;
    centred.font = helvetica(wide ? FontRole::Body : FontRole::Caption);
    m_tipsLabel = KitText::makeLabel(this, centred);
    // Stands until reloadTipsLabel() has a comparison to show.
    m_tipsLabel->setText(text("0.3座珠穆朗玛峰的高度"));
    layoutSubViews();
}

void QXSportTableHeaderCell::layoutSubViews()
{
    const int w = width(), h = height();
    m_dateLabel->setGeometry(0, 10, w, 14);
    for (int i = 0; i < 3; ++i)
        m_buttonsArray.at(i)->setFrame(QRectF(w / 3.0 * i, 24, w / 3.0, 50));
    const double screen = MenuSupport::screenWidth();
    // On a 375-wide screen the side is 375 - 110 = 265 and the top 84, so a page of that width has
    // its dial at x = 55. The title then lands at y = 140 and the target line at 252, both inside
    // the ring.
    const double side = screen - sizeUnit();
    const double top = 74 + (screen >= 414 ? 20 : 10);
    m_dialView->setGeometry(int(std::lround((w - side) / 2)), int(top), int(side), int(side));
    m_dialLabel->setGeometry(0, int(top + side / 4 - 10), w, 16);
    m_targetLabel->setGeometry(0, int(top + 3 * side / 4 - 30), w, 16);
    m_tipsLabel->setGeometry(0, h - (screen >= 375 ? 50 : 36), w, 16);
}

void QXSportTableHeaderCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubViews();
}

void QXSportTableHeaderCell::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Qt::white);
}

int QXSportTableHeaderCell::selectedValue() const
{
    for (int i = 0; i < m_buttonsArray.size(); ++i)
        if (m_buttonsArray.at(i)->isSelected())
            return i;
    // Callers must allow for this: -1 is no valid index into the buttons.
    return -1;
}

void QXSportTableHeaderCell::reloadSubViewContent()
{
    reloadDatelabel();
    reloadSegmentButtons();
    reloadDialView();
    reloadTipsLabel();
}

void QXSportTableHeaderCell::reloadDatelabel()
{
    const QDateTime now = platform::Clock::now();
    // This local hides the helper text(), which is why the lookups below spell out its full name.
    QString text;
    if (m_unit == DateUtility::DayUnit) {
        // No dates counts as today. The year appears just for days outside the current year.
        if (m_dates.isEmpty() || !DateUtility::isOtherDayFromDate(m_dates.first(), now))
            text = platform::keytext::text("今天");
        else if (DateUtility::year(m_dates.first()) == DateUtility::year(now))
            text = DateUtility::dateStringWithFormat(m_dates.first(), QStringLiteral("MM月dd日"));
        else
            text = DateUtility::dateStringWithFormat(m_dates.first(), QStringLiteral("yyyy年MM月dd日"));
    } else if (m_unit == DateUtility::WeekOfYearUnit) {
        // A range needs both ends; with fewer than two dates the label falls back to "this week".
        text = m_dates.size() < 2 ? platform::keytext::text("本周")
                                  : QStringLiteral("%1--%2").arg(DateUtility::dateStringWithFormat(m_dates.at(0), QStringLiteral("MM月dd日")),
                                                                 DateUtility::dateStringWithFormat(m_dates.at(1), QStringLiteral("MM月dd日")));
    } else {
        // Named from an instant inside the range, so that the label names the month summed.
        text = m_dates.isEmpty() ? platform::keytext::text("本月") : DateUtility::dateStringWithFormat(m_dates.first(), QStringLiteral("yyyy年MM月"));
    }
    m_dateLabel->setText(text);
}

void QXSportTableHeaderCell::reloadSegmentButtons()
{
    // Follows the rule of dial type 2, so button and dial agree: 123456 is shown as 12.3456
    // ten-thousands, before formatting, with a "w".
    const QString calories = m_calories > 100000 ? Helper::formatSportData(m_calories / 10000, 100000) + u'w'
                                                 : Helper::formatSportData(m_calories, 100000);
    ButtonSubtitle::setButtonTitle(*m_buttonsArray.at(Distance), Helper::formatSportData(m_distences / 1000, 0),
                                   text("里程(公里)"));
    ButtonSubtitle::setButtonTitle(*m_buttonsArray.at(Steps), Helper::formatSportData(double(m_stepCount), 100000),
                                   text("步数(步)"));
    ButtonSubtitle::setButtonTitle(*m_buttonsArray.at(Calories), calories, text("热量(千卡)"));
}

void QXSportTableHeaderCell::reloadDialView()
{
    const double days = daysOfUnit(m_unit);
    m_dialView->setMinValue(0);
    switch (selectedValue()) {
    case Steps: {
        // The fraction of the daily target is dropped before multiplying: 7000.9 gives 49000 for a
        // week, not 49006.
        const double maximum = days * std::trunc(target("targetStep", 7000));
        m_dialLabel->setText(text("步数"));
        m_dialView->setType(1);
        m_dialView->setMaxValue(maximum);
        m_dialView->setValue(double(m_stepCount));
        // The looked-up text is itself the printf format, so a translation must keep one %ld to
        // match the long argument. The other two targets need their %.2f and %.1f in the same way.
        m_targetLabel->setText(QString::asprintf(text("目标 %ld 步").toUtf8().constData(), long(maximum)));
        break;
    }
    case Distance: {
        const double maximum = days * target("targetMileage", 4) * 1000 / 1000;
        m_dialLabel->setText(text("里程"));
        m_dialView->setType(0);
        m_dialView->setMaxValue(maximum);
        // Metres become kilometres, the unit of the target: 4 a day makes a maximum of 28 for a
        // week.
        m_dialView->setValue(m_distences / 1000);
        m_targetLabel->setText(QString::asprintf(text("目标 %.2f 公里").toUtf8().constData(), maximum));
        break;
    }
    default: {
        const double maximum = days * target("targetKcal", 300);
        m_dialLabel->setText(text("热量"));
        m_dialView->setType(2);
        m_dialView->setMaxValue(maximum);
        m_dialView->setValue(m_calories);
        m_targetLabel->setText(QString::asprintf(text("目标 %.1f 千卡").toUtf8().constData(), maximum));
        break;
    }
    }
}

void QXSportTableHeaderCell::reloadTipsLabel()
{
    const int selected = selectedValue();
    // With no button selected, -1 becomes 1 (steps), which also keeps the index into kIcons within
    // range.
    const qint64 analysisType = selected == Calories ? 2 : selected == Distance ? 0 : 1;
    // The distance goes in as metres here, unlike on the dial.
    const double value = analysisType == 0 ? m_distences : analysisType == 1 ? double(m_stepCount) : m_calories;
    const auto text = SportHelper::randomFormatValue(value, analysisType);
    // Without a comparison the label keeps what it showed before.
    if (!text)
        return;
    // The kind's icon in the programme's green, as high as the text, before the comparison.
    static const IconId kIcons[] = {IconId::TipDistance, IconId::TipSteps, IconId::TipCalories};
    // pixelSize() is -1 for a font sized in points; the floor of 1 keeps the icon's size valid.
    const int side = std::max(1, m_tipsLabel->font().pixelSize());
    const QImage icon = Icons::image(kIcons[analysisType], side, PaletteRole::Brand);
    // The icon travels inside the rich text as a base64 PNG, so no file or resource name is
    // needed.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    m_tipsLabel->setTextFormat(Qt::RichText);
    // The comparison is escaped because the label reads its text as HTML. It is also filled in
    // last, so a percent sign in it cannot be taken for a placeholder by a later arg().
    m_tipsLabel->setText(QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%2\">≈%3")
                             .arg(QString::fromLatin1(png.toBase64()))
                             .arg(side)
                             .arg(text->toHtmlEscaped()));
}

void QXSportTableHeaderCell::selectValue(int value)
{
    // Setting every button on each call leaves at most one selected; a value outside 0 to 2 clears
    // them all.
    for (int i = 0; i < m_buttonsArray.size(); ++i)
        m_buttonsArray.at(i)->setSelected(i == value);
    reloadDialView();
    reloadTipsLabel();
}

void QXSportTableHeaderCell::segmentButtonDidPressed(KRButton *button)
{
    // A button that is not on this page gives -1 and is ignored.
    const int index = int(m_buttonsArray.indexOf(button));
    if (index >= 0)
        selectValue(index);
}

void QXSportTableHeaderCell::handleTap(const QPointF &point)
{
    // The dial reacts 20 points inside its frame, while the thin comparison line gets 5 extra
    // points above and below.
    if (QRectF(m_dialView->geometry()).adjusted(20, 20, -20, -20).contains(point)) {
        // After a reset the taps give turns 0, 1, 2, 0 and so on. The turn comes from the counter,
        // not from the button selected at the moment.
        const qint64 turn = s_tapCounter++ % 3;
        selectValue(turn == 0 ? Steps : turn == 1 ? Calories : Distance);
    } else if (QRectF(m_tipsLabel->geometry()).adjusted(0, -5, 0, 5).contains(point)) {
        reloadTipsLabel();
    }
}

void QXSportTableHeaderCell::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the page does not count as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        handleTap(event->position());
    QWidget::mouseReleaseEvent(event);
}
