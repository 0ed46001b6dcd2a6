/*
 * Draws one cell of the map source grid, a centred glyph over a one-line title, and fills the
 * background when the cell is selected. For a source cell call setIsSelect first and setMapSource
 * second, because the latter reads the flag to choose colour, thumbnail and background.
 * setIsMoreCell turns the cell into the paging cell, and setMapSource turns it back.
 */
#include "Map/Screens/LayerPanels/SetMapLayerCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Icons/Icons.h"
#include "Platform/UI/ImageView.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

namespace {

const QColor kSelectedBackground = Palette::color(PaletteRole::Brand);
const QColor kGrey = Palette::color(PaletteRole::SecondaryTextGrey);

// The "SetMapSource" list: thumbnail names by source id, read once.
const QJsonObject &thumbnails()
{
    // Parsed on the first call and kept for the life of the process. A file that cannot be opened
    // or parsed gives an empty object, so lookups end at the default names.
    static const QJsonObject list = [] {
        QFile file(QStringLiteral(":/plist/SetMapSource.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return list;
}

} // namespace

SetMapLayerCell::SetMapLayerCell(QWidget *parent) : platform::CollectionViewCell(kReuseIdentifier, parent)
{
    m_imageView = new platform::ImageView(contentView());
    // The map kind's glyph sits in the middle of its tile.
    m_imageView->setContentMode(platform::ImageView::ContentMode::Center);
    m_titleLabel = new QLabel(contentView());
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(KitStyle::font(FontRole::Footnote));
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kGrey.name()));
    layoutSubviews();
}

QString SetMapLayerCell::thumbnailName(const QString &uuid, bool selected)
{
    // Qt's JSON lookups return empty values for an unknown uuid, a missing key or a wrong type, so
    // one check on the name covers them all.
    const QJsonObject entry = thumbnails().value(uuid).toObject();
    const QString key = selected ? QStringLiteral("mapImgSel") : QStringLiteral("mapImgNor");
    const QString name = entry.value(key).toString();
    if (!name.isEmpty())
        return name;
    return selected ? QStringLiteral("DefaulttMapImgSel") : QStringLiteral("DefaulttMapImgNor");
}

void SetMapLayerCell::showImage(const QString &name)
{
    m_imageName = name;
    m_imageView->setImage(Icons::imageForName(name, 40, 1));
}

void SetMapLayerCell::setMapSource(const KRMapSourcePtr &source)
{
    m_source = source;
    m_isMoreCell = false;
    setTitle(source ? source->name() : QString());
    const QColor color = m_isSelect ? QColor(Qt::white) : kGrey;
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    showImage(thumbnailName(source ? source->uuid() : QString(), m_isSelect));
    // Brings the base class's selection into line with the cell's own flag and schedules the
    // repaint.
    setSelected(m_isSelect);
}

// Passing false changes nothing; setMapSource and prepareForReuse are what clear the flag.
void SetMapLayerCell::setIsMoreCell(bool more)
{
    if (!more)
        return;
    m_isMoreCell = true;
    m_source.reset();
    setTitle(QStringLiteral("更多"));
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(kGrey.name()));
    showImage(QStringLiteral("moreMapImgNor"));
}

void SetMapLayerCell::setSelected(bool selected)
{
    platform::CollectionViewCell::setSelected(selected);
    update();
}

// Drops the source and both flags, but leaves title and image standing until the next setMapSource
// or setIsMoreCell replaces them.
void SetMapLayerCell::prepareForReuse()
{
    platform::CollectionViewCell::prepareForReuse();
    m_isSelect = false;
    m_isMoreCell = false;
    m_source.reset();
}

// The title takes the bottom 20 and the image the rest: in a cell 100 high the image ends at 80.
// The title is set again because its shortening depends on the label's new width.
void SetMapLayerCell::layoutSubviews()
{
    const QRectF bounds = contentView()->rect();
    m_imageView->setGeometry(QRectF(0, 0, bounds.width(), bounds.height() - kTitleHeight).toRect());
    m_titleLabel->setGeometry(QRectF(0, bounds.height() - kTitleHeight, bounds.width(), kTitleHeight).toRect());
    showTitle();
}

void SetMapLayerCell::setTitle(const QString &title)
{
    // The whole name is kept so that a wider cell can show more of it later.
    m_title = title;
    showTitle();
}

void SetMapLayerCell::showTitle()
{
    // A name longer than the cell ends in an ellipsis rather than being cut at both sides.
    m_titleLabel->setText(QFontMetrics(m_titleLabel->font()).elidedText(m_title, Qt::ElideRight, m_titleLabel->width()));
}

void SetMapLayerCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    layoutSubviews();
}

void SetMapLayerCell::paintEvent(QPaintEvent *)
{
    // The grid keeps no selection of its own, so the cell's source decides the look.
    if (!(m_isSelect || isSelected()) || m_isMoreCell)
        return;
    QPainter p(this);
    p.fillRect(rect(), kSelectedBackground);
}
