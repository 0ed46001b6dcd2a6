#pragma once

#include "Tracks/Screens/Edit/ChangeTrackViewController.h"
#include "Tracks/Screens/Edit/TrackInfoEditorViewController.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace platform {
class ViewController;
}

// The edits a stored track's detail screens open: its information editor, place marks,
// altitude correction, trimming and saving marks as interest points. One lives as a child of
// the detail container and tells it about a changed track through onTrackChanged.
class TrackDetailEditActions : public QObject,
                               public ChangeTrackViewControllerDelegate,
                               public TrackInfoEditorViewControllerDelegate
{
    Q_OBJECT
public:
    enum Action { AddMarks = 2, Altitude = 5, Trim = 8, SaveAsInterest = 10 };
    using TrackChanged = std::function<void(const KorvaTrackDataPtr &data)>;

    // The container's one instance, made on first use.
    static TrackDetailEditActions *forScreen(platform::ViewController *screen);

    TrackChanged onTrackChanged;

    void open(Action action, const KorvaTrackDataPtr &data);
    // The information editor of a stored track, pushed on from's stack.
    void editTrackInfo(platform::ViewController *from, const KorvaTrackDataPtr &data);

    void didSavedTrack(ChangeTrackViewController *screen, const KorvaTrackInfoPtr &info) override;
    void didSaveTrack(TrackInfoEditorViewController *editor, const KorvaTrackInfoPtr &info) override;

private:
    explicit TrackDetailEditActions(platform::ViewController *screen);
    void askHowToAddMarks(const KorvaTrackDataPtr &data);
    void reloadTrack(const KorvaTrackInfoPtr &info);

    QPointer<platform::ViewController> m_screen;
    KorvaTrackDataPtr m_trackData;
};
