/*
 * Lays out a 20 point strip at the bottom of the view, with the coordinate text on the left and
 * the scale bar on the right. The message label shares the coordinate label's frame and covers it
 * while shown. The view refreshes the text by itself only when the coordinate format setting
 * changes; a new location or map scale gets in through the two public update methods. Both read
 * the current values afresh when called.
 */
#include "Map/Screens/ToolItems/MapStatusView.h"

#include "Base/Text/ValueFormatting.h"
#include "Controls/Style/KitFonts.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Kit/ToolItems/MarqueeLabel.h"
#include "Map/Kit/View/KRMapView.h"
#include "Map/Screens/View/MapScaleBar.h"

namespace {

void paintWhiteOnGreen(QWidget *label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, MapStatusView::kBackground);
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
}

} // namespace

MapStatusView::MapStatusView(QWidget *parent) : QWidget(parent)
{
    setup(QRectF(0, 0, 375, 20));
}

MapStatusView::MapStatusView(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    setup(frame);
}

MapStatusView::~MapStatusView()
{
    // The observer's callback captures this, so it must not outlive the view.
    SettingManager::defaultManager().removeObserver(m_formatObserver);
}

QString MapStatusView::placeholderText()
{
    return QStringLiteral("---˚--′--.--″E, --˚--′--.--″N");
}

void MapStatusView::setup(const QRectF &frame)
{
    // While the widget is hidden Qt holds the resize event back until it is shown, so resizeEvent
    // does not run before the labels and the bar below exist.
    setGeometry(frame.toRect());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);

    const double w = frame.width(), h = frame.height();
    // At a width of 375 the label runs from 3 to 223, and the bar starts at 228 and takes the
    // remaining 147. Extra height stays empty above the strip. resizeEvent repeats these numbers,
    // so change both together.
    const QRectF labelFrame(3, h - 20, w - 155, 20);
    m_coordinateLabel = new QLabel(this);
    m_coordinateLabel->setGeometry(labelFrame.toRect());
    m_coordinateLabel->setFont(KitStyle::font(FontRole::Badge));
    m_coordinateLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    paintWhiteOnGreen(m_coordinateLabel);
    m_coordinateLabel->setText(placeholderText());

    const double barX = labelFrame.right() + 5;
    m_scaleBar = new MapScaleBar(QRectF(barX, labelFrame.top(), w - barX, labelFrame.height() - 4), this);

    m_messageLabel = new MarqueeLabel(this);
    m_messageLabel->setGeometry(labelFrame.toRect());
    // The label needs its own opaque background because it lies over the coordinate label;
    // otherwise both texts would show through each other.
    m_messageLabel->setAutoFillBackground(true);
    m_messageLabel->setFont(KitStyle::font(FontRole::Badge));
    m_messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    paintWhiteOnGreen(m_messageLabel);
    m_messageLabel->hide();

    m_formatObserver = SettingManager::defaultManager().addObserver(
        QStringLiteral("jingweduFormat"), [this](const QVariant &, const QVariant &) { updateLocationInfo(); }, this);
}

void MapStatusView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Flexible top margin and height for the labels, flexible width for the bar.
    const double w = width(), h = height();
    const QRectF labelFrame(3, h - 20, w - 155, 20);
    m_coordinateLabel->setGeometry(labelFrame.toRect());
    m_messageLabel->setGeometry(labelFrame.toRect());
    const double barX = labelFrame.right() + 5;
    m_scaleBar->setGeometry(QRectF(barX, labelFrame.top(), w - barX, labelFrame.height() - 4).toRect());
}

void MapStatusView::updateLocationInfo()
{
    KRUserLocation *user = KRLocationService::sharedService().userLocation();
    const std::optional<platform::Location> location = user ? user->location() : std::nullopt;
    const int style = int(SettingManager::defaultManager().jingweduFormat());
    // Without a fix the dashes stay: a zero coordinate would read as a real place.
    QString position = placeholderText().section(QStringLiteral(", "), 0, 1);
    // The dashes also stay when the formatter returns no text for the coordinate.
    if (location && location->coordinate().isValid())
        position = StringMap::formatedStringFromCoordinate(location->coordinate().latitude,
                                                           location->coordinate().longitude, style)
                       .value_or(position);
    // An altitude of exactly 0 is what a fix without one reports.
    const QString altitude = location && location->altitude() != 0
                                 ? QStringLiteral("%1m").arg(qint64(location->altitude()))
                                 : QStringLiteral("N/A");
    // Without a location the text is the dashes followed by "N/A". The altitude is cut to whole
    // metres, not rounded: 123.9 gives "123m". Passing both values to one arg() call keeps a
    // percent sign in the first from being taken for a placeholder.
    m_coordinateLabel->setText(QStringLiteral("%1, %2").arg(position, altitude));
}

void MapStatusView::updateMapScaleViewForMapView(KRMapView *mapView)
{
    // Without a map the bar keeps its last scale.
    if (!mapView)
        return;
    m_scaleBar->setMeterPerRule(mapView->meterPerRule());
    m_scaleBar->setMeterPerPixel(mapView->meterPerPixel());
    m_scaleBar->setZoomlevel(mapView->zoomLevelFloat());
}
