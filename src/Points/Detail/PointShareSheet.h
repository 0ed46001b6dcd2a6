#pragma once

#include "Points/Model/InterestPointData.h"

namespace platform {
class ViewController;
}

// The share sheet of a backed-up point ("分享兴趣点"): its web page link with the share text,
// copied for any application to paste.
class PointShareSheet
{
public:
    static void present(platform::ViewController *screen, const InterestPointDataPtr &point);
    // What the sheet copies: the share text, then the link on its own line.
    static QString sharedText(const InterestPointData &point);
};
