/*
 * Shows the posts of one tag as a list, under a picture and text header when the tag has a
 * subject. A refresh asks for the subject and the first page side by side, and the two answers are
 * applied independently. A page goes from requestPage through pageReplied into m_logic, which
 * holds the posts, and pageApplied then brings the controls, table and empty text in line with it.
 * Cells, row heights, taps and comments are handed to m_rowActions, which works with this screen
 * as its host.
 */
#include "Feed/Screens/TopicPage/QXDynamicTagSubjectViewController.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Feed/Screens/ComposeEntry/DynamicComposeEntry.h"
#include "Feed/Screens/ListActions/FeedCommentBar.h"
#include "Feed/Services/Network/DynamicBusinessHandler.h"
#include "Feed/Services/Network/DynamicHttpHelper.h"
#include "Feed/Services/Network/DynamicSocketHelper.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Feed/Screens/FeedStyle.h"

#include <QLabel>

using platform::IndexPath;
using platform::Notification;
using platform::NotificationCenter;
using platform::TableView;
using platform::TableViewCell;

namespace {

using platform::keytext::text;

// A plain text bar, without the emoticon panel, that refuses a bare mention with an alert; a
// video plays where it is.
DynamicFrameRowsActions::Options tagSubjectRowsOptions()
{
    DynamicFrameRowsActions::Options options;
    options.commentResource = 0;
    options.blankRefusal = FeedCommentBar::BlankRefusal::Alert;
    options.videoTap = DynamicFrameRowsActions::VideoTap::PlayVideo;
    return options;
}

constexpr double kTagSubjectFooterHeight = 12;
// The strip at the bottom of the subject header kept for its text; the picture gets the rest of
// the height.
constexpr double kTagSubjectTextHeight = 50;
constexpr double kTagSubjectBackToTopSize = 50;

} // namespace

QXDynamicTagSubjectViewController::QXDynamicTagSubjectViewController(QObject *parent)
    : UIBaseTableViewController(parent)
    , m_rowActions(std::make_unique<DynamicFrameRowsActions>(this, static_cast<DynamicFrameRowsHost *>(this),
                                                             tagSubjectRowsOptions()))
{
    // Has to be set before the screen is pushed, as the push is what reads it.
    setHidesBottomBarWhenPushed(true);
}

QXDynamicTagSubjectViewController::~QXDynamicTagSubjectViewController()
{
    // The observer for published posts captures a bare this, so it must be gone before the object
    // is.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The requests are held weakly: one that has already ended and been released locks to null and
    // needs no cancelling.
    if (auto request = m_listRequest.lock())
        request->cancel();
    if (auto request = m_subjectRequest.lock())
        request->cancel();
}

// The view is not loaded yet at this point, so setTagInfo only stores the tag; the first load
// waits for viewDidLoad.
QXDynamicTagSubjectViewController *QXDynamicTagSubjectViewController::initWithTagInfo(const TagInfoPtr &tagInfo)
{
    auto *screen = new QXDynamicTagSubjectViewController;
    screen->setTagInfo(tagInfo);
    return screen;
}

// With an id alone there is no tag name to show, so the title has to come from the subject's
// answer.
QXDynamicTagSubjectViewController *QXDynamicTagSubjectViewController::initWithTagId(qint64 tagId)
{
    auto *screen = new QXDynamicTagSubjectViewController;
    screen->m_logic.setTagId(tagId);
    return screen;
}

// A null tag sets the id to 0. Once the view is loaded, a new tag starts a refresh at once; before
// that, viewDidLoad starts it with whatever tag is set by then.
void QXDynamicTagSubjectViewController::setTagInfo(const TagInfoPtr &tagInfo)
{
    m_tagInfo = tagInfo;
    m_logic.setTagId(tagInfo ? tagInfo->tagId : 0);
    if (isViewLoaded() && refreshControl())
        refreshControl()->refreshControlDidStartLoading(tableView());
}

// ---- views

void QXDynamicTagSubjectViewController::loadView()
{
    UIBaseTableViewController::loadView();
    TableView *table = tableView();
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(Palette::color(PaletteRole::Paper));
    table->setKeyboardDismissMode(platform::ScrollView::KeyboardDismissMode::OnDrag);
    // The cell class must be registered under its identifier before the table asks for a first
    // row.
    table->registerClass(DynamicListTableViewCell::kReuseIdentifier, [] { return new DynamicListTableViewCell; });
    // An empty strip that leaves 12 points of paper below the last row.
    auto *footer = new QWidget;
    footer->resize(int(table->width()), int(kTagSubjectFooterHeight));
    table->setTableFooterView(footer);
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Paper));
    insetBelowTranslucentNavigationBar();
    setupRefrshControl();
    setupLoadMoreControl();

    // Made a child of the view and not of the table, so it stays in place while the rows scroll
    // beneath it.
    m_backToTopBtn = new KRButton(view());
    m_backToTopBtn->setObjectName(QStringLiteral("tagSubjectBackToTop"));
    m_backToTopBtn->setImage(Icons::image(IconId::DiscoverBackToTop, int(kTagSubjectBackToTopSize)), KRButton::Normal);
    // Starts hidden, as the list opens at its top; scrollViewDidScroll shows it later.
    m_backToTopBtn->setHidden(true);
    QPointer<QXDynamicTagSubjectViewController> self(this);
    QObject::connect(m_backToTopBtn, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->tableView()->setContentOffset(QPointF(0, 0), true);
    });
    placeBackToTopButton();
}

void QXDynamicTagSubjectViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    // Observing starts before the first load is asked for, so a post published while that load
    // runs is not missed.
    addNotifications();
    if (m_tagInfo)
        setTitle(m_tagInfo->tagName);
    // The button's handler holds a guarded pointer, which turns null if the screen is destroyed
    // first.
    QPointer<QXDynamicTagSubjectViewController> self(this);
    m_participateItem = new platform::BarButtonItem(text("参与"), platform::BarButtonItem::Style::Plain,
                                                    [self](platform::BarButtonItem *) {
                                                        if (self)
                                                            self->participateClick();
                                                    },
                                                    this);
    navigationItem()->setRightBarButtonItem(m_participateItem);
    // The first load is a refresh, with the control's animation.
    if (refreshControl())
        refreshControl()->refreshControlDidStartLoading(tableView());
}

void QXDynamicTagSubjectViewController::viewWillDisappear(bool animated)
{
    UIBaseTableViewController::viewWillDisappear(animated);
    // Puts the comment input away with the screen.
    setInputControlActive(false);
}

void QXDynamicTagSubjectViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    placeBackToTopButton();
}

// Keeps the button 25 from the right edge (75 less its 50) and 125 above the bottom (175 less 50).
// In a view 375 by 667 its corner lies at 300, 492.
void QXDynamicTagSubjectViewController::placeBackToTopButton()
{
    // A layout pass may come before loadView has made the button.
    if (!m_backToTopBtn)
        return;
    m_backToTopBtn->setGeometry(int(view()->width() - 75), int(view()->height() - 175), int(kTagSubjectBackToTopSize),
                                int(kTagSubjectBackToTopSize));
    // Views added after the button would otherwise cover it.
    m_backToTopBtn->raise();
}

void QXDynamicTagSubjectViewController::addNotifications()
{
    m_rowActions->observeNotifications();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.observe<DynamicIssueSuccessNote>(this, [this](const DynamicIssueSuccessNote &note) { receiveIssueSuccess(note); });
}

// ---- subject

void QXDynamicTagSubjectViewController::requestSubject()
{
    // A refresh may start while the last subject is still awaited; the older request is dropped so
    // that one answer counts.
    if (auto running = m_subjectRequest.lock())
        running->cancel();
    QPointer<QXDynamicTagSubjectViewController> self(this);
    // The reply's code and message are ignored, so a failed subject shows no message of its own;
    // only the page request reports one.
    m_subjectRequest = DynamicHttpHelper::dynamic_getTagSubjectByTagId(
        m_logic.tagId(), [self](qint32, const QString &, const TagSubjectPtr &subject) {
            // Any failure brings no subject: the header goes, the title stays.
            if (self)
                self->subjectReplied(subject);
        });
}

// Takes a null subject as well, and stores it before the header is updated, because
// updateSubjectHeader reads m_subject. A subject without a usable title leaves the present title
// alone.
void QXDynamicTagSubjectViewController::subjectReplied(const TagSubjectPtr &subject)
{
    m_subject = subject;
    if (const std::optional<QString> title = QXDynamicTagSubjectLogic::titleFromSubject(subject))
        setTitle(*title);
    updateSubjectHeader();
}

// Builds the header's views when there are none and reuses them afterwards, so each later answer
// only resizes and refills them. The code past the first check relies on showsHeader having turned
// down a null subject.
void QXDynamicTagSubjectViewController::updateSubjectHeader()
{
    TableView *table = tableView();
    if (!QXDynamicTagSubjectLogic::showsHeader(m_subject)) {
        table->setTableHeaderView(nullptr);
        return;
    }
    // Before its first layout the table may have no width, and the view's width stands in for it.
    const double width = table->width() > 0 ? table->width() : view()->width();
    const double height = QXDynamicTagSubjectLogic::headerHeight(width);
    if (!m_headerView) {
        auto *header = new QWidget;
        header->setObjectName(QStringLiteral("tagSubjectHeader"));
        platform::setBackgroundColor(header, Palette::color(PaletteRole::Surface));
        m_headerImageView = new KRImageView(header);
        platform::setBackgroundColor(m_headerImageView, Palette::color(PaletteRole::FillPale));
        m_headerImageView->setPlaceholderImage(Icons::image(IconId::ImagePlaceholder, 40));
        m_headerImageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
        m_headerTextLb = new QLabel(header);
        m_headerTextLb->setFont(KitStyle::font(FontRole::Body));
        m_headerTextLb->setWordWrap(true);
        m_headerTextLb->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                                          .arg(Palette::color(PaletteRole::TertiaryText).name()));
        // One button lies over both picture and text, so a tap anywhere on the header opens the
        // subject.
        auto *cover = new KRButton(header);
        cover->setObjectName(QStringLiteral("tagSubjectHeaderButton"));
        QPointer<QXDynamicTagSubjectViewController> self(this);
        QObject::connect(cover, &QAbstractButton::clicked, this, [self] {
            if (self)
                self->subjectHeaderClick();
        });
        m_headerView = header;
    }
    m_headerView->resize(int(width), int(height));
    // Picture and text share the height: a header 200 high gives the picture the upper 150 and the
    // text the 50 below, inset by 10 on each side.
    m_headerImageView->setGeometry(0, 0, int(width), int(height - kTagSubjectTextHeight));
    m_headerTextLb->setGeometry(10, int(height - kTagSubjectTextHeight), int(width - 20), int(kTagSubjectTextHeight));
    // The button is found again by the object name given when it was made, so the two strings must
    // stay equal.
    if (auto *cover = m_headerView->findChild<KRButton *>(QStringLiteral("tagSubjectHeaderButton"))) {
        cover->setGeometry(0, 0, int(width), int(height));
        cover->raise();
    }
    // Two lines at most: the label is as high as two lines of its font leave room for.
    m_headerTextLb->setText(m_subject->content);
    m_headerImageView->setFileId(m_subject->picId);
    // By now the header has its size and content, and one already in the table is not set a second
    // time.
    if (table->tableHeaderView() != m_headerView)
        table->setTableHeaderView(m_headerView);
}

void QXDynamicTagSubjectViewController::subjectHeaderClick()
{
    // The subject's page is a server-given address: identity goes only to the maker's own pages.
    if (m_subject && !m_subject->url.isEmpty())
        QWebViewController::showWebViewControllerWithUrl(this, m_subject->url);
}

// ---- pages

void QXDynamicTagSubjectViewController::refreshData()
{
    // No empty-list text while the first answer is awaited.
    m_emptyViewAttached = false;
    // With the flag just cleared this call hides an empty text left from the load before, which
    // would otherwise stay up during the refresh.
    updateEmptyView();
    requestSubject();
    // The logic decides which page to ask for, both here and in loadMoreData; the screen keeps no
    // page number of its own.
    requestPage(m_logic.refreshPage());
}

void QXDynamicTagSubjectViewController::loadMoreData()
{
    requestPage(m_logic.loadMorePage());
}

void QXDynamicTagSubjectViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    refreshData();
}

void QXDynamicTagSubjectViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadMoreData();
}

// One list request runs at a time: a refresh replaces a running "more" and the other way round, so
// their answers cannot mix.
void QXDynamicTagSubjectViewController::requestPage(qint64 page)
{
    if (auto running = m_listRequest.lock())
        running->cancel();
    // Each request takes the next number and its reply carries it back. If a refresh is number 1
    // and a "more" follows as number 2, a late reply to 1 no longer matches and is dropped, even
    // if cancelling came too late to stop it.
    const quint64 generation = ++m_listGeneration;
    QPointer<QXDynamicTagSubjectViewController> self(this);
    m_listRequest = DynamicHttpHelper::dynamic_reqDynamiclistByTagId(
        m_logic.tagId(), page, QXDynamicTagSubjectLogic::kPageSize,
        [self, generation](qint32 code, const QString &message, qint64 replied, const QList<DynamicInfoPtr> &posts) {
            // A reply a newer request replaced counts for nothing.
            if (self && generation == self->m_listGeneration)
                self->pageReplied(code, message, replied, posts);
        });
}

void QXDynamicTagSubjectViewController::pageReplied(qint32 code, const QString &message, qint64 page,
                                                    const QList<DynamicInfoPtr> &posts)
{
    // The answer takes effect once its rows are laid out, after any change waiting before it.
    QPointer<QXDynamicTagSubjectViewController> self(this);
    // The page number is captured along with the screen, since pageApplied runs later and has to
    // know whether it was a first page.
    m_logic.pageRepliedLater(code, message, page, posts, this,
                             [self, page](const QXDynamicTagSubjectLogic::PageOutcome &outcome) {
                                 if (self)
                                     self->pageApplied(page, outcome);
                             });
}

// Runs for good and failed pages alike, after m_logic has taken the answer in. It settles the
// controls first, then reloads the rows, then the empty text, which depends on the posts now held.
void QXDynamicTagSubjectViewController::pageApplied(qint64 page, const QXDynamicTagSubjectLogic::PageOutcome &outcome)
{
    ViewProgress::stopLoadingAnimated(view(), false);
    // From here on an empty list may say so; this must precede updateEmptyView, which hides the
    // text while the flag is off.
    m_emptyViewAttached = true;
    if (VBRefreshControl *refresh = refreshControl())
        refresh->refreshControlDidFinishedLoading(tableView());
    if (KorvaneLoadMoreControl *more = loadMoreControl()) {
        // This asks whether the value is present, not whether it is true: a loaded page with more
        // to follow holds false and still belongs in this branch.
        if (outcome.loadedAll) {
            // A first page starts the list anew, so the footer is reset; this comes before
            // finishPage, so that it cannot undo the state finishPage sets.
            if (page <= 1)
                more->korvaneLoadMoreControlReset();
            more->finishPage(*outcome.loadedAll, tableView());
        } else {
            // A failed page re-arms the footer: the next "more" asks for that page again.
            more->korvaneLoadMoreControlDidFinishedLoading(tableView());
        }
    }
    tableView()->reloadData();
    updateEmptyView();
    // Shown last, over a list that is already up to date.
    if (outcome.message)
        ViewProgress::showMessage(view(), *outcome.message);
}

// Brings the table in line after the posts have changed without a page request. Before the view is
// loaded there is nothing to redraw. The empty text is checked too, since the change may have
// removed the last post or added a first one.
void QXDynamicTagSubjectViewController::reloadRows()
{
    if (!isViewLoaded())
        return;
    tableView()->reloadData();
    updateEmptyView();
}

// The empty text needs two things: a page answer since the last refresh began, and no posts. An
// empty list still waiting for its answer therefore shows nothing.
void QXDynamicTagSubjectViewController::updateEmptyView()
{
    if (!m_emptyViewAttached || !m_logic.items().isEmpty()) {
        EmptyDataSetView::hideInView(tableView(), false);
        return;
    }
    // The title depends on whether the network can be reached at this moment, so it is worked out
    // anew on each call.
    const bool reachable = InternetReachability().currentReachabilityStatus() != InternetReachability::NotReachable;
    const QString title = QXDynamicTagSubjectLogic::emptyTitle(reachable);
    EmptyDataSetView *empty = EmptyDataSetView::showInView(tableView(), Icons::image(IconId::Sad, 80), title);
    if (!empty)
        return;
    empty->titleLabel()->setFont(KitStyle::font(FontRole::Headline));
    // Measured again in its own font.
    empty->setTitle(title);
}

// ---- table

int QXDynamicTagSubjectViewController::numberOfSectionsInTableView(TableView *)
{
    return 1;
}

int QXDynamicTagSubjectViewController::numberOfRowsInSection(TableView *, int)
{
    // Counts the posts held by m_logic, so a change to them must be followed by reloadData before
    // the table asks for rows again.
    return int(m_logic.items().size());
}

TableViewCell *QXDynamicTagSubjectViewController::cellForRowAtIndexPath(TableView *tableView,
                                                                        const IndexPath &indexPath)
{
    // Cell, height and tap all go to m_rowActions with the same index path, so the three speak of
    // the same post.
    return m_rowActions->cellForRow(tableView, indexPath);
}

double QXDynamicTagSubjectViewController::heightForRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    return m_rowActions->heightForRow(indexPath);
}

double QXDynamicTagSubjectViewController::heightForHeaderInSection(TableView *, int)
{
    // The same constant sizes the view built in viewForHeaderInSection; the two must agree.
    return QXDynamicTagSubjectLogic::kSectionHeaderHeight;
}

// Builds the section's title line: a coloured bar from x 8 to 14, a gap of 5, and the title at x
// 19. Both start 15 down and are 18 high, which keeps them on one line.
QWidget *QXDynamicTagSubjectViewController::viewForHeaderInSection(TableView *tableView, int)
{
    // The table owns the view it is given and drops it when the section leaves.
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("dynamicHeaderId"));
    header->resize(int(tableView->width()), int(QXDynamicTagSubjectLogic::kSectionHeaderHeight));
    platform::setBackgroundColor(header, Palette::color(PaletteRole::Paper));
    auto *bar = new QWidget(header);
    bar->setGeometry(8, 15, 6, 18);
    bar->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;")
                           .arg(FeedStyle::discoverSectionMark().name()));
    auto *title = new QLabel(text("话题动态"), header);
    title->setGeometry(8 + 6 + 5, 15, 120, 18);
    title->setFont(KitStyle::font(FontRole::Title));
    title->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                             .arg(Palette::color(PaletteRole::TextSubtle).name()));
    return header;
}

void QXDynamicTagSubjectViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    m_rowActions->didSelectRow(tableView, indexPath);
}

// The button's state is worked out from the offset at each scroll step, measured against the
// screen's height and not the table's. That also hides it again once its own tap has scrolled the
// list back to the top.
void QXDynamicTagSubjectViewController::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    UIBaseTableViewController::scrollViewDidScroll(scrollView);
    if (m_backToTopBtn)
        m_backToTopBtn->setHidden(
            !QXDynamicTagSubjectLogic::showsBackToTop(scrollView->contentOffset().y(), platform::screenSize().height()));
}

// ---- comments

void QXDynamicTagSubjectViewController::commentDynamicWithDynamicListFrame(const DynamicListFramePtr &frame,
                                                                           const FeedCommentInfoPtr &respondComment)
{
    // Part of what m_rowActions expects from its host; the call goes straight back to it, so the
    // comment state is kept in one place.
    m_rowActions->commentDynamicWithDynamicListFrame(frame, respondComment);
}

void QXDynamicTagSubjectViewController::setInputControlActive(bool active)
{
    m_rowActions->setInputControlActive(active);
}

// ---- notifications

void QXDynamicTagSubjectViewController::receiveIssueSuccess(const DynamicIssueSuccessNote &note)
{
    // The logic decides whether this post concerns the list. If so, the whole list is refreshed
    // from its first page and the post is not inserted by hand, so the order stays the server's.
    if (m_logic.refreshesAfterIssue(note.post.get()) && refreshControl())
        refreshControl()->refreshControlDidStartLoading(tableView());
}

// ---- compose

void QXDynamicTagSubjectViewController::participateClick()
{
    DynamicComposeEntry::Options options;
    // Opened by id the screen has no tag record: the post starts without a topic.
    options.tagInfo = m_tagInfo;
    // The compose screen closes after publishing; the post comes back here once it is out.
    options.issueCompletionAction = 0;
    options.overTopPresentedScreen = true;
    DynamicComposeEntry::start(this, options);
}
