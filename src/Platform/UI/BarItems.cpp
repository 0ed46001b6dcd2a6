/*
 * Holds the data that navigation and tab bars show, and announces edits through a changed signal
 * instead of drawing anything. The setters here store first and emit second, so a listener that
 * reads back gets the new value; they don't compare, so setting an equal value emits too. A
 * NavigationItem passes on the changed signal of the button items placed in it, so a listener can
 * watch one object for both. Views and button items are held through QPointer: a deleted view
 * reads back as null, and a deleted item drops out of the returned lists.
 */
#include "Platform/UI/BarItems.h"

namespace platform {

BarButtonItem::BarButtonItem(QObject *parent)
    : QObject(parent)
{
}

BarButtonItem::BarButtonItem(const QString &title, Style style, Action action, QObject *parent)
    : QObject(parent)
    , m_title(title)
    , m_style(style)
    , m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(const QImage &image, Style style, Action action, QObject *parent)
    : QObject(parent)
    , m_image(image)
    , m_style(style)
    , m_action(std::move(action))
{
}

BarButtonItem::BarButtonItem(QWidget *customView, QObject *parent)
    : QObject(parent)
    , m_customView(customView)
{
}

void BarButtonItem::setTitle(const QString &title)
{
    m_title = title;
    emit changed();
}

void BarButtonItem::setImage(const QImage &image)
{
    m_image = image;
    emit changed();
}

void BarButtonItem::setStyle(Style style)
{
    m_style = style;
    emit changed();
}

void BarButtonItem::setImageRenderingMode(ImageRenderingMode mode)
{
    m_renderingMode = mode;
    emit changed();
}

void BarButtonItem::setImageInsets(const QMargins &insets)
{
    m_imageInsets = insets;
    emit changed();
}

void BarButtonItem::setCustomView(QWidget *view)
{
    m_customView = view;
    emit changed();
}

void BarButtonItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    emit changed();
}

void BarButtonItem::setTintColor(const QColor &color)
{
    m_tintColor = color;
    emit changed();
}

// An item may have no action. Calling an empty std::function would throw std::bad_function_call,
// hence the second test.
void BarButtonItem::trigger()
{
    if (m_enabled && m_action)
        m_action(this);
}

NavigationItem::NavigationItem(QObject *parent)
    : QObject(parent)
{
}

void NavigationItem::setTitle(const QString &title)
{
    m_title = title;
    emit changed();
}

void NavigationItem::setTitleView(QWidget *view)
{
    m_titleView = view;
    emit changed();
}

// Prepares items for either side: nulls are dropped and the order is kept, so the callers can
// store the result as it is.
QList<BarButtonItem *> NavigationItem::adopt(const QList<BarButtonItem *> &items)
{
    QList<BarButtonItem *> kept;
    for (auto *item : items) {
        if (!item)
            continue;
        // An item that already has a parent keeps that owner; only a parentless one is tied to
        // this object's lifetime.
        if (!item->parent())
            item->setParent(this);
        // The same item may be set again or appear on both sides. The unique connection keeps one
        // edit of it from emitting changed twice.
        connect(item, &BarButtonItem::changed, this, &NavigationItem::changed, Qt::UniqueConnection);
        kept.append(item);
    }
    return kept;
}

// Filters a copy; entries nulled by a deletion stay in the stored list until the next set call
// clears it.
static QList<BarButtonItem *> alive(const QList<QPointer<BarButtonItem>> &items)
{
    QList<BarButtonItem *> out;
    for (const auto &item : items)
        if (item)
            out.append(item);
    return out;
}

QList<BarButtonItem *> NavigationItem::leftBarButtonItems() const
{
    return alive(m_left);
}

void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem *> &items)
{
    m_left.clear();
    for (auto *item : adopt(items))
        m_left.append(item);
    emit changed();
}

// The first item still alive, not the first one set: with [A, B] and A deleted, this returns B.
BarButtonItem *NavigationItem::leftBarButtonItem() const
{
    const auto items = leftBarButtonItems();
    return items.isEmpty() ? nullptr : items.first();
}

void NavigationItem::setLeftBarButtonItem(BarButtonItem *item)
{
    // Null empties the side; it does not store a null entry.
    setLeftBarButtonItems(item ? QList<BarButtonItem *>{item} : QList<BarButtonItem *>{});
}

QList<BarButtonItem *> NavigationItem::rightBarButtonItems() const
{
    return alive(m_right);
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem *> &items)
{
    m_right.clear();
    for (auto *item : adopt(items))
        m_right.append(item);
    emit changed();
}

BarButtonItem *NavigationItem::rightBarButtonItem() const
{
    const auto items = rightBarButtonItems();
    return items.isEmpty() ? nullptr : items.first();
}

void NavigationItem::setRightBarButtonItem(BarButtonItem *item)
{
    setRightBarButtonItems(item ? QList<BarButtonItem *>{item} : QList<BarButtonItem *>{});
}

void NavigationItem::setBackButtonTitle(const QString &title)
{
    m_backButtonTitle = title;
    emit changed();
}

void NavigationItem::setHidesBackButton(bool hides)
{
    m_hidesBackButton = hides;
    emit changed();
}

TabBarItem::TabBarItem(QObject *parent)
    : QObject(parent)
{
}

TabBarItem::TabBarItem(const QString &title, const QImage &image, const QImage &selectedImage,
                       QObject *parent)
    : QObject(parent)
    , m_title(title)
    , m_image(image)
    , m_selectedImage(selectedImage)
{
}

void TabBarItem::setTitle(const QString &title)
{
    m_title = title;
    emit changed();
}

void TabBarItem::setImage(const QImage &image)
{
    m_image = image;
    emit changed();
}

void TabBarItem::setSelectedImage(const QImage &image)
{
    m_selectedImage = image;
    emit changed();
}

// std::nullopt and an empty string stay distinct values, so removing a badge takes std::nullopt.
void TabBarItem::setBadgeValue(const std::optional<QString> &badge)
{
    m_badge = badge;
    emit changed();
}

} // namespace platform
