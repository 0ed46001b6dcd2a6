/*
 * Lists friends in sections by display name, with a search over them, deletion and a large letter
 * for the section index. refreshFriendList is the centre: it picks the source, filters it into
 * m_friendList, has the base class sort and group it, and repeats an open search. Later changes
 * arrive as notifications, and a heartbeat reloads the list when the refresh flag is set. Two
 * tables share this object as their source, the grouped list and the flat search results, so the
 * row methods first ask which table is calling.
 */
#include "Profile/Kit/Friends/FriendListViewController.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Core/Network/HttpClientEngine.h"
#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Search/AKSearchBar.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Users/FriendBusinessHandler.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Screens/Friends/FriendCell.h"
#include "Profile/Logic/Friends/FriendListLogic.h"
#include "Profile/ProfileRoutes.h"

#include <QFontMetrics>
#include <QLabel>
#include <QSet>

#include <algorithm>

using platform::IndexPath;
using platform::TableView;
using platform::TableViewCell;

FriendListViewController::FriendListViewController(QObject *parent) : UIRankingBaseTableViewController(parent)
{
    setTitle(KRLocalizedString(QStringLiteral("好友")));
    setSectionIndexMinimumDisplayRowCount(kIndexMinimumDisplayRowCount);
}

FriendListViewController::~FriendListViewController()
{
    m_observers.unobserveForAllNotifications();
    // A hide still waiting has no letter to act on once the label below is deleted.
    platform::Dispatch::cancel(m_indexLetterHide);
    // The letter lives beside the screen's view, not in it.
    delete m_indexLetterLabel;
}

void FriendListViewController::viewDidLoad()
{
    UIRankingBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    TableView *table = tableView();
    table->registerClass(kCellIdentifier, [] { return new FriendCell(kCellIdentifier); });
    table->setBackgroundColor(Palette::color(PaletteRole::Background));
    table->setSeparatorColor(Palette::color(PaletteRole::FillFaint));
    table->setSeparatorInset(QMargins(int(FriendCell::kNameLeft), 0, 0, 0));
    table->setTableFooterView(new QWidget); // no separators under the last row

    m_searchBar = new AKSearchBar(QRect(0, 0, view()->width(), int(kSearchBarHeight)));
    m_searchBar->setPlaceholderText(KRLocalizedString(QStringLiteral("输入显示名称查找")));
    m_searchBar->setClearButtonEnabled(true);
    table->setTableHeaderView(m_searchBar);
    connect(m_searchBar, &QLineEdit::textChanged, this, &FriendListViewController::searchTextChanged);

    // The results cover the list under the search bar while a search text is typed.
    TableView *results = m_results.create(this, kSearchBarHeight);
    // Registered under the same identifier as in the main table, because cellForRowAtIndexPath
    // dequeues from whichever table asks.
    results->registerClass(kCellIdentifier, [] { return new FriendCell(kCellIdentifier); });
    results->setBackgroundColor(Qt::white);
    results->setSeparatorColor(Palette::color(PaletteRole::FillFaint));
    results->setSeparatorInset(QMargins(int(FriendCell::kNameLeft), 0, 0, 0));

    // The button and the observers below hold the screen weakly, so a call that comes after it has
    // gone does nothing.
    QPointer<FriendListViewController> self(this);
    // Pixel-sized: the bar lays its icons out by pixels.
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        Icons::image(IconId::FriendAdd, 24, PaletteRole::OnBrand, 1), platform::BarButtonItem::Style::Plain,
        [self](platform::BarButtonItem *) {
            if (self)
                ProfileRoutes::shared().openAddFriends(self);
        },
        this));

    for (const QString &note : {kDidFinishLoadFriendNote, kChangeFriendRemarkNameNote}) {
        m_observers.observeForNotification(note, nullptr, [self](const void *) {
            if (self)
                self->needRefreshFriendList();
        });
    }
    m_observers.observe<DidAddNewFriendNote>([self](const DidAddNewFriendNote &) {
        if (self)
            self->needRefreshFriendList();
    });
    m_observers.observe<DidRemoveFriendNote>([self](const DidRemoveFriendNote &) {
        if (self)
            self->needRefreshFriendList();
    });
    m_observers.observeForNotification(kHeartBeatNote, nullptr, [self](const void *) {
        if (self)
            self->heartBeatHandle();
    });
    // The list belongs to the account that is signing out, so the whole stack returns to its root.
    m_observers.observeForNotification(kSignOutTriggedNote, nullptr, [self](const void *) {
        if (self && self->navigationController())
            self->navigationController()->popToRootViewController(true);
    });
    // The first load happens at once instead of waiting for a heartbeat. Clearing the flag
    // afterwards keeps the next beat from loading the same list again.
    refreshFriendList();
    m_needRefreshList = false;
}

void FriendListViewController::viewDidLayoutSubviews()
{
    UIRankingBaseTableViewController::viewDidLayoutSubviews();
    // Only the width follows the table; the results are placed by the same fixed bar height.
    if (m_searchBar)
        m_searchBar->resize(tableView()->width(), int(kSearchBarHeight));
    // The empty state was placed when the view loaded, before it had its size.
    if (EmptyDataSetView *empty = EmptyDataSetView::setViewInView(tableView()))
        empty->setGeometry(tableView()->rect());
    m_results.layOut();
}

void FriendListViewController::heartBeatHandle()
{
    // Several changes between two beats thus cost one reload, and a beat without changes costs
    // none.
    if (!m_needRefreshList)
        return;
    refreshFriendList();
    m_needRefreshList = false;
}

void FriendListViewController::refreshFriendList()
{
    ++m_refreshCount;
    QList<KorvaIMBaseUserInfoPtr> source;
    // A custom list wins over the contact store even when it is empty. Signed out and without a
    // custom list, the source stays empty and the empty state appears.
    if (m_customFriendList)
        source = *m_customFriendList;
    else if (AccountManager::hasLoggedIn())
        source = ContactMananger::manager()->allLocalFriendInfo().value_or(QList<KorvaIMBaseUserInfoPtr>{});
    // Filtering comes before sorting, so hidden users reach neither the sections nor the search.
    m_friendList = FriendListLogic::visibleFriends(source, m_notShowUserIDList);
    sortFriendList();
    // An open search follows the new list.
    if (m_searchBar && !m_searchBar->text().isEmpty())
        searchTextChanged(m_searchBar->text());
}

void FriendListViewController::sortFriendList()
{
    // Only the base class's grouping is sorted; m_friendList keeps its order. The grouping refers
    // to friends by their index in this list, so a change to m_friendList must be followed by a
    // new sort, or rows would point at other people.
    QVariantList objects;
    objects.reserve(m_friendList.size());
    for (const KorvaIMBaseUserInfoPtr &user : m_friendList)
        objects.append(QVariant::fromValue(user));
    sortTableListWithObjectArray(objects, [](const QVariant &object) {
        const auto user = object.value<KorvaIMBaseUserInfoPtr>();
        return user ? user->displayName() : QString();
    });
    updateEmptyView();
}

void FriendListViewController::updateEmptyView()
{
    // Before the view is loaded there is no table to cover; the refresh in viewDidLoad sets the
    // state then.
    if (!isViewLoaded())
        return;
    if (!m_friendList.isEmpty()) {
        EmptyDataSetView::hideInView(tableView(), false);
        return;
    }
    EmptyDataSetView *empty = EmptyDataSetView::showInView(tableView(), Icons::image(IconId::Sad, 80),
                                                           KRLocalizedString(QStringLiteral("你还没有好友哦")));
    empty->titleLabel()->setFont(KitStyle::font(FontRole::Text));
}

void FriendListViewController::searchTextChanged(const QString &text)
{
    // Reading and initials of the display names ("zs" finds 张三) as well as the fields.
    QSet<qint64> pinyinMatches;
    // An empty text skips the name matching but still reaches setFound, which is how the results
    // learn that the search has ended.
    if (!text.isEmpty()) {
        for (const QVariant &object : objectsMatching(text)) {
            // Matches are passed on by uid, so searchFriends can join them with its own field
            // search over m_friendList.
            if (const auto user = object.value<KorvaIMBaseUserInfoPtr>())
                pinyinMatches.insert(user->uid);
        }
    }
    m_results.setFound(text, FriendListLogic::searchFriends(m_friendList, text, pinyinMatches));
}

KorvaIMBaseUserInfoPtr FriendListViewController::profileAtIndexPath(const IndexPath &indexPath) const
{
    return objectAtIndexPathAs<KorvaIMBaseUserInfoPtr>(indexPath);
}

// Walks every section and row and turns each into an index into m_friendList. Users are compared
// by uid, so another object for the same person still finds its row; a null or unlisted user gives
// no path.
std::optional<IndexPath> FriendListViewController::indexPathOfProfile(const KorvaIMBaseUserInfoPtr &user) const
{
    if (!user)
        return std::nullopt;
    const RankingIndexGrouping &groups = grouping();
    for (int section = 0; section < groups.sectionCount(); ++section) {
        for (int row = 0; row < groups.rowCount(section); ++row) {
            const std::optional<int> index = groups.nameIndexAt(section, row);
            // The bound guards against a grouping that is longer than the present list.
            if (index && *index < m_friendList.size() && m_friendList.at(*index)->uid == user->uid)
                return IndexPath{section, row};
        }
    }
    return std::nullopt;
}

KorvaIMBaseUserInfoPtr FriendListViewController::userForRow(TableView *tableView, const IndexPath &indexPath) const
{
    // The same index path means different people in the two tables: section and row of the
    // grouping in one, a position among the results in the other.
    return isOwnTable(tableView) ? profileAtIndexPath(indexPath) : m_results.itemAt(indexPath);
}

int FriendListViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    if (m_results.isTable(tableView))
        return m_results.rowCount();
    return UIRankingBaseTableViewController::numberOfRowsInSection(tableView, section);
}

TableViewCell *FriendListViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    // The cast holds because both tables register only FriendCell under this identifier.
    auto *cell = static_cast<FriendCell *>(tableView->dequeueReusableCellWithIdentifier(kCellIdentifier));
    cell->resize(tableView->width(), int(kRowHeight));
    cell->setBaseUserInfo(userForRow(tableView, indexPath));
    cell->setBackgroundColor(Qt::white);
    return cell;
}

double FriendListViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return kRowHeight;
}

void FriendListViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (const KorvaIMBaseUserInfoPtr user = userForRow(tableView, indexPath))
        ProfileRoutes::shared().openUserHomeWithUser(this, user);
}

bool FriendListViewController::canEditRowAtIndexPath(TableView *tableView, const IndexPath &)
{
    // Deletion looks the friend up in the grouped list, where a path from the results would name
    // someone else. commitEditingStyle makes the same check.
    return isOwnTable(tableView);
}

void FriendListViewController::commitEditingStyle(TableView *tableView, TableViewCell::EditingStyle style,
                                                  const IndexPath &indexPath)
{
    if (style != TableViewCell::EditingStyle::Delete || !isOwnTable(tableView))
        return;
    // Nothing is deleted until the second action is chosen; cancelling closes the row's open edit
    // state instead.
    auto *alert = new platform::AlertController(KRLocalizedString(QStringLiteral("确定要删除?")),
                                                KRLocalizedString(QStringLiteral("删除好友，同时删除与该好友的聊天记录")),
                                                platform::AlertController::Style::Alert);
    QPointer<FriendListViewController> self(this);
    alert->addAction({KRLocalizedString(QStringLiteral("取消")), platform::AlertAction::Style::Cancel,
                      [self](const platform::AlertAction &) {
                          if (self)
                              self->tableView()->setEditing(false, true);
                      }});
    alert->addAction({KRLocalizedString(QStringLiteral("确定")), platform::AlertAction::Style::Default,
                      [self, indexPath](const platform::AlertAction &) {
                          if (self)
                              self->deleteFriendForIndexPath(indexPath);
                      }});
    presentViewController(alert, true);
}

void FriendListViewController::deleteFriendForIndexPath(const IndexPath &indexPath)
{
    const KorvaIMBaseUserInfoPtr user = profileAtIndexPath(indexPath);
    if (!user)
        return;
    // The indicator starts only after the user was found, so the early return leaves none running.
    // The callback stops it for success and failure alike.
    ViewProgress::startLoading(view());
    QPointer<FriendListViewController> self(this);
    HttpClientEngine &engine = HttpClientEngine::shareClientEngine();
    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    FriendListLogic::deleteFriend(engine, center, user, [self](bool deleted) {
        if (!self)
            return;
        ViewProgress::stopLoading(self->view());
        if (deleted) {
            // The list is read again from its source instead of taking one row out, which also
            // renews the sections, the empty state and an open search.
            self->refreshFriendList();
            return;
        }
        // The message comes half a second after the indicator was stopped, and is dropped if the
        // screen closes in between.
        platform::Dispatch::after(0.5, [self] {
            if (self)
                ViewProgress::showMessage(self->view(), KRLocalizedString(QStringLiteral("删除失败")));
        }, self);
    });
}

void FriendListViewController::disPlayIndexLetter(const QString &letter)
{
    // Each call restarts the countdown, so while a finger moves along the index the letter stays
    // until kIndexLetterSeconds after the last call.
    platform::Dispatch::cancel(m_indexLetterHide);
    QPointer<FriendListViewController> self(this);
    m_indexLetterHide = platform::Dispatch::after(kIndexLetterSeconds, [self] {
        if (self) {
            // Zero means that no hide is waiting. The end of the fade reads this to tell whether a
            // new letter was asked for meanwhile.
            self->m_indexLetterHide = 0;
            self->hideIndexLabel();
        }
    }, this);
    // An empty letter hides the label at once. The countdown set above still runs, and
    // hideIndexLabel then discards the label.
    if (letter.isEmpty()) {
        if (m_indexLetterLabel)
            m_indexLetterLabel->hide();
        return;
    }
    // The parent is preferred as host, so that the letter can lie above the whole view; a view
    // without a parent hosts it itself.
    QWidget *host = view()->parentWidget() ? view()->parentWidget() : view();
    if (!m_indexLetterLabel) {
        // A quarter of the shorter side: a view of 320 by 480 gives a square of 80, a font of 40
        // pixels and a corner radius of 80 / 12 = 6.
        const int side = int(0.25 * std::min(view()->width(), view()->height()));
        auto *label = new QLabel(host);
        label->setObjectName(QStringLiteral("friendIndexLetter"));
        label->setFixedSize(side, side);
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont font = label->font();
        font.setPixelSize(std::max(1, side / 2));
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;border-radius:%3px;}")
                                 .arg(Palette::css(PaletteRole::Dimming), Palette::css(PaletteRole::OnBrand))
                                 .arg(side / 12));
        m_indexLetterLabel = label;
    }
    QLabel *label = m_indexLetterLabel;
    // The label may be reused in the middle of its fade, so the fade is stopped and full opacity
    // restored before the new text shows.
    platform::Animation::stop(platform::opacityEffect(label), "opacity");
    platform::opacityEffect(label)->setOpacity(1);
    label->setText(letter);
    // Shrinks a long initial to the square's width.
    QFont font = label->font();
    // Starts again from half the square, since the letter before may have shrunk the font. It then
    // goes down pixel by pixel until the text fits, and stops at 1 at the latest.
    font.setPixelSize(std::max(1, label->width() / 2));
    while (font.pixelSize() > 1 && QFontMetrics(font).horizontalAdvance(letter) > label->width())
        font.setPixelSize(font.pixelSize() - 1);
    label->setFont(font);
    // The table's centre is translated into the host's coordinates, because the label is a child
    // of the host and not of the table.
    const QPoint centre = tableView()->mapTo(host, tableView()->rect().center());
    label->move(centre - QPoint(label->width() / 2, label->height() / 2));
    label->show();
    label->raise();
}

void FriendListViewController::hideIndexLabel()
{
    if (!m_indexLetterLabel)
        return;
    // Held weakly, since the destructor may delete the label while the fade is still running; the
    // callback then finds it null and returns.
    QPointer<QLabel> label = m_indexLetterLabel;
    QPointer<FriendListViewController> self(this);
    platform::Animation::animate(platform::opacityEffect(label), "opacity", 0.0, kIndexLetterFadeSeconds,
                                 platform::Animation::Curve::EaseInOut, [self, label](bool finished) {
                                     // A tap during the fade keeps the letter.
                                     if (!finished || !label || (self && self->m_indexLetterHide))
                                         return;
                                     // The member is cleared before the deferred deletion, so the
                                     // next letter creates a new label instead of using one about
                                     // to go.
                                     if (self && self->m_indexLetterLabel == label)
                                         self->m_indexLetterLabel = nullptr;
                                     label->deleteLater();
                                 });
}
