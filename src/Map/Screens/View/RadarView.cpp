/*
 * Draws concentric rings by splitting the work between an outer widget, which computes the radii,
 * and an inner child, which paints them. setScale stores the step and creates the child if there
 * is none yet. From then on a scale change or a resize recomputes the radii and asks for a
 * repaint.
 */
#include "Map/Screens/View/RadarView.h"

#include <QPainter>
#include <QResizeEvent>

#include <cmath>

namespace {

// The inner view: draws the rings its radar view computed.
class RadarRings : public QWidget
{
public:
    RadarRings(const std::vector<double> &radii, QWidget *parent) : QWidget(parent), m_radii(radii)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_radii.empty())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(RadarView::kRingColor, 1));
        painter.setBrush(Qt::NoBrush);
        const QPointF centre(width() / 2.0, height() / 2.0);
        for (double r : m_radii)
            painter.drawEllipse(centre, r, r);
    }

private:
    // A reference to the outer view's own vector, so rebuildRings changes it in place and needs
    // only update() to show the result.
    const std::vector<double> &m_radii;
};

} // namespace

RadarView::RadarView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

std::vector<double> RadarView::ringRadiiFor(double height, double step)
{
    std::vector<double> radii;
    const double limit = height * 0.5 * 1.3;
    // Written as a negation so that a NaN height also ends here.
    if (!(limit > 1))
        return radii;
    if (!(step > 0) || !std::isfinite(step))
        return {1.0};
    // A height of 200 gives a limit of 130, so a step of 50 yields 1, 51 and 101; 151 is past it.
    for (double r = 1; r < limit; r += step)
        radii.push_back(r);
    return radii;
}

void RadarView::setScale(double scale)
{
    m_scale = scale;
    if (!m_radar)
        setRadar(new RadarRings(m_radii, this));
    rebuildRings();
}

void RadarView::setRadar(QWidget *radar)
{
    if (m_radar && m_radar != radar)
        delete m_radar;
    m_radar = radar;
    if (radar) {
        radar->setParent(this);
        radar->setGeometry(rect());
        radar->show();
    }
}

void RadarView::rebuildRings()
{
    m_radii = ringRadiiFor(height(), m_scale);
    if (m_radar)
        m_radar->update();
}

void RadarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_radar)
        m_radar->setGeometry(rect());
    if (m_radar)
        rebuildRings();
}
