/*
 * Turns a point into the content of a share and opens the share screen with it. Only a point with
 * a non-zero upload id gets that far, since the share carries the point's web page.
 */
#include "Points/Screens/Detail/PointShareSheet.h"

#include "Controls/Icons/Icons.h"
#include "Platform/Foundation/Localization.h"
#include "Points/Logic/Detail/PointDetailTexts.h"
#include "Share/ShareRoutes.h"
#include "Share/Services/ShareData/ShareData.h"

// Never returns null: a null point gives a ShareData with nothing filled in. The picture is chosen
// by type, so type 3 looks up "interestPoint-3".
std::shared_ptr<ShareData> PointShareSheet::shareData(const InterestPointDataPtr &point)
{
    auto data = std::make_shared<ShareData>();
    if (!point)
        return data;
    data->shareText = PointDetailTexts::shareText(point->name());
    data->shareImage = Icons::imageForName(QStringLiteral("interestPoint-%1").arg(point->pointType()), 60);
    data->shareTitle = point->name();
    data->shareUrl = PointDetailTexts::shareUrl(*point);
    data->shareContent = point;
    data->dynamicType = ShareData::InterestPoint;
    return data;
}

void PointShareSheet::present(platform::ViewController *screen, const InterestPointDataPtr &point)
{
    // An upload id of 0 is treated as not backed up, and the call returns without opening
    // anything.
    if (!screen || !point || point->upLoadId() == 0)
        return;
    ShareRoutes::ShareScreenRequest request;
    request.data = shareData(point);
    request.title = KRLocalizedString(QStringLiteral("分享兴趣点"));
    request.supportSms = true;
    request.shareType = 2;
    ShareRoutes::shared().openShareScreen(screen, request);
}
