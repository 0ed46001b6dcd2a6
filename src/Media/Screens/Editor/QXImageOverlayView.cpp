/*
 * Lets the user pick a sticker from a strip in the bottom bar and move, scale or turn it over the
 * photo. One QXOverlayStickerLogic object, m_sticker, holds the geometry: gestures change it, the
 * area paints from it and layoutSubviewsOfSticker puts the two handles where it says. Choosing an
 * item leads through imageForItem to setOverlayImage, and a pan through hitTest and handlePan to a
 * move or a scale and turn. The area covers the space above the bar until reloadData learns the
 * photo's rectangle from the host.
 */
#include "Media/Screens/Editor/QXImageOverlayView.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Media/Screens/Editor/QXOverlayCollectionViewCell.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ViewUtilities.h"

#include <QPainter>
#include <QResizeEvent>

namespace {

// Also the height of the button row at the foot of the bar; the sticker strip gets what is left
// above it.
constexpr int kQXImageOverlayButtonSide = 44;
constexpr int kQXImageOverlayButtonInset = 10;
constexpr int kQXImageOverlayLogoTop = 20;
constexpr int kQXImageOverlayLogoRight = 15;
constexpr int kQXImageOverlayLogoSide = 36;
constexpr int kQXImageOverlayHandleIcon = 30;
// Stickers are drawn at this many points (at the screen scale) and shown at half of it.
constexpr int kQXImageOverlayStickerPoints = 200;

KRButton *makeBarButton(const QString &title, QWidget *parent)
{
    auto *button = new KRButton(parent);
    button->setTitle(KRLocalizedString(title), KRButton::Normal);
    button->setTitleColor(Palette::color(PaletteRole::Surface), KRButton::Normal);
    button->setTitleColor(Palette::color(PaletteRole::FrostGlow), KRButton::Highlighted);
    return button;
}

KRButton *makeHandle(IconId normal, IconId pressed, QWidget *parent)
{
    auto *button = new KRButton(parent);
    button->setImage(Icons::image(normal, kQXImageOverlayHandleIcon), KRButton::Normal);
    button->setImage(Icons::image(pressed, kQXImageOverlayHandleIcon), KRButton::Highlighted);
    // The size comes from the sticker logic, which also supplies the handle frames used for layout
    // and hit testing, so the button is larger or smaller only if that changes.
    button->resize(int(QXOverlayStickerLogic::kHandleSide), int(QXOverlayStickerLogic::kHandleSide));
    return button;
}

} // namespace

// The area over the photo where the sticker lives: the logo, then the sticker with its frame
// background, turned as a whole. Painted rather than built of child views, so the sticker can
// turn and the editor can draw it at the photo's own resolution.
class QXOverlayStickerArea : public QWidget
{
public:
    QXOverlayStickerArea(const QXOverlayStickerLogic &sticker, QWidget *parent)
        : QWidget(parent)
        , m_sticker(sticker)
        , m_logo(Icons::image(IconId::AppLogo, kQXImageOverlayLogoSide))
    {
    }
    void setStickerImage(const QImage &image)
    {
        m_image = image;
        update();
    }
    void setShowsFrame(bool shows)
    {
        m_showsFrame = shows;
        update();
    }
    // Measured from the right edge in device-independent points: in an area 320 wide, a logo 36
    // wide starts at 320 - 15 - 36 = 269.
    QRectF logoRect() const
    {
        const QSizeF logo = m_logo.deviceIndependentSize();
        return QRectF(width() - kQXImageOverlayLogoRight - logo.width(), kQXImageOverlayLogoTop, logo.width(), logo.height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // Clipped before the sticker's transform is applied, so the clip follows the area's
        // upright edges and not the turned sticker.
        painter.setClipRect(rect());
        painter.drawImage(logoRect(), m_logo);
        if (!m_sticker.isShown())
            return;
        // Combined with the painter's current transform instead of replacing it. From here on,
        // drawing is in the sticker's own coordinates, with its corner at 0, 0.
        painter.setTransform(m_sticker.transform(), true);
        const QRectF bounds(QPointF(0, 0), m_sticker.size());
        if (m_showsFrame) {
            painter.fillRect(bounds, Palette::color(PaletteRole::FrostTrace));
            QPen rim(Palette::color(PaletteRole::FrostStrong), 1, Qt::DashLine);
            // A cosmetic pen keeps its width whatever transform is in force.
            rim.setCosmetic(true);
            painter.setPen(rim);
            painter.drawRect(bounds);
        }
        if (!m_image.isNull()) {
            // Fits the image inside the sticker's bounds and centres it: a 200 by 100 image in 100
            // by 100 bounds is drawn 100 by 50, starting 25 down.
            QSizeF drawn = m_image.deviceIndependentSize();
            drawn.scale(bounds.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(QPointF((bounds.width() - drawn.width()) / 2, (bounds.height() - drawn.height()) / 2), drawn),
                              m_image);
        }
    }

private:
    // A reference to the overlay's own sticker, so a change there shows at the next paint, but
    // something must call update() to bring that about.
    const QXOverlayStickerLogic &m_sticker;
    QImage m_logo;
    QImage m_image;
    bool m_showsFrame = true;
};

QXImageOverlayView::QXImageOverlayView(QWidget *parent)
    : QXBaseOverlayView(parent)
{
    setupViews();
}

QXImageOverlayView::~QXImageOverlayView()
{
    // The collection view is a descendant widget, deleted only later by the QWidget destructor.
    // Clearing both links keeps it from calling into an overlay already partly destroyed.
    if (m_imageCollectionView) {
        m_imageCollectionView->setDataSource(nullptr);
        m_imageCollectionView->setCollectionDelegate(nullptr);
    }
}

void QXImageOverlayView::setupViews()
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);

    m_bottomBarView = new QWidget(this);
    platform::setBackgroundColor(m_bottomBarView, Palette::color(PaletteRole::Black));
    m_backButton = makeBarButton(QStringLiteral("取消"), m_bottomBarView);
    connect(m_backButton, &QAbstractButton::clicked, this, [this] { backButtonDidPressed(); });
    m_doneButton = makeBarButton(QStringLiteral("确定"), m_bottomBarView);
    connect(m_doneButton, &QAbstractButton::clicked, this, [this] { doneButtonDidPressed(); });
    platform::CollectionViewFlowLayout layout;
    layout.scrollDirection = platform::CollectionViewFlowLayout::ScrollDirection::Horizontal;
    layout.itemSize = QSizeF(kCellSide, kCellSide);
    layout.minimumInteritemSpacing = 5;
    m_imageCollectionView = new platform::CollectionView(layout, m_bottomBarView);
    platform::setBackgroundColor(m_imageCollectionView, Palette::color(PaletteRole::Black));
    m_imageCollectionView->registerClass(QXOverlayCollectionViewCell::kReuseIdentifier,
                                         [] { return new QXOverlayCollectionViewCell; });
    m_imageCollectionView->setDataSource(this);
    m_imageCollectionView->setCollectionDelegate(this);

    m_editView = new QXOverlayStickerArea(m_sticker, this);
    m_cancelButton = makeHandle(IconId::OverlayCancel, IconId::OverlayCancelPressed, m_editView);
    connect(m_cancelButton, &QAbstractButton::clicked, this, [this] { cancelButtonDidPressed(); });
    // Only a target for the pan: scaling and turning are the gesture's.
    m_dragButton = makeHandle(IconId::OverlayDrag, IconId::OverlayDragPressed, m_editView);

    // Comes after the area and both handles are made, since it uses all three.
    setOverlayImage(m_overlayImage);

    m_pan = new platform::PanGestureRecognizer(m_editView);
    // By the time a pan is recognised the finger has already moved, so the pending translation is
    // taken off to find where it went down: at 120, 80 after moving 10, 0, the start is 110, 80.
    // The area's corner is added because hitTest expects the overlay's coordinates.
    m_pan->setShouldBegin([this](platform::GestureRecognizer &gesture) {
        auto &pan = static_cast<platform::PanGestureRecognizer &>(gesture);
        const QPointF start = pan.locationInView(m_editView) - pan.pendingTranslation();
        return hitTest(start + m_editView->geometry().topLeft()) != nullptr;
    });
    // The translation adds up until it is reset. Without the reset, two steps of 5 would move the
    // sticker by 5 and then 10. Scaling and turning use the finger's position, so they need none.
    m_pan->setAction([this](platform::GestureRecognizer &gesture) {
        auto &pan = static_cast<platform::PanGestureRecognizer &>(gesture);
        handlePan(int(pan.state()), pan.locationInView(m_editView), pan.translationInView());
        // Each change moves by its own increment.
        if (pan.state() == platform::GestureRecognizer::State::Changed && m_moveAction == QXOverlayStickerLogic::Move)
            pan.setTranslation(QPointF(0, 0));
    });
}

// The area's class is defined only here, so callers get it as a plain QWidget.
QWidget *QXImageOverlayView::editView() const
{
    return m_editView;
}

void QXImageOverlayView::resizeEvent(QResizeEvent *event)
{
    QXBaseOverlayView::resizeEvent(event);
    layoutBar();
}

void QXImageOverlayView::layoutBar()
{
    const int w = width(), h = height();
    const int bar = int(kBarHeight);
    m_bottomBarView->setGeometry(0, h - bar, w, bar);
    const int side = kQXImageOverlayButtonSide;
    m_backButton->setGeometry(kQXImageOverlayButtonInset, bar - side, side, side);
    m_doneButton->setGeometry(w - kQXImageOverlayButtonInset - side, bar - side, side, side);
    m_imageCollectionView->setGeometry(0, 0, w, bar - side);
    // Until the photo's rectangle is known the area covers all above the bar; after, it keeps
    // its distances to the four edges, as edge constraints do.
    QRectF area(0, 0, w, qMax(0, h - bar));
    if (m_fitted)
        area = QRectF(0, 0, w, h).marginsRemoved(m_editInsets);
    m_editView->setGeometry(area.toRect());
    layoutSubviewsOfSticker();
}

// Must follow each change to m_sticker. With the sticker hidden it returns before the repaint, so
// a caller that hides the sticker has to ask for one itself.
void QXImageOverlayView::layoutSubviewsOfSticker()
{
    const bool shown = m_sticker.isShown();
    m_cancelButton->setVisible(shown);
    m_dragButton->setVisible(shown);
    if (!shown)
        return;
    m_cancelButton->setGeometry(m_sticker.cancelHandleFrame().toRect());
    m_dragButton->setGeometry(m_sticker.dragHandleFrame().toRect());
    m_editView->update();
}

void QXImageOverlayView::reloadData()
{
    // With no host, or a host without an answer, the area stays as it was.
    QXOverlayViewDelegate *host = delegate();
    const std::optional<QRectF> rect = host ? host->editRectForOverlayView(this) : std::nullopt;
    if (!rect)
        return;
    // Kept as distances to the edges so that later resizes can reuse them. In a 400 by 800
    // overlay, a photo at 0, 100 sized 400 by 500 gives 100 above and 200 below; at a height of
    // 900 the area becomes 600 high.
    m_editInsets = QMarginsF(rect->left(), rect->top(), width() - rect->right(), height() - rect->bottom());
    m_fitted = true;
    layoutBar();
}

// The host renders the overlay's children, so handles left visible would end up in the picture.
// Each call needs a matching endSnapshotImage to bring the frame and handles back.
void QXImageOverlayView::prepareSnapshotImage()
{
    m_cancelButton->hide();
    m_dragButton->hide();
    m_editView->setShowsFrame(false);
}

void QXImageOverlayView::endSnapshotImage()
{
    m_editView->setShowsFrame(true);
    // Goes through the layout instead of showing the handles directly, so they stay hidden when
    // there is no sticker.
    layoutSubviewsOfSticker();
}

// A null image removes the sticker; any other is shown anew, given its device-independent size and
// the area's present bounds.
void QXImageOverlayView::setOverlayImage(const QImage &image)
{
    m_overlayImage = image;
    if (image.isNull()) {
        m_sticker.hide();
    } else {
        m_sticker.show(image.deviceIndependentSize(), QRectF(m_editView->rect()));
    }
    m_editView->setStickerImage(image);
    layoutSubviewsOfSticker();
}

QStringList QXImageOverlayView::maskImages()
{
    // An empty list also counts as read, so the list is read again only after setMaskListPath
    // drops it.
    if (!m_maskImages)
        m_maskImages = QXOverlayStickerLogic::readMaskList(m_maskListPath);
    return m_maskImages.value_or(QStringList());
}

void QXImageOverlayView::setMaskListPath(const QString &path)
{
    m_maskListPath = path;
    // Dropped before the reload, which would otherwise count the old names. The sticker on show is
    // left alone.
    m_maskImages.reset();
    m_imageCollectionView->reloadData();
}

// An unknown name gives a null image, and choosing such an item takes the sticker away.
QImage QXImageOverlayView::stickerImageNamed(const QString &name)
{
    bool known = false;
    const IconId id = Icons::idForName(name, &known);
    return known ? Icons::image(id, kQXImageOverlayStickerPoints) : QImage();
}

QImage QXImageOverlayView::imageForItem(int item)
{
    const QStringList names = maskImages();
    // Item 0 stands for no sticker, so names are shifted by one: with three names, item 1 is the
    // first, item 3 the last, and 0 or 4 gives a null image.
    if (item < 1 || item > names.size())
        return {};
    return stickerImageNamed(names.at(item - 1));
}

void QXImageOverlayView::backButtonDidPressed()
{
    if (QXOverlayViewDelegate *host = delegate())
        host->overlayViewBackButtonDidPressed(this, m_backButton);
}

void QXImageOverlayView::doneButtonDidPressed()
{
    if (QXOverlayViewDelegate *host = delegate())
        host->overlayViewDoneButtonDidPressed(this, m_doneButton);
}

void QXImageOverlayView::cancelButtonDidPressed()
{
    // The chosen image stays; only the sticker goes out of view.
    m_sticker.hide();
    layoutSubviewsOfSticker();
    // Needed because layoutSubviewsOfSticker stops early for a hidden sticker, which would leave
    // the old one painted.
    m_editView->update();
}

void QXImageOverlayView::translateOverlayViewByPoint(const QPointF &offset)
{
    m_sticker.translate(offset);
    layoutSubviewsOfSticker();
}

// Takes the finger's position in the area, not a distance moved, along with the image's own size.
void QXImageOverlayView::scaleRotateOverlayViewByPoint(const QPointF &finger)
{
    m_sticker.scaleRotate(finger, m_overlayImage.isNull() ? QSizeF() : m_overlayImage.deviceIndependentSize());
    layoutSubviewsOfSticker();
}

void QXImageOverlayView::handlePan(int state, const QPointF &finger, const QPointF &translation)
{
    using State = platform::GestureRecognizer::State;
    switch (State(state)) {
    case State::Began:
        // The action is chosen once, from where the finger is at the start, and holds for the
        // whole gesture even if the finger later leaves the sticker or handle.
        m_moveAction = m_sticker.actionForGestureAt(finger, m_moveAction);
        break;
    case State::Changed:
        if (m_moveAction == QXOverlayStickerLogic::ScaleRotate)
            scaleRotateOverlayViewByPoint(finger);
        else if (m_moveAction == QXOverlayStickerLogic::Move)
            translateOverlayViewByPoint(translation);
        break;
    default:
        // Any state but Began and Changed clears the action, so a finished pan cannot carry over
        // into the next.
        m_moveAction = QXOverlayStickerLogic::None;
        break;
    }
}

// Takes a point in the overlay's coordinates. The bar is tested first and wins where the sticker
// overlaps it; a null answer keeps the pan from starting.
QWidget *QXImageOverlayView::hitTest(const QPointF &point) const
{
    if (m_bottomBarView->geometry().contains(point.toPoint())) {
        QWidget *child = m_bottomBarView->childAt(m_bottomBarView->mapFromParent(point.toPoint()));
        return child ? child : m_bottomBarView.data();
    }
    if (!m_sticker.isShown())
        return nullptr;
    const QPointF inArea = point - m_editView->geometry().topLeft();
    if (m_sticker.frame().contains(inArea) || m_sticker.dragHandleFrame().contains(inArea)) {
        // Looks for a handle under the point first, since handles are children of the area and may
        // lie over the sticker's frame.
        QWidget *child = m_editView->childAt(inArea.toPoint());
        return child ? child : m_editView.data();
    }
    if (m_sticker.cancelHandleFrame().contains(inArea))
        return m_cancelButton;
    return nullptr;
}

int QXImageOverlayView::numberOfItemsInSection(platform::CollectionView *, int)
{
    // One more than the names, for item 0, which clears the sticker.
    return int(maskImages().size()) + 1;
}

platform::CollectionViewCell *QXImageOverlayView::cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                         const platform::IndexPath &indexPath)
{
    // The cast holds because the factory registered under this identifier makes only this cell
    // type.
    auto *cell = static_cast<QXOverlayCollectionViewCell *>(
        collectionView->dequeueReusableCellWithReuseIdentifier(QXOverlayCollectionViewCell::kReuseIdentifier, indexPath));
    if (indexPath.row <= maskImages().size())
        cell->setOverlayImage(imageForItem(indexPath.row));
    return cell;
}

void QXImageOverlayView::didSelectItemAtIndexPath(platform::CollectionView *, const platform::IndexPath &indexPath)
{
    // Row 0 passes a null image, which hides the current sticker.
    if (indexPath.row <= maskImages().size())
        setOverlayImage(imageForItem(indexPath.row));
}
