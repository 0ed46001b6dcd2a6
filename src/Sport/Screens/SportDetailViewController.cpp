#include "Sport/Screens/SportDetailViewController.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Helpers/TextFormat.h"
#include "Base/Navigation/AppNavigation.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Extensions/TextSizing.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Map/Overlays/TrackPolyline.h"
#include "Map/Screens/QXMapView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Sport/SportHelper.h"
#include "Sport/SportRecordDeleter.h"
#include "Sport/Screens/SportFigures.h"
#include "Sport/Screens/SportRecordDataDetailViewController.h"
#include "Sport/Views/SportImages.h"
#include "Tracks/Export/TrackShareHelper.h"

#include <QLabel>
#include <QPushButton>

SportDetailViewController::SportDetailViewController(QObject *parent) : KorvaViewController(parent) {}

SportDetailViewController::~SportDetailViewController()
{
    if (m_bottomBar)
        m_bottomBar->setDelegate(nullptr);
}

void SportDetailViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Qt::white);
    m_mapView = new QXMapView(view());
    drawRouteOnMap();

    m_bottomPanel = new QWidget(view());
    platform::setBackgroundColor(m_bottomPanel, Qt::white);
    m_summaryLabel = new QLabel(m_bottomPanel);
    m_summaryLabel->setAlignment(Qt::AlignCenter);
    m_summaryLabel->setWordWrap(true);
    m_summaryLabel->setFont(TextSizing::systemFontOfSize(15));
    if (const KorvaTrackInfoPtr info = m_trackData ? m_trackData->trackInfo() : nullptr) {
        const QString last = info->stepCount() > 0 ? SportFigures::stepFigure(info->stepCount())
                                                   : SportFigures::timeStringFormTimestamp(info->pausedTime());
        m_summaryLabel->setText(formatText(KRLocalizedString(QStringLiteral("%@公里  %@  %.1f公里/小时\n%@千卡  %@")),
                                           {SportFigures::kilometreFigure(info->totalMileage()),
                                            SportFigures::timeStringFormTimestamp(info->movingTime()),
                                            SportFigures::speedKmPerHour(info->totalMileage(), info->movingTime()),
                                            SportFigures::calorieFigure(info->caloriesExhausted()), last}));
    }
    const QList<QVariantMap> items = {
        {{QStringLiteral("title"), KRLocalizedString(QStringLiteral("分享"))}, {QStringLiteral("image"), QStringLiteral("new_track_share")}},
        {{QStringLiteral("title"), KRLocalizedString(QStringLiteral("另存为轨迹"))}, {QStringLiteral("image"), QStringLiteral("new_track_saveAsTrack")}},
        {{QStringLiteral("title"), KRLocalizedString(QStringLiteral("删除"))}, {QStringLiteral("image"), QStringLiteral("new_track_delete")}},
    };
    m_bottomBar = new BottomClickView(QRect(0, 120, platform::kDefaultWindowSize.width(), 40), items, m_bottomPanel);
    m_bottomBar->setDelegate(this);

    m_typeBadge = new QWidget(view());
    m_typeLabel = new QLabel(m_typeBadge);
    m_typeLabel->setFont(TextSizing::systemFontOfSize(12));
    m_typeLabel->setStyleSheet(QStringLiteral("QLabel { background: rgba(0,0,0,128); color: white; border-radius: 9px; }"));
    m_typeIcon = new platform::ImageView(m_typeBadge);
    m_typeIcon->setGeometry(0, 0, 36, 36);
    refreshTypeView();

    auto *fullScreen = new QPushButton(QStringLiteral("⤢"), view());
    fullScreen->setStyleSheet(QStringLiteral("QPushButton { background: white; border: 1px solid #ccc; border-radius: 4px; font-size: 16pt; }"));
    connect(fullScreen, &QPushButton::clicked, this, &SportDetailViewController::toggleFullScreen);
    m_fullScreenButton = fullScreen;
    layoutPanels();
}

void SportDetailViewController::viewDidLayoutSubviews()
{
    layoutPanels();
}

void SportDetailViewController::layoutPanels()
{
    if (!m_mapView)
        return;
    const int W = view()->width(), H = view()->height();
    const int mapHeight = m_fullScreen ? H : H - kPanelHeight;
    m_mapView->setGeometry(0, 0, W, mapHeight);
    m_bottomPanel->setGeometry(0, H - kPanelHeight, W, kPanelHeight);
    m_bottomPanel->setVisible(!m_fullScreen);
    m_summaryLabel->setGeometry(8, 0, W - 16, 120);
    m_typeBadge->setGeometry(W - 100, 15, 100, 36);
    m_fullScreenButton->setGeometry(W - 46, mapHeight - 46, 36, 36);
    m_typeBadge->raise();
    m_fullScreenButton->raise();
}

void SportDetailViewController::drawRouteOnMap()
{
    if (!m_trackData)
        return;
    double south = 90, north = -90, west = 180, east = -180;
    bool any = false;
    for (const TrackSegment &segment : m_trackData->trackSegments()) {
        std::vector<platform::LocationCoordinate2D> line;
        for (quint64 i = 0; i < segment.pointCount(); ++i) {
            const auto position = segment.positionAtIndex(i);
            if (!position)
                continue;
            const QGeoCoordinate c = position->coordinate();
            line.push_back({c.latitude(), c.longitude()});
            south = std::min(south, c.latitude());
            north = std::max(north, c.latitude());
            west = std::min(west, c.longitude());
            east = std::max(east, c.longitude());
            any = true;
        }
        if (line.size() >= 2)
            m_mapView->addOverlay(KROverlayPtr(TrackPolyline::polylineWithCoordinates(line)));
    }
    if (any) {
        platform::CoordinateRegion region;
        region.center = {(south + north) / 2, (west + east) / 2};
        region.span = {std::max(0.002, (north - south) * 1.3), std::max(0.002, (east - west) * 1.3)};
        m_mapView->setRegion(region, false);
    }
}

void SportDetailViewController::refreshTypeView()
{
    const KorvaTrackInfoPtr info = m_trackData ? m_trackData->trackInfo() : nullptr;
    if (!info || !m_typeLabel)
        return;
    const auto entry = SportHelper::getIconImageTitleWith(info->sportType());
    static_cast<platform::ImageView *>(m_typeIcon)
        ->setImage(SportImages::imageNamed(entry ? entry->value(QStringLiteral("image")).toString() : QString(),
                                           entry ? entry->value(QStringLiteral("title")).toString() : QString()));
    const QString text = QStringLiteral("   %1  ").arg(KorvaTrackInfo::nameOfSportType(info->sportType()));
    m_typeLabel->setText(text);
    m_typeLabel->setGeometry(30, 9, int(TextSizing::widthWithFont(text, m_typeLabel->font())) + 1, 18);
    m_typeIcon->raise();
}

void SportDetailViewController::toggleFullScreen()
{
    m_fullScreen = !m_fullScreen;
    if (platform::NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(m_fullScreen, false);
    layoutPanels();
}

void SportDetailViewController::bottomClickView(BottomClickView *bar, int index)
{
    if (bar != m_bottomBar)
        return;
    if (index == 0) {
        if (!m_shareHelper)
            m_shareHelper = new TrackShareHelper(this, m_trackData, this);
        m_shareHelper->shareTrackGPX();
    } else if (index == 1) {
        saveAsTrack();
    } else if (index == 2) {
        deleteTrack();
    }
}

KorvaTrackDataPtr SportDetailViewController::pureTrackFrom(const KorvaTrackData &record)
{
    const KorvaTrackInfoPtr info = KorvaTrackInfo::convertSportTrackToPureTrack(record.trackInfo());
    if (!info)
        return nullptr;
    const auto entry = SportHelper::getIconImageTitleWith(record.trackInfo()->sportType());
    info->setTrackName(formatText(QStringLiteral("%@ %@ to %@"),
                                  {entry ? entry->value(QStringLiteral("title")).toString() : QString(),
                                   DateUtility::appDateDescription(info->startTime()),
                                   DateUtility::appDateDescription(info->endTime())}));
    // A copy of every segment: the sport record keeps its own.
    TrackSegmentList segments;
    for (const TrackSegment &segment : record.trackSegments())
        segments.append(TrackSegment(QByteArray(segment.pointsData().constData(), segment.pointsData().size())));
    KorvaTrackDataPtr data = KorvaTrackData::create(segments, record.placeMarks(), info);
    data->updateTrackInfoWithDataStatistics();
    return data;
}

void SportDetailViewController::saveAsTrack()
{
    if (!m_trackData)
        return;
    const KorvaTrackDataPtr data = pureTrackFrom(*m_trackData);
    AppNavigation *navigation = AppNavigation::current();
    if (!data || !navigation)
        return;
    QPointer<SportDetailViewController> self(this);
    navigation->presentTrackInfoEditViewControllerWithTrackData(data, [self](const KorvaTrackDataPtr &saved, bool ok) {
        if (self && ok)
            self->didSaveTrack(saved);
    });
}

void SportDetailViewController::didSaveTrack(const KorvaTrackDataPtr &saved)
{
    const QString name = saved && saved->trackInfo() ? saved->trackInfo()->trackName() : QString();
    ViewProgress::showMessage(view(), formatText(KRLocalizedString(QStringLiteral("已保存为轨迹：%@")), {name}));
}

void SportDetailViewController::deleteTrack()
{
    auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("提示")), KRLocalizedString(QStringLiteral("确定要删除该运动记录吗?")),
                                  KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")));
    QPointer<SportDetailViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *) {
        if (!self || !self->m_trackData)
            return;
        const bool deleted = SportRecordDeleter::shared().deleteRecord(self->m_trackData->trackInfo());
        // Only a deletion that took place is reported back to the list.
        if (deleted && self->DidDeleteTrackBlock)
            self->DidDeleteTrackBlock();
        if (deleted && self->delegate)
            self->delegate->setIsDeleteData(true);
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
    if (!m_sportRecordDataVC) {
        m_sportRecordDataVC = new SportRecordDataDetailViewController(this);
        m_sportRecordDataVC->setTitle(KRLocalizedString(QStringLiteral("详情")));
        m_sportRecordDataVC->setTrackData(m_sportDetailVC->trackData());
    }
    return {m_sportDetailVC, m_sportRecordDataVC};
}

void SportDetailTransitionController::viewDidLoad()
{
    KorvaSwitchingViewController::viewDidLoad();
    const KorvaTrackDataPtr data = m_sportDetailVC->trackData();
    const auto entry = data && data->trackInfo() ? SportHelper::getIconImageTitleWith(data->trackInfo()->sportType()) : std::nullopt;
    setTitle(entry ? entry->value(QStringLiteral("title")).toString() : KRLocalizedString(QStringLiteral("运动")));
}
