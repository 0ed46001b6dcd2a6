/*
 * Shows a square picture on the left with a title line and a detail line to its right. Both
 * constructors set the size first and then call build(), which makes the children without placing
 * them. resizeEvent() places them and picks the detail's font size from the current size.
 */
#include "Share/Screens/LocationShare/LocationShareHeaderView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ImageView.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>

namespace {
constexpr int kHeaderHeight = 64;
} // namespace

LocationShareHeaderView::LocationShareHeaderView(int width, QWidget *parent) : QWidget(parent)
{
    setGeometry(0, 0, width, kHeaderHeight);
    build();
}

LocationShareHeaderView::LocationShareHeaderView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    build();
}

void LocationShareHeaderView::build()
{
    // The white of the table's rows below it.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_imageView = new platform::ImageView(this);
    m_imageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    m_titleLabel = new QLabel(this);
    m_detailLabel = new QLabel(this);
    QFont detail = m_detailLabel->font();
    detail.setPixelSize(KitStyle::fontSize(FontRole::Body));
    m_detailLabel->setFont(detail);
    for (QLabel *label : {m_titleLabel, m_detailLabel}) {
        QPalette text = label->palette();
        text.setColor(QPalette::WindowText, Palette::color(PaletteRole::Text));
        label->setPalette(text);
    }
    m_titleLabel->setMinimumSize(0, 0);
    m_detailLabel->setMinimumSize(0, 0);
}

void LocationShareHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    // At a height of 64 the picture is 54 square and the labels start at 5 + 54 + 5 = 64; the
    // clamp stops a height under 10 from giving a negative side.
    const int side = std::max(0, h - 10);
    m_imageView->setGeometry(5, 5, side, side);
    const int left = 5 + side + 5;
    const int labelWidth = std::max(0, width() - left);
    m_titleLabel->setGeometry(left, 5, labelWidth, 30);
    m_detailLabel->setGeometry(left, 35, labelWidth, 24);
    // The detail shrinks to fit its width, down to 0.8 of its size, then is cut.
    QFont font = m_detailLabel->font();
    // Starts from the full size again, since the label may still carry the smaller font of a
    // narrower layout.
    font.setPixelSize(KitStyle::fontSize(FontRole::Body));
    const QString text = m_detailLabel->text();
    const double needed = QFontMetricsF(font).horizontalAdvance(text);
    // With 280 needed and 240 available the size is 14 * 240 / 280 = 12; the floor of 11.2 becomes
    // 11 as an int.
    if (needed > labelWidth && needed > 0)
        font.setPixelSize(int(std::max(14 * 0.8, 14 * labelWidth / needed)));
    m_detailLabel->setFont(font);
}
