#pragma once

#include "Platform/UI/ImageView.h"

#include <QColor>
#include <QPainterPath>

// The card a detail row is drawn on: its picture and colour painted inside the card shape,
// with round corners where the shape has them.
class QXOutingCardView : public platform::ImageView
{
    Q_OBJECT
public:
    using platform::ImageView::ImageView;

    QPainterPath cardPath() const { return m_path; }
    void setCardPath(const QPainterPath &path);
    QColor cardColor() const { return m_color; }
    void setCardColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPainterPath m_path;
    QColor m_color = Qt::white;
};
