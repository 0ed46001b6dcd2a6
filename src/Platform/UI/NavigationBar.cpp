/*
 * Shows a navigation item as a row of widgets under the status-bar strip and paints the bar behind
 * them. A new item, a change signalled by the current one, or a new tint, title colour or title
 * font runs rebuild(), which discards the old widgets, creates new ones and ends in relayout().
 * Changes to the background or shadow need only a repaint, and a resize only relayout(). Buttons
 * made here belong to the bar, while custom views are borrowed from their items.
 */
#include "Platform/UI/NavigationBar.h"

#include "Platform/UI/Appearance.h"
#include "Platform/UI/SystemColors.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include <algorithm>

namespace platform {

namespace {
constexpr int kItemMargin = 8;
constexpr int kItemSpacing = 6;

// A template image: its shape filled with the tint.
QImage templateImage(const QImage &image, const QColor &tint)
{
    // The premultiplied format has an alpha channel, which SourceIn needs: it keeps the image's
    // alpha and replaces its colours with the tint.
    QImage shape = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&shape);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(shape.rect(), tint);
    return shape;
}

QToolButton *makeButton(QWidget *parent, const QString &title, const QImage &image, const QColor &tint,
                        bool bold)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    // A tap on a bar button leaves the focus where it is, so a text input being edited keeps it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    if (!image.isNull()) {
        button->setIcon(QIcon(QPixmap::fromImage(image)));
        // Each side is capped by itself: a 40x20 image gets a 30x20 icon box, and a smaller image
        // isn't enlarged.
        button->setIconSize(image.size().boundedTo(QSize(30, 30)));
    }
    button->setText(title);
    button->setToolButtonStyle(image.isNull() ? Qt::ToolButtonTextOnly
                               : title.isEmpty() ? Qt::ToolButtonIconOnly
                                                 : Qt::ToolButtonTextBesideIcon);
    QFont font = button->font();
    font.setPixelSize(16);
    font.setBold(bold);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; background: transparent; }")
                              .arg(tint.name(QColor::HexArgb)));
    // relayout() uses the button's current size, so this has to follow the text, icon and font
    // settings.
    button->adjustSize();
    return button;
}
std::function<QImage(const QColor &)> &backIndicatorProvider()
{
    // One provider serves all bars. Installing another doesn't refresh existing bars; each picks
    // it up at its next rebuild.
    static std::function<QImage(const QColor &)> provider;
    return provider;
}
} // namespace

void NavigationBar::setBackIndicator(std::function<QImage(const QColor &tint)> provider)
{
    backIndicatorProvider() = std::move(provider);
}

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent)
{
    m_titleFont = font();
    m_titleFont.setPixelSize(17);
    m_titleFont.setBold(true);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(m_titleFont);
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(kDefaultWindowSize.width(), kStatusBarHeight + kNavigationBarHeight);
    // The shared appearance is read once, here. Values it leaves unset keep the defaults from the
    // member initialisers, and later changes to it don't reach this bar.
    const Appearance &look = Appearance::shared();
    m_barTint = look.navigationBarTint.value_or(m_barTint);
    m_tint = look.navigationTint.value_or(m_tint);
    m_titleColor = look.navigationTitleColor.value_or(m_titleColor);
}

void NavigationBar::setItem(NavigationItem *item, const QString &backTitle)
{
    // The old item must be disconnected while m_item still points to it, or its later changes
    // would keep rebuilding a bar that shows another item.
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    m_backTitle = backTitle;
    if (item)
        connect(item, &NavigationItem::changed, this, &NavigationBar::rebuild);
    rebuild();
}

void NavigationBar::setBarTintColor(const QColor &color)
{
    m_barTint = color;
    update();
}

void NavigationBar::setBackgroundImage(const QImage &image)
{
    m_backgroundImage = image;
    update();
}

void NavigationBar::setShadowImage(const QImage &image)
{
    m_shadowImage = image;
    update();
}

void NavigationBar::setTintColor(const QColor &color)
{
    m_tint = color;
    rebuild();
}

void NavigationBar::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    rebuild();
}

void NavigationBar::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    rebuild();
}

QString NavigationBar::displayedTitle() const
{
    // isVisible() is also false while the bar or one of its ancestors is hidden, so the result is
    // empty then, not just when a title view replaces the label.
    return m_titleLabel->isVisible() ? m_titleLabel->text() : QString();
}

void NavigationBar::clearWidgets()
{
    // Deletion is deferred because a rebuild can be started from the clicked signal of one of
    // these very buttons.
    for (QWidget *widget : std::as_const(m_ownedWidgets))
        widget->deleteLater();
    m_ownedWidgets.clear();
    // Custom views belong to their items' owners: take them out of the bar but keep them.
    for (QWidget *widget : m_leftWidgets + m_rightWidgets) {
        // The owned list is already empty, so this hides the bar's old buttons too; otherwise they
        // would show beside their replacements until the deferred deletion runs.
        if (widget && widget->parent() == this && !m_ownedWidgets.contains(widget))
            widget->hide();
    }
    m_leftWidgets.clear();
    m_rightWidgets.clear();
    if (m_titleView && m_titleView->parent() == this)
        m_titleView->hide();
    m_titleView = nullptr;
    m_backButton = nullptr;
}

QWidget *NavigationBar::widgetFor(BarButtonItem *item)
{
    if (QWidget *custom = item->customView()) {
        // setParent() hides a widget, so show() has to come after it.
        custom->setParent(this);
        custom->show();
        return custom;
    }
    // An item's own tint wins over the bar's; an invalid colour means the item has none.
    const QColor tint = item->tintColor().isValid() ? item->tintColor() : m_tint;
    QImage image = item->image();
    if (!image.isNull() && item->imageRenderingMode() != BarButtonItem::ImageRenderingMode::AlwaysOriginal)
        image = templateImage(image, tint);
    auto *button = makeButton(this, item->title(), image, tint, item->style() == BarButtonItem::Style::Done);
    button->setEnabled(item->isEnabled());
    // The item can be deleted while its button is still on the bar, and a click then does nothing.
    QPointer<BarButtonItem> guard(item);
    connect(button, &QToolButton::clicked, this, [guard] {
        if (guard)
            guard->trigger();
    });
    m_ownedWidgets.append(button);
    button->show();
    return button;
}

void NavigationBar::rebuild()
{
    clearWidgets();
    m_titleLabel->setFont(m_titleFont);
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, m_titleColor);
    m_titleLabel->setPalette(palette);
    // m_item also turns null when the item is deleted, so a rebuild after that leaves an empty
    // bar.
    if (!m_item) {
        m_titleLabel->clear();
        relayout();
        return;
    }
    const auto left = m_item->leftBarButtonItems();
    for (auto *item : left)
        m_leftWidgets.append(widgetFor(item));
    // Left items take the place of the back button, as does an item that asks to hide it. Its tap
    // only emits backRequested; the stack is changed by whoever listens.
    if (left.isEmpty() && !m_backTitle.isEmpty() && !m_item->hidesBackButton()) {
        const QImage chevron = backIndicatorProvider() ? backIndicatorProvider()(m_tint) : QImage();
        auto *back = makeButton(this, chevron.isNull() ? QStringLiteral("‹ ") + m_backTitle : m_backTitle, chevron, m_tint, false);
        connect(back, &QToolButton::clicked, this, &NavigationBar::backRequested);
        m_ownedWidgets.append(back);
        m_leftWidgets.append(back);
        m_backButton = back;
        back->show();
    }
    for (auto *item : m_item->rightBarButtonItems())
        m_rightWidgets.append(widgetFor(item));
    if (QWidget *titleView = m_item->titleView()) {
        titleView->setParent(this);
        titleView->show();
        m_titleView = titleView;
        m_titleLabel->hide();
    } else {
        m_titleLabel->setText(m_item->title());
        m_titleLabel->show();
    }
    relayout();
}

void NavigationBar::relayout()
{
    const int top = kStatusBarHeight;
    const int rowHeight = height() - top;
    int x = kItemMargin;
    for (QWidget *widget : std::as_const(m_leftWidgets)) {
        // A view that was never given a size falls back to its hint, so that it doesn't collapse
        // to nothing.
        const QSize size = widget->size().isEmpty() ? widget->sizeHint() : widget->size();
        widget->setGeometry(x, top + (rowHeight - size.height()) / 2, size.width(), size.height());
        x += size.width() + kItemSpacing;
    }
    const int leftEdge = x;
    int right = width() - kItemMargin;
    // Right items are placed from the edge inwards, so the first in the list is the outermost.
    for (QWidget *widget : std::as_const(m_rightWidgets)) {
        const QSize size = widget->size().isEmpty() ? widget->sizeHint() : widget->size();
        right -= size.width();
        widget->setGeometry(right, top + (rowHeight - size.height()) / 2, size.width(), size.height());
        right -= kItemSpacing;
    }
    // The title is centred on the bar, narrowed symmetrically so it never runs under items.
    const int inset = std::max(leftEdge, width() - right);
    const QRect titleRect(inset, top, std::max(0, width() - 2 * inset), rowHeight);
    if (m_titleView) {
        QSize size = m_titleView->size().isEmpty() ? m_titleView->sizeHint() : m_titleView->size();
        size = size.boundedTo(QSize(width() - 2 * inset, rowHeight));
        m_titleView->setGeometry(QRect(QPoint(0, 0), size).translated(
            (width() - size.width()) / 2, top + (rowHeight - size.height()) / 2));
    }
    m_titleLabel->setGeometry(titleRect);
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_backgroundImage.isNull())
        painter.drawImage(rect(), m_backgroundImage);
    else
        painter.fillRect(rect(), m_barTint);
    if (m_shadowImage.isNull()) {
        painter.fillRect(QRect(0, height() - 1, width(), 1), platform::systemColor(platform::SystemColor::BarHairline));
    } else {
        // The line is drawn inside the bar's bottom edge, over the background. Its height is the
        // image's in logical pixels, so a 2-pixel image at ratio 2 gives 1, and it is at least 1.
        const int lineHeight = std::max(1, int(m_shadowImage.deviceIndependentSize().height()));
        painter.drawImage(QRect(0, height() - lineHeight, width(), lineHeight), m_shadowImage);
    }
}

void NavigationBar::resizeEvent(QResizeEvent *)
{
    relayout();
}

} // namespace platform
