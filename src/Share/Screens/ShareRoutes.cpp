/*
 * Connects the routes of ShareRoutes to the share screens, sheets and popups, so that callers need
 * none of those classes. Each handler starts from the screen it is given, usually after
 * routes::origin has settled which one that is, and then pushes a screen, shows an overlay or
 * sends a share directly. Objects that must outlive the call, such as the track helper and the
 * share wrapper, are attached to that screen as direct children and looked up there again next
 * time. install() fills the shared instance; the groups set different routes, so their order is
 * free.
 */
#include "Share/ShareRoutes.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Popups/QXPopupView.h"
#include "Controls/Screens/RouteSupport.h"
#include "Navigation/Kit/SearchViews/LocationSearchSowResultViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Profile/Services/Experience/ExperienceAward.h"
#include "Share/Screens/LocationShare/CoordinateShareViewController.h"
#include "Share/Screens/Picture/NewTrackSharePicViewController.h"
#include "Share/Screens/Popups/SVShareView.h"
#include "Share/Screens/Popups/SharePopupContentView.h"
#include "Share/Screens/PostShare/DynamicSharelistViewController.h"
#include "Share/Screens/Screen/ShareViewController.h"
#include "Share/Screens/TrackShare/TrackShareHelper.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"

#include <QLabel>
#include <QPointer>

static void installSharePictureRoutes(ShareRoutes &routes)
{
    routes.shareTrackPicture.install([](platform::ViewController *from, const KorvaTrackDataPtr &track, bool isSportShare,
                                        qint32 lineDrawValueType) -> platform::ViewController * {
        from = routes::origin(from);
        // Without a screen there is nothing to own the helper or push from, so the caller gets
        // null.
        if (!from || !track)
            return nullptr;
        // The screen's one helper, shared with its link and file shares.
        auto *helper = from->findChild<TrackShareHelper *>(QString(), Qt::FindDirectChildrenOnly);
        // The screen becomes the parent, which is what lets the search above find the helper next
        // time and ends its life with the screen.
        if (!helper)
            helper = new TrackShareHelper(from, track, from);
        // A helper that was found still carries the track and options of its last share, so all of
        // them are set on each call. It holds the track weakly; the caller's pointer keeps it
        // alive until the picture screen has it.
        helper->setTrackData(track);
        helper->setIsSportShare(isSportShare);
        helper->setTrackLineDrawValueType(lineDrawValueType);
        // This can still be null, when the screen has no navigation controller.
        return helper->shareTrackPicture();
    });
}

// The platforms one feed post is shared to.
static void installSharePostRoutes(ShareRoutes &routes)
{
    routes.openPostShareList.install([](platform::ViewController *from, const DynamicInfoPtr &post) {
        // Only a published post has a page to link to.
        if (!post || post->dynamicId <= 0)
            return;
        routes::push(from, new DynamicSharelistViewController(post));
    });
}

namespace {

// The wrapper of a share that has no screen of its own to keep it: it lives as long as the
// screen it shares from.
UMShareAssistObejct *shareAssistFor(platform::ViewController *from)
{
    // A wrapper made without a screen has no parent, so whoever asked for it must delete it;
    // shareThroughWrapper does so once the answer is in.
    if (!from)
        return new UMShareAssistObejct(nullptr);
    // Only direct children count, so the wrapper of some nested screen is not borrowed.
    if (auto *existing = from->findChild<UMShareAssistObejct *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new UMShareAssistObejct(from, from);
}

void shareThroughWrapper(platform::ViewController *from, const ShareRoutes::PlatformShareRequest &request,
                     std::function<void(bool success)> done)
{
    platform::ViewController *origin = routes::origin(from);
    UMShareModel model;
    model.platformType = UMShareAssistObejct::platformTypeFromPlatform(request.platformName);
    model.shareType = request.shareType;
    model.url = request.url;
    model.content = request.content;
    model.title = request.title;
    // A request without a thumbnail goes out with the application's logo.
    model.thumImage = request.thumbnail.isNull() ? Icons::imageForName(QStringLiteral("logo"), 60) : request.thumbnail;
    UMShareAssistObejct *assist = shareAssistFor(origin);
    // A missing parent means that nothing else will free the wrapper. Called without any screen,
    // owned is true and the wrapper goes after the answer; called from a screen, it is false and
    // the wrapper stays for the next share.
    const bool owned = !assist->parent();
    QPointer<UMShareAssistObejct> held(assist);
    assist->shareWithUMShareModel(model, [done = std::move(done), held, owned](const QVariant &,
                                                                               const std::optional<platform::SocialShareError> &error) {
        if (done)
            done(!error);
        // The answer may arrive from inside the wrapper's own code, so deletion is left to the
        // event loop. The guarded pointer covers a wrapper that has gone in the meantime.
        if (owned && held)
            held->deleteLater();
    });
}

// The sheet's share row: WeChat's two items when WeChat is installed, QQ's two when QQ is,
// and Weibo always, which the kit shares through its web page when its client is missing.
QList<SVShareItemPtr> shareSheetItems(const std::function<void(const QString &platformName)> &sharePlatform)
{
    struct Row
    {
        // The titles are UTF-8 localisation keys and must be read with fromUtf8; the icon and
        // platform names are plain Latin-1.
        const char *title;
        const char *icon;
        const char *platformName;
        qint64 needs; // the platform whose client must be installed, or UnKnown for none
    };
    // The order here is the order in the sheet. The timeline entry asks for the WeChat session
    // client and Qzone for QQ, since one client serves both items of a pair.
    static const Row rows[] = {
        {"分享到微信", "bind_wechat", kUMShareToWechatSession, UMSocialPlatformType_WechatSession},
        {"朋友圈", "wechatTimeline", kUMShareToWechatTimeline, UMSocialPlatformType_WechatSession},
        {"分享到QQ", "bind_qq", kUMShareToQQ, UMSocialPlatformType_QQ},
        {"QQ空间", "qqzone", kUMShareToQzone, UMSocialPlatformType_QQ},
        {"新浪微博", "bind_sina", kUMShareToSina, UMSocialPlatformType_UnKnown},
    };
    QList<SVShareItemPtr> items;
    for (const Row &row : rows) {
        // With only QQ installed, the two WeChat entries are skipped and three items remain: QQ,
        // Qzone and Weibo.
        if (row.needs != UMSocialPlatformType_UnKnown && !UMShareAssistObejct::isPlatformInstalled(row.needs))
            continue;
        const QString platformName = QString::fromLatin1(row.platformName);
        // The callback and the name are captured by value, because the item is tapped long after
        // this function has returned.
        items.append(SVShareItem::itemWithTitle(KRLocalizedString(QString::fromUtf8(row.title)),
                                                QString::fromLatin1(row.icon),
                                                [sharePlatform, platformName] { sharePlatform(platformName); }));
    }
    return items;
}

} // namespace

static void installShareScreenRoutes(ShareRoutes &routes)
{
    routes.openShareScreen.install([](platform::ViewController *from, const ShareRoutes::ShareScreenRequest &request) {
        // The screen is filled completely before it is pushed, since it builds its rows when its
        // view loads and does not look at the data or the SMS switch again for them.
        auto *screen = new ShareViewController;
        screen->setShareData(request.data);
        // The screen's constructor has already given it a title, which an empty request title
        // leaves in place.
        if (!request.title.isEmpty())
            screen->setTitle(request.title);
        screen->setSupportSms(request.supportSms);
        screen->setSharePicOfUnUploadTrack(request.sharePicOfUnUploadTrack);
        screen->setShareType(request.shareType);
        // The blocks below run after this call, when the request may be gone, so they get copies
        // of what they need.
        const qint64 experienceType = request.experienceType;
        const auto finished = request.finished;
        // These blocks fire as QQ or Qzone is tapped, before the outcome is known. A QQ share that
        // succeeds therefore calls awardShare twice, here and on completion, and one that fails
        // calls it once.
        if (experienceType > 0 && request.awardOnQqChoice) {
            const auto award = [experienceType](qint64 platformType) { ExperienceAward::awardShare(platformType, experienceType); };
            screen->setQqShareClickBlock(award);
            screen->setQqZoneShareClickBlock(award);
        }
        // Installed even when no experience is due, because the caller's finished callback depends
        // on it.
        screen->setCompletionBlock([experienceType, finished](qint64 platformType,
                                                              const std::optional<platform::SocialShareError> &error) {
            // And for every share the platform took.
            if (!error && experienceType > 0)
                ExperienceAward::awardShare(platformType, experienceType);
            if (finished)
                finished(platformType, !error);
        });
        routes::pushWithoutTabBar(from, screen);
    });

    routes.shareToPlatform.install(&shareThroughWrapper);

    routes.showSharePopup.install([](platform::ViewController *from, const QString &title,
                                     std::function<void(const QString &platformName)> chosen) {
        platform::ViewController *origin = routes::origin(from);
        // Without a screen the popup goes over the key window. If there is none either, nothing is
        // shown and the chosen callback is not called.
        QWidget *container = origin ? origin->view() : platform::Window::keyWindow();
        if (!container)
            return;
        auto *card = new SharePopupContentView;
        card->setTitle(title);
        // The card is 40 narrower than its container and has a fixed height: a container 375 wide
        // gives a card of 335 by 250.
        card->resize(container->width() - 40, 250);
        card->setActionBlock(std::move(chosen));
        auto *popup = new QXPopupView;
        popup->setContentView(card);
        popup->showWithInView(container, true, QXPopupView::Fade);
    });

    routes.showShareSheet.install([](platform::ViewController *from, const ShareRoutes::ShareSheetRequest &request) {
        (void)from;
        QList<SVShareItemPtr> share;
        // A request without a sharePlatform callback gets an empty share row, so only its own
        // function items appear.
        if (request.sharePlatform)
            share = shareSheetItems(request.sharePlatform);
        QList<SVShareItemPtr> functions;
        for (const ShareRoutes::ShareSheetItem &item : request.functionItems)
            functions.append(SVShareItem::itemWithTitle(item.title, item.icon, item.selected));
        SVShareView *sheet = SVShareView::shareViewWithShareItems(share, functions);
        sheet->titleLabel()->setText(request.title);
        sheet->show();
    });
}

static void installShareTrackRoutes(ShareRoutes &routes)
{
    routes.shareTrack.install([](platform::ViewController *from, const KorvaTrackDataPtr &track,
                                 ShareRoutes::TrackShareKind kind) {
        from = routes::origin(from);
        if (!from || !track)
            return;
        // One helper per screen, so its "open in" menu is made once and reused.
        auto *helper = from->findChild<TrackShareHelper *>(QString(), Qt::FindDirectChildrenOnly);
        if (!helper)
            helper = new TrackShareHelper(from, track, from);
        // A reused helper remembers the previous track, so the new one is set before any kind is
        // started.
        helper->setTrackData(track);
        // Link opens a screen, while the file kinds go on in a task after this call returns; Kmz
        // may first ask the user. There is no default, so compilers that check enum switches can
        // point out a kind added later.
        switch (kind) {
        case ShareRoutes::TrackShareKind::Link: helper->shareTrackLink(); break;
        case ShareRoutes::TrackShareKind::Kml: helper->shareTrackKML(); break;
        case ShareRoutes::TrackShareKind::PathKml: helper->shareTrackPathKML(); break;
        case ShareRoutes::TrackShareKind::Gpx: helper->shareTrackGPX(); break;
        case ShareRoutes::TrackShareKind::Kmz: helper->shareTrackKMZ(); break;
        }
    });
    routes.openLocationShare.install([](platform::ViewController *from, const platform::LocationCoordinate2D &coordinate,
                                        const QString &name) {
        routes::push(from, new CoordinateShareViewController(coordinate, name));
    });
    // The place cards of the search results share through the same screen.
    LocationSearchSowResultViewController::links().makeCoordinateShare =
        [](const platform::LocationCoordinate2D &point, const QString &name) -> platform::ViewController * {
        // The screen is only made here and not pushed, unlike in the route above; the caller
        // decides how to show it.
        return new CoordinateShareViewController(point, name);
    };
}

ShareRoutes &ShareRoutes::shared()
{
    return platform::Shared<ShareRoutes>::instance();
}

void ShareRoutes::install()
{
    // Until this has run, the shared instance has none of the handlers set up here, so it belongs
    // at start-up, before the first share.
    ShareRoutes &routes = shared();
    installSharePictureRoutes(routes);
    installSharePostRoutes(routes);
    installShareScreenRoutes(routes);
    installShareTrackRoutes(routes);
}
