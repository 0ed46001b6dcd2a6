#pragma once

#include "Base/Navigation/Route.h"
#include "Platform/Device/Location.h"

#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class KorvaTrackData;
using KorvaTrackDataPtr = std::shared_ptr<KorvaTrackData>;
class DynamicInfo;
using DynamicInfoPtr = std::shared_ptr<DynamicInfo>;

namespace platform {
class ViewController;
}

// The routes to the share screens, popups and sheets. `from` is the screen the user is on: a
// route pushes onto its stack (or presents over it); null means the top-most screen.
class ShareRoutes : public RouteGroup
{
public:
    static ShareRoutes &shared();
    // Installs these routes into the screens; start-up does it, and screen tests that follow them.
    static void install();

    // The share screen pushed over `from` with prepared content. `finished` runs after every
    // platform share with its platform number (0 micro-blog, 1/2 WeChat, 4 QQ, 5 Qzone, 13 SMS)
    // and whether it succeeded.
    struct ShareScreenRequest
    {
        std::shared_ptr<class ShareData> data;
        // Empty keeps "告诉好友".
        QString title;
        bool supportSms = false;
        // The content is a track not backed up: Qzone refuses.
        bool sharePicOfUnUploadTrack = false;
        // 1 recommends the application instead of sharing `data`.
        quint64 shareType = 2;
        // When above 0, the experience type awarded for each share that succeeded.
        qint64 experienceType = 0;
        // The track shares also award it as QQ or Qzone is chosen (Qzone only when the share
        // goes ahead), before the share leaves for the other application.
        bool awardOnQqChoice = false;
        std::function<void(qint64 platformType, bool success)> finished;
    };
    Route<void(platform::ViewController *from, const ShareScreenRequest &request)> openShareScreen{
        this, "the share screen"};
    // One share through the share wrapper, from `from`, to a platform named as the "ShareTo"
    // list names it ("UMShareToSina", ...); the outcome overlay shows on `from`, then `done`.
    struct PlatformShareRequest
    {
        QString platformName;
        // 0 text, 2 web page, 3 video.
        qint64 shareType = 2;
        QString url;
        QString content;
        QString title;
        // The picture beside the link; empty: the application's logo.
        QImage thumbnail = {};
    };
    Route<void(platform::ViewController *from, const PlatformShareRequest &request, std::function<void(bool success)> done)>
        shareToPlatform{this, "a platform share"};
    // The share card in a popup over `from`: `chosen` with the platform name of the tapped
    // button (nothing when closed). Only the platforms installed are offered.
    Route<void(platform::ViewController *from, const QString &title, std::function<void(const QString &platformName)> chosen)>
        showSharePopup{this, "the share popup"};
    // The web page's bottom sheet over the key window: a row of share items when
    // `sharePlatform` is set ("分享到微信" and "朋友圈" with WeChat installed, "分享到QQ" and
    // "QQ空间" with QQ installed, "新浪微博" always; each calls `sharePlatform` with its "ShareTo"
    // name), and a row of the caller's function items.
    struct ShareSheetItem
    {
        QString title;
        // An image name of the share icons, or empty.
        QString icon;
        std::function<void()> selected;
    };
    struct ShareSheetRequest
    {
        QString title;
        std::function<void(const QString &platformName)> sharePlatform;
        QList<ShareSheetItem> functionItems;
    };
    Route<void(platform::ViewController *from, const ShareSheetRequest &request)> showShareSheet{this, "the share sheet"};
    // How a track leaves the application: its web link through the share screen (pushed over
    // `from`), or a file through the "open in" menu. One helper per screen serves every share
    // of it; the caller keeps the track data alive while a share runs.
    enum class TrackShareKind { Link = 0, Kml = 1, PathKml = 2, Gpx = 3, Kmz = 4 };
    Route<void(platform::ViewController *from, const KorvaTrackDataPtr &track, TrackShareKind kind)> shareTrack{
        this, "the track share"};
    // The share screen of one place (WGS-84) with its map picture; `name` is the place's name,
    // an address or the formatted coordinate.
    Route<void(platform::ViewController *from, const platform::LocationCoordinate2D &coordinate, const QString &name)>
        openLocationShare{this, "the location share"};
    // The share picture of a track, pushed over `from`: a card of the track's map, owner and
    // figures whose share button hands its picture to the share screen. `isSportShare` makes it
    // a sport record's card; `lineDrawValueType` colours the line as the detail screen does (0
    // one colour, 1 by speed, 2 by altitude). The track itself is never changed. Returns the
    // picture screen.
    Route<platform::ViewController *(platform::ViewController *from, const KorvaTrackDataPtr &track, bool isSportShare,
                                     qint32 lineDrawValueType)>
        shareTrackPicture{this, "the track share picture"};
    // The platforms a feed post is shared to ("动态分享"), pushed over `from`. Only a published post
    // (id above 0) has a page to link to; nothing opens for another.
    Route<void(platform::ViewController *from, const DynamicInfoPtr &post)> openPostShareList{this, "a post's share list"};
};
