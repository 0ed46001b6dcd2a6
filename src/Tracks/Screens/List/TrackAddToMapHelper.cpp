/*
 * Toggles one track on the main map and tells the user the outcome. addTrackToMap() decides by the
 * track's load status: a loaded track is removed, a further one is refused at the limit, otherwise
 * it is loaded and an alert offers jumpToMap(). Page and helper are both held through guarded
 * pointers, because the alert may be answered after either has gone.
 */
#include "Tracks/Screens/List/TrackAddToMapHelper.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Map/Kit/ToolItems/CommonTrackSettingItem.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Tracks/Logic/List/LocalTrackStoreActions.h"
#include "Tracks/Kit/List/TrackListLinks.h"
#include "Tracks/Services/List/TrackListText.h"

TrackAddToMapHelper::TrackAddToMapHelper(platform::ViewController *page, const KorvaTrackDataPtr &trackData, QObject *parent)
    : QObject(parent ? parent : page)
    , m_trackData(trackData)
    , m_trackViewCTr(page)
{
}

void TrackAddToMapHelper::addTrackToMap()
{
    const KorvaTrackInfoPtr track = m_trackData ? m_trackData->trackInfo() : nullptr;
    if (!track)
        return;
    if (track->trackLoadOnMapStatus() == quint64(TrackMapState::Shown)
        || track->trackLoadOnMapStatus() == quint64(TrackMapState::Hidden)) {
        // Removal is tested before the limit, so a loaded track can still be taken off when the
        // map is full.
        removeTrackFromMap();
    } else if (LocalTrackStoreActions::countOfTracksShownOnMap() >= LocalTrackStoreActions::kMaxTracksOnMap) {
        if (m_trackViewCTr)
            ViewProgress::showMessage(m_trackViewCTr->view(), trackListText(QStringLiteral("最多可以选择%d条轨迹"),
                                                                            {QString::number(LocalTrackStoreActions::kMaxTracksOnMap)}));
    } else if (LocalTrackStoreActions::addTracksToMap({track}, true) == LocalTrackStoreActions::LoadResult::Done) {
        auto *alert = new QXAlertView(KRLocalizedString(QStringLiteral("轨迹加载")),
                                      trackListText(QStringLiteral("成功加载%d条轨迹到地图上。立即跳转到地图主界面去查看所加载的轨迹？"),
                                                    {QStringLiteral("1")}),
                                      KRLocalizedString(QStringLiteral("取消")), KRLocalizedString(QStringLiteral("确定")));
        QPointer<TrackAddToMapHelper> self(this);
        // Only a load that returns Done reaches this alert; other results show nothing here.
        alert->setOtherButtonAction([self](AlertView *) {
            if (self)
                self->jumpToMap();
        });
        alert->show();
    }
    // Posted after each of the branches, even when the limit refused the track; only a missing
    // track returns before it.
    platform::NotificationCenter::defaultCenter().post(kUpdateMainTrackUploadSettingItem);
}

void TrackAddToMapHelper::removeTrackFromMap()
{
    if (m_trackData && m_trackData->trackInfo())
        LocalTrackStoreActions::addTracksToMap({m_trackData->trackInfo()}, false);
}

void TrackAddToMapHelper::jumpToMap()
{
    // Taken before the page closes: closing may destroy the page and this helper with it, and the
    // last call uses nothing but this local copy.
    const KorvaTrackInfoPtr track = m_trackData ? m_trackData->trackInfo() : nullptr;
    if (platform::ViewController *page = m_trackViewCTr) {
        if (page->presentingViewController())
            page->dismissViewController(false);
        if (platform::NavigationController *navigation = page->navigationController())
            navigation->popToRootViewController(false);
    }
    // Runs even when the page is already gone; without a track the map gets an empty list.
    TrackListLinks::showTracksOnMainMap(track ? QList<KorvaTrackInfoPtr>{track} : QList<KorvaTrackInfoPtr>{}, 0.2);
}
