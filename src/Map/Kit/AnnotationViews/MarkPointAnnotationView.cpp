#include "Map/Kit/AnnotationViews/MarkPointAnnotationView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/Palette.h"
#include "Map/Screens/ToolItems/MapItemButton.h"

#include <QCache>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QTransform>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The button shows the view's images, which are not among the named item pictures.
class ImageButton : public MapItemButton
{
public:
    using MapItemButton::MapItemButton;
    QHash<unsigned, QImage> images;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QImage image = images.value(Normal);
        if (isDown() && images.contains(Highlighted))
            image = images.value(Highlighted);
        else if (isSelected() && images.contains(Selected))
            image = images.value(Selected);
        if (image.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Maps draw hundreds of marks a frame, each picture scaled alike: it is scaled once and
        // copied, which gives the very pixels scaling it here would. Through a scaled painter
        // it is scaled here.
        const qreal dpr = p.device()->devicePixelRatio();
        const QTransform t = p.deviceTransform();
        if (t.type() <= QTransform::TxScale && t.m11() == dpr && t.m22() == dpr && t.dx() == std::floor(t.dx())
            && t.dy() == std::floor(t.dy())) {
            p.drawImage(QPointF(0, 0), fitted(image, size(), dpr));
            return;
        }
        p.drawImage(rect(), image);
    }

private:
    static QImage fitted(const QImage &image, const QSize &size, qreal dpr)
    {
        // Main thread only. Bounded by bytes, the least recently drawn going first: a map of
        // many kinds of mark keeps those on screen.
        static QCache<std::pair<qint64, quint64>, QImage> made(kMadeBytes);
        const std::pair<qint64, quint64> key{image.cacheKey(), quint64(quint16(size.width()))
                                                                   | quint64(quint16(size.height())) << 16
                                                                   | quint64(qRound(dpr * 1000)) << 32};
        if (const QImage *known = made.object(key))
            return *known;
        QImage picture(QSize(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr))),
                       QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(dpr);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRect(QPoint(0, 0), size), image);
        }
        made.insert(key, new QImage(picture), qsizetype(picture.sizeInBytes()));
        return picture;
    }

    static constexpr qsizetype kMadeBytes = 8 * 1024 * 1024;
};

// The bubble: a dark rounded card with a pointer at its bottom, the image drawn aspect-fit and
// the title beside it, its font shrinking to 0.8 and then cut in the middle.
class TitleBubble : public QLabel
{
public:
    using QLabel::QLabel;
    QImage image;
    QColor color = Qt::white;
    QRectF content;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF card(0, 0, width(), height() - 5);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::color(PaletteRole::ShadeMedium));
        p.drawRoundedRect(card, 5, 5);
        const double cx = width() / 2.0;
        p.drawPolygon(QPolygonF{QPointF(cx - 5, card.bottom()), QPointF(cx + 5, card.bottom()), QPointF(cx, height())});
        QRectF room = content;
        if (!image.isNull()) {
            QSizeF size = image.size() / image.devicePixelRatio();
            size.scale(text().isEmpty() ? room.size() : QSizeF(room.height(), room.height()), Qt::KeepAspectRatio);
            const QRectF at(text().isEmpty() ? room.center().x() - size.width() / 2 : room.left(),
                            room.center().y() - size.height() / 2, size.width(), size.height());
            p.drawImage(at, image);
            room.setLeft(at.right() + (text().isEmpty() ? 0 : 2));
        }
        if (text().isEmpty())
            return;
        QFont f = font();
        // The kit sets fonts in pixels; a font without a point size keeps its unit.
        const bool inPixels = f.pointSizeF() <= 0;
        const double full = inPixels ? f.pixelSize() : f.pointSizeF();
        for (double scale = 1.0; scale >= 0.8 - 1e-9; scale -= 0.05) {
            if (inPixels)
                f.setPixelSize(std::max(1, int(std::lround(full * scale))));
            else
                f.setPointSizeF(full * scale);
            if (QFontMetricsF(f).horizontalAdvance(text()) <= room.width())
                break;
        }
        p.setFont(f);
        p.setPen(color);
        const QString shown = QFontMetricsF(f).elidedText(text(), Qt::ElideMiddle, room.width());
        p.drawText(room, Qt::AlignCenter, shown);
    }
};

} // namespace

MarkPointAnnotationView::MarkPointAnnotationView(const platform::AnnotationPtr &annotation,
                                                 const QString &reuseIdentifier, QWidget *parent)
    : platform::AnnotationView(annotation, reuseIdentifier, parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_button = new ImageButton(this);
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action(this);
    });
    m_bubble = new TitleBubble(this);
    m_bubble->installEventFilter(this); // a tap on the title counts as one on the pin
    m_bubble->setFont(TextSizing::systemFontOfSize(kBubbleFontSize));
    relayout();
}

MarkPointAnnotationView::~MarkPointAnnotationView() = default;

QAbstractButton *MarkPointAnnotationView::imageButton() const
{
    return m_button;
}

void MarkPointAnnotationView::setAnnotation(const platform::AnnotationPtr &annotation)
{
    platform::AnnotationView::setAnnotation(annotation);
    relayout();
}

void MarkPointAnnotationView::prepareForReuse()
{
    platform::AnnotationView::prepareForReuse();
    reset();
}

void MarkPointAnnotationView::reset()
{
    m_images.clear();
    static_cast<ImageButton *>(m_button)->images.clear();
    m_titles.clear();
    m_titleColors.clear();
    m_titleImages.clear();
    m_maxTitleSize = kDefaultMaxTitleBubbleSize;
    m_minTitleSize = kDefaultMinTitleBubbleSize;
    m_action = {};
    m_bubbleHidden = false;
    relayout();
}

void MarkPointAnnotationView::setImage(const QImage &image, unsigned state)
{
    if (image.isNull())
        m_images.remove(state);
    else
        m_images.insert(state, image);
    static_cast<ImageButton *>(m_button)->images = m_images;
    m_button->update();
}

QImage MarkPointAnnotationView::imageForState(unsigned state) const
{
    return m_images.value(state);
}

void MarkPointAnnotationView::setTitle(const QString &title, unsigned state)
{
    m_titles.insert(state, title);
    relayout();
}

QString MarkPointAnnotationView::titleForState(unsigned state) const
{
    if (m_titles.contains(state))
        return m_titles.value(state);
    if (state == Normal && annotation())
        return annotation()->title();
    return {};
}

void MarkPointAnnotationView::setTitleColor(const QColor &color, unsigned state)
{
    m_titleColors.insert(state, color);
    relayout();
}

QColor MarkPointAnnotationView::titleColorForState(unsigned state) const
{
    return m_titleColors.value(state, state == Normal ? QColor(Qt::white) : QColor());
}

void MarkPointAnnotationView::setTitleImage(const QImage &image, unsigned state)
{
    if (image.isNull())
        m_titleImages.remove(state);
    else
        m_titleImages.insert(state, image);
    relayout();
}

QImage MarkPointAnnotationView::titleImageForState(unsigned state) const
{
    return m_titleImages.value(state);
}

void MarkPointAnnotationView::setTarget(std::function<void(MarkPointAnnotationView *)> action)
{
    m_action = std::move(action);
}

void MarkPointAnnotationView::setTitleBubbleHidden(bool hidden)
{
    if (m_bubbleHidden == hidden)
        return;
    m_bubbleHidden = hidden;
    relayout();
}

QRectF MarkPointAnnotationView::imageFrame() const
{
    return QRectF((width() - m_pinSize.width()) / 2.0, height() - m_pinSize.height(), m_pinSize.width(),
                  m_pinSize.height());
}

void MarkPointAnnotationView::layoutSubviews()
{
    // A hidden view gets its resize events only when shown, so a size the owner set since
    // the last layout is read here rather than waited for.
    if (!m_ownSize.isEmpty() && size() != m_ownSize && !size().isEmpty())
        m_pinSize = size();
    const QString title = titleForState(Normal);
    const QImage titleImage = titleImageForState(Normal);
    const bool showBubble = !m_bubbleHidden && (!title.isEmpty() || !titleImage.isNull());
    auto *bubble = static_cast<TitleBubble *>(m_bubble);
    bubble->setText(title);
    bubble->image = titleImage;
    bubble->color = titleColorForState(Normal).isValid() ? titleColorForState(Normal) : QColor(Qt::white);
    m_bubble->setVisible(showBubble);
    QSizeF bubbleSize(0, 0);
    if (showBubble) {
        // The content's own size, held between the bounds; the bottom margin comes off the height.
        QSizeF fit = title.isEmpty() ? QSizeF(0, 0) : TextSizing::adaptiveLabelSingleLineSizeWith(title, kBubbleFontSize);
        if (!titleImage.isNull()) {
            const QSizeF image = titleImage.size() / titleImage.devicePixelRatio();
            fit = QSizeF(fit.width() + image.width(), std::max(fit.height(), image.height()));
        }
        const double w = std::max(m_minTitleSize.width(), std::min(m_maxTitleSize.width(), fit.width()));
        const double h = std::max(m_minTitleSize.height(), std::min(m_maxTitleSize.height(), fit.height())) - kTitleBottom;
        m_titleFrame = QRectF(kTitleLeft, kTitleTop, w, h);
        bubbleSize = QSizeF(w + kTitleLeft + kTitleRight, h + kTitleTop + kTitleBottom);
    } else {
        m_titleFrame = QRectF();
    }
    bubble->content = m_titleFrame;
    const int bubbleWidth = int(std::ceil(bubbleSize.width()));
    const int above = int(std::ceil(bubbleSize.height()));
    // The view grows to hold the bubble, so a tap on it lands here and counts as one on the pin.
    const QSize whole(std::max(m_pinSize.width(), bubbleWidth), m_pinSize.height() + above);
    m_ownSize = whole;
    if (size() != whole) {
        // Grown about the pin, which stays where the map put it.
        const QRect pinBefore = geometry().isValid() ? placementRect().translated(pos()) : QRect();
        resize(whole);
        if (pinBefore.isValid())
            move(pinBefore.topLeft() - placementRect().topLeft());
    }
    m_button->setGeometry(imageFrame().toRect());
    m_bubble->setGeometry(QRectF((whole.width() - bubbleWidth) / 2.0, 0, bubbleWidth, above).toRect());
    m_bubble->update();
}

void MarkPointAnnotationView::relayout()
{
    if (m_layingOut)
        return;
    m_layingOut = true;
    layoutSubviews();
    m_layingOut = false;
}

void MarkPointAnnotationView::resizeEvent(QResizeEvent *event)
{
    platform::AnnotationView::resizeEvent(event);
    // A size from the owner is the pin's; the view's own growing for the bubble is not, even
    // when its event comes late, at the first show.
    if (!m_layingOut && event->size().isValid() && !event->size().isEmpty() && event->size() != m_ownSize)
        m_pinSize = event->size();
    relayout();
}

bool MarkPointAnnotationView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == m_bubble)
        return true;
    if (event->type() == QEvent::MouseButtonRelease && watched == m_bubble) {
        const auto *release = static_cast<QMouseEvent *>(event);
        if (release->button() == Qt::LeftButton && m_bubble->rect().contains(release->position().toPoint()) && m_action)
            m_action(this);
        return true;
    }
    return platform::AnnotationView::eventFilter(watched, event);
}

void MarkPointAnnotationView::paintEvent(QPaintEvent *)
{
    // The button and the bubble draw everything.
}
