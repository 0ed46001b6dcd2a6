/*
 * Runs the screen that lists the loaded tracks and carries each user action through to the map.
 * The track list and the rules for showing, hiding and navigating sit in m_logic; the methods here
 * change m_logic first and then bring the table, the map overlays, the bottom bar and the
 * notification listeners into line with it. A row tap opens a menu whose answer comes back by
 * index to handleMenuClickAtIndex, which finds the track again through m_selectedIndexPath. New
 * tracks arrive from the pushed choice screen through didSelectTracks. Callbacks that may run late
 * hold the controller, and where needed the track, weakly.
 */
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"
#include "Tracks/Screens/List/ImportTrackViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Base/Images/ColorHSB.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Kit/MapScreen/KorvaMapViewController.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Services/Records/TrackNavigationData.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Navigation/NavigationRoutes.h"
#include "Settings/SettingsRoutes.h"
#include "Tracks/Services/Colors/TrackColorInfoDataManager.h"
#include "Tracks/Screens/Import/ImportBottomView.h"
#include "Tracks/Screens/List/ImportMenuView.h"
#include "Tracks/Screens/List/ImportTrackCell.h"
#include "Tracks/Services/List/TrackListNotifications.h"
#include "Tracks/Services/List/TrackListText.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Tracks/Services/Types/TypeModelsManager.h"
#include "Tracks/Screens/TracksStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Used both to ask the table for a reusable cell and to build a new one; the two must match or no
// built cell would be found again.
const QString kCellId = QStringLiteral("ImportTrackCell");

using platform::keytext::text;

QString overLimitText()
{
    // The limit is read from the logic, so the message follows maxShown() if that number changes.
    return trackListText(QStringLiteral("同时最多只能显示%d条轨迹"), {QString::number(ImportTrackLogic::maxShown())});
}

QPushButton *barButton(const QString &title, const QColor &color)
{
    auto *button = new QPushButton(title);
    button->setFlat(true);
    // QString::arg fills the lowest-numbered marker still left, so the font size has to go first,
    // into %1; the two-argument call then fills %2 with the button's colour and %3 with the
    // pressed text colour.
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %2; border: none; font-size: %1; }"
                                         " QPushButton:pressed { color: %3; }")
                              .arg(KitStyle::cssFontSize(FontRole::Text))
                              .arg(color.name(), Palette::css(PaletteRole::Divider)));
    return button;
}

} // namespace

// Runs in the constructor's initializer list, before m_logic exists, so it must not touch m_logic.
// It only gathers pointers to shared objects and callables.
ImportTrackLogic::Services ImportTrackViewController::appServices()
{
    ImportTrackLogic::Services services;
    services.openStore = [] { return TrackDataManager::manager(); };
    services.colors = &TrackColorInfoDataManager::shareTrackColorInfoDataManager();
    services.defaults = &platform::UserDefaults::standardUserDefaults();
    services.navigationStatus = [] { return NavigationManager::sharedManager().status(); };
    services.navigatedTrack = [] { return NavigationManager::sharedManager().localNavigationTrack(); };
    services.stopNavigation = [] { NavigationManager::sharedManager().stopNavigation(); };
    // The logic calls back into this controller to post milestones. The weak pointer makes that
    // call answer false once the controller is gone, the same answer as a refusal by the map.
    QPointer<ImportTrackViewController> self(this);
    services.postMilestone = [self](const KorvaTrackInfoPtr &track, bool show) {
        return self && self->postMileStoneForTrackData(track, show);
    };
    return services;
}

ImportTrackViewController::ImportTrackViewController(QObject *parent)
    : platform::ViewController(parent), m_logic(appServices())
{
    setTitle(text("载入轨迹"));
}

// The table holds plain pointers to this controller as data source and delegate, so they are
// cleared in case the table outlives it. The menu is created without a parent and shown inside a
// host view; if that host has already destroyed it, the QPointer is null and nothing is deleted
// twice.
ImportTrackViewController::~ImportTrackViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
    if (m_menuView)
        m_menuView->deleteLater();
}

KorvaMapViewController *ImportTrackViewController::korvaMapViewContorller() const
{
    // The member is typed as the base controller, hence the cast. The result is null when no map
    // screen was set or when it has been destroyed since, and callers have to check for that.
    return qobject_cast<KorvaMapViewController *>(m_mapController.data());
}

void ImportTrackViewController::setKorvaMapViewContorller(KorvaMapViewController *controller)
{
    m_mapController = controller;
}

// Creates the menu on first use and then keeps the same one, so its items and callbacks must be
// set again each time it is shown.
ImportMenuView *ImportTrackViewController::menuView()
{
    if (!m_menuView)
        m_menuView = new ImportMenuView;
    return m_menuView;
}

// Builds the views first and loads the tracks afterwards, because the closing calls need both:
// layout needs the views, and the visibility and titles of the bottom bar are worked out from the
// loaded list.
void ImportTrackViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Background));
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    m_bottomView = new ImportBottomView(QRectF(), view());
    m_emptyView = new QWidget(view());
    auto *image = new QLabel(m_emptyView);
    image->setPixmap(QPixmap::fromImage(Icons::image(IconId::Sad, 80)));
    image->setAlignment(Qt::AlignCenter);
    image->setGeometry(0, 0, 375, 90);
    image->setObjectName(QStringLiteral("emptyImage"));
    auto *title = new QLabel(text("未加载任何轨迹"), m_emptyView);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Text)).arg(Palette::css(PaletteRole::SecondaryText)));
    title->setGeometry(0, 96, 375, 24);
    title->setObjectName(QStringLiteral("emptyTitle"));
    m_emptyAddButton = new QPushButton(text("添加轨迹"), m_emptyView);
    m_emptyAddButton->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %2; border-radius: 6px;"
                                                   " font-size: %1; } QPushButton:pressed { color: %3; }").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::css(PaletteRole::Brand), Palette::css(PaletteRole::Divider)));
    // Shared by the button callbacks below, which are stored in objects whose lifetime is not tied
    // to this method; each checks it before calling back.
    QPointer<ImportTrackViewController> self(this);
    connect(m_emptyAddButton, &QPushButton::clicked, this, [self] {
        if (self)
            self->rightItemClick();
    });
    auto *back = new platform::BarButtonItem(Icons::image(IconId::Back, 24),
                                             platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
                                                 if (self)
                                                     self->customerPopBack();
                                             });
    // Template rendering draws the icon in the bar's tint instead of its own colours.
    back->setImageRenderingMode(platform::BarButtonItem::ImageRenderingMode::AlwaysTemplate);
    navigationItem()->setLeftBarButtonItem(back);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        QStringLiteral("+"), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (self)
                self->rightItemClick();
        }));
    m_logic.loadTracks();
    viewDidLayoutSubviews();
    updateBottomView();
    updateBottomViewTitle();
}

void ImportTrackViewController::viewDidLayoutSubviews()
{
    // Layout can be asked for before viewDidLoad has built anything. The table stands for all the
    // views here, since they are created together.
    if (!m_tableView)
        return;
    const QRect bounds = NavigationBarConfit::contentRect(this);
    m_tableView->setGeometry(0, bounds.top(), bounds.width(), qMax(0, bounds.height() - int(kBottomHeight)));
    // QRect::bottom() is top + height - 1, so the 1 is added back to reach the true edge. With top
    // 64, height 600 and a bar of 50, bottom() is 663, the bar starts at 614, and the table, 550
    // high from 64, ends exactly there.
    m_bottomView->setGeometry(0, bounds.bottom() + 1 - int(kBottomHeight), bounds.width(), int(kBottomHeight));
    // The empty view is 180 high and starts 110 above the middle of the content area. Inside it
    // the picture takes 0 to 90, the title 96 to 120 and the button 130 to 174, so changing one
    // height means moving what lies below it.
    m_emptyView->setGeometry(0, bounds.top() + bounds.height() / 2 - 110, bounds.width(), 180);
    for (QLabel *label : m_emptyView->findChildren<QLabel *>())
        label->resize(bounds.width(), label->height());
    // Centres the 100 wide button: at a width of 375 it starts at 137, by integer division.
    m_emptyAddButton->setGeometry((bounds.width() - 100) / 2, 130, 100, 44);
}

void ImportTrackViewController::viewDidDisappear(bool animated)
{
    platform::ViewController::viewDidDisappear(animated);
    // The menu is put into the navigation controller's view when there is one, so it would stay on
    // screen after this controller's own view has gone.
    if (m_menuView)
        m_menuView->hide();
}

// ---- the bottom bar

void ImportTrackViewController::updateEmptyState()
{
    if (m_emptyView)
        m_emptyView->setVisible(m_logic.tracks().isEmpty());
}

// The bar and the empty view are opposites: with at least one track the bar shows, with none the
// empty view does. Call it after any change that can make the list empty or fill it.
void ImportTrackViewController::updateBottomView()
{
    if (m_bottomView)
        m_bottomView->setVisible(!m_logic.tracks().isEmpty());
    updateEmptyState();
}

bool ImportTrackViewController::hasShowOnMapTrack() const
{
    return m_logic.hasShownTrack();
}

bool ImportTrackViewController::isBeyondMaxCount() const
{
    return m_logic.isBeyondMaxCount();
}

// Replaces both buttons rather than renaming them. The title and the stored status come from the
// same reading of hasShowOnMapTrack(), which keeps the first button's action in step with its
// words, so this must run after every change to what is shown.
void ImportTrackViewController::updateBottomViewTitle()
{
    if (!m_bottomView)
        return;
    const bool shown = hasShowOnMapTrack();
    QPushButton *display = barButton(shown ? text("隐藏所有轨迹") : text("显示所有轨迹"), Palette::color(PaletteRole::Brand));
    QPushButton *remove = barButton(text("移除所有轨迹"), TracksStyle::removeAction());
    QPointer<ImportTrackViewController> self(this);
    connect(display, &QPushButton::clicked, this, [self] {
        if (self)
            self->displayOrHideButtonClick();
    });
    connect(remove, &QPushButton::clicked, this, [self] {
        if (self)
            self->removeAllLoadedTracks();
    });
    m_bottomView->setButtons({display, remove});
    m_bottomView->setStatus(shown ? CommonTracksShown : CommonTracksHidden);
}

// showTrackOnMap, hideTrackOnMap and setTrackColorAtIndexPath do not call this themselves; for
// showing and hiding, handleMenuClickAtIndex does it after them.
void ImportTrackViewController::postLoadedChanged()
{
    platform::NotificationCenter::defaultCenter().post(kUpdateMainTrackUploadSettingItem);
}

void ImportTrackViewController::rebuildLines()
{
    KRMapViewData::reloadAllCommonOverlays();
}

void ImportTrackViewController::showMessage(const QString &message)
{
    ViewProgress::showMessage(view(), message);
}

void ImportTrackViewController::displayOrHideButtonClick()
{
    // The status records what the title last offered: CommonTracksHidden goes with the title to
    // show all, so a click then asks for display, and CommonTracksShown asks for hiding.
    setShouldDisplayCommonTracks(m_bottomView->status() == CommonTracksHidden);
}

void ImportTrackViewController::setShouldDisplayCommonTracks(bool display)
{
    // Going over the limit only adds a message. The refresh below still runs, so the map, rows and
    // bar reflect whatever m_logic holds after the attempt, unlike showTrackOnMap, which stops
    // there.
    if (m_logic.setAllShown(display) == ImportTrackLogic::ShowResult::OverLimit)
        showMessage(overLimitText());
    rebuildLines();
    if (m_tableView)
        m_tableView->reloadData();
    updateBottomViewTitle();
    // Comes after the tracks themselves have been switched, so the milestone decision is made on
    // the new shown state.
    tryToShowOrHideMileStone(display);
    postLoadedChanged();
}

void ImportTrackViewController::removeAllLoadedTracks()
{
    auto *sheet = new LYTActionSheet(text("确定移除所有轨迹？"), text("取消"),
                                     QList<ActionSheetItem>{ActionSheetItem(text("移除"), Palette::color(PaletteRole::Danger), true)});
    QPointer<ImportTrackViewController> self(this);
    QWidget *host = navigationController() ? navigationController()->view() : view();
    sheet->showInView(host, [self](qint64 index) {
        // The sheet has a single item, the removal, at index 0; any other index leaves the tracks
        // alone.
        if (self && index == 0)
            self->confirmRemoveAllLoadedTracks();
    });
}

void ImportTrackViewController::confirmRemoveAllLoadedTracks()
{
    m_logic.removeAll();
    rebuildLines();
    // Only visibility is refreshed here. Once the list is empty the bar is hidden, and addTracks
    // rebuilds its titles before didSelectTracks shows it again.
    updateBottomView();
    if (m_tableView)
        m_tableView->reloadData();
    postLoadedChanged();
}

// ---- adding

void ImportTrackViewController::rightItemClick()
{
    auto *choice = new TrackChoiceViewController;
    choice->setTrackSelectionMode(TrackChoiceViewController::Multiple);
    // The loaded tracks are passed as preselected because the answer replaces the whole list: a
    // track that is not in the returned selection is taken off by addTracks.
    QStringList ids;
    for (const KorvaTrackInfoPtr &track : m_logic.tracks())
        ids.append(track->storeID());
    choice->setDefaultSelectedIds(ids);
    choice->setDelegate(this);
    choice->setIsLockAutoDismiss(true);
    m_choice = choice;
    // The choice screen has no parent yet, so without a navigation controller to push it on it has
    // to be deleted here. m_choice is a QPointer and becomes null by itself.
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(choice, true);
    else
        delete choice;
}

// Takes the choice screen's answer as the complete new list. An empty answer still goes through
// addTracks, but returns before the delegate call, which needs a last track, and before the
// dismissal, so this screen stays open.
void ImportTrackViewController::didSelectTracks(TrackChoiceViewController *, const QList<KorvaTrackInfoPtr> &tracks)
{
    addTracks(tracks);
    updateBottomView();
    if (tracks.isEmpty())
        return;
    if (m_delegate)
        m_delegate->didSelecteTrack(this, tracks.last());
    // The navigation controller is preferred because it is what was presented when this screen
    // sits in one; dismissing it takes the whole stack away. A screen that was not presented is
    // left in place.
    platform::ViewController *presented = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    if (presented->presentingViewController())
        presented->dismissViewController(true);
}

// Hands the map the difference reported by replaceWith, old tracks first, then the new ones. The
// final pass through setShouldDisplayCommonTracks(true) tries to show all loaded tracks, and is
// where the limit message may appear.
void ImportTrackViewController::addTracks(const QList<KorvaTrackInfoPtr> &chosen)
{
    const ImportTrackLogic::Replacement replacement = m_logic.replaceWith(chosen);
    KRMapViewData::removeTracksFromCommonOverlaysByCreateId(replacement.removed);
    if (m_tableView)
        m_tableView->reloadData();
    KRMapViewData::addTracksToCommonOverlays(replacement.added);
    updateBottomViewTitle();
    setShouldDisplayCommonTracks(true);
    postLoadedChanged();
}

// ---- per track

void ImportTrackViewController::setTrackColorAtIndexPath(const platform::IndexPath &indexPath, const QString &color)
{
    const std::optional<QColor> chosen = ColorHSB::colorFromHexRGB(color.toLower());
    // Text that does not parse as a colour, or a row the logic does not accept, ends here without
    // a redraw. The text is lowercased before parsing, so \"FF8800\" and \"ff8800\" give the same
    // colour.
    if (!chosen || !m_logic.setTrackColor(indexPath.row, *chosen))
        return;
    if (m_tableView)
        m_tableView->reloadData();
    rebuildLines();
}

void ImportTrackViewController::showTrackOnMap(const KorvaTrackInfoPtr &track)
{
    // Over the limit nothing else happens: no redraw and no milestone follow-up, since the track
    // did not become visible.
    if (m_logic.showTrack(track) == ImportTrackLogic::ShowResult::OverLimit) {
        showMessage(overLimitText());
        return;
    }
    rebuildLines();
    if (m_tableView)
        m_tableView->reloadData();
    updateBottomViewTitle();
    // The milestone follows last, once the track's line and row already show the new state;
    // hideTrackOnMap keeps the same order.
    m_logic.followMilestone(track, true);
}

void ImportTrackViewController::hideTrackOnMap(const KorvaTrackInfoPtr &track)
{
    m_logic.hideTrack(track);
    if (m_tableView)
        m_tableView->reloadData();
    updateBottomViewTitle();
    rebuildLines();
    m_logic.followMilestone(track, false);
}

void ImportTrackViewController::removeAtIndexPath(const platform::IndexPath &indexPath)
{
    // The track leaves the list before the table deletes its row, because numberOfRowsInSection
    // reads the same list: with three tracks it must already answer 2 when the table drops one
    // row.
    if (!m_logic.removeAt(indexPath.row))
        return;
    if (m_tableView) {
        m_tableView->beginUpdates();
        m_tableView->deleteRowsAtIndexPaths({indexPath});
        m_tableView->endUpdates();
    }
    rebuildLines();
    updateBottomView();
    updateBottomViewTitle();
    postLoadedChanged();
}

// The logic reaches this through the postMilestone service. Without a live map screen there is
// nobody to refuse, so the note is posted and the answer is true; true means the request was sent,
// not that anything was drawn.
bool ImportTrackViewController::postMileStoneForTrackData(const KorvaTrackInfoPtr &track, bool isShowMileStone)
{
    const KorvaTrackDataPtr data = m_logic.storedData(track);
    if (KorvaMapViewController *map = korvaMapViewContorller()) {
        if (const std::optional<QString> refusal = map->couldShowMilepostWithTrackData(data)) {
            showMessage(*refusal);
            return false;
        }
    }
    platform::NotificationCenter::defaultCenter().post(UpdateMileStoneNote{data, isShowMileStone});
    return true;
}

void ImportTrackViewController::setMileStoneForTrack(const KorvaTrackInfoPtr &track, bool hidden)
{
    // The flag is turned round: hidden = true posts a request with isShowMileStone = false. The
    // answer is dropped, so a refusal is seen only as the message.
    postMileStoneForTrackData(track, !hidden);
}

void ImportTrackViewController::tryToShowOrHideMileStone(bool show)
{
    m_logic.showOrHideMilestone(show);
}

int ImportTrackViewController::indexOfShowMileStone() const
{
    return m_logic.indexOfMilestoneTrack();
}

// Opens the navigation setup at once when the logic answers Start; otherwise it asks first. For
// the track already being navigated, confirming only stops the trip; in the remaining case it
// stops the running trip and then opens the setup for this track.
void ImportTrackViewController::startNavWithTrack(const KorvaTrackInfoPtr &track)
{
    const ImportTrackLogic::NavigationStart answer = m_logic.navigationStart(track);
    // Held weakly so that a waiting alert does not keep a removed track alive; if it has gone by
    // the time the user confirms, no setup opens.
    std::weak_ptr<KorvaTrackInfo> held = track;
    // The track navigation settings choose the direction and the trip's switches.
    QPointer<ImportTrackViewController> self(this);
    auto start = [held, self] {
        if (const KorvaTrackInfoPtr chosen = held.lock(); chosen && self)
            NavigationRoutes::shared().openTrackNavigationSetup(self.data(), chosen);
    };
    if (answer == ImportTrackLogic::NavigationStart::Start) {
        start();
        return;
    }
    const bool same = answer == ImportTrackLogic::NavigationStart::CancelOwn;
    auto *alert = new QXAlertView(text("提示"), same ? text("是否要取消本条轨迹的轨迹导航?") : text("是否结束当前的轨迹导航，并重新设置?"),
                                  text("取消"), text("确认"));
    // The stopper is copied into the callback instead of being reached through the controller, so
    // confirming still ends the trip when this screen has gone. Stopping comes before start, which
    // opens the setup for the next trip.
    alert->setOtherButtonAction([same, start, stop = m_logic.navigationStopper()](AlertView *) {
        stop();
        if (!same)
            start();
    });
    alert->show();
}

// Reads the entries afresh from the property list and adjusts each copy to the track's present
// state. Entries keep their order and none is dropped, so an index from the menu matches this
// list. lockSelected does not remove an entry; handleMenuClickAtIndex answers it with a message.
QList<NSImportMenuViewItem> ImportTrackViewController::menuItemsForTrack(const KorvaTrackInfoPtr &track) const
{
    QList<NSImportMenuViewItem> items;
    for (const QVariant &entry : TypeModelsManager::plistArray(QStringLiteral("ImportTrack"))) {
        NSImportMenuViewItem item = NSImportMenuViewItem::initWithDictionary(entry.toMap());
        const ImportTrackLogic::MenuAction action = ImportTrackLogic::menuAction(item.menuId);
        switch (action) {
        case ImportTrackLogic::MenuAction::Locate:
            item.lockSelected = m_logic.isMenuLocked(action, track);
            break;
        case ImportTrackLogic::MenuAction::Milestone:
            // A track without a store ID keeps the entry's default title and picture, without
            // asking who holds the milestones.
            if (!track->storeID().isEmpty() && m_logic.holdsMilestone(track)) {
                item.title = QStringLiteral("隐藏里程碑");
                item.imageName = QStringLiteral("hide-milestone");
            }
            item.lockSelected = m_logic.isMenuLocked(action, track);
            break;
        case ImportTrackLogic::MenuAction::Navigate:
            if (m_logic.isNavigating(track)) {
                item.title = QStringLiteral("导航中...");
                item.imageName = QStringLiteral("import-navigating");
            }
            break;
        case ImportTrackLogic::MenuAction::ShowOrHide:
            if (ImportTrackLogic::isShown(track)) {
                item.title = QStringLiteral("隐藏轨迹");
                item.imageName = QStringLiteral("hide-track");
            }
            break;
        default:
            break;
        }
        items.append(item);
    }
    return items;
}

void ImportTrackViewController::showMenuAtIndexPath(const platform::IndexPath &indexPath)
{
    // value() gives a null track for a row outside the list, so a stale tap opens no menu.
    const KorvaTrackInfoPtr track = m_logic.tracks().value(indexPath.row);
    if (!track)
        return;
    // Remembered because the menu reports only an index; the click and cancel callbacks use this
    // to find the row again.
    m_selectedIndexPath = indexPath;
    ImportMenuView *menu = menuView();
    menu->setItems(menuItemsForTrack(track));
    QPointer<ImportTrackViewController> self(this);
    menu->setCancelBlock([self] {
        if (self && self->m_tableView && self->m_selectedIndexPath)
            self->m_tableView->deselectRowAtIndexPath(*self->m_selectedIndexPath, true);
    });
    QWidget *host = navigationController() ? navigationController()->view() : view();
    menu->showInView(host, [self](int index) {
        if (self)
            self->handleMenuClickAtIndex(index);
    });
}

// Looks the row up in the current list at the time of the call. It is null when nothing was
// selected or the list has become shorter than that row, and a non-null answer means
// m_selectedIndexPath is set.
KorvaTrackInfoPtr ImportTrackViewController::selectedTrack() const
{
    return m_selectedIndexPath ? m_logic.tracks().value(m_selectedIndexPath->row) : nullptr;
}

// The logic either settles the toggle itself, and the rows are just redrawn, or refuses, or wants
// a question first because other milestones are already on the map. Only after the user agrees
// does showMilestone run, and the rows are redrawn only if it succeeds.
void ImportTrackViewController::toggleMileStoneForTrack(const KorvaTrackInfoPtr &track)
{
    const ImportTrackLogic::MilestoneToggle answer = m_logic.toggleMilestone(track);
    if (answer == ImportTrackLogic::MilestoneToggle::Hidden || answer == ImportTrackLogic::MilestoneToggle::Shown) {
        if (m_tableView)
            m_tableView->reloadData();
        return;
    }
    if (answer == ImportTrackLogic::MilestoneToggle::Refused)
        return;
    QPointer<ImportTrackViewController> self(this);
    std::weak_ptr<KorvaTrackInfo> held = track;
    auto show = [self, held] {
        const KorvaTrackInfoPtr chosen = held.lock();
        if (!self || !chosen || !self->m_logic.showMilestone(chosen))
            return;
        if (self->m_tableView)
            self->m_tableView->reloadData();
    };
    const QString question = answer == ImportTrackLogic::MilestoneToggle::AskInsteadOfNavigation
                                 ? text("当前地图上已显示导航轨迹里程碑，是否切换为当前轨迹？")
                                 : text("地图上已经显示了其它轨迹里程碑,是否切换为当前轨迹?");
    auto *alert = new QXAlertView(question, QString(), text("取消"), text("确定"));
    alert->setOtherButtonAction([show](AlertView *) { show(); });
    alert->show();
}

// The row is deselected before any check, so the highlight goes away on the refused and invalid
// paths too.
void ImportTrackViewController::handleMenuClickAtIndex(int index)
{
    if (m_tableView && m_selectedIndexPath)
        m_tableView->deselectRowAtIndexPath(*m_selectedIndexPath, true);
    const KorvaTrackInfoPtr track = selectedTrack();
    // A local copy, so the item taken from it below stays valid whatever the chosen action does to
    // the menu.
    const QList<NSImportMenuViewItem> items = menuView()->items();
    if (!track || index < 0 || index >= items.size())
        return;
    const NSImportMenuViewItem &item = items.at(index);
    // Locked entries can still be tapped; this is where they are stopped, before any action runs.
    if (item.lockSelected) {
        showMessage(text("您隐藏了该轨迹在地图的显示，无法在地图上查看"));
        return;
    }
    switch (ImportTrackLogic::menuAction(item.menuId)) {
    case ImportTrackLogic::MenuAction::Locate:
        if (ImportTrackLogic::isShown(track) && m_delegate)
            m_delegate->didSelecteTrack(this, track);
        break;
    case ImportTrackLogic::MenuAction::Milestone:
        toggleMileStoneForTrack(track);
        break;
    case ImportTrackLogic::MenuAction::Colour: {
        // The row is copied because the picker answers later, when m_selectedIndexPath may already
        // point to another row.
        const platform::IndexPath row = *m_selectedIndexPath;
        QPointer<ImportTrackViewController> self(this);
        SettingsRoutes::shared().pickColor(this, track->trackName(), ColorHSB::hexString(track->drawColor()).value_or(QString()),
                                      [self, row](const QString &color) {
                                          if (self)
                                              self->setTrackColorAtIndexPath(row, color);
                                      });
        break;
    }
    case ImportTrackLogic::MenuAction::Navigate:
        startNavWithTrack(track);
        break;
    case ImportTrackLogic::MenuAction::ShowOrHide:
        if (ImportTrackLogic::isShown(track))
            hideTrackOnMap(track);
        else
            showTrackOnMap(track);
        postLoadedChanged();
        break;
    case ImportTrackLogic::MenuAction::Remove:
        removeAtIndexPath(*m_selectedIndexPath);
        break;
    case ImportTrackLogic::MenuAction::Unknown:
        break;
    }
}

void ImportTrackViewController::customerPopBack()
{
    // The delegate is told whether at least one track is still on the map, and the notification is
    // posted, before the dismissal starts.
    if (m_delegate)
        m_delegate->updateSettingItemWithOn(this, hasShowOnMapTrack());
    platform::NotificationCenter::defaultCenter().post(kTrackAddOnMapStatusChangeNotification);
    platform::ViewController *presented = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    if (presented->presentingViewController())
        presented->dismissViewController(true);
}

// ---- table

int ImportTrackViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_logic.tracks().size());
}

platform::TableViewCell *ImportTrackViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                           const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<ImportTrackCell *>(tableView->dequeueReusableCellWithIdentifier(kCellId));
    if (!cell)
        cell = new ImportTrackCell(kCellId);
    // at() needs a valid row, so the table has to be reloaded or have its row deleted whenever the
    // track list changes.
    cell->setTrackInfo(m_logic.tracks().at(indexPath.row));
    return cell;
}

void ImportTrackViewController::didSelectRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    showMenuAtIndexPath(indexPath);
}
