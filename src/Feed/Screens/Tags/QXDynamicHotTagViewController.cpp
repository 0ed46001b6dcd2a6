/*
 * Shows a paged grid of hot tags and hands the picked one to the host's block. Loads start from
 * the refresh control, from the load-more control, or from the screen itself while the grid is not
 * yet full; each takes a ticket from m_pages, and the answer is given back with that ticket so
 * that outdated ones are dropped. m_pages also holds the tags that the grid's data source reads,
 * so the grid has to be reloaded after an answer is taken. A press on the search bar pushes the
 * tag search, whose pick goes to the same block.
 */
#include "Feed/Screens/Tags/QXDynamicHotTagViewController.h"

#include "Controls/Collections/CollectionHeaders.h"
#include "Controls/Collections/QXEquipmentContentViewLayout.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Feed/Services/Model/DynamicBaseInfo.h"
#include "Feed/Services/Network/DynamicHttpHelper.h"
#include "Feed/Screens/Tags/QXDynamicTagSearchViewController.h"
#include "Feed/Screens/Tags/QXTagInfoCollectionViewCell.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"

#include <QEvent>
#include <QLineEdit>

namespace {

using platform::keytext::text;

constexpr double kHotTagSpacing = 10;
constexpr double kHotTagHeaderHeight = 36;
// Left, top, right, bottom: there is no top inset, so the chips begin directly under the section
// header.
const QMarginsF kHotTagSectionInset(15, 0, 15, 15);

} // namespace

QXDynamicHotTagViewController::QXDynamicHotTagViewController(QObject *parent) : KorvaViewController(parent) {}

QXDynamicHotTagViewController::~QXDynamicHotTagViewController()
{
    // The grid and both controls call back into this object, so they are detached before it goes;
    // the null checks also cover a screen whose view was never loaded.
    if (m_contentView) {
        m_contentView->setDataSource(nullptr);
        m_contentView->setCollectionDelegate(nullptr);
    }
    if (m_refreshControl)
        m_refreshControl->setDelegate(nullptr);
    if (m_loadMoreControl)
        m_loadMoreControl->setDelegate(nullptr);
    // The bar lives in the navigation bar, which outlives this screen.
    if (m_searchBar) {
        // The title view is cleared only while it is still this bar, so that one set by someone
        // else stays. It must be taken out before the delete, or the navigation item would keep a
        // dangling pointer.
        if (navigationItem()->titleView() == m_searchBar)
            navigationItem()->setTitleView(nullptr);
        delete m_searchBar.data();
    }
}

// The order matters: setupData starts the refresh control, which setupContentView creates.
void QXDynamicHotTagViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Paper));
    setupNavbarView();
    setupContentView();
    setupData();
}

void QXDynamicHotTagViewController::viewWillAppear(bool animated)
{
    KorvaViewController::viewWillAppear(animated);
    // The root of its own stack: leaving is "取消", not a back button.
    navigationItem()->setLeftBarButtonItem(nullptr);
    navigationItem()->setHidesBackButton(true);
}

void QXDynamicHotTagViewController::setupNavbarView()
{
    m_searchBar = QXDynamicTagSearchViewController::makeSearchBar(view()->width());
    m_searchBar->setObjectName(QStringLiteral("HotTagSearchBar"));
    // Editing never begins here: a press opens the tag search instead.
    m_searchBar->setReadOnly(true);
    // Read-only alone would still let the field take the focus and show itself as active.
    m_searchBar->setFocusPolicy(Qt::NoFocus);
    m_searchBar->setClearButtonEnabled(false);
    // Presses reach eventFilter before the field sees them.
    m_searchBar->installEventFilter(this);
    navigationItem()->setTitleView(m_searchBar);
    // The button's handler may outlive this screen, so it holds a guarded pointer and does nothing
    // once the screen is gone.
    QPointer<QXDynamicHotTagViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("取消"), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (self)
                self->cancelClick();
        }));
}

void QXDynamicHotTagViewController::setupContentView()
{
    platform::CollectionViewFlowLayout layout;
    layout.minimumLineSpacing = kHotTagSpacing;
    layout.minimumInteritemSpacing = kHotTagSpacing;
    layout.sectionInset = kHotTagSectionInset;
    m_contentView = new QXEquipmentContentView(layout, view());
    m_contentView->setObjectName(QStringLiteral("HotTagGrid"));
    platform::setBackgroundColor(m_contentView, Palette::color(PaletteRole::Paper));
    m_contentView->setAlwaysBounceVertical(true);
    // Cells are made on demand by this factory; cellForItemAtIndexPath relies on the same
    // identifier.
    m_contentView->registerClass(QXTagInfoCollectionViewCell::kReuseIdentifier,
                                 [] { return new QXTagInfoCollectionViewCell; });
    m_contentView->setDataSource(this);
    m_contentView->setCollectionDelegate(this);
    m_contentView->setDelegate(this);
    m_contentView->setGeometry(NavigationBarConfit::contentRect(this));

    // The refresh control fills one whole grid height above the content: for a grid 600 high it
    // runs from -600 to 0, so it comes into sight only when the grid is pulled down.
    const QRectF above(0, -m_contentView->height(), m_contentView->width(), m_contentView->height());
    m_refreshControl = new VBSunRefreshControl(above);
    m_refreshControl->setDelegate(this);
    m_contentView->addSubviewInContent(m_refreshControl, above);

    // The page after the shown ones comes as the grid is scrolled to its end (or pulled up,
    // when a failed page left it short).
    m_loadMoreControl = new KorvaneLoadMoreControl(QRectF(0, 0, m_contentView->width(), KorvaneLoadMoreControl::kHeight));
    m_loadMoreControl->setDelegate(this);
    m_loadMoreControl->setAlwaysShow(true);
    m_contentView->addSubviewInContent(m_loadMoreControl, m_loadMoreControl->geometry());
    reloadContent();
}

void QXDynamicHotTagViewController::viewDidLayoutSubviews()
{
    // Layout may be asked for before viewDidLoad has built the grid. Later passes place both
    // controls again, since their frames depend on the grid's size.
    if (!m_contentView)
        return;
    m_contentView->setGeometry(NavigationBarConfit::contentRect(this));
    if (m_refreshControl)
        m_contentView->setFrameInContent(m_refreshControl, QRectF(0, -m_contentView->height(), m_contentView->width(),
                                                                  m_contentView->height()));
    placeLoadMoreControl();
}

void QXDynamicHotTagViewController::placeLoadMoreControl()
{
    if (!m_contentView || !m_loadMoreControl)
        return;
    // Puts the control into the strip at the end of the content, but never above the grid's lower
    // edge. With a strip of 50 and a grid 600 high, content of 1000 gives 950; content of 300
    // would give 250, so 600 is used and the control stays just out of sight.
    const double top = std::max(m_contentView->contentSize().height() - QXEquipmentContentViewLayout::kLoadMoreHeight,
                                double(m_contentView->height()));
    m_contentView->setFrameInContent(m_loadMoreControl,
                                     QRectF(0, top, m_contentView->width(), KorvaneLoadMoreControl::kHeight));
}

void QXDynamicHotTagViewController::reloadContent()
{
    // The reload comes first because the control's place is derived from the new content height.
    m_contentView->reloadData();
    placeLoadMoreControl();
}

// ---- leaving and searching

void QXDynamicHotTagViewController::cancelClick()
{
    // Inside a stack the navigation controller is what gets dismissed, which takes a pushed tag
    // search away too.
    if (platform::NavigationController *navigation = navigationController())
        navigation->dismissViewController(true);
    else
        dismissViewController(true);
}

bool QXDynamicHotTagViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == m_searchBar) {
        searchBarShouldBeginEditing();
        // Swallows the press, so the field never handles it; other events go on to the base class.
        return true;
    }
    return KorvaViewController::eventFilter(watched, event);
}

// Returns false on every path, as editing must not begin in this bar; without a navigation
// controller there is nowhere to push the search.
bool QXDynamicHotTagViewController::searchBarShouldBeginEditing()
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return false;
    auto *search = new QXDynamicTagSearchViewController;
    QPointer<QXDynamicHotTagViewController> self(this);
    // Only passes the tag on; unlike a tap in the grid, this handler does not close the stack. The
    // search may report after this screen is gone, hence the guarded pointer.
    search->setDidSelectedTag([self](const TagInfoPtr &tag) {
        if (tag && self && self->m_didSelectedTag)
            self->m_didSelectedTag(tag);
    });
    navigation->pushViewController(search, false);
    return false;
}

// ---- loading

void QXDynamicHotTagViewController::setupData()
{
    // Entering the loading state asks for page 1.
    m_refreshControl->refreshControlDidStartLoading(m_contentView);
}

void QXDynamicHotTagViewController::refreshData()
{
    requestDataWithTicket(m_pages.refresh());
}

void QXDynamicHotTagViewController::loadMoreData()
{
    const auto ticket = m_pages.loadMore();
    // No ticket means no request and so no answer that could end the control's loading state; it
    // is ended here instead.
    if (!ticket) {
        if (m_loadMoreControl)
            m_loadMoreControl->korvaneLoadMoreControlDidFinishedLoading(m_contentView);
        return;
    }
    requestDataWithTicket(*ticket);
}

void QXDynamicHotTagViewController::requestDataWithTicket(const QXDynamicTagPages::Ticket &ticket)
{
    // The ticket travels with the request so that the answer can be matched to it, and the guarded
    // pointer covers an answer that arrives after the screen is gone.
    QPointer<QXDynamicHotTagViewController> self(this);
    DynamicHttpHelper::dynamic_getHotDynamicTagInfoAtPageIndex(
        ticket.page, kPageSize, [self, ticket](qint32 code, const QString &message, qint64, const QList<TagInfoPtr> &tags) {
            if (self)
                self->requestDataFinished(ticket, code, message, tags);
        });
}

void QXDynamicHotTagViewController::requestDataFinished(const QXDynamicTagPages::Ticket &ticket, qint32 code,
                                                        const QString &message, const QList<TagInfoPtr> &tags)
{
    const QXDynamicTagPages::Answer answer = m_pages.take(ticket, code, message, tags);
    // An outdated answer leaves before any view is touched, so it cannot end the loading look of a
    // newer request.
    if (!answer.current)
        return;
    ViewControllerProgress::stopLoading(this);
    endRefreshing();
    // A failure shows its message and only ends the control's loading, leaving out the all-loaded
    // report, which belongs to a page that did arrive.
    if (answer.failed) {
        ViewProgress::showMessage(view(), answer.message);
        if (m_loadMoreControl)
            m_loadMoreControl->korvaneLoadMoreControlDidFinishedLoading(m_contentView);
    } else if (m_loadMoreControl) {
        // Page 1 begins the list anew, so the control is reset before it is told whether this page
        // was the last.
        if (ticket.page == 1)
            m_loadMoreControl->korvaneLoadMoreControlReset();
        m_loadMoreControl->korvaneLoadMoreControlDidLoadAll(answer.loadedAll, m_contentView);
    }
    // Has to run before the check below, because fillsGrid reads the content height that the
    // reload produces.
    reloadContent();
    // Ten chips fill a few rows only: pages follow until the grid can scroll to its end.
    if (!answer.failed && !answer.loadedAll && !fillsGrid())
        loadMoreData();
}

bool QXDynamicHotTagViewController::fillsGrid() const
{
    // The load-more strip does not count as content. With a strip of 50 in a grid 600 high,
    // content of 650 is not enough, since 600 is not greater than 600, and another page is
    // requested; 651 ends the chain.
    return m_contentView->contentSize().height() - QXEquipmentContentViewLayout::kLoadMoreHeight > m_contentView->height();
}

void QXDynamicHotTagViewController::endRefreshing()
{
    // Answers to later pages come through here as well; they leave at once unless a refresh is
    // showing.
    if (!m_refreshControl || m_refreshControl->refreshState() != VBRefreshControl::Refreshing)
        return;
    // The control finishes first, since the top offset read next depends on the inset it gives
    // back.
    m_refreshControl->refreshControlDidFinishedLoading(m_contentView);
    // The grid was held open above its top for the sun; it goes back up with the inset.
    const QPointF top = m_contentView->minimumContentOffset();
    // Moves the grid only if it rests above its top and no finger holds it: with a top of 0, an
    // offset of -60 glides to 0, while 200 stays where the user scrolled.
    if (!m_contentView->isDragging() && m_contentView->contentOffset().y() < top.y())
        m_contentView->setContentOffset(QPointF(m_contentView->contentOffset().x(), top.y()), true);
}

// Reached by a pull and also by setupData's programmatic start, so the first load and later
// refreshes share one path.
void QXDynamicHotTagViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    refreshData();
}

void QXDynamicHotTagViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadMoreData();
}

// ---- scrolling

void QXDynamicHotTagViewController::scrollViewWillBeginDragging(platform::ScrollView *scrollView)
{
    // The controls learn of scrolling only through these forwarded calls; a scroll callback that
    // left one out would keep it from following the grid.
    if (m_refreshControl)
        m_refreshControl->refreshControlWillBeginScroll(scrollView);
    if (m_loadMoreControl)
        m_loadMoreControl->korvaneLoadMoreControlWillBeginScroll(scrollView);
}

void QXDynamicHotTagViewController::scrollViewDidScroll(platform::ScrollView *scrollView)
{
    if (m_refreshControl)
        m_refreshControl->refreshControlDidScroll(scrollView);
    if (m_loadMoreControl)
        m_loadMoreControl->korvaneLoadMoreControlDidScroll(scrollView);
}

void QXDynamicHotTagViewController::scrollViewDidEndDragging(platform::ScrollView *scrollView, bool)
{
    if (m_refreshControl)
        m_refreshControl->refreshControlDidEndDragging(scrollView);
}

// ---- the grid

int QXDynamicHotTagViewController::numberOfItemsInSection(platform::CollectionView *, int)
{
    return int(m_pages.items().size());
}

platform::CollectionViewCell *QXDynamicHotTagViewController::cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                                    const platform::IndexPath &indexPath)
{
    // The cast holds because the factory registered for this identifier makes exactly this class.
    auto *cell = static_cast<QXTagInfoCollectionViewCell *>(
        collectionView->dequeueReusableCellWithReuseIdentifier(QXTagInfoCollectionViewCell::kReuseIdentifier, indexPath));
    // Cells are reused, so the tag is set on every request, not just for new cells.
    cell->setTagInfo(m_pages.itemAt(indexPath.row));
    return cell;
}

QWidget *QXDynamicHotTagViewController::viewForSupplementaryElementOfKind(platform::CollectionView *, const QString &kind,
                                                                          const platform::IndexPath &)
{
    // Only the header has a view; footers are also given a zero size below.
    if (kind != platform::UICollectionElementKindSectionHeader)
        return nullptr;
    auto *header = new QXTitleCollectionReusableView;
    header->setObjectName(kHeaderIdentifier);
    header->setTitle(text("热门标签"));
    return header;
}

void QXDynamicHotTagViewController::didSelectItemAtIndexPath(platform::CollectionView *collectionView,
                                                             const platform::IndexPath &indexPath)
{
    collectionView->deselectItemAtIndexPath(indexPath, true);
    const TagInfoPtr tag = m_pages.itemAt(indexPath.row);
    // With no tag at that row or no block set, the screen stays open.
    if (!tag || !m_didSelectedTag)
        return;
    // Calls a copy, so the block stays alive while it runs even if the member is replaced
    // meanwhile. The tag is reported before the stack is dismissed.
    const SelectedTagBlock selected = m_didSelectedTag;
    selected(tag);
    cancelClick();
}

QSizeF QXDynamicHotTagViewController::sizeForItemAtIndexPath(platform::CollectionView *, const platform::IndexPath &indexPath)
{
    // Measures the same item that the cell will show, so each chip fits its own tag.
    return QXTagInfoCollectionViewCell::sizeForTag(m_pages.itemAt(indexPath.row));
}

QSizeF QXDynamicHotTagViewController::referenceSizeForHeaderInSection(platform::CollectionView *collectionView, int)
{
    return {double(collectionView->width()), kHotTagHeaderHeight};
}

QSizeF QXDynamicHotTagViewController::referenceSizeForFooterInSection(platform::CollectionView *, int)
{
    return {0, 0};
}
