/*
 * Shows the back camera's picture and looks for a QR code in its frames, or in a picture chosen
 * from the album, and hands over one result. Frames are read on a background queue and the outcome
 * returns to the main thread, where the flags are changed. Both sources end in deliver(), which
 * lets the first code through and shuts out the rest. The camera runs from just before the screen
 * appears until it has gone, so another screen on top pauses it.
 */
#include "Toolbox/Screens/QR/QRCodeScanViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Media/MediaRoutes.h"
#include "Toolbox/Logic/QR/QRCodeReader.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace {

using platform::keytext::text;

constexpr int kScanSide = 240;
constexpr int kCornerLength = 18;
constexpr int kCornerWidth = 3;
constexpr int kHintGap = 16;

// The dimmed picture around a clear square with the brand's corners, where the code goes.
class ScanFrameView : public QWidget
{
public:
    explicit ScanFrameView(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    // The square is a guide for the eye; scanFrame reads the whole frame. It sits 40 above the
    // middle: in a view of 390 by 844 it starts at 75, 262 and ends at 315, 502, which puts the
    // hint at 518. Layout and painting both ask here, so they agree.
    QRectF window() const
    {
        return QRectF((width() - kScanSide) / 2.0, (height() - kScanSide) / 2.0 - 40, kScanSide, kScanSide);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QPainterPath dim;
        dim.addRect(QRectF(rect()));
        const QRectF w = window();
        QPainterPath hole;
        hole.addRect(w);
        painter.fillPath(dim.subtracted(hole), Palette::color(PaletteRole::DimmingStrong));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::color(PaletteRole::Brand));
        const double l = kCornerLength;
        const double t = kCornerWidth;
        for (const QPointF &corner : {w.topLeft(), w.topRight(), w.bottomLeft(), w.bottomRight()}) {
            // The signs point each bar inwards from its corner. At a right corner with x 315 the
            // width is -18, and normalized() turns that into a bar from 297 to 315. Exact
            // comparison works because the corners are built from the same edges.
            const double sx = corner.x() == w.left() ? 1 : -1;
            const double sy = corner.y() == w.top() ? 1 : -1;
            painter.drawRect(QRectF(corner, QSizeF(sx * l, sy * t)).normalized());
            painter.drawRect(QRectF(corner, QSizeF(sx * t, sy * l)).normalized());
        }
    }
};

} // namespace

QRCodeScanViewController::QRCodeScanViewController(QObject *parent) : KorvaViewController(parent)
{
    setTitle(text("扫一扫"));
}

QRCodeScanViewController::~QRCodeScanViewController()
{
    // Covers a controller deleted without having been told that it disappeared.
    if (m_capture)
        m_capture->stopRunning();
}

void QRCodeScanViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    QWidget *root = view();
    platform::setBackgroundColor(root, Palette::color(PaletteRole::Black));

    m_previewView = new platform::ImageView(root);
    m_previewView->setObjectName(QStringLiteral("previewView"));
    m_previewView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);

    m_scanFrameView = new ScanFrameView(root);
    m_scanFrameView->setObjectName(QStringLiteral("scanFrameView"));

    m_hintLabel = new QLabel(text("将二维码放入框内，即可自动扫描"), root);
    m_hintLabel->setObjectName(QStringLiteral("hintLabel"));
    m_hintLabel->setAlignment(Qt::AlignCenter);
    QFont font = m_hintLabel->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Detail));
    m_hintLabel->setFont(font);
    QPalette colours = m_hintLabel->palette();
    colours.setColor(QPalette::WindowText, Palette::color(PaletteRole::OnBrand));
    m_hintLabel->setPalette(colours);

    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("相册"), platform::BarButtonItem::Style::Plain, [this](platform::BarButtonItem *) { pickFromAlbum(); }, this));
    viewDidLayoutSubviews();
}

void QRCodeScanViewController::viewDidLayoutSubviews()
{
    // Layout can be asked for before viewDidLoad has made the views.
    if (!m_previewView)
        return;
    const QRect bounds = view()->rect();
    m_previewView->setGeometry(bounds);
    m_scanFrameView->setGeometry(bounds);
    // The cast holds because viewDidLoad puts nothing but a ScanFrameView in this member.
    const QRectF window = static_cast<ScanFrameView *>(m_scanFrameView.data())->window();
    m_hintLabel->setGeometry(0, int(window.bottom()) + kHintGap, bounds.width(), 20);
}

void QRCodeScanViewController::viewWillAppear(bool animated)
{
    KorvaViewController::viewWillAppear(animated);
    // Coming back from the album without a result starts the camera again; after a delivered code
    // it stays off.
    if (!m_done)
        startCamera();
}

void QRCodeScanViewController::viewDidDisappear(bool animated)
{
    KorvaViewController::viewDidDisappear(animated);
    // The capture is stopped but kept, so the next appearance restarts it without opening the
    // camera again.
    if (m_capture)
        m_capture->stopRunning();
}

void QRCodeScanViewController::startCamera()
{
    if (!m_capture) {
        m_capture = platform::CameraCapture::create(false);
        if (!m_capture || !m_capture->open(platform::CameraPosition::Back)) {
            // Dropped after a failure, so the next appearance tries to open the camera afresh
            // instead of running one that never opened.
            m_capture.reset();
            ViewControllerProgress::showMessageWithStatus(this, text("无法打开相机"), MessageStatus::Failed);
            return;
        }
        // Connected once, when the capture is made. Outside this branch each return to the screen
        // would add a connection, and every frame would be handled several times.
        connect(m_capture.get(), &platform::CameraCapture::frameChanged, this, &QRCodeScanViewController::scanFrame);
    }
    m_capture->startRunning();
}

void QRCodeScanViewController::scanFrame(const QImage &frame)
{
    if (m_previewView)
        m_previewView->setImage(frame);
    // One frame read at a time; the frames that come meanwhile are only shown.
    if (m_done || m_reading || frame.isNull())
        return;
    // Raised before the work is queued and lowered on the main thread when it is done; otherwise
    // frames would pile up faster than they are read.
    m_reading = true;
    QPointer<QRCodeScanViewController> self(this);
    // The frame is captured by value, so the reader keeps its pixels whatever the camera does
    // next. The controller is tested only back on the main thread.
    platform::Dispatch::async(platform::QueuePriority::Default, [self, frame] {
        const QStringList codes = QRCodeReader::readCodes(frame);
        platform::Dispatch::asyncOnMain([self, codes] {
            if (!self)
                return;
            self->m_reading = false;
            // A frame without a code just waits for the next one; of several codes the first is
            // taken.
            if (!codes.isEmpty())
                self->deliver(codes.constFirst());
        });
    });
}

void QRCodeScanViewController::pickFromAlbum()
{
    MediaRoutes::ImagePickRequest request;
    request.countLimit = 1;
    QPointer<QRCodeScanViewController> self(this);
    MediaRoutes::shared().pickImages(this, request, [self](const QStringList &files) {
        if (self && !files.isEmpty())
            self->readPickedImage(files.constFirst());
        // All picked files are removed, even if the screen has gone or a code was already
        // delivered. This must come after the reading above, which finishes before it returns.
        for (const QString &file : files)
            QFile::remove(file);
    });
}

void QRCodeScanViewController::readPickedImage(const QString &path)
{
    if (m_done)
        return;
    QImageReader reader(path);
    // Turns the picture as its stored orientation asks, so a photo taken sideways is read upright.
    reader.setAutoTransform(true);
    const QStringList codes = QRCodeReader::readCodes(reader.read());
    if (codes.isEmpty()) {
        ViewControllerProgress::showMessageWithStatus(this, text("未发现二维码"), MessageStatus::Failed);
        return;
    }
    deliver(codes.constFirst());
}

void QRCodeScanViewController::deliver(const QString &code)
{
    // A background read may finish after an album picture has already given a code; its result is
    // dropped here.
    if (m_done)
        return;
    m_done = true;
    if (m_capture)
        m_capture->stopRunning();
    // The screen leaves first, so that what the code opens is pushed where the scan began.
    ResultHandler handler = m_resultHandler;
    // The handler was copied to a local first because the pop may delete this controller, so no
    // member is used after it. If another screen is on top nothing is popped, and the handler
    // still gets the code.
    if (platform::NavigationController *navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->popViewController(false);
    if (handler)
        handler(code);
}
