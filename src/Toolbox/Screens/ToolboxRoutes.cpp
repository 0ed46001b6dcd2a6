/*
 * Fills the shared ToolboxRoutes with the handlers that open the toolbox's scanner, QR cards,
 * alarm screens, tool grid and forms. ToolboxRoutes::install hands the one instance to a static
 * function for each area, and has to run before a caller uses a route. Apart from the scanner,
 * which QRCodeHelper opens, screens are built, set up and then pushed from the calling controller;
 * the routes that return a QWidget put a view over a window or a given parent instead. Answers
 * come back through callbacks, which are tested before the call because they may be empty.
 */
#include "Toolbox/ToolboxRoutes.h"

#include "Controls/Screens/RouteSupport.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/Window.h"
#include "Toolbox/Services/Alarm/KDLocationAlarmManager.h"
#include "Toolbox/Screens/AlarmViews/AddLocationClockViewController.h"
#include "Toolbox/Screens/AlarmViews/ClockNoteView.h"
#include "Toolbox/Screens/AlarmViews/LocalClockViewController.h"
#include "Toolbox/Screens/Area/AreaCalculateViewController.h"
#include "Toolbox/Screens/Compass/CompassViewController.h"
#include "Toolbox/Screens/CoordinateEntry/CoordinatesTransformViewController.h"
#include "Toolbox/Screens/QR/QRCodeHelper.h"
#include "Toolbox/Screens/QR/QRCodePopupView.h"
#include "Toolbox/Screens/ToolBox/ToolBoxView.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

// The QR scanner that only reads a text, for the event sign-in.
static void installQRCodeTextRoutes(ToolboxRoutes &routes)
{
    routes.scanQRCodeText.install([](platform::ViewController *from, std::function<void(const QString &)> scanned) {
        // Not opened: the caller decides what the text is worth.
        QRCodeHelper *helper = QRCodeHelper::showScanQRCodeVCWithFatherViewController(routes::origin(from), false);
        // Without a helper there is no scan, and scanned is not called: a caller must not wait for
        // an answer that is sure to come.
        if (!helper)
            return;
        helper->setActionBlock([scanned = std::move(scanned)](const QRCodeDecodeObj &result) {
            if (scanned)
                scanned(result.originalQrString);
        });
    });
}

namespace {

// Over the key window, as every caller shows the card.
QWidget *showPopup(QRCodePopupView *popup, std::function<void()> share)
{
    // The popup argument is dropped here, so the callers of the routes need not know
    // QRCodePopupView.
    popup->setShareHandler([share = std::move(share)](QRCodePopupView *) {
        if (share)
            share();
    });
    platform::Window *window = platform::Window::keyWindow();
    if (!window) {
        // Nothing owns the popup yet, so it is deleted here. After showPopup a caller may use only
        // the returned pointer, not the one it passed in.
        delete popup;
        return nullptr;
    }
    popup->showInView(window);
    return popup;
}

} // namespace

static void installToolboxQrRoutes(ToolboxRoutes &routes)
{
    // The true asks the helper to open what was read, where scanQRCodeText passes false and takes
    // the text itself.
    routes.scanQRCode.install([](platform::ViewController *from) {
        QRCodeHelper::showScanQRCodeVCWithFatherViewController(routes::origin(from), true);
    });
    // Null comes back both without a team and without a key window, so the caller has to check the
    // result.
    routes.showTeamQRCode.install([](const KorvaIMTeamInfoPtr &team, const QImage &teamQRCode, std::function<void()> share) -> QWidget * {
        if (!team)
            return nullptr;
        auto *popup = new QRCodePopupView;
        // Type 1 is the team card, type 0 the user card below.
        popup->setType(1);
        // A null image is not passed on, so the popup keeps its own state instead of receiving an
        // empty picture.
        if (!teamQRCode.isNull())
            popup->setQRCodeImage(teamQRCode);
        popup->setTeamInfo(team);
        return showPopup(popup, std::move(share));
    });
    routes.showUserQRCode.install([](const KorvaIMUserInfoPtr &user, std::function<void()> share) -> QWidget * {
        if (!user)
            return nullptr;
        auto *popup = new QRCodePopupView;
        popup->setType(0);
        popup->setUserInfo(user);
        return showPopup(popup, std::move(share));
    });
}

namespace {

// The alarm editor, for the maps' markers and the interest point screens, and the banner of a
// rung alarm for the main map.
static void installLocationAlarmRoutes(ToolboxRoutes &routes)
{
    // Opens the editor on a new alarm that is not stored yet, so its pointNum stays 0. It starts
    // switched on, for one use, with a reminder distance of 200 metres. The place is taken over
    // unconverted, and an alarm's own coordinate is WGS-84, so the caller has to pass WGS-84.
    routes.openLocationAlarmEditor.install([](platform::ViewController *from, const platform::LocationCoordinate2D &place,
                                              const QString &name, const QString &address) {
        auto alarm = std::make_shared<AlarmClockData>(place, name);
        alarm->setDistanceNum(200);
        alarm->setIsOnlyOnce(true);
        alarm->setIsOpen(true);
        alarm->setPositionName(address);
        alarm->setCreateTime(platform::Clock::now());
        auto *editor = new AddLocationClockViewController;
        editor->setTitle(KRLocalizedString(QStringLiteral("新增位置闹钟")));
        editor->setAlarmData(alarm);
        routes::push(from, editor);
    });
    // AlarmClockData::copy keeps pointNum, so a marker leads back to its stored alarm: one
    // numbered 7 opens stored alarm 7. An alarm numbered 0, or one the manager does not find, is
    // edited as it was passed in.
    routes.openLocationAlarm.install([](platform::ViewController *from, const AlarmClockDataPtr &alarm) {
        if (!alarm)
            return;
        // A map's marker carries the map's coordinates: the editor takes the stored alarm, in
        // WGS-84, so that saving does not move it.
        const AlarmClockDataPtr stored =
            alarm->pointNum() != 0 ? KDLocationAlarmManager::sharedManager().getAlarmClockPointDataByID(alarm->pointNum()) : nullptr;
        auto *editor = new AddLocationClockViewController;
        editor->setTitle(KRLocalizedString(QStringLiteral("编辑位置闹钟")));
        editor->setAlarmData(stored ? stored : alarm);
        routes::push(from, editor);
    });
    routes.makeLocationAlarmBanner.install(
        [](QWidget *parent, const QRect &frame, const QString &text, std::function<void()> confirmed) -> QWidget * {
            auto *banner = new ClockNoteView(frame, parent);
            banner->noteLab()->setText(text);
            // With the banner as context the connection, and the callback it holds, end together
            // with the banner. This handler only reports the tap and does not hide the banner.
            QObject::connect(banner->okButton(), &QPushButton::clicked, banner, [confirmed = std::move(confirmed)] {
                if (confirmed)
                    confirmed();
            });
            // A child added to a parent that is already visible stays hidden until show() is
            // called; raise() then puts it above its siblings.
            banner->show();
            banner->raise();
            return banner;
        });
}

// The toolbox's answer to its delegate, living as long as the toolbox: the tapped tool goes to
// whoever opened it.
class MapToolBoxChoice : public QObject, public ToolBoxViewDelegate
{
public:
    // The toolbox becomes the QObject parent and deletes this object, so the creator may drop the
    // pointer. The toolbox holds its delegate as a plain pointer, which this shared lifetime keeps
    // valid.
    MapToolBoxChoice(ToolBoxView *toolBox, std::function<void(ToolboxRoutes::MapTool)> chosen)
        : QObject(toolBox), m_chosen(std::move(chosen))
    {
        toolBox->setDelegate(this);
    }
    void didClickedButton(ToolBoxView *, int index) override
    {
        // The index is cast unchecked, so MapTool has to follow the order of the addTitle calls in
        // ToolBoxView::creatUI, where index 5, for example, is the compass.
        if (m_chosen)
            m_chosen(ToolboxRoutes::MapTool(index));
    }

private:
    std::function<void(ToolboxRoutes::MapTool)> m_chosen;
};

// The main map's toolbox and the toolbox's own screens.
static void installMapToolboxRoutes(ToolboxRoutes &routes)
{
    routes.showMapToolBox.install([](quint64 alarmsOn, std::function<void(ToolboxRoutes::MapTool)> chosen) -> QWidget * {
        QWidget *window = platform::Window::keyWindow();
        if (!window)
            return nullptr;
        // Its parent is already the window, so showImView has nothing to reparent. The toolbox
        // deletes itself after its fade, so a caller that keeps the returned pointer needs a
        // QPointer.
        auto *toolBox = new ToolBoxView(window);
        new MapToolBoxChoice(toolBox, std::move(chosen));
        // Delegate and badge are in place before showImView, so the toolbox is complete when it
        // starts to fade in.
        toolBox->setAlarmBadgeNumber(alarmsOn);
        toolBox->showImView(window);
        return toolBox;
    });
    routes.openLocationAlarms.install([](platform::ViewController *from, const platform::LocationCoordinate2D &centre) {
        auto *list = new LocalClockViewController;
        list->setCenterCoordinate(centre);
        routes::pushWithoutTabBar(from, list);
    });
    // The same form serves enterCoordinate, which switches it to picking mode; here it keeps its
    // default mode.
    routes.openCoordinateConversion.install(
        [](platform::ViewController *from) { routes::pushWithoutTabBar(from, new CoordinatesTransformViewController); });
    routes.openCompass.install([](platform::ViewController *from) { routes::pushWithoutTabBar(from, new CompassViewController); });
}

// The area measurement, from the main map's toolbox.
static void installAreaCalculationRoutes(ToolboxRoutes &routes)
{
    routes.openAreaCalculation.install([](platform::ViewController *from) {
        routes::pushWithoutTabBar(from, new AreaCalculateViewController);
    });
}

} // namespace

static void installToolboxRoutes(ToolboxRoutes &routes)
{
    routes.enterCoordinate.install([](platform::ViewController *from, const platform::LocationCoordinate2D &start,
                                      std::function<void(const platform::LocationCoordinate2D &entered)> entered) {
        // Picking mode hands the typed coordinate back instead of saving a point; the form
        // leaves the stack by itself once it has.
        auto *entry = new CoordinatesTransformViewController;
        entry->setPickingMode(true);
        entry->setLatitude(start.latitude);
        entry->setLongitude(start.longitude);
        // The block drops the form argument, since the route's caller needs only the coordinate.
        entry->setDidSelectCoordinateBlock(
            [entered = std::move(entered)](CoordinatesTransformViewController *, const platform::LocationCoordinate2D &coordinate) {
                if (entered)
                    entered(coordinate);
            });
        routes::push(from, entry);
    });
}

// install() fills this instance, so callers have to come through here to find the handlers.
ToolboxRoutes &ToolboxRoutes::shared()
{
    return platform::Shared<ToolboxRoutes>::instance();
}

// The six functions set different routes, so their order is free. A new group of routes takes
// effect only once it is called here.
void ToolboxRoutes::install()
{
    ToolboxRoutes &routes = shared();
    installQRCodeTextRoutes(routes);
    installToolboxQrRoutes(routes);
    installLocationAlarmRoutes(routes);
    installMapToolboxRoutes(routes);
    installAreaCalculationRoutes(routes);
    installToolboxRoutes(routes);
}
