/*
 * Lets the user pick a destination by moving a map under a fixed flag and then confirming or
 * clearing it. Each region change turns the map centre into a GPS coordinate, and confirming works
 * on that last coordinate: it is checked, then either handed to the delegate or passed to a newly
 * pushed mode chooser. Whether a destination is already stored decides if the clear button shows
 * and where the confirm button sits, so that flag has to be read before each layout that depends
 * on it. Clearing is left to the delegate; the code here only reads the route point store.
 */
#include "Navigation/Screens/Guidance/SetDestinationViewController.h"

#include "Base/Images/ColorHSB.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Controls/Icons/Icons.h"
#include "Navigation/Screens/Guidance/GuidanceSupport.h"
#include "Navigation/Screens/Guidance/LineNavigationTableViewController.h"
#include "Navigation/Screens/PlaceViews/PlaceTexts.h"
#include "Navigation/Services/RoutePoints/KDRoutePointManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>

namespace {

constexpr int kButtonWidth = 140;
constexpr int kButtonHeight = 40;

using platform::keytext::text;

} // namespace

SetDestinationViewController::SetDestinationViewController(QObject *parent) : CoordinatePickerViewController(parent)
{
}

SetDestinationViewController::~SetDestinationViewController() = default;

// Looks the point up by its destination type; callers take null to mean that no destination is
// stored.
TrackPointDataPtr SetDestinationViewController::storedDestination()
{
    return KDRoutePointManager::sharedManager().getPointDataByTrackPointType(guidance::kDestinationPointType);
}

void SetDestinationViewController::viewDidLoad()
{
    CoordinatePickerViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    setTitle(text("设置目的地"));
    if (platform::ImageView *flag = centerImageView())
        flag->setImage(Icons::image(IconId::MapFlag, 44, PaletteRole::RouteEnd, 1));

    // The base screen leaves its hint slot empty; here the hint is shown across the top.
    m_hintLabel = new QLabel(text("拖动地图设置目的地"), view());
    m_hintLabel->setAlignment(Qt::AlignCenter);
    m_hintLabel->setFont(KitStyle::font(FontRole::Body, QFont::Normal));
    m_hintLabel->setStyleSheet(QStringLiteral("color: white; background: %1;").arg(Palette::css(PaletteRole::DimmingAlert)));
    // The strip lies over the top of the map, so mouse events must pass through it or a drag begun
    // there would not move the map.
    m_hintLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    setConfirmTitle(text("设为目的地"));

    m_clearButton = AKGradientButton::buttonWithPreset(0, view());
    m_clearButton->setTitle(text("清除目的地"), KRButton::Normal);
    m_clearButton->setTitleColor(Qt::white, KRButton::Normal);
    m_clearButton->setTitleFont(KitStyle::font(FontRole::Body, QFont::Normal));
    m_clearButton->setProperty("tag", kClearButtonTag);
    connect(m_clearButton, &QAbstractButton::clicked, this, [this] { clearDestinationButtonTapped(); });
    // Must come before the layout call below, which uses the flag to show the clear button and to
    // place the confirm button.
    m_hasStoredDestination = storedDestination() != nullptr;
    viewDidLayoutSubviews();
}

void SetDestinationViewController::viewDidLayoutSubviews()
{
    CoordinatePickerViewController::viewDidLayoutSubviews();
    // Layout needs both the button and the map, so a pass that comes before either exists stops
    // after the base layout.
    if (!m_clearButton || !mapView())
        return;
    const QRect bounds = view()->rect();
    const QRect map = mapView()->geometry();
    if (platform::ImageView *flag = centerImageView()) {
        // The flag's pole stands on the map's centre.
        const QPoint centre = map.center() + QPoint(6, -19);
        // With the map centre at (160, 200) the shifted point is (166, 181) and the image starts
        // at (145, 159). The map centre then lies 15 across and 41 down inside the 42 by 44 image,
        // where the foot of the pole is expected; another icon or size needs new offsets.
        flag->setGeometry(centre.x() - 21, centre.y() - 22, 42, 44);
        flag->raise();
    }
    if (m_hintLabel) {
        m_hintLabel->setGeometry(0, map.top(), bounds.width(), 30);
        m_hintLabel->raise();
    }
    const bool stored = m_hasStoredDestination;
    const int left = (bounds.width() - kButtonWidth) / 2;
    m_clearButton->setVisible(stored);
    // The button is 40 high and starts 50 above the bottom edge, which leaves a margin of 10.
    m_clearButton->setGeometry(left, bounds.height() - 50, kButtonWidth, kButtonHeight);
    m_clearButton->raise();
    // With a stored destination the confirm button moves up to 100 above the bottom, leaving a gap
    // of 10 over the clear button. Without one it takes the clear button's place.
    if (AKGradientButton *confirm = confirmButton())
        confirm->setGeometry(left, bounds.height() - (stored ? 100 : 50), kButtonWidth, kButtonHeight);
}

void SetDestinationViewController::viewWillAppear(bool animated)
{
    CoordinatePickerViewController::viewWillAppear(animated);
    QXMapView *map = mapView();
    if (!map)
        return;
    // Set before the map is recentred below, so that a region change reported for that move
    // arrives here.
    map->setDelegate(this);
    const TrackPointDataPtr stored = storedDestination();
    // The stored destination may have changed while another screen was on top, so the flag is read
    // again and the buttons are laid out afresh.
    m_hasStoredDestination = stored != nullptr;
    viewDidLayoutSubviews();
    if (!stored)
        return;
    // Holds the stored point itself until the next region change replaces it. m_selectAno is not
    // set here; it follows from the map's centre.
    m_annotation = stored;
    // Any real place counts; (0, 0) stands for "none".
    const platform::LocationCoordinate2D gps{stored->latitude(), stored->longitude()};
    if (!guidance::isValidTarget(gps))
        return;
    map->setZoomLevel(15);
    // The stored point is in GPS coordinates and the map may use another system, so it is
    // converted before centring.
    map->setCenterCoordinate(guidance::toMap(gps, mapCoordinateSystem()), false);
}

void SetDestinationViewController::regionDidChangeAnimated(KRMapView *map, bool animated)
{
    CoordinatePickerViewController::regionDidChangeAnimated(map, animated);
    if (!mapView())
        return;
    // The same centre is kept twice: m_annotation in the map's own coordinates, m_selectAno
    // converted to GPS. Distance checks and receivers of the choice use the GPS one.
    const platform::LocationCoordinate2D centre = mapView()->centerCoordinate();
    auto point = std::make_shared<TrackPointData>();
    point->setCoordinate(centre.latitude, centre.longitude);
    m_annotation = point;
    m_selectAno = guidance::toGps(centre, mapCoordinateSystem());
}

void SetDestinationViewController::confirmButtonTapped()
{
    // Watches for the screen being destroyed during the base handler or the delegate call; members
    // may be touched only while it is still set.
    QPointer<SetDestinationViewController> self(this);
    CoordinatePickerViewController::confirmButtonTapped();
    if (!self)
        return;
    if (!guidance::isValidTarget(m_selectAno)) {
        ViewProgress::showMessage(view(), text("设置目的地无效"));
        return;
    }
    // Without any fix there is nothing to be too close to; the chooser checks again.
    if (const std::optional<platform::Location> here = guidance::userLocation()) {
        const platform::Location target(m_selectAno.latitude, m_selectAno.longitude);
        // A target at exactly the minimum distance is refused too.
        if (here->distanceFromLocation(target) <= guidance::kMinimumTargetDistance) {
            ViewProgress::showMessage(view(), text("距离当前位置太近,设置目的地无效"));
            return;
        }
    }
    if (m_isOnlySetDestination) {
        // Without a delegate that answers, the screen closes. A delegate returning false keeps it
        // open, for example to push another screen on top.
        bool close = true;
        if (m_destinationDelegate && m_destinationDelegate->answersDidSelectCoordinate())
            close = m_destinationDelegate->didSelectCoordinate(this, m_selectAno);
        if (self && close)
            dismissView();
        return;
    }
    // Created without a parent, so it is deleted below when there is no navigation controller to
    // push it on.
    auto *chooser = new LineNavigationTableViewController;
    chooser->setTargetGpsCoord(m_selectAno);
    if (navigationController())
        navigationController()->pushViewController(chooser, true);
    else
        delete chooser;
}

void SetDestinationViewController::clearDestinationButtonTapped()
{
    // The delegate may destroy this screen while clearing, so the pointer is checked before the
    // stack is popped.
    QPointer<SetDestinationViewController> self(this);
    if (m_destinationDelegate && m_destinationDelegate->answersShouldClearDestination())
        m_destinationDelegate->shouldClearDestination(this);
    if (self && navigationController())
        navigationController()->popToRootViewController(true);
}
