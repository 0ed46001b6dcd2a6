#pragma once

#include "Base/Navigation/Route.h"
#include "Platform/Device/Location.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class InterestPointData;
class KorvaTrackData;
class QWidget;
class TrackPointData;
using InterestPointDataPtr = std::shared_ptr<InterestPointData>;
using InterestPointList = QList<InterestPointDataPtr>;
using KorvaTrackDataPtr = std::shared_ptr<KorvaTrackData>;
using TrackPointDataPtr = std::shared_ptr<TrackPointData>;

namespace platform {
class ViewController;
struct MapRect;
}

// What the naming of a photo mark gets back: the stored mark, none (the screen closes), or a
// refusal worth another try (the screen stays with its name, photo and drawing, and says why).
struct PhotoMarkAnswer
{
    PhotoMarkAnswer(TrackPointDataPtr made = {}) : mark(std::move(made)) {}
    PhotoMarkAnswer(std::nullptr_t) {}
    static PhotoMarkAnswer refused(const QString &why)
    {
        PhotoMarkAnswer answer;
        answer.refusal = why;
        return answer;
    }

    TrackPointDataPtr mark;
    QString refusal;
};

// How the interest point chooser starts.
struct PointChoiceRequest
{
    // Several points checked and confirmed, instead of one point tapped.
    bool multiple = false;
    // The grouped table style.
    bool grouped = false;
    // Checked from the start (local ids); they are not held to the limit.
    QList<qint64> selectedIds;
    // Multiple mode: the most points that can be checked; a tap past it says so and checks
    // nothing. None: no limit.
    std::optional<qint64> limit;
    // Local ids of points listed but never checked.
    QList<qint64> excludedIds;
    // Confirming also shows the checked points on every map, and hides those of `selectedIds`
    // that were unchecked.
    bool showOnMaps = false;
};

// The mark photo browser: a track's marks from one of them on.
struct MarkBrowserRequest
{
    KorvaTrackDataPtr track;
    qint64 index = 0;
    TrackPointDataPtr defaultPoint;
    bool cloud = false;
};

// A track's mark list, shown as a page of a track detail.
class TrackMarksPage
{
public:
    virtual ~TrackMarksPage() = default;
    virtual platform::ViewController *pageViewController() = 0;
    virtual void setTrackData(const KorvaTrackDataPtr &data) = 0;
};

// The panel under a map that shows one marked location: its coordinate, distance, altitude
// and address, with "go here" and "keep as an interest point".
class LocationBottomPanel
{
public:
    static constexpr int kHeight = 135;

    virtual ~LocationBottomPanel() = default;
    // The panel itself, a child of its host's view.
    virtual QWidget *panelWidget() = 0;
    virtual void setTargetPoint(const platform::Location &target) = 0;
};

// The routes to the interest point and mark screens. `from` is the screen the user is on: a
// route pushes onto its stack (or presents over it); null means the top-most screen.
class PointsRoutes : public RouteGroup
{
public:
    static PointsRoutes &shared();
    // Installs these routes into the screens; start-up does it, and screen tests that follow them.
    static void install();

    // Pushed, without the tab bar.
    Route<void(platform::ViewController *from, const InterestPointDataPtr &point)> openLocalPointDetail{this, "a stored interest point"};
    // A point received in a chat, pushed like a stored one, offering to take it over.
    Route<void(platform::ViewController *from, const InterestPointDataPtr &point)> openReceivedPointDetail{
        this, "a received interest point"};
    // Presented, the root of a stack of its own that its back button dismisses.
    Route<void(platform::ViewController *from, qint64 serverId)> openCloudPoint{this, "a cloud interest point"};
    // A point another user shared (the attachment of a post the user has not stored), shown at
    // once and refreshed from the server, pushed without the tab bar; its "同步" keeps a copy
    // among the user's own points.
    Route<void(platform::ViewController *from, const InterestPointDataPtr &point)> openOtherUsersCloudPoint{
        this, "another user's cloud interest point"};
    // The point editor for a new point, pushed; a null `title` keeps the editor's own. `saved`
    // once it is stored; the editor stays until the caller pops it.
    Route<void(platform::ViewController *from, const InterestPointDataPtr &point, const QString &title,
               std::function<void(const InterestPointDataPtr &saved)> saved)>
        openPointEditor{this, "the interest point editor"};
    // The user's local interest points to choose from, presented in a stack of its own. `chosen`
    // in single mode with the point tapped, once the chooser has gone; in multiple mode on
    // confirming, before it goes, with the checked points, or nullopt when none is checked
    // (allowed only with `selectedIds`). Cancelling calls nothing.
    Route<void(platform::ViewController *from, const PointChoiceRequest &request,
               std::function<void(const std::optional<InterestPointList> &points)> chosen)>
        choosePoints{this, "the interest point chooser"};
    Route<void(platform::ViewController *from, const MarkBrowserRequest &request)> openMarkBrowser{this, "the mark photo browser"};
    Route<void(platform::ViewController *from, const KorvaTrackDataPtr &track, const TrackPointDataPtr &mark)> openMarkEditor{
        this, "the mark editor"};
    Route<void(platform::ViewController *from, const KorvaTrackDataPtr &track)> openSaveMarksAsPoints{this, "saving marks as points"};
    // Made for the host to adopt; `mapChanged` after photos were imported as marks.
    Route<TrackMarksPage *(bool cloud, std::function<void()> mapChanged)> makeTrackMarksPage{this, "a track's mark list"};
    // A new interest point picked on a map that opens on `centre` (WGS-84) over `visible`,
    // presented in a stack of its own.
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &centre, const platform::MapRect &visible)>
        openNewPointPicker{this, "a new interest point on the map"};
    // The marked location's panel at the bottom of `host`'s view, across its width.
    Route<LocationBottomPanel *(platform::ViewController *host)> makeLocationBottomPanel{this, "the marked location's panel"};
    // The marks the small alert of the recording panel offers.
    enum class MarkKind { Text, Voice, Video };
    // That alert, shown; `chosen` with the kind tapped. Returns the alert while it is open.
    Route<QWidget *(std::function<void(MarkKind kind)> chosen)> showMarkKindAlert{this, "the mark kind alert"};
    // The screen that names a photo mark, over `photo`: pushed onto `camera`'s stack when it
    // has one, else presented above the top-most screen over `from`. `make` stores the mark
    // from the name and the drawn-on picture (none without drawing) and answers with it, none,
    // or a refusal that keeps the screen; `shown` with the stored mark as the screen closes;
    // `cancelled` when it was left without.
    Route<void(platform::ViewController *from, platform::ViewController *camera, const QImage &photo,
               std::function<PhotoMarkAnswer(const QString &name, const std::optional<QImage> &edited)> make,
               std::function<void(const TrackPointDataPtr &mark)> shown, std::function<void()> cancelled)>
        openPhotoMarkNaming{this, "naming a photo mark"};
    Route<void(platform::ViewController *from, const QString &title)> openMyInterestPoints{this, "my interest points"};
};
