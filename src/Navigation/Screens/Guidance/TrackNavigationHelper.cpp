/*
 * Leads from a track to its navigation settings screen, with a detour for tracks of several
 * segments. Those first raise a question, then open a destination screen made by an installed
 * factory, and the chosen coordinate is passed to a settings screen pushed on top. Screens and
 * callbacks reach the helper through weak pointers, so the caller must hold the returned shared
 * pointer for as long as the flow should work. When the settings screen reports a start, the
 * helper's delegate takes over if it answers; otherwise the stack goes back to its root.
 */
#include "Navigation/Screens/Guidance/TrackNavigationHelper.h"

#include "Base/Navigation/AppNavigation.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Navigation/Screens/Guidance/GuidanceSupport.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"

namespace {

// Stands in for the starter inside a screen: answers only while the starter lives.
class WeakSettingDelegate : public QObject, public TrackNavigationSettingViewControllerDelegate
{
public:
    // The parent is the settings screen, so this object is destroyed together with the screen that
    // points to it.
    WeakSettingDelegate(std::weak_ptr<TrackNavigationHelper> helper, QObject *parent) : QObject(parent), m_helper(std::move(helper)) {}
    void makeShureStartNaviWithTrack(TrackNavigationSettingViewController *screen, const KorvaTrackInfoPtr &track) override
    {
        // The locked pointer also keeps the helper alive for the length of the call. If the helper
        // is gone, the stack is popped just as the helper does when it has no answering delegate.
        if (const auto helper = m_helper.lock())
            helper->makeShureStartNaviWithTrack(screen, track);
        else if (screen && screen->navigationController())
            screen->navigationController()->popToRootViewController(false);
    }

private:
    std::weak_ptr<TrackNavigationHelper> m_helper;
};

} // namespace

TrackNavigationHelper::DestinationScreenFactory &TrackNavigationHelper::destinationScreenFactory()
{
    // Empty until someone assigns through the returned reference; showNaviSetingVC tests for that
    // before calling it.
    static DestinationScreenFactory factory;
    return factory;
}

std::shared_ptr<TrackNavigationHelper> TrackNavigationHelper::showNaviSettingWithFatherViewController(platform::ViewController *father,
                                                                                                     const KorvaTrackInfoPtr &track)
{
    // Must be owned by a shared_ptr before anything is shown, because weak_from_this gives an
    // empty pointer otherwise. The father and the track are set first, since showNaviSetingVC
    // returns at once if either is missing.
    auto helper = std::make_shared<TrackNavigationHelper>();
    helper->m_fatherViewController = father;
    helper->m_naviTrackInfo = track;
    helper->showNaviSetingVC();
    return helper;
}

// Returns a new screen without a parent on each call; the caller must show it or delete it.
TrackNavigationSettingViewController *TrackNavigationHelper::trackNavigationSettingViewController()
{
    auto *settings = new TrackNavigationSettingViewController;
    settings->setTrackInfo(m_naviTrackInfo);
    settings->setDelegate(new WeakSettingDelegate(weak_from_this(), settings));
    return settings;
}

void TrackNavigationHelper::showNaviSetingVC()
{
    platform::ViewController *father = m_fatherViewController;
    if (!father || !m_naviTrackInfo)
        return;
    const TrackSegmentListPtr segments = m_naviTrackInfo->trackSegments();
    // A missing list, no segments or one segment all go straight to the settings. No target is set
    // on that path, so the settings screen falls back to the track's end point.
    if (!segments || segments->size() < 2) {
        if (father->navigationController())
            father->navigationController()->pushViewController(trackNavigationSettingViewController(), true);
        else if (AppNavigation *navigation = AppNavigation::current())
            navigation->showViewController(trackNavigationSettingViewController());
        return;
    }
    // The question can stay open longer than the helper lives, so the callback holds it weakly and
    // does nothing once it is gone.
    std::weak_ptr<TrackNavigationHelper> weak = weak_from_this();
    UIAlertViewUtility::showYesOrNoWithMsg(
        KRLocalizedString(QStringLiteral("该轨迹为多段轨迹，导航前，您需要先设定目的地！确定去设定？")), [weak](int index) {
            // Only answer index 1 goes on; any other index leaves everything as it was.
            const auto self = weak.lock();
            if (!self || index != 1)
                return;
            // Read again when the answer arrives, because the father screen may have closed or
            // left its stack in the meantime.
            platform::ViewController *host = self->m_fatherViewController;
            if (!host || !host->navigationController())
                return;
            const DestinationScreenFactory &factory = destinationScreenFactory();
            if (!factory) {
                ViewProgress::showMessage(host->view(), KRLocalizedString(QStringLiteral("该轨迹为多段轨迹，导航前，您需要先设定目的地！")));
                return;
            }
            // Without a position fix the destination screen is given (0, 0) as its centre.
            const std::optional<platform::Location> here = guidance::userLocation();
            platform::ViewController *destination = factory(
                here ? here->coordinate() : platform::LocationCoordinate2D{0, 0},
                [weak](platform::ViewController *screen, const platform::LocationCoordinate2D &chosen) {
                    // The answer tells whether the helper still exists; the result of
                    // didSelectCoordinate is not passed on.
                    const auto helper = weak.lock();
                    if (helper)
                        helper->didSelectCoordinate(screen, chosen);
                    return helper != nullptr;
                });
            if (destination)
                host->navigationController()->pushViewController(destination, true);
        });
}

bool TrackNavigationHelper::didSelectCoordinate(platform::ViewController *destination, const platform::LocationCoordinate2D &coordinate)
{
    // Each chosen point gets a fresh settings screen, so going back and picking again carries
    // nothing over from the earlier one.
    TrackNavigationSettingViewController *settings = trackNavigationSettingViewController();
    settings->setTargetGpsCoord(coordinate);
    if (destination && destination->navigationController())
        destination->navigationController()->pushViewController(settings, true);
    else
        delete settings;
    return false;
}

void TrackNavigationHelper::makeShureStartNaviWithTrack(TrackNavigationSettingViewController *screen, const KorvaTrackInfoPtr &track)
{
    // The delegate is read when navigation starts, so setting it after the settings screen was
    // opened still works. A delegate that answers must close the screens itself, as nothing is
    // popped in that case.
    if (m_delegate && m_delegate->answersStartedNavigation()) {
        m_delegate->makeShureStartNaviWithTrack(screen, track);
        return;
    }
    if (screen && screen->navigationController())
        screen->navigationController()->popToRootViewController(false);
}
