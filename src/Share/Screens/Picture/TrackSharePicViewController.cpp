/*
 * Shows a track on a full-screen map with a panel of its figures at the bottom, and renders the
 * whole view as the picture to share. What the panel and the share text show comes from
 * m_shownInfo, a private copy of the track's info, while the route and the mileposts are drawn
 * from the track itself. The screen also keeps a signature of the tracks loaded on the maps and
 * reloads the common overlays when it changes between appearing and disappearing.
 */
#include "Share/Screens/Picture/TrackSharePicViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Share/ShareRoutes.h"
#include "Share/Logic/Picture/TrackSharePicLogic.h"
#include "Share/Screens/Picture/TrackSharePicOverlays.h"
#include "Sport/Services/SportHelper.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QPainter>

namespace {

QPushButton *trackSharePicRoundButton(QWidget *parent, IconId icon)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setIcon(QIcon(QPixmap::fromImage(Icons::image(icon, 28, PaletteRole::OnBrand))));
    button->setIconSize(QSize(28, 28));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    return button;
}

} // namespace

TrackSharePicViewController::TrackSharePicViewController(QObject *parent) : KorvaMapViewController(parent)
{
}

TrackSharePicViewController::~TrackSharePicViewController() = default;

void TrackSharePicViewController::setTrackData(const KorvaTrackDataPtr &data)
{
    // The track stays shared with the caller. A null track, or one without info, leaves
    // m_shownInfo null, and sharing then does nothing.
    m_trackData = data;
    // A copy: the name given below, and anything else this screen shows, stays here.
    m_shownInfo = data && data->trackInfo() ? data->trackInfo()->copy() : nullptr;
}

// One entry of store ID, load status and update time per track, such as "12/1/1700000000000". A
// change in any of the three, or a track added or removed, gives a different list.
QStringList TrackSharePicViewController::commonOverlaysSignature()
{
    QStringList signature;
    const KorvaTrackInfoList tracks = TrackDataManager::manager()->tracksLoadOnMap().value_or(KorvaTrackInfoList());
    for (const KorvaTrackInfoPtr &track : tracks)
        if (track)
            signature << QStringLiteral("%1/%2/%3").arg(track->storeID()).arg(track->trackLoadOnMapStatus())
                             .arg(track->updateTime().toMSecsSinceEpoch());
    // Sorted so that the same tracks in another order compare as equal.
    signature.sort();
    return signature;
}

void TrackSharePicViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    // The panel is laid out for the screen it will cover.
    const QSize screen = platform::kDefaultWindowSize;
    auto *map = new QXMapView(view());
    map->setGeometry(QRect(QPoint(), screen));
    map->setDelegate(this);
    map->setShowsCompass(false);
    map->setShowsUserLocation(true);
    map->setLeftToolItems(defaultLeftItems());
    setMapView(map);
    drawRouteOnMap(m_trackData);

    m_backButton = trackSharePicRoundButton(view(), IconId::Back);
    m_backButton->setGeometry(5, 20, 40, 40);
    connect(m_backButton, &QPushButton::clicked, this, &TrackSharePicViewController::backClick);
    m_shareButton = trackSharePicRoundButton(view(), IconId::Share);
    m_shareButton->setGeometry(screen.width() - 45, 20, 40, 40);
    connect(m_shareButton, &QPushButton::clicked, this, &TrackSharePicViewController::shareMyTrackPic);

    // Has to happen before the panel is made, which is handed this info. If no title is found for
    // the sport, the name stays empty.
    if (m_shownInfo && m_shownInfo->trackName().isEmpty()) {
        // An unnamed record is shared under its sport's title, on the copy only.
        const QVariantMap sport = SportHelper::getIconImageTitleWith(m_shownInfo->sportType()).value_or(QVariantMap());
        m_shownInfo->setTrackName(sport.value(QStringLiteral("title")).toString());
    }
    m_panel = new TrakcShareSubView(m_shownInfo, screen, view());
    m_panel->show();
    // The margin depends on the panel's height, so it is set once the panel exists; it keeps the
    // map's tools 10 clear of it.
    map->setMapToolsMargin({10, 10, double(m_panel->height() + 10), 10});

    m_milepostItem = new MilepostItem;
    connect(m_milepostItem, &QAbstractButton::clicked, this, &TrackSharePicViewController::trackShareMilepostItemClick);
    QList<QWidget *> right = defaultRightItems();
    right.prepend(m_milepostItem);
    map->setRightToolItems(right);
    // The starting point for later comparisons, so the first appearance does not reload overlays
    // that have not changed.
    m_overlaysSignature = commonOverlaysSignature();
}

void TrackSharePicViewController::viewDidLayoutSubviews()
{
    KorvaMapViewController::viewDidLayoutSubviews();
    // A layout pass can arrive before viewDidLoad() has made the map and the panel.
    if (!mapView() || !m_panel)
        return;
    const QRect bounds = view()->rect();
    mapView()->setGeometry(bounds);
    // Only the share button follows the right edge, at 330 in a view 375 wide; the back button
    // keeps its fixed place on the left.
    m_shareButton->move(bounds.width() - 45, 20);
    m_panel->move(0, bounds.height() - m_panel->height());
    // The order matters: the panel goes above the map, then the buttons above both, so they stay
    // visible and can be clicked.
    m_panel->raise();
    m_backButton->raise();
    m_shareButton->raise();
}

void TrackSharePicViewController::viewWillAppear(bool animated)
{
    KorvaMapViewController::viewWillAppear(animated);
    reloadCommonOverlaysIfChanged();
}

void TrackSharePicViewController::viewWillDisappear(bool animated)
{
    KorvaMapViewController::viewWillDisappear(animated);
    reloadCommonOverlaysIfChanged();
}

void TrackSharePicViewController::reloadCommonOverlaysIfChanged()
{
    // Rebuilding every shared line on each coming and going redraws every map for nothing;
    // only a change of the tracks on the map needs it.
    const QStringList signature = commonOverlaysSignature();
    if (signature == m_overlaysSignature)
        return;
    // Stored before the reload, so one change seen on disappearing is not reloaded again on the
    // next appearance.
    m_overlaysSignature = signature;
    KRMapViewData::reloadAllCommonOverlays();
}

void TrackSharePicViewController::drawRouteOnMap(const KorvaTrackDataPtr &data)
{
    QPointer<TrackSharePicViewController> self(this);
    m_mapContent->drawRoute(mapView(), data, m_trackLineDrawValueType, !m_isSportShare, [self] {
        if (self)
            emit self->routeDrawn();
    });
}

void TrackSharePicViewController::loadMarkPointsfromRoute()
{
    m_mapContent->showMarks(mapView(), m_trackData);
}

// Hides or shows what must not be in the picture: the map's tools, the two round buttons and the
// panel's page control. The panel itself stays.
void TrackSharePicViewController::hiddenOtherView(bool hidden)
{
    if (mapView())
        for (QWidget *item : mapView()->leftToolItems() + mapView()->rightToolItems())
            if (item)
                item->setVisible(!hidden);
    if (m_shareButton)
        m_shareButton->setVisible(!hidden);
    if (m_backButton)
        m_backButton->setVisible(!hidden);
    if (m_panel)
        m_panel->hiddenPageControl(hidden);
}

void TrackSharePicViewController::backClick()
{
    if (navigationController())
        navigationController()->popViewController(true);
}

void TrackSharePicViewController::trackShareMilepostItemClick()
{
    if (!m_milepostItem)
        return;
    // The new state is set here by hand and then decides between showing and hiding the posts.
    m_milepostItem->setSelected(!m_milepostItem->isSelected());
    if (m_milepostItem->isSelected()) {
        // The toggle stays on even when the track cannot show posts; the message says why.
        if (const std::optional<QString> message = showMilepostWithTrackData(m_trackData))
            ViewProgress::showMessage(view(), *message);
    } else {
        hideAllMilepost();
    }
}

// Renders the map and the panel together, with the controls hidden for the duration of the call. A
// view of 375 by 667 at scale 2 gives an image of 750 by 1334 pixels, still painted in view units.
QImage TrackSharePicViewController::sharePicture()
{
    hiddenOtherView(true);
    const qreal scale = std::max<qreal>(1, view()->devicePixelRatioF());
    const QSize size = view()->size();
    QImage picture(size * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::white);
    {
        // The painter must be finished before the image is returned, hence the block.
        QPainter painter(&picture);
        view()->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
        // The logo, half the picture wide and 20 high, where the page control was.
        const QRectF frame(size.width() / 4.0, size.height() - 25.0, size.width() / 2.0, 20.0);
        // Drawn for the same scale as the picture, so it is not enlarged on dense screens.
        const QImage logo = Icons::image(IconId::AppLogo, 20, PaletteRole::Brand, scale);
        const QSizeF logoSize = logo.deviceIndependentSize();
        // The logo keeps its own size and is only centred in the frame. In a view of 375 by 667
        // the frame is 187.5 wide at (93.75, 642), its centre is at 187.5, and a logo 20 wide
        // starts at 177.5.
        painter.drawImage(QRectF(frame.center().x() - logoSize.width() / 2, frame.top(), logoSize.width(), logoSize.height()), logo);
    }
    hiddenOtherView(false);
    return picture;
}

void TrackSharePicViewController::shareMyTrackPic()
{
    if (!m_shownInfo)
        return;
    ShareRoutes::ShareScreenRequest request;
    // Uses the copy, so an unnamed record is shared under the title given to it in viewDidLoad().
    request.data = TrackSharePicLogic::shareData(*m_shownInfo, sharePicture());
    request.shareType = 2;
    request.sharePicOfUnUploadTrack = m_shownInfo->backupState() != TrackBackupState::BackedUp;
    ShareRoutes::shared().openShareScreen(this, request);
}
