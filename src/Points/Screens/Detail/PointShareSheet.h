#pragma once

#include "Points/Services/Model/InterestPointData.h"

#include <memory>

class ShareData;

namespace platform {
class ViewController;
}

// The share of a backed-up point ("分享兴趣点"): its web page with the share text and the
// point's picture, through the share screen with SMS offered.
class PointShareSheet
{
public:
    static void present(platform::ViewController *screen, const InterestPointDataPtr &point);
    // The content the share screen sends.
    static std::shared_ptr<ShareData> shareData(const InterestPointDataPtr &point);
};
