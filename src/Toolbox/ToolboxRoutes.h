#pragma once

#include "Base/Navigation/Route.h"
#include "Platform/Device/Location.h"

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class AlarmClockData;
class KorvaIMTeamInfo;
class KorvaIMUserInfo;
class QRect;
class QWidget;
using AlarmClockDataPtr = std::shared_ptr<AlarmClockData>;
using KorvaIMTeamInfoPtr = std::shared_ptr<KorvaIMTeamInfo>;
using KorvaIMUserInfoPtr = std::shared_ptr<KorvaIMUserInfo>;

namespace platform {
class ViewController;
}

// The routes to the toolbox screens: the map tools, location alarms and QR codes. `from` is the
// screen the user is on: a route pushes onto its stack (or presents over it); null means the
// top-most screen.
class ToolboxRoutes : public RouteGroup
{
public:
    static ToolboxRoutes &shared();
    // Installs these routes into the screens; start-up does it, and screen tests that follow them.
    static void install();

    // The tools of the main map's toolbox, by their place in its grid (row by row, three a row).
    enum class MapTool : int {
        AddInterestPoint = 0, LocationAlarms = 1, Destination = 2, DrawRoute = 3, Coordinates = 4,
        Compass = 5, Area = 6, MeasureDistance = 7, Sos = 8
    };
    // The toolbox over the key window, its alarm item badged with `alarmsOn` (none for 0);
    // `chosen` with the tapped tool once the toolbox has gone. Returns the toolbox while it is open.
    Route<QWidget *(quint64 alarmsOn, std::function<void(MapTool tool)> chosen)> showMapToolBox{this, "the map toolbox"};
    // The location alarm list, pushed without the tab bar; a new alarm's picker starts at
    // `centre` (WGS-84).
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &centre)> openLocationAlarms{
        this, "the location alarms"};
    // The coordinate conversion, which keeps the entered coordinate as an interest point; pushed.
    Route<void(platform::ViewController *from)> openCoordinateConversion{this, "the coordinate conversion"};
    // The compass, pushed without the tab bar.
    Route<void(platform::ViewController *from)> openCompass{this, "the compass"};
    // The area measurement on a map, pushed without the tab bar.
    Route<void(platform::ViewController *from)> openAreaCalculation{this, "the area measurement"};
    // Coordinates typed in, starting from `start`; `entered` in WGS-84.
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &start,
               std::function<void(const platform::LocationCoordinate2D &entered)> entered)>
        enterCoordinate{this, "the coordinate entry"};
    // The editor of a new location alarm at a place (WGS-84), pushed, not stored until saved:
    // one-time, 200 m, switched on; `name` names the alarm, `address` is the place's address.
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &place, const QString &name,
               const QString &address)>
        openLocationAlarmEditor{this, "a new location alarm"};
    // The editor of a stored alarm (or a map's copy of one), pushed as "编辑位置闹钟".
    Route<void(platform::ViewController *from, const AlarmClockDataPtr &alarm)> openLocationAlarm{
        this, "a location alarm's editor"};
    // The banner of a rung alarm inside `parent` at `frame`, showing `text`; `confirmed` when the
    // user taps "确认", after which the banner removes itself.
    Route<QWidget *(QWidget *parent, const QRect &frame, const QString &text, std::function<void()> confirmed)>
        makeLocationAlarmBanner{this, "a rung alarm's banner"};
    // The QR scanner, pushed on `from`'s stack after the camera question: our own team, track
    // and user links open their screens, any other text is shown and, when it is a web address,
    // offered to open.
    Route<void(platform::ViewController *from)> scanQRCode{this, "the QR code scanner"};
    // The QR card of a team over the key window; `teamQRCode`, when not null, is shown as it is
    // instead of the team link drawn here. `share` when the user taps "分享" (the card closes).
    // Returns the card while it is open.
    Route<QWidget *(const KorvaIMTeamInfoPtr &team, const QImage &teamQRCode, std::function<void()> share)>
        showTeamQRCode{this, "a team's QR card"};
    // The same for a user's card link.
    Route<QWidget *(const KorvaIMUserInfoPtr &user, std::function<void()> share)> showUserQRCode{
        this, "a user's QR card"};
    // The QR scanner (camera or a picked photo) pushed on `from`'s stack after the camera
    // question; the scanned text goes to `scanned` as read, and nothing is opened for it.
    Route<void(platform::ViewController *from, std::function<void(const QString &text)> scanned)> scanQRCodeText{
        this, "the QR code scanner for a text"};
};
