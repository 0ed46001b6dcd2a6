/*
 * Lists the targets one prepared content can be shared to and turns a tapped row into a feed post
 * or a request for the share wrapper. The rows are computed once, when the view loads, from static
 * functions that keep no state, so the content and the SMS switch must be in place by then. A tap
 * goes through shareElementHandler, which picks the feed, the application's own recommendation or
 * the content share. The last two build a UMShareModel and meet in share(), where the completion
 * block learns the outcome.
 */
#include "Share/Screens/Screen/ShareViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/LoginManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Core/Setting/ServiceConfiguration.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/Device/SocialShare.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Feed/FeedRoutes.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QPointer>

using platform::IndexPath;
using platform::TableView;

namespace {

using platform::keytext::text;

// recommendModelForKey uses the same text as its title, so an untitled share and a recommendation
// read alike.
QString shareTitleOrDefault(const QString &title)
{
    return title.isEmpty() ? text("vore") : title;
}

// The shared object as a post's attachment: the same classes, a picture has none.
DynamicPayload shareScreenPayload(const ShareData::Content &content)
{
    return std::visit(
        [](const auto &value) -> DynamicPayload {
            using T = std::decay_t<decltype(value)>;
            // The other alternatives are returned as they are, so a class added to
            // ShareData::Content must also convert to DynamicPayload or this visit stops
            // compiling.
            if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, QImage>)
                return std::monostate{};
            else
                return value;
        },
        content);
}

} // namespace

QList<ShareViewControllerLogic::Row> ShareViewControllerLogic::rows(const ShareData *data, bool supportSms)
{
    platform::SocialShareBackend &kit = platform::SocialShare::kit();
    // One client serves both WeChat rows, so one test covers them; the session row asks
    // isSupported as well and can be absent while the timeline row shows.
    const bool wechat = kit.isInstalled(UMSocialPlatformType_WechatSession);
    const bool qq = kit.isInstalled(UMSocialPlatformType_QQ);
    QList<Row> rows;
    // Null data is allowed here and only costs the feed row. With null data, no SMS and neither
    // WeChat nor QQ installed, the list is the Weibo row alone.
    if (data && data->hasShareContent())
        rows.append({ShareRowKey_Dynamic, QStringLiteral("动态"), QStringLiteral("share-to-dynamic")});
    if (wechat)
        rows.append({ShareRowKey_WechatTimeLine, QStringLiteral("朋友圈"), QStringLiteral("icon-share-wechat-timeline")});
    if (wechat && kit.isSupported(UMSocialPlatformType_WechatSession))
        rows.append({ShareRowKey_WechatSession, QStringLiteral("微信"), QStringLiteral("icon-share-wechat")});
    if (qq)
        rows.append({ShareRowKey_Qzone, QStringLiteral("QQ空间"), QStringLiteral("icon-share-qzone")});
    // Weibo is the one row with no condition, because it can go through a web page without a
    // client. The note beside it appears just when that page would drop the picture.
    rows.append({ShareRowKey_Sina, QStringLiteral("新浪微博"), QStringLiteral("icon-share-to-sina-weibo"),
                 data && sinaPageLosesPicture(*data) ? QStringLiteral("仅分享文字和链接") : QString()});
    if (qq)
        rows.append({ShareRowKey_QQ, QStringLiteral("QQ"), QStringLiteral("icon-share-qq")});
    // Asked for, and a program here to send it.
    if (supportSms && kit.isInstalled(UMSocialPlatformType_Sms))
        rows.append({ShareRowKey_Sms, QStringLiteral("手机短信"), QStringLiteral("icon-share-sms")});
    return rows;
}

bool ShareViewControllerLogic::sinaPageLosesPicture(const ShareData &data)
{
    // All four conditions must hold. A link share with shareType 1 and a thumbnail gives false, as
    // does a picture that has an address the page can fetch.
    return platform::SocialShare::sharesSinaByWebPage() && data.shareType == 2 && !data.shareImage.isNull()
           && data.shareImageUrl.isEmpty();
}

qint64 ShareViewControllerLogic::platformForKey(quint64 key)
{
    switch (key) {
    case ShareRowKey_WechatTimeLine: return UMSocialPlatformType_WechatTimeLine;
    case ShareRowKey_WechatSession: return UMSocialPlatformType_WechatSession;
    case ShareRowKey_Qzone: return UMSocialPlatformType_Qzone;
    case ShareRowKey_Sms: return UMSocialPlatformType_Sms;
    case ShareRowKey_Sina: return UMSocialPlatformType_Sina;
    case ShareRowKey_QQ: return UMSocialPlatformType_QQ;
    // Key 0, the feed row, and the unused number 6 both end here.
    default: return UMSocialPlatformType_UnKnown;
    }
}

UMShareModel ShareViewControllerLogic::modelForKey(const ShareData &data, quint64 key)
{
    UMShareModel model;
    model.content = data.shareText;
    model.title = shareTitleOrDefault(data.shareTitle);
    model.platformType = platformForKey(key);
    // Qzone is sent as a web page whatever the data's shareType, so it needs a link: without one
    // the stored web base address stands in. A picture share (shareType 2) therefore reaches Qzone
    // with its picture as the thumbnail, and imageUrl stays unset.
    if (key == ShareRowKey_Qzone) {
        model.url = data.shareUrl.isEmpty()
                        ? platform::UserDefaults::standardUserDefaults().stringForKey(kWebBaseUrlSetting)
                        : data.shareUrl;
        model.thumImage = data.shareImage;
        model.shareType = UMShareKind_WebPage;
        return model;
    }
    model.url = data.shareUrl;
    model.imageUrl = data.shareImageUrl;
    // shareType 2 alone is not enough. With a picture it becomes an image request filled through
    // shareImage; with a null picture it falls to the branch below and goes out as a web page.
    if (!data.shareImage.isNull() && data.shareType == 2) {
        model.shareImage = data.shareImage;
        model.shareType = UMShareKind_Image;
    } else {
        model.thumImage = data.shareImage;
        model.shareType = UMShareKind_WebPage;
    }
    return model;
}

QString ShareViewControllerLogic::storeLink()
{
    return ServiceConfiguration::value(QStringLiteral("appStore.baseUrl"));
}

UMShareModel ShareViewControllerLogic::recommendModelForKey(quint64 key)
{
    UMShareModel model;
    const QString link = storeLink();
    // The link stands in the text as well as in url, so it still reaches the reader where only the
    // text is displayed.
    model.content = text("Hi,推荐一个户外应用--维克萨途岚宝(户外必备)，前往下载：") + link;
    model.url = link;
    model.title = text("vore");
    model.thumImage = Icons::imageForName(QStringLiteral("logo"), 60);
    model.shareType = UMShareKind_WebPage;
    model.platformType = platformForKey(key);
    return model;
}

ShareViewController::ShareViewController(QObject *parent) : KorvaViewController(parent)
{
    setTitle(text("告诉好友"));
}

ShareViewController::~ShareViewController()
{
    // The table belongs to the view and may already be gone, which the guarded pointer shows. If
    // it still lives, it holds plain pointers to this object and would call into a destroyed
    // screen, so both are taken back first.
    if (m_tableView) {
        m_tableView->setTableDelegate(nullptr);
        m_tableView->setDataSource(nullptr);
    }
}

UMShareAssistObejct *ShareViewController::shareAssistObejct()
{
    // Made at the first share and kept as a child, so later shares from this screen reuse one
    // wrapper and it goes with the screen.
    if (!m_shareAssistObejct)
        m_shareAssistObejct = new UMShareAssistObejct(this, this);
    return m_shareAssistObejct;
}

void ShareViewController::loadView()
{
    KorvaViewController::loadView();
    QWidget *root = view();
    m_tableView = new TableView(TableView::Style::Grouped, root);
    m_tableView->setGeometry(root->rect());
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Background));
    m_tableView->setSeparatorColor(Palette::color(PaletteRole::SeparatorCool));
    // Both are plain pointers to this screen; the destructor clears them again.
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    // No separator lines after the last row.
    m_tableView->setTableFooterView(new QWidget);
}

void ShareViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    // Starting from an empty list keeps a repeated load from showing each row twice.
    m_rows.clear();
    QPointer<ShareViewController> self(this);
    for (const ShareViewControllerLogic::Row &row : ShareViewControllerLogic::rows(m_shareData.get(), m_supportSms)) {
        // The titles and notes in a Row are localisation keys and are looked up here; an empty
        // note skips the lookup and stays empty.
        auto data = AKTableViewCellData::cellDataWithTitle(
            KRLocalizedString(row.title), row.detail.isEmpty() ? QString() : KRLocalizedString(row.detail), 0, 1);
        data->image = Icons::imageForName(row.icon, 30, 1);
        // The key travels in the cell data as text, Qzone as "3" for instance, and
        // shareElementHandler reads it back as a number.
        data->key = QString::number(row.key);
        m_rows.append(data);
    }
    m_tableView->reloadData();
}

void ShareViewController::viewDidLayoutSubviews()
{
    // The rows start below a see-through bar.
    if (m_tableView)
        m_tableView->setGeometry(view()->rect().adjusted(0, topInsetBelowNavigationBar(), 0, 0));
}

void ShareViewController::viewWillAppear(bool animated)
{
    KorvaViewController::viewWillAppear(animated);
    // The bar is shown before the layout is repeated below, so that the top inset is taken with
    // the bar visible. Without a navigation controller the layout still runs.
    if (platform::NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, animated);
    viewDidLayoutSubviews();
}

int ShareViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_rows.size());
}

platform::TableViewCell *ShareViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // value() gives a null pointer for a row outside the list, so an index past the end gets a
    // blank cell and not a crash.
    const AKTableViewCellDataPtr data = m_rows.value(indexPath.row);
    return data ? data->cellForDataInTableView(tableView) : new platform::TableViewCell;
}

double ShareViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    const AKTableViewCellDataPtr data = m_rows.value(indexPath.row);
    // 44 is the height of the blank cell handed out for a row without data.
    return data ? AKTableViewCellData::heightForCellData(*data) : 44;
}

void ShareViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The highlight is cleared first, because the handler may open another screen over this one.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (const AKTableViewCellDataPtr data = m_rows.value(indexPath.row))
        shareElementHandler(*data);
}

void ShareViewController::shareElementHandler(const AKTableViewCellData &row)
{
    const quint64 key = row.key.toULongLong();
    // The feed row is tested before m_shareType, so it posts the content even on a screen that
    // otherwise recommends the application, and key 0 does not reach platformForKey from here.
    if (key == ShareRowKey_Dynamic)
        shareDynamic();
    else if (m_shareType == 1)
        shareAppByTitle(key);
    else
        shareCustomContentByTitle(key);
}

qint8 ShareViewController::dynamicType() const
{
    if (!m_shareData)
        return 0;
    // The kind follows from the class held, not from what the pointer points to: a null track
    // pointer still counts as Track, while dynamicTargetId answers 0 for it.
    const ShareData::Content &content = m_shareData->shareContent;
    if (std::holds_alternative<std::shared_ptr<KorvaTrackInfo>>(content))
        return ShareData::Track;
    if (std::holds_alternative<std::shared_ptr<KRActivityBaseInfo>>(content))
        return ShareData::Outing;
    if (std::holds_alternative<std::shared_ptr<KorvaIMTeamInfo>>(content))
        return ShareData::Team;
    if (std::holds_alternative<std::shared_ptr<TrackAlbumData>>(content))
        return ShareData::Album;
    if (std::holds_alternative<std::shared_ptr<InterestPointData>>(content))
        return ShareData::InterestPoint;
    // A picture, and also an empty content, ends here.
    return ShareData::Image;
}

qint64 ShareViewController::dynamicTargetId() const
{
    if (!m_shareData)
        return 0;
    const ShareData::Content &content = m_shareData->shareContent;
    // Both the alternative and the pointer inside it are tested, since the variant may hold a null
    // pointer. A picture has no object behind it and falls through to 0.
    if (auto *track = std::get_if<std::shared_ptr<KorvaTrackInfo>>(&content); track && *track)
        return (*track)->trackId();
    if (auto *outing = std::get_if<std::shared_ptr<KRActivityBaseInfo>>(&content); outing && *outing)
        return (*outing)->activityID;
    if (auto *team = std::get_if<std::shared_ptr<KorvaIMTeamInfo>>(&content); team && *team)
        return (*team)->teamID;
    if (auto *album = std::get_if<std::shared_ptr<TrackAlbumData>>(&content); album && *album)
        return (*album)->albumId;
    if (auto *point = std::get_if<std::shared_ptr<InterestPointData>>(&content); point && *point)
        return (*point)->upLoadId();
    return 0;
}

QString ShareViewController::dynamicText() const
{
    // The text follows the dynamicType field filled in by whoever made the data, whereas
    // dynamicType() looks at the content itself.
    return m_shareData ? ShareData::defaultDynamicText(m_shareData->dynamicType) : QString();
}

void ShareViewController::shareDynamic()
{
    // Without an account the user is asked first; "yes" leads to the login, and the post waits
    // for another tap.
    if (!LoginManager::checkLoggedInOrAsk())
        return;
    // The row is offered only with content, but setShareData can replace the data after the rows
    // were built, so it is tested again.
    if (!m_shareData || !m_shareData->hasShareContent())
        return;
    const qint8 type = dynamicType();
    auto post = std::make_shared<DynamicInfo>();
    post->type = type;
    post->targetId = dynamicTargetId();
    post->text = dynamicText();
    FeedRoutes::FeedComposeRequest request;
    if (type == ShareData::Image) {
        // A picture is posted as it is: the compose screen shows it and lets nobody change it.
        post->imageType = 1;
        if (const QImage *picture = std::get_if<QImage>(&m_shareData->shareContent))
            request.fixedPicture = *picture;
    } else {
        // Only a post about an object carries extInfo; the picture of an image post travels in the
        // request and not in the post.
        post->extInfo = std::make_shared<DynamicExtInfo>();
        post->extInfo->typeInfo = shareScreenPayload(m_shareData->shareContent);
    }
    request.dynamicInfo = post;
    request.issueCompletionAction = 1;
    FeedRoutes::shared().openFeedCompose(this, request);
}

void ShareViewController::shareAppByTitle(quint64 key)
{
    // Nothing here reads m_shareData, asks the data source or calls a click block; the key only
    // selects the platform.
    share(ShareViewControllerLogic::recommendModelForKey(key), ShareViewControllerLogic::platformForKey(key));
}

void ShareViewController::shareCustomContentByTitle(quint64 key)
{
    // The data source's answer replaces this local pointer for one tap only. m_shareData stays as
    // it was, and a null answer keeps it in use.
    ShareDataPtr data = m_shareData;
    if (m_dataSource) {
        if (ShareDataPtr answer = m_dataSource->shareDataOfViewController(this, key))
            data = answer;
    }
    // modelForKey takes a reference, so a screen without data shares an empty object.
    if (!data)
        data = std::make_shared<ShareData>();
    const qint64 platformType = ShareViewControllerLogic::platformForKey(key);
    if (key == ShareRowKey_Qzone) {
        // The refusal comes before the click block, so a blocked Qzone share is not reported as
        // chosen, and the completion block is not called either.
        if (m_sharePicOfUnUploadTrack) {
            ViewControllerProgress::showMessage(this, text("轨迹未备份，不能进行此操作"));
            return;
        }
        // The click blocks run before the share starts and whatever its outcome, so they mean
        // "chosen" and not "sent".
        if (m_qqZoneShareClickBlock)
            m_qqZoneShareClickBlock(platformType);
    } else if (key == ShareRowKey_QQ && m_qqShareClickBlock) {
        m_qqShareClickBlock(platformType);
    }
    share(ShareViewControllerLogic::modelForKey(*data, key), platformType);
}

void ShareViewController::share(const UMShareModel &model, qint64 platformType)
{
    // The caller hears of the share even when this screen went away meanwhile.
    CompletionBlock completion = m_completionBlock;
    shareAssistObejct()->shareWithUMShareModel(
        model, [completion, platformType](const QVariant &, const std::optional<platform::SocialShareError> &error) {
            if (completion)
                completion(platformType, error);
        });
}
