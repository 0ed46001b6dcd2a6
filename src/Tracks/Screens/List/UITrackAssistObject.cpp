/*
 * Builds the furniture around a track list: the bottom bar with its editing variant, the
 * navigation buttons, the type filter popup and the alerts. A tap on one of these runs a closure
 * that checks the assistant and its delegate are still there and then forwards the call, so the
 * list itself decides what happens. Navigation items go on the parent screen when that is a
 * UITrackAssistContainer, otherwise on the base screen. One of the two tab bar setups has to run
 * before editing mode can show its own bar, and the cloud flag must be set before anything that
 * depends on button positions.
 */
#include "Tracks/Screens/List/UITrackAssistObject.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Menus/ChoicePopupView.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/ViewController.h"
#include "Tracks/Kit/List/TrackAssistTabBar.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Services/Types/TypeModelsManager.h"

#include <QToolButton>

namespace {

// Used both to list the types and to look up the row of the current one, so the two share one
// order.
const QString kTrackConfig = QStringLiteral("TrackConfig");

using platform::keytext::text;

} // namespace

// Without an explicit parent the assistant belongs to the base screen and is destroyed with it.
// The base screen is kept as a plain pointer, so an assistant with another parent must not be used
// after that screen is gone.
UITrackAssistObject::UITrackAssistObject(platform::ViewController *baseViewController, QObject *parent)
    : QObject(parent ? parent : baseViewController)
    , m_baseViewController(baseViewController)
{
}

UITrackAssistObject::~UITrackAssistObject()
{
    // The table sits in the screen's view, not under this object, so it can outlive the assistant
    // and must not keep a delegate pointer to it.
    if (m_choiceTableView)
        m_choiceTableView->setDelegate(nullptr);
}

platform::AlertController *UITrackAssistObject::presentAlert(const QString &title, const QString &message,
                                                             const QList<platform::AlertAction> &actions)
{
    return UIAlertViewUtility::presentAlert(title, message, actions);
}

// The number packs two choices: the half is the field and an odd value means descending. 3 gives
// field 1 and remainder 1, so "按名称(倒序)". A field outside 0 to 2 falls back to creation time: 7
// gives field 3 and reads "按创建时间(倒序)".
QString UITrackAssistObject::textForSortType(qint64 sortType)
{
    static const char *const fields[] = {"按创建时间", "按名称", "按记录时间"};
    const qint64 field = sortType / 2;
    const QString name = text(field >= 0 && field < 3 ? fields[field] : fields[0]);
    const QString direction = text(sortType % 2 == 1 ? "倒序" : "正序");
    return QStringLiteral("%1(%2)").arg(name, direction);
}

QString UITrackAssistObject::sortTitleForSortType(qint64 sortType)
{
    const QString text = textForSortType(sortType);
    // Cuts the two brackets and the two-character direction: "按名称(倒序)" has 7 characters and keeps
    // the first 3. qMax keeps the length from going negative, which left() would treat as the
    // whole string.
    return text.left(qMax<qsizetype>(0, text.size() - 4));
}

// Needs m_tabBarContentView to exist and to have its final size, because the bar copies its
// rectangle once here. The explicit show() matters since Qt does not show a child added to a
// parent that is already visible.
TrackAssistTabBar *UITrackAssistObject::makeBar()
{
    auto *bar = new TrackAssistTabBar(m_tabBarContentView);
    bar->setGeometry(m_tabBarContentView->rect());
    bar->show();
    return bar;
}

void UITrackAssistObject::setupLocalTabBar()
{
    // Only the first setup call has an effect, whether local or cloud; a later one leaves the
    // existing bar as it is.
    if (m_normalTabBar || !m_baseViewController)
        return;
    m_tabBarContentView = new QWidget(m_baseViewController->view());
    // Must come before makeBar(), which takes its size from the content view.
    updateFrame();
    m_normalTabBar = makeBar();
    const qint64 sortType = SettingManager::defaultManager().localTrackSortType();
    QPointer<UITrackAssistObject> self(this);
    // Turns a delegate method into a button handler. The delegate is read at tap time, so it may
    // be set or replaced after the bar is built, and the QPointer turns the tap into nothing once
    // the assistant is gone.
    auto send = [self](void (UITrackAssistObjectDelegate::*call)(UITrackAssistObject *, QToolButton *)) {
        return [self, call](QToolButton *item) {
            if (self && self->m_delegate)
                (self->m_delegate->*call)(self, item);
        };
    };
    // The order is relied on elsewhere: sortItem() finds the sort button at position 2 in a local
    // list.
    m_normalTabBar->setItems({
        {text("管理"), QStringLiteral("manager"), send(&UITrackAssistObjectDelegate::managerItemClick)},
        {text("新建文件夹"), QStringLiteral("create-folder"), send(&UITrackAssistObjectDelegate::createFolderItemClick)},
        {sortTitleForSortType(sortType), sortType % 2 == 1 ? QStringLiteral("icon_sort_reverse") : QStringLiteral("icon_sort"),
         send(&UITrackAssistObjectDelegate::sortItemClick)},
        {text("导入轨迹"), QStringLiteral("icon_import_track"), send(&UITrackAssistObjectDelegate::importItemClick)},
    });
    m_tabBarContentView->show();
}

// Same steps as the local bar, but with only two buttons, so sort sits at position 1. This method
// does not set the cloud flag; without setIsCloud(true), sortItem() would look at position 2.
void UITrackAssistObject::setupCloudTabBar()
{
    if (m_normalTabBar || !m_baseViewController)
        return;
    m_tabBarContentView = new QWidget(m_baseViewController->view());
    updateFrame();
    m_normalTabBar = makeBar();
    const qint64 sortType = SettingManager::defaultManager().cloudTrackSortType();
    QPointer<UITrackAssistObject> self(this);
    m_normalTabBar->setItems({
        {text("管理"), QStringLiteral("manager"),
         [self](QToolButton *item) {
             if (self && self->m_delegate)
                 self->m_delegate->managerItemClick(self, item);
         }},
        {sortTitleForSortType(sortType), sortType % 2 == 1 ? QStringLiteral("icon_sort_reverse") : QStringLiteral("icon_sort"),
         [self](QToolButton *item) {
             if (self && self->m_delegate)
                 self->m_delegate->sortItemClick(self, item);
         }},
    });
    m_tabBarContentView->show();
}

QToolButton *UITrackAssistObject::sortItem() const
{
    // The position follows the cloud flag, not which setup method ran. Before either setup the
    // result is null.
    return m_normalTabBar ? m_normalTabBar->buttonAt(m_isCloud ? 1 : 2) : nullptr;
}

// Places the bar area at the bottom of the base view, lifted by the bottom offset: a view 800 high
// with an offset of 34 puts its top at 766 minus the bar height. It does nothing before a setup
// call, and has to be called again when the view's size or the offset changes.
void UITrackAssistObject::updateFrame()
{
    if (!m_tabBarContentView || !m_baseViewController)
        return;
    QWidget *view = m_baseViewController->view();
    const int y = int(view->height() - kBarHeight - m_bottomOffset);
    m_tabBarContentView->setGeometry(0, y, view->width(), int(kBarHeight));
    // Keeps the bar area above sibling views added to the screen later.
    m_tabBarContentView->raise();
    for (TrackAssistTabBar *bar : {m_normalTabBar.data(), m_editingTabBar.data()}) {
        // A bar at y 0 is in its resting place and follows the new size. One that is part way
        // through its slide has another y and is left alone, so the animation is not disturbed.
        if (bar && bar->pos().y() == 0)
            bar->setGeometry(m_tabBarContentView->rect());
    }
}

// Returns the parent only when it also implements the container interface. The dynamic_cast
// crosses from the view controller to that unrelated base and gives null for an ordinary parent or
// for none.
platform::ViewController *UITrackAssistObject::mainViewController() const
{
    if (!m_baseViewController)
        return nullptr;
    platform::ViewController *parent = m_baseViewController->parentViewController();
    return dynamic_cast<UITrackAssistContainer *>(parent) ? parent : nullptr;
}

// Navigation items must go on the screen whose bar is actually used, so a page inside a container
// gets the container and a standalone list gets itself.
platform::ViewController *UITrackAssistObject::currentNaviController() const
{
    if (platform::ViewController *main = mainViewController())
        return main;
    return m_baseViewController;
}

void UITrackAssistObject::customerPopBack()
{
    platform::ViewController *screen = currentNaviController();
    if (platform::NavigationController *navigation = screen ? screen->navigationController() : nullptr)
        navigation->popViewController(true);
}

// Replaces the right bar button with a new one whose arrow shows whether the filter is open, and
// remembers that direction for showFilterButton(). It does not open or close the popup itself.
void UITrackAssistObject::installFilterButton(bool up)
{
    m_isUp = up;
    platform::ViewController *screen = currentNaviController();
    if (!screen)
        return;
    QPointer<UITrackAssistObject> self(this);
    auto *button = new platform::BarButtonItem(
        Icons::image(up ? IconId::ChevronUp : IconId::ChevronDown, 24),
        platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (!self)
                return;
            // The container is looked up at tap time. When there is one it handles the tap;
            // otherwise the assistant toggles its own popup.
            if (auto *container = dynamic_cast<UITrackAssistContainer *>(self->mainViewController()))
                container->filterButtonClick();
            else
                self->showFilterTableView();
        });
    button->setProperty("imageName", up ? QStringLiteral("ic_screen_up") : QStringLiteral("ic_screen_drop_down"));
    screen->navigationItem()->setRightBarButtonItem(button);
}

void UITrackAssistObject::setupNoramlNavi(bool)
{
    platform::ViewController *screen = currentNaviController();
    if (!screen)
        return;
    // Puts back the container's segmented control, which setupEditingNavi() removes. A standalone
    // list has no container and its title view is left untouched.
    if (auto *container = dynamic_cast<UITrackAssistContainer *>(mainViewController()))
        screen->navigationItem()->setTitleView(container->segmentControl());
    QPointer<UITrackAssistObject> self(this);
    auto *back = new platform::BarButtonItem(Icons::image(IconId::Back, 24),
                                             platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
                                                 if (self)
                                                     self->customerPopBack();
                                             });
    back->setImageRenderingMode(platform::BarButtonItem::ImageRenderingMode::AlwaysTemplate);
    screen->navigationItem()->setLeftBarButtonItem(back);
    installFilterButton(false);
}

void UITrackAssistObject::setupEditingNavi(bool)
{
    platform::ViewController *screen = currentNaviController();
    if (!screen)
        return;
    screen->navigationItem()->setTitleView(nullptr);
    QPointer<UITrackAssistObject> self(this);
    screen->navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("cancel")), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *button) {
            if (self && self->m_delegate)
                self->m_delegate->cancelButtonClick(self, button);
        }));
    screen->navigationItem()->setRightBarButtonItem(nullptr);
    // Editing starts with the button that offers to select everything.
    updateSelectedAll(true, true);
}

// The flag chooses which action the right button offers, not what is selected now: true installs
// "全选", false installs "清空". Each label has its own delegate call, so label and handler are always
// replaced together.
void UITrackAssistObject::updateSelectedAll(bool selectedAll, bool)
{
    platform::ViewController *screen = currentNaviController();
    if (!screen)
        return;
    platform::BarButtonItem *right = screen->navigationItem()->rightBarButtonItem();
    QPointer<UITrackAssistObject> self(this);
    if (selectedAll) {
        screen->navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            text("全选"), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *button) {
                if (self && self->m_delegate)
                    self->m_delegate->selectedAllButtonClick(self, button);
            }));
        return;
    }
    // The clear button is already there, so it is kept instead of being rebuilt on each selection
    // change.
    if (right && right->title() == text("清空"))
        return;
    screen->navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("清空"), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *button) {
            if (self && self->m_delegate)
                self->m_delegate->cleaupButtonClick(self, button);
        }));
}

void UITrackAssistObject::updateTitle(const QString &title)
{
    if (platform::ViewController *screen = currentNaviController())
        screen->navigationItem()->setTitle(title);
}

// Entering swaps the navigation buttons and then lays an editing bar over the normal one; leaving
// restores the navigation and title and gives the editing bar up. Each direction can be called
// twice: a second true refreshes only the navigation, and a second false finds no bar to remove.
void UITrackAssistObject::setIsEditting(bool editing)
{
    m_isEditting = editing;
    if (editing) {
        setupEditingNavi(true);
        // Before a tab bar setup there is no content view to hold the bar, so only the navigation
        // changes.
        if (m_editingTabBar || !m_tabBarContentView)
            return;
        m_editingTabBar = makeBar();
        QPointer<UITrackAssistObject> self(this);
        auto send = [self](void (UITrackAssistObjectDelegate::*call)(UITrackAssistObject *, QToolButton *)) {
            return [self, call](QToolButton *item) {
                if (self && self->m_delegate)
                    (self->m_delegate->*call)(self, item);
            };
        };
        if (m_isCloud) {
            m_editingTabBar->setItems({
                {text("下载"), QStringLiteral("downLoad_img"), send(&UITrackAssistObjectDelegate::downloadItemClick)},
                {text("收藏"), QStringLiteral("collect_btn_img"), send(&UITrackAssistObjectDelegate::collectItemClick)},
                {text("删除"), QStringLiteral("interest_detail_delete"), send(&UITrackAssistObjectDelegate::deleteItemClick)},
            });
        } else {
            // The first item must stay the map action, because addToMapItemToAdd() replaces the
            // item at index 0.
            m_editingTabBar->setItems({
                {text("加载到地图"), QStringLiteral("icon_add_to_map_nor"), send(&UITrackAssistObjectDelegate::addToMapItemClick)},
                {text("移动"), QStringLiteral("icon_move_to_folder_nor"), send(&UITrackAssistObjectDelegate::moveItemClick)},
                {text("备份"), QStringLiteral("interest_detail_saveTo_cloud"), send(&UITrackAssistObjectDelegate::uploadItemClick)},
                {text("删除"), QStringLiteral("interest_detail_delete"), send(&UITrackAssistObjectDelegate::deleteItemClick)},
            });
        }
        const QRect rest = m_tabBarContentView->rect();
        // Starts exactly one bar height lower, where the content view clips it, and then slides up
        // to y 0 over the normal bar.
        m_editingTabBar->setGeometry(rest.translated(0, rest.height()));
        m_editingTabBar->raise();
        platform::Animation::animate(m_editingTabBar, "geometry", rest, 0.25, platform::Animation::Curve::EaseOut);
        return;
    }
    setupNoramlNavi(true);
    updateTitle(text("我的轨迹"));
    if (!m_editingTabBar)
        return;
    QPointer<TrackAssistTabBar> bar = m_editingTabBar;
    // Cleared before the animation so that editing can start again at once with a new bar, and so
    // that updateFrame() no longer touches the old one. The local QPointer keeps that one
    // reachable.
    m_editingTabBar = nullptr;
    const QRect out = bar->geometry().translated(0, bar->height());
    // The bar is deleted when the animation ends; the check covers a bar already destroyed along
    // with the screen.
    platform::Animation::animate(bar, "geometry", out, 0.25, platform::Animation::Curve::EaseOut, [bar](bool) {
        if (bar)
            bar->deleteLater();
    });
    if (bar)
        bar->hide();
}

// Switches the first editing button between loading tracks onto the map and taking them off,
// changing title, icon and handler together. It applies only to a local list in editing mode,
// since the cloud bar has a download button in that place.
void UITrackAssistObject::addToMapItemToAdd(bool add)
{
    if (!m_editingTabBar || m_isCloud)
        return;
    QToolButton *first = m_editingTabBar->buttonAt(0);
    if (!first)
        return;
    QList<TrackAssistTabBar::Item> items = m_editingTabBar->items();
    QPointer<UITrackAssistObject> self(this);
    if (add) {
        items[0] = {text("加载到地图"), QStringLiteral("icon_add_to_map_nor"), [self](QToolButton *item) {
                        if (self && self->m_delegate)
                            self->m_delegate->addToMapItemClick(self, item);
                    }};
    } else {
        items[0] = {text("从地图取消"), QStringLiteral("unload"), [self](QToolButton *item) {
                        if (self && self->m_delegate)
                            self->m_delegate->cancelAddToMapItemClick(self, item);
                    }};
    }
    // The title tells the two states apart, so an unchanged state leaves the bar alone.
    if (first->text() == items[0].title)
        return;
    m_editingTabBar->setItems(items);
}

// Works as a toggle: while both the table and the popup exist, a call hides the popup and turns
// the arrow down. Otherwise it builds a new popup, as it does after a choice, when the table
// pointer has been cleared.
void UITrackAssistObject::showFilterTableView()
{
    if (m_choiceTableView && m_popup) {
        m_popup->hideWithAnimated(true);
        installFilterButton(false);
        return;
    }
    if (!m_baseViewController)
        return;
    installFilterButton(true);
    QWidget *base = m_baseViewController->view();
    // Leaves the top 64 free. For a base view 800 high the popup is 736 high and the table inside
    // it 560.
    auto *popup = new ChoicePopupView(QRect(0, 64, base->width(), base->height() - 64), base);
    m_popup = popup;
    auto *table = new TypeChoiceTableView(popup);
    table->setGeometry(0, 0, base->width(), int(base->height() * 0.7));
    table->setCellHeight(60);
    QList<TypeChoiceItem> items;
    // A missing type list is not an error: the popup then offers only the "全部" row.
    if (NSTypeModelListPtr models = TypeModelsManager::shareTypeModelsManager().modelsForPlistName(kTrackConfig)) {
        for (const NSTypeModelPtr &model : *models)
            items.append({KRLocalizedString(model->title()), model->imageName(), QVariant::fromValue(quint64(model->menuId())), {}});
    }
    // The track types file only lists real types; the filter adds its own "every type" choice.
    items.append({KRLocalizedString(QStringLiteral("全部")), QStringLiteral("track_type_all"),
                  QVariant::fromValue(quint64(kAllTypesMenuId)), {}});
    table->setItems(items);
    table->setDelegate(this);
    // The row for every type comes last, so with 5 real types its index is 5. Real types were
    // added in the manager's order, so the manager's index is also the row. A type that is not
    // found gives a negative index and no row is preselected.
    const qsizetype index = m_curFiltMenuId == kAllTypesMenuId
                                ? items.size() - 1
                                : TypeModelsManager::shareTypeModelsManager().indexWithType(m_curFiltMenuId, kTrackConfig);
    if (index >= 0)
        table->setCurrentSelectedIndex(quint64(index));
    m_choiceTableView = table;
    popup->setContentView(table);
    QPointer<UITrackAssistObject> self(this);
    // Dismissing the popup without a choice must also turn the arrow down.
    popup->setCancelBlock([self](platform::GestureRecognizer &) {
        if (self)
            self->installFilterButton(false);
    });
    popup->show();
    popup->raise();
    popup->showWithAnimated(true);
}

// Ends the choice: lets the table go, resets the arrow and reports the type only if it differs
// from the current one, so picking the same row again does not notify the delegate.
void UITrackAssistObject::didSelectedWithModel(TypeChoiceTableView *list, const TypeChoiceItem &item)
{
    if (list == m_choiceTableView) {
        m_choiceTableView->setDelegate(nullptr);
        // The table is the caller here, so it may only be deleted once control is back in the
        // event loop.
        m_choiceTableView->deleteLater();
        m_choiceTableView = nullptr;
    }
    installFilterButton(false);
    const quint64 menuId = item.value.toULongLong();
    if (menuId == m_curFiltMenuId)
        return;
    // Stored before the delegate is told, so curFiltMenuId() already returns the new type inside
    // that call.
    m_curFiltMenuId = menuId;
    if (m_delegate)
        m_delegate->didSelectedFilterWithId(this, menuId);
}

// Installs the button again with its last direction, for when something else has replaced the bar
// items.
void UITrackAssistObject::showFilterButton()
{
    installFilterButton(m_isUp);
}

// Only turns the arrow down; the chosen type stays as it is.
void UITrackAssistObject::cancelSelectFilter()
{
    installFilterButton(false);
}

void UITrackAssistObject::showNoSelectedAlert()
{
    // Folders are mentioned only for a local list.
    presentAlert(m_isCloud ? text("请先选择轨迹") : text("请先选择轨迹或文件夹"), QString(),
                 {{text("知道了"), platform::AlertAction::Style::Cancel, {}}});
}

void UITrackAssistObject::showNoSelectedAlertIfOnlyTrack(bool onlyTrack)
{
    presentAlert(onlyTrack ? text("没有选择的轨迹") : text("请先选择轨迹或文件夹"), QString(),
                 {{text("知道了"), platform::AlertAction::Style::Cancel, {}}});
}

// The delegate hears about this question only on confirmation, so sureDelete always receives true
// from here; cancelling has no handler.
void UITrackAssistObject::showAlearDelete()
{
    QPointer<UITrackAssistObject> self(this);
    presentAlert(text("确定要删除吗?"), QString(),
                 {{text("取消"), platform::AlertAction::Style::Cancel, {}},
                  {text("确定"), platform::AlertAction::Style::Default, [self](const platform::AlertAction &) {
                       if (self && self->m_delegate)
                           self->m_delegate->sureDelete(self, true);
                   }}});
}
