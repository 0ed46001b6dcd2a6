/*
 * Fills the panel of the point touched on the chart: four captions, each with a value label beside
 * it. A new point arrives through setPoint, which stores it and has setupData turn its distance,
 * time, altitude and speed into text. The labels have fixed places in two rows, set again on every
 * resize.
 */
#include "Tracks/Screens/Detail/QXTrackPointMessageView.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QDateTime>
#include <QLabel>

QXTrackPointMessageView::QXTrackPointMessageView(QWidget *parent) : QWidget(parent)
{
    // A QWidget subclass paints a style sheet background only with this attribute set; without it
    // the panel would have no backing.
    setAttribute(Qt::WA_StyledBackground, true);
    // Black at 0.7: the panel's own alpha shows the map through it.
    setStyleSheet(QStringLiteral("QXTrackPointMessageView { background: %1; }").arg(Palette::css(PaletteRole::DimmingDeep)));
    m_distanceTitleLabel = label(KRLocalizedString(QStringLiteral("距离起点:")), true);
    m_distanceLabel = label(QString(), false);
    m_timeTitleLabel = label(KRLocalizedString(QStringLiteral("记录时间:")), true);
    m_timeLabel = label(QString(), false);
    m_speedTitleLabel = label(KRLocalizedString(QStringLiteral("速        度:")), true);
    m_speedLabel = label(QString(), false);
    m_elevationTitleLabel = label(KRLocalizedString(QStringLiteral("海        拔:")), true);
    m_elevationLabel = label(QString(), false);
}

// Makes a child label, so the panel owns it. Captions are white and values take the altitude
// colour of the chart.
QLabel *QXTrackPointMessageView::label(const QString &text, bool title)
{
    auto *label = new QLabel(text, this);
    QFont font = label->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Caption));
    label->setFont(font);
    label->setStyleSheet(title ? QStringLiteral("color: white; background: transparent;")
                               : QStringLiteral("color: %1; background: transparent;").arg(Palette::css(TracksStyle::chartAltitude())));
    return label;
}

void QXTrackPointMessageView::setPoint(const ChartPointRecord &point)
{
    m_point = point;
    setupData();
}

void QXTrackPointMessageView::setupData()
{
    m_distanceLabel->setText(StringUtility::formatedStringFromDistance(m_point.distance));
    // The record time is in seconds; scaling it before the cast keeps the fraction, so 12.5
    // becomes 12500 ms rather than 12000.
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(qint64(m_point.point.time * 1000), Qt::UTC);
    m_timeLabel->setText(DateUtility::defaultDescription(time));
    m_elevationLabel->setText(StringUtility::formatedStringFromMeterDistance(float(m_point.point.altitude)));
    m_speedLabel->setText(StringUtility::formatedStringFromSpeed(float(m_point.point.speed)));
}

void QXTrackPointMessageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int W = width();
    m_distanceTitleLabel->setGeometry(10, 10, 60, 30);
    m_distanceLabel->setGeometry(70, 10, 60, 30);
    m_timeTitleLabel->setGeometry(130, 10, 60, 30);
    // The right column takes what is left of the width: at W = 320 it gets 130. Below 190 it
    // shrinks to zero instead of going negative.
    m_timeLabel->setGeometry(190, 10, std::max(0, W - 190), 30);
    m_speedTitleLabel->setGeometry(10, 40, 60, 30);
    m_speedLabel->setGeometry(70, 40, 60, 30);
    m_elevationTitleLabel->setGeometry(130, 40, 60, 30);
    m_elevationLabel->setGeometry(190, 40, std::max(0, W - 190), 30);
}
