/*
 * Cells for the picker's lists: an album row, an asset square and the camera square. Setting a
 * model fills the texts and marks at once and requests a thumbnail, which arrives later through a
 * callback. As cells are reused, each callback compares the identifier it was started for with the
 * cell's present one and drops a late picture. Album and asset cells keep their picture when the
 * same asset is set again, so a changed count or mark does not cause a reload.
 */
#include "Media/Screens/Picker/PVPickerCells.h"

#include "Controls/Icons/Icons.h"
#include "Media/Services/Picker/PVImageManager.h"
#include "Media/Screens/Picker/PickerStyle.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr int kPosterSide = 70;
constexpr int kBadgeSide = 24;
// Size of the drawn mark; the button that takes the tap is larger, 44 pixels square or the whole
// cell.
constexpr int kMarkSide = 27;
constexpr int kStripHeight = 17;
// Thumbnails at twice the points, for sharp cells.
constexpr int kThumbnailScale = 2;

// Fills the box with the middle of the image, cutting off what sticks out. A 300 by 200 image for
// a 70 by 70 box is scaled to 210 by 140, then 35 pixels go on each side; at pixel ratio 2 the 140
// by 140 rest is drawn 70 wide. A null image gives a null pixmap, which the cells read as not
// loaded.
QPixmap filledPixmap(const QImage &image, QSize box)
{
    if (image.isNull() || box.isEmpty())
        return {};
    const QImage scaled = image.scaled(box * kThumbnailScale, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect middle((scaled.width() - box.width() * kThumbnailScale) / 2, (scaled.height() - box.height() * kThumbnailScale) / 2,
                       box.width() * kThumbnailScale, box.height() * kThumbnailScale);
    QPixmap pixmap = QPixmap::fromImage(scaled.copy(middle));
    pixmap.setDevicePixelRatio(kThumbnailScale);
    return pixmap;
}

} // namespace

// ---- album cell

const QString PVAlbumCell::kReuseIdentifier = QStringLiteral("PVAlbumCell");

PVAlbumCell::PVAlbumCell(QWidget *parent) : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    m_poster = new QLabel(contentView());
    m_poster->setStyleSheet(QStringLiteral("background: %1;").arg(PickerStyle::cellPlaceholder().name()));
    m_titleLabel = new QLabel(contentView());
    // Rich text lets one label show the name and the count in different colours.
    m_titleLabel->setTextFormat(Qt::RichText);
    m_badge = new QLabel(contentView());
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setFont(PickerStyle::systemFont(PickerStyle::kCountFontSize));
    m_badge->hide();
    setBadgeColor(PickerStyle::okButtonNormal());
}

PVAlbumCell::~PVAlbumCell()
{
    if (m_request)
        PVImageManager::manager().cancelRequest(m_request);
}

// The colour keeps its alpha, so a translucent badge is possible.
void PVAlbumCell::setBadgeColor(const QColor &color)
{
    m_badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: %3px;")
                               .arg(PickerStyle::barTitle().name(), color.name(QColor::HexArgb))
                               .arg(PickerStyle::kBadgeRadius));
}

void PVAlbumCell::setModel(const PVAlbumModel &model)
{
    // The title label reads rich text, so the name is escaped to make an ampersand or angle
    // bracket in it show as typed.
    const QString name = model.name.toHtmlEscaped();
    m_titleLabel->setText(QStringLiteral("<span style=\"font-size:%1px; color:%2\">%3</span>"
                                         "<span style=\"font-size:%1px; color:%4\">&nbsp;&nbsp;(%5)</span>")
                              .arg(PickerStyle::kBarFontSize)
                              .arg(PickerStyle::text().name(), name, PickerStyle::lightText().name())
                              .arg(model.count));
    m_badge->setText(QString::number(model.selectedCount));
    m_badge->setVisible(model.selectedCount > 0);

    // The poster: the newest entry, as the list shows the album.
    const platform::PhotoAsset poster = model.models.isEmpty() ? platform::PhotoAsset()
        : PVImageManager::manager().sortAscendingByModificationDate ? model.models.last().asset
                                                                    : model.models.first().asset;
    // The texts above are already updated, so a changed count shows even when the poster stays.
    // While a poster is still loading its pixmap is null, and the request is started anew.
    if (poster.identifier == m_posterIdentifier && !m_poster->pixmap().isNull())
        return;
    if (m_request)
        PVImageManager::manager().cancelRequest(m_request);
    m_request = 0;
    // Cleared before the validity check, so a reused row showing an empty album does not keep
    // another album's poster.
    m_poster->setPixmap({});
    m_posterIdentifier = poster.identifier;
    if (!poster.isValid())
        return;
    QPointer<PVAlbumCell> self(this);
    m_request = PVImageManager::manager().getThumbnail(poster, kPosterSide * kThumbnailScale,
                                                       [self, id = poster.identifier](const QImage &image, const QVariantMap &, bool) {
                                                           // The row may have been given another album, or
                                                           // deleted, while the request ran.
                                                           if (!self || self->m_posterIdentifier != id)
                                                               return;
                                                           self->m_request = 0;
                                                           self->m_poster->setPixmap(filledPixmap(image, QSize(kPosterSide, kPosterSide)));
                                                       });
}

void PVAlbumCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRect area = contentView()->rect();
    m_poster->setGeometry(0, 0, kPosterSide, kPosterSide);
    // In a content view 375 wide the title runs from 80 to 316 and the badge from 321 to 345,
    // which leaves a gap of 5 between them.
    m_titleLabel->setGeometry(kPosterSide + 10, 0, area.width() - kPosterSide - 10 - kBadgeSide - 35, area.height());
    // Clear of the disclosure indicator at the row's end.
    m_badge->setGeometry(area.width() - kBadgeSide - 30, (area.height() - kBadgeSide) / 2, kBadgeSide, kBadgeSide);
}

// The poster is left in place on purpose: setModel keeps it if the same album returns and clears
// it otherwise.
void PVAlbumCell::prepareForReuse()
{
    platform::TableViewCell::prepareForReuse();
    m_badge->hide();
}

// ---- asset cell

const QString PVAssetCell::kReuseIdentifier = QStringLiteral("PVAssetCell");

PVAssetCell::PVAssetCell(QWidget *parent) : platform::CollectionViewCell(kReuseIdentifier, parent)
{
    m_image = new QLabel(contentView());
    m_image->setStyleSheet(QStringLiteral("background: %1;").arg(PickerStyle::cellPlaceholder().name()));
    m_bottomStrip = new QWidget(contentView());
    m_bottomStrip->setObjectName(QStringLiteral("pvStrip"));
    m_bottomStrip->setAttribute(Qt::WA_StyledBackground);
    const QColor strip = PickerStyle::videoStrip();
    m_bottomStrip->setStyleSheet(QStringLiteral("#pvStrip { background: rgba(%1, %2, %3, %4); }")
                                     .arg(strip.red())
                                     .arg(strip.green())
                                     .arg(strip.blue())
                                     .arg(strip.alpha()));
    m_timeLength = new QLabel(m_bottomStrip);
    m_timeLength->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_timeLength->setFont(PickerStyle::systemFont(11));
    m_timeLength->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(PickerStyle::barTitle().name()));
    m_mark = new QLabel(contentView());
    // The mark is just a picture; taps on it belong to the button, which is created after it and
    // lies above it.
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_selectButton = new QPushButton(contentView());
    m_selectButton->setFlat(true);
    m_selectButton->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    // Passes the state before the tap. The cell does not change its own mark; that takes another
    // setModel with the updated entry.
    connect(m_selectButton, &QPushButton::clicked, this, [this] {
        if (didSelectPhotoBlock)
            didSelectPhotoBlock(m_model.isSelected);
    });
}

PVAssetCell::~PVAssetCell()
{
    if (m_request)
        PVImageManager::manager().cancelRequest(m_request);
}

void PVAssetCell::setModel(const PVAssetModel &model, bool showSelectBtn, bool allowPickingGif, bool wholeCell,
                           const QString &selImageName, const QString &defImageName)
{
    // Has to be worked out before m_model is overwritten below, or the comparison would always
    // match.
    const bool sameAsset = model.asset.identifier == m_model.asset.identifier && !m_image->pixmap().isNull();
    m_model = model;
    m_wholeCell = wholeCell;
    m_selImageName = selImageName;
    m_defImageName = defImageName;
    // A GIF counts as an ordinary photo with a mark when GIF picking is off. The strip and the
    // mark exclude each other.
    const bool strip = model.isVideo() || (model.isGif() && allowPickingGif);
    // Videos, and GIFs that open their own preview, are chosen there, not marked here.
    const bool mark = showSelectBtn && !strip;
    m_mark->setVisible(mark);
    m_selectButton->setVisible(mark);
    m_mark->setPixmap(QPixmap::fromImage(Icons::imageForName(model.isSelected ? selImageName : defImageName, kMarkSide)));
    m_bottomStrip->setVisible(strip);
    m_timeLength->setText(model.isVideo() ? model.timeLength : QStringLiteral("GIF"));
    // wholeCell can change without a change of size, so no resize event would move the button.
    layoutViews();
    if (!sameAsset)
        requestThumbnail();
}

// False while a request runs and also after one that brought a null image, so setting the same
// model again tries once more.
bool PVAssetCell::hasThumbnail() const
{
    return !m_image->pixmap().isNull();
}

void PVAssetCell::requestThumbnail()
{
    if (m_request)
        PVImageManager::manager().cancelRequest(m_request);
    m_request = 0;
    m_image->setPixmap({});
    QPointer<PVAssetCell> self(this);
    // A cell not laid out yet may have almost no width, so at least 80 is assumed: 160 pixels are
    // asked for then, and 240 for a cell 120 wide.
    const int side = qMax(width(), 80) * kThumbnailScale;
    m_request = PVImageManager::manager().getThumbnail(m_model.asset, side,
                                                       [self, id = m_model.asset.identifier](const QImage &image, const QVariantMap &, bool) {
                                                           // Compares with the model held now, since the cell
                                                           // may have moved on to another asset in the
                                                           // meantime.
                                                           if (!self || self->m_model.asset.identifier != id)
                                                               return;
                                                           self->m_request = 0;
                                                           // Cropped to the size the cell has on arrival, which
                                                           // may differ from the one at the time of the
                                                           // request.
                                                           self->m_image->setPixmap(filledPixmap(image, self->size()));
                                                       });
}

void PVAssetCell::layoutViews()
{
    const QSize size = contentView()->size();
    m_image->setGeometry(0, 0, size.width(), size.height());
    m_mark->setGeometry(size.width() - kMarkSide - 2, 2, kMarkSide, kMarkSide);
    // With wholeCell the button covers the square, so a tap anywhere on it toggles the mark.
    // Otherwise it takes the 44 pixel corner around the mark and leaves the rest of the cell free.
    m_selectButton->setGeometry(m_wholeCell ? QRect(QPoint(), size) : QRect(size.width() - 44, 0, 44, 44));
    m_bottomStrip->setGeometry(0, size.height() - kStripHeight, size.width(), kStripHeight);
    m_timeLength->setGeometry(0, 0, size.width() - 5, kStripHeight);
}

void PVAssetCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    layoutViews();
}

// Drops the handler, which may be bound to the previous entry, so it has to be set again after
// reuse. Model and picture stay for the comparison in setModel.
void PVAssetCell::prepareForReuse()
{
    platform::CollectionViewCell::prepareForReuse();
    didSelectPhotoBlock = {};
}

// ---- camera cell

const QString PVAssetCameraCell::kReuseIdentifier = QStringLiteral("PVAssetCameraCell");

// The label fills the cell and centres its icon, so its background colours the whole square.
PVAssetCameraCell::PVAssetCameraCell(QWidget *parent) : platform::CollectionViewCell(kReuseIdentifier, parent)
{
    m_image = new QLabel(contentView());
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setStyleSheet(QStringLiteral("background: %1;").arg(PickerStyle::cameraCell().name()));
}

void PVAssetCameraCell::setImageName(const QString &name)
{
    m_image->setPixmap(QPixmap::fromImage(Icons::imageForName(name, 40)));
}

// The icon keeps its fixed size of 40; only the label around it follows the cell.
void PVAssetCameraCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    m_image->setGeometry(contentView()->rect());
}
