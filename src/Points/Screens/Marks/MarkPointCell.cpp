/*
 * Fills and places the views of one row in a track's mark list. Setting a frame object stores it,
 * fills the views from its mark and then moves them to the rectangles it holds. The distance and
 * altitude line comes from a separate call that reads the same stored frame, so that call has to
 * follow. Pictures may arrive late, from the file server or a worker, and a cell can show another
 * mark by then; cancelled loads and the remembered video path keep such a picture out.
 */
#include "Points/Screens/Marks/MarkPointCell.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Text/ValueFormatting.h"
#include "Base/Images/ImageCanvas.h"
#include "Base/Images/VideoPreview.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Points/Screens/Attachments/PointMediaPlayback.h"
#include "Controls/Icons/Icons.h"
#include "Points/Services/Stills/VideoStillCache.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Model/TrackMarkText.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QUrl>

#include <limits>

namespace {

// Grows to the smallest whole-pixel rectangle that holds the given one, so nothing is cut off: x
// 10.4 with width 20.2 spans 10.4 to 30.6 and becomes x 10 with width 21.
QRect rounded(const QRectF &rect)
{
    return rect.toAlignedRect();
}

const QColor kMediaBackground = Palette::color(PaletteRole::Paper);

} // namespace

// The cast covers both an empty queue and a queued cell of another class: either way a new cell is
// made. A reused cell keeps its delegate, a new one has none until the caller sets it.
MarkPointCell *MarkPointCell::cellWithTableView(platform::TableView *tableView)
{
    if (auto *cell = qobject_cast<MarkPointCell *>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return cell;
    return new MarkPointCell(Style::Default, kReuseIdentifier);
}

MarkPointCell::MarkPointCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);

    m_cellView = new QWidget(contentView());
    m_cellView->setObjectName(QStringLiteral("markCard"));
    m_cellView->setAttribute(Qt::WA_StyledBackground);
    // The rule names the card by its object name, because a bare rule would be inherited by the
    // labels and media views inside it.
    m_cellView->setStyleSheet(QStringLiteral("#markCard { background: white; border-radius: 5px; }"));

    m_mediaImageView = new KRImageView(m_cellView);
    platform::setBackgroundColor(m_mediaImageView, kMediaBackground);

    m_mediaAudioView = new QWidget(m_cellView);
    platform::setBackgroundColor(m_mediaAudioView, kMediaBackground);
    auto *icon = new platform::ImageView(Icons::image(IconId::VideoPlay, 36), m_mediaAudioView);
    icon->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_audioIconView = icon;
    m_audioProgressView = new QWidget(m_mediaAudioView);
    m_audioProgressView->setObjectName(QStringLiteral("markAudioBar"));
    m_audioProgressView->setAttribute(Qt::WA_StyledBackground);
    m_audioProgressView->setStyleSheet(QStringLiteral("#markAudioBar { background: %1; border-radius: 2px; }").arg(Palette::css(PaletteRole::Brand)));
    m_audioTimeLb = new QLabel(m_mediaAudioView);
    m_audioTimeLb->setFont(KitStyle::font(FontRole::Caption));
    m_audioTimeLb->setStyleSheet(QStringLiteral("color: grey; background: transparent;"));
    m_audioTimeLb->setAlignment(Qt::AlignCenter);

    m_textLb = new QLabel(m_cellView);
    m_textLb->setFont(KitStyle::font(FontRole::Body));
    m_textLb->setWordWrap(true);
    // The name arrives as HTML from TrackMarkText::htmlForName(), so the format is fixed instead
    // of guessed from the text.
    m_textLb->setTextFormat(Qt::RichText);
    // The label must not open links itself: they go through linkActivated(), which checks the
    // scheme and leaves the rest to the delegate.
    m_textLb->setOpenExternalLinks(false);
    m_textLb->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_textLb->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::Text)));
    connect(m_textLb, &QLabel::linkActivated, this, &MarkPointCell::linkActivated);

    m_locationLb = new QLabel(m_cellView);
    m_locationLb->setFont(KitStyle::font(FontRole::Detail));
    m_locationLb->setStyleSheet(QStringLiteral("color: grey; background: transparent;"));
    m_timeLb = new QLabel(m_cellView);
    m_timeLb->setFont(KitStyle::font(FontRole::Footnote));
    m_timeLb->setStyleSheet(QStringLiteral("color: grey; background: transparent;"));
    m_timeLb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// Clears what settingData() fills only under a condition, and the location line, which it never
// fills.
void MarkPointCell::prepareForReuse()
{
    platform::TableViewCell::prepareForReuse();
    // A row without a time must not show the time of the row this cell showed before.
    m_timeLb->clear();
    m_locationLb->clear();
    m_audioTimeLb->clear();
    // The row shown before may still wait for its picture: it must not land in this one.
    m_mediaImageView->cancelLoads();
    m_mediaImageView->setImage(QImage());
    // With no path remembered, a still that arrives late fails the comparison in showVideoStill()
    // and is dropped.
    m_videoPath.clear();
}

// The frame is stored first because both steps read it from the member and take no argument.
void MarkPointCell::setMarkPointFrame(const MarkPointFrame &frame)
{
    m_markPointFrame = frame;
    settingData();
    settingFrame();
}

// Without a mark nothing is touched. File type 0 is handled as a photo, 1 as voice and 2 as video.
void MarkPointCell::settingData()
{
    const TrackPointDataPtr point = m_markPointFrame.pointData();
    if (!point)
        return;
    const std::optional<QVariantMap> archive = point->fileInfo();
    const KorvaFileInfoPtr file = archive ? KorvaFileInfo::fromArchive(*archive) : nullptr;
    m_videoPath.clear();
    m_mediaImageView->cancelLoads(); // a picture asked for an earlier mark
    if (file) {
        const QString path = file->localExistFilePath();
        const bool audio = file->fileType() == 1;
        m_mediaImageView->setHidden(audio);
        m_mediaAudioView->setHidden(!audio);
        if (file->fileType() == 2) {
            if (!path.isEmpty()) {
                showVideoStill(path);
            } else {
                // Centred, since the icon is meant to keep its own size; stills and photos fill
                // the area instead.
                m_mediaImageView->setContentMode(KRImageView::ContentMode::Center);
                m_mediaImageView->setImage(Icons::image(IconId::VideoPlay, 36));
            }
        } else if (audio) {
            // Zero stands for a missing file as well as for a length that could not be read, and
            // both show the plain word. A real length is rounded to whole seconds, so 12.6 is
            // shown as 13.
            const double seconds = path.isEmpty() ? 0 : PointMediaPlayback::getAudioDurationAtPath(path);
            m_audioTimeLb->setText(seconds <= 0 ? KRLocalizedString(QStringLiteral("语音"))
                                                : DateUtility::getTimeStringDetailWithTime(qint64(std::llround(seconds))));
        } else if (file->fileType() == 0) {
            m_mediaImageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
            // The local file wins over the server's thumbnail, and with neither the view is
            // emptied.
            if (!path.isEmpty()) {
                QImage image;
                QFile bytes(path);
                // Decoding from the bytes tells the format by content, whatever the file name ends
                // in. A file that cannot be opened or decoded leaves a null image.
                if (bytes.open(QIODevice::ReadOnly))
                    image.loadFromData(bytes.readAll());
                m_mediaImageView->setImage(image);
            } else if (file->fileID() != 0) {
                m_mediaImageView->setFileId(file->fileID(), kThumbnailSpec);
            } else {
                m_mediaImageView->setImage(QImage());
            }
        }
    }
    m_textLb->setText(TrackMarkText::htmlForName(point->name()));
    const QDateTime created = point->createTime();
    // A time at or before the epoch counts as no time, and the label then stays as
    // prepareForReuse() left it.
    if (created.isValid() && created.toSecsSinceEpoch() > 0)
        m_timeLb->setText(DateUtility::timeDateFormatter(created, 10));
}

void MarkPointCell::settingFrame()
{
    const MarkPointFrame &f = m_markPointFrame;
    m_cellView->setGeometry(rounded(f.viewFrame()));
    m_mediaImageView->setGeometry(rounded(f.mediaViewFrame()));
    // Picture and voice strip share one rectangle, because settingData() shows just one of them
    // for a mark with a file.
    m_mediaAudioView->setGeometry(rounded(f.mediaViewFrame()));
    // The parts inside the strip are placed for voice marks only; in other rows the strip around
    // them is hidden or has no file to show.
    if (f.pointData() && MarkPointFrame::fileTypeOfMark(*f.pointData()) == 1) {
        m_audioIconView->setGeometry(rounded(f.audioIconFrame()));
        m_audioProgressView->setGeometry(rounded(f.audioProgressFrame()));
        m_audioTimeLb->setGeometry(rounded(f.audioTimeFrame()));
    }
    m_textLb->setGeometry(rounded(f.textLbFrame()));
    m_locationLb->setGeometry(rounded(f.locationLbFrame()));
    m_timeLb->setGeometry(rounded(f.timeLbFrame()));
}

// Shows distance and altitude when the mark can be placed on the track, else the altitude alone.
// An altitude of 123.46 reads "123.5".
void MarkPointCell::setLocationInfoWithTrackData(const KorvaTrackDataPtr &trackData)
{
    const TrackPointDataPtr point = m_markPointFrame.pointData();
    if (!point)
        return;
    const QString altitude = QString::number(point->altitude(), 'f', 1);
    // The distance is measured along a single segment, so a track with none or several falls
    // through to the altitude.
    if (trackData && trackData->trackSegments().size() == 1) {
        // The largest signed value marks "not found": if the helper leaves it unchanged, the
        // distance it returned is not used.
        quint64 found = quint64(std::numeric_limits<qint64>::max());
        const double distance = TrackHelper::calculateDistanceFromStartForPoint(point->coordinate(),
                                                                              trackData->trackSegments().first(), &found);
        if (found != quint64(std::numeric_limits<qint64>::max())) {
            // The localized text carries printf-style placeholders, which are replaced as plain
            // text; the "m" behind "%.1f" stays as the unit.
            m_locationLb->setText(KRLocalizedString(QStringLiteral("距离 %@ 海拔 %.1fm"))
                                      .replace(QStringLiteral("%@"), StringUtility::formatedStringFromDistance(float(distance), false))
                                      .replace(QStringLiteral("%.1f"), altitude));
            return;
        }
    }
    m_locationLb->setText(KRLocalizedString(QStringLiteral("海拔 %.1fm")).replace(QStringLiteral("%.1f"), altitude));
}

QImage MarkPointCell::getImageFromVideoPath(const QString &path)
{
    return stillWithMark(VideoPreview::imageFromLocalVideoPath(path, kVideoStillSeconds),
                         Icons::image(IconId::VideoPlay, 36),
                         image_canvas::screenScale());
}

// Shrinks a frame above 600 by 450 with its proportions kept, then paints the mark over its
// middle. A 1200 by 600 frame at ratio 1 becomes 600 by 300, and the 60 by 60 mark lands at 270,
// 120. A null frame gives a null image.
QImage MarkPointCell::stillWithMark(QImage frame, const QImage &mark, qreal scale)
{
    if (frame.isNull())
        return QImage();
    const double w = frame.width() / frame.devicePixelRatio(), h = frame.height() / frame.devicePixelRatio();
    // The limits are in device-independent units, while scaled() takes pixels, hence the
    // multiplication by the ratio.
    if (w > 600 || h > 450)
        frame = frame.scaled(QSize(600, 450) * frame.devicePixelRatio(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // As ImageExtension::drawImage, with the screen's scale given: this runs on workers.
    const QSizeF size = frame.deviceIndependentSize();
    QImage out = image_canvas::canvas(size, scale);
    if (out.isNull())
        return out;
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), frame);
    painter.drawImage(QRectF(size.width() / 2 - 30, size.height() / 2 - 30, 60, 60), mark);
    return out;
}

void MarkPointCell::showVideoStill(const QString &path)
{
    // Remembered before the cache is asked, because show() compares against it even when the still
    // is known at once.
    m_videoPath = path;
    const auto show = [this, path](const QImage &still) {
        if (m_videoPath != path)
            return; // the cell shows another mark by now
        m_mediaImageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
        m_mediaImageView->setImage(still);
    };
    // Images are loaded here, on the main thread; the worker only paints with them.
    const QImage mark = Icons::image(IconId::VideoPlay, 36);
    const qreal scale = image_canvas::screenScale();
    VideoStillCache::Request request{path, kVideoStillSeconds, QStringLiteral("markPointCell"),
                                     [mark, scale](const QImage &frame) { return stillWithMark(frame, mark, scale); }};
    // A still the cache already holds is returned and shown in the same pass; otherwise show() is
    // the callback for later.
    if (const std::optional<QImage> known = VideoStillCache::shared().still(request, this, show)) {
        show(*known);
        return;
    }
    // Until the still is read: the video mark, as for a video without a local copy.
    m_mediaImageView->setContentMode(KRImageView::ContentMode::Center);
    m_mediaImageView->setImage(Icons::image(IconId::VideoPlay, 36));
}

void MarkPointCell::linkActivated(const QString &link)
{
    // QUrl gives the scheme in lower case, so "HTTPS" passes as well. Links of other schemes are
    // dropped silently.
    const QUrl url(link);
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return;
    if (m_delegate)
        m_delegate->markPointCellDidClickLink(this, link);
}
