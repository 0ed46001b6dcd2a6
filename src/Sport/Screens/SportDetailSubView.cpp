/*
 * Provides two separate widgets: a summary card for one sport record and a tappable grid of sport
 * types. The card places its labels once, from the frame given to the constructor, and
 * refreshDataWith fills them later through static text functions that need no widget. Figures are
 * rich text, with value and unit in different sizes. The grid makes a button per entry of a named
 * list, places the buttons in resizeEvent and reports taps through a delegate.
 */
#include "Sport/Screens/SportDetailSubView.h"

#include "Base/Helpers/TextFormat.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Sport/Services/SportHelper.h"
#include "Controls/Icons/Icons.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace {

// The value in the number font, its unit directly after it in the unit font.
QString valueWithUnit(const QString &value, const QString &unit)
{
    // The sizes fill %1 and %2 first; value and unit then go in together, so a percent sign in one
    // is not taken for a placeholder. Both are escaped because the label reads the result as HTML.
    return QStringLiteral("<span style=\"font-family:Helvetica;font-weight:bold;font-size:%1\">%3</span>"
                          "<span style=\"font-size:%2\">%4</span>")
        .arg(KitStyle::cssPointSize(FontRole::Display), KitStyle::cssPointSize(FontRole::Caption))
        .arg(value.toHtmlEscaped(), unit.toHtmlEscaped());
}

} // namespace

SportDetailSubView::SportDetailSubView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    // Three columns: at width 360, c is 100 and they start at 30, 130 and 250, the last ending at
    // 350.
    const int w = frame.width(), c = (w - 60) / 3;
    m_iconImgView = new platform::ImageView(this);
    m_iconImgView->setGeometry(30, 10, 30, 30);
    // White, as the figures beside it, on the dimmed map.
    m_iconImgView->setImage(Icons::image(IconId::SportWalk, 100, PaletteRole::OnBrand, 1));
    KitText::LabelStyle white{.font = KitStyle::font(FontRole::Body), .color = Qt::white, .format = Qt::RichText};
    m_typeLab = KitText::makeLabel(this, QRect(65, 10, c - 35, 30), white);
    m_typeLab->setTextFormat(Qt::PlainText);
    m_typeLab->setText(KRLocalizedString(QStringLiteral("骑行")));
    m_usedKcalLab = KitText::makeLabel(this, QRect(c + 30, 10, c, 30), white);
    m_stepCountLab = KitText::makeLabel(this, QRect(2 * c + 50, 10, c, 30), white);
    m_mileageLab = KitText::makeLabel(this, QRect(30, 60, c, 30), white);
    m_usedTimeLab = KitText::makeLabel(this, QRect(c + 30, 60, c, 30), white);
    m_averageSpeed = KitText::makeLabel(this, QRect(2 * c + 50, 60, c, 30), white);
    const struct { const char *text; int x; } captions[] = {{"里程", 30}, {"耗时", c + 30}, {"平均速度", 2 * c + 50}};
    white.font = KitStyle::font(FontRole::Detail);
    for (const auto &caption : captions) {
        QLabel *l = KitText::makeLabel(this, QRect(caption.x, 90, c, 15), white);
        l->setTextFormat(Qt::PlainText);
        l->setText(KRLocalizedString(QString::fromUtf8(caption.text)));
    }
}

// Whole metres below 1 km, one decimal below 100 km, whole kilometres from there on; whole values
// are cut, not rounded. So 999.9 gives 999 m, 1500 gives 1.5 km and 123456 gives 123 km.
QString SportDetailSubView::distanceText(float metres)
{
    if (metres < 1000)
        return valueWithUnit(QString::number(qint64(metres)), QStringLiteral(" m"));
    if (metres < 100000)
        return valueWithUnit(formatText(QStringLiteral("%.1f"), {double(metres) / 1000}), QStringLiteral(" km"));
    return valueWithUnit(QString::number(qint64(metres / 1000)), QStringLiteral(" km"));
}

QString SportDetailSubView::speedText(float metresPerSecond)
{
    const double kmh = double(metresPerSecond) * 3.6;
    QString value;
    // The negated test makes NaN show 0, as zero and negative speeds do. Otherwise 2 m/s is 7.2
    // and shows 7.20, while 3.5 m/s is 12.6 and is cut to 12.
    if (!(kmh > 0))
        value = QStringLiteral("0");
    else if (kmh >= 10)
        value = QString::number(qint64(kmh));
    else
        value = formatText(QStringLiteral("%.2f"), {kmh});
    return valueWithUnit(value, QStringLiteral(" km/h"));
}

QString SportDetailSubView::movingTimeText(const KorvaTrackInfo &record)
{
    // Absolute values keep the result from going negative when the times are reversed or the pause
    // exceeds the span. A span of 3900 s with 175 s paused leaves 3725, shown as 01:02:05.
    const double span = std::fabs(double(record.startTime().msecsTo(record.endTime())) / 1000.0);
    const qint64 n = qint64(std::fabs(span - record.pausedTime()));
    return formatText(QStringLiteral("%.2d:%.2d:%.2d"), {n / 3600, n % 3600 / 60, n % 60});
}

void SportDetailSubView::refreshDataWith(const KorvaTrackInfo &record)
{
    // A type without an entry leaves the previous icon and name in place; an entry with an unknown
    // image name clears the icon.
    if (const auto entry = SportHelper::getIconImageTitleWith(record.sportType())) {
        const QString title = entry->value(QStringLiteral("title")).toString();
        bool known = false;
        const IconId id = Icons::idForName(entry->value(QStringLiteral("image")).toString(), &known);
        m_iconImgView->setImage(known ? Icons::image(id, 100, PaletteRole::OnBrand, 1) : QImage());
        m_typeLab->setText(title);
    }
    m_usedKcalLab->setText(valueWithUnit(formatText(QStringLiteral("%.0f"), {record.caloriesExhausted()}), QStringLiteral("kcal")));
    const bool steps = SportHelper::isStepActive(record.sportType());
    m_stepCountLab->setVisible(steps);
    if (steps)
        m_stepCountLab->setText(valueWithUnit(QString::number(record.stepCount()), KRLocalizedString(QStringLiteral("步"))));
    m_mileageLab->setText(distanceText(float(record.totalMileage())));
    // Hours and minutes large, the colon and the seconds small.
    const QString time = movingTimeText(record);
    // Cut from the end, so hours of more than two digits work too: 01:02:05 splits into 01:02 and
    // :05.
    m_usedTimeLab->setText(QStringLiteral("<span style=\"font-family:Helvetica;font-weight:bold;font-size:%1\">%3</span>"
                                          "<span style=\"font-size:%2\">%4</span>")
                               .arg(KitStyle::cssPointSize(FontRole::Display), KitStyle::cssPointSize(FontRole::Tiny))
                               .arg(time.left(time.size() - 3), time.right(3)));
    m_averageSpeed->setText(speedText(float(record.avgSpeed())));
}

void SportDetailSubView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Palette::color(PaletteRole::DimmingDeep));
    p.setPen(QPen(Qt::white, 0.5));
    p.drawLine(QPointF(20, 50), QPointF(width() - 40, 50));
    // The disclosure arrow.
    p.setPen(QPen(Qt::white, 2));
    const double x = width() - 25;
    p.drawLine(QPointF(x, 42), QPointF(x + 8, 50));
    p.drawLine(QPointF(x + 8, 50), QPointF(x, 58));
}

// At least one per line, since rows() divides by this number.
SportTypeView::SportTypeView(const QRect &frame, const QString &listName, qint64 numOneLine, QWidget *parent)
    : QWidget(parent), m_numOneLine(std::max<qint64>(1, numOneLine))
{
    setGeometry(frame);
    platform::setBackgroundColor(this, Palette::color(PaletteRole::FillPanel));
    setStyleSheet(QStringLiteral("SportTypeView { border-radius: 3px; }"));
    m_resources = SportHelper::sportTypeList(listName);
    for (int i = 0; i < m_resources.size(); ++i) {
        const QVariantMap entry = m_resources.at(i).toMap();
        auto *item = new QPushButton(entry.value(QStringLiteral("title")).toString(), this);
        item->setIcon(QPixmap::fromImage(Icons::imageForName(entry.value(QStringLiteral("image")).toString(), 36)));
        item->setIconSize({36, 36});
        item->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; }"));
        // The delegate is read at the tap, so it can be set after construction; while it is null,
        // taps do nothing.
        connect(item, &QPushButton::clicked, this, [this, i] {
            if (delegate)
                delegate->clickSportTypeView(this, i);
        });
        m_items.append(item);
    }
}

int SportTypeView::rows() const
{
    const qint64 n = m_resources.size();
    // Rounds up: 7 entries at 3 per line give 2 + 1 = 3.
    return int(n / m_numOneLine + (n % m_numOneLine ? 1 : 0));
}

QSizeF SportTypeView::itemSize() const
{
    // One pixel stays free between items: 302 by 92 with 3 rows gives items of 100 by 30. An empty
    // list counts as one row, which avoids dividing by zero.
    const int r = std::max(1, rows());
    return {(width() - 2) / 3.0, (height() - (r - 1)) / double(r)};
}

QWidget *SportTypeView::itemAt(int index) const
{
    return m_items.value(index);
}

void SportTypeView::resizeEvent(QResizeEvent *)
{
    // Qt sends a resize event before a widget is first shown, so the constructor need not place
    // the items. With items of 100 by 30, item 4 is in column 1, row 1 and lands at 101, 31.
    const QSizeF item = itemSize();
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setGeometry(QRectF((i % 3) * (item.width() + 1), (i / 3) * (item.height() + 1), item.width(), item.height()).toRect());
}
