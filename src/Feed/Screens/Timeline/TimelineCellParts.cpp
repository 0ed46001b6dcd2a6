/*
 * Builds the cover and labels that the time-line rows share, and appends a title's mark to its
 * HTML. The widgets come back without content or geometry, which the cells set for each item.
 */
#include "Feed/Screens/Timeline/TimelineCellParts.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"

#include <QBuffer>
#include <QLabel>

KRImageView *TimelineCellParts::cover(QWidget *parent)
{
    auto *cover = new KRImageView(parent);
    cover->setPlaceholderImage(Icons::image(IconId::ImagePlaceholder, 40));
    cover->setPlacehoderMode(KRImageView::ContentMode::Center);
    cover->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    // A plain widget paints no background of its own: without this flag the Window colour set
    // below would not show around the placeholder.
    cover->setAutoFillBackground(true);
    QPalette palette = cover->palette();
    palette.setColor(QPalette::Window, Palette::color(PaletteRole::Paper));
    cover->setPalette(palette);
    return cover;
}

QLabel *TimelineCellParts::titleLabel(QWidget *parent)
{
    auto *title = new QLabel(parent);
    title->setTextFormat(Qt::RichText);
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return title;
}

QLabel *TimelineCellParts::timeLabel(QWidget *parent)
{
    auto *time = new QLabel(parent);
    time->setTextFormat(Qt::RichText);
    return time;
}

// The picture is written into the HTML itself as base64 PNG, so the label needs no file or
// resource for it. Without a mark the text comes back unchanged.
QString TimelineCellParts::titleHtmlWithLogo(QString html, std::optional<IconId> logo)
{
    if (!logo)
        return html;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Icons::image(*logo, 15).save(&buffer, "PNG");
    html += QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"15\" height=\"15\""
                           " style=\"vertical-align:middle\">")
                .arg(QString::fromLatin1(png.toBase64()));
    return html;
}
