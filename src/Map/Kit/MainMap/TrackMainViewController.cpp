/*
 * Runs the main map screen: it builds the map with its tool columns, toolbox, status bar and sport
 * ring, and connects them to location, recording, navigation, alarms, teams and the safety layer.
 * Decisions come from two logic objects built on the shared engines, while this class turns their
 * answers into views. The map has to be built first, because the later modules attach to it and to
 * the tool items made with it. Changes from elsewhere arrive through notifications, setting
 * observers and delegates, most of them registered while the view loads and undone in the
 * destructor. Other screens are reached through links and routes that may be empty, so their
 * absence is handled where they are used.
 */
#include "Map/Kit/MainMap/TrackMainViewController.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Navigation/Route.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/CommonPopView.h"
#include "Controls/Navigation/TransitionAssistObject.h"
#include "Controls/Overlays/GuideMainView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/HighlightBindingSwitch.h"
#include "Core/Setting/SettingManager.h"
#include "Core/Setting/UserDefaultsHelper.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Screens/LayerPanels/SetMapLayerView.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Services/MainMap/MainMapNotes.h"
#include "Map/Services/Terrain/TerrainNotes.h"
#include "Map/Logic/MainMap/MainMapToggleSettings.h"
#include "Map/Screens/MainMap/RoundIconButton.h"
#include "Map/Screens/MainMap/TrackRecordingControlView.h"
#include "Map/Kit/Terrain/ContourTaskRemindView.h"
#include "Map/Kit/ToolItems/CommonTrackSettingItem.h"
#include "Map/Screens/ToolItems/MapStatusView.h"
#include "Map/Screens/ToolItems/MapTypeSwitchItem.h"
#include "Map/Screens/ToolItems/MapZoomItem.h"
#include "Map/Screens/ToolItems/MarkPointToggleItem.h"
#include "Map/Kit/ToolItems/MarqueeLabel.h"
#include "Map/Kit/ToolItems/TeamLoadItem.h"
#include "Map/Kit/UserLocation/UserLocationItem.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Navigation/Services/RoutePoints/KDRoutePointManager.h"
#include "Navigation/Kit/RoutePlanning/DrawRouteController.h"
#include "Navigation/Services/Speech/TextSpeaker.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Navigation/NavigationRoutes.h"
#include "Points/PointsRoutes.h"
#include "Points/Services/Marks/MarkPointNotes.h"
#include "Safety/SafetyRoutes.h"
#include "Safety/Services/Traffic/TeamMateDataModel.h"
#include "Teams/TeamsRoutes.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Settings/Services/SettingsNotes.h"
#include "Sport/Services/QXStepEngine.h"
#include "Sport/Kit/Views/QXSportActivity.h"
#include "Toolbox/Services/Alarm/AlarmUtility.h"
#include "Toolbox/Services/Alarm/KDLocationAlarmManager.h"
#include "Toolbox/Services/Alarm/LocationAlarmService.h"
#include "Outings/Kit/EventWatch/KROutdoorSevice.h"
#include "Outings/Services/Events/ActivityDataManager.h"
#include "Map/Screens/MapStyle.h"

#include <QLabel>
#include <QPointer>

namespace {

QPointer<TrackMainViewController> &sharedScreen()
{
    // The QPointer turns null when the screen is destroyed, so the static accessors return null
    // instead of a dangling pointer. The screen constructed last is the one they find.
    static QPointer<TrackMainViewController> screen;
    return screen;
}

// Centred on the first fix of the process only.
bool &centredOnFirstFix()
{
    // The flag lives as long as the process, so a main map screen built again later does not jump
    // to the user a second time.
    static bool centred = false;
    return centred;
}

// Seconds. It is the time a short message stays, the wait after a long one has scrolled through,
// and the pause before the queue is looked at again.
constexpr double kMessageCycle = 3.0;

// A toggle bound to one of the settings; made inside the map, since shown without a parent a
// button would open a window of its own.
HighlightBindingSwitch *toggleButton(MainMapToggleSettings *settings, const QByteArray &keyPath, QWidget *map,
                                     const QString &normal, const QString &selected)
{
    auto *button = new HighlightBindingSwitch(settings, keyPath, map);
    button->resize(35, 35);
    button->setImage(Icons::imageForName(normal, 35), KRButton::Normal);
    button->setImage(Icons::imageForName(selected, 35), KRButton::Selected);
    // A selected button that is pressed is in both states at once; this image keeps its selected
    // look during the press.
    button->setImage(Icons::imageForName(selected, 35), KRButton::Selected | KRButton::Highlighted);
    button->imageView()->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    // It stays hidden until updateBroadcastButtonVisibility() decides, which happens at the latest
    // when the screen appears.
    button->hide();
    return button;
}

} // namespace

TrackMainViewController::Links &TrackMainViewController::links()
{
    // Made on the first call and shared from then on. The entries may be empty, so each use here
    // tests one before calling it.
    static Links links;
    return links;
}

// Members are initialised in the order the class declares them, not in the order of this list.
// m_engines feeds m_logic and m_stepCounter feeds m_recordingLogic, so each must stay declared
// before the member that takes it.
TrackMainViewController::TrackMainViewController(QObject *parent)
    : KorvaMapViewController(parent)
    , m_engines(TrackRecordingManager::sharedManager(), NavigationManager::sharedManager(), KRLocationService::sharedService(),
                KDLocationAlarmManager::sharedManager(), LocationAlarmService::sharedInstance(), KDRoutePointManager::sharedManager(),
                KRMapViewData::sharedInstance(), TextSpeaker::sharedInstance())
    , m_logic(m_engines, SettingManager::defaultManager(), platform::UserDefaults::standardUserDefaults())
    , m_stepCounter(QXStepEngine::shareStepEngine())
    , m_recordingLogic(TrackRecordingManager::sharedManager(), KRLocationService::sharedService(), m_stepCounter,
                       platform::UserDefaults::standardUserDefaults(), SettingManager::defaultManager(), TextSpeaker::sharedInstance())
{
    sharedScreen() = this;
}

TrackMainViewController::~TrackMainViewController()
{
    m_recordingLogic.detach(this);
    // The delegate is cleared only while it is still this screen; another screen may have taken
    // the place, and its registration must stay.
    if (NavigationManager::sharedManager().delegate() == this)
        NavigationManager::sharedManager().setDelegate(nullptr);
    // The observers and scheduled calls below hold lambdas that use this object, so all of them
    // have to go before it does.
    for (quint64 token : m_settingObservers)
        SettingManager::defaultManager().removeObserver(token);
    if (m_sosMessageObserver)
        MessageHandler::sharedInstance().removeMessageObserver(m_sosMessageObserver);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The message cycle is scheduled with this screen as its owner, which is what lets a pending
    // turn be cancelled here.
    platform::RunLoop::main().cancelAll(this);
}

TrackMainViewController *TrackMainViewController::shardTrackMainViewController()
{
    return sharedScreen();
}

QXMapView *TrackMainViewController::mainMapView()
{
    TrackMainViewController *screen = sharedScreen();
    // Null comes back both without a screen and with one whose map has not been set up yet, so
    // callers need only one check.
    return screen ? screen->mapView() : nullptr;
}

void TrackMainViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    // The order matters. The map comes first, as the safety and team modules take it and the team
    // module needs the m_teamLoadItem made with it; the toolbox comes before the sport ring, which
    // is placed below the search button.
    setupMapView();
    setupTrackRecordingModule();
    setupToolboxModule();
    setupSosModule();
    setupTeamModule();
    mapView()->setHideMapScaleView(true);
    setupSportActivity();
    // The copies are taken after the modules above have run, so they hold the tool columns as
    // those modules left them.
    m_copyedLeftItemArray = mapView()->leftToolItems();
    m_copyedRightItemArray = mapView()->rightToolItems();

    QWidget *root = view();
    m_mapStatusView = new MapStatusView(QRectF(0, 0, root->width(), 44), root);
    m_mapStatusView->messageLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::Highlight)));
    QObject::connect(m_mapStatusView->messageLabel(), &MarqueeLabel::scrollPassEnded, this, [this] { scheduleMessageAfterScroll(); });
    m_mapStatusView->updateMapScaleViewForMapView(mapView());
    m_mapStatusView->raise();

    m_recordingLogic.restoreOnlyTrackRecord();
    observeScreenNotifications();
    // The running joined events scroll through the status bar in turn.
    if (KROutdoorSevice::exists())
        m_logic.setOngoingEvents(KROutdoorSevice::sharedInstance().getOnGoingActivitys());
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kMyJoinActivitysDidUpdateNotification, nullptr, [this](const platform::Notification &) {
            // The whole list is read again on each update; without the outings service an empty
            // list replaces the old one, so ended events stop being announced.
            m_logic.setOngoingEvents(KROutdoorSevice::exists() ? KROutdoorSevice::sharedInstance().getOnGoingActivitys()
                                                               : QList<KROutdoorActivityInfoPtr>());
        });
    // This first call starts the message cycle, which then keeps itself going from
    // displayNextScrollingMessage().
    checkScrollingMessage();
    restoreMilestoneOfLoadedTrack();
    NavigationManager::sharedManager().setDelegate(this);
    setupNavigationModule();
    if (m_trackRecordingControlView)
        m_trackRecordingControlView->raise();
}

void TrackMainViewController::viewDidLayoutSubviews()
{
    // A layout pass may come before setupMapView() has set a map, and then there is nothing to
    // arrange.
    if (!mapView())
        return;
    adjustMainMapViewByOrientation(1, m_mapFullScreen, false);
}

void TrackMainViewController::setupMapView()
{
    QWidget *root = view();
    auto *map = new QXMapView(root);
    // The top 44 belong to the status bar that viewDidLoad() adds with the same height: a root 667
    // high leaves 623 for the map.
    map->setGeometry(0, 44, root->width(), root->height() - 44);
    setMapView(map);
    map->setDelegate(this);
    map->setZoomLevel(15);
    map->setShowsUserLocation(true);

    // A child of the map, so its position of 10, 10 is counted from the map's corner and not from
    // the screen's.
    m_cancelFullScreenButton = new QPushButton(map);
    m_cancelFullScreenButton->setGeometry(10, 10, 40, 40);
    m_cancelFullScreenButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::FullScreenExit, 40))));
    m_cancelFullScreenButton->setIconSize(QSize(40, 40));
    m_cancelFullScreenButton->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    QObject::connect(m_cancelFullScreenButton, &QPushButton::clicked, this, [this] { setMapFullScreen(false, true); });
    m_cancelFullScreenButton->hide();

    // The toggles' selected look follows the settings whoever changes them.
    m_toggleSettings = new MainMapToggleSettings(SettingManager::defaultManager(), this);
    m_setBrightBtn = toggleButton(m_toggleSettings, "keepScreenWake", map, QStringLiteral("set_phoneBright_off.png"),
                                  QStringLiteral("set_phoneBright_on.png"));
    QObject::connect(m_setBrightBtn, &QAbstractButton::clicked, this, [this] { toggleKeepScreenWake(); });
    m_broadcastSwitch = toggleButton(m_toggleSettings, "isVoiceBroadcastOpen", map, QStringLiteral("setting_audio_off"),
                                     QStringLiteral("setting_audio_on"));
    platform::setBackgroundColor(m_broadcastSwitch, Qt::white);
    ViewDrawing::roundCornerWithRadius(m_broadcastSwitch, 3);
    QObject::connect(m_broadcastSwitch, &QAbstractButton::clicked, this, [this] { toggleBroadcastTapped(); });

    m_teamLoadItem = new TeamLoadItem;
    m_teamLoadItem->setObjectName(QStringLiteral("teamLoadItem"));

    setupLeftToolItems();
    QList<QWidget *> right = defaultRightItems();
    // Each prepend goes in front of the one before, so from the start the column reads team item,
    // broadcast switch, screen-wake switch and then the default items.
    right.prepend(m_setBrightBtn);
    right.prepend(m_broadcastSwitch);
    right.prepend(m_teamLoadItem);
    map->setRightToolItems(right);
    if (QLabel *zoom = map->zoomLevelLabel())
        zoom->move(zoom->x(), zoom->y() - 70);

    m_logic.startUserLocation();
    KRMapViewData::reloadAllCommonAnnotations();
    KRMapViewData::reloadAllCommonOverlays();
    AlarmUtility::refreshAlarmAnnotations();
    map->setCompassType(m_logic.compassType());
}

void TrackMainViewController::setupLeftToolItems()
{
    auto *locationItem = new UserLocationItem;
    auto *layers = new MapTypeSwitchItem;
    // The version that brought the road network points the user to the layer panel until the
    // layer has been shown once.
    layers->setNeedDisplayRedDot(SettingManager::defaultManager().version().startsWith(QLatin1String("5.1"))
                                 && !UserDefaultsHelper::isShowedRoadNetwork());
    mapView()->setLeftToolItems({new MarkPointToggleItem, new CommonTrackSettingItem, layers, locationItem});
    // The tap is connected here because what it does depends on the state of this screen and not
    // only on the item.
    if (QPushButton *button = locationItem->button())
        QObject::connect(button, &QPushButton::clicked, this, [this] { userLocationItemTapped(); });
    platform::NotificationCenter::defaultCenter().addObserver(
        this, kIsShowedRoadNetworkNotification, nullptr, [this](const platform::Notification &) {
            // The item is looked up by type in the current column and not captured, so the handler
            // still works after the column has been replaced.
            for (QWidget *item : mapView()->leftToolItems())
                if (auto *switchItem = qobject_cast<MapTypeSwitchItem *>(item)) {
                    switchItem->setNeedDisplayRedDot(false);
                    switchItem->layoutSubviews();
                }
        });
}

QRect TrackMainViewController::locationSearchButtonFrame() const
{
    if (m_locationSearchBtn)
        return m_locationSearchBtn->geometry();
    // Before the tools are set up: where they go, the search button 10 below the toolbox.
    QWidget *root = isViewLoaded() ? const_cast<TrackMainViewController *>(this)->view() : nullptr;
    // Without a loaded view the default window width stands in, so a caller gets a usable frame at
    // any time.
    const int width = root ? root->width() : platform::kDefaultWindowSize.width();
    // These are the toolbox tops with no banner rows. Windowed, the search button comes to 54 + 40
    // + 10 = 104, the same place setupToolboxModule() gives it; in full screen it comes to 60.
    const int toolboxTop = m_mapFullScreen ? 10 : 54;
    return QRect(width - 50, toolboxTop + 40 + 10, 40, 40);
}

void TrackMainViewController::setupToolboxModule()
{
    QWidget *root = view();
    m_toolBoxBtn = new QPushButton(root);
    m_toolBoxBtn->setObjectName(QStringLiteral("toolBoxBtn"));
    m_toolBoxBtn->setGeometry(root->width() - 50, 54, 40, 40);
    m_toolBoxBtn->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::ToolBox, 30, PaletteRole::OnBrand))));
    m_toolBoxBtn->setIconSize(QSize(30, 30));
    m_toolBoxBtn->setStyleSheet(QStringLiteral("border: none; border-radius: 5px; background: %1;").arg(Palette::css(PaletteRole::Dimming)));
    QObject::connect(m_toolBoxBtn, &QPushButton::clicked, this, [this] { clickToSelectTheTools(); });

    m_locationSearchBtn = new QPushButton(root);
    m_locationSearchBtn->setObjectName(QStringLiteral("locationSearchBtn"));
    const QRect toolbox = m_toolBoxBtn->geometry();
    // QRect::bottom() is the last row inside the rectangle: a toolbox at 54 with height 40 ends at
    // 93, so the + 1 is needed to get a gap of exactly 10 and a top of 104.
    m_locationSearchBtn->setGeometry(toolbox.left(), toolbox.bottom() + 1 + 10, 40, 40);
    m_locationSearchBtn->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::Search, 30))));
    m_locationSearchBtn->setIconSize(QSize(30, 30));
    m_locationSearchBtn->setStyleSheet(QStringLiteral("border: none; border-radius: 5px; background: %1;").arg(Palette::css(PaletteRole::Dimming)));
    QObject::connect(m_locationSearchBtn, &QPushButton::clicked, this, [this] { locationSearchBtnClick(); });
    // A button whose screen this build does not have would do nothing when tapped.
    m_locationSearchBtn->setVisible(bool(links().makeLocationSearchViewController));

    // The alarm mark sits in the toolbox button's top right corner, so that it moves and fades
    // with the button (a child cannot reach past the button's edge), and lets touches through.
    m_alarmMarkView = new QLabel(m_toolBoxBtn);
    m_alarmMarkView->setObjectName(QStringLiteral("alarmMarkView"));
    m_alarmMarkView->setGeometry(m_toolBoxBtn->width() - 16, 0, 16, 16);
    m_alarmMarkView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_alarmMarkView->setAlignment(Qt::AlignCenter);
    m_alarmMarkView->setPixmap(QPixmap::fromImage(Icons::image(IconId::ToolAlarm, 12, PaletteRole::OnBrand)));
    m_alarmMarkView->setStyleSheet(QStringLiteral("border-radius: 8px; background: %1;").arg(Palette::css(MapStyle::alarmMark())));
    // The mark gets its first state here; the observer below follows later reloads of the alarms.
    updateAlarmMarkView();
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, AlarmUtility::kLocationAlarmDidReloadNote, nullptr,
                       [this](const platform::Notification &) { updateAlarmMarkView(); });
    center.observe<TerrainBannerRowsNote>(this, [this](const TerrainBannerRowsNote &note) { changeToolBoxFrame(note.showNum); });
}

void TrackMainViewController::setupSosModule()
{
    // Start-up installs the layer with the safety screens; a map made without them has none.
    if (!SafetyRoutes::shared().makeSosMapLayer.isInstalled())
        return;
    // The callback is kept by the layer and may run after this screen has gone, so it holds a
    // QPointer and not the bare pointer.
    QPointer<TrackMainViewController> self(this);
    m_sosLayer = SafetyRoutes::shared().makeSosMapLayer(this, mapView(), [self] {
        if (self)
            self->setAutoLocking(false);
    });
    // An installed factory may still return nothing, and then no message observer is registered.
    if (!m_sosLayer)
        return;
    // Passes messages on to the layer while holding it only weakly, so the shared message handler
    // does not keep the layer alive after the screen. Once the layer has gone, its messages are
    // dropped.
    class SosObserver : public MessageHandleDelegate
    {
    public:
        explicit SosObserver(std::weak_ptr<SosMapLayer> layer) : m_layer(std::move(layer)) {}
        void didReceiveMessage(MessageHandler &, const KorvaIMMessagePtr &message) override
        {
            // Other message types pass by here untouched; the null check comes first because the
            // header is read through the pointer.
            if (message && message->messageHeader().messageType == 433)
                if (const auto layer = m_layer.lock())
                    layer->sosMessageHandler(message); // it hops to the main thread itself
        }

    private:
        std::weak_ptr<SosMapLayer> m_layer;
    };
    // The shared pointer is kept as a member because the destructor needs the same observer to
    // unregister it.
    m_sosMessageObserver = std::make_shared<SosObserver>(m_sosLayer);
    MessageHandler::sharedInstance().addMessageObserver(m_sosMessageObserver);
}

void TrackMainViewController::setupTeamModule()
{
    // Start-up installs the module with the team screens; without them the button says so.
    if (TeamsRoutes::shared().makeTeamMapModule.isInstalled())
        m_teamModule = TeamsRoutes::shared().makeTeamMapModule(this, mapView());
    if (m_teamModule) {
        // The module takes over the button here, and the return keeps the "not available" answer
        // below from being connected to it as well.
        m_teamModule->setTeamLoadItem(m_teamLoadItem);
        return;
    }
    if (m_teamLoadItem)
        QObject::connect(m_teamLoadItem, &QAbstractButton::clicked, this,
                         [] { RouteRegistry::answerNotAvailable("the main map's team module"); });
}

// Gives the two top positions of the tool column for the number of banner rows. The first top is
// 44 less in full screen, the height of the status bar: 49 and 5, 66 and 22, 88 and 44. With no
// rows the second top is the toolbox's own 54 or 10. Counts other than 0, 1 and 2 give zeros.
TrackMainViewController::ToolColumnTops TrackMainViewController::toolColumnTops(int bannerRows, bool fullScreen)
{
    switch (bannerRows) {
    case 0: return fullScreen ? ToolColumnTops{5, 10} : ToolColumnTops{49, 54};
    case 1: return fullScreen ? ToolColumnTops{22, 32} : ToolColumnTops{66, 66};
    case 2: return fullScreen ? ToolColumnTops{44, 54} : ToolColumnTops{88, 88};
    default: return {0, 0};
    }
}

void TrackMainViewController::changeToolBoxFrame(int bannerRows)
{
    // The count is stored even before the view is loaded, so a note that comes early is not lost.
    m_downloadBannerRows = bannerRows;
    if (isViewLoaded())
        adjustMainMapViewByOrientation(m_mapOrientation, m_mapFullScreen, false);
}

void TrackMainViewController::updateAlarmMarkView()
{
    if (!m_alarmMarkView)
        return;
    m_alarmMarkView->setVisible(m_logic.showsAlarmMark());
    m_alarmMarkView->raise();
}

void TrackMainViewController::clickToSelectTheTools()
{
    // The faded controls of the full-screen map come back while the toolbox is open.
    m_customAlpha = 1.2;
    QPointer<TrackMainViewController> self(this);
    // The toolbox reports the chosen tool back through this callback, which may come after the
    // screen has gone. The choice travels as an int and becomes a MapTool again in
    // didClickedButton().
    ToolboxRoutes::shared().showMapToolBox(m_logic.alarmsOn(),
                                       [self](ToolboxRoutes::MapTool tool) {
                                           if (self)
                                               self->didClickedButton(int(tool));
                                       });
}

void TrackMainViewController::didClickedButton(int index)
{
    using Tool = ToolboxRoutes::MapTool;
    QXMapView *map = mapView();
    if (!map)
        return;
    // The tools that open on the map take its centre in WGS-84 and its visible area.
    const quint32 system = map->mapSource() ? map->mapSource()->coordinateSystem() : 0;
    const platform::LocationCoordinate2D centre =
        KRLocationConverter::gpsCoordinateFromMapCoordinate(map->centerCoordinate(), system);
    // The index is cast without a range check, so a number that matches no tool ends in the
    // default branch and does nothing.
    switch (Tool(index)) {
    case Tool::AddInterestPoint: PointsRoutes::shared().openNewPointPicker(this, centre, map->visibleMapRect()); break;
    case Tool::LocationAlarms: ToolboxRoutes::shared().openLocationAlarms(this, centre); break;
    case Tool::Destination: NavigationRoutes::shared().openSetDestination(this, centre, map->visibleMapRect()); break;
    case Tool::DrawRoute: NavigationRoutes::shared().openPaintPlanTrack(this, centre, map->visibleMapRect()); break;
    case Tool::Coordinates: ToolboxRoutes::shared().openCoordinateConversion(this); break;
    case Tool::Compass: ToolboxRoutes::shared().openCompass(this); break;
    case Tool::Area: ToolboxRoutes::shared().openAreaCalculation(this); break;
    // Measuring happens on this map instead of on a screen of its own, so full screen is left as
    // the mode is switched.
    case Tool::MeasureDistance:
        toggleDistanceMeasuringMode();
        setMapFullScreen(false, true);
        break;
    case Tool::Sos: SafetyRoutes::shared().openSendSOS(this); break;
    default: break;
    }
}

void TrackMainViewController::locationSearchBtnClick()
{
    // An empty link and a factory that returns null end the same way, with a warning and no push.
    platform::ViewController *search = links().makeLocationSearchViewController ? links().makeLocationSearchViewController() : nullptr;
    if (!search) {
        qWarning("the place search screen is not installed");
        return;
    }
    pushViewController(search);
}

void TrackMainViewController::setupSportActivity()
{
    QWidget *root = view();
    m_sportActivity = new QXSportActivity(root);
    // The ring is 55 wide and flush with the right edge. Below a search button at 104 with height
    // 40 it starts at 143 + 1 + 10 = 154.
    m_sportActivity->setGeometry(root->width() - 55, locationSearchButtonFrame().bottom() + 1 + 10, 55, 50);
    m_sportActivity->addPressedTarget(this, [this] { showSportMainViewController(); });
    m_sportActivity->setVisible(m_logic.showsStepRing());
    m_sportActivityPan = new platform::PanGestureRecognizer(m_sportActivity);
    // The recognizer itself is not passed on; the handler reads its state and translation from
    // m_sportActivityPan.
    m_sportActivityPan->setAction([this](platform::GestureRecognizer &) { handleSportActivityPanGesture(); });
}

platform::ViewController *TrackMainViewController::sportMainVC()
{
    // The screen is made on first use and kept, so the tap and the drag lead to the same one.
    // Without a link the result is null, and callers must check it.
    if (!m_sportMainVC && links().makeSportMainViewController)
        m_sportMainVC = links().makeSportMainViewController();
    return m_sportMainVC;
}

void TrackMainViewController::showSportMainViewController()
{
    platform::ViewController *sport = sportMainVC();
    if (!sport) {
        qWarning("the sport main screen is not installed");
        return;
    }
    pushViewController(sport);
}

// Frees the cached sport screen when memory runs short. One that has a parent is in use and stays;
// after a deletion sportMainVC() builds a new one when next asked.
void TrackMainViewController::didReceiveMemoryWarning()
{
    KorvaMapViewController::didReceiveMemoryWarning();
    // Only a sport screen that is not shown can go.
    if (m_sportMainVC && !m_sportMainVC->parentViewController())
        delete m_sportMainVC.data();
}

// Builds a still picture of the sport page for the drag, so the real view stays with its
// controller until it is pushed. It is a child of the window and as large, so it can cover the
// bars around the map too. The caller places, shows and deletes it.
QWidget *TrackMainViewController::setupScreenshotforSportView(QWidget *sportView)
{
    QWidget *window = view()->window();
    auto *preview = new QWidget(window);
    preview->setAutoFillBackground(true);
    preview->setStyleSheet(QStringLiteral("background: white;"));
    preview->resize(window->size());
    auto *shot = new QLabel(preview);
    shot->setGeometry(QRect(QPoint(0, 0), sportView->size()));
    shot->setPixmap(QPixmap::fromImage(ViewDrawing::getScreenShotWithSize(sportView, sportView->size())));
    // This strip is created after the shot and so lies above it, standing in for a title bar along
    // the top 64.
    auto *bar = new QLabel(preview);
    bar->setGeometry(0, 0, preview->width(), 64);
    bar->setAlignment(Qt::AlignCenter);
    bar->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::Brand)));
    bar->setPixmap(QPixmap::fromImage(Icons::image(IconId::SportMain, 30)));
    return preview;
}

// Lets the user drag the sport page in from the right with the ring. The start puts a picture of
// the page just outside the right edge, each change moves picture and ring together, and the end
// slides both either fully in or back.
void TrackMainViewController::handleSportActivityPanGesture()
{
    platform::PanGestureRecognizer *pan = m_sportActivityPan;
    if (!pan || !m_sportActivity)
        return;
    QWidget *root = view();
    const int width = root->width();
    const auto state = pan->state();
    if (state == platform::GestureRecognizer::State::Began) {
        platform::ViewController *sport = sportMainVC();
        if (sport && !m_sportPagePreview) {
            // The view needs its final size before the picture is taken, because the shot uses the
            // view's current size.
            sport->view()->setGeometry(root->rect());
            m_sportPagePreview = setupScreenshotforSportView(sport->view());
            m_sportPagePreview->move(m_sportPagePreview->width(), 0);
            m_sportPagePreview->show();
            m_sportPagePreview->raise();
        }
    } else if (state == platform::GestureRecognizer::State::Changed) {
        const int dx = qRound(pan->translationInView(root).x());
        if (m_sportPagePreview)
            m_sportPagePreview->move(m_sportPagePreview->x() + dx, 0);
        m_sportActivity->move(m_sportActivity->x() + dx, m_sportActivity->y());
    } else if (m_sportPagePreview) {
        // The page opens once its left edge is inside the left two thirds: at a width of 375 the
        // limit is 250, so 240 opens and 260 slides back.
        const bool open = m_sportPagePreview->x() < width * 2 / 3;
        QPointer<QWidget> preview = m_sportPagePreview;
        QPointer<QXSportActivity> ring = m_sportActivity;
        const QPoint pageFrom = preview->pos();
        const QPoint ringFrom = ring->pos();
        const QPoint pageTo(open ? 0 : width, 0);
        // Opening sends the ring out past the left edge, to -55 for its width of 55; otherwise it
        // returns to the right edge, to 320 at a width of 375.
        const QPoint ringTo(open ? -ring->width() : width - ring->width(), ring->y());
        // Each step is start + (end - start) * t, so t = 0.5 is halfway. Picture and ring are held
        // by QPointer because either may be destroyed while the animation runs.
        platform::Animation::animateSteps(this, 0.2, platform::Animation::Curve::EaseInOut, [=](double t) {
            if (preview)
                preview->move(pageFrom + (pageTo - pageFrom) * t);
            if (ring)
                ring->move(ringFrom + (ringTo - ringFrom) * t);
        }, [this, open, preview, ring, width](bool) {
            // The real page is pushed without animation because its picture already covers the
            // screen; a second slide would show.
            if (open) {
                if (platform::ViewController *sport = sportMainVC(); sport && navigationController()) {
                    sport->setHidesBottomBarWhenPushed(true);
                    navigationController()->pushViewController(sport, false);
                }
            }
            // The ring goes back to its place in both cases, so it is there when the user returns
            // from the sport page.
            if (ring)
                ring->move(width - ring->width(), ring->y());
            // The picture goes only after the push, so the map does not flash up in between.
            // Clearing the member lets the next drag build a new one.
            if (preview)
                preview->deleteLater();
            m_sportPagePreview = nullptr;
        });
    }
    // Each change moves by what came since the last one.
    pan->setTranslation(QPointF());
}

void TrackMainViewController::observeScreenNotifications()
{
    auto &center = platform::NotificationCenter::defaultCenter();
    center.observe<LocationDidUpdateNote>(this, [this](const LocationDidUpdateNote &note) { didUpdatedUserLocation(note.location); });
    // A line's colour or width changed: every line of this map is drawn again with it.
    center.addObserver(this, kTrackDisplaySettingDidChangedNote, nullptr, [this](const platform::Notification &) {
        redrawNavigationLines();
        redrawRecodingLines();
        KRMapViewData::reloadAllCommonOverlays();
    });
    center.observe<TeammateDataCellClickNote>(this, [this](const TeammateDataCellClickNote &note) {
        const platform::Location &location = note.location;
        // The teammate's position is GPS, while the map is centred in its own coordinate system,
        // so it is converted first.
        const KRLocationConverter::Coordinate c = KRLocationConverter::mapCoordinateFromGpsCoordinate(
            {location.coordinate().latitude, location.coordinate().longitude}, coordinateSystem());
        mapView()->setCenterCoordinate({c.latitude, c.longitude}, false);
    });
    // Fixes that arrive while the app is not active skip the status bar, so it is brought up to
    // date on the return.
    center.addObserver(this, platform::UIApplicationDidBecomeActiveNotification, nullptr,
                       [this](const platform::Notification &) { updateLocationRelatedView(); });
    center.addObserver(this, platform::UIApplicationWillResignActiveNotification, nullptr,
                       [this](const platform::Notification &) { setMapFullScreen(false, false); });
    center.observe<PlaceMarksDeletedNote>(this, [this](const PlaceMarksDeletedNote &note) { deleteRecordingMarkPointHandler(note); });
    center.observe<UpdateMileStoneNote>(this, [this](const UpdateMileStoneNote &note) {
        receiveUpdateMileStoneNotification(note.trackData, note.isShowMileStone);
    });
    center.addObserver(this, QStringLiteral("kUpdateCompassTypeNotification"), nullptr, [this](const platform::Notification &) {
        mapView()->setCompassType(m_logic.compassType());
    });
    // The same switch is also watched in the settings store further down; both paths only set the
    // visibility, so hearing of a change twice does no harm.
    center.observe<RecordingStepSettingDidChangeNote>(this, [this](const RecordingStepSettingDidChangeNote &note) {
        if (m_sportActivity)
            m_sportActivity->setVisible(note.on);
    });
    center.observe<ShowTracklineRegionNote>(this, [this](const ShowTracklineRegionNote &note) { showTracklineRegion(note.tracks); });
    // The points the user loaded to see; an outing stored comes without any.
    center.observe<DidAddActivityNote>(this, [this](const DidAddActivityNote &note) { showActivityRegion(note.points); });
    for (const QString &name : {kDisplayContoursSettingChanged, kDisplayRoadNetworkSettingChanged})
        center.addObserver(this, name, nullptr, [this](const platform::Notification &) { hideLocationInfo(); });
    // A rung alarm: its banner; confirming it clears the alarm by its number, as stored now.
    center.observe<ApproachingLocationAlarmNote>(this, [this](const ApproachingLocationAlarmNote &note) {
        const AlarmClockDataPtr alarm = note.alarm;
        if (!alarm || !isViewLoaded())
            return;
        const QString message = MainMapLogic::rungAlarmMessage(alarm->distanceNum(), alarm->pointName());
        const qint32 number = alarm->pointNum();
        QPointer<TrackMainViewController> self(this);
        // The banner is made without relying on the screen's life: its confirmation checks the
        // QPointer before it touches the logic or the navigation banner.
        m_alarmNoteView = ToolboxRoutes::shared().makeLocationAlarmBanner(
            view(), QRect(10, 120, view()->width() - 20, 50), message, [self, number] {
                if (!self)
                    return;
                self->m_logic.clearRungAlarm(number);
                // The navigation's banner it covered comes back, also when the alarm had gone.
                if (QWidget *navigation = self->navigationNotView(); navigation && navigation->isHidden())
                    navigation->show();
            });
        // Both banners sit at the same place while recording: the alarm's goes on top alone.
        if (QWidget *navigation = navigationNotView(); navigation && navigation->isVisible())
            navigation->hide();
        if (m_alarmNoteView) {
            // Several alarms can have banners up at once, while m_alarmNoteView points only at the
            // newest. Banners that were destroyed are dropped from the list before the new one is
            // added.
            m_alarmNoteViews.removeIf([](const QPointer<QWidget> &banner) { return !banner; });
            m_alarmNoteViews.append(m_alarmNoteView);
            m_alarmNoteView->raise();
        }
    });
    // The step setting also reaches the map when it is switched from the settings store.
    m_settingObservers.append(SettingManager::defaultManager().addObserver(
        QStringLiteral("autoRecordingStep"), [this](const QVariant &, const QVariant &value) {
            if (m_sportActivity)
                m_sportActivity->setVisible(value.toBool());
        }, this));
    m_settingObservers.append(SettingManager::defaultManager().addObserver(
        QStringLiteral("compassType"), [this](const QVariant &, const QVariant &value) {
            if (mapView())
                mapView()->setCompassType(value.toInt());
        }, this));
}

QList<QWidget *> TrackMainViewController::alarmNoteViews() const
{
    QList<QWidget *> banners;
    // A destroyed banner leaves a null entry until the next alarm clears it out, so such entries
    // are skipped here.
    for (const QPointer<QWidget> &banner : m_alarmNoteViews) {
        if (banner)
            banners.append(banner);
    }
    return banners;
}

void TrackMainViewController::showMessage(const QString &text)
{
    ViewProgress::showMessage(view(), text);
}

// ---- status bar messages ---------------------------------------------------------------------

void TrackMainViewController::addScrollingMessage(const QString &message)
{
    // An empty text would take a full turn of the status bar with nothing to read.
    if (!message.isEmpty())
        m_pendingScrollingMessages.append(message);
}

void TrackMainViewController::checkScrollingMessage()
{
    // At most one event joins the queue on each check, so the events take turns with the messages
    // other code adds.
    if (const std::optional<QString> event = m_logic.nextEventMessage())
        addScrollingMessage(*event);
    // The pending turn is cancelled before a new one is scheduled, so there is a single chain of
    // turns however often this is called.
    platform::RunLoop::main().cancel(m_messageCycle);
    m_messageCycle = platform::RunLoop::main().schedule(kMessageCycle, [this] { displayNextScrollingMessage(); },
                                                        platform::RunLoopMode::Default, this);
}

void TrackMainViewController::displayNextScrollingMessage()
{
    if (!m_mapStatusView)
        return;
    MarqueeLabel *label = m_mapStatusView->messageLabel();
    // An empty queue blanks the bar and asks for the next event. A short event queued at 0 s shows
    // at 3 s and is cleared at 6 s, when the next one is queued to show at 9 s. With no events the
    // check simply repeats every 3 s.
    if (m_pendingScrollingMessages.isEmpty()) {
        label->clear();
        label->hide();
        checkScrollingMessage();
        return;
    }
    // Messages leave in the order they came, and each is shown once.
    label->setText(m_pendingScrollingMessages.takeFirst());
    label->show();
    platform::RunLoop::main().cancel(m_messageCycle);
    m_messageCycle = 0;
    // A text too long for the bar is read to its end first: the next one comes 3 s after its
    // pass (scheduleMessageAfterScroll).
    m_messageWaitsForScroll = label->isScrolling();
    // For a scrolling text no timer is set here; the label's scrollPassEnded signal continues the
    // cycle instead.
    if (!m_messageWaitsForScroll)
        m_messageCycle = platform::RunLoop::main().schedule(kMessageCycle, [this] { displayNextScrollingMessage(); },
                                                            platform::RunLoopMode::Default, this);
}

void TrackMainViewController::scheduleMessageAfterScroll()
{
    // Only the first pass of a waiting text counts. Lowering the flag keeps later passes of the
    // same text from pushing the 3 s timer back again and again.
    if (!m_messageWaitsForScroll)
        return;
    m_messageWaitsForScroll = false;
    platform::RunLoop::main().cancel(m_messageCycle);
    m_messageCycle = platform::RunLoop::main().schedule(kMessageCycle, [this] { displayNextScrollingMessage(); },
                                                        platform::RunLoopMode::Default, this);
}

// ---- toggles ---------------------------------------------------------------------------------

void TrackMainViewController::toggleBroadcastTapped()
{
    m_customAlpha = 1.2;
    // The toggle returns the new state, which picks the message. The button's look needs no change
    // here, as it is bound to the setting.
    const bool on = m_recordingLogic.toggles().toggleVoiceBroadcast();
    showMessage(MainMapLogic::toggleMessage(MainMapLogic::Toggle::VoiceBroadcast, on));
}

void TrackMainViewController::toggleKeepScreenWake()
{
    m_customAlpha = 1.2;
    const bool on = m_recordingLogic.toggles().toggleKeepScreenWake();
    showMessage(MainMapLogic::toggleMessage(MainMapLogic::Toggle::KeepScreenWake, on));
}

void TrackMainViewController::updateBroadcastButtonVisibility()
{
    // Both toggles follow one answer and appear or go together. The column is laid out after both
    // have changed, so it is arranged once for the final set.
    const bool show = m_logic.showsVoiceAndWakeToggles();
    if (m_setBrightBtn)
        m_setBrightBtn->setVisible(show);
    if (m_broadcastSwitch)
        m_broadcastSwitch->setVisible(show);
    if (mapView())
        mapView()->layoutRightItems();
}

// ---- moving status strip ---------------------------------------------------------------------

void TrackMainViewController::prepareMovingStatusView()
{
    // An existing strip is kept, so this can be called whenever the strip is needed without making
    // a second one or connecting its button twice.
    if (m_movingStatusView)
        return;
    auto *strip = new MovingStatusView(view());
    // Centred across the screen: a strip 300 wide on a view 375 wide starts at 37. The tops 5 and
    // 49 are the first tops toolColumnTops() gives without banner rows.
    strip->move((view()->width() - strip->width()) / 2, m_mapFullScreen ? 5 : 49);
    strip->setDelegate(this);
    auto *swipe = new platform::SwipeGestureRecognizer(strip);
    swipe->setDirection(platform::SwipeGestureRecognizer::Direction::Down);
    swipe->setAction([this](platform::GestureRecognizer &) { trackRecordDetailOpen(); });
    QObject::connect(strip->stopNavButton(), &QPushButton::clicked, this, [this] { stopNavigationButtonTapped(); });
    strip->show();
    strip->raise();
    m_movingStatusView = strip;
}

void TrackMainViewController::movingStatusViewDidTapped(MovingStatusView *)
{
    // The strip also carries a button to stop the navigation, so it can be up without a recording;
    // a tap then has no record to open.
    if (m_recordingLogic.isRecording())
        trackRecordDetailOpen();
}

// ---- location --------------------------------------------------------------------------------

void TrackMainViewController::didUpdatedUserLocation(const platform::Location &fix)
{
    if (!centredOnFirstFix()) {
        centredOnFirstFix() = true;
        const KRLocationConverter::Coordinate c = KRLocationConverter::mapCoordinateFromGpsCoordinate(
            {fix.coordinate().latitude, fix.coordinate().longitude}, coordinateSystem());
        mapView()->setCenterCoordinate({c.latitude, c.longitude}, false);
    }
    // The status bar is refreshed only while it can be seen; the observer for the app becoming
    // active catches up on the rest.
    if (platform::Application::sharedApplication().applicationState() == platform::Application::State::Active)
        updateLocationRelatedView();
    if (m_logic.isNavigating())
        refreshTargetLine();
    // The marker is moved by taking it off, setting the coordinate and adding it again, and only
    // if it is on the map now, so a removed marker is not brought back. The position comes from
    // the map, already in the system of its current type.
    if (m_cornerAnnotation && mapView()->annotations().contains(m_cornerAnnotation)) {
        mapView()->removeAnnotation(m_cornerAnnotation);
        m_cornerAnnotation->setCoordinate(mapView()->userLocationForCurrentMapType());
        mapView()->addAnnotation(m_cornerAnnotation);
    }
}

void TrackMainViewController::updateLocationRelatedView()
{
    if (m_mapStatusView)
        m_mapStatusView->updateLocationInfo();
}

quint32 TrackMainViewController::coordinateSystem() const
{
    // Without a map or a source the answer is 0, so the conversions can be called before the map
    // exists.
    const KRMapSourcePtr source = mapView() ? mapView()->mapSource() : nullptr;
    return source ? source->coordinateSystem() : 0;
}

platform::MapPoint TrackMainViewController::mapPointOfGps(double latitude, double longitude) const
{
    // Map points are computed from coordinates in the map's own system; projecting the GPS values
    // directly would set the point off on maps that use a shifted one.
    const KRLocationConverter::Coordinate c =
        KRLocationConverter::mapCoordinateFromGpsCoordinate({latitude, longitude}, coordinateSystem());
    return platform::MapPointForCoordinate({c.latitude, c.longitude});
}

// ---- lifecycle -------------------------------------------------------------------------------

void TrackMainViewController::viewWillAppear(bool animated)
{
    KorvaMapViewController::viewWillAppear(animated);
    m_viewIsAppear = true;
    // What decides about the toggles may have changed while another screen was in front, so it is
    // asked again on each return.
    updateBroadcastButtonVisibility();
}

void TrackMainViewController::viewDidAppear(bool animated)
{
    KorvaMapViewController::viewDidAppear(animated);
    showStartGuide();
    if (m_sportActivity)
        m_sportActivity->reloadData();
    adjustMainMapViewByOrientation(1, false, false);
}

void TrackMainViewController::viewWillDisappear(bool animated)
{
    KorvaMapViewController::viewWillDisappear(animated);
    // A start guide still up when the map is covered (by the welcome pages on a first launch)
    // was never seen: it comes again the next time the map shows.
    if (m_guideView && m_guideView->parentWidget())
        m_recordingLogic.forgetStartGuide();
    // Guides that have already been destroyed need no check of their own, since qobject_cast
    // returns null for null.
    for (QPointer<QWidget> *guide : {&m_guideView, &m_guideView2}) {
        if (auto *overlay = qobject_cast<GuideMainView *>(guide->data()))
            overlay->removeFromfatherView();
    }
    m_viewIsAppear = false;
    if (m_alphaDisplaylink) {
        // deleteLater() acts only when control is back in the event loop, so the link is
        // invalidated first to stop its ticks at once.
        m_alphaDisplaylink->invalidate();
        m_alphaDisplaylink->deleteLater();
        m_alphaDisplaylink = nullptr;
    }
}

void TrackMainViewController::viewDidDisappear(bool animated)
{
    KorvaMapViewController::viewDidDisappear(animated);
    // Full screen is left once the map is out of sight, so the user comes back to the normal
    // layout.
    setMapFullScreen(false, false);
}

void TrackMainViewController::showStartGuide()
{
    // The order of the two tests matters: asking takeStartGuide() uses the guide up, so it must
    // not be asked while there is no start button to point at.
    if (!m_trackRecordingControlView || !m_recordingLogic.takeStartGuide())
        return;
    // The guide goes on the navigation controller's view when there is one, so it also covers the
    // bars around the map.
    QWidget *host = navigationController() ? navigationController()->view() : view();
    auto *guide = new GuideMainView(host);
    guide->setFatherView(host);
    // The guide is remembered so that viewWillDisappear() can tell whether it is still up, and
    // then hand it back and remove it.
    m_guideView = guide;
    guide->showGuideView();
    auto *hint = new QLabel(KRLocalizedString(QStringLiteral("点击开始记录轨迹")));
    hint->setStyleSheet(QStringLiteral("color: white; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Title)));
    // A new label does not have the size of its text yet, and the next line passes that size on.
    hint->adjustSize();
    guide->addShowViewWithButtomView(hint, hint->size(), m_trackRecordingControlView->startButton());
}
