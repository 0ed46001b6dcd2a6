/*
 * Shows photos one at a time on a canvas painted through an event filter, and plays a GIF on a
 * second, simpler screen. A change of index goes through showCurrent, which settles the index,
 * takes or requests the image and then refreshes mark, toggle and counter. The selection belongs
 * to the picker found through the navigation controller, so marking a photo here edits the
 * picker's own list. In crop mode, painting and cutting share imageRect and the picker's crop
 * frame, so the cut matches what is seen. Photos leave through callbacks, a GIF through the picker
 * itself.
 */
#include "Media/Screens/Picker/PVPhotoPreviewController.h"

#include "Controls/Icons/Icons.h"
#include "Media/Services/Picker/PVImageManager.h"
#include "Media/Screens/Picker/PVImagePickerController.h"
#include "Media/Screens/Picker/PickerStyle.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"

#include <QBuffer>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace {

constexpr int kPreviewBarHeight = 44;
// Keeps the selection mark and the GIF clear of the top of the view; the photo canvas ignores it
// and fills the whole view.
constexpr int kPreviewTopInset = 64;

// Both colours are written as eight hex digits with alpha first, the form Qt style sheets read.
// The disabled rule is what dims the GIF preview's Done when there is no data.
void stylePreviewBarButton(QPushButton *button, const QColor &color)
{
    button->setFlat(true);
    button->setFont(PickerStyle::systemFont(PickerStyle::kBarFontSize));
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; }"
                                         "QPushButton:disabled { color: %2; }")
                              .arg(color.name(QColor::HexArgb), PickerStyle::okButtonDisabled().name(QColor::HexArgb)));
}

// The style is tied to the bar's object name; without that selector the background would be handed
// down to the buttons and label placed inside the bar.
QWidget *makePreviewBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("pvPreviewBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    const QColor plate = PickerStyle::previewBar();
    bar->setStyleSheet(QStringLiteral("#pvPreviewBar { background: rgba(%1, %2, %3, %4); }")
                           .arg(plate.red())
                           .arg(plate.green())
                           .arg(plate.blue())
                           .arg(plate.alpha()));
    return bar;
}

} // namespace

PVPhotoPreviewController::PVPhotoPreviewController(QObject *parent) : platform::ViewController(parent) {}

PVPhotoPreviewController::~PVPhotoPreviewController()
{
    // Zero means no request is under way. The handler also holds a guarded pointer, so an answer
    // that still arrives finds nothing to write to.
    if (m_request)
        PVImageManager::manager().cancelRequest(m_request);
}

// Null when the preview is not on a picker's navigation stack, so callers check the result before
// using it.
PVImagePickerController *PVPhotoPreviewController::imagePicker() const
{
    return qobject_cast<PVImagePickerController *>(navigationController());
}

// Returns a copy, even of the picker's selection. select() relies on this: it edits that selection
// while still holding an entry of the list returned here.
QList<PVAssetModel> PVPhotoPreviewController::shownModels() const
{
    if (!m_models.isEmpty() || !imagePicker())
        return m_models;
    return imagePicker()->selectedModels();
}

// Before the view is loaded the index is just stored, and viewDidLoad shows it later. The lower
// bound is applied here, the upper one in showCurrent, where the number of photos is known.
void PVPhotoPreviewController::setCurrentIndex(int index)
{
    m_currentIndex = qMax(0, index);
    if (isViewLoaded())
        showCurrent();
}

void PVPhotoPreviewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    platform::setBackgroundColor(view(), PickerStyle::previewBackground());
    // Created before the buttons and the bar, because later siblings stack above earlier ones and
    // have to stay visible and clickable over the photo.
    m_canvas = new QWidget(view());
    // A plain widget is enough as the canvas: eventFilter does its painting and handles its taps.
    m_canvas->installEventFilter(this);

    m_selectButton = new QPushButton(view());
    m_selectButton->setFlat(true);
    m_selectButton->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    m_selectButton->setIconSize(QSize(28, 28));
    connect(m_selectButton, &QPushButton::clicked, this, &PVPhotoPreviewController::select);

    m_bottomBar = makePreviewBar(view());
    PVImagePickerController *picker = imagePicker();
    m_originalButton = new QPushButton(picker ? picker->fullImageBtnTitleStr : QStringLiteral("Full image"), m_bottomBar);
    m_originalButton->setCheckable(true);
    stylePreviewBarButton(m_originalButton, PickerStyle::barTitle());
    m_originalButton->setIconSize(QSize(20, 20));
    connect(m_originalButton, &QPushButton::clicked, this, &PVPhotoPreviewController::originalPhotoButtonClick);
    m_doneButton = new QPushButton(picker ? picker->doneBtnTitleStr : QStringLiteral("Done"), m_bottomBar);
    stylePreviewBarButton(m_doneButton, picker ? picker->oKButtonTitleColorNormal : PickerStyle::okButtonNormal());
    connect(m_doneButton, &QPushButton::clicked, this, &PVPhotoPreviewController::doneButtonClick);
    m_indexLabel = new QLabel(m_bottomBar);
    m_indexLabel->setAlignment(Qt::AlignCenter);
    m_indexLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(PickerStyle::barTitle().name()));

    // Either the caller or the picker can ask for crop mode. The result is stored back in the flag
    // because imageRect, Done and the event filter read only the flag.
    const bool crop = m_isCropImage || (picker && picker->allowCrop());
    m_isCropImage = crop;
    // Cropping yields a single photo, so neither the selection mark nor the original-photo toggle
    // applies. Without a picker both stay hidden too, as there is no selection to change.
    m_originalButton->setVisible(!crop && picker && picker->allowPickingOriginalPhoto());
    m_selectButton->setVisible(!crop && picker && picker->showSelectBtn());
    // Geometry comes first and the photo second: imageRect fits the photo to the canvas size, and
    // showCurrent writes to the label and buttons made above.
    viewDidLayoutSubviews();
    showCurrent();
}

// Returns early until viewDidLoad has made the canvas. The buttons and bar are created in the same
// pass, so the one check covers them as well.
void PVPhotoPreviewController::viewDidLayoutSubviews()
{
    if (!m_canvas)
        return;
    const QSize size = view()->size();
    m_canvas->setGeometry(view()->rect());
    m_selectButton->setGeometry(size.width() - 54, kPreviewTopInset + 10, 44, 44);
    m_bottomBar->setGeometry(0, size.height() - kPreviewBarHeight, size.width(), kPreviewBarHeight);
    // The 40 extra pixels leave room beside the text for the 20 pixel icon and some padding, so a
    // longer translated title still fits.
    const int originalWidth = m_originalButton->fontMetrics().horizontalAdvance(m_originalButton->text()) + 40;
    m_originalButton->setGeometry(10, 0, originalWidth, kPreviewBarHeight);
    m_indexLabel->setGeometry(size.width() / 2 - 40, 0, 80, kPreviewBarHeight);
    m_doneButton->setGeometry(size.width() - 44 - 12, 0, 44, kPreviewBarHeight);
}

// Brings the screen in line with the current index. It needs the views from viewDidLoad, which is
// why setCurrentIndex checks that the view is loaded.
void PVPhotoPreviewController::showCurrent()
{
    const QList<PVAssetModel> models = shownModels();
    const int count = int(qMax(models.size(), m_photos.size()));
    // With 5 photos an index of 7 becomes 4, so stepping past the end stays on the last photo. An
    // empty list is skipped because it has no valid index to settle on.
    if (count > 0)
        m_currentIndex = qBound(0, m_currentIndex, count - 1);
    // The answer handler does not check which entry its image belongs to, so the request for the
    // previous photo has to be cancelled before the next one starts.
    if (m_request) {
        PVImageManager::manager().cancelRequest(m_request);
        m_request = 0;
    }
    // Photos handed in by the caller win over the library; entries are asked for an image only at
    // indexes those photos do not reach.
    if (m_currentIndex < m_photos.size()) {
        m_image = m_photos.at(m_currentIndex);
    } else if (m_currentIndex < models.size()) {
        // Empties the canvas while the request runs; otherwise the previous photo would stay
        // visible under the new counter.
        m_image = QImage();
        const double width = imagePicker() ? imagePicker()->photoPreviewMaxWidth() : 600;
        QPointer<PVPhotoPreviewController> self(this);
        m_request = PVImageManager::manager().getPhoto(models.at(m_currentIndex).asset, width,
                                                       [self](const QImage &photo, const QVariantMap &, bool degraded) {
                                                           if (!self)
                                                               return;
                                                           // A degraded image is a preview with a better one to
                                                           // follow, so the request number is kept until the
                                                           // final image and can still be cancelled.
                                                           if (!degraded)
                                                               self->m_request = 0;
                                                           self->m_image = photo;
                                                           if (self->m_canvas)
                                                               self->m_canvas->update();
                                                       });
    }
    m_indexLabel->setText(count > 1 ? QStringLiteral("%1/%2").arg(m_currentIndex + 1).arg(count) : QString());
    refreshBar();
    m_canvas->update();
}

// Also reached from public methods that may run before the view is loaded, hence the check on the
// button as well as on the picker.
void PVPhotoPreviewController::refreshBar()
{
    PVImagePickerController *picker = imagePicker();
    if (!picker || !m_selectButton)
        return;
    const QList<PVAssetModel> models = shownModels();
    // Entries are compared by asset identifier, since the shown list and the selection hold
    // separate copies whose isSelected flags can differ.
    bool selected = false;
    if (m_currentIndex < models.size())
        for (const PVAssetModel &chosen : picker->selectedModels())
            selected = selected || chosen.asset.identifier == models.at(m_currentIndex).asset.identifier;
    m_selectButton->setIcon(QIcon(QPixmap::fromImage(
        Icons::imageForName(selected ? picker->photoSelImageName : picker->photoDefImageName, 28))));
    // Sets the button from the flag, which is the real state; a checkable button also flips itself
    // on a click. setChecked does not emit clicked, so this cannot start another toggle.
    m_originalButton->setChecked(m_isSelectOriginalPhoto);
    m_originalButton->setIcon(QIcon(QPixmap::fromImage(Icons::imageForName(
        m_isSelectOriginalPhoto ? picker->photoOriginSelImageName : picker->photoPreviewOriginDefImageName, 20))));
}

// Toggles the shown photo in the picker's selection. Removal is tried first, so a photo can still
// be taken out when the selection is full; the limit and the selectable check apply to additions
// only.
void PVPhotoPreviewController::select()
{
    PVImagePickerController *picker = imagePicker();
    const QList<PVAssetModel> models = shownModels();
    if (!picker || m_currentIndex >= models.size())
        return;
    const PVAssetModel &model = models.at(m_currentIndex);
    QList<PVAssetModel> &selection = picker->selectedModels();
    for (qsizetype i = 0; i < selection.size(); ++i) {
        if (selection.at(i).asset.identifier == model.asset.identifier) {
            selection.removeAt(i);
            refreshBar();
            return;
        }
    }
    // With a limit of 9 and 9 photos chosen, a tenth is refused with an alert and the selection
    // stays as it was.
    if (selection.size() >= picker->maxImagesCount()) {
        picker->showAlertWithTitle(PVImagePickerController::localizedString(QStringLiteral("Select a maximum of %zd photos"))
                                       .replace(QStringLiteral("%zd"), QString::number(picker->maxImagesCount())));
        return;
    }
    if (!PVImageManager::manager().isPhotoSelectable(model.asset))
        return;
    // The entry is copied before it is marked, so the preview's own list keeps its flag; the mark
    // on screen comes from the selection.
    PVAssetModel chosen = model;
    chosen.isSelected = true;
    selection.append(chosen);
    refreshBar();
}

void PVPhotoPreviewController::showNext()
{
    setCurrentIndex(m_currentIndex + 1);
}

// At index 0 the step gives -1, which setCurrentIndex raises back to 0, so the first photo stays.
void PVPhotoPreviewController::showPrevious()
{
    setCurrentIndex(m_currentIndex - 1);
}

void PVPhotoPreviewController::originalPhotoButtonClick()
{
    m_isSelectOriginalPhoto = !m_isSelectOriginalPhoto;
    // Choosing the original photo of the photo shown selects it, as a user expects.
    PVImagePickerController *picker = imagePicker();
    // Applies only when the toggle is switched on with an empty selection. Switching it off leaves
    // the selection alone.
    if (m_isSelectOriginalPhoto && picker && picker->selectedModels().isEmpty())
        select();
    refreshBar();
}

// Where the photo lies on the canvas, centred, in canvas coordinates. A 2000 by 3000 photo on a
// 400 by 800 canvas fits as 400 by 600 with its top at 100. An empty rectangle means there is no
// photo yet.
QRect PVPhotoPreviewController::imageRect() const
{
    if (m_image.isNull() || !m_canvas)
        return {};
    const QSize box = m_canvas->size();
    QSize fitted = m_image.size().scaled(box, Qt::KeepAspectRatio);
    if (m_isCropImage) {
        // The photo covers the crop frame at least.
        const QRect crop = imagePicker() ? imagePicker()->cropRect() : QRect(QPoint(), box);
        // A 3000 by 2000 photo first fits a 400 by 800 canvas as 400 by 266, too low for a 400 by
        // 400 frame. It grows to 600 by 400 and its left edge moves to -100, outside the canvas.
        fitted = m_image.size().scaled(fitted.expandedTo(crop.size()), Qt::KeepAspectRatioByExpanding);
    }
    return QRect(QPoint((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2), fitted);
}

// Maps the frame from canvas coordinates back to photo pixels. For a 2000 by 3000 photo shown 400
// by 600 from y 100, the scale is 5, and a 400 by 400 frame at y 200 cuts 2000 by 2000 pixels from
// y 500.
QImage PVPhotoPreviewController::croppedImage() const
{
    const QRect shown = imageRect();
    if (shown.isEmpty())
        return {};
    const QRect crop = imagePicker() ? imagePicker()->cropRect() : shown;
    const double scale = double(m_image.width()) / shown.width();
    // Rounded side by side, so a square frame stays square.
    const QRect source = QRect(qRound((crop.x() - shown.x()) * scale), qRound((crop.y() - shown.y()) * scale),
                               qRound(crop.width() * scale), qRound(crop.height() * scale))
                             .intersected(m_image.rect());
    QImage cropped = m_image.copy(source);
    if (imagePicker() && imagePicker()->needCircleCrop()) {
        // The round cut needs an alpha channel, which the photo's own format may lack; the corners
        // outside the ellipse stay transparent.
        QImage round(cropped.size(), QImage::Format_ARGB32_Premultiplied);
        round.fill(Qt::transparent);
        QPainter painter(&round);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(QRectF(round.rect()));
        painter.setClipPath(circle);
        painter.drawImage(0, 0, cropped);
        cropped = round;
    }
    return cropped;
}

// Tries three outcomes in order: the crop, the preview-type callback, then the plain one. The
// first two return, so a single callback runs per tap.
void PVPhotoPreviewController::doneButtonClick()
{
    PVImagePickerController *picker = imagePicker();
    const QList<PVAssetModel> models = shownModels();
    if (m_isCropImage) {
        // Photos supplied without matching entries have no asset; an empty one goes out with the
        // cropped image then.
        const platform::PhotoAsset asset = m_currentIndex < models.size() ? models.at(m_currentIndex).asset : platform::PhotoAsset();
        if (doneButtonClickBlockCropMode)
            doneButtonClickBlockCropMode(croppedImage(), asset);
        return;
    }
    if (doneButtonClickBlockWithPreviewType) {
        QList<platform::PhotoAsset> assets;
        for (const PVAssetModel &model : models)
            assets.append(model.asset);
        doneButtonClickBlockWithPreviewType(m_photos, assets, m_isSelectOriginalPhoto);
        return;
    }
    // Done with nothing chosen takes the photo shown.
    if (picker && picker->selectedModels().isEmpty() && m_currentIndex < models.size())
        select();
    if (doneButtonClickBlock)
        doneButtonClickBlock(m_isSelectOriginalPhoto);
}

// Tied to the view going away rather than to a back button, so the original-photo choice is handed
// back whatever made the view disappear.
void PVPhotoPreviewController::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    if (backButtonClickBlock)
        backButtonClickBlock(m_isSelectOriginalPhoto);
}

// Returning true for a paint event keeps the canvas from painting itself afterwards; other events
// fall through to the base class.
bool PVPhotoPreviewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched == m_canvas) {
        QPainter painter(m_canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!m_image.isNull())
            painter.drawImage(imageRect(), m_image);
        if (m_isCropImage && imagePicker()) {
            const QRect crop = imagePicker()->cropRect();
            QPainterPath veil;
            veil.addRect(QRectF(m_canvas->rect()));
            QPainterPath hole;
            if (imagePicker()->needCircleCrop())
                hole.addEllipse(QRectF(crop));
            else
                hole.addRect(QRectF(crop));
            // The veil is the canvas minus the frame, so the part to be cut stays bright. The same
            // frame rectangle is used by croppedImage.
            painter.fillPath(veil.subtracted(hole), PickerStyle::cropVeil());
            painter.setPen(QPen(PickerStyle::barTitle(), 1));
            painter.drawPath(hole);
        }
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && watched == m_canvas && !m_isCropImage) {
        // A tap on the right half shows the next photo, on the left half the one before.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->position().x() > m_canvas->width() / 2.0)
            showNext();
        else
            showPrevious();
        return true;
    }
    return platform::ViewController::eventFilter(watched, event);
}

// ---- GIF preview

PVGifPhotoPreviewController::PVGifPhotoPreviewController(QObject *parent) : platform::ViewController(parent) {}

PVGifPhotoPreviewController::~PVGifPhotoPreviewController() = default;

void PVGifPhotoPreviewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    platform::setBackgroundColor(view(), PickerStyle::previewBackground());
    m_label = new QLabel(view());
    m_label->setAlignment(Qt::AlignCenter);
    // Kept as a member because Done hands on these same bytes, so the animation is not reduced to
    // a single decoded frame.
    m_data = platform::PhotoLibrary::imageData(m_model.asset);
    // Buffer and movie are children of the label: the movie reads from the buffer while it plays,
    // so both have to outlive this method.
    auto *buffer = new QBuffer(m_label);
    buffer->setData(m_data);
    auto *movie = new QMovie(buffer, QByteArray(), m_label);
    m_label->setMovie(movie);
    movie->start();

    m_bottomBar = makePreviewBar(view());
    auto *picker = qobject_cast<PVImagePickerController *>(navigationController());
    m_doneButton = new QPushButton(picker ? picker->doneBtnTitleStr : QStringLiteral("Done"), m_bottomBar);
    stylePreviewBarButton(m_doneButton, picker ? picker->oKButtonTitleColorNormal : PickerStyle::okButtonNormal());
    // Without data there is nothing to report, so Done stays disabled.
    m_doneButton->setEnabled(!m_data.isEmpty());
    connect(m_doneButton, &QPushButton::clicked, this, &PVGifPhotoPreviewController::doneButtonClick);
    viewDidLayoutSubviews();
}

void PVGifPhotoPreviewController::viewDidLayoutSubviews()
{
    if (!m_label)
        return;
    const QSize size = view()->size();
    m_label->setGeometry(0, kPreviewTopInset, size.width(), size.height() - kPreviewTopInset - kPreviewBarHeight);
    m_bottomBar->setGeometry(0, size.height() - kPreviewBarHeight, size.width(), kPreviewBarHeight);
    m_doneButton->setGeometry(size.width() - 44 - 12, 0, 44, kPreviewBarHeight);
}

// With autoDismiss the GIF is reported once the dismissal has completed; otherwise it is reported
// at once and the picker stays open.
void PVGifPhotoPreviewController::doneButtonClick()
{
    QPointer<PVImagePickerController> picker = qobject_cast<PVImagePickerController *>(navigationController());
    if (!picker)
        return;
    // Copied into locals because the dismissal may destroy this preview before the completion
    // runs; the lambda therefore does not touch this object.
    const QByteArray data = m_data;
    const platform::PhotoAsset asset = m_model.asset;
    if (picker->autoDismiss()) {
        picker->dismissViewController(true, [picker, data, asset] {
            if (picker)
                picker->reportPickedGif(data, asset);
        });
    } else {
        picker->reportPickedGif(data, asset);
    }
}
