/*
 * Lists notices about tracks, posts and outings, opens what they refer to and sends replies to
 * them. A new notice travels from the observer to the main thread and reloads the list from its
 * first page. A reply starts in replayTribeOrDynamicTribeWithMessage, which remembers the message
 * in m_selectedMessage and shows the input bar; inputControlDidFinishTextInput sends the text by
 * the route for the notice's type, and each answer ends in replyAnswered. m_sending is set from
 * sending until the answer, and keeps a second reply from starting. canReply guards the whole
 * path, since the sending code uses message bodies without testing them.
 */
#include "Messaging/Screens/Chat/FeedNotices/TrackMessageViewController.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Base/Text/StringValidators.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Feed/Services/Network/DynamicSocketHelper.h"
#include "Feed/Services/Posts/DynamicPostActions.h"
#include "Feed/Services/Store/DynamicDataManager.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Account/AccountRoutes.h"
#include "Feed/FeedRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Tracks/Services/Cloud/TrackCommentHelper.h"
#include "Outings/Services/Business/ActivityCommentHelper.h"
#include "Outings/Services/Records/CCommentInfo.h"

#include <tuple>
#include <QPointer>
#include <QWidget>

namespace {

using platform::keytext::text;

// Matched against messageType in the message header. A praise can be opened but not answered.
enum : quint16 {
    kNoticeTrack = 67,
    kNoticePost = 69,
    kNoticeOutingPraise = 393,
    kNoticeOutingComment = 395,
};

// Hears new notices on whatever queue the dispatcher calls from; the list may be gone by then.
class FeedNoticeObserver : public MessageHandleDelegate
{
public:
    explicit FeedNoticeObserver(TrackMessageViewController *list) : m_list(list) {}
    void didReceiveMessage(MessageHandler &, const KorvaIMMessagePtr &message) override
    {
        // Messages of other chatters are dropped here, before any work is queued on the main
        // thread.
        if (!message || message->chatterID() != TrackMessageViewController::kChatter)
            return;
        // The closure gets its own weak pointer and message, not this observer, which may be gone
        // when it runs. The list is tested on the main thread, right before use.
        QPointer<TrackMessageViewController> list = m_list;
        platform::Dispatch::runOnMain([list, message] {
            if (list)
                list->messageHandlerDidReceiveMessage(message);
        });
    }

private:
    QPointer<TrackMessageViewController> m_list;
};

// Null when there is no message, no body or a body of another class, so a header type that does
// not fit its body shows up as null rather than a bad cast.
template <typename Body>
std::shared_ptr<Body> bodyOf(const KorvaIMMessagePtr &message)
{
    return message ? std::dynamic_pointer_cast<Body>(message->body()) : nullptr;
}

// The comment travels packed inside the outing's body. An outing notice without one gives null,
// and the reply is then sent with comment id 0.
CCommentInfoPtr outingComment(const MessageSubKRActivity &outing)
{
    return outing.commentInfo.isEmpty() ? nullptr : CCommentInfo::initWithCoder(outing.commentInfo);
}

// The user a reply answers.
KorvaIMBaseUserInfoPtr repliedUser(const KorvaIMMessagePtr &message)
{
    // Each type keeps its user in a different field. Praises, unknown types and mismatched bodies
    // give null, which leaves the input bar without a user to mention.
    switch (message->messageHeader().messageType) {
    case kNoticeTrack:
        if (const auto body = bodyOf<MessageSubTrackComment>(message))
            return body->senderUser;
        break;
    case kNoticePost:
        if (const auto body = bodyOf<DynamicCommentInfo>(message))
            return body->commentUser;
        break;
    case kNoticeOutingComment:
        if (const auto body = bodyOf<MessageSubKRActivity>(message))
            return body->operationUser;
        break;
    default: break;
    }
    return nullptr;
}

// The reply without its leading mention.
QString replyContent(const QString &chatText)
{
    TextHighlightRange range;
    QString uid;
    QString name;
    const QString shown = TextMessageFormat::parseMessageWithHiglightRange(chatText, &range, &uid, &name);
    // Both null means that no mention was found, so the whole text counts as content.
    if (uid.isNull() && name.isNull())
        return shown;
    // Everything up to the end of the mention is cut. With a range at 0 of length 4, "@Ann hi"
    // leaves " hi", and "@Ann" alone leaves nothing. The result is used to detect an empty reply;
    // what gets sent is the full chatText.
    return shown.mid(range.location + range.length);
}

} // namespace

TrackMessageViewController::TrackMessageViewController(QObject *parent)
    : NoticeChannelListViewController(kChatter, parent)
{
}

TrackMessageViewController::~TrackMessageViewController()
{
    // The observer exists only if the view was loaded. The bar's delegate is cleared so that it
    // cannot call into a destroyed controller.
    if (m_observer)
        MessageHandler::sharedInstance().removeMessageObserver(m_observer);
    if (m_inputControl)
        m_inputControl->setDelegate(nullptr);
}

void TrackMessageViewController::viewDidLoad()
{
    NoticeChannelListViewController::viewDidLoad();
    // Kept in a member because the destructor has to remove this same object from the handler.
    m_observer = std::make_shared<FeedNoticeObserver>(this);
    MessageHandler::sharedInstance().addMessageObserver(m_observer);
    clearUnreadCount();
    // The footer first, so that a short first page already tells it all is loaded.
    setupLoadMoreControl();
    loadmessageList(false);
}

QString TrackMessageViewController::postsDetailBaseUrlWithId(qint64 postId)
{
    // The parts are joined as they are, so the stored base has to end with its own slash. Post 42
    // gives a path ending in "gotohuatinfo.htm?id=42".
    return platform::UserDefaults::standardUserDefaults().stringForKey(kWebBaseUrlSetting)
           + QStringLiteral("community/gotohuatinfo.htm?id=") + QString::number(postId);
}

// Decides whether a reply may start. A true result also promises that the body has the class
// expected for its type, which inputControlDidFinishTextInput relies on; a type added here needs a
// case there too.
bool TrackMessageViewController::canReply(const KorvaIMMessagePtr &message)
{
    if (!message)
        return false;
    switch (message->messageHeader().messageType) {
    case kNoticeTrack: {
        const auto body = bodyOf<MessageSubTrackComment>(message);
        // Track notices of the other types can be opened through gotoViewWithMessage but not
        // answered.
        return body && body->type == 1;
    }
    case kNoticePost: {
        // Only feed and community posts name the post a reply goes to.
        const auto body = bodyOf<DynamicCommentInfo>(message);
        return body && body->commentType == 0 && (body->businessType == 0 || body->businessType == 1);
    }
    case kNoticeOutingComment:
        return bool(bodyOf<MessageSubKRActivity>(message));
    default:
        return false;
    }
}

void TrackMessageViewController::loadmessageList(bool refresh)
{
    if (refresh) {
        // The table is reloaded right after the list is emptied, so that it does not go on asking
        // for sections that are gone. With a top inset of 64 the offset becomes -64, which puts
        // the first row just under the bar.
        clearList();
        if (isViewLoaded()) {
            tableView()->reloadData();
            // The top of the content sits below the navigation bar's inset.
            tableView()->setContentOffset(QPointF(0, -tableView()->contentInset().top()), false);
        }
    }
    loadNextPage();
}

void TrackMessageViewController::messageHandlerDidReceiveMessage(const KorvaIMMessagePtr &message)
{
    // The chatter is tested again because this method is public to callers other than the
    // observer.
    if (!message || message->chatterID() != kChatter)
        return;
    // The list starts over instead of taking in the one message. A reply being written is not lost
    // by this, as m_selectedMessage holds its message apart from the list.
    loadmessageList(true);
    // Seen here, so not counted as unread.
    clearUnreadCount();
}

int TrackMessageViewController::sectionOf(const KorvaIMMessagePtr &message) const
{
    // Gives -1 for a message no longer in the list, for example after a reload; the caller then
    // leaves out the scrolling.
    return int(messageList().indexOf(message));
}

int TrackMessageViewController::numberOfSectionsInTableView(platform::TableView *)
{
    // Each notice is a section of one row, so a section number is also an index into messageList.
    // The sections exist for the sake of the footers, which form the gap of 10 between notices.
    return int(messageList().size());
}

int TrackMessageViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return 1;
}

platform::TableViewCell *TrackMessageViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                           const platform::IndexPath &indexPath)
{
    TribeCommondMessageTableViewCell *cell = TribeCommondMessageTableViewCell::cellWithTableView(tableView);
    // The cell reports taps on the profile picture, the reply control and the content back to the
    // three cell methods below.
    cell->setDelegate(this);
    cell->setMessage(messageAt(indexPath.section));
    return cell;
}

double TrackMessageViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    return TribeCommondMessageTableViewCell::cellHeightForMessage(messageAt(indexPath.section));
}

double TrackMessageViewController::heightForFooterInSection(platform::TableView *, int)
{
    return 10;
}

QWidget *TrackMessageViewController::viewForFooterInSection(platform::TableView *, int)
{
    return new QWidget;
}

void TrackMessageViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const KorvaIMMessagePtr message = messageAt(indexPath.section);
    if (!message)
        return;
    // A tap on the row does not do the same for each type: outing comments open their comment
    // list, praises open the outing, and the rest start a reply, which does nothing if canReply
    // refuses.
    switch (message->messageHeader().messageType) {
    case kNoticeOutingComment:
        if (const auto body = bodyOf<MessageSubKRActivity>(message))
            OutingsRoutes::shared().openOutingComments(this, body->activityID, 0);
        return;
    case kNoticeOutingPraise:
        gotoViewWithMessage(message);
        return;
    default:
        replayTribeOrDynamicTribeWithMessage(message);
        return;
    }
}

void TrackMessageViewController::tribeCommondMessageTableViewCellHeadBtnClick(TribeCommondMessageTableViewCell *,
                                                                              KorvaIMProfileButton *button)
{
    // The profile picture may carry no user or one of another class; those, and ids of 0 or less,
    // open nothing.
    const auto user = button ? std::dynamic_pointer_cast<KorvaIMBaseUserInfo>(button->profileInfo()) : nullptr;
    if (user && user->uid > 0)
        ProfileRoutes::shared().openUserHomeWithUser(this, user);
}

void TrackMessageViewController::replayTribeOrDynamicTribeCommondMessageTableViewCell(TribeCommondMessageTableViewCell *cell)
{
    if (cell)
        replayTribeOrDynamicTribeWithMessage(cell->message());
}

void TrackMessageViewController::tapTribeOrDynamicTribeCommondMessageTableViewCell(TribeCommondMessageTableViewCell *cell)
{
    if (cell)
        gotoViewWithMessage(cell->message());
}

void TrackMessageViewController::replayTribeOrDynamicTribeWithMessage(const KorvaIMMessagePtr &message)
{
    // Also reached from reShowInputViewWithMessage after a failure, which works only because
    // replyAnswered clears m_sending first.
    if (!canReply(message) || m_sending)
        return;
    m_selectedMessage = message;
    // A clear layer over the whole view catches taps outside the bar and closes it. It is made
    // anew for each reply, because dismissInputControl removes it.
    if (!m_tapView) {
        m_tapView = new QWidget(view());
        m_tapView->setGeometry(view()->rect());
        m_tapView->show();
        auto *tap = new platform::TapGestureRecognizer(m_tapView);
        QPointer<TrackMessageViewController> self(this);
        tap->setAction([self](platform::GestureRecognizer &) {
            if (self)
                self->dismissInputControl();
        });
    }
    // The bar is built on the first reply and kept for later ones, unlike the layer beneath it.
    if (!m_inputControl) {
        m_inputControl = InputControl::controlWithResource(0);
        m_inputControl->setResetGapToButtom(-m_inputControl->height());
        m_inputControl->showInView(view());
        m_inputControl->setDelegate(this);
        m_inputControl->setHandleViewController(this);
    }
    m_inputControl->show();
    // A newly made tap layer lies above a bar kept from an earlier reply. Without raising the bar,
    // the layer would take its touches.
    m_inputControl->raise();
    if (m_inputControl->hasResetToButtom())
        m_inputControl->setActive(true);
    m_inputControl->setAtUser(repliedUser(message));
    // Brings the answered notice to the bottom of the table, so it stays in sight above the bar.
    const int section = sectionOf(message);
    if (section >= 0 && isViewLoaded())
        tableView()->scrollToRowAtIndexPath({section, 0}, platform::TableView::ScrollPosition::Bottom, true);
}

void TrackMessageViewController::dismissInputControl()
{
    if (m_inputControl) {
        m_inputControl->setAtUser(nullptr);
        m_inputControl->setText(QString());
        m_inputControl->setActive(false);
    }
    if (m_tapView)
        m_tapView->deleteLater();
    // Cleared straight away, so a reply that starts before the deferred deletion gets a fresh
    // layer.
    m_tapView = nullptr;
}

void TrackMessageViewController::reShowInputViewWithMessage(const QString &typed)
{
    // m_selectedMessage is still set, as dismissing the bar does not clear it. The typed text goes
    // in last, once the bar is open and has its user.
    replayTribeOrDynamicTribeWithMessage(m_selectedMessage);
    if (m_inputControl)
        m_inputControl->setText(typed);
}

void TrackMessageViewController::gotoViewWithMessage(const KorvaIMMessagePtr &message)
{
    if (!message)
        return;
    switch (message->messageHeader().messageType) {
    case kNoticeTrack: {
        const auto body = bodyOf<MessageSubTrackComment>(message);
        if (!body)
            return;
        // The type tells what targetId stands for: a cloud track for 0, 1 and 4, a track album for
        // 2 and 3. Other types open nothing and leave the navigation bar as it is.
        if (body->type == 0 || body->type == 1 || body->type == 4)
            TracksRoutes::shared().openCloudTrack(this, body->targetId);
        else if (body->type == 2 || body->type == 3)
            TracksRoutes::shared().openTrackAlbum(this, body->targetId);
        else
            return;
        if (platform::NavigationController *navigation = navigationController())
            navigation->setNavigationBarHidden(false, true);
        return;
    }
    case kNoticePost: {
        const auto body = bodyOf<DynamicCommentInfo>(message);
        if (!body)
            return;
        // For post notices the header's senderID carries the id of the post, not of a person; the
        // reply code reads it the same way.
        const qint64 postId = message->messageHeader().senderID;
        if (body->businessType == 0) {
            FeedRoutes::shared().openFeedPost(this, postId);
        } else if (body->businessType == 1) {
            // Both conditions must hold. dataId 7 with subType 1 opens outing 7, while dataId 0,
            // or dataId 7 with subType 2, falls through to the post's web page.
            if (body->dataId != 0 && (body->subType == 0 || body->subType == 1)) {
                // A community post linked to an outing opens the outing.
                OutingsRoutes::shared().openOuting(this, body->dataId, body->subType);
            } else if (platform::NavigationController *navigation = navigationController()) {
                navigation->pushViewController(QWebViewController::initWithUrl(postsDetailBaseUrlWithId(postId), true), true);
            }
        }
        return;
    }
    case kNoticeOutingPraise:
    // Praise and comment share the body class and the target. A row tap on a comment goes to the
    // comment list instead, so this case serves the tap on the cell's content.
    case kNoticeOutingComment:
        if (const auto body = bodyOf<MessageSubKRActivity>(message))
            openActivityDetailOnce(body->activityID);
        return;
    default:
        return;
    }
}

void TrackMessageViewController::showLogeQuilboVC()
{
    AccountRoutes::shared().presentPartnerBinding(this);
}

void TrackMessageViewController::inputControlPosition(InputControl *, const Move &move)
{
    if (!isViewLoaded())
        return;
    const QRect table = tableView()->geometry();
    // The table's bottom edge follows the top of the bar. With the table at y 64 and the bar
    // ending its move at 400, the height is 336; a bar above the table's top gives 0, not a
    // negative height.
    tableView()->setGeometry(table.x(), table.y(), table.width(), std::max(0, int(move.end.y()) - table.y()));
}

void TrackMessageViewController::inputControlDidFinishTextInput(InputControl *control, const QString &chatText)
{
    const KorvaIMMessagePtr message = m_selectedMessage;
    if (!message || m_sending)
        return;
    // The test looks past the mention, so a reply made of nothing but the mention is refused, and
    // the bar is closed.
    if (!StringValidators::isValidString(replyContent(chatText))) {
        dismissInputControl();
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("can_not_send_null_message")));
        return;
    }
    // The bar empties itself once this returns; a failed reply brings the text back.
    const QString typed = control ? control->text() : chatText;
    if (m_inputControl) {
        // The bar is out of sight while the reply is on its way; replyAnswered shows it again.
        m_inputControl->setActive(false);
        m_inputControl->hide();
    }
    // Used by the post route alone; the track and outing routes send chatText directly.
    auto comment = std::make_shared<CCommentInfo>();
    comment->commentType = 0;
    comment->commentContent = chatText;
    comment->commentTime = platform::Clock::now();
    // Set before any route is called, so an answer that comes back at once finds the flag already
    // up and can clear it.
    m_sending = true;
    ViewProgress::startLoading(view());
    QPointer<TrackMessageViewController> self(this);
    switch (message->messageHeader().messageType) {
    case kNoticeTrack: {
        // The body is used without a test in each of these cases: m_selectedMessage was set only
        // after canReply had found it.
        const auto body = bodyOf<MessageSubTrackComment>(message);
        // The helper is a member, made on first use, so it is still there when the answer arrives
        // after this method has returned.
        if (!m_trackCommentHelper)
            m_trackCommentHelper = std::make_unique<TrackCommentHelper>();
        m_trackCommentHelper->commentTrackBySocketWithTrackId(
            body->targetId, chatText, body->commentId, [self, typed](qint32 code, const QString &answer, qint64) {
                if (self)
                    self->replyAnswered(code, answer, typed, false);
            });
        return;
    }
    case kNoticePost: {
        const auto body = bodyOf<DynamicCommentInfo>(message);
        const qint64 postId = message->messageHeader().senderID;
        const qint8 businessType = body->businessType;
        comment->businessType = businessType;
        comment->commentId = body->commentId; // the comment answered
        DynamicSocketHelper::dynamic_createNewComment(
            comment, postId, body->title, businessType,
            [self, typed, postId, businessType](qint32 code, const QString &answer, qint32, const FeedCommentInfoPtr &created) {
                // The stored post is updated even if this screen is gone by now, which is why self
                // is tested only further down. Community posts (businessType 1) are not touched.
                if (code == 0 && businessType == 0) {
                    const auto store = DynamicDataManager::manager();
                    const DynamicInfoPtr post = store ? store->dynamicInfoWithId(postId) : nullptr;
                    if (post) {
                        // The counter and the comment list are updated separately, since either
                        // the extra info or the created comment may be missing.
                        if (post->extInfo)
                            post->extInfo->commentNum += 1;
                        if (created)
                            post->comments.append(created);
                        std::ignore = store->saveDynamicInfo(post); // a cached copy of the server's post
                        DynamicPostActions::postPraised(post, created);
                    }
                }
                if (self)
                    self->replyAnswered(code, answer, typed, false);
            });
        return;
    }
    case kNoticeOutingComment: {
        const auto body = bodyOf<MessageSubKRActivity>(message);
        // Without a stored comment the reply goes out with comment id 0.
        const CCommentInfoPtr replied = outingComment(*body);
        if (!m_activityCommentHelper)
            m_activityCommentHelper = std::make_unique<ActivityCommentHelper>();
        m_activityCommentHelper->sendSocketMessageToCommentActivityWithActivityID(
            body->activityID, replied ? replied->commentId : 0, ActivityCommentHelper::kCommentTypeComment, chatText,
            [self, typed](qint32 code, const QString &answer) {
                // The true marks an outing reply, the one kind for which replyAnswered offers to
                // bind a partner account.
                if (self)
                    self->replyAnswered(code, answer, typed, true);
            });
        return;
    }
    default:
        // Nothing was sent, so no answer will come to lower the flag; left up, it would block
        // every later reply.
        m_sending = false;
        ViewProgress::stopLoading(view());
        return;
    }
}

void TrackMessageViewController::replyAnswered(qint32 code, const QString &message, const QString &typed, bool outing)
{
    // Has to come first: reopening the bar below goes through
    // replayTribeOrDynamicTribeWithMessage, which returns at once while m_sending is set.
    m_sending = false;
    ViewProgress::stopLoading(view());
    if (m_inputControl)
        m_inputControl->show();
    if (code == 0) {
        ViewProgress::showMessage(view(), text("回复成功"));
        // Success empties and closes the bar; its text has been sent.
        dismissInputControl();
        return;
    }
    // On failure the bar comes back with the typed text, whatever the code, so the user can try
    // again.
    reShowInputViewWithMessage(typed);
    // For this code the question takes the place of the server's message. Button 1 opens the
    // binding screen, and the typed reply stays in the bar meanwhile.
    if (outing && code == kNeedsPartnerAccountCode) {
        QPointer<TrackMessageViewController> self(this);
        UIAlertViewUtility::showYesOrNoWithMsg(text("需要绑定栖原的账号才能评论,是否绑定栖园账号?"), [self](int button) {
            if (self && button == 1)
                self->showLogeQuilboVC();
        });
        return;
    }
    // A failure without a text from the server shows no notice; the reopened bar is then the one
    // sign of it.
    if (!message.isEmpty())
        ViewProgress::showMessage(view(), message);
}
