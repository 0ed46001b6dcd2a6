/*
 * Turns taps on post rows, and notices from other screens, into changes to shared post objects and
 * redraws of the host's rows. A tap arrives through the cell's delegate calls and goes on to
 * DynamicPostActions, a route or a pushed controller; where an answer comes back later, it updates
 * the frame and asks the host to reload. Comments take a longer path: the bar is built on first
 * use, hands its text to sendComment, and learns through a callback whether it must put the text
 * back. The rows stay the host's and are read afresh through m_host, a plain pointer that must
 * stay valid as long as this object is used. The screen is held by a guarded pointer, because an
 * answer may come after it has gone.
 */
#include "Feed/Screens/ListActions/DynamicFrameRowsActions.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Images/PictureGridView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Controls/Views/KRImageView.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Files/KorvaFileDto.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Core/Network/NSParameterHelper.h"
#include "Feed/Screens/Detail/DynamicDetailViewController.h"
#include "Feed/Services/Posts/DynamicPostActions.h"
#include "Feed/Screens/MyPosts/DynamicOpeners.h"
#include "Feed/Services/Network/DynamicBusinessHandler.h"
#include "Feed/Services/Network/DynamicSocketHelper.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Feed/Screens/TopicPage/QXDynamicTagSubjectViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"
#include "Media/MediaRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Share/ShareRoutes.h"
#include "Core/Files/LocalFileManager.h"

#include <tuple>


using platform::IndexPath;
using platform::Notification;
using platform::NotificationCenter;
using platform::keytext::text;

// A tag whose tagId is zero or negative counts as no topic, and the null answer makes didTapLink
// ignore the tap.
TagInfoPtr DynamicFrameRowsHost::topicForLink(const DynamicInfoPtr &post) const
{
    if (!post || !post->tagInfo || post->tagInfo->tagId <= 0)
        return nullptr;
    return post->tagInfo;
}

// The QObject parent is null, so the creator must delete this object; the screen pointer gives no
// ownership either way. Nothing is registered here: the notifications wait for
// observeNotifications.
DynamicFrameRowsActions::DynamicFrameRowsActions(UIBaseTableViewController *screen, DynamicFrameRowsHost *host,
                                                 Options options)
    : QObject(nullptr)
    , m_screen(screen)
    , m_host(host)
    , m_options(options)
{
}

DynamicFrameRowsActions::~DynamicFrameRowsActions()
{
    // The notification handlers capture this object unguarded, so their registration has to end
    // before it is destroyed.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void DynamicFrameRowsActions::observeNotifications()
{
    // Registers the handlers once, however often the screen calls this. Without the flag a second
    // call would register them again.
    if (m_observing)
        return;
    m_observing = true;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.observe<DidPraisedAndCommentDynamicNote>(
        this, [this](const DidPraisedAndCommentDynamicNote &note) { receivePraised(note); });
    center.observe<DidReceivedDynamicCommentNote>(this, [this](const DidReceivedDynamicCommentNote &note) { receiveComment(note); });
    center.observe<DynamicDidDeleteNote>(this, [this](const DynamicDidDeleteNote &note) { receiveDeleted(note); });
}

DynamicListFramePtr DynamicFrameRowsActions::frameAt(const IndexPath &indexPath) const
{
    // Reads the host's current list by reference, so the answer is valid only for the rows as they
    // stand now. A stale index path gives null instead of an out-of-range read: with 3 rows, both
    // -1 and 3 give null. Only the row is looked at, not the section.
    const QList<DynamicListFramePtr> &rows = m_host->rowsItems();
    return indexPath.row >= 0 && indexPath.row < rows.size() ? rows.at(indexPath.row) : nullptr;
}

platform::TableViewCell *DynamicFrameRowsActions::cellForRow(platform::TableView *tableView, const IndexPath &indexPath)
{
    DynamicListTableViewCell *cell = DynamicListTableViewCell::cellWithTableView(tableView);
    cell->setDelegate(this);
    const DynamicListFramePtr frame = frameAt(indexPath);
    // A row that is no longer in the list still yields a cell, since the table needs one; it
    // simply gets no frame.
    if (!frame)
        return cell;
    cell->setDynamicListFrame(frame);
    // The row being answered keeps its comment entry hidden through reloads.
    const bool answering = m_commentBar && m_commentBar->isActive() && m_commentBar->target() == frame;
    // Both states are written, not only the hidden one, so a cell that is handed out again gets
    // its entry back when its row is not the one being answered.
    cell->commentInputBtnShow(!answering);
    return cell;
}

double DynamicFrameRowsActions::heightForRow(const IndexPath &indexPath) const
{
    const DynamicListFramePtr frame = frameAt(indexPath);
    // A row without a frame takes no height, in step with cellForRow, which leaves such a cell
    // unfilled.
    return frame ? frame->cellHeight() : 0;
}

void DynamicFrameRowsActions::didSelectRow(platform::TableView *tableView, const IndexPath &indexPath)
{
    // Deselected before the push, so the row is not left highlighted when the user comes back.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (const DynamicListFramePtr frame = frameAt(indexPath))
        openDetail(frame->dynamicInfo());
}

void DynamicFrameRowsActions::openDetail(const DynamicInfoPtr &post)
{
    // The detail is only ever pushed, so a screen outside a navigation controller opens nothing.
    if (!post || !m_screen || !m_screen->navigationController())
        return;
    // The detail shares the row's post: its praise and comments show here at once.
    DynamicDetailViewController *detail = DynamicDetailViewController::initWithDynamicInfo(post);
    detail->setHidesBottomBarWhenPushed(true);
    m_screen->navigationController()->pushViewController(detail, true);
}

// ---- rows

void DynamicFrameRowsActions::didTapUser(DynamicListTableViewCell *, const KorvaIMBaseUserInfoPtr &user)
{
    // Only a positive uid names a user whose home can be opened; a tap on any other is dropped.
    if (m_screen && user && user->uid > 0)
        ProfileRoutes::shared().openUserHomeWithUser(m_screen, user);
}

// The tapped file alone decides the path: a video is played or opens its post, as the options say,
// and anything else opens the photo browser on the whole list.
void DynamicFrameRowsActions::didTapPictureIndex(DynamicListTableViewCell *cell, qint64 index,
                                                 const QList<KorvaFileInfoPtr> &pictures)
{
    if (!m_screen || index < 0 || index >= pictures.size() || !pictures.at(index))
        return;
    const KorvaFileInfoPtr &tapped = pictures.at(index);
    if (tapped->fileType() == LocalFileManager::Video) {
        if (m_options.videoTap == VideoTap::PlayVideo)
            playVideo(tapped);
        else if (cell && cell->dynamicListFrame())
            openDetail(cell->dynamicListFrame()->dynamicInfo());
        return;
    }
    QList<MediaRoutes::PhotoBrowserPicture> shown;
    const QList<KRImageView *> thumbs =
        cell && cell->picturesView() ? cell->picturesView()->gridCells() : QList<KRImageView *>();
    // Each picture gets an entry, even a null one, which goes in with file id 0. Skipping it would
    // shift the later ones: for pictures a, null, c and a tap on index 2, shown has three entries
    // and index 2 is still c.
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        MediaRoutes::PhotoBrowserPicture picture;
        picture.fileId = pictures.at(i) ? pictures.at(i)->fileID() : 0;
        // The grid may hold fewer cells than there are pictures; those beyond it go to the browser
        // without a thumbnail view.
        if (i < thumbs.size())
            picture.thumbView = thumbs.at(i);
        shown.append(picture);
    }
    // The bar stays up, lowered, while the pictures show.
    if (m_commentBar)
        m_commentBar->resignKeyboard();
    MediaRoutes::shared().openPhotoBrowser(m_screen, shown, int(index));
}

void DynamicFrameRowsActions::playVideo(const KorvaFileInfoPtr &video)
{
    // A file with a local path plays from disk; only without one is the address built from its
    // file id.
    const QUrl address = !video->filePath().isEmpty() ? QUrl::fromLocalFile(video->filePath())
                                                      : NSParameterHelper::fileRequestForID(video->fileID(), 0).url();
    // Only a KorvaFileDto has the id of a first picture. For other file objects the cast gives
    // null and the player gets 0.
    const auto *dto = dynamic_cast<const KorvaFileDto *>(video.get());
    MediaRoutes::shared().presentVideoPlayer(m_screen, address, QImage(), dto ? dto->firstPicId() : 0);
}

void DynamicFrameRowsActions::didTapAttachmentWithDynamicInfo(DynamicListTableViewCell *, const DynamicInfoPtr &post)
{
    if (m_screen)
        DynamicOpeners::showAttachmentDetailWithDynamicInfo(m_screen, post);
}

// Handles two kinds of link: 0 opens the post's topic, 1 opens linkText as a web address. Other
// kinds, and an empty address, do nothing.
void DynamicFrameRowsActions::didTapLink(DynamicListTableViewCell *cell, CommentLinkLabel *, const QString &linkText,
                                         quint64 linkKind)
{
    if (!m_screen)
        return;
    platform::NavigationController *navigation = m_screen->navigationController();
    if (linkKind == 0) {
        const DynamicInfoPtr post = cell && cell->dynamicListFrame() ? cell->dynamicListFrame()->dynamicInfo() : nullptr;
        // The host is asked for the topic instead of the post being read here, so a screen can
        // override topicForLink. A null topic ends the tap without a message.
        if (const TagInfoPtr tag = m_host->topicForLink(post); tag && navigation)
            navigation->pushViewController(QXDynamicTagSubjectViewController::initWithTagInfo(tag), true);
        return;
    }
    if (linkKind != 1 || linkText.isEmpty())
        return;
    // The user's identity goes only to the maker's own pages.
    QWebViewController *web = QWebViewController::initWithUrl(linkText, QWebViewController::isOwnPageOrigin(QWebViewController::urlFromAddress(linkText)));
    if (navigation) {
        web->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(web, true);
        return;
    }
    // Without a navigation controller the page is presented over the screen instead of being
    // pushed.
    m_screen->presentViewController(web, true);
}

void DynamicFrameRowsActions::didTapComment(DynamicListTableViewCell *cell, const FeedCommentInfoPtr &comment)
{
    // The tapped comment goes along, so the bar opens answering its author and not the post as a
    // whole.
    if (cell)
        commentDynamicWithDynamicListFrame(cell->dynamicListFrame(), comment);
}

void DynamicFrameRowsActions::operateDynamic(DynamicListTableViewCell *cell, const DynamicInfoPtr &post,
                                             qint64 operateType)
{
    // deletePost and sharePost read the post's dynamicId without a check of their own and rely on
    // this one.
    if (!post || !m_screen)
        return;
    switch (operateType) {
    case DynamicOperateDelete: {
        // The alert may be answered after the list has been closed, so the answer goes through a
        // guarded pointer and then does nothing.
        QPointer<DynamicFrameRowsActions> self(this);
        confirmDelete([self, post] {
            if (self)
                self->deletePost(post);
        });
        break;
    }
    case DynamicOperatePraise:
        praise(cell, post);
        break;
    case DynamicOperateComment:
        // The null comment means that the post itself is answered. The cell is needed because the
        // bar's target is its frame, not the post.
        if (cell)
            commentDynamicWithDynamicListFrame(cell->dynamicListFrame(), nullptr);
        break;
    case DynamicOperateShare:
        sharePost(post);
        break;
    case DynamicOperateReissue:
        republish(cell, post);
        break;
    // A post that is still being published only gets a message; no action is started on it.
    case DynamicOperateIssuing:
        ViewProgress::showMessage(m_screen->view(), DynamicPostActions::issuingText());
        break;
    default:
        break;
    }
}

// ---- actions

void DynamicFrameRowsActions::praise(DynamicListTableViewCell *cell, const DynamicInfoPtr &post)
{
    // When the login check fails no request is sent and no callback will come, so the cell has to
    // get its answer here.
    if (!DynamicPostActions::checkLogin()) {
        if (cell)
            cell->praiseOperateRespondWithType(0);
        return;
    }
    const DynamicListFramePtr frame = cell ? cell->dynamicListFrame() : nullptr;
    // The row's frame is captured along with the post, so it can be recalculated even if the list
    // has replaced it by the time the answer comes.
    QPointer<DynamicFrameRowsActions> self(this);
    DynamicPostActions::praiseDynamic(post, [self, frame, post](const std::optional<QString> &message) {
        // The post changed also when the screen has gone; only the views wait for it.
        if (frame)
            frame->updateFrame();
        if (!self)
            return;
        // A refresh meanwhile may have put the post in another row.
        const qsizetype index = DynamicPostActions::indexOfPost(self->m_host->rowsItems(), post);
        // The captured frame was already updated above, so only a different one needs it. If a
        // refresh moved the post from frame A in row 0 to frame B in row 2, A is updated first and
        // B here.
        if (index >= 0 && self->m_host->rowsItems().at(index) != frame)
            self->m_host->rowsItems().at(index)->updateFrame();
        // The rows are redrawn after every answer, whether or not it brings a message to show.
        self->m_host->reloadRows();
        if (message && self->m_screen)
            ViewProgress::showMessage(self->m_screen->view(), *message);
    });
}

void DynamicFrameRowsActions::deletePost(const DynamicInfoPtr &post)
{
    if (!m_screen)
        return;
    // Kept as a value and captured by the callback, so that starting and stopping the loading sign
    // rest on the same answer even if dynamicId changes in between. A post with no positive id is
    // deleted without the sign.
    const bool published = post->dynamicId > 0;
    if (published)
        ViewProgress::startLoading(m_screen->view());
    // The callback touches only the screen's view, so it guards the screen and not this object.
    // Changing the rows is left to receiveDeleted.
    QPointer<UIBaseTableViewController> screen(m_screen);
    // The deletion's announcement takes the row out of every list, this one too.
    DynamicPostActions::deleteDynamic(post, [screen, published](bool, const QString &message) {
        if (!screen)
            return;
        if (published)
            ViewProgress::stopLoading(screen->view());
        // The success flag is ignored here: whatever the outcome, a message is shown if there is
        // one.
        if (!message.isEmpty())
            ViewProgress::showMessage(screen->view(), message);
    });
}

void DynamicFrameRowsActions::confirmDelete(std::function<void()> yes)
{
    // The handler gets the index of the button: 1 is the confirming one, and any other index
    // leaves the post alone.
    UIAlertViewUtility::showAlert(text("确定要删除该动态吗？"), QString(), text("取消"),
                                  text("确定"), [yes](int index) {
                                      if (index == 1 && yes)
                                          yes();
                                  });
}

void DynamicFrameRowsActions::confirmRepublish(const DynamicInfoPtr &post, std::function<void()> yes)
{
    UIAlertViewUtility::showAlert(text("动态发布失败，是否要重新发布？"), QString(), text("取消"),
                                  text("确定"), [post, yes](int index) {
                                      // Publishing starts inside the alert's answer and needs
                                      // nothing from this object, so it goes ahead even if the
                                      // list has closed meanwhile. The yes callback comes after it
                                      // and serves only the row's display.
                                      if (index != 1 || !post)
                                          return;
                                      QXDynamicIssueManager::shareDynamicIssueManager().issueNewDynamic(post);
                                      if (yes)
                                          yes();
                                  });
}

void DynamicFrameRowsActions::republish(DynamicListTableViewCell *cell, const DynamicInfoPtr &post)
{
    // While the question is open the cell may be destroyed or given another post. The guarded
    // pointer covers the first case and the comparison below the second.
    QPointer<DynamicListTableViewCell> row(cell);
    confirmRepublish(post, [row, post] {
        // Only a row that still shows the post turns to "uploading".
        if (row && row->dynamicListFrame() && row->dynamicListFrame()->dynamicInfo() == post)
            row->ReissueConfirm();
    });
}

void DynamicFrameRowsActions::sharePost(const DynamicInfoPtr &post)
{
    // Only a published post has a page to share.
    if (post->dynamicId <= 0)
        return;
    ShareRoutes::shared().openPostShareList(m_screen, post);
}

// ---- comments

void DynamicFrameRowsActions::ensureCommentBar()
{
    // The bar is made once and lives in the screen's view, so without a screen there is nothing to
    // put it in.
    if (m_commentBar || !m_screen)
        return;
    m_commentBar = std::make_unique<FeedCommentBar>(m_screen->view(), m_options.commentResource);
    m_commentBar->setBlankRefusal(m_options.blankRefusal);
    QPointer<DynamicFrameRowsActions> self(this);
    // Set before the bar is first opened, because openFor reports the opening through this handler
    // at once.
    m_commentBar->setActiveHandler([self](const std::shared_ptr<void> &target, bool active) {
        if (self)
            self->commentBarActiveChanged(target, active);
    });
    m_commentBar->setSendHandler([self](const FeedCommentBar::Comment &comment, std::function<void(bool)> finished) {
        if (!self) {
            // Each path has to call finished: the bar takes no further text until it has its
            // answer.
            finished(false);
            return;
        }
        // The bar holds its target untyped. The cast is valid as long as openFor is given only
        // DynamicListFrame objects, as commentDynamicWithDynamicListFrame does.
        self->sendComment(std::static_pointer_cast<DynamicListFrame>(comment.target), comment.text, comment.respondId,
                          std::move(finished));
    });
}

// The single way into the bar for both the row's comment entry and a tapped comment. The login
// check stands last in the condition, so it runs only when there is a post to comment on.
void DynamicFrameRowsActions::commentDynamicWithDynamicListFrame(const DynamicListFramePtr &frame,
                                                                 const FeedCommentInfoPtr &respondComment)
{
    if (!m_screen || !frame || !frame->dynamicInfo() || !DynamicPostActions::checkLogin())
        return;
    // Without a positive dynamicId the post is not yet published and cannot take comments; the
    // user is told so and the bar stays closed.
    if (frame->dynamicInfo()->dynamicId <= 0) {
        ViewProgress::showMessage(m_screen->view(), DynamicPostActions::unpublishedCommentText());
        return;
    }
    ensureCommentBar();
    // No answered comment gives a null user and the id 0, which together mean a comment on the
    // post itself.
    m_commentBar->openFor(frame, respondComment ? respondComment->commentUser : nullptr,
                          respondComment ? respondComment->commentId : 0);
}

void DynamicFrameRowsActions::setInputControlActive(bool active)
{
    if (m_commentBar)
        m_commentBar->setInputControlActive(active);
}

void DynamicFrameRowsActions::commentBarActiveChanged(const std::shared_ptr<void> &target, bool active)
{
    // The row's own comment entry hides while the bar is up.
    if (DynamicListTableViewCell *cell = visibleCellFor(std::static_pointer_cast<DynamicListFrame>(target)))
        cell->commentInputBtnShow(!active);
}

// Looks the frame itself up in the host's rows, not its post. A frame that a refresh has replaced
// is therefore not found, even if its post is still listed, and the caller gets null.
DynamicListTableViewCell *DynamicFrameRowsActions::visibleCellFor(const DynamicListFramePtr &frame) const
{
    if (!frame || !m_screen || !m_screen->isViewLoaded())
        return nullptr;
    const qsizetype index = m_host->rowsItems().indexOf(frame);
    if (index < 0)
        return nullptr;
    platform::TableView *table = m_screen->tableView();
    return qobject_cast<DynamicListTableViewCell *>(table->cellForRowAtIndexPath(IndexPath{0, int(index)}));
}

// Sends through DynamicPostActions and answers finished on each path, at once with false if the
// frame has no post.
void DynamicFrameRowsActions::sendComment(const DynamicListFramePtr &frame, const QString &text, qint64 respondId,
                                          std::function<void(bool accepted)> finished)
{
    const DynamicInfoPtr post = frame ? frame->dynamicInfo() : nullptr;
    if (!post) {
        finished(false);
        return;
    }
    QPointer<DynamicFrameRowsActions> self(this);
    auto done = [self, frame, finished](qint32 code, const QString &message) {
        if (self) {
            // Code 0 is success: the frame is measured again and the rows redrawn. On failure the
            // rows stay as they are and only a non-empty message is shown.
            if (code != 0) {
                if (!message.isEmpty() && self->m_screen)
                    ViewProgress::showMessage(self->m_screen->view(), message);
            } else {
                frame->updateFrame();
                self->m_host->reloadRows();
            }
        }
        // The bar keeps the text until the server took it.
        finished(code == 0);
    };
    DynamicPostActions::sendComment(post, text, respondId, std::move(done));
}

// ---- notifications

void DynamicFrameRowsActions::receivePraised(const DynamicPostActions::PraisedNote &note)
{
    // The screen that praised changed the shared post itself; the merge then only redraws.
    if (DynamicPostActions::mergePraised(m_host->rowsItems(), note))
        m_host->reloadRows();
}

// The redraw depends on the result of mergeReceived, so a notice that changes nothing here leaves
// the table alone.
void DynamicFrameRowsActions::receiveComment(const DynamicPostActions::ReceivedNote &note)
{
    if (DynamicPostActions::mergeReceived(m_host->rowsItems(), note))
        m_host->reloadRows();
}

void DynamicFrameRowsActions::receiveDeleted(const DynamicPostActions::DeletedNote &note)
{
    // A page still being laid out may bring the post too: it must not come back with it.
    m_host->dropWaitingPost(note);
    // This also removes the row in the list that asked for the deletion, as deletePost leaves that
    // to the notice. For a post not listed here removeRow answers false and nothing is redrawn.
    if (m_host->removeRow(DynamicPostActions::deletedRow(m_host->rowsItems(), note)))
        m_host->reloadRows();
}
