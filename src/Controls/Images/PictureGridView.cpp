/*
 * Shows pictures and video covers as tiles and turns touches into picture indexes. setPictures
 * brings the number of tiles in line with the list, places them through layoutSubviews, fills each
 * through showPicture and then settles the count badge. Layout runs again on a resize, a new
 * spacing or reloadData, and reads m_pictures, so the list must be stored before it. Mouse events
 * go through trackTouch, which lights the tile under the pointer and calls the tap block on
 * release; handleTapGesture reaches the same block from outside.
 */
#include "Controls/Images/PictureGridView.h"

#include "Controls/Style/PictureGridMetrics.h"

#include "Base/Dates/StringTime.h"
#include "Base/Helpers/Helper.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Images/MorePicCountView.h"
#include "Base/Images/VideoPreview.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Files/KorvaFileDto.h"
#include "Core/Files/LocalFileManager.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>

#include <cmath>

namespace {

constexpr int kVideoFileType = 2;
// Specs passed along with a file ID. knownSizeOfSinglePicture asks for the stored size under
// kSingleSpec, the same spec a lone picture is shown with, so measure and display agree.
constexpr int kSingleSpec = 92;
constexpr int kGridSpec = 91;
constexpr int kVideoCoverSpec = 34;

// Gives null for a null picture as well as for one of another type, so callers must test the
// result. The pointer is borrowed from the picture.
const KorvaFileDto *asDto(const KorvaFileInfoPtr &picture)
{
    return dynamic_cast<const KorvaFileDto *>(picture.get());
}

// A recorded path may outlast its file, so the disk is asked too; empty means there is nothing
// local to use.
QString existingLocalFile(const KorvaFileInfo &picture)
{
    const QString path = picture.localExistFilePath();
    return !path.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

} // namespace

PictureGridView::PictureGridView(QWidget *parent) : QWidget(parent) {}

PictureGridView::PictureGridView(const Pictures &pictures, QWidget *parent) : PictureGridView(parent)
{
    setPictures(pictures);
}

void PictureGridView::setPicSpace(double space)
{
    m_picSpace = space;
    layoutSubviews();
}

// Created on first use and hidden until setPictures shows it. The grid is its parent and so
// deletes it.
MorePicCountView *PictureGridView::morePicCountView()
{
    if (!m_morePicCountView) {
        m_morePicCountView = new MorePicCountView(this);
        m_morePicCountView->hide();
    }
    return m_morePicCountView;
}

void PictureGridView::setPictures(const Pictures &pictures)
{
    m_pictures = pictures;
    const int shown = std::min<int>(int(pictures.size()), kMaxTiles);
    // Tiles are kept between calls so that a reused cell keeps its views.
    while (m_gridCells.size() > shown)
        delete m_gridCells.takeLast();
    while (m_gridCells.size() < shown) {
        auto *tile = new KRImageView(this);
        tile->setAutoFillBackground(true);
        QPalette palette = tile->palette();
        palette.setColor(QPalette::Window, Palette::color(PaletteRole::FillPale));
        tile->setPalette(palette);
        // Tiles are added and removed at the end of the list, so this tag stays equal to the
        // tile's index and can be reported as the picture's index.
        tile->setProperty("tag", int(m_gridCells.size()));
        tile->setPlaceholderImage(Icons::image(IconId::ImagePlaceholder, 60, PaletteRole::Separator, 1));
        tile->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
        // The grid tracks the finger itself, so tiles let the touches through.
        tile->setAttribute(Qt::WA_TransparentForMouseEvents);
        tile->show();
        m_gridCells.append(tile);
    }
    layoutSubviews();
    for (int i = 0; i < shown; ++i)
        showPicture(i, m_gridCells[i], shown);

    if (pictures.size() < kMaxTiles + 1) {
        if (m_morePicCountView)
            m_morePicCountView->hide();
    } else {
        // The badge tells the full total, not the number left out: nine pictures show 9, though
        // three have no tile.
        morePicCountView()->setPicsCount(int(pictures.size()));
        m_morePicCountView->show();
        // The badge may have been created just above, after the first layout, and would otherwise
        // have no place yet.
        layoutSubviews();
    }
}

void PictureGridView::showPicture(int index, KRImageView *tile, int shownCount)
{
    const KorvaFileInfoPtr &picture = m_pictures[index];
    if (!picture) {
        tile->setImageUrl({});
        return;
    }
    const KorvaFileDto *dto = asDto(picture);
    if (dto && dto->fileType() == kVideoFileType) {
        tile->setHiddenVideoStartImage(false);
        const QString localVideo = existingLocalFile(*dto);
        // A duration of 0 counts as unknown and is then read from the local file, if there is one.
        // If it is still 0, the label stays empty rather than showing a zero time.
        qint64 duration = dto->duration();
        if (duration == 0 && !localVideo.isEmpty())
            duration = Helper::durationWithVideoPath(localVideo);
        tile->videoTimeLabel()->setText(
            duration != 0 ? StringTime::formatedMinAndSecStringFromTimeInterval(double(duration)) : QString());
        tile->layoutSubviews();
        // A reused tile drops the load of the picture it showed before, whatever comes now.
        if (dto->firstPicId() > 0)
            tile->setFileId(dto->firstPicId(), kVideoCoverSpec);
        else if (!localVideo.isEmpty())
            tile->setLocalImage(VideoPreview::imageFromLocalVideoPath(localVideo));
        else
            tile->setImageUrl({});
        return;
    }
    tile->setHiddenVideoStartImage(true);
    tile->videoTimeLabel()->setText({});
    // Sources are tried in order: the file ID, then a file on disk, then the stored path.
    if (picture->fileID() > 0) {
        tile->setFileId(picture->fileID(), shownCount == 1 ? kSingleSpec : kGridSpec);
        return;
    }
    const QString local = existingLocalFile(*picture);
    if (!local.isEmpty())
        tile->setLocalImage(QImage(local));
    else
        tile->setImageUrl(picture->storedPath()); // none: the placeholder
}

double PictureGridView::heightForPictureCount(int count, double s, double w, double h1)
{
    return PictureGridMetrics::heightForPictureCount(count, s, w, h1);
}

// Either out pointer may be null. Sides are rounded up so that no gap is left at the right edge:
// at width 300 with spacing 2, three columns give 296 / 3, so 99. Five pictures make (5 + 2) / 3 =
// 2 rows.
QSizeF PictureGridView::cellSizeForPicCount(int count, int *rowCount, int *colCount) const
{
    const double w = width();
    const double s = m_picSpace;
    int rows = 0;
    int cols = 0;
    QSizeF size;
    if (count == 1) {
        rows = cols = 1;
        size = QSizeF(this->size());
    } else if (count == 2 || count == 4) {
        rows = count / 2;
        cols = 2;
        const double side = std::ceil((w - s) / 2);
        size = QSizeF(side, side);
    } else {
        rows = (count + 2) / 3;
        cols = 3;
        const double side = std::ceil((w - 2 * s) / 3);
        size = QSizeF(side, side);
    }
    if (rowCount)
        *rowCount = rows;
    if (colCount)
        *colCount = cols;
    return size;
}

// Tries the cheapest source first: the record's own numbers, then the stored file, then the local
// one, of which QImageReader reads the size without decoding the picture. An unknown size comes
// back without positive sides, which layoutSubviews takes as a sign to use the ordinary tile size.
QSizeF PictureGridView::knownSizeOfSinglePicture() const
{
    const KorvaFileInfoPtr &picture = m_pictures.value(0);
    if (!picture)
        return {};
    if (const KorvaFileDto *dto = asDto(picture); dto && dto->height() > 0)
        return QSizeF(dto->width(), dto->height());
    if (picture->fileID() > 0) {
        // From the header: someone else's picture is not decoded to learn its size.
        if (const QSize stored = LocalFileManager::imageSizeOfID(picture->fileID(), kSingleSpec); stored.isValid())
            return QSizeF(stored);
    }
    const QString local = existingLocalFile(*picture);
    return local.isEmpty() ? QSizeF() : QSizeF(QImageReader(local).size());
}

void PictureGridView::layoutSubviews()
{
    if (m_gridCells.isEmpty())
        return;
    if (m_gridCells.size() == 1) {
        const QSizeF known = knownSizeOfSinglePicture();
        if (known.width() > 0 && known.height() > 0) {
            const double h = height();
            // A lone picture fills the height and its width follows its proportions: 400 × 300 in
            // a height of 150 becomes 200 × 150.
            m_gridCells[0]->setGeometry(QRectF(0, 0, known.width() / known.height() * h, h).toRect());
            return;
        }
    }
    int cols = 1;
    const QSizeF tile = cellSizeForPicCount(int(m_gridCells.size()), nullptr, &cols);
    for (int i = 0; i < m_gridCells.size(); ++i) {
        // Row by row from the left: with three columns, tiles of 100 and spacing 2, index 4 is
        // column 1 of row 1, at (102, 102).
        const double x = (i % cols) * (tile.width() + m_picSpace);
        const double y = (i / cols) * (tile.height() + m_picSpace);
        m_gridCells[i]->setGeometry(QRectF(QPointF(x, y), tile).toRect());
    }
    if (!m_morePicCountView)
        return;
    if (m_pictures.size() < kMaxTiles + 1) {
        // The badge can remain from a longer list, so it is shrunk to nothing here.
        m_morePicCountView->setGeometry(QRect());
    } else {
        m_morePicCountView->setGeometry(QRectF(width() - 50, height() - 18, 50, 20).toRect());
        m_morePicCountView->update();
        // Tiles created after the badge would otherwise lie over it.
        m_morePicCountView->raise();
    }
}

void PictureGridView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void PictureGridView::handleTapGesture(const QPointF &location)
{
    if (!m_tapPicBlock)
        return;
    for (KRImageView *tile : std::as_const(m_gridCells)) {
        if (QRectF(tile->geometry()).contains(location)) {
            m_tapPicBlock(this, tile->property("tag").toInt());
            return;
        }
    }
}

// Goes through all tiles on each call, so sliding from one to another darkens the first and lights
// the second. The tile under the release is reported, even if the press began on another. The
// result is false in the gaps between tiles, where a release reports nothing.
bool PictureGridView::trackTouch(const QPointF &location, Phase phase)
{
    bool onTile = false;
    for (KRImageView *tile : std::as_const(m_gridCells)) {
        if (!tile->isVisible() || !QRectF(tile->geometry()).contains(location)) {
            tile->setHighlight(false);
            continue;
        }
        onTile = true;
        if (phase == Phase::Ended) {
            tile->setHighlight(false);
            if (m_tapPicBlock)
                m_tapPicBlock(this, tile->property("tag").toInt());
        } else if (phase == Phase::Cancelled) {
            tile->setHighlight(false);
        } else {
            tile->setHighlight(true);
        }
    }
    return onTile;
}

void PictureGridView::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps the moves and the release coming to the grid. In a gap the base
    // class ignores the event, which lets it pass to the parent.
    if (trackTouch(event->position(), Phase::Began))
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void PictureGridView::mouseMoveEvent(QMouseEvent *event)
{
    if (trackTouch(event->position(), Phase::Moved))
        event->accept();
    else
        QWidget::mouseMoveEvent(event);
}

void PictureGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (trackTouch(event->position(), Phase::Ended))
        event->accept();
    else
        QWidget::mouseReleaseEvent(event);
}
