/*
 * Fills a map panel with a point's coordinate, altitude, distance and address, and with lines
 * telling whether contour and road data are there for the spot. A refresh converts the point to
 * GPS, stores it and, when asked, starts altitude and geocoding requests whose late answers are
 * checked against the point still shown. The layer lines take their status from the download
 * managers at refresh and from notifications afterwards, through the same two text methods. Button
 * clicks leave through one handler. Layout sits in resizeEvent(), which other methods call
 * directly when a layer line or a button's visibility changes.
 */
#include "Navigation/Screens/PlaceViews/LocationInfoView.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Terrain/ContourConfigDataManager.h"
#include "Map/Services/Terrain/ContourDownProviderDataManager.h"
#include "Map/Services/Terrain/ContourRegionFileInfoDataManager.h"
#include "Map/Services/Terrain/TerrainBannerNotes.h"
#include "Map/Services/Terrain/RoadDownloadProviderDataManager.h"
#include "Map/Services/Terrain/RoadNetworkConfigDataManager.h"
#include "Map/Services/Terrain/RoadNetworkDownloadManger.h"
#include "Map/Services/Terrain/TifFileDownloadManager.h"
#include "Map/Kit/View/KRMapView.h"
#include "Navigation/Screens/PlaceViews/PlaceTexts.h"
#include "Controls/Icons/Icons.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Window.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <type_traits>

namespace {

using platform::keytext::text;

const QColor kDivider = Palette::color(PaletteRole::FillLight);

} // namespace

// Widths below 330 get the smaller set: 320 gives 13, 12 and 13, while 375, the width assumed when
// there is no key window, gives 16, 13 and 15.
LocationInfoView::FontSizes LocationInfoView::fontSizesForScreenWidth(double width)
{
    return width < 330 ? FontSizes{13, 12, 13} : FontSizes{16, 13, 15};
}

LocationInfoView::LocationInfoView(QWidget *parent) : QWidget(parent), m_alive(std::make_shared<bool>(true))
{
    const platform::Window *window = platform::Window::keyWindow();
    // Fonts come first because initViews() puts m_fonts into the link buttons' style. The
    // observers may be registered before the labels exist, as their handlers only queue work on
    // the main queue.
    m_fonts = fontSizesForScreenWidth(window ? window->width() : 375);
    observeTerrainNotifications();
    initViews();
}

LocationInfoView::~LocationInfoView()
{
    // The observers capture this as a bare pointer, so they are removed before the panel goes; the
    // search is detached for the same reason.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_geoCodeSearch)
        m_geoCodeSearch->setDelegate(nullptr);
}

void LocationInfoView::initViews()
{
    // Tells Qt not to clear the background first, which holds as long as paintEvent() fills the
    // whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_shareBtn = new KRButton(this);
    m_shareBtn->setImage(Icons::image(IconId::Share, 24, PaletteRole::IconInkSoft), KRButton::Normal);
    m_shareBtn->setImageEdgeInsets({5, 0, 5, 3});
    m_shareBtn->imageView()->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    connect(m_shareBtn, &QAbstractButton::clicked, this, [this] { buttonPressed(Share); });

    m_titleLb = new QLabel(this);
    m_titleLb->setTextFormat(Qt::RichText);
    m_subTitleLb = new QLabel(this);
    m_subTitleLb->setTextFormat(Qt::RichText);
    m_contourLb = new QLabel(this);
    m_contourLb->setTextFormat(Qt::RichText);
    m_roadLb = new QLabel(this);
    m_roadLb->setTextFormat(Qt::RichText);
    // Builds a download link for one layer; the type is captured by value, so each button reports
    // its own layer through buttonPressed().
    auto link = [this](int type) {
        auto *button = new QPushButton(text("开始下载"), this);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; color: blue;"
                                             " text-decoration: underline; font-weight: bold; font-size: %1px; }"
                                             "QPushButton:pressed { color: grey; }")
                                  .arg(m_fonts.subTitle2));
        connect(button, &QPushButton::clicked, this, [this, type] { buttonPressed(type); });
        return button;
    };
    m_contourBtn = link(Contours);
    m_roadBtn = link(RoadNetwork);
    // The layer rows stay hidden until a refresh knows whether their layer is switched on and what
    // to say.
    for (QWidget *w : {static_cast<QWidget *>(m_contourLb), static_cast<QWidget *>(m_contourBtn),
                       static_cast<QWidget *>(m_roadLb), static_cast<QWidget *>(m_roadBtn)})
        w->hide();
    m_lineView = new QWidget(this);
    m_lineView->setAutoFillBackground(true);
    QPalette palette = m_lineView->palette();
    palette.setColor(QPalette::Window, kDivider);
    m_lineView->setPalette(palette);
    m_goBtn = createToolButtonWithTitle(text("去这里"), QStringLiteral("icon_nav"), GoHere);
    m_interestBtn = createToolButtonWithTitle(text("兴趣点"), QStringLiteral("icon_set_poi"), InterestPoint);
    m_aroundBtn = createToolButtonWithTitle(text("搜周边"), QStringLiteral("icon_search_track"), SearchAround);
}

KRButton *LocationInfoView::createToolButtonWithTitle(const QString &title, const QString &imageName, int type)
{
    auto *button = new KRButton(this);
    button->setTitle(title, KRButton::Normal);
    button->setTitleColor(PlaceTexts::darkGrey(), KRButton::Normal);
    button->setTitleFont(KitStyle::font(FontRole::Body, QFont::Normal));
    button->setImage(Icons::imageForName(imageName, 24, Palette::color(PaletteRole::Brand)), KRButton::Normal);
    button->setImageEdgeInsets({8, 0, 8, 0});
    button->imageView()->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    connect(button, &QAbstractButton::clicked, this, [this, type] { buttonPressed(type); });
    return button;
}

QAbstractButton *LocationInfoView::buttonWithType(int type) const
{
    switch (type) {
    case Share:
        return m_shareBtn;
    case Contours:
        return m_contourBtn;
    case RoadNetwork:
        return m_roadBtn;
    case GoHere:
        return m_goBtn;
    case InterestPoint:
        return m_interestBtn;
    case SearchAround:
        return m_aroundBtn;
    default:
        return nullptr;
    }
}

void LocationInfoView::setButtonHidden(int type, bool hidden)
{
    if (type == Contours || type == RoadNetwork)
        return; // the layer links follow the layer state
    if (QAbstractButton *button = buttonWithType(type)) {
        // resizeEvent() and paintEvent() read this property rather than isVisible(), which is also
        // false while the panel itself is hidden.
        button->setProperty("hiddenByHost", hidden);
        button->setVisible(!hidden);
        resizeEvent(nullptr);
    }
}

void LocationInfoView::buttonPressed(int type)
{
    // The coordinate is the GPS one, and the address is empty until a geocoding answer has
    // arrived.
    if (m_buttonHandler)
        m_buttonHandler(type, m_searchingCoordinate, m_geoCodeSearchResult ? m_geoCodeSearchResult->address : QString());
}

void LocationInfoView::setupViewForCoordinate(const platform::LocationCoordinate2D &mapCoordinate, KRMapView *mapView)
{
    refreshLocationViewforMapView(mapView, mapCoordinate, true);
}

void LocationInfoView::refreshLocationViewforMapView(KRMapView *mapView, const platform::LocationCoordinate2D &mapCoordinate,
                                                     bool parseGeoCode)
{
    m_mapLevel = mapView ? mapView->zoomLevel() : 0;
    const quint32 system = mapView && mapView->mapSource() ? mapView->mapSource()->coordinateSystem() : 0;
    const platform::LocationCoordinate2D gps = KRLocationConverter::gpsCoordinateFromMapCoordinate(mapCoordinate, system);
    const QString coordinateText = PlaceTexts::coordinateText(gps, SettingManager::defaultManager());
    m_titleCoordinate = coordinateText;
    // The old height belongs to the previous point, so it is dropped before the title is drawn; a
    // new one is requested only with parseGeoCode.
    m_titleAltitude.reset();
    showTitle();
    if (parseGeoCode) {
        requestAltitude(gps, coordinateText);
        // Rebuilt from nothing for each request, so that the address appended later follows a bare
        // distance text.
        m_subtitle = AttributedText();
        if (const std::optional<double> metres = PlaceTexts::distanceFromUser(gps, KRLocationService::sharedService()))
            m_subtitle = PlaceTexts::distanceLine(*metres, PlaceTexts::systemFont(m_fonts.subTitle));
        else
            m_subtitle.append({text("未知距离"), PlaceTexts::systemFont(m_fonts.subTitle), PlaceTexts::grey()});
        m_subTitleLb->setText(m_subtitle.toHtml());
    }
    // A refresh for the same point keeps awaiting its answer; another point drops it.
    const bool samePoint = m_searchingCoordinate.latitude == gps.latitude && m_searchingCoordinate.longitude == gps.longitude;
    // Stored before the layer lookups because contourTileId() reads it, and after the comparison,
    // which needs the previous point.
    m_searchingCoordinate = gps;
    m_geoCodeSearchResult.reset();
    if (parseGeoCode) {
        if (!m_geoCodeSearch) {
            m_geoCodeSearch = std::make_unique<KRGeoCodeSearch>();
            m_geoCodeSearch->setDelegate(this);
        }
        m_awaitedGeocode = m_geoCodeSearch->reverseGeoCode({m_searchingCoordinate});
    } else if (!samePoint) {
        m_awaitedGeocode = 0;
    }

    SettingManager &settings = SettingManager::defaultManager();
    if (!settings.shouldDisplayContours()) {
        contourContentSettingWithRifId(0, 0);
    } else {
        const qint64 tifId = contourTileId();
        // Contour status is 0 for not downloaded, 1 for downloading, 2 for parsing and 3 for
        // downloaded. A tile found in either of the first two managers is 3 even if it is also in
        // the task list.
        int status = 0;
        if (ContourRegionFileInfoDataManager::manager()->regionFileInfoWithTifID(tifId)
            || ContourDownProviderDataManager::manager()->existTifIDInDownloadListWithTifID(tifId))
            status = 3;
        else if (TifFileDownloadManager::sharedInstance().allTaskTifIDArray().contains(tifId))
            status = 1;
        contourContentSettingWithRifId(tifId, status);
    }
    if (!settings.shouldDisplayRoadNetwork()) {
        m_roadNetworkId = 0;
        roadContentSettingWithRifId(0, 0);
    } else {
        const std::optional<RoadNetworkConfig> config = RoadNetworkConfigDataManager::manager()->roadConfigWithGpsCoordinate(gps);
        // Kept in a member so that roadNotified() can match later notes against it; 0 means that
        // no road block was found for the point.
        m_roadNetworkId = config ? config->fid : 0;
        auto roads = RoadDownloadProviderDataManager::manager();
        // Road status has no parsing step, so 2 means downloaded here, whereas for contours it
        // means parsing.
        int status = 0;
        if (roads->cacheDataExistWithFileID(m_roadNetworkId) || roads->downLoadDataExistFileID(m_roadNetworkId))
            status = 2;
        else if (const RoadDownloadProviderPtr downloading = roads->cacheDownloadingProvider();
                 downloading && downloading->blockIDArray.contains(m_roadNetworkId))
            status = 1;
        roadContentSettingWithRifId(m_roadNetworkId, status);
    }
}

qint64 LocationInfoView::contourTileId() const
{
    // Looked up afresh from the stored point, so it follows each refresh; 0 stands for no tile.
    const std::optional<ContourConfig> config = ContourConfigDataManager::manager()->contourConfigWithGpsCoordinate(m_searchingCoordinate);
    return config ? config->fid : 0;
}

void LocationInfoView::requestAltitude(const platform::LocationCoordinate2D &point, const QString &coordinateText)
{
    PlaceTexts::requestAltitude(point, m_altitudeRequests, m_alive, [this, coordinateText](qint64 metres) {
        // The point may have changed while the height was looked up; an answer whose text no
        // longer matches the title is dropped.
        if (coordinateText != m_titleCoordinate)
            return;
        m_titleAltitude = metres;
        showTitle();
    });
}

// A wide desktop font can make the coordinate and height line longer than the room beside the
// share button; it then shrinks until it fits, never below a readable size.
void LocationInfoView::showTitle()
{
    constexpr int kSmallestTitle = 10;
    // Builds the title at a given size, with the height once it is known, so that the measured
    // text and the shown text come from the same place.
    const auto line = [this](int pixels) {
        const QFont font = PlaceTexts::systemFont(pixels, true);
        if (m_titleAltitude)
            return PlaceTexts::altitudeLine(m_titleCoordinate, *m_titleAltitude, font);
        AttributedText title;
        title.append({m_titleCoordinate, font, PlaceTexts::darkGrey()});
        return title;
    };
    const int room = m_titleLb->width();
    int pixels = m_fonts.title;
    // Starting at 16, the loop tries 15, 14 and so on and stops at 10 even if the line is still
    // too wide. A width of 0 skips the shrinking.
    while (pixels > kSmallestTitle && room > 0
           && QFontMetrics(PlaceTexts::systemFont(pixels, true)).horizontalAdvance(line(pixels).string()) > room)
        --pixels;
    m_titleLb->setText(line(pixels).toHtml());
}

void LocationInfoView::onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                                 const std::optional<KRError> &)
{
    if (!PlaceTexts::isAwaitedGeocode(search, m_awaitedGeocode, result, m_searchingCoordinate))
        return;
    // Stored even when the result is null or its address empty; buttonPressed() then passes an
    // empty address.
    m_geoCodeSearchResult = result;
    if (!result || result->address.isEmpty())
        return;
    m_subtitle.append({QStringLiteral("，") + result->address, PlaceTexts::systemFont(m_fonts.subTitle), PlaceTexts::grey()});
    m_subTitleLb->setText(m_subtitle.toHtml());
}

AttributedText LocationInfoView::layerText(const QString &line, const QString &highlighted) const
{
    const QFont font = PlaceTexts::systemFont(m_fonts.subTitle2, true);
    AttributedText out;
    // Finds the first occurrence. In "当前区域没有等高线数据" the word "等高线数据" starts at 6, so the first 6
    // characters are grey, the next 5 green, and mid(11) adds an empty rest.
    const qsizetype at = line.indexOf(highlighted);
    if (at < 0) {
        out.append({line, font, PlaceTexts::grey()});
        return out;
    }
    if (at > 0)
        out.append({line.left(at), font, PlaceTexts::grey()});
    out.append({highlighted, font, PlaceTexts::accentGreen()});
    out.append({line.mid(at + highlighted.size()), font, PlaceTexts::grey()});
    return out;
}

void LocationInfoView::contourContentSettingWithRifId(qint64 tifId, int status)
{
    if (!SettingManager::defaultManager().shouldDisplayContours()) {
        m_contourLb->hide();
        m_contourBtn->hide();
        // Runs the layout again so that the row's height falls to 0 and the road row moves up.
        resizeEvent(nullptr);
        return;
    }
    const QString word = text("等高线数据");
    QString line;
    bool link = false;
    // The order matters: a missing tile wins over any status, and the zoom hint has to be tested
    // before the plain downloaded text, which would otherwise hide it. Status 0 and unknown values
    // end in the last branch with the download link.
    if (tifId == 0)
        line = text("当前区域没有等高线数据");
    else if (status == 1)
        line = text("等高线数据 当前区块正在下载中");
    else if (status == 3 && m_mapLevel < kLayerMinZoomLevel)
        line = text("等高线数据 当前区块已下载，请放大%d级以上查看").replace(QStringLiteral("%d"), QString::number(int(kLayerMinZoomLevel)));
    else if (status == 3)
        line = text("等高线数据 当前区块已下载");
    else if (status == 2)
        line = text("等高线数据 当前区块正在解析中");
    else {
        line = text("等高线数据 当前区块未下载，");
        link = true;
    }
    m_contourLb->setText(layerText(line, word).toHtml());
    // resizeEvent() measures this plain copy, as the label itself holds HTML; it has to be set
    // before the layout call below.
    m_contourLb->setProperty("plainText", line);
    m_contourLb->show();
    m_contourBtn->setVisible(link);
    resizeEvent(nullptr);
}

// Works like the contour method but with the road codes: 1 is downloading, 2 is downloaded, and
// anything else offers the link, so a contour code of 3 passed here would read as not downloaded.
void LocationInfoView::roadContentSettingWithRifId(qint64 roadId, int status)
{
    if (!SettingManager::defaultManager().shouldDisplayRoadNetwork()) {
        m_roadLb->hide();
        m_roadBtn->hide();
        resizeEvent(nullptr);
        return;
    }
    const QString word = text("路网数据");
    QString line;
    bool link = false;
    if (roadId == 0)
        line = text("当前区域没有路网数据");
    else if (status == 2 && m_mapLevel < kLayerMinZoomLevel)
        line = text("路网数据 当前区块已下载，请放大%d级以上查看").replace(QStringLiteral("%d"), QString::number(int(kLayerMinZoomLevel)));
    else if (status == 2)
        line = text("路网数据 当前区块已下载");
    else if (status == 1)
        line = text("路网数据 当前区块正在下载中");
    else {
        line = text("路网数据 当前区块未下载，");
        link = true;
    }
    m_roadLb->setText(layerText(line, word).toHtml());
    m_roadLb->setProperty("plainText", line);
    m_roadLb->show();
    m_roadBtn->setVisible(link);
    resizeEvent(nullptr);
}

void LocationInfoView::observeTerrainNotifications()
{
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    // Each note of a tile or block, with the status its line then shows.
    const auto contour = [this, &center]<class Note>(std::type_identity<Note>, int status) {
        center.observe<Note>(this, [this, status](const Note &note) { contourNotified(note.tifID, status); });
    };
    // std::type_identity carries just the type, letting the lambda deduce Note without a note
    // object. Status 0 after a failure brings the download link back.
    contour(std::type_identity<DidFinishContourTaskNote>(), 3);
    contour(std::type_identity<DidAddContourTaskNote>(), 1);
    contour(std::type_identity<ContourFailureHiddenNote>(), 0);
    contour(std::type_identity<DidParsingContourTaskNote>(), 2);
    const auto road = [this, &center]<class Note>(std::type_identity<Note>, int status) {
        center.observe<Note>(this, [this, status](const Note &note) { roadNotified(note.roadID, status); });
    };
    road(std::type_identity<DidFinishRoadCacheProviderNote>(), 2);
    road(std::type_identity<DidAddRoadCacheProviderNote>(), 1);
    road(std::type_identity<RoadFailureHiddenNote>(), 0);
}

// The terrain queues may post from their own threads: the line changes on the main queue,
// and only if the panel still shows the same tile then.
void LocationInfoView::contourNotified(qint64 tifId, int status)
{
    QPointer<LocationInfoView> self(this);
    platform::Dispatch::asyncOnMain([self, tifId, status] {
        // The checks run on the main queue at delivery time: the panel may be gone, the layer
        // switched off or the point moved to another tile since the note was posted.
        if (!self || !SettingManager::defaultManager().shouldDisplayContours() || tifId != self->contourTileId())
            return;
        self->contourContentSettingWithRifId(tifId, status);
    });
}

void LocationInfoView::roadNotified(qint64 roadId, int status)
{
    QPointer<LocationInfoView> self(this);
    platform::Dispatch::asyncOnMain([self, roadId, status] {
        // With no block under the point m_roadNetworkId is 0, and without the last test a note
        // with ID 0 would count as a match.
        if (!self || !SettingManager::defaultManager().shouldDisplayRoadNetwork() || roadId != self->m_roadNetworkId
            || roadId == 0)
            return;
        self->roadContentSettingWithRifId(roadId, status);
    });
}

// Other methods call this with a null event to lay the panel out again, so the event must not be
// read.
void LocationInfoView::resizeEvent(QResizeEvent *)
{
    const int W = width(), H = height();
    SettingManager &settings = SettingManager::defaultManager();
    m_shareBtn->setGeometry(W - 38, 0, 38, 45);
    m_titleLb->setGeometry(5, 8, W - 43, 30);
    // Only now does the title label have its new width, which showTitle() reads to choose the font
    // size.
    showTitle();
    m_subTitleLb->setGeometry(8, 38, W - 16, 25);
    const QFontMetrics layerMetrics(PlaceTexts::systemFont(m_fonts.subTitle2, true));
    const int contourHeight = settings.shouldDisplayContours() ? 25 : 0;
    // Measured with the same font layerText() uses, so the link button starts right behind the
    // text; the 2 is slack.
    const int contourWidth = layerMetrics.horizontalAdvance(m_contourLb->property("plainText").toString()) + 2;
    m_contourLb->setGeometry(8, 63, contourWidth, contourHeight);
    m_contourBtn->setGeometry(8 + contourWidth, 63, 70, contourHeight);
    // With contours on, the road row starts at 88; with them off it starts at 63, closing the gap.
    const int roadTop = 63 + contourHeight;
    const int roadHeight = settings.shouldDisplayRoadNetwork() ? 25 : 0;
    const int roadWidth = layerMetrics.horizontalAdvance(m_roadLb->property("plainText").toString()) + 2;
    m_roadLb->setGeometry(8, roadTop, roadWidth, roadHeight);
    m_roadBtn->setGeometry(8 + roadWidth, roadTop, 70, roadHeight);
    m_lineView->setGeometry(8, H - 41, W - 16, 1);
    QList<KRButton *> actions;
    for (KRButton *b : {m_goBtn, m_interestBtn, m_aroundBtn})
        if (!b->property("hiddenByHost").toBool())
            actions << b;
    // The actions not hidden by the host share the width: at 320, three start at 0, 106 and 213
    // and are 106 wide, and two start at 0 and 160.
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setGeometry(i * W / int(actions.size()), H - 40, W / int(actions.size()), 40);
    update();
}

void LocationInfoView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Separators on the left edge of every action after the first.
    p.setPen(QPen(kDivider, 0.5));
    bool first = true;
    for (KRButton *b : {m_goBtn, m_interestBtn, m_aroundBtn}) {
        if (b->property("hiddenByHost").toBool())
            continue;
        // The flag turns false only after an action that is not hidden, so hiding the first one
        // leaves no separator at the panel's edge. The line runs from 13 to 27, 14 long and
        // centred in the 40 high button.
        if (!first)
            p.drawLine(QPointF(b->x(), b->y() + 13), QPointF(b->x(), b->y() + 27));
        first = false;
    }
}
