/*
 * Runs the map page of one sport record and the two-tab container that pairs it with a details
 * page. The page extends a track detail base class with a bottom bar for sharing, saving as a
 * track and deleting. For full screen it lends the map widget to the window and takes it back when
 * the page disappears or is destroyed. The container makes the map page at once and the details
 * page on demand, copying the track data across, so the map page must have its data before the
 * tabs are asked for.
 */
#include "Sport/Screens/SportDetailViewController.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Helpers/TextFormat.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Containers/SegmentedTabControl.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Map/Kit/ToolItems/FullScreenToggleItem.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Share/ShareRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Sport/Screens/SportRecordDataDetailViewController.h"
#include "Sport/Services/SportHelper.h"
#include "Sport/Services/SportRecordDeleter.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Kit/Detail/TrackDetailSubInfoView.h"

#include <QLabel>

namespace {

QVariantMap barItem(const char *title, const char *image)
{
    return {{QStringLiteral("title"), KRLocalizedString(QString::fromUtf8(title))}, {QStringLiteral("image"), QString::fromLatin1(image)}};
}

// Empty for a missing record or a type without an entry; the container then falls back on a
// general title.
QString sportTitle(const KorvaTrackInfoPtr &info)
{
    const auto entry = info ? SportHelper::getIconImageTitleWith(info->sportType()) : std::nullopt;
    return entry ? entry->value(QStringLiteral("title")).toString() : QString();
}

} // namespace

SportDetailViewController::SportDetailViewController(QObject *parent) : NewBaseTrackDetailViewController(0, parent) {}

SportDetailViewController::~SportDetailViewController()
{
    // The bar holds this page as its delegate and must not call it once it is gone.
    if (m_bottomBar)
        m_bottomBar->setDelegate(nullptr);
    // A map lent to the window in full screen goes with the page.
    if (isViewLoaded() && mapView() && mapView()->parentWidget() != view())
        mapView()->setParent(view());
}

bool SportDetailViewController::isFullScreen() const
{
    // The toggle item holds the state, and this page keeps no flag of its own; while there is no
    // item, it counts as not full screen.
    return fullScreenItem() && fullScreenItem()->isEnlarge();
}

void SportDetailViewController::viewDidLoad()
{
    NewBaseTrackDetailViewController::viewDidLoad();
    // The base names the page after the track; here the page is the "地图" tab.
    setTitle(KRLocalizedString(QStringLiteral("地图")));
    setMapRightItemsIsFullScreen(false);
    drawRouteOnMap();

    // The sport figures: distance, moving time, average speed, calories, and steps or pace.
    subInfoView()->refreshTrackData(trackData() ? trackData()->trackInfo() : nullptr, false);
    auto *line = new QWidget(subView());
    platform::setBackgroundColor(line, Palette::color(PaletteRole::SeparatorLight));
    // The name is how updateFrame finds the line again, as no member keeps it.
    line->setObjectName(QStringLiteral("barSeparator"));
    // The order here is a contract with bottomClickView, which acts on indexes 0, 1 and 2.
    m_bottomBar = makeDetailBar({barItem("分享", "new_track_share"), barItem("另存为轨迹", "new_track_saveAsTrack"),
                                 barItem("删除", "new_track_delete")},
                                bottomBarFrame(), this);
    refreshTypeView();
    // Called by hand so that the type badge, filled just above, gets its place at once.
    viewDidLayoutSubviews();
}

void SportDetailViewController::viewDidLayoutSubviews()
{
    NewBaseTrackDetailViewController::viewDidLayoutSubviews();
    if (!typeView())
        return;
    typeView()->setGeometry(view()->width() - 100, 15, 100, 36);
    typeView()->raise();
    // A layout pass in full screen fits the map to the window again, which also follows a changed
    // window size.
    if (isFullScreen())
        placeMapInWindow(true);
}

void SportDetailViewController::updateFrame()
{
    if (!subView())
        return;
    if (m_bottomBar)
        m_bottomBar->setGeometry(bottomBarFrame());
    // Inset by 8 on both sides; the lower bound keeps the width from going negative in a view
    // narrower than 16.
    if (auto *line = subView()->findChild<QWidget *>(QStringLiteral("barSeparator")))
        line->setGeometry(8, kSummaryHeight, std::max(0, subView()->width() - 16), 1);
}

// Only the map moves here. The toggle item keeps its state, which is how the next layout pass
// knows to put the map back over the window.
void SportDetailViewController::viewWillDisappear(bool animated)
{
    NewBaseTrackDetailViewController::viewWillDisappear(animated);
    // Back on the page's own view while another screen is up; coming back restores it.
    if (isFullScreen())
        placeMapInWindow(false);
}

void SportDetailViewController::drawRouteOnMap()
{
    if (!mapView())
        return;
    // The completion may come after the map is gone, hence the guarded pointer. Without a region
    // the map stays where it is.
    QPointer<QXMapView> map(mapView());
    refreshTrackLinesWithCompletionBlock([map](std::optional<TrackMapRegion> region) {
        if (map && region)
            map->setRegion(map->regionThatFits({{region->centerLatitude, region->centerLongitude},
                                                {region->latitudeDelta, region->longitudeDelta}}),
                           false);
    });
}

// Drawing the route again also returns the map to the route's region, if there is one.
void SportDetailViewController::mapSourceDidChanged(KRMapView *, const KRMapSourcePtr &)
{
    drawRouteOnMap();
}

void SportDetailViewController::onLongClick(KRMapView *map, const platform::LocationCoordinate2D &coordinate)
{
    if (isFullScreen())
        outFullScreen();
    NewBaseTrackDetailViewController::onLongClick(map, coordinate);
}

void SportDetailViewController::refreshTypeView()
{
    const KorvaTrackInfoPtr info = trackData() ? trackData()->trackInfo() : nullptr;
    QLabel *label = typeLabel();
    if (!info || !label)
        return;
    // A type without an entry clears the icon, but the label is still set, as its name comes from
    // KorvaTrackInfo.
    const auto entry = SportHelper::getIconImageTitleWith(info->sportType());
    if (auto *icon = typeView()->findChild<platform::ImageView *>()) {
        icon->setImage(entry ? Icons::imageForName(entry->value(QStringLiteral("image")).toString(), 100, 1) : QImage());
        icon->raise();
    }
    const QString text = QStringLiteral("   %1  ").arg(KorvaTrackInfo::nameOfSportType(info->sportType()));
    label->setText(text);
    // The width is cut to whole pixels and one is added, so that the text fits: 57.3 becomes 58.
    label->setGeometry(30, 9, int(TextSizing::widthWithFont(text, label->font())) + 1, 18);
}

void SportDetailViewController::hiddenOtherViewsExceptMap(bool hidden)
{
    NewBaseTrackDetailViewController::hiddenOtherViewsExceptMap(hidden);
    placeMapInWindow(hidden);
}

// Puts the map over the window or back in the page; a repeated call in the same state only renews
// geometry and stacking. If the view is itself the window, the map stays in it.
void SportDetailViewController::placeMapInWindow(bool fullScreen)
{
    QXMapView *map = mapView();
    if (!map || !isViewLoaded())
        return;
    QWidget *window = view()->window();
    if (fullScreen && window && window != view()) {
        // Qt hides a widget whose parent changes, so the map is moved only when needed and shown
        // again after each move.
        if (map->parentWidget() != window) {
            map->setParent(window);
            map->show();
        }
        map->setGeometry(window->rect());
        map->raise();
        return;
    }
    if (map->parentWidget() != view()) {
        map->setParent(view());
        map->show();
    }
    // Leaves kBottomHeight free below the map; a view shorter than that gives height 0. The badge
    // is raised afterwards, as a reparented map lands on top of it.
    map->setGeometry(0, 0, view()->width(), std::max(0, view()->height() - kBottomHeight));
    if (typeView())
        typeView()->raise();
}

void SportDetailViewController::bottomClickView(BottomClickView *bar, int index)
{
    if (bar != m_bottomBar)
        return;
    if (index == 0)
        shareSportPicture();
    else if (index == 1)
        saveAsTrack();
    else if (index == 2)
        deleteTrack();
}

bool SportDetailViewController::shareSportPicture()
{
    const KorvaTrackDataPtr data = trackData();
    if (!data)
        return false;
    // The record's share picture, in its sport form, with the picture's own one-colour line.
    return ShareRoutes::shared().shareTrackPicture(this, data, true, 0) != nullptr;
}

KorvaTrackDataPtr SportDetailViewController::pureTrackFrom(const KorvaTrackData &record)
{
    // A record that cannot be converted gives null, and saveAsTrack then stops without opening the
    // editor.
    const KorvaTrackInfoPtr info = KorvaTrackInfo::convertSportTrackToPureTrack(record.trackInfo());
    if (!info)
        return nullptr;
    info->setTrackName(formatText(QStringLiteral("%@ %@ to %@"), {sportTitle(record.trackInfo()),
                                                                  DateUtility::appDateDescription(info->startTime()),
                                                                  DateUtility::appDateDescription(info->endTime())}));
    // A copy of every segment: the sport record keeps its own.
    TrackSegmentList segments;
    // Building from pointer and size copies the bytes at once; copying the QByteArray itself would
    // only share them.
    for (const TrackSegment &segment : record.trackSegments())
        segments.append(TrackSegment(QByteArray(segment.pointsData().constData(), segment.pointsData().size())));
    KorvaTrackDataPtr data = KorvaTrackData::create(segments, record.placeMarks(), info);
    // Comes after create, because the statistics are taken from the data object that now holds the
    // segments.
    data->updateTrackInfoWithDataStatistics();
    return data;
}

void SportDetailViewController::saveAsTrack()
{
    if (!trackData())
        return;
    const KorvaTrackDataPtr data = pureTrackFrom(*trackData());
    if (!data)
        return;
    QPointer<SportDetailViewController> self(this);
    // The editor may report back after this page is gone; then no message is shown.
    TracksRoutes::shared().pushTrackInfoEditor(this, data, KRLocalizedString(QStringLiteral("保存轨迹")), [self](const KorvaTrackInfoPtr &saved) {
        if (self)
            self->didSaveTrack(saved);
    });
}

void SportDetailViewController::didSaveTrack(const KorvaTrackInfoPtr &saved)
{
    ViewProgress::showMessage(view(), formatText(KRLocalizedString(QStringLiteral("已保存为轨迹：%@")), {saved ? saved->trackName() : QString()}));
}

void SportDetailViewController::deleteTrack()
{
    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提示")), KRLocalizedString(QStringLiteral("确定要删除该运动记录吗?")),
                                  KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")));
    QPointer<SportDetailViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *) {
        // The record is read on confirmation, not when the alert opens, so it may be missing by
        // then.
        if (!self || !self->trackData())
            return;
        // Refused keeps the page open, Deleted reports to the block and the delegate and closes
        // it, and another outcome closes it without a report.
        const SportRecordDeleter::Outcome outcome = SportRecordDeleter::shared().deleteRecord(self->trackData()->trackInfo());
        if (outcome == SportRecordDeleter::Outcome::Refused) {
            // The record is still there: the screen stays on it.
            ViewProgress::showMessage(self->view(), KRLocalizedString(QStringLiteral("删除失败")));
            return;
        }
        const bool deleted = outcome == SportRecordDeleter::Outcome::Deleted;
        // Only a deletion that took place is reported back to the list.
        if (deleted && self->DidDeleteTrackBlock)
            self->DidDeleteTrackBlock();
        if (deleted && self->delegate)
            self->delegate->setIsDeleteData(true);
        // Inside the two-tab container it is the container that is asked for the navigation
        // controller. Popping comes last, since it may end this page, whose block and delegate are
        // used above.
        platform::ViewController *screen = self->parentViewController() ? self->parentViewController() : self.data();
        if (platform::NavigationController *navigation = screen->navigationController())
            navigation->popViewController(false);
    });
    alert->showInWindow(view()->window());
}

SportDetailTransitionController::SportDetailTransitionController(QObject *parent)
    : KorvaSwitchingViewController(parent), m_sportDetailVC(new SportDetailViewController(this))
{
    m_sportDetailVC->setTitle(KRLocalizedString(QStringLiteral("地图")));
}

QList<platform::ViewController *> SportDetailTransitionController::switchViewControllers()
{
    // Made once, with the track data the map page has at that moment; a later change there is not
    // passed on by this method.
    if (!m_sportRecordDataVC) {
        m_sportRecordDataVC = new SportRecordDataDetailViewController(this);
        m_sportRecordDataVC->setTitle(KRLocalizedString(QStringLiteral("详情")));
        m_sportRecordDataVC->setTrackData(m_sportDetailVC->trackData());
    }
    // The map page must stay first: segmentedControlChangedValue takes index 0 for its tab.
    return {m_sportDetailVC, m_sportRecordDataVC};
}

void SportDetailTransitionController::segmentedControlChangedValue(SegmentedTabControl *control)
{
    // The analysis view is part of the map page, so it is hidden before the base switches to
    // another tab.
    if (control && control->selectedSegmentIndex() != 0)
        m_sportDetailVC->hideAnalysisView();
    KorvaSwitchingViewController::segmentedControlChangedValue(control);
}

void SportDetailTransitionController::viewDidLoad()
{
    KorvaSwitchingViewController::viewDidLoad();
    const KorvaTrackDataPtr data = m_sportDetailVC->trackData();
    const QString title = sportTitle(data ? data->trackInfo() : nullptr);
    setTitle(title.isEmpty() ? KRLocalizedString(QStringLiteral("运动")) : title);
}
