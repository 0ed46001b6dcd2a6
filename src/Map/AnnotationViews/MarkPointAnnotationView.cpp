/*
 * Shows a map pin as an image button at the bottom of the view, with an optional title label above
 * it. Changes to the title, the annotation or the bubble's visibility go through relayout(), which
 * guards layoutSubviews() against re-entry; that method sizes the view from m_pinSize plus the
 * bubble and then places both children. resizeEvent() feeds m_pinSize from sizes set outside a
 * layout. Taps on the button and on the label end in the same m_action.
 */
#include "Map/AnnotationViews/MarkPointAnnotationView.h"

#include "Controls/Extensions/TextSizing.h"
#include "Map/ToolItems/MapItemButton.h"

#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The button shows the view's images, which are not among the named item pictures.
class ImageButton : public MapItemButton
{
public:
    using MapItemButton::MapItemButton;
    // A copy of the view's m_images, refreshed by setImage() and emptied by reset(). The keys
    // passed there must match the button's own state values used in paintEvent().
    QHash<unsigned, QImage> images;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Pressed wins over selected, but only if it has an image: a selected button pressed
        // without a Highlighted image still shows the Selected one, and Normal is the last resort.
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
    // The action is looked up at click time, so setTarget() may be called or changed after
    // construction.
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action(this);
    });
    m_bubble = new QLabel(this);
    m_bubble->installEventFilter(this); // a tap on the title counts as one on the pin
    m_bubble->setAlignment(Qt::AlignCenter);
    m_bubble->setFont(TextSizing::systemFontOfSize(kBubbleFontSize));
    m_bubble->setStyleSheet(
        QStringLiteral("background: rgba(0, 0, 0, 150); color: white; border-radius: 4px; padding: 0 5px;"));
    // Both children must exist by now, since layoutSubviews() uses them. Being virtual, it runs
    // this class's version here, not a subclass's override.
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
    // The bubble may be showing the annotation's own title, so a new annotation can change the
    // view's size.
    relayout();
}

void MarkPointAnnotationView::prepareForReuse()
{
    platform::AnnotationView::prepareForReuse();
    reset();
}

void MarkPointAnnotationView::reset()
{
    // m_pinSize is left alone, so a reused view keeps the pin size its owner gave it.
    m_images.clear();
    static_cast<ImageButton *>(m_button)->images.clear();
    m_titles.clear();
    m_action = {};
    m_bubbleHidden = false;
    relayout();
}

void MarkPointAnnotationView::setImage(const QImage &image, unsigned state)
{
    // A null image removes the entry instead of storing it, so the button falls back to another
    // state's image and does not draw nothing.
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
    // A title set explicitly wins even when empty: setTitle("", Normal) hides the bubble and does
    // not bring back the annotation's title.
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
    // Worked out from the current size, so it is right only once the view has been resized. A
    // 30x30 pin in a 60x52 view lies at (15, 22).
    return QRectF((width() - m_pinSize.width()) / 2.0, height() - m_pinSize.height(), m_pinSize.width(),
                  m_pinSize.height());
}

void MarkPointAnnotationView::layoutSubviews()
{
    // Meant to run through relayout(), whose flag keeps the resize below from being taken for a
    // new pin size.
    const QString title = titleForState(Normal);
    const bool showBubble = !m_bubbleHidden && !title.isEmpty();
    m_bubble->setText(title);
    m_bubble->setVisible(showBubble);
    // The extra 10 covers the style sheet's 5px padding on both sides: a text 49.2 wide gives 50 +
    // 10 = 60.
    const int bubbleWidth =
        showBubble ? int(std::ceil(TextSizing::adaptiveLabelSingleLineSizeWith(title, kBubbleFontSize).width())) + 10 : 0;
    const int above = showBubble ? int(kBubbleHeight + kBubbleGap) : 0;
    const QSize whole(std::max(m_pinSize.width(), bubbleWidth), m_pinSize.height() + above);
    if (size() != whole) {
        // Grown about the pin, which stays where the map put it.
        const QRect pinBefore = geometry().isValid() ? placementRect().translated(pos()) : QRect();
        resize(whole);
        // The old rectangle is in the parent's coordinates, the new one in the view's. If the pin
        // was at (100, 100) and now starts at (15, 22) inside the view, the view moves to (85,
        // 78).
        if (pinBefore.isValid())
            move(pinBefore.topLeft() - placementRect().topLeft());
    }
    m_button->setGeometry(imageFrame().toRect());
    m_bubble->setGeometry(QRectF((whole.width() - bubbleWidth) / 2.0, 0, bubbleWidth, kBubbleHeight).toRect());
}

void MarkPointAnnotationView::relayout()
{
    // resize() inside the layout can call resizeEvent(), which calls back here; the flag ends that
    // loop.
    if (m_layingOut)
        return;
    m_layingOut = true;
    layoutSubviews();
    m_layingOut = false;
}

void MarkPointAnnotationView::resizeEvent(QResizeEvent *event)
{
    platform::AnnotationView::resizeEvent(event);
    // A size from the owner is the pin's; the view's own growing for the bubble is not.
    if (!m_layingOut && event->size().isValid() && !event->size().isEmpty())
        m_pinSize = event->size();
    // Puts the bubble's room back around the new pin size: an owner's 30x30 becomes 60x52 with a
    // bubble 60 wide.
    relayout();
}

bool MarkPointAnnotationView::eventFilter(QObject *watched, QEvent *event)
{
    // The press is swallowed and the action waits for the release, which must be the left button
    // and still inside the label, much like a button click.
    if (watched == m_bubble && event->type() == QEvent::MouseButtonPress)
        return true;
    if (watched == m_bubble && event->type() == QEvent::MouseButtonRelease) {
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
