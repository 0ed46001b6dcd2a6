#pragma once

class KorvaTrackData;

// Whether a track's mark points have attachments that are on the server but not on the
// device (asked before a track is exported with its files).
class TrackAttachmentCheck
{
public:
    static bool hasUndownloadFile(const KorvaTrackData &track);
};
