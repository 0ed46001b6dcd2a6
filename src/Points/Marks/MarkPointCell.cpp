/*
 * Draws one mark point as a card with its media, text, distance and altitude, and time.
 * setMarkPointFrame stores the frame object, from which settingData fills the content and
 * settingFrame the geometry. setLocationInfoWithTrackData is a separate step that reads the point
 * from the stored frame, so it has to come after. Cells are reused: prepareForReuse empties what
 * the next row may not set itself. Tapped links pass through linkActivated to the delegate.
 */
#include "Points/Marks/MarkPointCell.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Extensions/TextSizing.h"
#include "Controls/Extensions/ValueFormatting.h"
#include "Controls/Images/ImageExtension.h"
#include "Controls/Images/VideoPreview.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Points/Attachments/PointMediaPlayback.h"
#include "Points/Common/PointScreenImages.h"
#include "Tools/Track/TrackHelper.h"
#include "Tracks/Model/TrackMarkText.h"

#include <QFile>
#include <QLabel>
#include <QUrl>

#include <limits>

namespace {

// A point size would grow with the screen's DPI; the pixel size set afterwards keeps the text at a
// fixed height.
QFont pixelFont(int size)
{
    QFont font = TextSizing::systemFontOfSize(size);
    font.setPixelSize(size);
    return font;
}

// Grows to the smallest whole-pixel rectangle around the input, so no edge is cut: a span from x
// 0.4 to 10.6 becomes 0 to 11.
QRect rounded(const QRectF &rect)
{
    return rect.toAlignedRect();
}

const QColor kMediaBackground(251, 247, 239);

} // namespace

MarkPointCell *MarkPointCell::cellWithTableView(platform::TableView *tableView)
{
    // The cast gives null both for an empty reuse queue and for a cell of another class; either
    // way a new cell is made.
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
    // The name ties the style rule to this one widget. Without the selector the white background
    // and rounded corners would pass down to the views inside the card.
    m_cellView->setObjectName(QStringLiteral("markCard"));
    m_cellView->setAttribute(Qt::WA_StyledBackground);
    m_cellView->setStyleSheet(QStringLiteral("#markCard { background: white; border-radius: 5px; }"));

    m_mediaImageView = new KRImageView(m_cellView);
    platform::setBackgroundColor(m_mediaImageView, kMediaBackground);

    // The audio block is a sibling of the picture view and shares its place; settingData shows one
    // and hides the other.
    m_mediaAudioView = new QWidget(m_cellView);
    platform::setBackgroundColor(m_mediaAudioView, kMediaBackground);
    auto *icon = new platform::ImageView(PointScreenImages::imageNamed(QStringLiteral("markPoint_vedio_img.png")), m_mediaAudioView);
    icon->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_audioIconView = icon;
    m_audioProgressView = new QWidget(m_mediaAudioView);
    m_audioProgressView->setObjectName(QStringLiteral("markAudioBar"));
    m_audioProgressView->setAttribute(Qt::WA_StyledBackground);
    m_audioProgressView->setStyleSheet(QStringLiteral("#markAudioBar { background: rgb(54,166,108); border-radius: 2px; }"));
    m_audioTimeLb = new QLabel(m_mediaAudioView);
    m_audioTimeLb->setFont(pixelFont(12));
    m_audioTimeLb->setStyleSheet(QStringLiteral("color: grey; background: transparent;"));
    m_audioTimeLb->setAlignment(Qt::AlignCenter);

    m_textLb = new QLabel(m_cellView);
    m_textLb->setFont(pixelFont(14));
    m_textLb->setWordWrap(true);
    m_textLb->setTextFormat(Qt::RichText);
    // Links must not open by themselves: with this off, QLabel emits linkActivated, and the slot
    // decides what happens.
    m_textLb->setOpenExternalLinks(false);
    m_textLb->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_textLb->setStyleSheet(QStringLiteral("color: rgb(51,51,51); background: transparent;"));
    connect(m_textLb, &QLabel::linkActivated, this, &MarkPointCell::linkActivated);

    m_locationLb = new QLabel(m_cellView);
    m_locationLb->setFont(pixelFont(13));
    m_locationLb->setStyleSheet(QStringLiteral("color: grey; background: transparent;"));
    m_timeLb = new QLabel(m_cellView);
    m_timeLb->setFont(pixelFont(11));
    m_timeLb->setStyleSheet(QStringLiteral("color: grey; background: transparent;"));
    m_timeLb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void MarkPointCell::prepareForReuse()
{
    platform::TableViewCell::prepareForReuse();
    // A row without a time must not show the time of the row this cell showed before.
    m_timeLb->clear();
    m_locationLb->clear();
    m_audioTimeLb->clear();
    // Drops the earlier row's picture, which would otherwise stay visible until a new one is set.
    m_mediaImageView->setImage(QImage());
}

void MarkPointCell::setMarkPointFrame(const MarkPointFrame &frame)
{
    // Stored first, because both steps below read the mark and its rectangles from this member.
    m_markPointFrame = frame;
    settingData();
    settingFrame();
}

void MarkPointCell::settingData()
{
    const TrackPointDataPtr point = m_markPointFrame.pointData();
    if (!point)
        return;
    const std::optional<QVariantMap> archive = point->fileInfo();
    // A mark without an archive, or one that gives no file object, skips the media part but still
    // gets its text and time.
    const KorvaFileInfoPtr file = archive ? KorvaFileInfo::fromArchive(*archive) : nullptr;
    if (file) {
        const QString path = file->localExistFilePath();
        // By the branches here, type 0 is shown as a picture, 1 as audio and 2 as video.
        const bool audio = file->fileType() == 1;
        m_mediaImageView->setHidden(audio);
        m_mediaAudioView->setHidden(!audio);
        if (file->fileType() == 2) {
            // A video with a local file shows one of its frames filling the area. Otherwise the
            // small icon is centred at its own size, as filling would blow it up.
            if (!path.isEmpty()) {
                m_mediaImageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
                m_mediaImageView->setImage(getImageFromVideoPath(path));
            } else {
                m_mediaImageView->setContentMode(KRImageView::ContentMode::Center);
                m_mediaImageView->setImage(PointScreenImages::imageNamed(QStringLiteral("markPoint_vedio_img.png")));
            }
        } else if (audio) {
            // The length is rounded to whole seconds, so 59.6 is shown as 60 seconds. With no
            // local file or no usable length, a plain word takes its place.
            const double seconds = path.isEmpty() ? 0 : PointMediaPlayback::getAudioDurationAtPath(path);
            m_audioTimeLb->setText(seconds <= 0 ? KRLocalizedString(QStringLiteral("语音"))
                                                : DateUtility::getTimeStringDetailWithTime(qint64(std::llround(seconds))));
        } else if (file->fileType() == 0) {
            m_mediaImageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
            // The local file comes first, then the file ID, and with neither the view is blanked.
            // A local file that can't be opened or decoded also leaves it blank; the ID isn't
            // tried then.
            if (!path.isEmpty()) {
                QImage image;
                QFile bytes(path);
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
    // A time at or before the epoch counts as not set, and the label is left as prepareForReuse
    // emptied it.
    if (created.isValid() && created.toSecsSinceEpoch() > 0)
        m_timeLb->setText(DateUtility::timeDateFormatter(created, 10));
}

void MarkPointCell::settingFrame()
{
    const MarkPointFrame &f = m_markPointFrame;
    m_cellView->setGeometry(rounded(f.viewFrame()));
    m_mediaImageView->setGeometry(rounded(f.mediaViewFrame()));
    m_mediaAudioView->setGeometry(rounded(f.mediaViewFrame()));
    // These three rectangles are relative to the audio block, their parent, not to the card. They
    // are needed only for audio marks, as the block is hidden for other file types.
    if (f.pointData() && MarkPointFrame::fileTypeOfMark(*f.pointData()) == 1) {
        m_audioIconView->setGeometry(rounded(f.audioIconFrame()));
        m_audioProgressView->setGeometry(rounded(f.audioProgressFrame()));
        m_audioTimeLb->setGeometry(rounded(f.audioTimeFrame()));
    }
    m_textLb->setGeometry(rounded(f.textLbFrame()));
    m_locationLb->setGeometry(rounded(f.locationLbFrame()));
    m_timeLb->setGeometry(rounded(f.timeLbFrame()));
}

void MarkPointCell::setLocationInfoWithTrackData(const KorvaTrackDataPtr &trackData)
{
    const TrackPointDataPtr point = m_markPointFrame.pointData();
    if (!point)
        return;
    // One decimal, put in place of the number mark only, so the unit in the text stays: 123.456
    // gives "海拔 123.5m".
    const QString altitude = QString::number(point->altitude(), 'f', 1);
    // The distance is measured along a single segment; with none or several, only the altitude is
    // shown.
    if (trackData && trackData->trackSegments().size() == 1) {
        // The largest qint64 serves as "nothing found". If the helper leaves it untouched, the
        // distance has no meaning and the altitude text below is used.
        quint64 found = quint64(std::numeric_limits<qint64>::max());
        const double distance = TrackHelper::calculateDistanceFromStartForPoint(point->coordinate(),
                                                                              trackData->trackSegments().first(), &found);
        if (found != quint64(std::numeric_limits<qint64>::max())) {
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
    QImage frame = VideoPreview::imageFromLocalVideoPath(path, 3.0);
    if (frame.isNull())
        return QImage();
    // Sizes are compared in logical units, pixels divided by the device pixel ratio, so the 600 by
    // 450 limit means the same on dense screens. At ratio 1, a 1920 by 1080 frame becomes 600 by
    // 337.
    const double w = frame.width() / frame.devicePixelRatio(), h = frame.height() / frame.devicePixelRatio();
    if (w > 600 || h > 450)
        frame = frame.scaled(QSize(600, 450) * frame.devicePixelRatio(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Measured again because scaling may have changed the size. The 60 by 60 icon is centred on
    // the result: for a width of 600 it spans x 270 to 330.
    const double fw = frame.width() / frame.devicePixelRatio(), fh = frame.height() / frame.devicePixelRatio();
    return ImageExtension::drawImage(PointScreenImages::imageNamed(QStringLiteral("markPoint_vedio_img.png")), frame,
                                     QRectF(fw / 2 - 30, fh / 2 - 30, 60, 60));
}

void MarkPointCell::linkActivated(const QString &link)
{
    const QUrl url(link);
    // Other schemes, such as file, are dropped without a word. QUrl lowercases the scheme, so
    // HTTPS passes too. The delegate gets the link text as written, not the parsed URL.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return;
    if (m_delegate)
        m_delegate->markPointCellDidClickLink(this, link);
}
