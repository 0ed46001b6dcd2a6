/*
 * Builds and swaps the navigation items and bottom bars of an interest point list as it enters and
 * leaves editing, and passes presses on to a delegate. The list first sets the cloud flag and sets
 * up a normal bar; setIsEditting then changes the navigation items and slides an editing bar over
 * it. Navigation items go on the parent container when there is one, otherwise on the list's own
 * screen. The type filter menu keeps the chosen menu id here and reports it when it changes.
 * Callbacks hold guarded pointers to this object, so a late press does nothing.
 */
#include "Points/Screens/List/UIInterestPointAssistObject.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Cells/MenuCell.h"
#include "Controls/Menus/ChoicePopupView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Services/Types/TypeModelsManager.h"

#include <QToolButton>

namespace {

// The bar's items with the pictures of the point screens (the track bar knows only its own).
void setPointItems(TrackAssistTabBar *bar, const QList<TrackAssistTabBar::Item> &items)
{
    // The items go in first because the loop works on the buttons made from them and reads the
    // picture name from a button property.
    bar->setItems(items);
    for (QToolButton *button : bar->buttons()) {
        const QImage normal = Icons::imageForName(button->property("imageName").toString(), 24);
        // A name without a picture leaves the button with the icon the bar gave it.
        if (normal.isNull())
            continue;
        QIcon icon;
        icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal, QIcon::Off);
        // The same picture in the brand colour serves the active and selected states, so no second
        // image file is needed.
        const QPixmap active = QPixmap::fromImage(Icons::tinted(normal, Palette::color(PaletteRole::Brand)));
        icon.addPixmap(active, QIcon::Active, QIcon::On);
        icon.addPixmap(active, QIcon::Selected);
        button->setIcon(icon);
    }
}

const QString kInterestConfig = QStringLiteral("InterestConfig");

using platform::keytext::text;

} // namespace

// The base controller becomes the QObject parent and so deletes this object together with itself,
// which is why a plain pointer to it is kept.
UIInterestPointAssistObject::UIInterestPointAssistObject(platform::ViewController *baseViewController)
    : QObject(baseViewController)
    , m_baseViewController(baseViewController)
{
}

// The filter table sits in a popup on the base view and may outlive this object, so its pointer
// back is cleared.
UIInterestPointAssistObject::~UIInterestPointAssistObject()
{
    if (m_choiceTableView)
        m_choiceTableView->setDelegate(nullptr);
}

// Turns a delegate method into a button callback. The delegate is looked up at the moment of the
// press, so it may be set or replaced after the bars are built, and a press without a delegate is
// dropped.
std::function<void(QToolButton *)> UIInterestPointAssistObject::send(BarCall call)
{
    QPointer<UIInterestPointAssistObject> self(this);
    return [self, call](QToolButton *item) {
        if (self && self->m_delegate)
            (self->m_delegate->*call)(self, item);
    };
}

// Needs the content view to exist and to have its size already, because the bar takes over that
// rectangle.
TrackAssistTabBar *UIInterestPointAssistObject::makeBar()
{
    auto *bar = new TrackAssistTabBar(m_tabBarContentView);
    bar->setGeometry(m_tabBarContentView->rect());
    bar->show();
    return bar;
}

// Does its work once: with a normal bar in place, a second call, or a call after setupCloudTabBar,
// returns at once. It does not touch the cloud flag, which the owner sets separately.
void UIInterestPointAssistObject::setupLocalTabBar()
{
    if (m_normalTabBar || !m_baseViewController)
        return;
    m_tabBarContentView = new QWidget(m_baseViewController->view());
    // The strip needs its frame before makeBar copies its size. No bar exists yet, so this call
    // places just the strip.
    updateFrame();
    m_normalTabBar = makeBar();
    setPointItems(m_normalTabBar, {
        {text("管理"), QStringLiteral("manager"), send(&UIInterestPointAssistObjectDelegate::managerItemClick)},
        {text("新建文件夹"), QStringLiteral("create-folder"), send(&UIInterestPointAssistObjectDelegate::createFolderItemClick)},
        {text("添加兴趣点"), QStringLiteral("addPoint"), send(&UIInterestPointAssistObjectDelegate::addPointItemClick)},
    });
    // A child widget added to a parent that is already visible stays hidden until it is shown
    // explicitly.
    m_tabBarContentView->show();
}

void UIInterestPointAssistObject::setupCloudTabBar()
{
    if (m_normalTabBar || !m_baseViewController)
        return;
    m_tabBarContentView = new QWidget(m_baseViewController->view());
    updateFrame();
    m_normalTabBar = makeBar();
    setPointItems(m_normalTabBar, {{text("管理"), QStringLiteral("manager"), send(&UIInterestPointAssistObjectDelegate::managerItemClick)}});
    m_tabBarContentView->show();
}

// Pins the strip to the bottom edge of the base view and should run again when that view changes
// size. With a view 800 high and a bar of 49, the strip starts at 751. It is raised so that the
// list does not cover it.
void UIInterestPointAssistObject::updateFrame()
{
    if (!m_tabBarContentView || !m_baseViewController)
        return;
    QWidget *view = m_baseViewController->view();
    m_tabBarContentView->setGeometry(0, int(view->height() - kBarHeight), view->width(), int(kBarHeight));
    m_tabBarContentView->raise();
    for (TrackAssistTabBar *bar : {m_normalTabBar.data(), m_editingTabBar.data()}) {
        // A bar at y 0 is at rest and is fitted to the new size. A bar in the middle of its slide
        // has another y and is left to its animation.
        if (bar && bar->pos().y() == 0)
            bar->setGeometry(m_tabBarContentView->rect());
    }
}

platform::ViewController *UIInterestPointAssistObject::mainViewController() const
{
    if (!m_baseViewController)
        return nullptr;
    platform::ViewController *parent = m_baseViewController->parentViewController();
    // The parent counts only if it implements the container interface; a list pushed on its own,
    // or held by some other parent, gives null.
    return dynamic_cast<UIInterestPointAssistContainer *>(parent) ? parent : nullptr;
}

// Picks the screen whose navigation item is visible: the container when the list is its child,
// otherwise the list itself. Methods that change navigation items go through here.
platform::ViewController *UIInterestPointAssistObject::currentNaviController() const
{
    if (platform::ViewController *main = mainViewController())
        return main;
    return m_baseViewController;
}

void UIInterestPointAssistObject::customerPopBack()
{
    platform::ViewController *screen = currentNaviController();
    if (platform::NavigationController *navigation = screen ? screen->navigationController() : nullptr)
        navigation->popViewController(true);
}

// Restores the items for browsing: the local and cloud switch when a container exists, a back
// button on the left and the filter on the right. It replaces what setupEditingNavi put there.
void UIInterestPointAssistObject::setupNoramlNavi(bool)
{
    platform::ViewController *screen = currentNaviController();
    if (!screen)
        return;
    if (auto *container = dynamic_cast<UIInterestPointAssistContainer *>(mainViewController())) {
        auto *segment = new platform::SegmentedControl({text("本地"), text("云端")});
        segment->setFixedSize(160, 29);
        // The switch is rebuilt after editing, so its position is taken from the cloud flag again.
        segment->setSelectedSegmentIndex(m_isCloud ? 1 : 0);
        QPointer<platform::SegmentedControl> guard(segment);
        // The container and the screen are the same object here. With the screen as the
        // connection's context, the connection ends with it and the plain container pointer is not
        // used afterwards.
        connect(segment, &platform::SegmentedControl::valueChanged, screen, [container, guard](int) {
            if (guard)
                container->segmentControlValueChange(guard);
        });
        screen->navigationItem()->setTitleView(segment);
    }
    QPointer<UIInterestPointAssistObject> self(this);
    auto *back = new platform::BarButtonItem(Icons::image(IconId::Back, 24),
                                             platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
                                                 if (self)
                                                     self->customerPopBack();
                                             });
    back->setImageRenderingMode(platform::BarButtonItem::ImageRenderingMode::AlwaysTemplate);
    back->setImageInsets(QMargins(-2, 0, -8, 0));
    screen->navigationItem()->setLeftBarButtonItem(back);
    updateFilterButton();
}

void UIInterestPointAssistObject::updateFilterButton()
{
    platform::ViewController *screen = currentNaviController();
    if (!screen)
        return;
    // The receiver is determined at the press: a container first, then a list that answers the
    // filter itself. A screen that is neither, or one already gone, ignores the button.
    QPointer<platform::ViewController> target(screen);
    screen->navigationItem()->setRightBarButtonItem(
        new platform::BarButtonItem(text("筛选"), platform::BarButtonItem::Style::Plain, [target](platform::BarButtonItem *) {
            if (auto *container = dynamic_cast<UIInterestPointAssistContainer *>(target.data()))
                container->filterButtonClick();
            else if (auto *list = dynamic_cast<UIInterestPointFilterScreen *>(target.data()))
                list->filterButtonClick();
        }));
}

void UIInterestPointAssistObject::setupEditingNavi(bool)
{
    platform::ViewController *screen = currentNaviController();
    if (!screen)
        return;
    screen->navigationItem()->setTitleView(nullptr);
    QPointer<UIInterestPointAssistObject> self(this);
    screen->navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("cancel")), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *button) {
            if (self && self->m_delegate)
                self->m_delegate->cancelButtonClick(self, button);
        }));
    // Setting the flag to false first makes the following call see a change. Without it, a flag
    // still true from the last editing session would trigger the early return, and the filter
    // button would stay on the right.
    m_isSelectedNone = false;
    updateRightItemWithSelectedNone(true, true);
}

// Shows "select all" while nothing is selected and "clear" once something is. An unchanged state
// returns early, so calling this after each selection change does not rebuild the button.
void UIInterestPointAssistObject::updateRightItemWithSelectedNone(bool selectedNone, bool)
{
    if (selectedNone == m_isSelectedNone)
        return;
    m_isSelectedNone = selectedNone;
    platform::ViewController *screen = currentNaviController();
    if (!screen)
        return;
    QPointer<UIInterestPointAssistObject> self(this);
    if (selectedNone) {
        screen->navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            text("全选"), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *button) {
                if (self && self->m_delegate)
                    self->m_delegate->selectedAllButtonClick(self, button);
            }));
    } else {
        screen->navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            text("清空"), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *button) {
                if (self && self->m_delegate)
                    self->m_delegate->cleaupButtonClick(self, button);
            }));
    }
}

void UIInterestPointAssistObject::updateTitle(const QString &title)
{
    if (platform::ViewController *screen = currentNaviController()) {
        screen->navigationItem()->setTitle(title);
        screen->setTitle(title);
    }
}

// The flag is stored before the bar is changed, because changeTabBarForEditing decides by it. The
// editing bar's items depend on the cloud flag, so that must be right before editing starts.
// Repeating the same value rebuilds the navigation items but adds no second bar.
void UIInterestPointAssistObject::setIsEditting(bool editing)
{
    m_isEditting = editing;
    if (editing)
        setupEditingNavi(true);
    else
        setupNoramlNavi(true);
    changeTabBarForEditing();
}

void UIInterestPointAssistObject::changeTabBarForEditing()
{
    if (m_isEditting) {
        // An editing bar already in place is kept, and without a normal bar set up earlier there
        // is no strip to put one in.
        if (m_editingTabBar || !m_tabBarContentView)
            return;
        m_editingTabBar = makeBar();
        if (m_isCloud) {
            setPointItems(m_editingTabBar, {
                {text("同步"), QStringLiteral("downLoad_img"), send(&UIInterestPointAssistObjectDelegate::downloadItemClick)},
                {text("删除"), QStringLiteral("interest_detail_delete"), send(&UIInterestPointAssistObjectDelegate::deleteItemClick)},
            });
        } else {
            setPointItems(m_editingTabBar, {
                {text("加载到地图"), QStringLiteral("icon_add_to_map_nor"), send(&UIInterestPointAssistObjectDelegate::addToMapItemClick)},
                {text("移动"), QStringLiteral("icon_move_to_folder_nor"), send(&UIInterestPointAssistObjectDelegate::moveItemClick)},
                {text("备份"), QStringLiteral("interest_detail_saveTo_cloud"), send(&UIInterestPointAssistObjectDelegate::uploadItemClick)},
                {text("更多"), QStringLiteral("more_operation"), send(&UIInterestPointAssistObjectDelegate::moreItemClick)},
            });
        }
        // The bar starts one bar height below its place and slides up. With a strip 49 high it
        // moves from y 49 to y 0 in a quarter of a second.
        const QRect rest = m_tabBarContentView->rect();
        m_editingTabBar->setGeometry(rest.translated(0, rest.height()));
        m_editingTabBar->raise();
        platform::Animation::animate(m_editingTabBar, "geometry", rest, 0.25, platform::Animation::Curve::EaseOut);
        return;
    }
    if (!m_editingTabBar)
        return;
    // The member is cleared before the old bar is gone, so editing can start again at once with a
    // new bar. The local guarded pointer keeps track of the old one until the animation's end
    // deletes it.
    QPointer<TrackAssistTabBar> bar = m_editingTabBar;
    m_editingTabBar = nullptr;
    const QRect out = bar->geometry().translated(0, bar->height());
    platform::Animation::animate(bar, "geometry", out, 0.25, platform::Animation::Curve::EaseOut, [bar](bool) {
        if (bar)
            bar->deleteLater();
    });
    if (bar)
        bar->hide();
}

// Switches the first button of the local editing bar between loading the selection onto the map
// and taking it off. It relies on the map item being at index 0, where changeTabBarForEditing puts
// it; the cloud bar has no such item and is left alone.
void UIInterestPointAssistObject::addToMapItemToAdd(bool add)
{
    if (!m_editingTabBar || m_isCloud)
        return;
    QList<TrackAssistTabBar::Item> items = m_editingTabBar->items();
    if (items.isEmpty())
        return;
    if (add)
        items[0] = {text("加载到地图"), QStringLiteral("icon_add_to_map_nor"), send(&UIInterestPointAssistObjectDelegate::addToMapItemClick)};
    else
        items[0] = {text("从地图取消"), QStringLiteral("unload"), send(&UIInterestPointAssistObjectDelegate::cancelAddToMapItemClick)};
    // Comparing titles tells whether the button already shows the wanted action, which saves
    // rebuilding the whole bar. With add false and the button reading "加载到地图", the titles differ
    // and the bar gets "从地图取消".
    if (m_editingTabBar->buttonAt(0) && m_editingTabBar->buttonAt(0)->text() == items[0].title)
        return;
    setPointItems(m_editingTabBar, items);
}

void UIInterestPointAssistObject::showFilterTableView()
{
    // Works as a toggle: a call while the menu is open closes it and builds nothing. The table is
    // detached first, so it can report no choice while the popup hides.
    if (m_choiceTableView && m_popup) {
        m_popup->hideWithAnimated(true);
        m_choiceTableView->setDelegate(nullptr);
        m_choiceTableView->deleteLater();
        m_choiceTableView = nullptr;
        return;
    }
    if (!m_baseViewController)
        return;
    QWidget *base = m_baseViewController->view();
    // The popup leaves the top 64 units free, while the table's height is taken from the full
    // view. For a view 800 high, the popup is 736 high and the table 560.
    auto *popup = new ChoicePopupView(QRect(base->x(), 64, base->width(), base->height() - 64), base);
    m_popup = popup;
    auto *table = new TypeChoiceTableView(popup);
    table->setGeometry(0, 0, base->width(), int(base->height() * 0.7));
    table->setCellHeight(60);
    QList<TypeChoiceItem> items;
    // Stays at -1 when no model carries the current menu id, and then no row is marked.
    qsizetype current = -1;
    if (NSTypeModelListPtr models = TypeModelsManager::shareTypeModelsManager().modelsForPlistName(kInterestConfig)) {
        for (const NSTypeModelPtr &model : *models) {
            if (model->menuId() == m_curFiltMenuId)
                current = items.size();
            // The menu id travels in the item's value as a quint64, and didSelectedWithModel reads
            // it back from there.
            TypeChoiceItem item{KRLocalizedString(model->title()), model->imageName(), QVariant::fromValue(quint64(model->menuId())), {}};
            item.image = Icons::imageForName(model->imageName(), 36);
            items.append(item);
        }
    }
    table->setItems(items);
    table->setDelegate(this);
    if (current >= 0)
        table->setCurrentSelectedIndex(quint64(current));
    m_choiceTableView = table;
    popup->setContentView(table);
    QPointer<UIInterestPointAssistObject> self(this);
    // Cancelling leaves the filter as it is. Forgetting the table makes isFilterShowing false, so
    // the next press on the filter opens a new menu instead of closing this one.
    popup->setCancelBlock([self](platform::GestureRecognizer &) {
        if (self && self->m_choiceTableView) {
            self->m_choiceTableView->setDelegate(nullptr);
            self->m_choiceTableView = nullptr;
        }
    });
    popup->show();
    popup->raise();
    popup->showWithAnimated(true);
}

void UIInterestPointAssistObject::didSelectedWithModel(TypeChoiceTableView *list, const TypeChoiceItem &item)
{
    if (list == m_choiceTableView) {
        m_choiceTableView->setDelegate(nullptr);
        // Deletion is deferred because the table may still be in the middle of the call that led
        // here.
        m_choiceTableView->deleteLater();
        m_choiceTableView = nullptr;
    }
    if (m_popup)
        m_popup->hideWithAnimated(true);
    const quint64 menuId = item.value.toULongLong();
    // Choosing the current type again closes the menu without telling the delegate, which spares
    // the list a needless reload.
    if (menuId == m_curFiltMenuId)
        return;
    // Stored before the delegate is called, so a delegate that asks for curFiltMenuId gets the new
    // id.
    m_curFiltMenuId = menuId;
    if (m_delegate)
        m_delegate->didSelectedFilterWithId(this, menuId);
}

void UIInterestPointAssistObject::showNoSelectedAlert()
{
    // The local wording also mentions folders, while the cloud wording speaks of points alone.
    UIAlertViewUtility::presentAlert(m_isCloud ? text("请先选择兴趣点") : text("请先选择兴趣点或文件夹"), QString(),
                                     {{text("知道了"), platform::AlertAction::Style::Cancel, {}}});
}

// Deletes nothing itself: confirming calls sureDelete on the delegate, and cancelling calls
// nothing. The guarded pointer covers a list closed while the alert is open.
void UIInterestPointAssistObject::showAlearDelete()
{
    QPointer<UIInterestPointAssistObject> self(this);
    UIAlertViewUtility::presentAlert(text("确定要删除吗?"), QString(),
                                     {{text("取消"), platform::AlertAction::Style::Cancel, {}},
                                      {text("确定"), platform::AlertAction::Style::Default, [self](const platform::AlertAction &) {
                                           if (self && self->m_delegate)
                                               self->m_delegate->sureDelete(self, true);
                                       }}});
}

// Tells whether a row is swiped open, either by the table's own actions or by a MenuCell shifted
// to the left, which shows as a negative x. Other cell types are passed over, and a null table
// counts as not open.
bool UIInterestPointAssistObject::ishowingDeleteConfirmationForTableView(platform::TableView *tableView)
{
    if (!tableView)
        return false;
    if (tableView->indexPathOfOpenActions())
        return true;
    for (platform::TableViewCell *cell : tableView->visibleCells()) {
        if (auto *menu = qobject_cast<MenuCell *>(cell); menu && menu->currentX() < 0)
            return true;
    }
    return false;
}
