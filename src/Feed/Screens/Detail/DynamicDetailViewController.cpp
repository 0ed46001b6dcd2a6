/*
 * Shows one feed post with its praise row and comments, and carries out what the user does with
 * them. DynamicDetailLogic holds the post and the comment list and does the requests; its signals
 * come back to the slots here, which rebuild the cell model, reload the table and end the progress
 * signs. One input bar serves plain comments and replies, told apart by m_selectCommentInfo and
 * the bar's respond id. A leading video plays in a single player view that is moved onto the head
 * cell's picture grid, and setupVideoModel decides on every reload whether it is kept, replaced or
 * hidden.
 */
#include "Feed/Screens/Detail/DynamicDetailViewController.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Images/PictureGridView.h"
#include "Controls/Overlays/ProgressButton.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Account/Services/AccountManager.h"
#include "Core/Files/KorvaFileDto.h"
#include "Core/Network/NSParameterHelper.h"
#include "Feed/Screens/Cards/DynamicTypeView.h"
#include "Feed/Screens/Comments/CommentLinkLabel.h"
#include "Feed/Screens/Layouts/DynamicDetailInfoCell.h"
#include "Feed/Screens/Layouts/DynamicPraiseUsersIconView.h"
#include "Feed/Services/Posts/DynamicPostActions.h"
#include "Feed/Screens/ListActions/FeedCommentBar.h"
#include "Feed/Screens/MyPosts/DynamicOpeners.h"
#include "Feed/Screens/PostRows/DynamicViewerCountCell.h"
#include "Feed/Screens/PostRows/DynamicZanerCountCell.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Messaging/Kit/Chat/Input/InputControl.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Device/VideoPlayback.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Feed/FeedRoutes.h"
#include "Feedback/FeedbackRoutes.h"
#include "Media/MediaRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Share/ShareRoutes.h"
#include "Teams/TeamsRoutes.h"

#include <tuple>
#include <QBuffer>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QLabel>

using platform::IndexPath;
using platform::NotificationCenter;
using platform::TableView;
using platform::TableViewCell;

namespace {

using platform::keytext::text;

// Each reuse id stands for one cell class. The table code casts a dequeued cell with static_cast,
// unchecked, so two classes under one id would give a wrong object.
const QString kDetailInfoCellId = QStringLiteral("infoCell");
const QString kDetailZanCellId = QStringLiteral("zanCell");
const QString kDetailCountsCellId = QStringLiteral("viewerCell");
constexpr double kCountsRowHeight = 40;
const QString kDetailTitleCellId = QStringLiteral("cell");
const QString kDetailCommentCellId = QStringLiteral("commentCell");
constexpr double kDetailScrollTopSide = 40;

// Which video a URL plays. A local file is its path; every server file shares the download
// path and names its id in the query, next to sign-in details that change with each request.
QString detailVideoKey(const QUrl &url)
{
    if (url.isLocalFile())
        return url.path();
    // With an id, the path and the id make the key: path "/a" and id 15 give "/a#15", whatever
    // else the query holds. Without one, the URL minus its query has to do.
    const qint64 fileId = NSParameterHelper::fileIdFromUrl(url.toString(QUrl::FullyEncoded));
    if (fileId > 0)
        return url.path() + QLatin1Char('#') + QString::number(fileId);
    return url.toString(QUrl::RemoveQuery);
}

} // namespace

// A post already in the store is shown at once; the id is handed on as well, so the logic can ask
// for the post when the store has none.
DynamicDetailViewController *DynamicDetailViewController::initWithDynamicId(qint64 dynamicId)
{
    const DynamicInfoPtr stored = DynamicDetailLogic::storedDynamic(DynamicDetailLogic::Context::standard(), dynamicId);
    return new DynamicDetailViewController(dynamicId, stored);
}

// A null base info gives the id 0, which leaves nothing to request.
DynamicDetailViewController *DynamicDetailViewController::initWithDynamicBaseInfo(const DynamicBaseInfoPtr &baseInfo)
{
    const DynamicInfoPtr post = DynamicDetailLogic::dynamicForBaseInfo(DynamicDetailLogic::Context::standard(), baseInfo);
    return new DynamicDetailViewController(baseInfo ? baseInfo->dynamicId : 0, post);
}

DynamicDetailViewController *DynamicDetailViewController::initWithDynamicInfo(const DynamicInfoPtr &dynamic)
{
    return new DynamicDetailViewController(0, dynamic);
}

DynamicDetailViewController::DynamicDetailViewController(qint64 dynamicId, const DynamicInfoPtr &dynamic)
    : UIBaseTableViewController(nullptr)
{
    setHidesBottomBarWhenPushed(true);
    m_logic = new DynamicDetailLogic(dynamicId, dynamic, DynamicDetailLogic::Context::standard(), this);
    connect(m_logic, &DynamicDetailLogic::dynamicChanged, this, &DynamicDetailViewController::dynamicChanged);
    connect(m_logic, &DynamicDetailLogic::dynamicLoadFailed, this, &DynamicDetailViewController::dynamicLoadFailed);
    connect(m_logic, &DynamicDetailLogic::commentPageFinished, this, &DynamicDetailViewController::commentPageFinished);
    connect(m_logic, &DynamicDetailLogic::praiseFinished, this, &DynamicDetailViewController::praiseFinished);
    connect(m_logic, &DynamicDetailLogic::commentFinished, this, &DynamicDetailViewController::commentFinished);
    connect(m_logic, &DynamicDetailLogic::deleteFinished, this, &DynamicDetailViewController::deleteFinished);
    // A post known from the start gets its cell model here, so the first table load has a head
    // height before any reply arrives. Later posts get theirs in dynamicChanged.
    if (dynamic)
        m_dynamicCellModel = DynamicDetailCellModel::initWithDynamic(dynamic);
}

// The player's parent is the grid inside a table cell, or nobody before its first model, so it
// cannot be left to this object's children. It is paused, hidden and detached from the grid first,
// then deleted here.
DynamicDetailViewController::~DynamicDetailViewController()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_playerView) {
        if (platform::VideoPlayer *player = m_playerView->player())
            player->pause();
        m_playerView->hide();
        m_playerView->setParent(nullptr);
        delete m_playerView.data();
    }
    if (m_menu)
        m_menu->deleteLater();
}

DynamicDetailInfoCell *DynamicDetailViewController::cell() const
{
    return m_cell;
}

KRButton *DynamicDetailViewController::scrollTopButton() const
{
    return m_toolButtonTop;
}

QString DynamicDetailViewController::commentTextViewPlaceHolder()
{
    return text(" 说点什么呢...");
}

QString DynamicDetailViewController::commentTextViewAttributedPlaceHolder()
{
    return FeedCommentBar::attributedPlaceHolder(commentTextViewPlaceHolder());
}

// Both forms are set again because atAnybodyAtIndex empties the attributed one and puts the reply
// text into the plain one.
void DynamicDetailViewController::resetPlaceHolder()
{
    if (!m_inputControl)
        return;
    m_inputControl->setPlaceHolder(commentTextViewPlaceHolder());
    m_inputControl->setAttributedPlaceHolder(commentTextViewAttributedPlaceHolder());
}

// Builds the parts around the table in an order that matters: the input bar exists before its
// praise button is wired and before placeInputControl runs, and reloadSubViews comes last, since
// it fills the bar and the table. A post that was set before the view loaded shows up through that
// last call.
void DynamicDetailViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(text("动态详情"));
    // The handlers below are kept by other objects, such as the notification centre, so each
    // checks this guard before it touches the screen.
    QPointer<DynamicDetailViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        Icons::image(IconId::More, 24), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                self->rightBarButtonClick();
        },
        this));
    insetBelowTranslucentNavigationBar();
    tableView()->setBackgroundColor(Palette::color(PaletteRole::Paper));
    setBottomOffset(float(kBottomOffset));

    m_inputControl = InputControl::controlWithResource(InputControl::EmotionAlt | InputControl::Praise);
    m_inputControl->showInView(view());
    m_inputControl->setDelegate(this);
    m_inputControl->setHandleViewController(this);
    resetPlaceHolder();
    if (ProgressButton *praise = m_inputControl->buttonForOption(InputControl::Praise)) {
        connect(praise, &QAbstractButton::clicked, this, [self] {
            if (self)
                self->dynamicZanButtonDidPressed();
        });
    }

    setupRefrshControl();
    // Without comments there is no footer yet; commentPageFinished adds it when the first ones
    // arrive.
    if (!dynamicComments().isEmpty())
        setupLoadMoreControl();

    m_toolButtonTop = new KRButton(view());
    m_toolButtonTop->setImage(Icons::image(IconId::FeedScrollTop, int(kDetailScrollTopSide)), 0);
    m_toolButtonTop->hide();
    connect(m_toolButtonTop, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->tableView()->scrollRectToVisible(QRectF(QPointF(0, 0), self->tableView()->size()), true);
    });
    // The input bar and the scroll-to-top button are placed by hand, so eventFilter has to see the
    // view's resizes to move them along.
    view()->installEventFilter(this);
    placeInputControl();
    placeScrollTopButton();

    auto *press = new platform::LongPressGestureRecognizer(tableView());
    press->setAction([self](platform::GestureRecognizer &gesture) {
        // A long press reports several states; acting on Began alone asks the question once for
        // each press.
        if (!self || gesture.state() != platform::GestureRecognizer::State::Began)
            return;
        TableView *table = self->tableView();
        // Rows are looked up in content coordinates. With the table scrolled by 500, a press 100
        // below its top edge belongs to the row at 600.
        const QPointF at = table->contentPointFromView(gesture.locationInView(table));
        if (const auto path = table->indexPathForRowAtPoint(at))
            self->longPressedAtIndexPath(*path);
    });

    // When the author becomes a friend, here or on another screen, the post is loaded again, and
    // dynamicChanged then redraws the head. addFriend posts this same note, so its success
    // refreshes this screen too.
    NotificationCenter::defaultCenter().observe<DidAddNewFriendNote>(this, [self](const DidAddNewFriendNote &note) {
        if (!self)
            return;
        const KorvaIMBaseUserInfoPtr &user = note.friendInfo;
        const qint64 author = self->m_logic->createrUid();
        if (user && author > 0 && user->uid == author)
            self->m_logic->loadDynamicInfo();
    });
    reloadSubViews();
}

bool DynamicDetailViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: what is watched may be on its way out, when reading a guard is undefined.
    if (event->type() == QEvent::Resize) {
        if (watched == view()) {
            placeInputControl();
            placeScrollTopButton();
        }
        // The grid lays its tiles out on its own resize, after this filter: the player follows then.
        if (m_playerView && watched == m_playerView->parentWidget())
            QMetaObject::invokeMethod(this, &DynamicDetailViewController::placeVideoPlayer, Qt::QueuedConnection);
    }
    // The filter only watches: the resize is passed on to the base class, so the view still
    // handles it.
    return UIBaseTableViewController::eventFilter(watched, event);
}

void DynamicDetailViewController::placeInputControl()
{
    // At rest the bar sits on the bottom edge whatever the view's size.
    if (!m_inputControl || m_barRaised)
        return;
    m_inputControl->setGeometry(0, int(view()->height() - m_inputControl->height()), view()->width(),
                                m_inputControl->height());
    m_inputControl->raise();
}

void DynamicDetailViewController::inputControlPosition(InputControl *, const Move &move)
{
    // Resting means that the bar ends on the view's bottom edge, with one pixel of tolerance. In a
    // view 600 high, an end at 599 or 600 is at rest, one at 350 is raised. placeInputControl
    // relies on this flag.
    m_barRaised = move.end.bottom() < view()->height() - 1;
}

void DynamicDetailViewController::placeScrollTopButton()
{
    if (!m_toolButtonTop)
        return;
    const QRect table = tableView()->geometry();
    // QRect::right() and bottom() lie one pixel inside the edge, hence the + 1. For a table of 375
    // by 600 at the origin, the button starts at x 310 and y 500, and its side of 40 leaves 25
    // free on the right and 60 below.
    m_toolButtonTop->setFrame(QRectF(table.right() + 1 - 65, table.bottom() + 1 - 100, kDetailScrollTopSide,
                                     kDetailScrollTopSide));
    m_toolButtonTop->raise();
}

void DynamicDetailViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    // Asks again on each appearance, as the profile may have changed on a covering screen. Before
    // the post is there the author's id may be unknown; loadUserInfoByid ignores ids that are not
    // positive, and dynamicChanged asks later.
    loadUserInfoByid(m_userInfo ? m_userInfo->uid : m_logic->createrUid());
}

void DynamicDetailViewController::viewDidAppear(bool animated)
{
    UIBaseTableViewController::viewDidAppear(animated);
    // Every appearance reloads the post and its first comments; an empty screen shows the
    // refresh control spinning meanwhile.
    if (dynamic())
        refreshControlDidTriggerRefresh(refreshControl());
    else if (refreshControl())
        refreshControl()->refreshControlDidStartLoading(tableView());

    // Back from a covering screen: the video goes on only when it was playing then.
    if (!m_isFirstApear) {
        // Cleared before the player is touched, so that a setupVideoModel call from now on may
        // start a video directly.
        m_playerCovered = false;
        if (m_playerView) {
            // The flag comes from viewWillDisappear, or from setupVideoModel when a new video was
            // set up while the screen was covered.
            if (m_isPlaying)
                m_playerView->autoPlayTheVideo();
            else if (platform::VideoPlayer *player = m_playerView->player())
                player->pause();
        }
    }
    m_isFirstApear = false;
}

void DynamicDetailViewController::viewWillDisappear(bool animated)
{
    UIBaseTableViewController::viewWillDisappear(animated);
    // A video the user paused, or never started, stays paused on the return.
    platform::VideoPlayer *player = m_playerView ? m_playerView->player() : nullptr;
    // Read before the pause below, which would otherwise make each video look as if the user had
    // stopped it.
    m_isPlaying = player && player->isPlaying();
    if (m_isPlaying)
        player->pause();
    // From here to the next appearance, setupVideoModel sets a new video up without starting it.
    m_playerCovered = true;
}

void DynamicDetailViewController::dynamicChanged()
{
    const DynamicInfoPtr &post = dynamic();
    // Rebuilt before reloadSubViews, because the row height and the head cell both read this
    // model. Without a post it becomes null and the head row gets the height 0.
    m_dynamicCellModel = post ? DynamicDetailCellModel::initWithDynamic(post) : nullptr;
    // The author's id is known only with the post, so a screen opened by id alone gets the profile
    // here. One that is already held is kept.
    if (post && !m_userInfo)
        loadUserInfoByid(m_logic->createrUid());
    hidePostLoading();
    reloadSubViews();
}

void DynamicDetailViewController::reloadSubViews()
{
    if (!isViewLoaded())
        return;
    // The table goes first: its reload may make the head cell, and setupVideoModel needs that
    // cell's grid. The repeated call is harmless, since an unchanged video keeps playing.
    reloadZanStatus();
    setupVideoModel();
}

// Brings the bar's heart and number in line with the post, then reloads the whole table, as the
// counts row and the praise row show the same data. A post without extInfo counts as not praised,
// with the number 0.
void DynamicDetailViewController::reloadZanStatus()
{
    if (!isViewLoaded())
        return;
    if (m_inputControl) {
        if (ProgressButton *praise = m_inputControl->buttonForOption(InputControl::Praise)) {
            const DynamicInfoPtr &post = dynamic();
            const bool praised = post && post->extInfo && post->extInfo->isZan;
            // The bar's button has no selected look of its own: the filled heart marks it.
            praise->setIcon(QIcon(QPixmap::fromImage(
                Icons::image(praised ? IconId::DiscoverPraiseSelected : IconId::DiscoverPraise, 20))));
            praise->setTitle(QString::number(post && post->extInfo ? post->extInfo->zanNum : 0), 0);
        }
    }
    tableView()->reloadData();
}

// The profile can come in two ways: the stored one is returned at once, and the callback may bring
// one later. A null from either leaves the present m_userInfo in place. No reload follows, since
// the value is read when the relationship button is pressed.
void DynamicDetailViewController::loadUserInfoByid(qint64 uid)
{
    if (uid <= 0)
        return;
    QPointer<DynamicDetailViewController> self(this);
    const KorvaIMUserInfoPtr stored = KorvaIMUserInfo::userInfoWithID(uid, [self](const KorvaIMUserInfoPtr &user) {
        if (self && user)
            self->m_userInfo = user;
    });
    if (stored)
        m_userInfo = stored;
}

// ---- table

int DynamicDetailViewController::numberOfSectionsInTableView(TableView *)
{
    return m_logic->numberOfSections();
}

int DynamicDetailViewController::numberOfRowsInSection(TableView *, int section)
{
    return m_logic->numberOfRows(section);
}

// Picks the cell by section: the head with its counts row, the praise row, and then the comments,
// whose row 0 is the title. Handlers are attached once, when a cell is made. As cells are reused,
// those handlers ask for the current post when pressed and capture no post of their own.
TableViewCell *DynamicDetailViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == DynamicDetailLogic::kHeadSection && indexPath.row == 1)
        return countsCell(tableView);
    switch (indexPath.section) {
    case DynamicDetailLogic::kHeadSection: {
        auto *cell = static_cast<DynamicDetailInfoCell *>(tableView->dequeueReusableCellWithIdentifier(kDetailInfoCellId));
        if (!cell) {
            cell = new DynamicDetailInfoCell(kDetailInfoCellId);
            cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
            cell->setResponderVC(this);
            QPointer<DynamicDetailViewController> self(this);
            cell->setImageTapBlock([self](int index) {
                if (self && self->dynamic())
                    self->showFileBrowser(self->dynamic()->files, index);
            });
            cell->setUserProButtonDidPressed([self] {
                // A positive creater id means the post carries the author's record.
                if (self && self->m_logic->createrUid() > 0)
                    ProfileRoutes::shared().openUserHomeWithUser(self.data(), self->dynamic()->extInfo->creater);
            });
            cell->setTargetViewDidPressed([self] {
                if (self && self->dynamic())
                    DynamicOpeners::showAttachmentDetailWithDynamicInfo(self.data(), self->dynamic());
            });
            cell->setRelationShipButtonDidPressed([self] {
                if (!self)
                    return;
                const DynamicInfoPtr &post = self->dynamic();
                // The loaded profile is preferred, because addNewFriend can tell from it whether
                // an application text is needed. The post's author record is the fallback; a null
                // user is turned away there.
                KorvaIMBaseUserInfoPtr user = self->m_userInfo;
                if (!user && post && post->extInfo)
                    user = post->extInfo->creater;
                self->addNewFriend(user);
            });
        }
        if (m_dynamicCellModel)
            cell->setCellModel(m_dynamicCellModel);
        // Set before setupVideoModel, which finds the grid through m_cell. If the table made a new
        // head cell, this call moves the running player over to it.
        m_cell = cell;
        setupVideoModel();
        return cell;
    }
    case DynamicDetailLogic::kZanSection: {
        auto *cell = static_cast<DynamicZanerCountCell *>(tableView->dequeueReusableCellWithIdentifier(kDetailZanCellId));
        if (!cell) {
            cell = new DynamicZanerCountCell(kDetailZanCellId);
            cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        }
        cell->setDynamicInfo(dynamic());
        return cell;
    }
    default: break;
    }
    // The remaining section holds the comments: row 0 is the title and the comments start at row
    // 1. commentForRow takes the table row with the title counted in, unlike atAnybodyAtIndex.
    if (indexPath.row == 0) {
        TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kDetailTitleCellId);
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Default, kDetailTitleCellId);
            cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
            QFont font = cell->textLabel()->font();
            font.setPixelSize(KitStyle::fontSize(FontRole::Body));
            cell->textLabel()->setFont(font);
            QPalette colors = cell->textLabel()->palette();
            colors.setColor(QPalette::WindowText, Palette::color(PaletteRole::SecondaryText));
            cell->textLabel()->setPalette(colors);
        }
        cell->textLabel()->setText(m_logic->commentTitle());
        return cell;
    }
    auto *cell = static_cast<KRCommentCell *>(tableView->dequeueReusableCellWithIdentifier(kDetailCommentCellId));
    if (!cell) {
        cell = new KRCommentCell(kDetailCommentCellId);
        cell->setDelegate(this);
        cell->setHostViewController(this);
    }
    if (const KRCommentModelPtr comment = m_logic->commentForRow(indexPath.row))
        cell->setCommentModel(comment);
    return cell;
}

TableViewCell *DynamicDetailViewController::countsCell(TableView *tableView)
{
    auto *cell = static_cast<DynamicViewerCountCell *>(tableView->dequeueReusableCellWithIdentifier(kDetailCountsCellId));
    if (!cell) {
        cell = new DynamicViewerCountCell(kDetailCountsCellId);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        QPointer<DynamicDetailViewController> self(this);
        cell->setZanButtonDidPressed([self](const DynamicInfoPtr &, QAbstractButton *) {
            if (self)
                self->dynamicZanButtonDidPressed();
        });
        // A plain comment on the post, not a reply.
        cell->setCommentButtonDidPressed([self](const DynamicInfoPtr &, QAbstractButton *) {
            // Asked by hand before anything changes: for an unpublished post this shows the alert,
            // and a reply already begun stays as it was.
            if (!self || !self->m_inputControl || !self->inputControlShouldInput(self->m_inputControl))
                return;
            InputControl *bar = self->m_inputControl;
            // A reply started before gives way to the plain comment; typed text of a comment stays.
            if (self->m_selectCommentInfo) {
                self->m_selectCommentInfo = nullptr;
                bar->setText(QString());
                bar->setAtUser(nullptr);
                bar->setRespondId(0);
            }
            // Set in any case, since starting a reply empties the attributed placeholder.
            bar->setAttributedPlaceHolder(commentTextViewAttributedPlaceHolder());
            bar->setActive(true);
        });
        cell->setShareButtonDidPressed([self](const DynamicInfoPtr &, QAbstractButton *) {
            if (self)
                self->sharePost();
        });
    }
    cell->setDynamicInfo(dynamic());
    return cell;
}

// Must follow the same row scheme as cellForRowAtIndexPath. The head takes its height from the
// cell model, and a row whose comment is gone falls back to the title's height.
double DynamicDetailViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    switch (indexPath.section) {
    case DynamicDetailLogic::kHeadSection:
        if (indexPath.row == 1)
            return kCountsRowHeight;
        return m_dynamicCellModel ? m_dynamicCellModel->height() : 0;
    case DynamicDetailLogic::kZanSection: return kZanRowHeight;
    default: break;
    }
    if (indexPath.row == 0)
        return kTitleRowHeight;
    const KRCommentModelPtr comment = m_logic->commentForRow(indexPath.row);
    return comment ? KRCommentCell::cellHeightWithCommentModel(comment) : kTitleRowHeight;
}

double DynamicDetailViewController::heightForHeaderInSection(TableView *, int section)
{
    return section == DynamicDetailLogic::kZanSection ? kZanHeaderHeight : 0;
}

// An empty coloured band that sets the praise row off from the head. Its height has to match
// heightForHeaderInSection, which gives the other sections 0.
QWidget *DynamicDetailViewController::viewForHeaderInSection(TableView *tableView, int section)
{
    if (section != DynamicDetailLogic::kZanSection)
        return nullptr;
    auto *header = new QWidget;
    header->resize(tableView->width(), int(kZanHeaderHeight));
    platform::setBackgroundColor(header, Palette::color(PaletteRole::Background));
    return header;
}

void DynamicDetailViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // Deselected first, so that the row is not still marked when the user returns from the screen
    // it opens.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.section == DynamicDetailLogic::kZanSection) {
        // The list of likers is asked for by the post's id, so a post that has none yet opens
        // nothing.
        if (dynamic() && dynamic()->dynamicId > 0)
            FeedRoutes::shared().openPostLikers(this, dynamic());
        return;
    }
    if (indexPath.section == DynamicDetailLogic::kCommentSection && indexPath.row > 0)
        atAnybodyAtIndex(indexPath.row - 1);
}

void DynamicDetailViewController::scrollViewWillBeginDragging(platform::ScrollView *scrollView)
{
    UIBaseTableViewController::scrollViewWillBeginDragging(scrollView);
    // Dragging the list ends the input, so the raised bar does not cover what the user wants to
    // read.
    if (m_inputControl)
        m_inputControl->setActive(false);
}

void DynamicDetailViewController::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    UIBaseTableViewController::scrollViewDidScroll(scrollView);
    if (m_toolButtonTop)
        m_toolButtonTop->setVisible(scrollView->contentOffset().y() >= tableView()->height());
}

// Brings the comment title back to the top after a comment was sent. The reload comes first, so
// that the row counts and the title's position already include the new comment.
void DynamicDetailViewController::scrollToCommentSection()
{
    TableView *table = tableView();
    table->reloadData();
    if (table->numberOfSections() < 3 || table->numberOfRowsInSection(DynamicDetailLogic::kCommentSection) == 0)
        return;
    const QRectF title = table->rectForRowAtIndexPath(IndexPath{DynamicDetailLogic::kCommentSection, 0});
    // Scrolls upwards only. With the title at 800, an offset of 1000 goes back to it, while at 500
    // the title has not passed the top edge and the list stays put.
    if (!title.isEmpty() && table->contentOffset().y() > title.top())
        table->scrollToRowAtIndexPath(IndexPath{DynamicDetailLogic::kCommentSection, 0}, TableView::ScrollPosition::Top,
                                      true);
}

// ---- loading

void DynamicDetailViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    // The overlay is for a screen with nothing to read yet: there is no post, there is an id to
    // ask for, and no overlay is up. A refresh of a visible post relies on the refresh control
    // alone.
    if (!dynamic() && m_logic->requestId() > 0 && isViewLoaded() && !m_postLoadingHud) {
        // Held at least a second, so a quick answer does not make it flash.
        auto *hud = new ProgressHUD(view());
        hud->setRemoveFromSuperViewOnHide(true);
        hud->setMinShowTime(kDetailPostLoadingMinShowTime);
        hud->show(true);
        m_postLoadingHud = hud;
    }
    m_logic->refresh();
    // Without an id to request, the refresh control is ended here and does not wait for an answer.
    if (m_logic->requestId() <= 0 && refreshControl())
        refreshControl()->refreshControlDidFinishedLoading(tableView());
}

ProgressHUD *DynamicDetailViewController::postLoadingHud() const
{
    return m_postLoadingHud;
}

void DynamicDetailViewController::hidePostLoading()
{
    if (m_postLoadingHud)
        m_postLoadingHud->hide(true);
}

void DynamicDetailViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    m_logic->loadMore();
}

// Tells why the post could not be loaded and, when closeScreen is set, leaves after a delay that
// gives time to read the message. The existing overlay is taken down first so that it does not
// cover that message.
void DynamicDetailViewController::dynamicLoadFailed(const QString &message, bool closeScreen)
{
    if (!isViewLoaded())
        return;
    hidePostLoading();
    ViewControllerProgress::showMessage(this, message);
    if (!closeScreen)
        return;
    // Nothing to read: the screen goes, unless a post arrived meanwhile.
    QPointer<DynamicDetailViewController> self(this);
    // Dividing by 1000.0 keeps the fraction: 1500 ms would become 1.5 seconds, where a
    // whole-number division would give 1.
    platform::Dispatch::after(kCloseDelayMs / 1000.0, [self] {
        if (self && !self->dynamic() && self->navigationController())
            self->navigationController()->popViewController(true);
    }, this);
}

// Ends a refresh or a further page. The refresh control is stopped before the result is looked at,
// so a failure does not leave it spinning. The table is reloaded before the footer is told the
// outcome, so the footer works with the new rows.
void DynamicDetailViewController::commentPageFinished(qint64 page, bool succeeded, bool allLoaded,
                                                      const QString &message)
{
    if (!isViewLoaded())
        return;
    if (refreshControl())
        refreshControl()->refreshControlDidFinishedLoading(tableView());
    if (!succeeded) {
        // The footer is ready again and asks for the same page.
        if (loadMoreControl())
            loadMoreControl()->finishPage(false, tableView());
        if (!message.isEmpty())
            ViewControllerProgress::showMessage(this, message);
        return;
    }
    if (!dynamicComments().isEmpty() && !loadMoreControl())
        setupLoadMoreControl();
    tableView()->reloadData();
    if (loadMoreControl()) {
        // Page 1 starts the list over, so the footer drops the state of the earlier run. The reset
        // must come before finishPage, which then sets whether this list is already complete.
        if (page == 1)
            loadMoreControl()->korvaneLoadMoreControlReset();
        loadMoreControl()->finishPage(allLoaded, tableView());
    }
}

// ---- praise and comments

void DynamicDetailViewController::alert(const QString &message)
{
    UIAlertViewUtility::presentAlert(QString(), message,
                                     {platform::AlertAction{text("知道了"), platform::AlertAction::Style::Cancel, {}}});
}

// Sends a praise unless the logic refuses it. A second press on a praised post does nothing, so a
// praise cannot be withdrawn here. The bar's button and the one in the counts row both end up in
// this method.
void DynamicDetailViewController::dynamicZanButtonDidPressed()
{
    switch (m_logic->praiseRefusal()) {
    case DynamicDetailLogic::Refusal::AlreadyPraised: return;
    case DynamicDetailLogic::Refusal::Unpublished: alert(text("未发布成功的动态无法点赞，请稍候再试")); return;
    case DynamicDetailLogic::Refusal::NeedsLogin: DynamicPostActions::checkLogin(); return;
    default: break;
    }
    if (m_inputControl) {
        // Shows progress until praiseFinished ends it. It is set after the refusals, because those
        // return without a request and nothing would switch it off again.
        if (ProgressButton *praise = m_inputControl->buttonForOption(InputControl::Praise))
            praise->setInProgress(true);
    }
    m_logic->praise();
}

// Runs for success and failure alike. The code is not looked at: the message, when there is one,
// tells the user, and the heart and number are read back from the post.
void DynamicDetailViewController::praiseFinished(qint32, const QString &message)
{
    if (m_inputControl) {
        if (ProgressButton *praise = m_inputControl->buttonForOption(InputControl::Praise))
            praise->setInProgress(false);
    }
    if (!message.isEmpty())
        ViewControllerProgress::showMessage(this, message);
    reloadZanStatus();
}

void DynamicDetailViewController::atAnybodyAtIndex(qint64 index)
{
    const QList<KRCommentModelPtr> &comments = dynamicComments();
    // An index outside the list clears the selection, so a reply is not left pointing at the
    // comment chosen before. The comment itself is kept, not its index, as a reload may reorder
    // the list.
    m_selectCommentInfo = index >= 0 && index < comments.size() ? comments.at(index) : nullptr;
    if (!m_selectCommentInfo || !m_inputControl)
        return;
    // The reply's placeholder is a plain one, so the attributed text is emptied. For a comment by
    // "Ann" the plain text is the localized "reply" followed by ":Ann". The respond id set below
    // is what makes the server request a reply.
    m_inputControl->setAttributedPlaceHolder(QString());
    m_inputControl->setPlaceHolder(QStringLiteral("%1:%2").arg(text("reply"), m_selectCommentInfo->nickName));
    m_inputControl->setAtUser(m_selectCommentInfo->userInfo);
    m_inputControl->setRespondId(m_selectCommentInfo->commentId);
    m_inputControl->setActive(true);
}

// Lets typing begin only for a post that has an id, as a comment must name its post. The
// scroll-to-top button is hidden with it; the next scroll decides about it again.
bool DynamicDetailViewController::inputControlShouldInput(InputControl *)
{
    if (dynamic() && dynamic()->dynamicId > 0) {
        if (m_toolButtonTop)
            m_toolButtonTop->hide();
        return true;
    }
    alert(DynamicPostActions::unpublishedCommentText());
    return false;
}

void DynamicDetailViewController::inputControlDidFinishTextInput(InputControl *control, const QString &chatText)
{
    view()->setFocus();
    // The bar empties itself once this returns; what was typed comes back unless the server
    // takes it.
    const QString typed = control->text();
    // Taken before the requests and resets below, since the selection and the bar's respond id may
    // have changed by the time the text has to be put back.
    const KRCommentModelPtr replied = m_selectCommentInfo;
    const qint64 respondId = control->respondId();
    QPointer<DynamicDetailViewController> self(this);
    // Puts back the person, the text and the respond id together. With the text alone, a failed
    // reply would be sent as a plain comment on the next try.
    auto restore = [self, typed, replied, respondId] {
        if (!self || !self->m_inputControl)
            return;
        if (replied && replied->userInfo)
            self->m_inputControl->setAtUser(replied->userInfo);
        self->m_inputControl->setText(typed);
        self->m_inputControl->setRespondId(respondId);
    };
    switch (m_logic->commentRefusal(chatText)) {
    case DynamicDetailLogic::Refusal::BlankText:
        ViewControllerProgress::showMessage(this, text("can_not_send_null_message"));
        platform::Dispatch::asyncOnMain(restore);
        return;
    case DynamicDetailLogic::Refusal::Unpublished:
        alert(DynamicPostActions::unpublishedCommentText());
        platform::Dispatch::asyncOnMain(restore);
        return;
    case DynamicDetailLogic::Refusal::NeedsLogin:
        resetPlaceHolder();
        DynamicPostActions::checkLogin();
        platform::Dispatch::asyncOnMain(restore);
        return;
    default: break;
    }
    resetPlaceHolder();
    // Stored before sendComment, because commentFinished takes it from here. The refusals above
    // need no store: they send nothing and put the text back themselves.
    m_pendingRestore = restore;
    ViewControllerProgress::startLoading(this);
    m_inputControl->setActive(false);
    m_logic->sendComment(chatText, respondId);
}

void DynamicDetailViewController::commentFinished(qint32 code, const QString &message, const QString &)
{
    ViewControllerProgress::stopLoading(this);
    // Taken out of the member before it is used, so one answer can put the text back at most once
    // and a later one finds nothing left over.
    std::function<void()> restore = std::move(m_pendingRestore);
    m_pendingRestore = {};
    // On failure m_selectCommentInfo is kept too, so a reply stays a reply when it is sent again.
    // Only an accepted comment clears it.
    if (code != 0) {
        if (!message.isEmpty())
            ViewControllerProgress::showMessage(this, message);
        if (restore)
            restore();
        return;
    }
    m_selectCommentInfo.reset();
    scrollToCommentSection();
}

void DynamicDetailViewController::atUserLabelDidClickedWithUid(KRCommentCell *, const KorvaIMBaseUserInfoPtr &user, qint32)
{
    if (user && user->uid > 0)
        ProfileRoutes::shared().openUserHomeWithUser(this, user);
}

// ---- pictures and video

void DynamicDetailViewController::showFileBrowser(const QList<KorvaFileInfoPtr> &files, int index)
{
    if (index < 0 || index >= files.size() || !files.at(index))
        return;
    const KorvaFileInfoPtr &tapped = files.at(index);
    // The head plays the first file's video; another video opens full screen.
    if (tapped->fileType() == 2 && index == 0 && m_cell) {
        showVideoWithFileInfo(tapped);
        return;
    }
    if (tapped->fileType() == 2) {
        const auto dto = std::dynamic_pointer_cast<KorvaFileDto>(tapped);
        MediaRoutes::shared().presentVideoPlayer(this, tapped->localOrCloudVideoURL(), QImage(), dto ? dto->firstPicId() : 0);
        return;
    }
    const PictureGridView *grid = m_cell ? m_cell->picGridView() : nullptr;
    QList<MediaRoutes::PhotoBrowserPicture> pictures;
    // Null files still add an empty entry. Leaving them out would shift the later pictures, and
    // index would open the wrong one.
    for (qsizetype i = 0; i < files.size(); ++i) {
        MediaRoutes::PhotoBrowserPicture picture;
        if (const KorvaFileInfoPtr &file = files.at(i)) {
            picture.fileId = file->fileID();
            // The address is passed only for a picture that has no server id to load it by.
            if (picture.fileId <= 0)
                picture.url = file->filePath();
        }
        if (grid && i < grid->gridCells().size())
            picture.thumbView = reinterpret_cast<QWidget *>(grid->gridCells().at(i));
        pictures.append(picture);
    }
    if (m_inputControl)
        m_inputControl->setActive(false);
    MediaRoutes::shared().openPhotoBrowser(this, pictures, index);
}

// Made on first use, so posts without a video create no player. The same view is reused for later
// videos, and hideVideoPlayer resets it without deleting it.
KRZFPlayerView *DynamicDetailViewController::playerView()
{
    if (!m_playerView) {
        // Its model's holding view becomes its parent; until then it belongs to nobody.
        m_playerView = new KRZFPlayerView;
        m_playerView->setObjectName(QStringLiteral("detailVideoPlayer"));
        m_playerView->setHasDownload(false);
        m_playerView->setAlwaysBack(true);
        // Inside the head there is nothing to go back from.
        m_playerView->backButton()->hide();
    }
    return m_playerView;
}

InternetReachability *DynamicDetailViewController::reachAbility()
{
    if (!m_reachAbility)
        m_reachAbility = new InternetReachability(this);
    return m_reachAbility;
}

// Brings the player in line with the post's first file. It runs on each reload and each time the
// head cell is filled, so it has to be repeatable: the same video keeps playing, a different one
// gets a new model, and no video hides the player. Without a head cell it does nothing, as
// cellForRowAtIndexPath calls it again once there is one.
void DynamicDetailViewController::setupVideoModel()
{
    const DynamicInfoPtr &post = dynamic();
    PictureGridView *grid = m_cell ? m_cell->picGridView() : nullptr;
    const KorvaFileInfoPtr first = post && !post->files.isEmpty() ? post->files.first() : nullptr;
    if (!grid || !first || first->fileType() != 2) {
        // A reload without the video leaves no player over the pictures.
        if (grid)
            hideVideoPlayer();
        return;
    }
    const QUrl url = first->localOrCloudVideoURL();
    if (url.isEmpty()) {
        hideVideoPlayer();
        return;
    }
    // Compared by key and not by whole URL: after a reload the same file can come with other query
    // details, and a plain comparison would restart the video.
    if (m_playerView && !m_playerMode.videoURL.isEmpty() && detailVideoKey(m_playerMode.videoURL) == detailVideoKey(url)) {
        // The same video: it keeps its place and time.
        if (m_playerView->parentWidget() != grid) {
            // The head cell was replaced, so the player moves to the new grid. Changing a widget's
            // parent hides it, hence the show(), and the new grid needs the filter so that its
            // resizes move the player.
            m_playerMode.fatherView = grid;
            m_playerView->setParent(grid);
            m_playerView->show();
            grid->installEventFilter(this);
        }
        placeVideoPlayer();
        return;
    }

    const auto dto = std::dynamic_pointer_cast<KorvaFileDto>(first);
    KRZFPlayerModel model;
    model.videoURL = url;
    model.placeholderImageFileId = dto ? dto->firstPicId() : 0;
    model.fatherView = grid;
    // Remembered for the comparison on the next call; hideVideoPlayer clears it, which makes any
    // later video count as new.
    m_playerMode = model;
    m_playerModeDuration = dto ? dto->duration() : 0;
    KRZFPlayerView *player = playerView();
    // Comes before placeVideoPlayer: the model's fatherView becomes the player's parent, and the
    // placing works from that parent.
    player->setPlayerModel(model);
    grid->installEventFilter(this);
    placeVideoPlayer();
    // Off WiFi a video does not start by itself. The controls are shown, and it plays when the
    // user asks for it.
    if (!reachAbility()->isReachableViaWiFi()) {
        player->showControls(true);
        return;
    }
    // Set up under a covering screen: it starts when this one shows again.
    if (m_playerCovered) {
        // Leaves the start to viewDidAppear, which plays the video when this flag is set.
        m_isPlaying = true;
        return;
    }
    player->autoPlayTheVideo();
}

void DynamicDetailViewController::placeVideoPlayer()
{
    if (!m_playerView)
        return;
    // The player is moved only while it sits in a picture grid. Under any other parent the cast
    // gives null and its place is left alone.
    const PictureGridView *grid = qobject_cast<const PictureGridView *>(m_playerView->parentWidget());
    if (!grid)
        return;
    // In the first picture's place, which the head leaves empty for it.
    QRect frame = grid->rect();
    if (!grid->gridCells().isEmpty()) {
        // A first tile that is not laid out yet has an empty geometry; the player then fills the
        // whole grid until the grid's next resize places it again.
        const QWidget *first = grid->gridCells().first();
        if (!first->geometry().isEmpty())
            frame = first->geometry();
    }
    m_playerView->setGeometry(frame);
    m_playerView->raise();
}

// Forgets the video as well as hiding it. The empty model makes setupVideoModel start over next
// time, and the cleared m_isPlaying keeps viewDidAppear from starting a player that has nothing to
// show.
void DynamicDetailViewController::hideVideoPlayer()
{
    m_playerMode = KRZFPlayerModel();
    m_playerModeDuration = 0;
    m_isPlaying = false;
    if (!m_playerView)
        return;
    m_playerView->resetPlayer();
    m_playerView->hide();
}

void DynamicDetailViewController::showVideoWithFileInfo(const KorvaFileInfoPtr &file)
{
    if (!file || file->fileType() != 2)
        return;
    // A tap on a running video changes nothing; setting it up again could disturb its playback.
    if (m_playerView && m_playerView->player() && m_playerView->player()->isPlaying())
        return;
    setupVideoModel();
    // Started explicitly, because the user asked for it: setupVideoModel returns without playing
    // when the video is unchanged or there is no WiFi. The model is empty when the post has no
    // playable video, and nothing starts then.
    if (m_playerView && !m_playerMode.videoURL.isEmpty())
        m_playerView->autoPlayTheVideo();
}

// ---- the "more" menu

QList<FloatingMenuItem> DynamicDetailViewController::floatingMenuItems() const
{
    QList<FloatingMenuItem> items;
    for (const DynamicDetailLogic::MenuItem &item : m_logic->floatingMenuItems())
        items.append(FloatingMenuItem(KRLocalizedString(item.titleKey), item.iconName));
    return items;
}

void DynamicDetailViewController::rightBarButtonClick()
{
    // One menu at a time: a second press while it is open is ignored.
    if (m_menu)
        return;
    auto *menu = new FloatingMenuView;
    menu->setMenuItems(floatingMenuItems());
    menu->setMenuWidth(float(kMenuWidth));
    menu->setPercentOfTriangle(0.78f);
    menu->setDelegate(this);
    m_menu = menu;
    // The point is measured from the right edge, so it follows the view's width: for a width of
    // 375 it lies at x 235.
    menu->showInWindowAtPoint(QPointF(view()->width() - 140, 64));
}

void DynamicDetailViewController::didSelecteIndex(FloatingMenuView *, qint64 index)
{
    // The index counts in the logic's list, the same one that filled the menu. The action is taken
    // from the entry, not from its position, because the list can differ from post to post.
    const QList<DynamicDetailLogic::MenuItem> items = m_logic->floatingMenuItems();
    if (index < 0 || index >= items.size())
        return;
    const DynamicInfoPtr post = dynamic();
    switch (items.at(index).action) {
    case DynamicDetailLogic::MenuShare: sharePost(); break;
    case DynamicDetailLogic::MenuReport:
        if (DynamicPostActions::checkLogin())
            reportDynamic(post);
        break;
    case DynamicDetailLogic::MenuDelete: confirmDelete(); break;
    }
}

void DynamicDetailViewController::sharePost()
{
    const DynamicInfoPtr post = dynamic();
    // A post that has not got its id from the server yet cannot be shared.
    if (!post || post->dynamicId <= 0)
        return;
    ShareRoutes::shared().openPostShareList(this, post);
}

void DynamicDetailViewController::reportDynamic(const DynamicInfoPtr &post)
{
    if (!post)
        return;
    FeedbackRoutes::ReportTarget target;
    // A post without an author record is still reported, with the user id 0. Comment reports go
    // through the same screen with their own id and targetType.
    target.userId = post->extInfo && post->extInfo->creater ? post->extInfo->creater->uid : 0;
    target.targetId = post->dynamicId;
    target.targetType = 21;
    FeedbackRoutes::shared().presentReport(this, target);
}

void DynamicDetailViewController::reportCommentAtIndex(qint64 index)
{
    const QList<KRCommentModelPtr> &comments = dynamicComments();
    if (index < 0 || index >= comments.size() || !comments.at(index))
        return;
    reportComment(comments.at(index));
}

// The comment must not be null: it is read without a check, and both callers test it first.
void DynamicDetailViewController::reportComment(const KRCommentModelPtr &comment)
{
    FeedbackRoutes::ReportTarget target;
    target.userId = comment->userInfo ? comment->userInfo->uid : 0;
    target.targetId = comment->commentId;
    target.targetType = 52;
    FeedbackRoutes::shared().presentReport(this, target);
}

void DynamicDetailViewController::longPressedAtIndexPath(const IndexPath &indexPath)
{
    // Only comments can be reported by a long press. A row for which the logic has no comment is
    // passed over as well, without a question.
    if (indexPath.section != DynamicDetailLogic::kCommentSection)
        return;
    // The comment pressed, not its row: a page that answers while the question is open
    // replaces the rows, and the report must still name what the user chose.
    const KRCommentModelPtr comment = m_logic->commentForRow(indexPath.row);
    if (!comment)
        return;
    QPointer<DynamicDetailViewController> self(this);
    UIAlertViewUtility::showAlert(QString(), text("确定举报该评论"), text("取消"), text("确定"),
                                  [self, comment](int button) {
        // A report names its reporter: nobody logged in is asked to log in first.
        if (self && button == 1 && DynamicPostActions::checkLogin())
            self->reportComment(comment);
    });
}

void DynamicDetailViewController::confirmDelete()
{
    QPointer<DynamicDetailViewController> self(this);
    UIAlertViewUtility::showAlert(QString(), text("确定删除吗？"), text("取消"), text("确定"),
                                  [self](int button) {
        // Button 1 is the second one, the confirmation; cancelling gives another number. The
        // screen may have closed while the question was open, hence the guard.
        if (!self || button != 1)
            return;
        self->m_logic->deleteDynamic();
    });
}

void DynamicDetailViewController::deleteFinished(bool deleted, const QString &message)
{
    if (!deleted) {
        ViewControllerProgress::showMessage(this, message);
        return;
    }
    popOrClose();
}

// Leaves the screen after its post was deleted. It pops itself when it is on top of a stack with
// another screen below. A stack's only screen has nothing to go back to, so the success is shown
// for a moment and the whole view is dismissed.
void DynamicDetailViewController::popOrClose()
{
    platform::NavigationController *stack = navigationController();
    if (stack && stack->viewControllers().size() > 1 && stack->topViewController() == this) {
        stack->popViewController(true);
        return;
    }
    ViewControllerProgress::showMessage(this, text("删除成功"), 1.0);
    QPointer<DynamicDetailViewController> self(this);
    platform::Dispatch::after(kDeletedCloseDelayMs / 1000.0, [self] {
        if (self)
            GlobalConfig::dismissView(*self);
    }, this);
}

// ---- the author's friend request

void DynamicDetailViewController::addNewFriend(const KorvaIMBaseUserInfoPtr &user)
{
    if (!user || user->uid <= 0)
        return;
    // Only a loaded profile tells whether the author wants an application text.
    const auto profile = std::dynamic_pointer_cast<KorvaIMUserInfo>(user);
    const bool loaded = profile && (!profile->isTempUser || profile->tempUpdatedFromSever);
    if (loaded && !profile->needVerify()) {
        addFriend(user, QString());
        return;
    }
    const auto me = AccountManager::currentLoginUserInfo();
    TeamsRoutes::ApplyTextRequest request;
    request.title = text("好友验证信息");
    request.tips = text("你需要发送验证申请，等待对方通过");
    // The text carries the placeholder %@, which QString::arg does not know, so it is replaced by
    // hand. A user named Ann gets "我是Ann"; without a user the name stays empty.
    request.preText = text("我是%@").replace(QStringLiteral("%@"), me ? me->displayName() : QString());
    QPointer<DynamicDetailViewController> self(this);
    request.confirmed = [self, user](const QString &text) {
        if (self)
            self->addFriend(user, text);
    };
    TeamsRoutes::shared().openApplyTextEditor(this, request);
}

void DynamicDetailViewController::addFriend(const KorvaIMBaseUserInfoPtr &user, const QString &applyMsg)
{
    if (!user || user->uid <= 0)
        return;
    ViewControllerProgress::startLoading(this);
    QPointer<DynamicDetailViewController> self(this);
    FriendBusinessHandler::addFrinedapplyConfirmApplyMsg(
        applyMsg, user, [self, user](qint32 code, const QString &replyText, const QByteArray &) {
            // The rest touches the screen and posts a notification, so it is moved to the main
            // thread, whichever thread the reply came on.
            platform::Dispatch::runOnMain([self, user, code, replyText] {
                const FriendBusinessHandler::ApplyOutcome outcome = FriendBusinessHandler::applyOutcome(code);
                if (outcome == FriendBusinessHandler::ApplyOutcome::Friends) {
                    // What the store and the message centre keep follows the reply even when
                    // the screen has closed meanwhile.
                    if (const auto contacts = ContactMananger::manager())
                        contacts->saveUserInfo(user, true);
                    auto response = std::make_shared<MessageSubFriendApplyResponse>();
                    response->applyFriend = user;
                    response->handleState = 1;
                    MessageHandler::sharedInstance().receiveMessage(
                        KorvaIMMessage::initWithFriendApplyResponseMessage(response));
                    // Posted after the contact is saved, so observers that look the user up find
                    // the new state. This screen observes the note as well and reloads the post.
                    NotificationCenter::defaultCenter().post(DidAddNewFriendNote{user});
                }
                if (!self)
                    return;
                ViewControllerProgress::stopLoading(self.data());
                // Starts as the server's own words, which remain for any outcome other than the
                // two below. This local name hides the text() function, so the lookups that follow
                // have to spell out its namespace.
                QString text = replyText;
                if (outcome == FriendBusinessHandler::ApplyOutcome::Friends)
                    text = platform::keytext::text("添加好友成功");
                else if (outcome == FriendBusinessHandler::ApplyOutcome::Waiting)
                    text = platform::keytext::text("已发送好友请求，请耐心等待");
                if (text.isEmpty())
                    return;
                platform::Dispatch::after(kFriendMessageDelayMs / 1000.0, [self, text] {
                    if (self)
                        ViewControllerProgress::showMessage(self.data(), text);
                }, self.data());
            });
        });
}
