/*
 * Hosts the map, info and mark pages of one cloud track and runs the menu of actions on it. The
 * map page supplies the track: its trackDataChanged signal leads to trackArrived, which stores the
 * data and allows paging. A tap on the switch and a finished swipe both end in pageReached, which
 * hands the track to the page, places it and records it as current. Privacy changes and deletion
 * go through the request object, and their replies come back here and are passed on to the map
 * page's delegate. The delegates and callbacks that point at this controller are cut or guarded,
 * because menus, sheets and requests can outlast it.
 */
#include "Tracks/Screens/CloudViews/CloudTrackDetailTransitionViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Map/MapRoutes.h"
#include "Points/PointsRoutes.h"
#include "Share/ShareRoutes.h"
#include "Tracks/Screens/Detail/LocalTrackDetailTransitionViewController.h"
#include "Tracks/Screens/Detail/TrackDetailIcons.h"
#include "Tracks/Screens/Export/ShareTrackFileViewController.h"

#include <cmath>

namespace {

// These numbers have to match the order in which menuItems adds its rows, because each row's id is
// its position there.
enum MenuRow { RowShare = 0, RowExport = 1, RowOffline = 2, RowPrivacy = 3, RowDelete = 4 };

using platform::keytext::text;

} // namespace

// The map page is created here and not in viewDidLoad, so callers can reach it through
// trackDetailVC() before the view loads.
CloudTrackDetailTransitionViewController::CloudTrackDetailTransitionViewController(QObject *parent)
    : KorvaViewController(parent)
    , m_trackDetailVC(new NewCloudTrackDetailViewController)
    , m_pages(this, TrackDetailPages::Placement::WhenReached)
{
    setHidesBottomBarWhenPushed(true);
    QPointer<CloudTrackDetailTransitionViewController> self(this);
    connect(m_trackDetailVC, &NewCloudTrackDetailViewController::trackDataChanged, this, [self] {
        if (self)
            self->trackArrived();
    });
}

// Objects that call back into this controller lose their delegate first. The map page is then
// deleted only if it has no parent.
CloudTrackDetailTransitionViewController::~CloudTrackDetailTransitionViewController()
{
    if (platform::ScrollView *content = m_pages.contentView())
        content->setDelegate(nullptr);
    if (m_menuView)
        m_menuView->setDelegate(nullptr);
    if (m_assistObject) {
        m_assistObject->cancelAllRequest();
        m_assistObject->setDelegate(nullptr);
    }
    // Until the view loads the map tab is not yet a child.
    if (m_trackDetailVC && !m_trackDetailVC->parentViewController())
        delete m_trackDetailVC;
}

// Falls back to the map page while nothing is stored, and keeps what it finds. The result may
// still be null, so callers test it.
KorvaTrackDataPtr CloudTrackDetailTransitionViewController::trackData()
{
    if (!m_trackData && m_trackDetailVC)
        m_trackData = m_trackDetailVC->trackData();
    return m_trackData;
}

TrackAssistObject *CloudTrackDetailTransitionViewController::assistObject()
{
    if (!m_assistObject)
        m_assistObject = std::make_unique<TrackAssistObject>(this);
    return m_assistObject.get();
}

// Prefers the navigation controller's view, so messages are placed over the whole stack; outside a
// stack the screen's own view is used.
QWidget *CloudTrackDetailTransitionViewController::messageView()
{
    return navigationController() ? navigationController()->view() : view();
}

// ---- set-up

void CloudTrackDetailTransitionViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    setupNav();
    m_infoVC = new CloudTrackInfoViewController;
    // The marks page can be null; pageReached and the adopt call below allow for that.
    m_markVC = PointsRoutes::shared().makeTrackMarksPage(true, {});
    // The pages must be adopted before setupContentView, which lays them out.
    m_pages.adopt(m_trackDetailVC, m_infoVC, m_markVC ? m_markVC->pageViewController() : nullptr);
    setupContentView();
    // The track may have arrived before the view loaded, when there was no content view to adjust.
    // Running trackArrived again applies the scroll setting now.
    m_pagingEnabled = m_trackDetailVC->trackData() != nullptr;
    if (m_pagingEnabled)
        trackArrived();
}

void CloudTrackDetailTransitionViewController::setupNav()
{
    QPointer<CloudTrackDetailTransitionViewController> self(this);
    m_segmentControl = m_pages.makeSwitch(70 * 3, [self](int index) {
        if (self)
            self->segmentControlValueChange(index);
    });
    navigationItem()->setTitleView(m_segmentControl);
    auto *more = new platform::BarButtonItem(Icons::image(IconId::More, 24, PaletteRole::OnBrand),
                                             platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
                                                 if (self)
                                                     self->moreActionBtnClick();
                                             });
    navigationItem()->setRightBarButtonItem(more);
}

void CloudTrackDetailTransitionViewController::setupContentView()
{
    // Only the map tab's view is laid now; the other tabs load when first reached.
    m_pages.makeContentView(this)->lower();
    // Called directly so the pages get their frames at once, without waiting for the next layout
    // pass.
    viewDidLayoutSubviews();
}

void CloudTrackDetailTransitionViewController::viewDidLayoutSubviews()
{
    // A layout pass can come before the content view is made.
    if (!m_pages.contentView())
        return;
    m_pages.layout(m_currentPage);
    if (m_trackDetailVC)
        m_trackDetailVC->updateFrame();
}

void CloudTrackDetailTransitionViewController::trackArrived()
{
    m_pagingEnabled = true;
    // The map tab keeps finger drags for its map; the lists page sideways.
    if (platform::ScrollView *content = m_pages.contentView())
        content->setScrollEnabled(m_currentPage != 0);
    // Replaces the stored track on each change, including one given through setTrackData.
    m_trackData = m_trackDetailVC->trackData();
}

// ---- tabs

void CloudTrackDetailTransitionViewController::segmentControlValueChange(int index)
{
    // Without a track the other pages have nothing to show, so the switch jumps back to the map.
    if (!m_trackDetailVC->trackData()) {
        if (m_segmentControl)
            m_segmentControl->setSelectedSegmentIndex(0);
        return;
    }
    // The analysis view belongs to the map page, so it is closed when leaving for another tab.
    if (index > 0)
        m_trackDetailVC->hideAnalysisView();
    showPage(index);
}

void CloudTrackDetailTransitionViewController::showPage(int index)
{
    platform::ScrollView *content = m_pages.contentView();
    if (index < 0 || index >= kPageCount || !content)
        return;
    if (m_segmentControl && m_segmentControl->selectedSegmentIndex() != index)
        m_segmentControl->setSelectedSegmentIndex(index);
    // The jump is not animated, so no end-of-scroll call is relied on and pageReached is called by
    // hand. With a width of 400, page 2 sits at offset 800.
    content->setContentOffset(QPointF(content->width() * index, 0), false);
    pageReached(index);
}

// Order matters here: the page gets its track before it is placed, the old page is told it
// disappears before the new one is told it appears, and m_currentPage changes last because the
// steps before compare against it.
void CloudTrackDetailTransitionViewController::pageReached(int index)
{
    if (!m_trackDetailVC->trackData() || index < 0 || index >= kPageCount)
        return;
    const KorvaTrackDataPtr data = trackData();
    platform::ViewController *child = m_pages.page(index);
    if (index == 1)
        m_infoVC->setTrackData(data);
    else if (index == 2 && m_markVC)
        m_markVC->setTrackData(data);
    // Reaching the page already shown sends no appearance calls, so they stay paired when a swipe
    // springs back.
    if (child && index != m_currentPage) {
        if (platform::ViewController *previous = m_pages.page(m_currentPage)) {
            previous->beginAppearanceTransition(false, false);
            previous->endAppearanceTransition();
        }
    }
    m_pages.place(index);
    if (child && index != m_currentPage) {
        child->beginAppearanceTransition(true, false);
        child->endAppearanceTransition();
    }
    m_currentPage = index;
    if (m_segmentControl)
        m_segmentControl->setSelectedSegmentIndex(index);
    // On the map page sideways scrolling is off, so that drags move the map.
    m_pages.contentView()->setScrollEnabled(m_pagingEnabled && index != 0);
}

void CloudTrackDetailTransitionViewController::scrollViewDidEndDecelerating(platform::ScrollView *scrollView)
{
    // The width test also prevents a division by zero below.
    if (!m_trackDetailVC->trackData() || scrollView->width() <= 0)
        return;
    // The page is the number of whole widths scrolled: 800 / 400 gives page 2.
    pageReached(int(scrollView->contentOffset().x() / scrollView->width()));
}

void CloudTrackDetailTransitionViewController::scrollViewDidEndScrollingAnimation(platform::ScrollView *scrollView)
{
    scrollViewDidEndDecelerating(scrollView);
}

// ---- menu

bool CloudTrackDetailTransitionViewController::isOwner()
{
    const KorvaTrackDataPtr data = trackData();
    const KorvaTrackInfoPtr info = data ? data->trackInfo() : nullptr;
    // Stays null when nobody is logged in, which makes the answer below false.
    const auto user = AccountManager::hasLoggedIn() ? AccountManager::loggedInUserInfo() : nullptr;
    // User id 0 is ruled out, so a track whose creator id is 0 is not taken for the user's own.
    return info && user && user->uid != 0 && info->createrId() == user->uid;
}

QList<FloatingMenuItem> CloudTrackDetailTransitionViewController::menuItems()
{
    QList<FloatingMenuItem> items = {FloatingMenuItem(text("分享"), QStringLiteral("shareIcon")),
                                     FloatingMenuItem(text("导出轨迹文件"), QStringLiteral("markPointSaveAsInterest_mark")),
                                     FloatingMenuItem(text("离线地图"), QStringLiteral("new_trackDownLoadOfflineMap"))};
    if (isOwner()) {
        // No null check is needed, because isOwner has just found both the data and its info.
        const KorvaTrackInfoPtr info = trackData()->trackInfo();
        if (info->privacy())
            items.append(FloatingMenuItem(text("设为公开"), QStringLiteral("trackDetailPublic")));
        else
            items.append(FloatingMenuItem(text("设为私有"), QStringLiteral("trackDetailPrivate")));
        items.append(FloatingMenuItem(text("删除"), QStringLiteral("delete")));
    }
    // Ids follow the position: rows 0 to 2 are there for everyone, and 3 and 4 exist only for the
    // owner.
    for (int i = 0; i < items.size(); ++i) {
        items[i].menuId = i;
        items[i].image = trackIconOnWhite(items[i].icon);
    }
    return items;
}

void CloudTrackDetailTransitionViewController::moreActionBtnClick()
{
    if (!m_trackDetailVC->trackData())
        return;
    m_trackDetailVC->hideAnalysisView();
    // The menu is built once and reused, with its rows fixed at that moment. Whatever changes the
    // rows has to discard it, as the privacy reply does.
    if (!m_menuView) {
        auto *menu = new FloatingMenuView;
        menu->setMenuItems(menuItems());
        menu->setPercentOfTriangle(0.83f);
        menu->setMenuWidth(190);
        QFont font = menu->font();
        font.setPixelSize(KitStyle::fontSize(FontRole::Title));
        menu->setTextFont(font);
        menu->setDelegate(this);
        m_menuView = menu;
    }
    // A second press on the button closes the open menu.
    if (m_menuView->isVisible() && m_menuView->parentWidget() == view()) {
        m_menuView->hideAnimated(true);
        return;
    }
    const int screenWidth = platform::kDefaultWindowSize.width();
    m_menuView->showInView(view(), QPointF(screenWidth - 195, 69));
}

void CloudTrackDetailTransitionViewController::didSelecteIndex(FloatingMenuView *, qint64 index)
{
    // Ownership is worked out again at the tap, since the rows date from when the menu was built.
    const bool owner = isOwner();
    switch (index) {
    case RowShare:
        shareMyTrack();
        break;
    case RowExport:
        exportTrackFile();
        break;
    case RowOffline:
        offlineButtonTapped();
        break;
    case RowPrivacy:
        if (owner)
            setTheTrackAsPrivate();
        break;
    case RowDelete:
        if (owner)
            deleteTheTrackTapped();
        break;
    default:
        break;
    }
}

void CloudTrackDetailTransitionViewController::shareMyTrack()
{
    const KorvaTrackDataPtr data = trackData();
    if (!data || !data->trackInfo())
        return;
    // Tracks with source type 1 get a message in place of the share sheet.
    if (data->trackInfo()->sourceType() == 1) {
        ViewProgress::showMessage(messageView(), text("手绘轨迹不能分享"));
        return;
    }
    // The track's link through the share screen, its share picture, or one of its files
    // through "open in".
    auto *sheet = new LYTActionSheet(QString(), text("取消"),
                                     QStringList{text("分享轨迹链接"), text("分享轨迹截图"), text("分享KML文件"),
                                                 text("分享GPX文件"), text("分享KMZ文件")});
    QPointer<CloudTrackDetailTransitionViewController> self(this);
    sheet->showInView(messageView(), [self](qint64 index) {
        // The track is read again when a button is picked, as the screen may be gone or hold newer
        // data by then.
        const KorvaTrackDataPtr shared = self ? self->trackData() : nullptr;
        if (!shared)
            return;
        if (index == SharePicture) {
            // The picture's line is coloured as the map page shows it.
            const qint32 style = self->trackDetailVC() ? self->trackDetailVC()->trackLineDrawValueType() : 0;
            ShareRoutes::shared().shareTrackPicture(self, shared, false, style);
            return;
        }
        using Kind = ShareRoutes::TrackShareKind;
        // Indexed by ShareButton. The second entry only fills the place of SharePicture, which
        // returned above, so that ShareKml = 2 still finds Kind::Kml.
        static const Kind kinds[] = {Kind::Link, Kind::Link, Kind::Kml, Kind::Gpx, Kind::Kmz};
        // An index outside 0 to 4 shares nothing.
        if (index >= 0 && index < qint64(std::size(kinds)))
            ShareRoutes::shared().shareTrack(self, shared, kinds[index]);
    });
}

void CloudTrackDetailTransitionViewController::exportTrackFile()
{
    const KorvaTrackDataPtr data = trackData();
    // The export screen is pushed, so a navigation controller is required.
    if (!data || !navigationController())
        return;
    auto *screen = new ShareTrackFileViewController;
    screen->setTrackData(data);
    navigationController()->pushViewController(screen, true);
}

void CloudTrackDetailTransitionViewController::offlineButtonTapped()
{
    const KorvaTrackDataPtr data = trackData();
    if (!data)
        return;
    // The tab's own source: each task screen counts its tiles for that source only.
    const KRMapSourcePtr source = m_trackDetailVC->mapView() ? m_trackDetailVC->mapView()->mapSource() : nullptr;
    MapRoutes::shared().offerOfflineDownloadAlongTrack(this, data, source);
}

// ---- owner actions

void CloudTrackDetailTransitionViewController::setTheTrackAsPrivate()
{
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (!info)
        return;
    ViewProgress::startLoadingWithText(messageView(), text("正在更改..."));
    // Sends the opposite of the current setting; the local track is left alone until the reply
    // confirms it.
    assistObject()->setTheTrackAsPrivateWithTrackId(info->trackId(), !info->privacy());
}

void CloudTrackDetailTransitionViewController::setTheTrackAsPrivateResponse(TrackAssistObject &,
                                                                            const std::optional<NetworkAssistResponse> &error)
{
    ViewProgress::stopLoading(messageView());
    // A filled optional means failure, and an empty one success.
    if (error) {
        ViewProgress::showMessageWithStatus(messageView(), text("设置失败"), MessageStatus::Error);
        return;
    }
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (!info)
        return;
    // Flips the local value the same way the request did. Menu and delegate are handled afterwards
    // so that both see the new setting.
    info->setPrivacy(!info->privacy());
    // The privacy row's title and icon are now out of date, so the menu is dropped and the next
    // press builds a new one. Its delegate is cleared first because deleteLater leaves it alive
    // for a while.
    if (m_menuView) {
        m_menuView->setDelegate(nullptr);
        m_menuView->deleteLater();
        m_menuView = nullptr;
    }
    if (NewCloudTrackDetailViewControllerDelegate *delegate = m_trackDetailVC->delegate())
        delegate->cloudTrackDetailViewControllerUpdateTrackData(m_trackDetailVC, info);
}

void CloudTrackDetailTransitionViewController::deleteTheTrackTapped()
{
    auto *alert = new QXAlertView(text("警告"), text("确定将此轨迹从云端删除吗"), text("否"), text("是"));
    QPointer<CloudTrackDetailTransitionViewController> self(this);
    // The request is sent only from the confirming button, and the track is looked up at that
    // moment.
    alert->setOtherButtonAction([self](AlertView *) {
        if (!self)
            return;
        const KorvaTrackInfoPtr info = self->trackData() ? self->trackData()->trackInfo() : nullptr;
        if (!info)
            return;
        ViewProgress::startLoadingWithText(self->messageView(), text("正在删除..."));
        self->assistObject()->deleteTracks({info->trackId()});
    });
    alert->show();
}

void CloudTrackDetailTransitionViewController::deleteTracksResponse(TrackAssistObject &, const NetworkAssistResponse &response)
{
    ViewProgress::stopLoadingAnimated(messageView(), false);
    // On failure the screen stays as it is and the delegate hears nothing.
    if (response.error()) {
        ViewProgress::showMessageWithStatus(messageView(), text("删除失败"), MessageStatus::Error);
        return;
    }
    // May be null, so the delegate has to cope with a missing track. This method does not close
    // the screen itself.
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    if (NewCloudTrackDetailViewControllerDelegate *delegate = m_trackDetailVC->delegate())
        delegate->cloudTrackDetailViewControllerDidDeleteTrack(m_trackDetailVC, info);
}
