#pragma once

#include "Tracks/Screens/List/TrackChoiceViewController.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QObject>
#include <QPointer>

namespace platform {
class ViewController;
}

// Merges the track whose detail is open with one the user picks: end to start into one line
// (two single-segment tracks, on the connected merge screen) or data only. A new track is
// stored; both sources stay as they are.
class TrackMergeHelper : public QObject, public TrackChoiceViewControllerDelegate
{
    Q_OBJECT
public:
    TrackMergeHelper(platform::ViewController *viewController, const KorvaTrackDataPtr &trackData, QObject *parent = nullptr);

    void mergeTrack();
    void didSelectTrack(TrackChoiceViewController *screen, const KorvaTrackInfoPtr &track) override;
    void connectWithTrack(const KorvaTrackInfoPtr &track);
    // True when the merged track was stored. At once; from the sheet the merge runs as a task
    // in the detail's progress view.
    bool mergeOtherTrack(const KorvaTrackDataPtr &other);
    void mergeInTask(const KorvaTrackDataPtr &other);
    void gotoTrackListVCWithNewTrackId(const QString &storeId, const QString &message);

    KorvaTrackDataPtr trackData() const { return m_trackData; }

private:
    // The data-only merge, stored next to the track; null when nothing was stored. Any thread.
    static KorvaTrackDataPtr storeMerged(const KorvaTrackDataPtr &track, const KorvaTrackDataPtr &other);
    bool mergeEnded(const KorvaTrackDataPtr &merged);

    QPointer<platform::ViewController> m_trackViewCTr;
    KorvaTrackDataPtr m_trackData;
};
