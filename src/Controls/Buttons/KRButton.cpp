/*
 * Shows one title, colour and image out of tables kept by control state. Changes of content or
 * state end in reloadContent, which looks up the entries for state(), fills the label and the
 * image view, lays them out and calls stateDidChange. Changes that just move things, such as
 * insets and alignments, go through setNeedsLayout, which gathers several of them into one queued
 * layout. The button paints nothing itself; its paint event serves to notice an icon replaced from
 * outside.
 */
#include "Controls/Buttons/KRButton.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

QRect toRect(const QRectF &frame)
{
    // Rounds position and size apart, halves away from zero: x 10.4 with width 20.4 becomes 10 and
    // 20, so the right edge is at 30 although 30.8 is nearer to 31.
    return QRect(int(std::lround(frame.x())), int(std::lround(frame.y())), int(std::lround(frame.width())),
                 int(std::lround(frame.height())));
}

QImage imageOfIcon(const QIcon &icon)
{
    const QList<QSize> sizes = icon.availableSizes();
    // Takes the first size the icon lists; an icon that lists none gives a null image, which shows
    // as no picture.
    return sizes.isEmpty() ? QImage() : icon.pixmap(sizes.first()).toImage();
}

} // namespace

KRButton::KRButton(QWidget *parent)
    : QAbstractButton(parent)
{
    // A background colour is a view's, as for any other view (not the style's button colour).
    setBackgroundRole(QPalette::Window);
    m_imageView = new platform::ImageView(this);
    m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_imageView->hide();
    m_titleLabel = new QLabel(this);
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Inside a button a label would draw in the button-text colour; the title colour is ours.
    m_titleLabel->setForegroundRole(QPalette::WindowText);
    m_titleLabel->setFont(KitStyle::font(FontRole::Text));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->hide();
    m_titleColors.insert(Normal, Qt::white);
    // On a press or release Qt changes isDown before it emits these signals, so state() is already
    // the new one. setDown emits neither, which is why setHighlighted reloads by itself.
    connect(this, &QAbstractButton::pressed, this, &KRButton::reloadContent);
    connect(this, &QAbstractButton::released, this, &KRButton::reloadContent);
    reloadContent();
}

unsigned KRButton::state() const
{
    // Disabled hides the other bits: a selected button that is disabled gives 2, not 6, so an
    // entry stored under 6 is not shown.
    if (!isEnabled())
        return Disabled;
    unsigned value = Normal;
    if (isDown())
        value |= Highlighted;
    if (m_selected)
        value |= Selected;
    return value;
}

void KRButton::setHighlighted(bool highlighted)
{
    if (highlighted == isDown())
        return;
    setDown(highlighted);
    reloadContent();
}

void KRButton::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    reloadContent();
}

void KRButton::setTitle(const QString &title, unsigned state)
{
    // A null title removes the entry, so the state falls back to Normal; an empty one that isn't
    // null is stored and leaves the state without a title.
    if (title.isNull())
        m_titles.remove(state);
    else
        m_titles.insert(state, title);
    reloadContent();
}

QString KRButton::titleForState(unsigned state) const
{
    // The match is on the exact value: with entries for 4 and 0, state 5 shows the one for 0.
    return m_titles.value(state, m_titles.value(Normal));
}

void KRButton::setTitleColor(const QColor &color, unsigned state)
{
    if (color.isValid())
        m_titleColors.insert(state, color);
    else
        m_titleColors.remove(state);
    reloadContent();
}

QColor KRButton::titleColorForState(unsigned state) const
{
    return m_titleColors.value(state, m_titleColors.value(Normal, Qt::white));
}

void KRButton::setAttributedTitle(const AttributedText &title, unsigned state)
{
    if (title.runs.isEmpty())
        m_attributedTitles.remove(state);
    else
        m_attributedTitles.insert(state, title);
    reloadContent();
}

std::optional<AttributedText> KRButton::attributedTitleForState(unsigned state) const
{
    if (auto it = m_attributedTitles.constFind(state); it != m_attributedTitles.constEnd())
        return *it;
    // reloadContent asks here before it looks at plain titles, so an attributed title set for
    // Normal wins over a plain one set for another state.
    if (auto it = m_attributedTitles.constFind(Normal); it != m_attributedTitles.constEnd())
        return *it;
    return std::nullopt;
}

void KRButton::setImage(const QImage &image, unsigned state)
{
    if (state == Normal) {
        setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
        m_normalImage = image;
        // Read after setIcon, as the key belongs to the icon just stored; imageForState compares
        // it to tell whether that icon is still in place.
        m_normalIconKey = icon().cacheKey();
    } else if (image.isNull()) {
        m_images.remove(state);
    } else {
        m_images.insert(state, image);
    }
    reloadContent();
}

QImage KRButton::imageForState(unsigned state) const
{
    if (state != Normal)
        if (auto it = m_images.constFind(state); it != m_images.constEnd())
            return *it;
    if (!m_normalImage.isNull() && icon().cacheKey() == m_normalIconKey)
        return m_normalImage;
    return imageOfIcon(icon());
}

void KRButton::setContentEdgeInsets(const EdgeInsets &insets)
{
    if (insets == m_contentInsets)
        return;
    m_contentInsets = insets;
    setNeedsLayout();
}

void KRButton::setTitleEdgeInsets(const EdgeInsets &insets)
{
    if (insets == m_titleInsets)
        return;
    m_titleInsets = insets;
    setNeedsLayout();
}

void KRButton::setImageEdgeInsets(const EdgeInsets &insets)
{
    if (insets == m_imageInsets)
        return;
    m_imageInsets = insets;
    setNeedsLayout();
}

void KRButton::setContentHorizontalAlignment(HorizontalAlignment alignment)
{
    m_horizontal = alignment;
    setNeedsLayout();
}

void KRButton::setContentVerticalAlignment(VerticalAlignment alignment)
{
    m_vertical = alignment;
    setNeedsLayout();
}

void KRButton::setTitleFont(const QFont &font)
{
    m_titleLabel->setFont(font);
    reloadContent();
}

void KRButton::setFrame(const QRectF &frame)
{
    setGeometry(toRect(frame));
}

void KRButton::setNeedsLayout()
{
    // One queued call serves all changes made until it runs. A layout that happens earlier clears
    // the flag, and the queued call then finds nothing to do.
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(this, &KRButton::layoutIfNeeded, Qt::QueuedConnection);
}

void KRButton::layoutIfNeeded()
{
    if (!m_layoutPending)
        return;
    m_layoutPending = false;
    layoutSubviews();
}

QSizeF KRButton::titleSize(double maxWidth) const
{
    const QFont font = m_titleLabel->font();
    if (const auto attributed = attributedTitleForState(state())) {
        QTextDocument document;
        // QTextDocument's default margin would be added to the measured size on every side.
        document.setDocumentMargin(0);
        document.setDefaultFont(font);
        document.setHtml(attributed->toHtml());
        if (maxWidth > 0)
            document.setTextWidth(maxWidth);
        return {std::ceil(document.idealWidth()), std::ceil(document.size().height())};
    }
    const QString title = currentTitle();
    if (title.isEmpty())
        return {0, 0};
    const QSizeF size = TextSizing::boundingSize(title, font, QSizeF(maxWidth, 0));
    return {std::ceil(size.width()), std::ceil(size.height())};
}

QSizeF KRButton::imageSize() const
{
    const QImage image = currentImage();
    if (image.isNull())
        return {0, 0};
    return QSizeF(image.size()) / image.devicePixelRatio();
}

// UIKit's placement: the image and the title side by side, the pair aligned in the content
// rectangle; each then moves by its insets (half of each side when centred).
QRectF KRButton::placed(const QSizeF &size, const QRectF &content, double offsetX, const EdgeInsets &insets) const
{
    double dx = 0;
    switch (m_horizontal) {
    case HorizontalAlignment::Center:
        // With a left inset of 10 and a right inset of 0, a centred part moves 5, a left-aligned
        // one 10 and a right-aligned one not at all.
        dx = (insets.left - insets.right) / 2;
        break;
    case HorizontalAlignment::Left:
        dx = insets.left;
        break;
    case HorizontalAlignment::Right:
        dx = -insets.right;
        break;
    }
    double y = 0, dy = 0;
    switch (m_vertical) {
    case VerticalAlignment::Center:
        y = content.top() + (content.height() - size.height()) / 2;
        dy = (insets.top - insets.bottom) / 2;
        break;
    case VerticalAlignment::Top:
        y = content.top();
        dy = insets.top;
        break;
    case VerticalAlignment::Bottom:
        y = content.bottom() - size.height();
        dy = -insets.bottom;
        break;
    }
    return QRectF(QPointF(offsetX + dx, y + dy), size);
}

void KRButton::layoutSubviews()
{
    m_layoutPending = false;
    const QRectF content = QRectF(rect()).adjusted(m_contentInsets.left, m_contentInsets.top, -m_contentInsets.right,
                                                   -m_contentInsets.bottom);
    // Insets larger than the button make the content size negative; the lower bound then holds the
    // image at 0.
    QSizeF image = imageSize().boundedTo(content.size().expandedTo({0, 0}));
    // The image gets its width first and the title what is left: in 100 points a 30-point image
    // cuts a 90-point title to 70. A 40-point title fits, and the pair starts at x 15.
    const double room = std::max(0.0, content.width() - image.width());
    QSizeF title = titleSize();
    title.setWidth(std::min(title.width(), room));
    title.setHeight(std::min(title.height(), std::max(0.0, content.height())));

    const double total = image.width() + title.width();
    double x = content.left() + (content.width() - total) / 2;
    if (m_horizontal == HorizontalAlignment::Left)
        x = content.left();
    else if (m_horizontal == HorizontalAlignment::Right)
        x = content.right() - total;
    m_imageView->setGeometry(toRect(placed(image, content, x, m_imageInsets)));
    m_titleLabel->setGeometry(toRect(placed(title, content, x + image.width(), m_titleInsets)));
}

QSizeF KRButton::sizeThatFits(const QSizeF &) const
{
    const QSizeF image = imageSize();
    const QSizeF title = titleSize();
    // Title and image insets aren't counted: they shift their part without asking for more room.
    return {image.width() + title.width() + m_contentInsets.left + m_contentInsets.right,
            std::max(image.height(), title.height()) + m_contentInsets.top + m_contentInsets.bottom};
}

void KRButton::sizeToFit()
{
    const QSizeF size = sizeThatFits(QSizeF(width(), height()));
    resize(int(std::ceil(size.width())), int(std::ceil(size.height())));
    // Qt holds back the resize event of a hidden widget until it is shown, so the layout isn't
    // left to resizeEvent.
    layoutSubviews();
}

QSize KRButton::sizeHint() const
{
    const QSizeF size = sizeThatFits({});
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

void KRButton::reloadContent()
{
    const unsigned current = state();
    if (const auto attributed = attributedTitleForState(current)) {
        m_titleLabel->setTextFormat(Qt::RichText);
        m_titleLabel->setText(attributed->toHtml());
    } else {
        // Set before the text, so that a plain title containing tags such as <b> is shown as typed
        // and not read as rich text.
        m_titleLabel->setTextFormat(Qt::PlainText);
        m_titleLabel->setText(titleForState(current));
    }
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, titleColorForState(current));
    m_titleLabel->setPalette(palette);
    m_titleLabel->setVisible(!m_titleLabel->text().isEmpty());
    const QImage image = imageForState(current);
    m_imageView->setImage(image);
    m_imageView->setVisible(!image.isNull());
    // Recorded so that the next paint doesn't take this icon for a new one.
    m_shownIconKey = icon().cacheKey();
    layoutSubviews();
    // Also called after a setter that left the state as it was. An override that calls setTitle or
    // setImage each time would come back here without end.
    stateDidChange();
    update();
}

void KRButton::paintEvent(QPaintEvent *)
{
    // An icon set from outside (a picture loader) shows from the next turn of the loop.
    if (icon().cacheKey() != m_shownIconKey) {
        // Noted before the reload is queued, so that further paints until then don't queue it
        // again.
        m_shownIconKey = icon().cacheKey();
        QMetaObject::invokeMethod(this, &KRButton::reloadContent, Qt::QueuedConnection);
    }
}

void KRButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    layoutSubviews();
}

void KRButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // This event also comes when a parent is enabled or disabled, since isEnabled depends on the
    // ancestors too.
    if (event->type() == QEvent::EnabledChange)
        reloadContent();
}
