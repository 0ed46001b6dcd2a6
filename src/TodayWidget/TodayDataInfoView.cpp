/*
 * Shows three recording figures as pairs of caption and value. reloadData() reads the list of item
 * kinds and hands each numeric entry, by its position, to refreshRecordDataforTitleLabel(), which
 * has cellText() turn the kind into value, unit and title and then writes the two labels. The view
 * keeps no figures of its own, only the label texts. The cells are built once by the constructor,
 * and each resize sets their geometry anew.
 */
#include "TodayWidget/TodayDataInfoView.h"

#include "Platform/Foundation/Localization.h"
#include "TodayWidget/Shared/TodayDataHelper.h"
#include "TodayWidget/Shared/TodayDataKeys.h"
#include "TodayWidget/TodayWidgetLook.h"

#include <QLabel>
#include <QScreen>

#include <cmath>
#include <optional>

namespace {

constexpr int kValueHeight = 30;
constexpr int kCaptionHeight = 16;
// Limit for the min/km figures; anything slower shows "--". At 999 min/km a single metre takes
// about a minute, which is hardly movement.
constexpr double kMaxPace = 999;

// Tests the stored type, not whether a conversion would work: the string "5" is refused although
// QVariant could convert it, and so are a bool and an invalid variant.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// An entry of the last point, only when the point is a dictionary and the entry a number.
std::optional<double> pointNumber(const QString &key)
{
    const std::optional<QVariantMap> point = TodayDataHelper::lastRecordingPoint();
    if (!point)
        return std::nullopt;
    // A missing key gives an invalid variant, which isNumber() refuses, so a missing entry and a
    // wrongly typed one both end as nullopt and not as 0.
    const QVariant value = point->value(key);
    return isNumber(value) ? std::optional<double>(value.toDouble()) : std::nullopt;
}

QString oneDecimal(double value)
{
    return QString::asprintf("%.1f", value);
}

QString noDecimal(double value)
{
    return QString::asprintf("%.0f", value);
}

struct CellText
{
    QString value;
    QString unit;
    QString title;
};

void timeText(CellText &text, double seconds)
{
    text.value = TodayDataHelper::formatedStringFromTimeInterval(seconds);
    text.unit = qint64(seconds / 3600) >= 1 ? QStringLiteral("h") : QStringLiteral("s");
}

// Builds the texts for one kind without touching a label. The unit stays empty where no figure can
// be given, and the caption then has no brackets.
CellText cellText(qint64 kind)
{
    using platform::keytext::text;
    CellText t;
    const QString kmh = QStringLiteral("km/h");
    const QString perKm = QStringLiteral("min/km");
    const QString metres = QStringLiteral("m");
    switch (kind) {
    case 0: {
        t.title = text("里程");
        const double d = TodayDataHelper::totalDistence();
        if (d < 1000) {
            // Cut off, not rounded: 999.9 shows as 999, so "1000 m" cannot appear just before the
            // switch to kilometres.
            t.value = QString::number(qint64(d));
            t.unit = metres;
        } else {
            t.value = oneDecimal(d / 1000);
            t.unit = QStringLiteral("km");
        }
        break;
    }
    case 1:
        t.title = text("运动耗时");
        timeText(t, double(TodayDataHelper::moveTime()));
        break;
    case 2: {
        // Signed and rounded for every altitude: below sea level is shown as it is.
        t.title = text("当前海拔");
        // A missing altitude counts as 0. Rounding comes before the cast because the cast cuts
        // towards zero: -3.6 becomes -4 here, but would become -3 without std::round.
        const double a = pointNumber(todaydata::kPointAltitude).value_or(0);
        t.value = QString::number(qint64(std::round(a)));
        t.unit = metres;
        break;
    }
    case 3:
        t.title = text("热量消耗");
        t.value = noDecimal(TodayDataHelper::calorie());
        t.unit = QStringLiteral("kcal");
        break;
    case 4:
        t.title = text("全程耗时");
        timeText(t, TodayDataHelper::totalTime());
        break;
    case 5: {
        t.title = text("当前速度");
        const double v = pointNumber(todaydata::kPointSpeed).value_or(0);
        // A negative speed is shown as 0.0. The factor 3.6 turns m/s into km/h: 2.5 gives "9.0".
        t.value = oneDecimal(v < 0 ? 0 : v * 3.6);
        t.unit = kmh;
        break;
    }
    case 6:
        t.title = text("运动均速");
        t.value = TodayDataHelper::totalDistence() == 0 ? QStringLiteral("0.0")
                                                         : oneDecimal(TodayDataHelper::averageMovingSpeed() * 3.6);
        t.unit = kmh;
        break;
    case 7: {
        t.title = text("全程均速");
        const double d = TodayDataHelper::totalDistence();
        const double total = TodayDataHelper::totalTime();
        // Both must be positive, which also keeps the division away from zero. 5000 m in 1800 s
        // gives 2.78 m/s, shown as "10.0".
        t.value = d > 0 && total > 0 ? oneDecimal(d / total * 3.6) : QStringLiteral("0.0");
        t.unit = kmh;
        break;
    }
    case 8:
        t.title = text("最快速度");
        t.value = oneDecimal(TodayDataHelper::maxSpeed() * 3.6);
        t.unit = kmh;
        break;
    case 9:
        t.title = text("最大高度");
        t.value = noDecimal(TodayDataHelper::maxElevation());
        t.unit = metres;
        break;
    case 10:
        t.title = text("累计爬升");
        t.value = noDecimal(TodayDataHelper::totalClimpUp());
        t.unit = metres;
        break;
    case 11:
        t.title = text("累计下降");
        t.value = noDecimal(TodayDataHelper::totalClimpDown());
        t.unit = metres;
        break;
    case 12: {
        // Standing still or no valid speed has no pace: "--", not a figure.
        t.title = text("当前配速");
        const std::optional<double> v = pointNumber(todaydata::kPointSpeed);
        const double p = TodayDataHelper::currentTimePerKm();
        // The last point must hold a positive speed as well: the pace figure alone does not show
        // that there is movement now.
        if (v && *v > 0 && p > 0 && p <= kMaxPace) {
            t.value = oneDecimal(p);
            t.unit = perKm;
        } else {
            t.value = QStringLiteral("--");
        }
        break;
    }
    case 13: {
        t.title = text("运动平均配速");
        const double q = TodayDataHelper::averageMovingTimePerKm();
        // An average does not depend on the present speed, so the distance covered takes the place
        // of the last point's speed in this test.
        if (TodayDataHelper::totalDistence() != 0 && q > 0 && q <= kMaxPace) {
            t.value = oneDecimal(q);
            t.unit = perKm;
        } else {
            t.value = QStringLiteral("--");
        }
        break;
    }
    case 14:
        t.title = text("步数");
        t.value = QString::number(TodayDataHelper::stepCount());
        t.unit = text("步");
        break;
    default:
        break;
    }
    return t;
}

QLabel *whiteLabel(QWidget *parent, int points)
{
    auto *label = new QLabel(parent);
    label->setFont(todaylook::systemFont(points));
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    // WindowText is the palette role QLabel draws its plain text with.
    palette.setColor(QPalette::WindowText, todaylook::colours().text);
    label->setPalette(palette);
    return label;
}

} // namespace

TodayDataInfoView::TodayDataInfoView(QWidget *parent)
    : QWidget(parent)
{
    setupSubViews();
}

void TodayDataInfoView::setupSubViews()
{
    for (Cell &cell : m_cells) {
        cell.view = new QWidget(this);
        cell.value = whiteLabel(cell.view, 26);
        // Size 10 holds only until the first refresh, which picks the caption size from the screen
        // width.
        cell.caption = whiteLabel(cell.view, 10);
    }
    layoutSubViews();
}

void TodayDataInfoView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubViews();
}

void TodayDataInfoView::layoutSubViews()
{
    // Three equal cells filling the height; the caption sits just above the value.
    for (int i = 0; i < kCellCount; ++i) {
        // Both edges are computed from the full width instead of adding up a rounded cell width,
        // so neighbours meet without a gap and the last cell ends at the right edge: a width of
        // 100 gives 0-33, 33-66 and 66-100.
        const int left = width() * i / kCellCount;
        const int right = width() * (i + 1) / kCellCount;
        Cell &cell = m_cells[i];
        cell.view->setGeometry(left, 0, right - left, height());
        // In a height of 100 the value takes 45 to 75 and the caption 31 to 47, so the two boxes
        // overlap by 2 pixels.
        const int valueTop = height() / 2 + 10 - kValueHeight / 2;
        cell.value->setGeometry(0, valueTop, right - left, kValueHeight);
        cell.caption->setGeometry(0, valueTop + 2 - kCaptionHeight, right - left, kCaptionHeight);
    }
}

QLabel *TodayDataInfoView::valueLabel(int cell) const
{
    // An index outside 0..2 gives nullptr, so callers with a computed index must check the result.
    return cell >= 0 && cell < kCellCount ? m_cells[cell].value : nullptr;
}

QLabel *TodayDataInfoView::captionLabel(int cell) const
{
    return cell >= 0 && cell < kCellCount ? m_cells[cell].caption : nullptr;
}

int TodayDataInfoView::screenWidth() const
{
    // The widget's window stands for the screen it is shown on.
    const QWidget *top = window();
    if (top && top->width() > 0)
        return top->width();
    const QScreen *screen = this->screen();
    return screen ? screen->geometry().width() : 375;
}

void TodayDataInfoView::reloadData()
{
    const std::optional<QVariantList> kinds = TodayDataHelper::sportTypeArray();
    if (!kinds)
        return;
    const int width = screenWidth();
    // Stops at the shorter of the two: entries after the third are ignored, and a short list
    // leaves the remaining cells alone.
    for (int i = 0; i < kCellCount && i < kinds->size(); ++i) {
        const QVariant entry = kinds->at(i);
        if (!isNumber(entry))
            continue;
        refreshRecordDataforTitleLabel(m_cells[i].value, m_cells[i].caption, entry.toLongLong(), width);
    }
}

void TodayDataInfoView::refreshRecordDataforTitleLabel(QLabel *valueLabel, QLabel *captionLabel, qint64 kind, int screenWidth)
{
    const CellText t = cellText(kind);
    valueLabel->setText(t.value);
    // The two-argument arg() fills both places in one pass, so a percent sign in the title is not
    // taken for a placeholder.
    captionLabel->setText(t.unit.isEmpty() ? t.title : QStringLiteral("%1(%2)").arg(t.title, t.unit));
    // The limits belong to the smaller size: 320 gives 9, 321 to 375 give 10, and 376 gives 11.
    // The fallback width of 375 from screenWidth() thus gives 10.
    captionLabel->setFont(todaylook::systemFont(screenWidth <= 320 ? 9 : screenWidth <= 375 ? 10 : 11));
}
