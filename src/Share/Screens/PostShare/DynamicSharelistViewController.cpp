/*
 * Lists the platforms a feed post can go to and sends the post to the one tapped. The logic class
 * works out the rows, the link, the title and the pictures without touching widgets; the
 * controller turns the rows into cells. A tap goes from the row number to a platform name, then to
 * a platform number in shareToPlatform, which builds the request with model and hands it to the
 * share assistant. Row count, cells and selection all draw on platforms(), so its order ties them
 * together.
 */
#include "Share/Screens/PostShare/DynamicSharelistViewController.h"

#include "Core/Network/NSParameterHelper.h"

#include "Core/Network/StringEncoding.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Images/ImageExtension.h"
#include "Account/Services/AccountManager.h"
#include "Core/Files/KorvaFileDto.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Localization.h"
#include "Profile/Services/Experience/ExperiInfo.h"
#include "Profile/Services/Experience/ExperienceAward.h"
#include "Core/Files/LocalFileManager.h"

using platform::IndexPath;
using platform::TableView;

namespace {

// The cached picture of a server file: the 640-wide rendition, else the 320 one.
QImage dynamicShareCachedImage(qint64 fileId)
{
    // An id of 0 stands for no picture and skips the cache.
    if (fileId == 0)
        return {};
    const QImage wide = LocalFileManager::imageOfID(fileId, 92);
    return wide.isNull() ? LocalFileManager::imageOfID(fileId, 34) : wide;
}

QString dynamicShareCipher(const QString &plain)
{
    // Escaping comes after enciphering because it is the enciphered text that has to fit in the
    // query string.
    return StringEncoding::encodeUrlString(DesUtility::encryptStr(plain));
}

} // namespace

// The position in this list is the row number on screen, so reordering the entries moves the cell
// and its tap target together.
QList<DynamicSharelistLogic::Platform> DynamicSharelistLogic::platforms()
{
    return {
        {QStringLiteral("微信朋友圈"), IconId::ShareWechatTimeline, QString::fromLatin1(kUMShareToWechatTimeline)},
        {QStringLiteral("微信好友"), IconId::BindWechat, QString::fromLatin1(kUMShareToWechatSession)},
        {QStringLiteral("QQ空间"), IconId::ShareQzone, QString::fromLatin1(kUMShareToQzone)},
        {QStringLiteral("QQ好友"), IconId::BindQq, QString::fromLatin1(kUMShareToQQ)},
        {QStringLiteral("新浪微博"), IconId::BindWeibo, QString::fromLatin1(kUMShareToSina)},
    };
}

QString DynamicSharelistLogic::platformNameForRow(int row)
{
    const QList<Platform> all = platforms();
    // The range check turns row -1 or row 5 into an empty name instead of an out-of-bounds access.
    return row >= 0 && row < all.size() ? all.at(row).platformName : QString();
}

QString DynamicSharelistLogic::postLink(const QString &webBase, std::optional<qint64> userId, qint64 dynamicId)
{
    // The path is appended without a separator, so webBase has to end with a slash.
    const QString user = userId ? dynamicShareCipher(QString::number(*userId)) : QString();
    // Both ids go into a single arg call, which does not scan inserted text again. With chained
    // calls an escape such as %2F in the first id would be taken for the placeholder %2.
    return webBase + QStringLiteral("spaceindex/personal_dynamic.htm?")
           + QStringLiteral("userId=%1&did=%2").arg(user, dynamicShareCipher(QString::number(dynamicId)));
}

QString DynamicSharelistLogic::postLink(qint64 dynamicId)
{
    std::optional<qint64> userId;
    // The user info can be null even when the login check passes; userId then stays unset and the
    // link carries an empty userId.
    if (AccountManager::hasLoggedIn())
        if (const auto user = AccountManager::loggedInUserInfo())
            userId = user->uid;
    return postLink(ServerEnvironment::webBaseUrl(), userId, dynamicId);
}

QString DynamicSharelistLogic::shareTitle(const DynamicInfo &post, const QString &userName)
{
    QString text = post.text;
    if (text.isEmpty()) {
        // For a post without files, value(0) gives a null pointer, which the next test catches.
        const KorvaFileInfoPtr first = post.files.value(0);
        if (first && first->fileType() == LocalFileManager::Video)
            text = KRLocalizedString(QStringLiteral("发布了一个视频"));
    }
    // The single arg call also leaves a %1 typed in the name or the text as it is. With the name
    // Ann and a picture post without text the result is "Ann:".
    return QStringLiteral("%1:%2").arg(userName, text);
}

QImage DynamicSharelistLogic::coverWithPlayMark(const QImage &cover)
{
    if (cover.isNull())
        return cover;
    // The size is taken in device-independent units, so a high-density cover gets a mark of the
    // right proportion. A 300 x 150 cover gives side 50 and a frame at (125, 50).
    const QSizeF size = cover.deviceIndependentSize();
    const double side = std::min(size.width(), size.height()) / 3;
    const QRectF frame((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    // A cover under three units on its shorter side would ask for an icon of size 0, hence the
    // minimum of 1. If drawing yields nothing, the plain cover is used.
    const QImage marked = ImageExtension::drawImage(Icons::image(IconId::VideoPlay, std::max(1, int(side))), cover, frame);
    return marked.isNull() ? cover : marked;
}

// Walks the files in order and passes over those without a cached picture, so a later file can
// supply the thumbnail. Only cached pictures are looked up here.
QImage DynamicSharelistLogic::thumbnail(const DynamicInfo &post)
{
    for (const KorvaFileInfoPtr &file : post.files) {
        if (!file)
            continue;
        if (file->fileType() == LocalFileManager::Video) {
            // Only a server record knows its cover picture.
            const auto record = std::dynamic_pointer_cast<KorvaFileDto>(file);
            const QImage cover = record ? dynamicShareCachedImage(record->firstPicId()) : QImage();
            if (!cover.isNull())
                return coverWithPlayMark(cover);
            // A video without a cached cover is skipped here, so its own file id is not looked up
            // as a picture.
            continue;
        }
        const QImage picture = dynamicShareCachedImage(file->fileID());
        if (!picture.isNull())
            return picture;
    }
    return Icons::image(IconId::AppLogo, 120, PaletteRole::Brand, 1);
}

// Takes the first file with a usable id and does not consult the cache, so the address may belong
// to another file than the thumbnail. If picture 11 is not cached but picture 12 is, the thumbnail
// shows 12 and the address names 11.
QString DynamicSharelistLogic::pictureAddress(const DynamicInfo &post)
{
    for (const KorvaFileInfoPtr &file : post.files) {
        if (!file)
            continue;
        qint64 id = file->fileID();
        if (file->fileType() == LocalFileManager::Video) {
            const auto record = std::dynamic_pointer_cast<KorvaFileDto>(file);
            // A video that is not a server record gets id 0, and the loop moves on to the next
            // file.
            id = record ? record->firstPicId() : 0;
        }
        if (id != 0)
            return NSParameterHelper::urlForFileID(id, 92);
    }
    return {};
}

// Gathers the link, title and pictures into one request. Without a logged-in user the name is
// empty, so the title begins with the colon.
UMShareModel DynamicSharelistLogic::model(const DynamicInfo &post, qint64 platformType)
{
    QString userName;
    if (AccountManager::hasLoggedIn())
        if (const auto user = AccountManager::loggedInUserInfo())
            userName = user->displayName();
    UMShareModel model;
    model.platformType = platformType;
    model.shareType = UMShareKind_WebPage;
    model.url = postLink(post.dynamicId);
    model.title = shareTitle(post, userName);
    model.content = KRLocalizedString(QStringLiteral("精彩户外直播，看遍大江南北"));
    model.thumImage = thumbnail(post);
    model.imageUrl = pictureAddress(post);
    return model;
}

DynamicSharelistViewController::DynamicSharelistViewController(const DynamicInfoPtr &dynamic, QObject *parent)
    : UIBaseTableViewController(parent), m_dynamic(dynamic)
{
}

DynamicSharelistViewController::~DynamicSharelistViewController() = default;

UMShareAssistObejct *DynamicSharelistViewController::shareAssistObject()
{
    // The QPointer turns null if the assistant is deleted elsewhere, and the next call then makes
    // a new one.
    if (!m_shareAssistObject)
        m_shareAssistObject = new UMShareAssistObejct(this, this);
    return m_shareAssistObject;
}

QList<AKTableViewCellDataPtr> DynamicSharelistViewController::sharePlatforms() const
{
    QList<AKTableViewCellDataPtr> rows;
    for (const DynamicSharelistLogic::Platform &platform : DynamicSharelistLogic::platforms()) {
        auto data = AKTableViewCellData::cellDataWithTitle(KRLocalizedString(platform.title), QString(), 0, 0);
        data->image = Icons::image(platform.icon, 30, Icons::defaultRole(platform.icon), 1);
        data->height = DynamicSharelistLogic::kRowHeight;
        data->key = platform.platformName;
        // The appearance is copied before its font is set, so the change stays with this row and
        // does not reach an object that others may hold.
        data->titleAppearence = data->titleAppearence->copy();
        data->titleAppearence->font = TextSizing::systemFontOfSize(DynamicSharelistLogic::kFontSize);
        data->detailAppearence = data->detailAppearence->copy();
        data->detailAppearence->font = TextSizing::systemFontOfSize(DynamicSharelistLogic::kFontSize);
        rows.append(data);
    }
    return rows;
}

void DynamicSharelistViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("动态分享")));
    insetBelowTranslucentNavigationBar();
    tableView()->reloadData();
}

int DynamicSharelistViewController::numberOfRowsInSection(TableView *, int)
{
    return int(DynamicSharelistLogic::platforms().size());
}

platform::TableViewCell *DynamicSharelistViewController::cellForRowAtIndexPath(TableView *tableView,
                                                                               const IndexPath &indexPath)
{
    // The row models are built afresh for each cell. A row out of range gives a null model,
    // answered with a blank cell rather than a null pointer.
    const AKTableViewCellDataPtr data = sharePlatforms().value(indexPath.row);
    return data ? data->cellForDataInTableView(tableView) : new platform::TableViewCell;
}

double DynamicSharelistViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return DynamicSharelistLogic::kRowHeight;
}

void DynamicSharelistViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The screen stays open after a share, so the row would otherwise keep its highlight.
    tableView->deselectRowAtIndexPath(indexPath, true);
    shareToPlatform(DynamicSharelistLogic::platformNameForRow(indexPath.row));
}

void DynamicSharelistViewController::shareToPlatform(const QString &platformName)
{
    const qint64 platformType = UMShareAssistObejct::platformTypeFromPlatform(platformName);
    // Stops before the post is dereferenced below, and before any experience is granted for an
    // unknown platform.
    if (!m_dynamic || platformType == UMSocialPlatformType_UnKnown)
        return;
    // QQ and Qzone earn it as they are chosen, before the share leaves for the other
    // application; every share that went through earns it again, even when this screen has gone
    // meanwhile.
    if (platformType == UMSocialPlatformType_QQ || platformType == UMSocialPlatformType_Qzone)
        ExperienceAward::awardShare(platformType, ExperienceType::kFeedShare);
    // The callback captures only the platform number, not this screen, so it can run after the
    // controller is destroyed.
    shareAssistObject()->shareWithUMShareModel(
        DynamicSharelistLogic::model(*m_dynamic, platformType),
        [platformType](const QVariant &, const std::optional<platform::SocialShareError> &error) {
            if (!error)
                ExperienceAward::awardShare(platformType, ExperienceType::kFeedShare);
        });
}
