#pragma once

#include "Tracks/Services/Cloud/TrackAssistObject.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

// A post of a new track whose answer never came (a dropped connection, an ended process) may
// still have made the track on the server. Such posts are remembered across launches with the
// time of the first, and before the track is posted again it is looked for on every page of the
// user's cloud tracks back to that time, so the server does not keep it twice.
class UploadedTrackLookup : public QObject, public TrackAssistObjectDelegate
{
    Q_OBJECT
public:
    // Found: the server id of the earlier post. Absent: the server has no such track.
    // Unknown: the list could not be had, so posting now might make a second copy.
    struct Answer {
        std::optional<qint64> trackId;
        bool known = false;
    };
    using Completion = std::function<void(const Answer &)>;

    // Called just before a track without a server id is posted, and once its answer is read.
    // False when the post could not be recorded: it must not go then, for a lost answer and a
    // restart would post the track a second time without looking for the first.
    [[nodiscard]] static bool postSent(const KorvaTrackInfoPtr &info);
    static void postAnswered(const KorvaTrackInfoPtr &info);
    static bool mayHaveArrived(const KorvaTrackInfoPtr &info);

    // Answers at once (known, nothing found) when no earlier post is pending; otherwise reads
    // the user's tracks newest first. The answer comes on the main thread.
    static void find(const KorvaTrackInfoPtr &info, Completion completion);

    // Whether a summary of the user's cloud list is the local track: its start time and length.
    static bool isSameTrack(const KorvaTrackInfo &local, const KorvaTrackInfo &cloud);

    void getMyCloudTracks(TrackAssistObject &, const std::optional<CloudTrackList> &tracks,
                          const NetworkAssistResponse &response) override;

private:
    UploadedTrackLookup(const KorvaTrackInfoPtr &info, Completion completion);
    void requestPage();
    void answer(const Answer &answer);

    KorvaTrackInfoPtr m_info;
    qint64 m_sinceMs = 0; // pages reaching back before this end the search
    qint16 m_page = 0;
    Completion m_completion;
    std::unique_ptr<TrackAssistObject> m_assist;
};
