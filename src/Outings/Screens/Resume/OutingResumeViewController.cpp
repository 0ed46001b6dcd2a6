/*
 * Fetches one customer's guide record, turns each past outing in it into a precomputed layout, and
 * shows the layouts as table rows under a header. Every load goes through updateData, whose answer
 * replaces the whole list; adds, edits and deletions made in the editor change that list in place
 * without another request. Row count, row height and cell content are all read from m_items, so
 * each change to it is followed by reloadData. The customer id has to be set before viewDidLoad,
 * which uses it for the add button, the header and the first request. Closures handed to other
 * objects hold the screen weakly, since it may be gone when they run.
 */
#include "Outings/Screens/Resume/OutingResumeViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Views/KRImageView.h"
#include "Account/Services/AccountManager.h"
#include "Core/Files/KorvaFileDto.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Media/MediaRoutes.h"
#include "Outings/Screens/Resume/EditOutingResumeViewController.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"

namespace {
using platform::keytext::text;
} // namespace

OutingResumeViewController::OutingResumeViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

OutingResumeViewController::~OutingResumeViewController() = default;

// Compares the signed-in user with the customer on show. A uid of 0 counts as nobody, so an unset
// m_customerId, also 0, does not match and the add and edit controls stay away.
bool OutingResumeViewController::isMe() const
{
    const KorvaIMPositionUserInfoPtr me = AccountManager::loggedInUserInfo();
    return me && me->uid != 0 && me->uid == m_customerId;
}

void OutingResumeViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(text("户外履历"));
    insetBelowTranslucentNavigationBar();
    if (isMe()) {
        // The button's closure outlives this call, so it checks a weak pointer instead of relying
        // on the screen.
        QPointer<OutingResumeViewController> self(this);
        navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            text("添加"), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
                if (self)
                    self->rightBarButtonItemClick();
            }));
    }
    platform::TableView *table = tableView();
    table->setBackgroundColor(Qt::white);
    table->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    // The view may still have no width at this point; the lower bound of 1 keeps the header's
    // rectangle from being empty.
    auto *header = new OutingResumeHeaderView(QRect(0, 0, std::max(1, view()->width()), OutingResumeHeaderView::kHeight));
    header->setUserId(m_customerId);
    m_headerView = header;
    table->setTableHeaderView(header);
    setupRefrshControl();
    loadData();
}

// A load that ended as cancelled is asked again on the next appearance. std::exchange clears the
// flag while reading it, so one cancellation causes one repeat, and a new cancellation sets it
// anew.
void OutingResumeViewController::viewWillAppear(bool animated)
{
    UIBaseTableViewController::viewWillAppear(animated);
    if (std::exchange(m_loadReplaced, false))
        loadData();
}

// The variant with the loading text over the view; pull-to-refresh calls updateData directly, as
// the refresh control already shows its own progress.
void OutingResumeViewController::loadData()
{
    ViewProgress::startLoadingWithText(view(), text("正在加载..."));
    updateData();
}

void OutingResumeViewController::updateData()
{
    QVariantMap parameters = NSParameterHelper::basicParameterWithAuthInfo(true);
    parameters.insert(QStringLiteral("customerId"), m_customerId);
    QPointer<OutingResumeViewController> self(this);
    OutingsHttpHelper::outingAuthenticateGuideDetail(
        parameters, [self](qint32 code, const QString &message, const GuideAuthenticationSpaceDtoPtr &space) {
            if (self)
                self->outingAuthenticateGuideDetailResponse(code, message, space);
        });
}

// Receives the answers to both kinds of load, so it ends the overlay and the refresh control
// without asking which one was started. That happens before the check for cancellation, because
// the early return would otherwise leave an indicator running.
void OutingResumeViewController::outingAuthenticateGuideDetailResponse(qint32 code, const QString &,
                                                                       const GuideAuthenticationSpaceDtoPtr &space)
{
    ViewProgress::stopLoading(view());
    if (refreshControl())
        refreshControl()->refreshControlDidFinishedLoading(tableView());
    // Replaced by another read: the list keeps what it shows.
    if (code == OutingsHttpHelper::kCancelled) {
        m_loadReplaced = true;
        return;
    }
    // A failure shows an empty list under an empty header; no message.
    const GuideAuthenticationSpaceDtoPtr shown = code == 0 ? space : nullptr;
    // A success that brings no record ends up here as null too, and is shown just like a failure.
    m_authenticationSpaceDto = shown;
    m_items = outingResumeLayoutsFromOutingResumes(shown ? shown->resumes : std::nullopt);
    tableView()->reloadData();
    if (m_headerView)
        m_headerView->setAuthenticationSpaceDto(shown);
}

// The edit flag goes in before updateFrames: setShowEdit merely stores it and recomputes nothing,
// so a flag set afterwards would not reach the frames.
OutingResumeLayoutPtr OutingResumeViewController::outingResumeLayoutFromOutingResume(const OutingResumePtr &resume) const
{
    auto layout = OutingResumeLayout::initWithOutingResume(resume);
    layout->setShowEdit(isMe());
    layout->updateFrames();
    return layout;
}

// Keeps the order of the answer and drops null entries. The rest of the screen depends on that:
// lookups, heights and the photo list dereference the layouts in m_items, and their outings,
// without a check. An absent list gives an empty one.
QList<OutingResumeLayoutPtr>
OutingResumeViewController::outingResumeLayoutsFromOutingResumes(const std::optional<QList<OutingResumePtr>> &resumes) const
{
    QList<OutingResumeLayoutPtr> layouts;
    if (!resumes)
        return layouts;
    for (const OutingResumePtr &resume : *resumes)
        if (resume)
            layouts.append(outingResumeLayoutFromOutingResume(resume));
    return layouts;
}

// Walks the list from the top, so with a repeated id the entry nearest the top is the one edited
// or removed.
qsizetype OutingResumeViewController::indexOfResumeId(qint64 resumeId) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items.at(i)->outingResume()->resumeId == resumeId)
            return i;
    return -1;
}

// Puts the new entry first, whatever its date, until the next load brings the server's order.
void OutingResumeViewController::addOutingResume(const OutingResumePtr &resume)
{
    if (!resume)
        return;
    m_items.prepend(outingResumeLayoutFromOutingResume(resume));
    tableView()->reloadData();
}

// Swaps in a freshly built layout, since the text and frames of the old one were computed from the
// old values. An entry that has left the list in the meantime, for instance through a reload, is
// ignored and not added again.
void OutingResumeViewController::editOutingResume(const OutingResumePtr &resume)
{
    if (!resume)
        return;
    const qsizetype index = indexOfResumeId(resume->resumeId);
    if (index < 0)
        return;
    // The saved entry may come without its picture record: the listed one serves while it is
    // still the same picture (a new picture brings its own record from the editor).
    const KorvaFileDtoPtr &listed = m_items.at(index)->outingResume()->certificateData;
    // Has to come before the replacement below, because listed refers into the old entry. With
    // picture 7 listed, a saved entry that names certificate 7 without a record borrows the listed
    // one; one that names 9 does not.
    if (!resume->certificateData && listed && listed->fileID() == resume->certificate)
        resume->certificateData = listed;
    m_items[index] = outingResumeLayoutFromOutingResume(resume);
    tableView()->reloadData();
}

// Matches by id and not by object, so the editor may hand back a different instance of the same
// entry.
void OutingResumeViewController::removeOutingResume(const OutingResumePtr &resume)
{
    if (!resume)
        return;
    const qsizetype index = indexOfResumeId(resume->resumeId);
    if (index < 0)
        return;
    m_items.removeAt(index);
    tableView()->reloadData();
}

void OutingResumeViewController::rightBarButtonItemClick() { pushEditor(nullptr); }

// Opens the editor for an existing entry, or an empty one when resume is null. The saved entry
// comes back through the callbacks, which update the list.
void OutingResumeViewController::pushEditor(const OutingResumePtr &resume)
{
    EditOutingResumeViewController *editor =
        resume ? EditOutingResumeViewController::initWithOutingResume(resume) : new EditOutingResumeViewController;
    QPointer<OutingResumeViewController> self(this);
    // Remembered now, as the callback must know how the editor was opened; the saved entry alone
    // does not tell an addition from a change.
    const bool adding = !resume;
    editor->setCompleteResumeBlock([self, adding](EditOutingResumeViewController *, const OutingResumePtr &saved) {
        if (!self)
            return;
        if (adding)
            self->addOutingResume(saved);
        else
            self->editOutingResume(saved);
    });
    editor->setDeleteResumeBlock([self](EditOutingResumeViewController *, const OutingResumePtr &deleted) {
        if (self)
            self->removeOutingResume(deleted);
    });
    // The editor was created without a parent, so when there is no navigation controller to take
    // it, it is deleted here.
    if (navigationController())
        navigationController()->pushViewController(editor, true);
    else
        delete editor;
}

// Opens the browser on the pictures of the whole list, so the user can page from the tapped one to
// the others. Entries without a picture are left out, which makes the browser's index differ from
// the row: with file ids 5, 0 and 8, a tap on the third row gives two pictures and index 1.
void OutingResumeViewController::didClickImage(OutingResumeCell *cell, KRImageView *imageView)
{
    if (!cell || !cell->resumeLayout())
        return;
    // Layouts are compared by pointer. A cell still holding a layout that has since been replaced
    // gives -1, and the browser then starts at the first picture.
    const qsizetype tapped = m_items.indexOf(cell->resumeLayout());
    QList<MediaRoutes::PhotoBrowserPicture> pictures;
    int index = 0;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const qint64 fileId = m_items.at(i)->pictureFileId();
        if (fileId <= 0)
            continue;
        MediaRoutes::PhotoBrowserPicture picture;
        picture.fileId = fileId;
        if (i == tapped) {
            // Just the tapped picture gets a view; the others have none to offer from here.
            picture.thumbView = imageView;
            index = int(pictures.size());
        }
        pictures.append(picture);
    }
    if (pictures.isEmpty())
        return;
    MediaRoutes::shared().openPhotoBrowser(this, pictures, index);
}

void OutingResumeViewController::didClickEdit(OutingResumeCell *cell, TouchButton *)
{
    if (cell && cell->resumeLayout())
        pushEditor(cell->resumeLayout()->outingResume());
}

int OutingResumeViewController::numberOfRowsInSection(platform::TableView *, int) { return int(m_items.size()); }

// Reuses a cell when the table has one of the right type, else creates it. Delegate, layout and
// last-row mark are set on both, since a reused cell still carries those of its earlier row.
platform::TableViewCell *OutingResumeViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                           const platform::IndexPath &indexPath)
{
    auto *cell = qobject_cast<OutingResumeCell *>(tableView->dequeueReusableCellWithIdentifier(OutingResumeCell::kReuseIdentifier));
    if (!cell)
        cell = new OutingResumeCell;
    cell->setDelegate(this);
    if (indexPath.row >= 0 && indexPath.row < m_items.size())
        cell->setResumeLayout(m_items.at(indexPath.row));
    // Depends on the length of the list, so adding or removing a row can change it for another
    // row; the full reloadData after each change keeps it right.
    cell->setIsLastIndex(indexPath.row == m_items.size() - 1);
    return cell;
}

// Returns the height already computed by updateFrames, so scrolling needs no text measuring. A row
// outside the list takes no space.
double OutingResumeViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    return indexPath.row >= 0 && indexPath.row < m_items.size() ? m_items.at(indexPath.row)->cellHeght() : 0;
}

double OutingResumeViewController::heightForHeaderInSection(platform::TableView *, int) { return 0.0001; }

double OutingResumeViewController::heightForFooterInSection(platform::TableView *, int) { return 20; }

void OutingResumeViewController::refreshControlDidTriggerRefresh(VBRefreshControl *) { updateData(); }
