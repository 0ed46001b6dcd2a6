/*
 * Declares a two-page screen that holds the chosen track type itself and passes it on to the page
 * being shown.
 */
#pragma once

#include "Controls/Containers/KorvaSwitchingViewController.h"
#include "Tracks/Screens/Discover/TrackTypeFilter.h"

#include <QPointer>

class HotNearbyTracksViewController;
class NearestTracksViewController;
namespace platform { class BarButtonItem; }

// "周边轨迹": popular tracks nearby and the tracks nearest to the user on two pages, with one
// track type filter in the bar that both pages follow.
class NearbyTracksMainViewController : public KorvaSwitchingViewController, public TrackTypeSelectorViewDelegate
{
    Q_OBJECT
public:
    explicit NearbyTracksMainViewController(QObject *parent = nullptr);
    ~NearbyTracksMainViewController() override;

    qint8 trackType() const { return m_trackType; }
    // Creates the page on first use, as does nearestTracksVC(), so a call can come before the view
    // is loaded.
    HotNearbyTracksViewController *hotNearbyTracksVC();
    NearestTracksViewController *nearestTracksVC();
    TrackTypeSelectorView *trackTypeSelectorView() const { return m_typeFilter.selectorView(); }
    platform::BarButtonItem *typeButton() const { return m_typeFilter.button(); }

    QList<platform::ViewController *> switchViewControllers() override;
    // The bar keeps this screen's own title and type button, whichever page is showing.
    bool useChildNavigationItem() const override { return false; }
    void segmentedControlChangedValue(SegmentedTabControl *control) override;
    void typeButtonTapped();
    void trackTypeSelectorViewDidSelectTrackType(TrackTypeSelectorView *view, qint8 trackType) override;

protected:
    void viewDidLoad() override;

private:
    // To be called after the type or the shown page has changed.
    void giveShownPageTheType();

    // The hidden page may still hold an older type until it is shown.
    qint8 m_trackType = 0;
    // The pages are QObject children of this screen; these pointers do not own them.
    QPointer<HotNearbyTracksViewController> m_hotNearbyTracksVC;
    QPointer<NearestTracksViewController> m_nearestTracksVC;
    TrackTypeFilter m_typeFilter;
};
