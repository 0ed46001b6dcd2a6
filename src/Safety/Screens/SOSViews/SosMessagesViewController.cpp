/*
 * Fills a table with stored help calls page by page, and adds new ones as they are received or
 * sent. All rows come from m_messages: loadNextPageMessages appends older records at its end,
 * addNewMessage puts a new one at its front, and a delete takes one out. A small observer passes
 * messages over to the main thread, and a notification redraws a row whose record was read.
 * viewDidLoad makes both registrations and the destructor takes both back.
 */
#include "Safety/Screens/SOSViews/SosMessagesViewController.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Navigation/AppNavigation.h"
#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Style/Palette.h"
#include "Messaging/Kit/Chat/Cells/ProfileTableViewCell.h"
#include "Messaging/Services/Messages/MessageHandler.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/RunLoop.h"
#include "Safety/Services/Aprs/VelmoraTeamDataManager.h"
#include "Safety/Screens/SOSViews/SosMapLayerView.h"
#include "Safety/Screens/SafetyStyle.h"

#include <QLabel>
#include <QPointer>

namespace {

using platform::keytext::text;

// Hears help calls for the list; the list may be gone by the time the dispatcher calls.
class SosListObserver : public MessageHandleDelegate
{
public:
    // The list is held weakly, so the observer neither keeps it alive nor owns it.
    explicit SosListObserver(SosMessagesViewController *list) : m_list(list) {}
    bool shouldMarkMessageAsRead(const KorvaIMMessagePtr &) override { return false; }
    void didReceiveMessage(MessageHandler &, const KorvaIMMessagePtr &message) override { add(message); }
    void willSendMessage(MessageHandler &, const KorvaIMMessagePtr &message) override { add(message); }

private:
    void add(const KorvaIMMessagePtr &message)
    {
        // Runs on the dispatcher's thread, so only the message itself is looked at here; the list
        // is touched inside the main-thread block.
        if (!message || message->messageHeader().messageType != 433)
            return;
        // The block captures this copy and not the observer, so it still works when the observer
        // is destroyed before the main thread gets to it.
        QPointer<SosMessagesViewController> list = m_list;
        platform::Dispatch::runOnMain([list, message] {
            if (list)
                list->addNewMessage(message);
        });
    }
    QPointer<SosMessagesViewController> m_list;
};

// The unread mark: its centre halfway down the row and 20 points left of its right edge, kept
// there as the row is resized (the row is made before the table has its final width).
class SosUnreadDot : public QLabel
{
public:
    explicit SosUnreadDot(QWidget *row) : QLabel(row)
    {
        setObjectName(QStringLiteral("sosUnreadDot"));
        setProperty("tag", SosMessagesViewController::kDotTag);
        resize(10, 10);
        setStyleSheet(QStringLiteral("background: %1; border-radius: 5px;").arg(Palette::css(SafetyStyle::sosUnreadDot())));
        row->installEventFilter(this);
        // The filter hears only later resizes, so the first position is set here.
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            place();
        // The event is passed on and not consumed, so the row still handles its own resize.
        return QLabel::eventFilter(watched, event);
    }

private:
    void place()
    {
        const QWidget *row = parentWidget();
        // move() sets the top left corner, hence the half sizes. In a row 320 wide and 64 high the
        // 10 point dot goes to 295, 27, which puts its centre at 300, 32.
        move(row->width() - 20 - width() / 2, row->height() / 2 - height() / 2);
    }
};

} // namespace

SosMessagesViewController::SosMessagesViewController(QObject *parent) : UIBaseTableViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

SosMessagesViewController::~SosMessagesViewController()
{
    // m_observer is null when viewDidLoad never ran. The notification handler holds a bare this,
    // so its registration must not outlive the object.
    if (m_observer)
        MessageHandler::sharedInstance().removeMessageObserver(m_observer);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void SosMessagesViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(text("紧急呼救信息"));
    tableView()->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::FillPanel)));
    setupLoadMoreControl();
    insetBelowTranslucentNavigationBar();
    tableView()->setTableFooterView(new QWidget);
    loadNextPageMessages();
    // The flag says whether the page came back short: 5 records give true, a full 12 give false.
    // With exactly 12 in the store, the next load brings none and gives true then.
    if (loadMoreControl())
        loadMoreControl()->finishPage(m_messages.size() < kPageSize, tableView());
    tableView()->reloadData();
    // Kept as a member because the destructor needs the same pointer to take the observer off
    // again.
    m_observer = std::make_shared<SosListObserver>(this);
    MessageHandler::sharedInstance().addMessageObserver(m_observer);
    platform::NotificationCenter::defaultCenter().observe<AprsDataReadChangedNote>(
        this, [this](const AprsDataReadChangedNote &note) { handleForReadClear(note.packet.get()); });
}

int SosMessagesViewController::loadNextPageMessages()
{
    // The rows already held set the start of the next page: with 12 held, the range is 12 and 12.
    // Rows put on top or deleted move that start by one each.
    const QList<AprsDataPtr> page = VelmoraTeamDataManager::getReceivedAprsDataInDBInRange(
        StoreRange{m_messages.size(), kPageSize}, AprsData::kHelp);
    m_messages.append(page);
    return int(page.size());
}

void SosMessagesViewController::korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *)
{
    // The records join m_messages at once; the table and the control hear of them only when the
    // scheduled block runs.
    const int added = loadNextPageMessages();
    // The screen can be closed during the delay, so the block tests this weak pointer before it
    // touches the table.
    QPointer<SosMessagesViewController> self(this);
    platform::RunLoop::main().schedule(
        0.4,
        [self, added] {
            if (!self)
                return;
            self->tableView()->reloadData();
            if (self->loadMoreControl())
                self->loadMoreControl()->finishPage(added < kPageSize, self->tableView());
        },
        platform::RunLoopMode::Default, this);
}

void SosMessagesViewController::addNewMessage(const KorvaIMMessagePtr &message)
{
    // A null message, or a body that is not an AprsData, ends up as a null record and is ignored.
    const auto record = std::dynamic_pointer_cast<AprsData>(message ? message->body() : nullptr);
    if (!record)
        return;
    m_messages.prepend(record);
    // Without a loaded view the list only grows; viewDidLoad draws the table later.
    if (isViewLoaded())
        tableView()->reloadData();
}

// Finds the row by object identity, not by sender or time, so the note must carry the very object
// the list holds; otherwise nothing is redrawn. The reload goes through cellForRowAtIndexPath,
// which reads hasRead again and hides the dot.
void SosMessagesViewController::handleForReadClear(const AprsData *record)
{
    for (int row = 0; row < m_messages.size(); ++row) {
        if (m_messages.at(row).get() == record) {
            tableView()->reloadRowsAtIndexPaths({{0, row}});
            return;
        }
    }
}

QString SosMessagesViewController::detailText(const AprsData &record)
{
    if (!record.time.isValid())
        return text("向你发出求救信息");
    return text("在%@ 向你发出求救信息").replace(QStringLiteral("%@"), DateUtility::defaultDescription(record.time));
}

// A temporary profile gets no addition, because cellForRowAtIndexPath has already given it the
// radio name as its nickName and the name would show twice. An account shown as "B" with radio
// name "A" gets "（电台名：A）" at the end.
QString SosMessagesViewController::detailText(const AprsData &record, const KorvaIMUserInfoPtr &profile)
{
    QString detail = detailText(record);
    // The sender id came over the air, where anyone can claim any id: the name heard by radio
    // stays beside the account's own.
    if (profile && !profile->isTempUser && !record.nickName.isEmpty() && profile->displayName() != record.nickName)
        detail += text("（电台名：%@）").replace(QStringLiteral("%@"), record.nickName);
    return detail;
}

int SosMessagesViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_messages.size());
}

platform::TableViewCell *SosMessagesViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                          const platform::IndexPath &indexPath)
{
    static const QString identifier = QStringLiteral("userInfoCellRuseId");
    auto *cell = qobject_cast<ProfileTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(identifier));
    QWidget *dot = nullptr;
    if (!cell) {
        cell = new ProfileTableViewCell(identifier);
        cell->setStyleSheet(QStringLiteral("background: white;"));
        cell->addHeadTapAction([](ProfileTableViewCell *) {});
        // Made once for each new cell; a reused cell finds its dot by object name below, so dots
        // do not pile up.
        dot = new SosUnreadDot(cell->contentView());
    } else {
        dot = cell->contentView()->findChild<QWidget *>(QStringLiteral("sosUnreadDot"));
    }
    // value() gives null for a row past the end, where at() would assert.
    const AprsDataPtr record = m_messages.value(indexPath.row);
    if (!record)
        return cell;
    QPointer<ProfileTableViewCell> weakCell(cell);
    const qint64 sender = record->senderId;
    const QString nickName = record->nickName;
    const KorvaIMUserInfoPtr user = KorvaIMUserInfo::userInfoWithID(sender, [weakCell, sender, record](const KorvaIMUserInfoPtr &loaded) {
        // The profile may arrive after the cell was reused for another row. Only a cell that still
        // shows this sender is updated, or one caller's name would land on another's record.
        if (weakCell && loaded && weakCell->profileInfo() && weakCell->profileInfo()->ID() == sender) {
            weakCell->setProfileInfo(loaded);
            weakCell->setDetailInfo(detailText(*record, loaded));
        }
    });
    // Must come before setProfileInfo, so that the cell is handed the profile with the radio name
    // already in it.
    if (user && user->isTempUser)
        user->nickName = nickName;
    cell->setProfileInfo(user);
    cell->setDetailInfo(detailText(*record, user));
    if (dot) {
        // Set both ways each time, since a reused cell still carries the state of its former row.
        dot->setVisible(!record->hasRead);
        dot->raise();
    }
    return cell;
}

void SosMessagesViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const AprsDataPtr record = m_messages.value(indexPath.row);
    // Only an AprsHelp can be followed on the map; any other record, or none, just loses its
    // selection.
    const auto help = std::dynamic_pointer_cast<AprsHelp>(record);
    if (!help)
        return;
    AppNavigation *navigation = AppNavigation::current();
    // The map has to be in front before its layer is asked for, so a failed return ends the tap
    // here.
    if (!navigation || !navigation->backToMainMapView())
        return;
    if (SosMapLayerView *layer = SosMapLayerView::current())
        layer->watchUserWithSosData(help);
}

void SosMessagesViewController::commitEditingStyle(platform::TableView *tableView, platform::TableViewCell::EditingStyle style,
                                                   const platform::IndexPath &indexPath)
{
    if (style != platform::TableViewCell::EditingStyle::Delete || indexPath.row >= m_messages.size())
        return;
    // The record leaves the list before the table deletes the row, so numberOfRowsInSection
    // already gives the smaller count. The local pointer keeps the record alive for the store
    // call.
    const AprsDataPtr record = m_messages.takeAt(indexPath.row);
    VelmoraTeamDataManager::deleteAprsData(record);
    tableView->deleteRowsAtIndexPaths({indexPath});
}
