/*
 * Builds a table row from an icon and two text lines. The constructor creates and places the views
 * once, from the cell size it is given, and setAppInfoDic later refills the same views, so a
 * reused row changes its content but not its layout.
 */
#include "Feedback/Screens/About/AppInfoCell.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ImageView.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kAppInfoIconSize = 40;

// The entry's picture inside a brand disc, as a round application icon.
QImage appInfoRoundIcon(const QString &name)
{
    // Two pixels per point: the 40-point icon becomes an 80 by 80 bitmap. With the ratio set
    // before the painter opens, the drawing below is in points.
    const qreal dpr = 2;
    QImage image(int(kAppInfoIconSize * dpr), int(kAppInfoIconSize * dpr), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    // A new QImage starts with undefined pixels, so without this fill the corners outside the disc
    // could show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath disc;
    disc.addEllipse(QRectF(0, 0, kAppInfoIconSize, kAppInfoIconSize));
    painter.fillPath(disc, Palette::color(PaletteRole::Brand));
    const QImage glyph = Icons::imageForName(name, 26, Palette::color(PaletteRole::OnBrand), dpr);
    // Centres the 26-point glyph: (40 - 26) / 2 leaves 7 points on each side.
    painter.drawImage(QRectF((kAppInfoIconSize - 26) / 2.0, (kAppInfoIconSize - 26) / 2.0, 26, 26), glyph);
    return image;
}
} // namespace

AppInfoCell::AppInfoCell(Style style, const QString &reuseIdentifier, const QSize &cellSize, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    initViews(cellSize);
}

void AppInfoCell::initViews(const QSize &size)
{
    const double width = size.width();
    const double height = size.height();
    m_iconView = new platform::ImageView(contentView());
    m_iconView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_iconView->setGeometry(QRectF(16, (height - kAppInfoIconSize) * 0.5, kAppInfoIconSize, kAppInfoIconSize).toRect());

    // The text starts at 16 + 40 + 10 = 66 points. The labels also leave 40 points free on the
    // right, so a 375-point row gives them 269.
    const float x = float(16 + kAppInfoIconSize + 10);
    m_nameLabel = new QLabel(contentView());
    m_nameLabel->setGeometry(QRectF(x, 12, width - x - 40, 20).toRect());
    m_nameLabel->setFont(KitStyle::font(FontRole::Title));
    QPalette name = m_nameLabel->palette();
    name.setColor(QPalette::WindowText, Palette::color(PaletteRole::Text));
    m_nameLabel->setPalette(name);

    m_detailLabel = new QLabel(contentView());
    m_detailLabel->setGeometry(QRectF(x, 32, width - x - 40, 20).toRect());
    m_detailLabel->setFont(KitStyle::font(FontRole::Detail));
    QPalette detail = m_detailLabel->palette();
    detail.setColor(QPalette::WindowText, Palette::color(PaletteRole::TertiaryText));
    m_detailLabel->setPalette(detail);
}

void AppInfoCell::setAppInfoDic(const QVariantMap &entry)
{
    // A missing key reads as an empty string, so an entry without a description clears the label
    // instead of keeping the previous row's text.
    m_appInfoDic = entry;
    m_iconView->setImage(appInfoRoundIcon(entry.value(QStringLiteral("icon")).toString()));
    m_nameLabel->setText(entry.value(QStringLiteral("name")).toString());
    m_detailLabel->setText(entry.value(QStringLiteral("description")).toString());
}
