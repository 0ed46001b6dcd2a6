/*
 * Shows one of several child controllers together with a bar of tabs. TabBar draws the items and
 * reports taps; TabBarController holds the children and the selected index and passes that index
 * back to the bar. Taps arrive in userTapped(), code calls setSelectedIndex(), and a change of tab
 * ends in show(), which swaps the views, sends the appearance calls and lays out again. The bar
 * exists from loadView() on; before that, children and selection are just stored, and show() and
 * relayout() return early.
 */
#include "Platform/UI/TabBarController.h"

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/SystemColors.h"
#include "Platform/UI/ViewUtilities.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

namespace {
constexpr int kImageSize = 30;

// Paints on a converted copy, so the item's own image keeps its colours. SourceIn keeps the alpha
// already there and replaces the colour, which uses the image as a stencil; the target therefore
// needs an alpha channel.
QImage tinted(const QImage &image, const QColor &color)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), color);
    return out;
}
} // namespace

TabBar::TabBar(QWidget *parent)
    : QWidget(parent)
{
    resize(kDefaultWindowSize.width(), kTabBarHeight);
}

void TabBar::setItems(const QList<TabBarItem *> &items)
{
    // Without this, dropped items would go on repainting the bar and items that stay would be
    // connected twice.
    for (const auto &item : m_items)
        if (item)
            disconnect(item, nullptr, this, nullptr);
    m_items.clear();
    for (auto *item : items) {
        // Null entries are kept so that positions still match the list passed in; painting skips
        // them.
        m_items.append(item);
        if (item)
            connect(item, &TabBarItem::changed, this, qOverload<>(&QWidget::update));
    }
    update();
}

QList<TabBarItem *> TabBar::items() const
{
    QList<TabBarItem *> out;
    for (const auto &item : m_items)
        out.append(item);
    return out;
}

void TabBar::setSelectedIndex(int index)
{
    m_selected = index;
    update();
}

void TabBar::setTintColor(const QColor &color)
{
    m_tint = color;
    update();
}

void TabBar::setUnselectedTintColor(const QColor &color)
{
    m_unselectedTint = color;
    update();
}

void TabBar::setBarTintColor(const QColor &color)
{
    m_barTint = color;
    update();
}

void TabBar::setBackgroundImage(const QImage &image)
{
    m_backgroundImage = image;
    update();
}

void TabBar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    // Translucency decides whether the selected view reaches under the bar, so a repaint is not
    // enough: the controller has to lay out again.
    emit layoutChanged();
}

QRect TabBar::itemRect(int index) const
{
    const int count = int(m_items.size());
    if (index < 0 || index >= count)
        return {};
    // Neighbouring tabs share a computed edge, so no pixel is lost to rounding: 320 pixels for
    // three tabs gives edges at 0, 106, 213 and 320.
    const int left = width() * index / count;
    const int right = width() * (index + 1) / count;
    return QRect(left, 0, right - left, height());
}

void TabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_backgroundImage.isNull())
        painter.drawImage(rect(), m_backgroundImage);
    else
        painter.fillRect(rect(), m_barTint);
    painter.fillRect(QRect(0, 0, width(), 1), platform::systemColor(platform::SystemColor::BarHairline));
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    for (int i = 0; i < m_items.size(); ++i) {
        TabBarItem *item = m_items.at(i);
        if (!item)
            continue;
        const QRect cell = itemRect(i);
        const bool selected = i == m_selected;
        const QColor color = selected ? m_tint : m_unselectedTint;
        QImage image = selected && !item->selectedImage().isNull() ? item->selectedImage() : item->image();
        if (!image.isNull()) {
            // A separate selected image is drawn as it is; a single image is tinted.
            if (!(selected && !item->selectedImage().isNull()))
                image = tinted(image, color);
            // Fits the image into a 30 × 30 box without distortion: 60 × 40 becomes 30 × 20.
            const QSize size = image.size().scaled(kImageSize, kImageSize, Qt::KeepAspectRatio);
            const QRect target(cell.center().x() - size.width() / 2, 4, size.width(), size.height());
            painter.drawImage(target, image);
        }
        painter.setPen(color);
        painter.drawText(QRect(cell.left(), cell.bottom() - 16, cell.width(), 14), Qt::AlignCenter,
                         item->title());
        // No value and an empty one differ: the first draws nothing, the second a plain dot. Text
        // gets a pill at least 18 wide, whose left edge stays put while longer text extends it to
        // the right.
        if (const auto badge = item->badgeValue()) {
            const int cx = cell.center().x() + 12;
            painter.setPen(Qt::NoPen);
            painter.setBrush(platform::systemColor(platform::SystemColor::Red));
            if (badge->isEmpty()) {
                painter.drawEllipse(QPoint(cx, 8), 5, 5);
            } else {
                const int w = std::max(18, painter.fontMetrics().horizontalAdvance(*badge) + 10);
                const QRect pill(cx - 4, 2, w, 18);
                painter.drawRoundedRect(pill, 9, 9);
                painter.setPen(Qt::white);
                painter.drawText(pill, Qt::AlignCenter, *badge);
            }
        }
    }
}

void TabBar::mousePressEvent(QMouseEvent *event)
{
    // Accepting keeps the press from passing to the parent, so the matching release comes here.
    event->accept();
}

void TabBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (!rect().contains(event->position().toPoint()))
        return;
    for (int i = 0; i < m_items.size(); ++i) {
        if (itemRect(i).contains(event->position().toPoint())) {
            emit itemTapped(i);
            return;
        }
    }
}

TabBarController::TabBarController(QObject *parent)
    : ViewController(parent)
{
}

QList<ViewController *> TabBarController::viewControllers() const
{
    QList<ViewController *> out;
    for (const auto &controller : m_controllers)
        if (controller)
            out.append(controller);
    return out;
}

// Replaces the children. Those missing from the new list are retired and new ones adopted, while
// the selection is carried over by index, not by controller, so a reordered list can bring another
// child to the front.
void TabBarController::setViewControllers(const QList<ViewController *> &controllers)
{
    const int previous = m_selected;
    ViewController *shown = selectedViewController();
    const bool showing = appearanceState() == AppearanceState::Appeared;
    for (const auto &old : viewControllers()) {
        if (controllers.contains(old))
            continue;
        // A child that is on screen gets a complete disappearance before it is retired.
        if (old == shown && showing) {
            old->beginAppearanceTransition(false, false);
            old->endAppearanceTransition();
        }
        old->retireLater();
    }
    m_controllers.clear();
    for (auto *controller : controllers) {
        if (!controller)
            continue;
        if (controller->parentViewController() != this) {
            addChildViewController(controller);
            controller->didMoveToParentViewController(this);
        }
        m_controllers.append(controller);
        // A push or pop can change whether the bar should be hidden, so it triggers a new layout.
        // UniqueConnection stops a child kept from the old list from being connected twice.
        if (auto *navigation = dynamic_cast<NavigationController *>(controller))
            connect(navigation, &NavigationController::stackChanged, this, &TabBarController::relayout,
                    Qt::UniqueConnection);
    }
    // With three children, a previous index of 4 becomes 2 and -1 becomes 0; an empty list gives
    // -1.
    m_selected = m_controllers.isEmpty() ? -1 : std::clamp(previous, 0, int(m_controllers.size()) - 1);
    if (m_bar) {
        QList<TabBarItem *> items;
        for (auto *controller : viewControllers())
            items.append(controller->tabBarItem());
        m_bar->setItems(items);
    }
    // A shown child that was removed has had its disappearance above, so -1 tells show() that
    // nobody is leaving.
    show(m_selected, shown && controllers.contains(shown) ? int(controllers.indexOf(shown)) : -1);
}

ViewController *TabBarController::selectedViewController() const
{
    if (m_selected < 0 || m_selected >= m_controllers.size())
        return nullptr;
    return m_controllers.at(m_selected);
}

void TabBarController::setSelectedViewController(ViewController *controller)
{
    const int index = viewControllers().indexOf(controller);
    if (index >= 0)
        setSelectedIndex(index);
}

void TabBarController::setSelectedIndex(int index)
{
    if (index < 0 || index >= m_controllers.size() || index == m_selected)
        return;
    const int previous = m_selected;
    m_selected = index;
    show(index, previous);
}

TabBar *TabBarController::tabBar()
{
    // Called for its side effect: loading the view runs loadView(), which creates m_bar.
    view();
    return m_bar;
}

bool TabBarController::wantsBarHidden() const
{
    auto *navigation = dynamic_cast<NavigationController *>(selectedViewController());
    if (!navigation)
        return false;
    // The whole stack counts, not just its top, so the bar stays hidden when another controller is
    // pushed over one that hides it.
    const auto stack = navigation->viewControllers();
    for (auto *controller : stack)
        if (controller->hidesBottomBarWhenPushed())
            return true;
    return false;
}

bool TabBarController::isTabBarHidden() const
{
    // isHidden() reports the bar's own state, whereas isVisible() would also be false while a
    // parent is hidden. Before the bar exists, the answer comes from the stack.
    return m_bar ? m_bar->isHidden() : wantsBarHidden();
}

void TabBarController::loadView()
{
    auto *container = new QWidget;
    container->resize(kDefaultWindowSize);
    // show() asks for view() and gives up without a bar, so the container and m_bar must both be
    // set before the call at the end.
    setView(container);
    m_bar = new TabBar(container);
    QList<TabBarItem *> items;
    for (auto *controller : viewControllers())
        items.append(controller->tabBarItem());
    m_bar->setItems(items);
    connect(m_bar, &TabBar::itemTapped, this, &TabBarController::userTapped);
    connect(m_bar, &TabBar::layoutChanged, this, &TabBarController::relayout);
    show(m_selected, -1);
}

void TabBarController::userTapped(int index)
{
    ViewController *target = index >= 0 && index < m_controllers.size() ? m_controllers.at(index) : nullptr;
    if (!target)
        return;
    // The callback can refuse a tap; a selection made from code does not ask it.
    if (m_shouldSelect && !m_shouldSelect(target))
        return;
    setSelectedIndex(index);
    // A tap on the current tab gets here too, although setSelectedIndex() then changes nothing.
    emit didSelectViewController(target);
}

// Brings the child at index to the front and sends away the one at previous, where -1 means none.
// Both transitions begin before the old view is hidden and the new one laid out, and end after it,
// so the closing calls find the final geometry.
void TabBarController::show(int index, int previous)
{
    if (!m_bar)
        return;
    m_bar->setSelectedIndex(index);
    const bool showing = appearanceState() == AppearanceState::Appeared
                         || appearanceState() == AppearanceState::Appearing;
    ViewController *from = previous >= 0 && previous < m_controllers.size() ? m_controllers.at(previous).data()
                                                                             : nullptr;
    ViewController *to = selectedViewController();
    if (from == to)
        from = nullptr;
    if (to) {
        QWidget *toView = to->view();
        // Qt hides a widget when its parent changes, so show() has to come after this. Calling
        // to->view() also means a tab's view is first asked for here when the tab is selected.
        toView->setParent(view());
        toView->show();
    }
    if (showing && from)
        from->beginAppearanceTransition(false, false);
    if (showing && to)
        to->beginAppearanceTransition(true, false);
    // Checking isViewLoaded() first avoids creating a view just to hide it.
    if (from && from->isViewLoaded())
        from->view()->hide();
    relayout();
    if (showing && from)
        from->endAppearanceTransition();
    // While this controller is still appearing, the end is left to viewDidAppear(), which closes
    // the selected child's transition; ending it here as well would close it twice.
    if (showing && to && appearanceState() == AppearanceState::Appeared)
        to->endAppearanceTransition();
}

void TabBarController::relayout()
{
    if (!m_bar)
        return;
    QWidget *container = view();
    const bool hidden = wantsBarHidden();
    m_bar->setVisible(!hidden);
    m_bar->setGeometry(0, container->height() - kTabBarHeight, container->width(), kTabBarHeight);
    // show() may have just added a child view on top of the bar.
    m_bar->raise();
    if (ViewController *selected = selectedViewController(); selected && selected->isViewLoaded()) {
        QRect rect = container->rect();
        // Under a translucent or hidden bar the view fills the container. Otherwise it stops above
        // the bar; setBottom() takes the last row inside the rectangle, hence the - 1: a container
        // 500 high with a bar of 50 would give row 449 and a height of 450.
        if (!hidden && !m_bar->isTranslucent())
            rect.setBottom(container->height() - kTabBarHeight - 1);
        selected->view()->setGeometry(rect);
    }
}

void TabBarController::viewDidLayoutSubviews()
{
    relayout();
}

void TabBarController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The selected child follows this controller's own appearance; viewDidAppear() ends what is
    // begun here, and the other tabs are not told.
    if (ViewController *selected = selectedViewController())
        selected->beginAppearanceTransition(true, animated);
}

void TabBarController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    if (ViewController *selected = selectedViewController())
        selected->endAppearanceTransition();
}

void TabBarController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    if (ViewController *selected = selectedViewController())
        selected->beginAppearanceTransition(false, animated);
}

void TabBarController::viewDidDisappear(bool animated)
{
    ViewController::viewDidDisappear(animated);
    if (ViewController *selected = selectedViewController())
        selected->endAppearanceTransition();
}

} // namespace platform
