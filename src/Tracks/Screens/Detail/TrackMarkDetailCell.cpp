/*
 * Shows one track mark in a reusable cell: refreshMarkSubViewWithPointData stores the mark, picks
 * a picture or icon for its file, sets name and time, and ends in layoutViews. A missing thumbnail
 * takes two asynchronous steps, a download that saves the image and refreshes again, then a decode
 * that sets only the picture. Both replies compare their mark with m_pointData, because the cell
 * may show another mark by then. Link clicks take a separate path, from the name label through
 * linkActivated to the delegate.
 */
#include "Tracks/Screens/Detail/TrackMarkDetailCell.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Core/Network/HttpClientEngine.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Core/Files/LocalFileManager.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Services/Model/TrackMarkText.h"

#include <QLabel>
#include <QPointer>

TrackMarkDetailCell::TrackMarkDetailCell(QWidget *parent) : platform::CollectionViewCell(kReuseIdentifier, parent)
{
    platform::setBackgroundColor(this, Qt::white);
    m_nameLab = new QLabel(contentView());
    m_nameLab->setFont(KitStyle::font(FontRole::Detail));
    m_nameLab->setWordWrap(true);
    // Rich text is what makes the anchors of htmlForName clickable. With external links off, Qt
    // opens no browser itself and emits linkActivated instead, so the delegate decides what a
    // click does.
    m_nameLab->setTextFormat(Qt::RichText);
    m_nameLab->setOpenExternalLinks(false);
    m_nameLab->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_nameLab->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::SecondaryTextGrey)));
    connect(m_nameLab, &QLabel::linkActivated, this, &TrackMarkDetailCell::linkActivated);
    m_imgView = new platform::ImageView(contentView());
    m_imgView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    m_iconView = new platform::ImageView(Icons::image(IconId::Time, 24, PaletteRole::SecondaryText), contentView());
    m_timeLab = new QLabel(contentView());
    m_timeLab->setFont(KitStyle::font(FontRole::Caption));
    m_timeLab->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::SecondaryTextGrey)));
}

QString TrackMarkDetailCell::htmlForName(const QString &name)
{
    return TrackMarkText::htmlForName(name);
}

void TrackMarkDetailCell::linkActivated(const QString &link)
{
    const QUrl url(link);
    if (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https"))
        return;
    if (m_delegate)
        m_delegate->trackMarkDetailCellDidClickLink(this, link);
}

void TrackMarkDetailCell::refreshMarkSubViewWithPointData(const TrackPointDataPtr &point)
{
    // Stored before the null check, so that after a null point a pending reply for the former mark
    // no longer matches.
    m_pointData = point;
    if (!point)
        return;
    const std::optional<QVariantMap> archive = point->fileInfo();
    // A point without an archive and an archive that gives no file both end as null, which is
    // shown as a text mark below.
    const KorvaFileInfoPtr file = archive ? KorvaFileInfo::fromArchive(*archive) : nullptr;
    const QString path = file ? file->localExistFilePath() : QString();
    // Fetched only when there is no local file, the file has a server id (0 means none) and no
    // thumbnail of this spec is kept yet.
    if (file && path.isEmpty() && file->fileID() != 0
        && !LocalFileManager::hasImageOfID(file->fileID(), kThumbnailSpec)) {
        // The reply may come after the cell is gone or reused. The QPointer detects the first, and
        // the weak pointer lets the mark be freed while the request runs.
        QPointer<TrackMarkDetailCell> self(this);
        const std::weak_ptr<TrackPointData> shown = point;
        HttpClientEngine::shareClientEngine().downloadFileOfID(
            file->fileID(), kThumbnailSpec, {}, [self, shown](qint64 fileId, int spec, const QVariant &response) {
                const QByteArray data = response.toByteArray();
                if (data.isEmpty())
                    return;
                // Only a thumbnail's cache: not kept, it is fetched again when shown next.
                std::ignore = LocalFileManager::saveImageData(data, fileId, spec);
                const TrackPointDataPtr mark = shown.lock();
                // With the thumbnail now kept, this second pass skips the download and reaches the
                // decode below.
                if (self && mark && self->m_pointData == mark)
                    self->refreshMarkSubViewWithPointData(mark);
            });
    }
    QImage image;
    // Cleared first because an empty name at the end means that no icon is to be drawn over the
    // image.
    m_thumbnailName.clear();
    if (!file) {
        m_thumbnailName = QStringLiteral("his_point_index_text");
    } else if (file->fileType() == 1) {
        m_thumbnailName = QStringLiteral("new_trackMarkVoice");
    } else if (file->fileType() == 2) {
        m_thumbnailName = QStringLiteral("new_trackMarkMovie");
    } else if (file->fileType() == 0) {
        // A local file is preferred and read at once; one that cannot be read gives a null image
        // and falls through to the icon and the kept thumbnail.
        image = path.isEmpty() ? QImage() : QImage(path);
        if (image.isNull())
            m_thumbnailName = QStringLiteral("his_point_index_pic");
        // A downloaded thumbnail may be anyone's: decoded off the main thread, at most as large
        // as the frame shows it, while the stand-in shows.
        if (image.isNull() && file->fileID() != 0 && LocalFileManager::hasImageOfID(file->fileID(), kThumbnailSpec)) {
            QPointer<TrackMarkDetailCell> self(this);
            const std::weak_ptr<TrackPointData> shown = point;
            LocalFileManager::imageOfIDAsync(file->fileID(), kThumbnailSpec, QSize(160, 160), this,
                                             [self, shown](const QImage &decoded) {
                                                 const TrackPointDataPtr mark = shown.lock();
                                                 if (self && mark && self->m_pointData == mark && !decoded.isNull())
                                                     self->m_imgView->setImage(decoded);
                                             });
        }
    }
    if (!m_thumbnailName.isEmpty())
        // Drawn at the thumbnail's size, so it stays sharp in the picture frame.
        image = Icons::imageForName(m_thumbnailName, 80);
    // A file type other than 0, 1 or 2 arrives here with a null image, which replaces the picture
    // of the mark shown before.
    m_imgView->setImage(image);
    m_nameLab->setText(htmlForName(point->name()));
    const QDateTime created = point->createTime();
    // A time within the first second of the epoch counts as not set: 1000 ms gives an empty label,
    // 1001 ms is formatted.
    m_timeLab->setText(created.isValid() && created.toMSecsSinceEpoch() > 1000 ? DateUtility::timeDateFormatter(created, 10)
                                                                               : QString());
    // A new name changes the label's height without any resize of the cell, so the layout has to
    // be redone here as well.
    layoutViews();
}

void TrackMarkDetailCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    layoutViews();
}

// Places a square picture on the left, the name centred beside it and the time row level with the
// picture's bottom edge. A cell 100 high gives side 80 and x 100; a name 40 high then starts at
// int((80 - 13 - 40) / 2 + 10) = 23, and the time row at 80.
void TrackMarkDetailCell::layoutViews()
{
    const int h = height(), W = platform::kDefaultWindowSize.width();
    const int side = std::max(0, h - 20);
    m_imgView->setGeometry(10, 10, side, side);
    const int x = 10 + side + 10;
    const QString name = m_pointData ? m_pointData->name() : QString();
    if (name.isEmpty()) {
        m_nameLab->setGeometry(x, (side - 13) / 2 + 10, 0, 0);
    } else {
        const double width = W - side - 30;
        // Measured on the plain name, since the markup of the label's text would count as extra
        // characters. The cap of side - 13 keeps a long name above the time row: with side 80 it
        // ends at 77 at the latest.
        const double height = std::min(TextSizing::heightWithFont(name, m_nameLab->font(), width), double(side - 13));
        m_nameLab->setGeometry(x, int((side - 13 - height) / 2 + 10), int(width), int(std::ceil(height)));
    }
    m_iconView->setGeometry(x, 10 + side - 10, 10, 10);
    m_timeLab->setGeometry(x + 10 + 5, 10 + side - 10, W - side - 25, 10);
}
