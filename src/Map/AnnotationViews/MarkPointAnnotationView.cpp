#include "Map/AnnotationViews/MarkPointAnnotationView.h"

#include "Controls/Extensions/TextSizing.h"
#include "Map/ToolItems/MapItemButton.h"

#include <QLabel>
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
        p.drawImage(rect(), image);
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
    m_bubble = new QLabel(this);
    m_bubble->setAlignment(Qt::AlignCenter);
    m_bubble->setFont(TextSizing::systemFontOfSize(kBubbleFontSize));
    m_bubble->setStyleSheet(
        QStringLiteral("background: rgba(0, 0, 0, 150); color: white; border-radius: 4px; padding: 0 5px;"));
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
    return QRectF((width() - kImageSide) / 2, height() - kImageSide, kImageSide, kImageSide);
}

void MarkPointAnnotationView::layoutSubviews()
{
    const QString title = titleForState(Normal);
    const bool showBubble = !m_bubbleHidden && !title.isEmpty();
    m_bubble->setText(title);
    m_bubble->setVisible(showBubble);
    const double bubbleWidth = showBubble ? std::ceil(TextSizing::adaptiveLabelSingleLineSizeWith(title, kBubbleFontSize).width()) + 10 : 0;
    const double w = std::max(kImageSide, bubbleWidth);
    const double h = kImageSide + (showBubble ? kBubbleHeight + kBubbleGap : 0);
    if (size() != QSizeF(w, h).toSize()) {
        resize(QSizeF(w, h).toSize());
        // The image's bottom centre stands on the point.
        setCenterOffset(QPointF(0, -h / 2));
    } else if (centerOffset() != QPointF(0, -h / 2)) {
        setCenterOffset(QPointF(0, -h / 2));
    }
    m_button->setGeometry(imageFrame().toRect());
    m_bubble->setGeometry(QRectF((w - bubbleWidth) / 2, 0, bubbleWidth, kBubbleHeight).toRect());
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
    relayout();
}

void MarkPointAnnotationView::paintEvent(QPaintEvent *)
{
    // The button and the bubble draw everything.
}
