/*
 * Joins the two lists of nearby tracks under one switch and keeps a single track type for both.
 * The type is stored here and passed only to the page on show, when the filter changes or the
 * switch moves. A hidden page thus runs no search for a new type until the user turns to it.
 */
#include "Tracks/Screens/Discover/NearbyTracksMainViewController.h"

#include "Platform/Foundation/Localization.h"
#include "Tracks/Screens/Discover/HotNearbyTracksViewController.h"
#include "Tracks/Screens/Discover/NearestTracksViewController.h"

NearbyTracksMainViewController::NearbyTracksMainViewController(QObject *parent)
    : KorvaSwitchingViewController(parent)
{
}

NearbyTracksMainViewController::~NearbyTracksMainViewController() = default;

HotNearbyTracksViewController *NearbyTracksMainViewController::hotNearbyTracksVC()
{
    // Built at the first request and then reused, so the page keeps its rows while the other one
    // is showing.
    if (!m_hotNearbyTracksVC) {
        m_hotNearbyTracksVC = new HotNearbyTracksViewController(this);
        m_hotNearbyTracksVC->setTitle(KRLocalizedString(QStringLiteral("周边热门")));
    }
    return m_hotNearbyTracksVC;
}

NearestTracksViewController *NearbyTracksMainViewController::nearestTracksVC()
{
    if (!m_nearestTracksVC) {
        m_nearestTracksVC = new NearestTracksViewController(this);
        m_nearestTracksVC->setTitle(KRLocalizedString(QStringLiteral("离我最近")));
    }
    return m_nearestTracksVC;
}

QList<platform::ViewController *> NearbyTracksMainViewController::switchViewControllers()
{
    // The order is fixed: giveShownPageTheType takes page 0 for the hot list.
    return {hotNearbyTracksVC(), nearestTracksVC()};
}

void NearbyTracksMainViewController::viewDidLoad()
{
    KorvaSwitchingViewController::viewDidLoad();
    navigationItem()->setTitle(KRLocalizedString(QStringLiteral("周边轨迹")));
    m_typeFilter.makeButton(this, [this] { typeButtonTapped(); });
    navigationItem()->setRightBarButtonItem(m_typeFilter.button());
}

void NearbyTracksMainViewController::segmentedControlChangedValue(SegmentedTabControl *control)
{
    // The base class handles the switch first, since the next call reads currentPage().
    KorvaSwitchingViewController::segmentedControlChangedValue(control);
    giveShownPageTheType();
}

void NearbyTracksMainViewController::giveShownPageTheType()
{
    // A page ignores a type it already has, so moving back and forth causes no new search.
    if (currentPage() == 0)
        hotNearbyTracksVC()->setTrackType(m_trackType);
    else
        nearestTracksVC()->setTrackType(m_trackType);
}

void NearbyTracksMainViewController::typeButtonTapped()
{
    m_typeFilter.toggleSelector(this, m_trackType, view());
}

void NearbyTracksMainViewController::trackTypeSelectorViewDidSelectTrackType(TrackTypeSelectorView *selector, qint8 trackType)
{
    selector->close();
    // Stored before the next call, which reads it.
    m_trackType = trackType;
    giveShownPageTheType();
    m_typeFilter.showTrackType(trackType);
}
