/*
 * A square map tool button that opens the list of tracks and then reacts to what that list
 * reports. A tap finds the current view controller and hands this item over as the list's
 * delegate; a chosen track comes back through didSelecteTrack, which closes the list and moves the
 * map to the track's line. The grey tint is worked out afresh from the track manager at setup, on
 * the notification and on the delegate's call.
 */
#include "Map/Kit/ToolItems/CommonTrackSettingItem.h"

#include "Controls/Navigation/ViewControllerUtility.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Services/Overlays/TrackPolyline.h"
#include "Map/Screens/ToolItems/MapItemButton.h"
#include "Map/Kit/View/KRMapView.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/TracksRoutes.h"
#include "Tracks/Services/Store/TrackDataManager.h"

namespace {
const QColor kLightGrey = Palette::color(PaletteRole::Separator);
}

CommonTrackSettingItem::CommonTrackSettingItem(QWidget *parent) : KRMapViewToolItem(parent)
{
    setup(QRectF(0, 0, kSide, kSide));
}

CommonTrackSettingItem::CommonTrackSettingItem(const QRectF &frame, QWidget *parent) : KRMapViewToolItem(parent)
{
    setup(frame);
}

CommonTrackSettingItem::~CommonTrackSettingItem()
{
    // The observer's callback captures this, so it has to go before the item does.
    platform::NotificationCenter::defaultCenter().removeObserver(m_observer);
}

void CommonTrackSettingItem::setup(const QRectF &frame)
{
    setGeometry(frame.toRect());
    m_button = new MapItemButton(this);
    m_button->setGeometry(rect());
    m_button->setFillColor(Qt::white);
    m_button->setCornerRadius(3);
    m_button->setBorder(0.5, kLightGrey);
    m_button->setBackgroundImage(QStringLiteral("btn_load_tracks_on"), MapItemButton::Normal);
    connect(m_button, &QAbstractButton::clicked, this, &CommonTrackSettingItem::commonTrackButtonTapped);
    m_observer = platform::NotificationCenter::defaultCenter().addObserver(
        this, kUpdateMainTrackUploadSettingItem, nullptr,
        [this](const platform::Notification &) { updateCommonTrackSettingButton(); });
    updateCommonTrackSettingButton();
}

bool CommonTrackSettingItem::isTinted() const
{
    return m_button->tintColor().has_value();
}

void CommonTrackSettingItem::updateCommonTrackSettingButton()
{
    const auto tracks = TrackDataManager::manager()->tracksLoadOnMap();
    const bool loaded = tracks && !tracks->isEmpty();
    // Both a null list and an empty one count as nothing loaded and give the grey tint.
    m_button->setTintColor(loaded ? std::nullopt : std::optional<QColor>(kLightGrey));
}

void CommonTrackSettingItem::commonTrackButtonTapped()
{
    platform::ViewController *top = ViewControllerUtility::currentViewController();
    if (!top)
        return;
    TracksRoutes::shared().openTracksOnMap(top, this);
}

void CommonTrackSettingItem::didSelecteTrack(platform::ViewController *viewController, const KorvaTrackInfoPtr &track)
{
    // The list sits in the navigation controller that was presented.
    platform::ViewController *presented = viewController;
    if (viewController && viewController->navigationController())
        presented = viewController->navigationController();
    // The list is closed before the map and track are checked, so it goes away even when there is
    // nothing to locate.
    if (presented && presented->presentingViewController())
        presented->dismissViewController(true);
    KRMapView *map = mapView();
    if (!map || !track)
        return;
    for (const KROverlayPtr &overlay : KRMapViewData::sharedInstance().overlays()) {
        // The map's overlays are of mixed kinds; the cast passes over those that are not track
        // lines.
        auto *line = dynamic_cast<TrackPolyline *>(overlay.get());
        if (!line || line->trackIdentifier() != track->storeID())
            continue;
        platform::CoordinateRegion region = line->region();
        // Widens the region about its own centre: a span of 0.02 degrees becomes 0.03, so the
        // track fills two thirds of it.
        region.span.latitudeDelta *= 1.5;
        region.span.longitudeDelta *= 1.5;
        map->setRegion(map->regionThatFits(region), false);
        return;
    }
}

// The arguments are not needed, as the tint is read from the track manager.
void CommonTrackSettingItem::updateSettingItemWithOn(platform::ViewController *, bool)
{
    updateCommonTrackSettingButton();
}
