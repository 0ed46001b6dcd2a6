/*
 * Shows a value dial inside a tray-shaped outline and passes its changes on. The three setters
 * store their value and forward it to the dial, which is created by whichever call needs it first.
 * setup then fits tray, dial and mask to the current size, so it has to run again after a resize.
 * When the dial changes, the new value is stored here and reported to the delegate.
 */
#include "Profile/Screens/Body/MeasureWeightView.h"

#include "Controls/Style/Palette.h"

#include <QPainter>
#include <QRegion>

MeasureWeightView::MeasureWeightView(QWidget *parent) : QWidget(parent) {}

KeduCircleView *MeasureWeightView::keduCircleView()
{
    if (!m_keduCircleView) {
        m_keduCircleView = new KeduCircleView(this);
        m_keduCircleView->setGeometry(rect());
    }
    return m_keduCircleView;
}

void MeasureWeightView::setMinValue(quint64 value)
{
    m_minValue = value;
    keduCircleView()->setMinValue(value);
}

void MeasureWeightView::setMaxValue(quint64 value)
{
    m_maxValue = value;
    keduCircleView()->setMaxValue(value);
}

void MeasureWeightView::setCurValue(quint64 value)
{
    m_curValue = value;
    keduCircleView()->setCurValue(value);
}

// The curves overshoot the widget on purpose of shape: for 250 x 125 the top edge peaks at y = -9
// and the sides reach x = -14 as control points, while the lower edge arches up to y = 75 in the
// middle.
QPainterPath MeasureWeightView::trayPath(const QSizeF &size)
{
    const double W = size.width(), H = size.height();
    QPainterPath path;
    path.moveTo(0, 10);
    path.quadTo(W / 2, -28, W, 10);
    path.quadTo(W + 14, 17, W + 10, 30);
    path.lineTo(W - 32, H / 2 + 20);
    path.quadTo(W - 35, H / 2 + 26, W - 45, H / 2 + 20);
    path.quadTo(W / 2, H / 2 + 5, 45, H / 2 + 20);
    path.quadTo(35, H / 2 + 26, 32, H / 2 + 20);
    path.lineTo(-10, 30);
    path.quadTo(-14, 17, 0, 10);
    return path;
}

void MeasureWeightView::setup()
{
    m_tray = trayPath(size());
    KeduCircleView *dial = keduCircleView();
    dial->setGeometry(rect());
    dial->raise();
    dial->setDelegate(this);
    dial->setup();
    dial->show();
    // The view and the dial show only inside the tray.
    setMask(QRegion(m_tray.toFillPolygon().toPolygon()));
    update();
}

void MeasureWeightView::keduCircleViewChangedWithValue(KeduCircleView *, quint64 value)
{
    // Stored before the delegate is told, so curValue() already agrees with the reported value
    // inside the callback.
    m_curValue = value;
    if (m_delegate)
        m_delegate->measureWeightViewChangedWithValue(this, value);
}

void MeasureWeightView::paintEvent(QPaintEvent *)
{
    // The outline is empty until setup has run, so nothing is painted before that.
    if (m_tray.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Palette::color(PaletteRole::OnBrand), 3));
    painter.setBrush(Palette::color(PaletteRole::Background));
    painter.drawPath(m_tray);
}
