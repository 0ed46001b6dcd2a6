/*
 * Paints one sun image at a given scale and angle; both setters store the value and request a
 * repaint. Spinning is an animation that feeds its angle through setRotation, and stopping it
 * turns the image upright again.
 */
#include "Controls/Lists/SunView.h"

#include "Controls/Icons/Icons.h"
#include "Platform/UI/Animation.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

SunView::SunView(QWidget *parent) : QWidget(parent), m_image(Icons::image(IconId::RefreshSun, 40, PaletteRole::Warning, 1))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(m_image.size());
}

void SunView::setScale(double scale)
{
    m_scale = scale;
    update();
}

void SunView::setRotation(double radians)
{
    m_rotation = radians;
    update();
}

void SunView::startSpinning()
{
    // Without this, a second start would leave the old animation running beside the new one.
    stopSpinning();
    m_spin = new QVariantAnimation(this);
    // Four key frames a quarter turn apart over one second, endlessly.
    m_spin->setStartValue(0.0);
    m_spin->setKeyValueAt(1.0 / 3, M_PI / 2);
    m_spin->setKeyValueAt(2.0 / 3, M_PI);
    m_spin->setEndValue(3 * M_PI / 2);
    m_spin->setDuration(1000);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setRotation(v.toDouble()); });
    // With animations off the object exists but does not run, so isSpinning() is true over a still
    // image.
    if (platform::Animation::isEnabled())
        m_spin->start();
}

void SunView::stopSpinning()
{
    if (m_spin) {
        m_spin->stop();
        m_spin->deleteLater();
        m_spin = nullptr;
    }
    setRotation(0);
}

void SunView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving the origin to the centre first makes rotation and scaling pivot there; drawing from
    // minus half the image size then centres the sun.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(m_rotation * 180 / M_PI);
    p.scale(m_scale, m_scale);
    p.drawImage(QPointF(-m_image.width() / 2.0, -m_image.height() / 2.0), m_image);
}
