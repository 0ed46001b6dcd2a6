/*
 * Lays out, fills and paints two summaries of a track record: a white panel with a large distance
 * and a grid of four figures, and a dark band with three. The constructors place the labels once
 * from the given frame, and a refresh call later puts in the text. The paint handlers add lines
 * and background from the current widget size, using the same proportions as the constructors, so
 * both must be changed together.
 */
#include "Tracks/Kit/Detail/TrackDetailSubInfoView.h"

#include "Base/Text/AttributedText.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Controls/Icons/Icons.h"

#include <QLabel>
#include <QPainter>

namespace {

QString valueWithUnit(const QString &value, const QString &unit)
{
    AttributedText text;
    text.append({value, KitStyle::font(QStringLiteral("Helvetica"), FontRole::Headline, QFont::Bold), std::nullopt});
    if (!unit.isEmpty())
        text.append({unit, KitStyle::font(FontRole::Badge), std::nullopt});
    return text.toHtml();
}

QString plain(const QString &value)
{
    AttributedText text;
    text.append({value, KitStyle::font(QStringLiteral("Helvetica"), FontRole::Headline, QFont::Bold), std::nullopt});
    return text.toHtml();
}

} // namespace

TrackDetailSubInfoView::TrackDetailSubInfoView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    // QWidget fills itself with the palette's Window colour only when autoFillBackground is on, so
    // paintEvent needs to draw just the separators.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    const double W = frame.width(), H = frame.height();
    m_firLab = new QLabel(this);
    m_firLab->setAlignment(Qt::AlignCenter);
    QFont big(QStringLiteral("Helvetica"));
    big.setBold(true);
    big.setPixelSize(KitStyle::fontSize(FontRole::Hero));
    m_firLab->setFont(big);
    m_firLab->setGeometry(0, int(0.3 * H) - 10, int(W / 3), 36);
    m_firUnitLab = new QLabel(this);
    m_firUnitLab->setAlignment(Qt::AlignCenter);
    m_firUnitLab->setFont(KitStyle::font(FontRole::Caption));
    m_firUnitLab->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::TertiaryText)));
    m_firUnitLab->setGeometry(0, int(0.3 * H) + 28, int(W / 3), 16);
    const double third = W / 3;
    // Each grid column is 4/15 of W wide, so the first spans 0.4 W to about 0.667 W and the second
    // runs from about 0.733 W to the right edge.
    const double columns[2] = {0.4 * W, 2.2 * W / 3};
    // With H = 112 the rows start at 7 and 63, a value is 30 high and an icon has a side of 12;
    // value, gap and icon end at 51, inside the first half of 56.
    const double rows[2] = {H / 16, H / 2 + H / 16};
    for (int cell = 0; cell < 4; ++cell) {
        const double x = columns[cell % 2], y = rows[cell / 2];
        const double width = third * 4 / 5, valueHeight = 15 * H / 56, side = 3 * H / 28;
        Cell &c = m_cells[cell];
        c.value = new QLabel(this);
        c.value->setTextFormat(Qt::RichText);
        c.value->setGeometry(int(x), int(y), int(width), int(valueHeight));
        c.icon = new platform::ImageView(this);
        c.icon->setGeometry(int(x), int(y + valueHeight + 2), int(side), int(side));
        c.caption = new QLabel(this);
        c.caption->setFont(KitStyle::font(FontRole::Badge));
        c.caption->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::TertiaryText)));
        c.caption->setGeometry(int(x + side + 3), int(y + valueHeight), int(width - side - 3), int(side + 4));
    }
}

// Gives the number without its unit: 999 stays "999", 1000 becomes "1.0" and 12345 becomes "12.3".
// The caller must switch from m to km at the same limit.
QString TrackDetailSubInfoView::mileageWith(qint64 metres)
{
    if (metres <= 999)
        return QString::number(metres);
    return QString::asprintf("%.1f", double(metres) / 1000);
}

// Replaces value, icon and caption together, because the last two cells change meaning with the
// mode. The caption comes in as a localization key.
void TrackDetailSubInfoView::setCell(int cell, const QString &html, const QString &icon, const QString &caption)
{
    m_cells[cell].value->setText(html);
    m_cells[cell].iconName = icon;
    m_cells[cell].icon->setImage(Icons::imageForName(icon, 24));
    m_cells[cell].caption->setText(KRLocalizedString(caption));
}

// With null info the previous figures stay in place.
void TrackDetailSubInfoView::refreshTrackData(const KorvaTrackInfoPtr &info, bool trackMode)
{
    if (!info)
        return;
    const double distance = info->totalMileage();
    // The cast drops the fraction, so 999.6 shows as 999 and the next line still picks m; rounding
    // up would give 1.0 with the unit m.
    m_firLab->setText(mileageWith(qint64(distance)));
    m_firUnitLab->setText(distance < 1000 ? QStringLiteral("m") : QStringLiteral("km"));
    // All three conditions must hold. Such a record shows dashes for time and speed in both modes,
    // and for altitude and climb in track mode; the last two sport cells ignore this flag.
    const bool noData = info->sourceType() == 1 && info->maxElevation() == 0 && info->totalClimbUp() == 0;
    const QString dash = plain(QStringLiteral("--"));

    const QString moving = StringUtility::formatedStringFromTimeInterval(info->movingTime());
    // The first five characters become the large value and the rest the small unit: "01:23:45"
    // would give "01:23" and ":45".
    setCell(0, noData ? dash : valueWithUnit(moving.left(5), moving.mid(5)), QStringLiteral("new_sportUsedTime"),
            QStringLiteral("运动耗时"));
    setCell(1, noData ? dash : valueWithUnit(QString::asprintf("%.1f", info->avgSpeed() * 3.6), QStringLiteral("km/h")),
            QStringLiteral("new_sportAverageSpeed"), QStringLiteral("运动匀速"));
    if (trackMode) {
        setCell(2, noData ? dash : valueWithUnit(QString::asprintf("%.1f", double(info->maxElevation())), QStringLiteral("m")),
                QStringLiteral("new_maxAltitude"), QStringLiteral("最高海拔"));
        setCell(3, noData ? dash : valueWithUnit(QString::asprintf("%.1f", info->totalClimbUp()), QStringLiteral("m")),
                QStringLiteral("new_leijiPasheng"), QStringLiteral("累计爬升"));
        return;
    }
    setCell(2, valueWithUnit(QString::asprintf("%.1f", info->caloriesExhausted()), QStringLiteral("kcal")),
            QStringLiteral("new_kcalUsed"), QStringLiteral("消耗热量"));
    if (info->stepCount() != 0) {
        setCell(3, valueWithUnit(QString::number(info->stepCount()), KRLocalizedString(QStringLiteral("步"))),
                QStringLiteral("new_stepCount"), QStringLiteral("步数"));
    } else {
        // Minutes divided by kilometres: 3000 s over 10000 m is 50 / 10, shown as 5.0. A distance
        // of 0 gets a dash, which avoids dividing by zero.
        const QString pace = distance == 0 ? QStringLiteral("--")
                                           : QString::asprintf("%.1f", (info->movingTime() / 60) / (distance / 1000));
        setCell(3, valueWithUnit(pace, QStringLiteral("min/km")), QStringLiteral("new_averagePeiSu"),
                QStringLiteral("平均配速"));
    }
}

void TrackDetailSubInfoView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(Palette::color(PaletteRole::Separator), 0.5));
    // This reduces to 0.7 W, the middle of the gap between the two grid columns.
    const double x = 0.4 * width() + (2.2 * width() / 3 - 0.4 * width()) - width() / 30.0;
    for (int row = 0; row < 2; ++row) {
        const double top = row * height() / 2.0 + height() / 8.0;
        p.drawLine(QPointF(x, top), QPointF(x, top + height() / 4.0));
    }
}

TrackDetailSubView::TrackDetailSubView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    const int W = frame.width(), H = frame.height();
    // 30 is kept free on either side: a width of 360 gives columns of 100, with labels at 30, 150
    // and 250.
    const double column = (W - 60) / 3.0;
    const QString titles[3] = {QStringLiteral("里程"), QStringLiteral("耗时"), QStringLiteral("平均速度")};
    // Must follow the order of titles, as the loop pairs the two arrays by index.
    QLabel **values[3] = {&m_mileageLab, &m_usedTimeLab, &m_averageSpeed};
    for (int i = 0; i < 3; ++i) {
        const int x = i == 0 ? 30 : int(30 + i * column + 20);
        auto *value = new QLabel(this);
        value->setTextFormat(Qt::RichText);
        value->setStyleSheet(QStringLiteral("color: white;"));
        value->setGeometry(x, H - 60, int(column), 25);
        *values[i] = value;
        auto *caption = new QLabel(KRLocalizedString(titles[i]), this);
        caption->setFont(KitStyle::font(FontRole::Badge));
        caption->setStyleSheet(QStringLiteral("color: white;"));
        caption->setGeometry(x, H - 35, int(column), 15);
    }
}

void TrackDetailSubView::refreshSubViewsWith(const KorvaTrackInfoPtr &info)
{
    if (!info)
        return;
    const QFont number = KitStyle::font(FontRole::Figure), unit = KitStyle::font(FontRole::Caption);
    m_mileageLab->setText(AttributedStringUtility::formatedStringFromDistance(float(info->totalMileage()), number, unit).toHtml());
    const double moving = info->movingTime();
    // Speed is total distance over moving time, and a moving time of 0 gives 0 instead of a
    // division by zero.
    const float speed = moving > 0 ? float(info->totalMileage() / moving) : 0.f;
    m_averageSpeed->setText(AttributedStringUtility::formatedStringFromSpeed(speed, number, unit).toHtml());
    const QString time = StringUtility::formatedStringFromTimeInterval(moving);
    AttributedText text;
    text.append({time.left(time.size() - 3), number, std::nullopt});
    text.append({time.right(3), KitStyle::font(FontRole::Tiny), std::nullopt});
    m_usedTimeLab->setText(text.toHtml());
}

void TrackDetailSubView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Palette::color(PaletteRole::DimmingDeep));
    p.setPen(QPen(Qt::white, 0.5));
    const double column = (width() - 60) / 3.0;
    for (int i = 1; i < 3; ++i) {
        // For a width of 360 the dividers fall at 130 and 230, 20 to the left of the second and
        // third labels.
        const double x = 30 + i * column;
        p.drawLine(QPointF(x, height() - 60), QPointF(x, height() - 20));
    }
    const QImage arrow = Icons::image(IconId::Forward, QSize(8, 16), PaletteRole::OnBrand);
    p.drawImage(QRectF(width() - 25 - 8, (height() - 16) / 2.0, 8, 16), arrow);
}
