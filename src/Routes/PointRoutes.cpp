/*
 * Fills the interest point and track mark entries of AppRoutes, so that callers reach these
 * screens without knowing their classes. Most handlers take the same path: make the controller,
 * give it its data, then show it through a routes:: helper, either pushed onto the caller's stack
 * or presented. The marks page is the exception, as its handler returns the page and leaves
 * showing it to the caller. installPointRoutes binds the handlers, so it has to run before these
 * routes are used.
 */
#include "Routes/RouteGroups.h"

#include "Base/Navigation/AppRoutes.h"
#include "Points/Detail/CloudPointDetailViewController.h"
#include "Points/Detail/LocalPointDetailViewController.h"
#include "Points/Editor/PoiEditorViewController.h"
#include "Points/List/InterestPointChoiceViewController.h"
#include "Points/Marks/AddMarkPointToInterestPointViewController.h"
#include "Points/Marks/FileListViewController.h"
#include "Points/Marks/MarkPointEditorViewController.h"
#include "Points/Marks/MarkPointViewController.h"
#include "Routes/RouteSupport.h"

namespace {

void openLocalPointDetail(platform::ViewController *from, const InterestPointDataPtr &point)
{
    auto *detail = new LocalPointDetailViewController;
    detail->setPointData(point);
    routes::pushWithoutTabBar(from, detail);
}

// needInput: the detail offers to keep the point, which is not in the store yet.
void openReceivedPointDetail(platform::ViewController *from, const InterestPointDataPtr &point)
{
    auto *detail = new LocalPointDetailViewController;
    detail->setPointData(point);
    detail->setNeedInput(true);
    routes::pushWithoutTabBar(from, detail);
}

void openCloudPoint(platform::ViewController *from, qint64 serverId)
{
    // The root of a stack of its own; its back button dismisses it.
    auto *detail = new CloudPointDetailViewController;
    detail->setPointId(serverId);
    routes::present(from, detail);
}

void openPointEditor(platform::ViewController *from, const InterestPointDataPtr &point, const QString &title,
                     std::function<void(const InterestPointDataPtr &saved)> saved)
{
    auto *editor = new PoiEditorViewController;
    // A null title keeps the title the editor gives itself. The test is isNull, not isEmpty, so an
    // empty but non-null string still replaces it.
    if (!title.isNull())
        editor->setTitle(title);
    editor->setPointData(point);
    editor->setSavedBlock(std::move(saved));
    routes::pushWithoutTabBar(from, editor);
}

void choosePoints(platform::ViewController *from, const PointChoiceRequest &request,
                  std::function<void(const std::optional<InterestPointList> &points)> chosen)
{
    auto *chooser = new InterestPointChoiceViewController;
    chooser->setSelectionMode(request.multiple ? InterestPointChoiceViewController::Multiple
                                               : InterestPointChoiceViewController::Single);
    if (request.grouped)
        chooser->setStyle(platform::TableView::Style::Grouped);
    chooser->setDefaultSelectedIds(request.selectedIds);
    chooser->setPointSel(request.showOnMaps);
    // Without a callback neither block is set. With one, both modes report through the same
    // signature: a single pick arrives as a list of one point, and the result of a multiple choice
    // is passed on as it is, including an empty optional. Each block keeps its own copy of the
    // callback, because both outlive this call.
    if (chosen) {
        chooser->setDidSelectPointBlock([chosen](InterestPointChoiceViewController *, const InterestPointDataPtr &point) {
            chosen(InterestPointList{point});
        });
        chooser->setDidSelectPointsBlock(
            [chosen](InterestPointChoiceViewController *, const std::optional<InterestPointList> &points) { chosen(points); });
    }
    routes::present(from, chooser);
}

void openMarkBrowser(platform::ViewController *from, const MarkBrowserRequest &request)
{
    auto *browser = new FileListViewController;
    browser->setTrackData(request.track);
    browser->setCurrentIndex(quint64(request.index));
    browser->setDefaultPoint(request.defaultPoint);
    browser->setIsCloudTrack(request.cloud);
    routes::pushWithoutTabBar(from, browser);
}

void openMarkEditor(platform::ViewController *from, const KorvaTrackDataPtr &track, const TrackPointDataPtr &mark)
{
    auto *editor = new MarkPointEditorViewController;
    editor->setFlagStr(MarkPointEditorViewController::editFlag());
    // The mark can be edited without a known start point: a null track and a track whose
    // firstPoint() is empty both end up as nullopt here, and the editor is then left without a
    // first point.
    if (const auto first = track ? track->firstPoint() : std::nullopt)
        editor->setFirstPoint(first->coordinate());
    editor->setTrackData(track);
    editor->setPointInfo(mark);
    routes::push(from, editor);
}

void openSaveMarksAsPoints(platform::ViewController *from, const KorvaTrackDataPtr &track)
{
    // Saving only: deleting marks is for the track's own mark list.
    auto *screen = new AddMarkPointToInterestPointViewController(false);
    screen->setTrackData(track);
    routes::push(from, screen);
}

// The caller sees the page through its TrackMarksPage base and has to place it, since it is made
// here without a parent. mapChanged is handed on to the page and not called here.
TrackMarksPage *makeTrackMarksPage(bool cloud, std::function<void()> mapChanged)
{
    auto *page = new MarkPointViewController;
    page->setIsCloudInterface(cloud);
    page->setMapChanged(std::move(mapChanged));
    return page;
}

} // namespace

void installPointRoutes(AppRoutes &routes)
{
    routes.openLocalPointDetail.install(openLocalPointDetail);
    routes.openReceivedPointDetail.install(openReceivedPointDetail);
    routes.openCloudPoint.install(openCloudPoint);
    routes.openPointEditor.install(openPointEditor);
    routes.choosePoints.install(choosePoints);
    routes.openMarkBrowser.install(openMarkBrowser);
    routes.openMarkEditor.install(openMarkEditor);
    routes.openSaveMarksAsPoints.install(openSaveMarksAsPoints);
    routes.makeTrackMarksPage.install(makeTrackMarksPage);
}
