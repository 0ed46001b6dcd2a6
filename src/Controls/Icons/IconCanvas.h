#pragma once

#include <QImage>
#include <QPainter>

// A registered drawing's picture: a transparent image of the pixels asked for with a painter
// on it; done() ends the painting and gives the image its pixel ratio.
class IconCanvas
{
public:
    IconCanvas(QSize pixels, qreal dpr, bool antialiased = true)
        : m_image(pixels, QImage::Format_ARGB32_Premultiplied)
        , m_dpr(dpr)
    {
        m_image.fill(Qt::transparent);
        m_painter.begin(&m_image);
        m_painter.setRenderHint(QPainter::Antialiasing, antialiased);
    }

    QPainter &painter() { return m_painter; }
    QRect rect() const { return m_image.rect(); }

    QImage done()
    {
        m_painter.end();
        m_image.setDevicePixelRatio(m_dpr);
        return m_image;
    }

private:
    QImage m_image;
    QPainter m_painter;
    qreal m_dpr;
};
