/*
 * Labels that keep their text away from the edges by turning insets into contents margins.
 */
#include "Controls/Views/InsetLabels.h"

#include <cmath>

QXLabel::QXLabel(QWidget *parent) : QLabel(parent) {}

void QXLabel::setTextDrawInsets(const TextDrawInsets &insets)
{
    m_insets = insets;
    // QLabel draws into its contents rectangle, so the insets become its margins.
    setContentsMargins(int(std::lround(insets.left)), int(std::lround(insets.top)), int(std::lround(insets.right)),
                       int(std::lround(insets.bottom)));
    update();
}

QRectF QXLabel::textRect() const
{
    // Uses the exact insets, not the rounded margins: a left inset of 2.5 starts this rectangle at
    // 2.5, though the margin is 3.
    return QRectF(m_insets.left, m_insets.top, width() - m_insets.left - m_insets.right,
                  height() - m_insets.top - m_insets.bottom);
}

GapLabel::GapLabel(QWidget *parent) : QLabel(parent)
{
    setContentsMargins(kGap, kGap, kGap, kGap);
}
