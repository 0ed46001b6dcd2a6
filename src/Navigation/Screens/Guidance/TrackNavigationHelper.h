#pragma once

#include "Navigation/Screens/Guidance/TrackNavigationSettingViewController.h"
#include "Platform/Device/Location.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace platform {
class ViewController;
}

class TrackNavigationHelperDelegate
{
public:
    virtual ~TrackNavigationHelperDelegate() = default;
    // Forwarded from the settings screen once navigation has started.
    virtual void makeShureStartNaviWithTrack(TrackNavigationSettingViewController *screen, const KorvaTrackInfoPtr &track) {}
    virtual bool answersStartedNavigation() const { return false; }
};

// Starts a navigation along one track from a track screen: a single-segment track opens the
// settings screen at once with the track's end as destination; a track of several segments
// first asks for a destination. The caller keeps the returned starter.
class TrackNavigationHelper : public TrackNavigationSettingViewControllerDelegate,
                              public std::enable_shared_from_this<TrackNavigationHelper>
{
public:
    // The destination screen for a multi-segment track: it is centred on the user's position,
    // sets only a destination and reports the chosen WGS-84 coordinate with the stack it lives
    // in; the report answers false once the starter is gone. Installed by that screen's owner;
    // without it such a track cannot be navigated here.
    using DestinationScreenFactory = std::function<platform::ViewController *(
        const platform::LocationCoordinate2D &centre,
        std::function<bool(platform::ViewController *destination, const platform::LocationCoordinate2D &chosen)> chosen)>;
    static DestinationScreenFactory &destinationScreenFactory();

    static std::shared_ptr<TrackNavigationHelper> showNaviSettingWithFatherViewController(platform::ViewController *father,
                                                                                         const KorvaTrackInfoPtr &track);

    platform::ViewController *fatherViewController() const { return m_fatherViewController; }
    KorvaTrackInfoPtr naviTrackInfo() const { return m_naviTrackInfo; }
    TrackNavigationHelperDelegate *delegate() const { return m_delegate; }
    void setDelegate(TrackNavigationHelperDelegate *delegate) { m_delegate = delegate; }

    void showNaviSetingVC();
    TrackNavigationSettingViewController *trackNavigationSettingViewController();
    // The destination screen reports a coordinate; the settings open on top of it. Answers NO
    // so that the destination screen stays beneath.
    bool didSelectCoordinate(platform::ViewController *destination, const platform::LocationCoordinate2D &coordinate);
    void makeShureStartNaviWithTrack(TrackNavigationSettingViewController *screen, const KorvaTrackInfoPtr &track) override;

private:
    QPointer<platform::ViewController> m_fatherViewController;
    KorvaTrackInfoPtr m_naviTrackInfo;
    TrackNavigationHelperDelegate *m_delegate = nullptr;
    // The screens hold the starter weakly: each delegate call checks it is still alive.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
