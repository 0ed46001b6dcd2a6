#include "Controls/Menus/GridMenuViewCell.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

GridMenuRedPoint::GridMenuRedPoint(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GridMenuRedPoint::setStyle(qint64 style)
{
    m_style = style;
    update();
}

void GridMenuRedPoint::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::red);
    const QRectF bounds = rect();
    if (m_style == 1) {
        QPainterPath corner(QPointF(0, 0));
        corner.lineTo(bounds.width(), 0);
        corner.lineTo(bounds.width(), bounds.height());
        corner.closeSubpath();
        p.drawPath(corner);
    } else {
        p.drawEllipse(bounds);
    }
}

GridMenuViewCell::GridMenuViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent)
{
    platform::setBackgroundColor(this, Qt::white);
    m_logoView = new platform::ImageView(contentView());
    m_titleLabel = new QLabel(contentView());
    m_titleLabel->setFont(KitStyle::font(FontRole::Body));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QPalette title = m_titleLabel->palette();
    title.setColor(QPalette::WindowText, Palette::color(PaletteRole::SecondaryTextDark));
    m_titleLabel->setPalette(title);
    m_detailLabel = new QLabel(contentView());
    m_detailLabel->setFont(KitStyle::font(FontRole::Badge));
    m_detailLabel->setAlignment(Qt::AlignCenter);
    QPalette detail = m_detailLabel->palette();
    detail.setColor(QPalette::WindowText, Palette::color(PaletteRole::TertiaryText));
    m_detailLabel->setPalette(detail);
    m_topRightLogoView = new platform::ImageView(contentView());
    m_topRightLogoView->hide();
}

void GridMenuViewCell::setMenuItem(const QXGridMenuItem &item)
{
    m_menuItem = item;
    setupViews();
    layoutSubviews();
}

void GridMenuViewCell::setupViews()
{
    // Laid out by pixels below: one a point.
    m_logoView->setImage(Icons::imageForName(m_menuItem.icon, 40, 1));
    m_titleLabel->setText(m_menuItem.title);
    m_detailLabel->setText(m_menuItem.detailText);
    if (m_menuItem.topRightLogo.isEmpty()) {
        m_topRightLogoView->hide();
    } else {
        m_topRightLogoView->setImage(Icons::imageForName(m_menuItem.topRightLogo, 16, 1));
        m_topRightLogoView->show();
    }
    if (m_menuItem.showRedPoint) {
        if (!m_redPoint)
            m_redPoint = new GridMenuRedPoint(contentView());
        m_redPoint->setStyle(m_menuItem.redPointStyle);
        m_redPoint->show();
        m_redPoint->raise();
    } else if (m_redPoint) {
        m_redPoint->hide();
    }
}

void GridMenuViewCell::setHighlighted(bool highlighted)
{
    platform::CollectionViewCell::setHighlighted(highlighted);
    platform::setBackgroundColor(this, highlighted ? Palette::color(PaletteRole::FillPanel) : QColor(Qt::white));
    platform::setBackgroundColor(contentView(), Qt::transparent);
}

void GridMenuViewCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    layoutSubviews();
}

void GridMenuViewCell::layoutSubviews()
{
    if (!m_titleLabel)
        return;
    const double W = width(), H = height();
    const QSizeF icon = m_logoView->image().isNull() ? QSizeF() : QSizeF(m_logoView->image().size());
    const QSizeF titleFit = TextSizing::adaptiveLabelSingleLineSizeWithFont(m_titleLabel->text(), m_titleLabel->font());
    const double th = m_titleLabel->text().isEmpty() ? 0 : std::ceil(titleFit.height());
    const double dh = m_detailLabel->text().isEmpty()
                          ? 0
                          : std::ceil(TextSizing::adaptiveLabelSingleLineSizeWithFont(m_detailLabel->text(),
                                                                                      m_detailLabel->font())
                                          .height());
    double block = icon.height() + th + 5;
    if (dh != 0 && m_menuItem.isAligmentCenterY)
        block += dh + 2;

    const QRectF iconFrame((W - icon.width()) / 2, (H - block) / 2, icon.width(), icon.height());
    m_logoView->setGeometry(iconFrame.toRect());

    const double tw = std::ceil(titleFit.width());
    const QRectF titleFrame((W - tw) / 2, iconFrame.bottom() + 5, tw, th);
    m_titleLabel->setGeometry(titleFrame.toRect());

    const double detailY = titleFrame.bottom() + (m_menuItem.isAligmentCenterY ? 2 : 0);
    m_detailLabel->setGeometry(QRectF(0, detailY, W, dh).toRect());

    if (!m_topRightLogoView->isHidden()) {
        const QSize badge = m_topRightLogoView->image().size();
        m_topRightLogoView->setGeometry(
            QRectF(iconFrame.right() - 10, iconFrame.top() - 2, badge.width(), badge.height()).toRect());
    }

    if (m_redPoint && !m_redPoint->isHidden()) {
        const QRect target = m_menuItem.redPointStyle == 1
                                 ? QRectF(W - 20, 0, 20, 15).toRect()
                                 : QRectF(iconFrame.right() - 9 + 2, iconFrame.top() + 9 - 4, 9, 9).toRect();
        if (m_redPoint->geometry() != target)
            m_redPoint->setGeometry(target);
        m_redPoint->raise();
    }
}
