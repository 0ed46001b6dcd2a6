#include "Map/Kit/ToolItems/AnalysisItem.h"

#include "Controls/Style/Palette.h"

#include "Map/Screens/ToolItems/KRMapViewToolItem.h"

AnalysisItem::AnalysisItem(QWidget *parent) : MapItemButton(parent)
{
    resize(35, 35);
    // The glyph stands on the map on a plate of its own.
    setFillColor(Palette::color(PaletteRole::Frost));
    setCornerRadius(3);
    setBackgroundImage(QStringLiteral("new_TrackAnalysis_nor"), Normal);
    setBackgroundImage(QStringLiteral("new_TrackAnalysis_sel"), Selected);
}

void AnalysisItem::setNeedDisplayRedDot(bool display)
{
    m_needDisplayRedDot = display;
    layoutSubviews();
}

void AnalysisItem::layoutSubviews()
{
    if (m_needDisplayRedDot && !m_redDot) {
        // The dot overhangs the corner, so it lives in the button's parent when there is one.
        QWidget *host = parentWidget() ? parentWidget() : this;
        m_redDot = new QWidget(host);
        m_redDot->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_redDot->setStyleSheet(QStringLiteral("background: red; border-radius: 6px;"));
        m_redDot->show();
    } else if (!m_needDisplayRedDot && m_redDot) {
        delete m_redDot;
        m_redDot = nullptr;
    }
    if (m_redDot) {
        const double side = KRMapViewToolItem::kRedDotSide;
        const QPointF corner(width() - 8, -4);
        const QPointF at = m_redDot->parentWidget() == this ? corner : mapToParent(corner.toPoint());
        m_redDot->setGeometry(QRectF(at, QSizeF(side, side)).toRect());
        m_redDot->raise();
    }
}

void AnalysisItem::resizeEvent(QResizeEvent *event)
{
    MapItemButton::resizeEvent(event);
    layoutSubviews();
}

void AnalysisItem::moveEvent(QMoveEvent *event)
{
    MapItemButton::moveEvent(event);
    // The dot lives beside the button, so it follows the button's moves.
    layoutSubviews();
}

void AnalysisItem::showEvent(QShowEvent *event)
{
    MapItemButton::showEvent(event);
    if (m_redDot)
        m_redDot->show();
}

void AnalysisItem::hideEvent(QHideEvent *event)
{
    MapItemButton::hideEvent(event);
    if (m_redDot && m_redDot->parentWidget() != this)
        m_redDot->hide();
}
