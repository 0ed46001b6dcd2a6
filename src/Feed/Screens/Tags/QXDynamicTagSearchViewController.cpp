/*
 * Searches topic tags by keyword, page by page, and hands the chosen or newly created tag to the
 * screen that asked. An edit in the search bar schedules a search; when it runs, m_logic issues a
 * ticket, the request carries it, and requestDataFinished gives the answer back to m_logic, which
 * tells whether it still counts before the table reloads from m_logic's items. The search key and
 * pulling down go straight to refreshData, the load-more control to loadMoreData. Rows without a
 * server id go through createTag first; both ways of choosing end in handOn, which calls the
 * callback and closes the flow.
 */
#include "Feed/Screens/Tags/QXDynamicTagSearchViewController.h"

#include "Base/Helpers/Helper.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Feed/Services/Model/DynamicBaseInfo.h"
#include "Feed/Services/Network/DynamicHttpHelper.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using platform::keytext::text;

constexpr int kTagSearchBarHeight = 30;

// Set on the button when it is built and used to find it again in a cell, so both places must
// share it.
const QString kTagCreateButtonName = QStringLiteral("TagCreateButton");

// The cell shows its accessory view whenever it lays out, so the button that comes and goes
// sits inside one.
QWidget *tagSearchCreateAccessory(QWidget *parent)
{
    // Nothing here lays the button out later, so it gets a fixed frame and the holder takes the
    // same size. The width is the text's, rounded up, plus 20: a text of 75.3 gives 76 + 20 = 96.
    auto *holder = new QWidget(parent);
    auto *button = new QPushButton(text("创建此话题"), holder);
    button->setObjectName(kTagCreateButtonName);
    button->setFont(KitStyle::font(FontRole::Detail));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none; }")
                              .arg(Palette::css(PaletteRole::Brand)));
    button->setGeometry(0, 0, int(std::ceil(TextSizing::widthWithFont(button->text(), button->font()))) + 20, 44);
    holder->resize(button->size());
    return holder;
}

// Null when the cell has no accessory view or that view holds no button of this name; callers must
// check.
QPushButton *tagSearchCreateButton(platform::TableViewCell *cell)
{
    return cell->accessoryView() ? cell->accessoryView()->findChild<QPushButton *>(kTagCreateButtonName) : nullptr;
}

} // namespace

QXDynamicTagSearchViewController::QXDynamicTagSearchViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
}

QXDynamicTagSearchViewController::~QXDynamicTagSearchViewController()
{
    cancelScheduledSearch();
    // The bar lives in the navigation bar, which outlives this screen.
    if (m_searchBar) {
        // Detached before it is deleted, so the navigation item isn't left pointing at a dead
        // widget. If the bar was already destroyed elsewhere, the QPointer is null and the whole
        // step is skipped.
        if (navigationItem()->titleView() == m_searchBar)
            navigationItem()->setTitleView(nullptr);
        delete m_searchBar.data();
    }
}

QLineEdit *QXDynamicTagSearchViewController::makeSearchBar(int width)
{
    // Made without a parent, so the caller must place it somewhere that owns it or delete it. The
    // width has a floor of 120: a view still 0 wide gives 120, one of 375 gives 375.
    auto *bar = new QLineEdit;
    // As wide as it may be: the navigation bar narrows it to the room between its buttons.
    bar->resize(std::max(120, width), kTagSearchBarHeight);
    bar->setPlaceholderText(text("输入标签关键字搜索"));
    bar->setClearButtonEnabled(true);
    bar->addAction(QIcon(QPixmap::fromImage(Icons::image(IconId::Search, 15, PaletteRole::SystemGrey))),
                   QLineEdit::LeadingPosition);
    bar->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; border-radius: 5px;"
                                      " padding: 0 6px; selection-background-color: %1; }")
                           .arg(Palette::css(PaletteRole::Link)));
    return bar;
}

bool QXDynamicTagSearchViewController::isSearchScheduled() const
{
    // An id alone isn't enough: the run loop must still hold the call, and 0 stands for no call at
    // all.
    return m_scheduledSearch != 0 && platform::RunLoop::main().isScheduled(m_scheduledSearch);
}

void QXDynamicTagSearchViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    QPointer<QXDynamicTagSearchViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("取消"), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (self)
                self->cancelClick();
        }));
    setupSearchBar();
    setupTableView();
}

// With results already listed the focus is left alone, so returning to them doesn't raise the
// keyboard over the rows.
void QXDynamicTagSearchViewController::viewDidAppear(bool animated)
{
    UIBaseTableViewController::viewDidAppear(animated);
    // The keyboard is up at once; the bar is in the navigation bar only now.
    if (m_searchBar && m_logic.items().isEmpty())
        m_searchBar->setFocus();
}

void QXDynamicTagSearchViewController::setupSearchBar()
{
    m_searchBar = makeSearchBar(view()->width());
    m_searchBar->setObjectName(QStringLiteral("TagSearchBar"));
    // textEdited, unlike textChanged, isn't sent when code sets the text, so filling the bar from
    // code starts no search.
    connect(m_searchBar, &QLineEdit::textEdited, this, &QXDynamicTagSearchViewController::searchBarTextDidChange);
    connect(m_searchBar, &QLineEdit::returnPressed, this, &QXDynamicTagSearchViewController::searchBarSearchButtonClicked);
    navigationItem()->setTitleView(m_searchBar);
}

void QXDynamicTagSearchViewController::setupTableView()
{
    insetBelowTranslucentNavigationBar();
    platform::TableView *table = tableView();
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::SingleLine);
    table->setBackgroundColor(Palette::color(PaletteRole::Paper));
    table->setKeyboardDismissMode(platform::ScrollView::KeyboardDismissMode::OnDrag);
    // Each cell gets its create button once, here; cellForRowAtIndexPath then only shows or hides
    // it and renews its connection.
    table->registerClass(kCellIdentifier, [] {
        auto *cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, kCellIdentifier);
        QPalette palette = cell->textLabel()->palette();
        palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::TextMid));
        cell->textLabel()->setPalette(palette);
        cell->setAccessoryView(tagSearchCreateAccessory(cell));
        return cell;
    });
    setupRefrshControl();
    // The footer under the rows is the load-more control.
    setupLoadMoreControl();
}

// ---- leaving

void QXDynamicTagSearchViewController::cancelClick()
{
    cancelScheduledSearch();
    closeKeyboard();
    // Dismissing the navigation controller closes the whole presented stack, not just this screen;
    // without one the screen dismisses itself.
    platform::NavigationController *navigation = navigationController();
    if (navigation)
        navigation->dismissViewController(true);
    else
        dismissViewController(true);
}

// The pop is done here, without animation, so the answer is false: the back action has already
// been dealt with. No member is used after the pop, which may release this screen.
bool QXDynamicTagSearchViewController::navigationControllerShouldPopBack()
{
    cancelScheduledSearch();
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(false);
    return false;
}

// ---- searching

void QXDynamicTagSearchViewController::searchBarSearchButtonClicked()
{
    // Pressing the key during the typing pause must give one search, not this one and the timed
    // one after it.
    cancelScheduledSearch();
    if (!QXDynamicTagSearchLogic::isSearchable(m_searchBar ? m_searchBar->text() : QString())) {
        showMessage(text("请输入正确关键字"));
        return;
    }
    closeKeyboard();
    refreshData();
}

void QXDynamicTagSearchViewController::searchBarTextDidChange(const QString &typed)
{
    // Each edit restarts the pause: three letters typed quickly schedule three searches, of which
    // the first two are cancelled and the third runs.
    cancelScheduledSearch();
    if (!QXDynamicTagSearchLogic::isSearchable(typed)) {
        m_logic.clear();
        // An answer still on its way for the old text is no longer current and returns before it
        // ends the refreshing, so that is done here.
        endRefreshing();
        tableView()->reloadData();
        return;
    }
    // One search when typing pauses, not one a keystroke; the keyboard stays up meanwhile.
    QPointer<QXDynamicTagSearchViewController> self(this);
    m_scheduledSearch = platform::Dispatch::after(
        QXDynamicTagSearchLogic::kTypingPause,
        [self] {
            if (!self)
                return;
            // The call has run, so its id is forgotten before refreshData, which would otherwise
            // try to cancel it.
            self->m_scheduledSearch = 0;
            self->refreshData();
        },
        this);
}

// Starts again from the text now in the bar; the typing pause, the search key and the pull all end
// up here. Text that can't be searched yields no ticket, and as no answer will follow, the refresh
// control is released here.
void QXDynamicTagSearchViewController::refreshData()
{
    cancelScheduledSearch();
    const auto ticket = m_logic.search(m_searchBar ? m_searchBar->text() : QString());
    if (!ticket) {
        showMessage(text("请输入正确关键字"));
        endRefreshing();
        return;
    }
    requestDataWithTicket(*ticket);
}

void QXDynamicTagSearchViewController::loadMoreData()
{
    // An empty keyword means there is no search to continue. Without a ticket no request starts,
    // so the load-more control is told at once that loading ended rather than left waiting for an
    // answer.
    const auto ticket = m_logic.keyword().isEmpty() ? std::nullopt : m_logic.loadMore();
    if (!ticket) {
        if (loadMoreControl())
            loadMoreControl()->korvaneLoadMoreControlDidFinishedLoading(tableView());
        return;
    }
    requestDataWithTicket(*ticket);
}

void QXDynamicTagSearchViewController::requestDataWithTicket(const QXDynamicTagPages::Ticket &ticket)
{
    // The keyword comes from m_logic, not from the bar, so a further page belongs to the results
    // on show even if the text was edited since. The ticket travels in the callback to match the
    // answer to its request.
    QPointer<QXDynamicTagSearchViewController> self(this);
    DynamicHttpHelper::dynamic_searchDynamicTagInfoByKeywords(
        m_logic.keyword(), ticket.page, QXDynamicTagSearchLogic::kPageSize,
        [self, ticket](qint32 code, const QString &message, qint64, const QList<TagInfoPtr> &tags) {
            if (self)
                self->requestDataFinished(ticket, code, message, tags);
        });
}

void QXDynamicTagSearchViewController::requestDataFinished(const QXDynamicTagPages::Ticket &ticket, qint32 code,
                                                           const QString &message, const QList<TagInfoPtr> &tags)
{
    // Asked before any control is touched: a late answer must not stop the spinner of the search
    // that replaced it.
    const QXDynamicTagPages::Answer answer = m_logic.take(ticket, code, message, tags);
    if (!answer.current)
        return; // a newer search or a cleared text decides what shows
    // Creating a tag shows its progress on this same controller, so a search answer arriving
    // meanwhile must leave it up.
    if (!m_creating)
        ViewControllerProgress::stopLoading(this);
    endRefreshing();
    // A failure doesn't tell whether more pages exist, so the control only learns that loading
    // ended; loadedAll is passed on with a good answer alone.
    if (answer.failed) {
        showMessage(answer.message);
        if (loadMoreControl())
            loadMoreControl()->korvaneLoadMoreControlDidFinishedLoading(tableView());
    } else if (loadMoreControl()) {
        loadMoreControl()->korvaneLoadMoreControlDidLoadAll(answer.loadedAll, tableView());
    }
    tableView()->reloadData();
}

void QXDynamicTagSearchViewController::refreshControlDidTriggerRefresh(VBRefreshControl *)
{
    refreshData();
}

void QXDynamicTagSearchViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    loadMoreData();
}

// ---- rows

int QXDynamicTagSearchViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_logic.items().size());
}

platform::TableViewCell *QXDynamicTagSearchViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                 const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    const TagInfoPtr tag = m_logic.itemAt(indexPath.row);
    cell->textLabel()->setText(tag ? tag->tagFullString().value_or(QString()) : QString());
    if (QPushButton *button = tagSearchCreateButton(cell)) {
        // Set for shown and hidden alike, since a reused cell keeps the state of its former row.
        button->setVisible(m_logic.showsCreateButton(indexPath.row));
        // Drops the connection from the cell's earlier use; without this, one press on a cell used
        // three times would run the handler three times.
        button->disconnect(this);
        QPointer<platform::TableViewCell> pressed(cell);
        connect(button, &QPushButton::clicked, this, [this, pressed] {
            if (!pressed)
                return;
            // The row is looked up at the press, not captured, because the cell may have moved to
            // another row since. A cell no longer in the table has no path and the press does
            // nothing.
            if (const auto path = this->tableView()->indexPathForCell(pressed))
                createDynamicTagButtonDidPressed(path->row);
        });
    }
    return cell;
}

void QXDynamicTagSearchViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                               const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const TagInfoPtr tag = m_logic.itemAt(indexPath.row);
    // Without a receiver a tap on a row only deselects it; the create button still works then.
    if (!tag || !m_didSelectedTag)
        return;
    // The offer is a name only: it is created, and handed on with its id.
    if (QXDynamicTagSearchLogic::needsCreate(tag)) {
        createTag(tag);
        return;
    }
    handOn(tag);
}

// ---- creating

void QXDynamicTagSearchViewController::createDynamicTagButtonDidPressed(int row)
{
    // The results may have changed since the button was shown, so the row is checked again for a
    // tag that still needs creating.
    const TagInfoPtr tag = m_logic.itemAt(row);
    if (!tag || !QXDynamicTagSearchLogic::needsCreate(tag) || tag->tagName.isEmpty()) {
        showMessage(text("话题创建失败"));
        return;
    }
    createTag(tag);
}

void QXDynamicTagSearchViewController::createTag(const TagInfoPtr &tag)
{
    if (tag->tagName.isEmpty()) {
        showMessage(text("话题创建失败"));
        return;
    }
    // A second press while the first is on its way would create the tag twice.
    if (m_creating)
        return;
    // Set before the request and cleared first thing in its answer, success or failure, so a
    // failed attempt can be repeated.
    m_creating = true;
    closeKeyboard();
    ViewControllerProgress::startLoading(this);
    QPointer<QXDynamicTagSearchViewController> self(this);
    // The callback holds its own pointer to the tag, which keeps it alive if a new search replaces
    // the results meanwhile.
    DynamicHttpHelper::dynamic_createTagByTagName(tag->tagName, [self, tag](qint32 code, const QString &message, qint64 tagId) {
        // The answer touches widgets and this screen's state, so it is handled on the main thread.
        Helper::mainThreadExcute([self, tag, code, message, tagId] {
            if (!self)
                return;
            self->m_creating = false;
            ViewControllerProgress::stopLoading(self.data());
            // Code 0 alone isn't success: with a tagId of 0 there is nothing valid to hand on, and
            // the failure message shows.
            if (code != 0 || tagId <= 0) {
                self->showMessage(message.isEmpty() ? text("话题创建失败") : message);
                return;
            }
            tag->tagId = tagId;
            // With nobody to receive the tag the screen stays open, and the rows reload to reflect
            // the new id.
            if (!self->m_didSelectedTag) {
                self->tableView()->reloadData();
                return;
            }
            self->handOn(tag);
        });
    });
}

void QXDynamicTagSearchViewController::handOn(const TagInfoPtr &tag)
{
    if (!m_didSelectedTag)
        return;
    // The callback comes first: closing the flow may end this screen.
    const SelectedTagBlock selected = m_didSelectedTag;
    // Called through the copy, so the function stays alive even if the receiver replaces
    // didSelectedTag while it runs.
    selected(tag);
    cancelClick();
}

// ---- helpers

void QXDynamicTagSearchViewController::cancelScheduledSearch()
{
    // Harmless to call repeatedly: once the id is 0 there is nothing to cancel.
    if (m_scheduledSearch)
        platform::Dispatch::cancel(m_scheduledSearch);
    m_scheduledSearch = 0;
}

void QXDynamicTagSearchViewController::closeKeyboard()
{
    if (m_searchBar)
        m_searchBar->clearFocus();
}

void QXDynamicTagSearchViewController::endRefreshing()
{
    if (refreshControl())
        refreshControl()->refreshControlDidFinishedLoading(tableView());
}

void QXDynamicTagSearchViewController::showMessage(const QString &message)
{
    ViewProgress::showMessage(view(), message);
}
