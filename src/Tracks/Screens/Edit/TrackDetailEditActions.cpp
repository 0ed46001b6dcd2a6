/*
 * Opens the editing screens for a track and reports changes through onTrackChanged. Each edit has
 * its own way back: added marks through the helper's action, trimming through didSavedTrack, and
 * the information editor through didSaveTrack. m_trackData remembers the track last passed to open
 * or editTrackInfo, and didSaveTrack relies on it. Trimming instead reads the track from the store
 * again.
 */
#include "Tracks/Screens/Edit/TrackDetailEditActions.h"

#include "Controls/Screens/NavigationBarConfit.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Points/PointsRoutes.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"
#include "Tracks/Screens/Edit/AltitudeCorrectViewController.h"
#include "Tracks/Screens/Edit/TrackAddPlaceMarkHelper.h"
#include "Tracks/Services/Store/TrackDataManager.h"

namespace {

using platform::keytext::text;

} // namespace

// As a child of the screen it is deleted along with it, so callers need not free it.
TrackDetailEditActions::TrackDetailEditActions(platform::ViewController *screen) : QObject(screen), m_screen(screen) {}

TrackDetailEditActions *TrackDetailEditActions::forScreen(platform::ViewController *screen)
{
    if (!screen)
        return nullptr;
    // Looks at direct children only, so an instance belonging to a screen nested inside this one
    // is not taken by mistake.
    if (auto *existing = screen->findChild<TrackDetailEditActions *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new TrackDetailEditActions(screen);
}

void TrackDetailEditActions::open(Action action, const KorvaTrackDataPtr &data)
{
    if (!m_screen || !data)
        return;
    m_trackData = data;
    // May be null when the screen is on no stack. Adding marks and trimming present their screens,
    // so they open without it.
    platform::NavigationController *navigation = m_screen->navigationController();
    switch (action) {
    case AddMarks:
        askHowToAddMarks(data);
        break;
    case Altitude: {
        auto *screen = new AltitudeCorrectViewController;
        screen->setTrackData(data);
        if (navigation)
            navigation->pushViewController(screen, true);
        break;
    }
    case Trim: {
        auto *screen = new ChangeTrackViewController;
        screen->setTrackData(data);
        screen->setDelegate(this);
        // Wrapped in a navigation controller of its own, which didSavedTrack later uses to dismiss
        // it.
        m_screen->presentViewController(NavigationBarConfit::initWithRootViewController(screen, true), true);
        break;
    }
    case SaveAsInterest:
        if (navigation)
            PointsRoutes::shared().openSaveMarksAsPoints(m_screen, data);
        break;
    }
}

void TrackDetailEditActions::askHowToAddMarks(const KorvaTrackDataPtr &data)
{
    auto *sheet = new platform::AlertController(QString(), QString(), platform::AlertController::Style::ActionSheet);
    QPointer<TrackDetailEditActions> self(this);
    // Runs when an entry is tapped, not when the sheet opens. By then this object or the screen
    // may be gone; it then returns null and the tap does nothing.
    auto helper = [self, data]() -> TrackAddPlaceMarkHelper * {
        if (!self || !self->m_screen)
            return nullptr;
        // One helper per track screen, made the first time it is needed.
        auto *found = self->findChild<TrackAddPlaceMarkHelper *>();
        // Compares the data objects, not their contents. A track reloaded after trimming is a
        // different object and gets a new helper, so marks are not added to the old copy.
        if (found && found->trackData() == data)
            return found;
        // Deleting null is harmless, so the first use needs no check of its own.
        delete found;
        QPointer<TrackDetailEditActions> owner(self);
        // The helper becomes a child of this object, which is how the next tap finds it again.
        return new TrackAddPlaceMarkHelper(self->m_screen, data,
                                           [owner, data] {
                                               // The handler is looked up when the marks have been
                                               // saved, so one set or replaced after the helper was
                                               // made is still the one called.
                                               if (owner && owner->onTrackChanged)
                                                   owner->onTrackChanged(data);
                                           },
                                           self);
    };
    sheet->addAction({text("导入图片"), platform::AlertAction::Style::Default, [helper](const platform::AlertAction &) {
                          if (TrackAddPlaceMarkHelper *h = helper())
                              h->trackAddPicPlaceMarkPoint();
                      }});
    sheet->addAction({text("添加文字标注点"), platform::AlertAction::Style::Default, [helper](const platform::AlertAction &) {
                          if (TrackAddPlaceMarkHelper *h = helper())
                              h->trackAddTextPlaceMarkPoint();
                      }});
    sheet->addAction({text("导入兴趣点为标注点"), platform::AlertAction::Style::Default, [helper](const platform::AlertAction &) {
                          if (TrackAddPlaceMarkHelper *h = helper())
                              h->trackAddInterestPointAsPlaceMarkPoint();
                      }});
    sheet->addAction({text("取消"), platform::AlertAction::Style::Cancel, nullptr});
    m_screen->presentViewController(sheet, true);
}

void TrackDetailEditActions::editTrackInfo(platform::ViewController *from, const KorvaTrackDataPtr &data)
{
    if (!from || !from->navigationController() || !data)
        return;
    // Kept for didSaveTrack, which hands this same object on once the editor has saved.
    m_trackData = data;
    auto *editor = new TrackInfoEditorViewController;
    editor->setTrackData(data);
    editor->setEditingTrack(true);
    editor->setDelegate(this);
    from->navigationController()->pushViewController(editor, true);
}

void TrackDetailEditActions::reloadTrack(const KorvaTrackInfoPtr &info)
{
    const std::shared_ptr<TrackDataManager> store = TrackDataManager::manager();
    // Without a store, an info or a stored track there is nothing to pass on, and the handler is
    // not called.
    const KorvaTrackDataPtr data = store && info ? store->trackDataForTrack(info) : nullptr;
    if (data && onTrackChanged)
        onTrackChanged(data);
}

void TrackDetailEditActions::didSavedTrack(ChangeTrackViewController *screen, const KorvaTrackInfoPtr &info)
{
    // The container gets the reloaded track before the notification goes out, so it is already up
    // to date when other observers react. The notification is posted even if the reload found
    // nothing.
    reloadTrack(info);
    platform::NotificationCenter::defaultCenter().post(TrackDataHasBeenChangeNote{info});
    if (screen && screen->navigationController())
        screen->navigationController()->dismissViewController(true);
}

void TrackDetailEditActions::didSaveTrack(TrackInfoEditorViewController *, const KorvaTrackInfoPtr &info)
{
    // Hands on the object the editor was given, without reading the store again. This differs from
    // trimming, where the track is fetched anew.
    if (m_trackData && onTrackChanged)
        onTrackChanged(m_trackData);
    Q_UNUSED(info);
}
