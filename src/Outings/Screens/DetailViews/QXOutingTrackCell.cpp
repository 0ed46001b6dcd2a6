/*
 * Shows one track as a wrapped name above a line with distance, duration and point count.
 * setTrackInfo stores the track, fills the labels and calls layoutConstraints, which measures the
 * name at the current width and then places the views; a resize takes the same path without
 * touching the texts. The static height functions use the same font and the same 45 point
 * deduction, so a table can ask for a row's height before the cell exists.
 */
#include "Outings/Screens/DetailViews/QXOutingTrackCell.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Outings/Screens/DetailViews/KRActivityInfoLayout.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"

#include <QLabel>

#include <cmath>

namespace {

QFont trackTitleFont()
{
    return KitStyle::font(FontRole::Title);
}

QString trackUnitText(const char *format, qint64 value)
{
    return KRLocalizedString(QString::fromUtf8(format)).replace(QStringLiteral("%lld"), QString::number(value));
}

// The 45 must match the w - 45 in layoutViews, otherwise the name would wrap at another width than
// the one measured here. Rounding up keeps the last line from being cut by a fraction.
double trackTitleHeight(const QString &title, double screenWidth)
{
    return std::ceil(TextSizing::heightWithFont(title, trackTitleFont(), screenWidth - 45));
}

} // namespace

QXOutingTrackCell::QXOutingTrackCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : QXOutingBaseCell(style, reuseIdentifier, parent)
{
    ensureBackgroundImageView();
    m_seperateline = new QWidget(this);
    m_seperateline->setAttribute(Qt::WA_StyledBackground);
    m_seperateline->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::Separator)));
    m_trackTitleLabel = new QLabel(this);
    m_trackTitleLabel->setFont(trackTitleFont());
    m_trackTitleLabel->setWordWrap(true);
    m_trackTitleLabel->setTextFormat(Qt::PlainText);
    m_trackTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_trackTitleLabel->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }")
                                         .arg(Palette::css(PaletteRole::Text)));
    m_trackDetailLabel = new QLabel(this);
    m_trackDetailLabel->setFont(KitStyle::font(FontRole::Caption));
    m_trackDetailLabel->setTextFormat(Qt::PlainText);
    m_trackDetailLabel->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }")
                                          .arg(Palette::css(PaletteRole::SecondaryTextGrey)));
    // Clicks pass through these views to the cell beneath, so a press on the name still counts as
    // a press on the row.
    for (QWidget *view : {static_cast<QWidget *>(m_seperateline), static_cast<QWidget *>(m_trackTitleLabel),
                          static_cast<QWidget *>(m_trackDetailLabel)})
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
    layoutViews();
}

double QXOutingTrackCell::cellHeightForTrackTitle(const QString &title, double screenWidth)
{
    if (title.isEmpty())
        return 60;
    // The 45 is made up of 12 above the name, a gap of 4, the detail line of 17 and 12 below. A
    // name 25 high therefore gives a row of 70.
    return trackTitleHeight(title, screenWidth) + 45;
}

double QXOutingTrackCell::cellHeightForTrackTitle(const QString &title)
{
    return cellHeightForTrackTitle(title, KRActivityInfoLayout::mainScreenWidth());
}

QString QXOutingTrackCell::distanceStringForTrackInfo(const KRActivityTrackInfo &trackInfo)
{
    const double metres = trackInfo.totalMileage;
    // An infinite distance has no whole kilometres either.
    if (!std::isfinite(metres))
        return {};
    // Below 1000 the value stays in metres, below 100000 it becomes kilometres with one decimal,
    // and from there whole kilometres with the rest cut off. So 850 gives "850.0米", 12345 gives
    // "12.3公里" and 123956 gives "123公里".
    if (metres < 1000)
        return KRLocalizedString(QStringLiteral("%.1f米")).replace(QStringLiteral("%.1f"), QString::number(metres, 'f', 1));
    if (metres < 100000) {
        const float kilometres = float(metres) / 1000.0f;
        return KRLocalizedString(QStringLiteral("%.1f公里"))
            .replace(QStringLiteral("%.1f"), QString::number(double(kilometres), 'f', 1));
    }
    return KRLocalizedString(QStringLiteral("%d公里")).replace(QStringLiteral("%d"), QString::number(qint64(metres / 1000)));
}

QString QXOutingTrackCell::durationStringForTrackInfo(const KRActivityTrackInfo &trackInfo)
{
    const double seconds = trackInfo.totalTime;
    // Zero, NaN and infinity share this text. The test must come before the conversion below,
    // because turning a non-finite double into an integer is undefined.
    if (seconds == 0 || !std::isfinite(seconds))
        return KRLocalizedString(QStringLiteral("0小时0分"));
    const qint64 t = qint64(seconds);
    constexpr qint64 kMonth = 2592000;
    constexpr qint64 kDay = 86400;
    constexpr qint64 kHour = 3600;
    QString text;
    // Shows the largest unit that fits and the one right below it, which is left out when zero.
    // 90061 seconds give "1天1小时" and 86700 give only "1天", as the five minutes are two units down.
    // A month counts as 30 days. Under an hour the result is at least one minute, so 20 seconds
    // read "1分钟".
    if (t >= kMonth) {
        text = trackUnitText("%lld个月", t / kMonth);
        if (const qint64 days = t % kMonth / kDay; days > 0)
            text += trackUnitText("%lld天", days);
    } else if (t >= kDay) {
        text = trackUnitText("%lld天", t / kDay);
        if (const qint64 hours = t % kDay / kHour; hours > 0)
            text += trackUnitText("%lld小时", hours);
    } else if (t >= kHour) {
        text = trackUnitText("%lld小时", t / kHour);
        if (const qint64 minutes = t % kHour / 60; minutes > 0)
            text += trackUnitText("%lld分钟", minutes);
    } else {
        text = trackUnitText("%lld分钟", std::max<qint64>(t / 60, 1));
    }
    return text;
}

void QXOutingTrackCell::setTrackInfo(const KRActivityTrackInfoPtr &trackInfo)
{
    m_trackInfo = trackInfo;
    if (!trackInfo) {
        m_trackTitleLabel->clear();
        m_trackDetailLabel->clear();
        layoutConstraints();
        return;
    }
    m_trackTitleLabel->setText(trackInfo->trackName);
    // The two %@ are replaced together as one piece, because replace changes every match and a
    // lone "%@" would put the distance in both places. A translation must therefore keep "%@,%@"
    // unbroken.
    m_trackDetailLabel->setText(KRLocalizedString(QStringLiteral("%@,%@,%ld标注点"))
                                    .replace(QStringLiteral("%ld"), QString::number(trackInfo->pointNum))
                                    .replace(QStringLiteral("%@,%@"), distanceStringForTrackInfo(*trackInfo) + u','
                                                                          + durationStringForTrackInfo(*trackInfo)));
    layoutConstraints();
}

void QXOutingTrackCell::layoutConstraints()
{
    const QString title = m_trackInfo ? m_trackInfo->trackName : QString();
    // Before the cell has a width the main screen's width stands in, as in layoutViews. Without a
    // track the empty name is measured, so the height of an earlier track does not linger.
    m_titleLabelHeight = trackTitleHeight(title, width() > 0 ? width() : KRActivityInfoLayout::mainScreenWidth());
    layoutViews();
    QXOutingBaseCell::layoutConstraints();
}

void QXOutingTrackCell::layoutViews()
{
    const int w = width() > 0 ? width() : int(KRActivityInfoLayout::mainScreenWidth());
    m_seperateline->setGeometry(20, 0, std::max(0, w - 40), 1);
    m_trackTitleLabel->setGeometry(QRectF(20, 12, w - 45, m_titleLabelHeight).toAlignedRect());
    // The detail line hangs 4 below the measured name, so m_titleLabelHeight must be current
    // before this runs. toAlignedRect grows fractional frames outwards to whole pixels, so no text
    // is trimmed.
    m_trackDetailLabel->setGeometry(QRectF(20, 12 + m_titleLabelHeight + 4, w - 45, 17).toAlignedRect());
    m_seperateline->raise();
}

void QXOutingTrackCell::resizeEvent(QResizeEvent *event)
{
    QXOutingBaseCell::resizeEvent(event);
    // A new width can change how the name wraps, so the name is measured again and not merely
    // moved.
    layoutConstraints();
}
