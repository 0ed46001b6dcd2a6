/*
 * Carries out what taps in the discover list ask for and keeps the listed items in step with the
 * results. Row and card callbacks check the login where an action needs it, then open a screen or
 * send a request. A reply updates the shared item, and a row is touched only if it still shows the
 * item the request was made for. Broadcast notes are handled in observeNotifications, which finds
 * the item in the host's list, applies the change on the main thread and reloads the table if
 * something changed. The list and the table are asked of the host at each use, the screen only
 * once.
 */
#include "Feed/Screens/DiscoverActions/NewDiscoverActions.h"

#include "Controls/Menus/MenuSupport.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Views/KRImageView.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Account/Services/AccountManager.h"
#include "Core/Files/KorvaFileDto.h"
#include "Feed/Screens/ComposeEntry/DynamicComposeEntry.h"
#include "Feed/Screens/Detail/DynamicDetailViewController.h"
#include "Feed/Logic/DiscoverActions/NewDiscoverActionsLogic.h"
#include "Feed/Services/Layouts/ArticleFrameModel.h"
#include "Feed/Services/Layouts/DynamicListFrame.h"
#include "Feed/Services/Posts/DynamicPostActions.h"
#include "Feed/Screens/ListActions/FeedCommentBar.h"
#include "Feed/Screens/MyPosts/DynamicOpeners.h"
#include "Feed/Services/Network/DynamicBusinessHandler.h"
#include "Feed/Services/Network/DynamicSocketHelper.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Messaging/Services/Socket/KorvaneIMSocketHandle.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Feed/FeedRoutes.h"
#include "Media/MediaRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Share/ShareRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/Detail/TrackDetailNotifications.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Outings/Services/Business/ActivityCommentHelper.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

using Logic = NewDiscoverActionsLogic;

namespace {

using platform::keytext::text;

// The logged-in user as a post's likers and comments name them.
KorvaIMBaseUserInfoPtr newDiscoverMe()
{
    // Gives null when the account manager holds no user info.
    const auto me = AccountManager::loggedInUserInfo();
    return me ? KorvaIMUserInfo::fromPositionUserInfo(*me) : nullptr;
}

// A null file counts as no video, so callers can test an entry without a null check of their own.
bool newDiscoverIsVideo(const KorvaFileInfoPtr &file)
{
    return file && file->fileType() == LocalFileManager::Video;
}

} // namespace

double NewDiscoverActionsHost::discoverRowWidth()
{
    return MenuSupport::screenWidth();
}

// The screen is read from the host here and not again, so the host must already be able to give
// it. A null host is allowed: the screen is then null too, and the methods below check for both.
NewDiscoverActions::NewDiscoverActions(NewDiscoverActionsHost *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_screen(host ? host->discoverScreen() : nullptr)
{
    observeNotifications();
}

NewDiscoverActions::~NewDiscoverActions()
{
    // The observers were registered under this pointer and must be gone before the object is.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

platform::ViewController *NewDiscoverActions::screen() const
{
    return m_screen;
}

QWidget *NewDiscoverActions::messageView() const
{
    return m_screen ? m_screen->view() : nullptr;
}

// An empty text means there is nothing to tell, which lets callers hand over a reply's message
// unchecked. Without a screen the message is dropped.
void NewDiscoverActions::showMessage(const QString &text) const
{
    if (!text.isEmpty() && messageView())
        ViewProgress::showMessage(messageView(), text);
}

// Without a host the screen width stands in, so a layout done by a late reply still has a width to
// work with.
double NewDiscoverActions::rowWidth() const
{
    return m_host ? m_host->discoverRowWidth() : MenuSupport::screenWidth();
}

// Takes charge of the given screen: it goes onto the navigation stack or, when there is none, is
// deleted. Callers can therefore pass a newly made screen without keeping it. A null screen is
// ignored.
void NewDiscoverActions::push(platform::ViewController *next, bool hideTabBar, bool animated)
{
    platform::NavigationController *navigation = m_screen ? m_screen->navigationController() : nullptr;
    if (!next)
        return;
    if (!navigation) {
        next->deleteLater();
        return;
    }
    next->setHidesBottomBarWhenPushed(hideTabBar);
    navigation->pushViewController(next, animated);
}

bool NewDiscoverActions::checkLogin()
{
    return DynamicPostActions::checkLogin();
}

// ---- opening items

void NewDiscoverActions::didSelectRowAtIndexPath(const platform::IndexPath &indexPath)
{
    if (!m_host)
        return;
    // The featured posts row handles its own taps.
    const bool featured = m_host->discoverHasFeaturedPosts();
    // The list's section number depends on whether the featured posts are present, so it is worked
    // out at each tap and not stored.
    if (indexPath.section != Logic::discoverSection(featured))
        return;
    // A copy held for the whole call: the item reference below stays valid even if the host
    // changes its list while a screen opens.
    const QList<FoundInfoPtr> list = m_host->discoverFoundList();
    // The list may have become shorter since the table laid out its rows, so the row is checked
    // against the present one.
    if (indexPath.row < 0 || indexPath.row >= list.size() || !list.at(indexPath.row))
        return;
    const FoundInfoPtr &item = list.at(indexPath.row);
    const Logic::OpenTarget target = Logic::openTarget(*item);
    switch (target.kind) {
    case Logic::OpenTarget::Outing:
        openOuting(target.id, qint8(target.source));
        break;
    case Logic::OpenTarget::CloudTrack:
        TracksRoutes::shared().openCloudTrack(screen(), target.id);
        break;
    case Logic::OpenTarget::WebPage:
        openWebPage(target.url, true);
        break;
    case Logic::OpenTarget::Post:
        // The payload is used unchecked, which relies on openTarget answering Post only for an
        // item that holds a post.
        push(DynamicDetailViewController::initWithDynamicInfo(item->payload<FoundDynamicInfo>()->dynamicInfo), true);
        break;
    case Logic::OpenTarget::Nothing:
        break;
    }
}

void NewDiscoverActions::openOuting(qint64 activityId, qint8 source)
{
    // One outing detail at a time from this page: a second tap while it exists opens nothing.
    if (m_activityDetailVC || !m_screen)
        return;
    platform::NavigationController *navigation = m_screen->navigationController();
    // The route returns no screen, so the new one is recognised by comparing the top of the stack
    // before and after the call.
    platform::ViewController *before = navigation ? navigation->topViewController() : nullptr;
    OutingsRoutes::shared().openOuting(m_screen, activityId, source);
    platform::ViewController *after = navigation ? navigation->topViewController() : nullptr;
    // If nothing came on top, nothing is remembered and the next tap tries again.
    if (after && after != before && after != m_screen.data())
        m_activityDetailVC = after;
}

// Surrounding blanks are removed first. An address that is then empty or is not a web page address
// opens nothing.
void NewDiscoverActions::openWebPage(const QString &address, bool hideTabBar)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty() || !QWebViewController::isWebPageUrl(QWebViewController::urlFromAddress(trimmed)))
        return;
    // Server texts and post texts are anybody's: the user's identity goes only to the maker's
    // own pages.
    push(QWebViewController::initWithUrl(trimmed, Logic::linkCarriesUserAuth(trimmed)), hideTabBar);
}

// ---- featured posts

WonderfulDynamicTableViewCell::SelectBlock NewDiscoverActions::featuredPostTapBlock()
{
    // The table cell may keep the block longer than this object lives, so it holds a weak pointer
    // and a late tap does nothing.
    QPointer<NewDiscoverActions> self(this);
    return [self](WonderfulDynamicTableViewCell *, const DynamicBaseInfoPtr &post) {
        if (self)
            self->didSelectFeaturedPost(post);
    };
}

WonderfulDynamicTableViewCell::FileBlock NewDiscoverActions::featuredFileTapBlock()
{
    QPointer<NewDiscoverActions> self(this);
    return [self](WonderfulDynamicCollectionViewCell *tile, const QList<KorvaFileInfoPtr> &files) {
        if (self)
            self->didTapFeaturedFiles(tile, files);
    };
}

void NewDiscoverActions::didSelectFeaturedPost(const DynamicBaseInfoPtr &post)
{
    if (post)
        push(DynamicDetailViewController::initWithDynamicBaseInfo(post), true);
}

// The first file decides for the whole tile: a video is played, with the tile's post placed under
// the player, otherwise the files open as pictures from the first one. Without a tile there is
// neither a post nor a thumbnail to pass on.
void NewDiscoverActions::didTapFeaturedFiles(WonderfulDynamicCollectionViewCell *tile,
                                             const QList<KorvaFileInfoPtr> &files)
{
    if (files.isEmpty())
        return;
    if (newDiscoverIsVideo(files.first())) {
        showVideoWithFileInfo(files.first(), tile ? tile->dynamic() : nullptr);
        return;
    }
    QList<QWidget *> thumbs;
    if (tile)
        thumbs.append(tile->contentImageView());
    // Only the first picture has a thumbnail here; openPictures gives the others none.
    openPictures(files, 0, thumbs, false);
}

// Makes one browser entry for each file, in the same order, so that the index means the same in
// both lists. A null file keeps its place as an entry with no file data. With storedPathAsAddress,
// a file's stored path, if it has one, is used in place of its id.
void NewDiscoverActions::openPictures(const QList<KorvaFileInfoPtr> &files, qint64 index, const QList<QWidget *> &thumbs,
                                      bool storedPathAsAddress)
{
    if (files.isEmpty())
        return;
    QList<MediaRoutes::PhotoBrowserPicture> pictures;
    for (qsizetype i = 0; i < files.size(); ++i) {
        MediaRoutes::PhotoBrowserPicture picture;
        if (const KorvaFileInfoPtr &file = files.at(i)) {
            picture.fileId = file->fileID();
            if (storedPathAsAddress && !file->storedPath().isEmpty()) {
                // The id is cleared so that the entry names its picture by the address alone.
                picture.fileId = 0;
                picture.url = file->storedPath();
            }
        }
        // The thumbnail list may be shorter than the file list; entries past its end get none.
        picture.thumbView = i < thumbs.size() ? thumbs.at(i) : nullptr;
        pictures.append(picture);
    }
    if (m_commentBar)
        m_commentBar->resignKeyboard();
    // Keeps the start inside the list: of three pictures, index 5 starts at 2 and index -1 at 0.
    // The upper bound cannot fall below 0, since an empty list has returned above.
    const int start = int(qBound<qint64>(0, index, pictures.size() - 1));
    MediaRoutes::shared().openPhotoBrowser(screen(), pictures, start);
}

void NewDiscoverActions::showVideoWithFileInfo(const KorvaFileInfoPtr &file, const DynamicBaseInfoPtr &post)
{
    if (!newDiscoverIsVideo(file))
        return;
    const QUrl url = file->localOrCloudVideoURL();
    // Only a KorvaFileDto can name a first picture; for another kind of file the player is given
    // 0.
    const auto record = std::dynamic_pointer_cast<KorvaFileDto>(file);
    MediaRoutes::shared().presentVideoPlayer(screen(), url, QImage(), record ? record->firstPicId() : 0);
    // Under the player, so that closing it shows the post.
    if (post)
        push(DynamicDetailViewController::initWithDynamicBaseInfo(post), true, false);
}

// ---- cards

void NewDiscoverActions::operateBtnClickWithType(DiscoverTableViewCell *cell, qint64 type)
{
    // Holds the item for the whole call, even if the cell is given another one meanwhile.
    const FoundInfoPtr item = cell ? cell->foundInfo() : nullptr;
    if (!item)
        return;
    // The same button means different things on different cards, so the action is chosen from the
    // item's type and the button's type together.
    switch (Logic::cardAction(item->type, type)) {
    case Logic::CardAction::PraiseOuting:
        // Without the outing's data no request goes out and no reply will come, so the praise
        // button's in-progress look has to be ended here.
        if (const auto outing = item->payload<FoundActivityInfo>(); outing && outing->activityBaseInfo)
            praiseActivity(outing->activityBaseInfo->activityID, cell);
        else
            cell->operateFinishWithType(1);
        break;
    case Logic::CardAction::OutingComments:
        if (const auto outing = item->payload<FoundActivityInfo>(); outing && outing->activityBaseInfo)
            OutingsRoutes::shared().openOutingComments(screen(), outing->activityBaseInfo->activityID,
                                                   outing->activityBaseInfo->source);
        break;
    case Logic::CardAction::PraiseTrack:
        praiseTrack(item->payload<FoundTrackInfo>() ? item->payload<FoundTrackInfo>()->trackId : 0, cell);
        break;
    case Logic::CardAction::DownloadTrack:
        downloadTrack(item->payload<FoundTrackInfo>() ? item->payload<FoundTrackInfo>()->trackId : 0, cell);
        break;
    case Logic::CardAction::ShopComments:
        // The shop's comment page keeps the tab bar, unlike the other web pages opened from this
        // list.
        if (const auto mall = item->payload<FoundMallInfo>())
            openWebPage(mall->commentUrl, false);
        break;
    case Logic::CardAction::None:
        break;
    }
}

// An id of 0 or below names no user, and nothing opens.
void NewDiscoverActions::headViewClickWithUserId(DiscoverTableViewCell *, qint64 userId)
{
    if (userId > 0)
        ProfileRoutes::shared().openUserHome(screen(), userId);
}

void NewDiscoverActions::quilboHeadViewClickWithUserIdString(DiscoverTableViewCell *, const QString &userId)
{
    if (!userId.isEmpty())
        ProfileRoutes::shared().openPartnerUserHome(screen(), userId);
}

void NewDiscoverActions::praiseTrack(qint64 trackId, DiscoverTableViewCell *cell)
{
    // Without a login no request is sent, so no reply would ever release the button; it is
    // released at once.
    if (!AccountManager::hasLoggedIn()) {
        checkLogin();
        if (cell)
            cell->operateFinishWithType(1);
        return;
    }
    praiseCard(kPraiseTrackCommand, Logic::trackPraiseBody(trackId), false, cell);
}

void NewDiscoverActions::praiseActivity(qint64 activityId, DiscoverTableViewCell *cell)
{
    if (!AccountManager::hasLoggedIn()) {
        checkLogin();
        if (cell)
            cell->operateFinishWithType(1);
        return;
    }
    // Whole seconds, as the outing server reads this request.
    const qint64 seconds = platform::Clock::currentMSecsSinceEpoch() / 1000;
    praiseCard(kPraiseOutingCommand, Logic::outingPraiseBody(activityId, seconds), true, cell);
}

// The common path of both card praises: the flag only selects which rules read the reply. Object,
// row and item are all held weakly, so a pending request keeps none of them alive.
void NewDiscoverActions::praiseCard(quint16 command, const QByteArray &body, bool outing, DiscoverTableViewCell *cell)
{
    QPointer<NewDiscoverActions> self(this);
    QPointer<DiscoverTableViewCell> row(cell);
    // Remembers which item was asked about. The row alone does not tell, since the table reuses
    // its cells for other items.
    std::weak_ptr<FoundInfo> asked = cell ? cell->foundInfo() : nullptr;
    KorvaneIMSocketHandle::defaultHandler().sendData(
        body, command, [self, row, asked, outing](qint32 code, const QString &text, const QByteArray &) {
            // Moves to the main thread before the cell or any message view is touched.
            platform::Dispatch::runOnMain([self, row, asked, outing, code, text] {
                if (!self)
                    return;
                const Logic::CardPraiseReply reply =
                    outing ? Logic::outingPraiseReply(code, text) : Logic::trackPraiseReply(code, text);
                // The message is shown even when the row has moved on to another item, because it
                // answers the user's tap and not the row.
                self->showMessage(KRLocalizedString(reply.message));
                // The row is held weakly and may show another item by now: then it hears nothing.
                const FoundInfoPtr item = asked.lock();
                if (!row || !item || row->foundInfo() != item)
                    return;
                // Marking and counting are separate: an item the server had already recorded as
                // praised is shown selected without its count going up. The cell makes these
                // changes on the item it shares with the list, so the list needs no update of its
                // own.
                if (reply.markedPraised)
                    row->foundInfoHasPraised();
                if (reply.counted)
                    row->operateSuccessWithType(1);
                row->operateFinishWithType(1);
            });
        });
}

// ---- track downloads

void NewDiscoverActions::downloadTrack(qint64 trackId, DiscoverTableViewCell *cell)
{
    if (!AccountManager::hasLoggedIn()) {
        checkLogin();
        if (cell)
            cell->operateFinishWithType(3);
        return;
    }
    const auto store = TrackDataManager::manager();
    const KorvaTrackInfoPtr stored =
        store ? store->trackInfoByTrackOrSportID(trackId, KorvaTrackInfo::StoreMarkTrack) : nullptr;
    // A stored track that has a store id counts as downloaded and is not fetched again; a record
    // without one goes on to the download.
    if (stored && !stored->storeID().isEmpty()) {
        showMessage(text("您已下载了该轨迹"));
        if (cell)
            cell->operateFinishWithType(3);
        return;
    }
    // A running download keeps the button busy until it reports.
    if (m_downloadingTrackIds.contains(trackId))
        return;
    // Entered before the loading starts, so that a second tap meets the check above. The id leaves
    // the list when loading fails or when the helper reports its end.
    m_downloadingTrackIds.append(trackId);
    QPointer<NewDiscoverActions> self(this);
    QPointer<DiscoverTableViewCell> row(cell);
    std::weak_ptr<FoundInfo> asked = cell ? cell->foundInfo() : nullptr;
    // The first of two stages: this loads the track's data, then a helper downloads the track and
    // reports to didFinishDownloadTrackData. The button's in-progress look ends after the first
    // stage.
    TrackDownloadManager::loadTrackDataWithTrackID(
        trackId, {}, [self, row, asked, trackId](const KorvaTrackDataPtr &data, const QString &message) {
            if (!self)
                return;
            // Data without track info, or data that comes with a message, counts as a failure just
            // as missing data does.
            if (!data || !data->trackInfo() || !message.isEmpty()) {
                self->showMessage(text("下载失败"));
                self->m_downloadingTrackIds.removeAll(trackId);
            } else {
                self->m_downloadingTrackData.insert(trackId, data);
                auto *helper = new TrackDownloadHelper(self->m_screen, data);
                // As a child of this object the helper is destroyed with it if it has not finished
                // by then.
                helper->setParent(self);
                helper->setDelegate(self);
                // Data and helper are registered before the download starts, so that even a helper
                // that reports at once finds its entries to be removed.
                self->m_downloadHelpers.insert(trackId, helper);
                helper->downLoadTrack();
            }
            const FoundInfoPtr item = asked.lock();
            if (row && item && row->foundInfo() == item)
                row->operateFinishWithType(3);
        });
}

void NewDiscoverActions::didFinishDownloadTrackData(TrackDownloadHelper &, const KorvaTrackDataPtr &data,
                                                    const QString &message)
{
    if (!data || !data->trackInfo())
        return;
    const qint64 trackId = data->trackInfo()->trackId();
    // Only a download still listed here is handled, so a second report for the same track neither
    // counts nor announces it again.
    if (!m_downloadingTrackIds.contains(trackId))
        return;
    // The bookkeeping is cleared before the outcome is looked at, so a failed track can be tried
    // again.
    m_downloadingTrackIds.removeAll(trackId);
    m_downloadingTrackData.remove(trackId);
    // The helper is the one making this call, so it must not be deleted until control has returned
    // from it.
    if (const QPointer<TrackDownloadHelper> helper = m_downloadHelpers.take(trackId))
        helper->deleteLater();
    if (!message.isEmpty() || !m_host)
        return;
    // The track may have left the list during the download. Then no count goes up, but the success
    // is still announced below.
    if (const FoundInfoPtr item = Logic::trackItem(m_host->discoverFoundList(), trackId)) {
        item->payload<FoundTrackInfo>()->downloadNum += 1;
        m_host->discoverReloadData();
    }
    QPointer<NewDiscoverActions> self(this);
    // The delay is kept in milliseconds and passed on in seconds; dividing by 1000.0 keeps the
    // fraction, so 500 would become 0.5 and not 0.
    platform::Dispatch::after(kDownloadSuccessDelayMs / 1000.0, [self] {
        if (self)
            self->showMessage(text("下载轨迹成功"));
    }, this);
}

// ---- post rows

void NewDiscoverActions::didTapUser(DynamicListTableViewCell *, const KorvaIMBaseUserInfoPtr &user)
{
    if (user && user->uid > 0)
        ProfileRoutes::shared().openUserHomeWithUser(screen(), user);
}

void NewDiscoverActions::didTapPictureIndex(DynamicListTableViewCell *cell, qint64 index,
                                            const QList<KorvaFileInfoPtr> &pictures)
{
    if (!cell || index < 0 || index >= pictures.size())
        return;
    const FoundInfoPtr item = cell->foundInfo();
    const auto found = item ? item->payload<FoundDynamicInfo>() : nullptr;
    // A video inside a post opens the post's own page and does not start a player from the row.
    if (newDiscoverIsVideo(pictures.at(index)) && item && item->type == FoundTypeDynamic && found && found->dynamicInfo) {
        push(DynamicDetailViewController::initWithDynamicInfo(found->dynamicInfo), true);
        return;
    }
    QList<QWidget *> thumbs;
    if (cell->picturesView()) {
        // The tiles are taken in grid order, which pairs the first tile with the first picture and
        // so on.
        for (KRImageView *tile : cell->picturesView()->gridCells())
            thumbs.append(tile);
    }
    openPictures(pictures, index, thumbs, false);
}

void NewDiscoverActions::didTapAttachmentWithDynamicInfo(DynamicListTableViewCell *, const DynamicInfoPtr &post)
{
    if (post)
        DynamicOpeners::showAttachmentDetailWithDynamicInfo(screen(), post);
}

void NewDiscoverActions::didTapComment(DynamicListTableViewCell *cell, const FeedCommentInfoPtr &comment)
{
    if (cell && cell->foundInfo())
        commentWithFoundInfo(cell->foundInfo(), comment);
}

// Sharing and praising work on the post itself, while commenting needs the list item, because the
// comment bar keeps an item as its target.
void NewDiscoverActions::operateDynamic(DynamicListTableViewCell *cell, const DynamicInfoPtr &post, qint64 operateType)
{
    if (!cell || !post)
        return;
    const FoundInfoPtr item = cell->foundInfo();
    switch (operateType) {
    case DynamicOperateShare:
        ShareRoutes::shared().openPostShareList(screen(), post);
        break;
    case DynamicOperateComment:
        if (item)
            commentWithFoundInfo(item, nullptr);
        break;
    case DynamicOperatePraise: {
        if (!AccountManager::hasLoggedIn()) {
            checkLogin();
            // Answers the row's praise as not given, since no request goes out without a login.
            cell->praiseOperateRespondWithType(0);
            return;
        }
        QPointer<NewDiscoverActions> self(this);
        QPointer<DynamicListTableViewCell> row(cell);
        std::weak_ptr<FoundInfo> asked = item;
        // The post is held by the callback so that its praise state can be read when the reply
        // comes; the list item is held only weakly and may be gone.
        DynamicPostActions::praiseDynamic(post, [self, row, asked, post](const std::optional<QString> &message) {
            if (!self)
                return;
            const FoundInfoPtr praised = asked.lock();
            if (praised)
                self->relayoutPost(praised);
            // The row is told the state the post has after the reply, not the one asked for: 1
            // when it is praised, 0 otherwise.
            if (row && praised && row->foundInfo() == praised)
                row->praiseOperateRespondWithType(post->extInfo && post->extInfo->isZan ? 1 : 0);
            if (self->m_host)
                self->m_host->discoverReloadData();
            if (message)
                self->showMessage(*message);
        });
        break;
    }
    default:
        break;
    }
}

// Kind 0 is the post's topic and kind 1 a web address; a tap on another kind does nothing.
void NewDiscoverActions::didTapLink(DynamicListTableViewCell *cell, CommentLinkLabel *, const QString &linkText,
                                    quint64 linkKind)
{
    if (linkKind == 0) {
        const DynamicListFramePtr frame = cell ? cell->dynamicListFrame() : nullptr;
        // The post is taken from the row's layout first and from its item only if the layout has
        // none.
        DynamicInfoPtr post = frame ? frame->dynamicInfo() : nullptr;
        if (!post && cell && cell->foundInfo()) {
            if (const auto found = cell->foundInfo()->payload<FoundDynamicInfo>())
                post = found->dynamicInfo;
        }
        if (post && post->tagInfo && post->tagInfo->tagId > 0)
            FeedRoutes::shared().openFeedTopic(screen(), post->tagInfo->tagId);
        return;
    }
    if (linkKind == 1)
        openWebPage(linkText, true);
}

// Recomputes the stored layout after a post's praises or comments have changed. An item that is no
// post, or has no layout yet, is left alone.
void NewDiscoverActions::relayoutPost(const FoundInfoPtr &item)
{
    const auto found = item ? item->payload<FoundDynamicInfo>() : nullptr;
    if (found && found->dynamicFrame)
        found->dynamicFrame->updateFrame(rowWidth());
}

// ---- article rows

void NewDiscoverActions::didTapUser(DiscoverArticleTableViewCell *, const KorvaIMBaseUserInfoPtr &user)
{
    if (user && user->uid > 0)
        ProfileRoutes::shared().openUserHomeWithUser(screen(), user);
}

void NewDiscoverActions::didTapPictureIndex(DiscoverArticleTableViewCell *cell, qint64 index,
                                            const QList<KorvaFileDtoPtr> &pictures)
{
    if (index < 0 || index >= pictures.size())
        return;
    // A list of the derived file type does not convert to a list of the base type by itself, so it
    // is copied entry by entry.
    QList<KorvaFileInfoPtr> files;
    for (const KorvaFileDtoPtr &picture : pictures)
        files.append(picture);
    QList<QWidget *> thumbs;
    if (cell && cell->picturesView()) {
        for (KRImageView *tile : cell->picturesView()->gridCells())
            thumbs.append(tile);
    }
    // For articles the stored path is used as the address; posts pass false and go by the file id.
    openPictures(files, index, thumbs, true);
}

// Articles know only commenting and praising; other operations are ignored. Each way out of the
// praise branch that sends nothing tells the row to finish, as no reply will do it.
void NewDiscoverActions::operateArticleInfo(DiscoverArticleTableViewCell *cell,
                                            const std::shared_ptr<FoundArticleInfo> &article, qint64 operateType)
{
    if (!cell || !article)
        return;
    const FoundInfoPtr item = cell->foundInfo();
    if (operateType == DynamicOperateComment) {
        if (item)
            commentWithFoundInfo(item, nullptr);
        return;
    }
    if (operateType != DynamicOperatePraise)
        return;
    if (!AccountManager::hasLoggedIn()) {
        checkLogin();
        cell->praiseOperateFinish();
        return;
    }
    if (!item || item->isPraised) {
        showMessage(text("已经赞过了"));
        cell->praiseOperateFinish();
        return;
    }
    praiseArticle(cell, item, article);
}

void NewDiscoverActions::praiseArticle(DiscoverArticleTableViewCell *cell, const FoundInfoPtr &item,
                                       const std::shared_ptr<FoundArticleInfo> &article)
{
    // A praise travels as a comment without text: its commentType is 1, where sendComment uses 0
    // for a written one.
    auto praise = std::make_shared<CCommentInfo>();
    praise->commentId = 0;
    praise->commentType = 1;
    praise->businessType = 1;
    praise->commentTime = platform::Clock::now();
    QPointer<NewDiscoverActions> self(this);
    QPointer<DiscoverArticleTableViewCell> row(cell);
    std::weak_ptr<FoundInfo> asked = item;
    DynamicSocketHelper::dynamic_createNewComment(
        praise, article->articleId, QString(), 1,
        [self, row, asked, article](qint32 code, const QString &text, qint32, const FeedCommentInfoPtr &) {
            const FoundInfoPtr praised = asked.lock();
            // With the item gone there is nothing left to mark or lay out, and the reply is
            // dropped without a message.
            if (!self || !praised)
                return;
            // Brings the item and the article up to date and returns the message to show, if there
            // is one. The layout must follow it, since it is computed from the article's new
            // state.
            const std::optional<QString> message = Logic::applyArticlePraiseReply(
                *praised, *article, code, text, newDiscoverMe());
            if (article->ArticleFrame)
                article->ArticleFrame->updateFrameWithFoundArticleInfo(*article, self->rowWidth());
            if (row && row->foundInfo() == praised)
                row->praiseOperateFinish();
            if (self->m_host)
                self->m_host->discoverReloadData();
            if (message)
                self->showMessage(*message);
        });
}

void NewDiscoverActions::didTapComment(DiscoverArticleTableViewCell *cell, const FeedCommentInfoPtr &comment)
{
    if (cell && cell->foundInfo())
        commentWithFoundInfo(cell->foundInfo(), comment);
}

// ---- commenting

void NewDiscoverActions::ensureCommentBar()
{
    // The bar is made at the first comment and reused afterwards. Without a view it stays missing,
    // so callers check for it again after this call.
    if (m_commentBar || !messageView())
        return;
    m_commentBar = std::make_unique<FeedCommentBar>(messageView(), InputControl::EmotionAlt);
    QPointer<NewDiscoverActions> self(this);
    // The bar carries its target as an untyped pointer. The cast back is valid because
    // commentWithFoundInfo, which opens the bar, passes a FoundInfo; another kind of target would
    // break both handlers.
    m_commentBar->setActiveHandler([self](const std::shared_ptr<void> &target, bool active) {
        if (self)
            self->commentBarActive(std::static_pointer_cast<FoundInfo>(target), active);
    });
    m_commentBar->setSendHandler([self](const FeedCommentBar::Comment &comment, std::function<void(bool)> finished) {
        if (!self) {
            // The bar gets its answer even when this object no longer exists.
            finished(false);
            return;
        }
        self->sendComment(std::static_pointer_cast<FoundInfo>(comment.target), comment.text, comment.respondId,
                          std::move(finished));
    });
}

// With a comment given, the new one answers it and its author is named to the bar; without one it
// is a comment on the item itself, with no user and id 0. Nothing opens while the login check
// fails.
void NewDiscoverActions::commentWithFoundInfo(const FoundInfoPtr &item, const FeedCommentInfoPtr &respondComment)
{
    if (!item || !checkLogin())
        return;
    ensureCommentBar();
    if (!m_commentBar)
        return;
    m_commentingFoundInfo = item;
    m_commentBar->openFor(item, respondComment ? respondComment->commentUser : nullptr,
                          respondComment ? respondComment->commentId : 0);
}

void NewDiscoverActions::setInputControlActive(bool active)
{
    // Until the first comment there is no bar, and leaving the page or scrolling then has nothing
    // to close.
    if (m_commentBar)
        m_commentBar->setInputControlActive(active);
}

void NewDiscoverActions::screenWillDisappear()
{
    setInputControlActive(false);
}

void NewDiscoverActions::tableWillBeginDragging()
{
    setInputControlActive(false);
}

// Hides the row's own comment button while the bar is active and shows it again afterwards.
void NewDiscoverActions::commentBarActive(const FoundInfoPtr &item, bool active)
{
    if (!m_host || !item)
        return;
    // Looked up anew at each call, since the item may have moved or left the list while the bar
    // was open.
    const qsizetype index = Logic::indexOf(m_host->discoverFoundList(), item);
    platform::TableView *table = m_host->discoverTableView();
    if (index < 0 || !table)
        return;
    const platform::IndexPath path{Logic::discoverSection(m_host->discoverHasFeaturedPosts()), int(index)};
    // Only a row on screen has a cell to change.
    if (!table->indexPathsForVisibleRows().contains(path))
        return;
    platform::TableViewCell *cell = table->cellForRowAtIndexPath(path);
    // Posts and articles use different cells with the same button call; a cell of another type is
    // left as it is.
    if (auto *postRow = qobject_cast<DynamicListTableViewCell *>(cell))
        postRow->commentInputBtnShow(!active);
    else if (auto *articleRow = qobject_cast<DiscoverArticleTableViewCell *>(cell))
        articleRow->commentInputBtnShow(!active);
}

// Posts and articles are sent by different calls, and other items cannot be commented on. The
// finished callback is called with false at once when nothing can be sent, otherwise with whether
// the reply's code was 0.
void NewDiscoverActions::sendComment(const FoundInfoPtr &item, const QString &text, qint64 respondId,
                                     std::function<void(bool accepted)> finished)
{
    if (!item) {
        finished(false);
        return;
    }
    QPointer<NewDiscoverActions> self(this);
    if (item->type == FoundTypeDynamic) {
        const auto found = item->payload<FoundDynamicInfo>();
        if (!found || !found->dynamicInfo) {
            finished(false);
            return;
        }
        // The post gains the comment through the broadcast that follows a success.
        DynamicPostActions::sendComment(found->dynamicInfo, text, respondId,
                                        [self, finished](qint32 code, const QString &message) {
                                            if (self && code == 0 && self->m_host)
                                                self->m_host->discoverReloadData();
                                            else if (self)
                                                self->showMessage(message);
                                            finished(code == 0);
                                        });
        return;
    }
    const auto article = item->type == FoundTypeArticle ? item->payload<FoundArticleInfo>() : nullptr;
    if (!article) {
        finished(false);
        return;
    }
    auto comment = std::make_shared<FeedCommentInfo>();
    // Carries the id of the comment being answered, or 0 when the comment is for the article
    // itself.
    comment->commentId = respondId;
    comment->commentType = 0;
    comment->businessType = 1;
    comment->commentContent = text;
    comment->commentTime = platform::Clock::now();
    comment->commentUser = newDiscoverMe();
    // The list item is held weakly and only decides about the reload; the article is held by the
    // callback, so its count and comments are updated in either case.
    std::weak_ptr<FoundInfo> asked = item;
    DynamicSocketHelper::dynamic_createNewComment(
        comment, article->articleId, QString(), 1,
        [self, asked, article, comment, finished](qint32 code, const QString &message, qint32,
                                                   const FeedCommentInfoPtr &added) {
            if (code == 0) {
                article->commentNum += 1;
                // New comments go to the front. The one from the reply is preferred, and the one
                // built above is used when the reply brings none.
                article->comments.prepend(added ? added : comment);
                // The row's height has to follow the added comment, so the layout is renewed
                // before the table reloads.
                if (self && article->ArticleFrame)
                    article->ArticleFrame->updateFrameWithFoundArticleInfo(*article, self->rowWidth());
                if (self && self->m_host && !asked.expired())
                    self->m_host->discoverReloadData();
            } else if (self) {
                self->showMessage(message);
            }
            // Told last, after the article has been updated, and also when this object is gone.
            finished(code == 0);
        });
}

// ---- compose

void NewDiscoverActions::composeBtnClick()
{
    if (!m_screen)
        return;
    DynamicComposeEntry::Options options;
    options.issueCompletionAction = 1;
    options.overTopPresentedScreen = true;
    DynamicComposeEntry::start(m_screen, options);
}

// ---- broadcasts

void NewDiscoverActions::observeNotifications()
{
    auto &center = platform::NotificationCenter::defaultCenter();
    QPointer<NewDiscoverActions> self(this);
    // Every change lands on the main thread, then the table shows it.
    auto onMain = [self](std::function<bool(NewDiscoverActions &)> change) {
        // The change function returns whether it altered something, and only then is the table
        // reloaded. The host is checked here on its behalf, so the functions passed in below use
        // it without a check.
        platform::Dispatch::runOnMain([self, change] {
            if (self && self->m_host && change(*self))
                self->m_host->discoverReloadData();
        });
    };
    center.observe<PraiseActivityNote>(this, [onMain](const PraiseActivityNote &note) {
        // The note is only a reference and the change may run later, so the id is copied out of
        // it.
        const qint64 id = note.activityId;
        onMain([id](NewDiscoverActions &actions) {
            return bool(Logic::praiseOuting(actions.m_host->discoverFoundList(), id));
        });
    });
    center.observe<PraiseTrackNote>(this, [onMain](const PraiseTrackNote &note) {
        const qint64 id = note.trackId;
        onMain([id](NewDiscoverActions &actions) {
            return bool(Logic::praiseTrack(actions.m_host->discoverFoundList(), id));
        });
    });
    center.observe<DidPraisedAndCommentDynamicNote>(this, [onMain](const DidPraisedAndCommentDynamicNote &note) {
        // The change below reads the post's id, so a note without a post must stop here.
        if (!note.post)
            return;
        // A copy of the whole note, which keeps its post available until the change has run.
        const std::optional<DynamicPostActions::PraisedNote> praised = note;
        onMain([praised](NewDiscoverActions &actions) {
            const FoundInfoPtr item = Logic::postItem(actions.m_host->discoverFoundList(), praised->post->dynamicId,
                                                      praised->post.get());
            // When merging reports no difference the function ends with false, which spares a
            // layout and a reload.
            if (!item || !DynamicPostActions::mergePraised(*item->payload<FoundDynamicInfo>()->dynamicInfo, *praised))
                return false;
            actions.relayoutPost(item);
            return true;
        });
    });
    center.observe<DidReceivedDynamicCommentNote>(this, [onMain](const DidReceivedDynamicCommentNote &note) {
        if (note.dynamicId <= 0)
            return;
        const std::optional<DynamicPostActions::ReceivedNote> received = note;
        onMain([received](NewDiscoverActions &actions) {
            const FoundInfoPtr item = Logic::postItem(actions.m_host->discoverFoundList(), received->dynamicId);
            if (!item)
                return false;
            // Merging gives no result here, so a listed post that receives a comment note is laid
            // out and reloaded each time.
            DynamicPostActions::mergeReceived(*item->payload<FoundDynamicInfo>()->dynamicInfo, *received);
            actions.relayoutPost(item);
            return true;
        });
    });
    center.observe<DynamicDidDeleteNote>(this, [onMain](const DynamicDidDeleteNote &note) {
        const qint64 dynamicId = note.dynamicId;
        onMain([dynamicId](NewDiscoverActions &actions) {
            const FoundInfoPtr item = Logic::deletedItem(actions.m_host->discoverFoundList(), dynamicId);
            if (!item)
                return false;
            // The host takes the item out, as the list obtained from it here is only for
            // searching; the reload follows from the true below.
            actions.m_host->discoverRemoveFoundInfo(item);
            return true;
        });
    });
}
