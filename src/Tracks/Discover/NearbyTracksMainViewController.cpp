/*
 * Shows two lists of nearby tracks, hot ones and nearest ones, as pages of one switching screen
 * with a single type filter for both. The chosen type is kept in m_trackType and handed only to
 * the page on display, so it is passed on again after each page switch. The selector is built on
 * the first button tap, then kept and reused, and reports its choice back through the delegate
 * call.
 */
#include "Tracks/Discover/NearbyTracksMainViewController.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Tracks/Discover/HotNearbyTracksViewController.h"
#include "Tracks/Discover/NearestTracksViewController.h"
#include "Tracks/Model/KorvaTrackInfo.h"

NearbyTracksMainViewController::NearbyTracksMainViewController(QObject *parent)
    : KorvaSwitchingViewController(parent)
{
}

NearbyTracksMainViewController::~NearbyTracksMainViewController()
{
    // The selector may outlive this screen when a parent widget holds it, so its delegate is
    // cleared before anything else. Without a parent nobody else would delete it, so that is done
    // here.
    if (m_trackTypeSelectorView) {
        m_trackTypeSelectorView->setDelegate(nullptr);
        if (!m_trackTypeSelectorView->parentWidget())
            delete m_trackTypeSelectorView.data();
    }
}

// Built on first use and then kept, so asking again returns the same page with its state.
HotNearbyTracksViewController *NearbyTracksMainViewController::hotNearbyTracksVC()
{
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

// The order matters: giveShownPageTheType() takes page 0 for the hot list and any other page for
// the nearest list.
QList<platform::ViewController *> NearbyTracksMainViewController::switchViewControllers()
{
    return {hotNearbyTracksVC(), nearestTracksVC()};
}

void NearbyTracksMainViewController::viewDidLoad()
{
    KorvaSwitchingViewController::viewDidLoad();
    navigationItem()->setTitle(KRLocalizedString(QStringLiteral("周边轨迹")));
    QPointer<NearbyTracksMainViewController> self(this);
    m_typeButton = new platform::BarButtonItem(KRLocalizedString(QStringLiteral("全部")), platform::BarButtonItem::Style::Plain,
                                               [self](platform::BarButtonItem *) {
                                                   if (self)
                                                       self->typeButtonTapped();
                                               },
                                               this);
    navigationItem()->setRightBarButtonItem(m_typeButton);
}

// The page now shown may still hold an older type, because a choice reaches only the page visible
// at that time.
void NearbyTracksMainViewController::segmentedControlChangedValue(SegmentedTabControl *control)
{
    KorvaSwitchingViewController::segmentedControlChangedValue(control);
    giveShownPageTheType();
}

void NearbyTracksMainViewController::giveShownPageTheType()
{
    if (currentPage() == 0)
        hotNearbyTracksVC()->setTrackType(m_trackType);
    else
        nearestTracksVC()->setTrackType(m_trackType);
}

void NearbyTracksMainViewController::typeButtonTapped()
{
    if (!m_trackTypeSelectorView) {
        m_trackTypeSelectorView = TrackTypeSelectorView::createViewFromNib();
        m_trackTypeSelectorView->setDelegate(this);
        m_trackTypeSelectorView->setSelectedTrackType(m_trackType);
    }
    // Both conditions are needed: a selector that has a parent but is hidden counts as closed and
    // is shown again.
    if (m_trackTypeSelectorView->parentWidget() && m_trackTypeSelectorView->isVisible())
        m_trackTypeSelectorView->close();
    else
        m_trackTypeSelectorView->showInView(view());
}

void NearbyTracksMainViewController::trackTypeSelectorViewDidSelectTrackType(TrackTypeSelectorView *selector, qint8 trackType)
{
    selector->close();
    // Stored before giveShownPageTheType(), which reads the member and not the argument.
    m_trackType = trackType;
    giveShownPageTheType();
    if (m_typeButton)
        m_typeButton->setTitle(trackType == 0 ? KRLocalizedString(QStringLiteral("全部")) : KorvaTrackInfo::nameOfTrackType(trackType));
}
