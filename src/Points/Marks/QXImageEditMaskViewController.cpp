/*
 * Shows a photo on a canvas, collects drags as strokes or lays a text band along the foot, and
 * renders the result at the photo's own pixel size. The canvas holds just the drag in progress, in
 * widget coordinates; on release it maps the points through photoRectIn() and passes them to
 * addStroke(), which keeps photo coordinates. Both the repaint and finishEditing() take the
 * picture from editedImage(), so what is shown and what is handed over come from the same drawing
 * code.
 */
#include "Points/Marks/QXImageEditMaskViewController.h"

#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

// Shows the photo with what is drawn so far and turns drags into strokes.
class ImageEditCanvas : public QWidget
{
public:
    ImageEditCanvas(QXImageEditMaskViewController *owner, QWidget *parent)
        : QWidget(parent)
        , m_owner(owner)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        const QRectF photo = m_owner->photoRectIn(size());
        painter.drawImage(photo, m_owner->editedImage());
        // The drag under way is not among the owner's strokes yet, so it is drawn here in widget
        // pixels with a fixed pen. After release a doodle stroke comes back through editedImage(),
        // with a width that follows the photo's size.
        if (m_current.size() > 1) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Palette::color(PaletteRole::DangerMark), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPolyline(m_current);
        }
    }
    void mousePressEvent(QMouseEvent *event) override { m_current = QPolygonF{event->position()}; }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        m_current << event->position();
        update();
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (m_owner->maskOption() == QXImageEditMaskViewController::Doodle && m_current.size() > 1) {
            const QRectF photo = m_owner->photoRectIn(size());
            // Turns widget pixels into photo pixels. A photo 4000 wide shown 400 wide gives 10, so
            // a point 20 to the right of the photo's left edge is stored at x = 200. One factor
            // serves both axes because photoRectIn() keeps the aspect ratio; 1.0 avoids a division
            // by zero when the rectangle is empty.
            const double scale = photo.width() > 0 ? m_owner->image().width() / photo.width() : 1.0;
            QPolygonF inPhoto;
            for (const QPointF &p : m_current)
                inPhoto << (p - photo.topLeft()) * scale;
            m_owner->addStroke(inPhoto);
        }
        m_current.clear();
        update();
    }

private:
    QXImageEditMaskViewController *m_owner;
    QPolygonF m_current;
};

QXImageEditMaskViewController::QXImageEditMaskViewController(const QImage &image, int maskOption, QObject *parent)
    : KorvaViewController(parent)
    , m_image(image)
    , m_maskOption(maskOption)
{
}

void QXImageEditMaskViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(KRLocalizedString(m_maskOption == Doodle ? QStringLiteral("涂鸦") : QStringLiteral("水印")));
    platform::setBackgroundColor(view(), Qt::black);
    m_canvas = new ImageEditCanvas(this, view());
    m_canvas->setGeometry(view()->rect());
    m_canvas->show();
    // The button handlers are owned by the navigation item, so they hold a guarded pointer and do
    // nothing once the editor is gone.
    QPointer<QXImageEditMaskViewController> self(this);
    auto *done = new platform::BarButtonItem(KRLocalizedString(QStringLiteral("完成")), platform::BarButtonItem::Style::Plain,
                                             [self](platform::BarButtonItem *) {
                                                 if (self)
                                                     self->finishEditing();
                                             },
                                             navigationItem());
    if (m_maskOption == Doodle) {
        auto *undo = new platform::BarButtonItem(KRLocalizedString(QStringLiteral("撤销")), platform::BarButtonItem::Style::Plain,
                                                 [self](platform::BarButtonItem *) {
                                                     if (self)
                                                         self->undoStroke();
                                                 },
                                                 navigationItem());
        navigationItem()->setRightBarButtonItems({done, undo});
    } else {
        navigationItem()->setRightBarButtonItem(done);
    }
}

void QXImageEditMaskViewController::viewWillAppear(bool animated)
{
    KorvaViewController::viewWillAppear(animated);
    // Its "完成" lives on the navigation bar, which the photo screen under it hides.
    if (navigationController())
        navigationController()->setNavigationBarHidden(false, animated);
}

void QXImageEditMaskViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    if (m_canvas)
        m_canvas->setGeometry(view()->rect());
}

QRectF QXImageEditMaskViewController::photoRectIn(const QSizeF &canvas) const
{
    if (m_image.isNull() || canvas.isEmpty())
        return {};
    // Fits the photo and centres it: 4000 x 3000 on a 400 x 800 canvas becomes 400 x 300 at y =
    // (800 - 300) / 2 = 250. Painting and the stroke conversion must both use this rectangle, or
    // lines would land beside the finger.
    QSizeF fitted = QSizeF(m_image.size()).scaled(canvas, Qt::KeepAspectRatio);
    return QRectF(QPointF((canvas.width() - fitted.width()) / 2, (canvas.height() - fitted.height()) / 2), fitted);
}

void QXImageEditMaskViewController::addStroke(const QPolygonF &stroke)
{
    if (stroke.size() < 2)
        return;
    m_strokes.append(stroke);
    if (m_canvas)
        m_canvas->update();
}

void QXImageEditMaskViewController::undoStroke()
{
    if (!m_strokes.isEmpty())
        m_strokes.removeLast();
    if (m_canvas)
        m_canvas->update();
}

QImage QXImageEditMaskViewController::editedImage() const
{
    if (m_image.isNull())
        return {};
    // Drawing goes into a copy and m_image is never painted on, which is why undoStroke() only has
    // to drop the last stroke and repaint.
    QImage result = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_maskOption == Doodle) {
        // A photo 4000 pixels wide gets a line of 4000 * 12 / 1000 = 48. One 400 wide would get
        // 4.8 and is raised to 6, so that the line stays visible.
        const double width = qMax(6.0, m_image.width() * kStrokeWidth / 1000.0);
        painter.setPen(QPen(Palette::color(PaletteRole::DangerMark), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const QPolygonF &stroke : m_strokes)
            painter.drawPolyline(stroke);
    } else if (m_maskOption == TrackWatermark) {
        // A dark band along the foot with the mark's name, time and position.
        const double band = qMax(24.0, m_image.height() * 0.12);
        // The band takes 12% of the height but at least 24 pixels: a photo 3000 high gets 360,
        // from y = 2640 down to 3000.
        const QRectF foot(0, m_image.height() - band, m_image.width(), band);
        painter.fillRect(foot, Palette::color(PaletteRole::Shade));
        QStringList lines;
        // Without a track point the band is still drawn, but empty. An empty name or an invalid
        // time is left out; the position is written in any case.
        if (m_trackPoint) {
            if (!m_trackPoint->name().isEmpty())
                lines << m_trackPoint->name();
            QStringList detail;
            if (m_trackPoint->createTime().isValid())
                detail << QLocale::c().toString(m_trackPoint->createTime().toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm"));
            detail << QStringLiteral("%1, %2").arg(m_trackPoint->latitude(), 0, 'f', 5).arg(m_trackPoint->longitude(), 0, 'f', 5);
            lines << detail.join(QStringLiteral("  "));
        }
        QFont font;
        // The size follows the band so that two lines fit: 360 / 3.2 gives 112 pixels. The
        // smallest band, 24, would give 7 and is raised to 10.
        font.setPixelSize(int(qMax(10.0, band / 3.2)));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(foot.adjusted(band / 4, 0, -band / 4, 0), Qt::AlignLeft | Qt::AlignVCenter, lines.join(QLatin1Char('\n')));
    }
    // The painter has to let go of the image before the image is converted and returned.
    painter.end();
    return result.convertToFormat(QImage::Format_RGB32);
}

void QXImageEditMaskViewController::finishEditing()
{
    // The picture and the completion are copied to locals before leave(), because leaving may
    // release this editor; nothing after that call touches a member. The completion therefore runs
    // once the editor has begun to close, and a null photo closes it without a call.
    const QImage edited = editedImage();
    std::function<void(const QImage &)> completion = m_completion;
    leave();
    if (completion && !edited.isNull())
        completion(edited);
}

void QXImageEditMaskViewController::leave()
{
    platform::NavigationController *navigation = navigationController();
    // Pops only when this screen is on top with another one beneath it, since a root cannot be
    // popped. Otherwise a presented editor is dismissed.
    if (navigation && navigation->topViewController() == this && navigation->viewControllers().size() > 1)
        navigation->popViewController(true);
    else if (presentingViewController())
        dismissViewController(true);
}
